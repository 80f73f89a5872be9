/*
 * Runs the config load's steps against a temporary folder and checks the order they run in, the
 * tables they fill, the result and the log. The fixture writes a complete good set of files, and a
 * test then removes or damages single files before another pass. Most checks compare one pass with
 * the next, because the tables, the loaders and the language state are process-wide. For the same
 * reason the fixture resets that state both before and after a test.
 */
#include "client/config/qv_config_load.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/config/load_order_files_test_support.h"
#include "client/config/qv_config_load_test_support.h"
#include "client/config/qv_local_data_mgr.h"
#include "client/config/qv_localization.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

// storyChat.pb is absent because WriteGoodFiles gives that table real rows.
const char* const kPbFiles[] = {
    "/Xml/RC2/AllLanguages.pb", "/Xml/RC2/items.pb",    "/Xml/RC2/pets.pb",
    "/Xml/RC2/skill.pb",        "/Xml/Characters/ProfilesPb/VX_Monster_Common.pb",
    "/Xml/RC2/allQuest.pb",     "/Xml/RC2/ElfCenter.pb", "/Xml/RC2/Property.pb",
    "/Xml/RC2/SendTask.pb",     "/Xml/RC2/vipPrivilege.pb", "/Xml/RC2/guide.pb",
    "/Xml/RC2/userData.pb",     "/Xml/RC2/scene.pb",     "/Xml/RC2/Personality.pb",
    "/Xml/RC2/activity.pb",     "/Xml/RC2/RuneSys.pb",
};

class LoadStep : public ConfigDataFolder {
 protected:
  // The base must run first: it creates the folder that WriteGoodFiles fills and resets the
  // engine.
  void SetUp() override {
    ConfigDataFolder::SetUp();
    QVConfigLoad::ResetForTests();
    QVLocalization::ResetForTests();
    QVAtlasResMgr::Release();
    WriteGoodFiles();  // read in the neutral platform's locale, en_US
  }
  // Also serves as a repair: the writers overwrite whole files, so calling it again restores
  // whatever a test removed or damaged.
  void WriteGoodFiles() {
    // Empty table files decode to roots with defaults.
    for (const char* file : kPbFiles) WriteTable(file, "");
    LocalDataProto::QVLocalStoryChatInfo line;
    // Two equal rows, so a pass that appended would show 4 rows instead of 2.
    line.m_ChatContent = "hello";
    WriteTable("/Xml/RC2/storyChat.pb", LocalDataProto::EncodeList(std::vector{line, line}));
    // Gives each table exactly one row, for example <r><riskerShop><x>1</x></riskerShop></r>,
    // which is the size of 1 the tests expect.
    for (const char* row : {"riskerShop", "systemActive", "trainingSys", "trainingUnitUnlockCondition", "vxStore",
                            "unlockCondition", "VxChoosen", "signInSys", "eliteFourRaid"})
      WriteText("/Xml/RC2/" + std::string(row) + ".rc2", "<r><" + std::string(row) + "><x>1</x></" + row + "></r>");
    WriteText("/Xml/RC2/vipExp.rc2", "<r><vipExp/></r>");
    // UpdateLanguage builds this name from the locale: "Localization_" plus "en_US". The content
    // goes in as plain text, without the transformation WriteText applies.
    WriteRaw("/Xml/RC2/Localization_en_US.rc2", "TIP=tip\n");
    WriteRaw("/Xml/Characters/Data/Lang.cfg", "en_US,English\n");
  }
  // Drops the loaded state first; the base then deletes the folder it came from.
  void TearDown() override {
    QVConfigLoad::ResetForTests();
    QVLocalization::ResetForTests();
    QVAtlasResMgr::Release();
    ConfigDataFolder::TearDown();
  }
  // Wraps every loader to record the order the steps ran in.
  void RecordOrder() {
    // The loaders are copied before the first SetLoader call, so each wrapper holds the loader it
    // replaces and cannot end up calling itself.
    std::vector<std::function<void()>> builtIn;
    for (const QVConfigLoad::Step& step : QVConfigLoad::Steps()) builtIn.push_back(step.run);
    // Steps count from 1 and the vector from 0, so step 1 wraps builtIn[0] and step 18 wraps
    // builtIn[17].
    for (int n = 1; n <= QVConfigLoad::kStepCount; ++n)
      QVConfigLoad::SetLoader(n, [this, n, run = builtIn[static_cast<size_t>(n - 1)]] {
        // Recorded before the loader runs, so a step that fails still appears as the last entry.
        order_.push_back(n);
        run();
      });
  }
  // Grows across passes; a test that inspects a single pass has to clear it first.
  std::vector<int> order_;
};

TEST_F(LoadStep, RunsTheEighteenStepsInOrder) {
  RecordOrder();
  ASSERT_EQ(QVConfigLoad::Steps().size(), 18u);
  // Index 4 is step 5, the step that the skill table cases below expect to fail.
  EXPECT_EQ(QVConfigLoad::Steps()[4].loader, "QVSkillDataMgr.LoadLocalData");
  QVConfigLoadResult result = QVConfigLoad::RunSteps();
  EXPECT_TRUE(result.ok) << result.error;
  std::vector<int> all;
  for (int n = 1; n <= 18; ++n) all.push_back(n);
  EXPECT_EQ(order_, all);

  // A reference to the shared tables, so the checks after the second pass see its data without
  // fetching it again.
  const QVConfigTables& t = QVConfigTables::Instance();
  EXPECT_TRUE(QVLocalization::m_allLanguageInfos);
  EXPECT_TRUE(t.items && t.pets && t.skills && t.commonProfile && t.quests && t.scene && t.runeSys);
  EXPECT_EQ(t.riskerShop.size(), 1u);
  EXPECT_EQ(t.signIn.size(), 1u);
  // The toolkit's language is the table name with its prefix, not the bare locale.
  EXPECT_EQ(uikit::Localization::language(), "Localization_en_US");

  // A second pass replaces the list tables instead of appending to them.
  ASSERT_EQ(t.storyChat.size(), 2u);
  EXPECT_EQ(t.storyChat[0].m_ChatContent, "hello");
  EXPECT_TRUE(QVConfigLoad::RunSteps().ok);
  EXPECT_EQ(t.storyChat.size(), 2u);
  EXPECT_EQ(t.riskerShop.size(), 1u);
}

// Each case runs a good pass, notes the address of a table, breaks one file and runs again. An
// unchanged address shows that the failing step did not replace the table.
TEST_F(LoadStep, AMissingOrCorruptFileStopsAtItsStep) {
  RecordOrder();

  const QVConfigTables& t = QVConfigTables::Instance();
  struct Case {
    const char* what;
    // Takes the fixture as a LoadStep reference. C++ does not let a derived test class reach
    // protected members through a base reference, so the writers used here must be public.
    std::function<void(LoadStep&)> breakIt;
    int step;
    const char* file;
    // A function rather than a stored pointer, because the address is read once before the failing
    // pass and again after it.
    std::function<const void*()> table;  // the failed step's table
  };
  const Case cases[] = {
      {"missing scene table", [](LoadStep& s) { s.Remove("/Xml/RC2/scene.pb"); }, 14, "/Xml/RC2/scene.pb",
       [&] { return t.scene.get(); }},
      {"corrupt skill table", [](LoadStep& s) { s.WriteTable("/Xml/RC2/skill.pb", "\x0f"); }, 5, "/Xml/RC2/skill.pb",
       [&] { return t.skills.get(); }},
      {"missing common profile",
       [](LoadStep& s) { s.Remove("/Xml/Characters/ProfilesPb/VX_Monster_Common.pb"); }, 5,
       "/Xml/Characters/ProfilesPb/VX_Monster_Common.pb", [&] { return t.skills.get(); }},
      {"corrupt all-languages table", [](LoadStep& s) { s.WriteTable("/Xml/RC2/AllLanguages.pb", "\x0a\x05z"); },
       1, "/Xml/RC2/AllLanguages.pb", [] { return QVLocalization::m_allLanguageInfos.get(); }},
      {"text table without rows", [](LoadStep& s) { s.WriteText("/Xml/RC2/riskerShop.rc2", "<r/>"); }, 6,
       "/Xml/RC2/riskerShop.rc2", [&] { return static_cast<const void*>(t.riskerShop.data()); }},
      {"text table the reader rejects", [](LoadStep& s) { s.WriteText("/Xml/RC2/vxStore.rc2", "<r><!--"); }, 9,
       "/Xml/RC2/vxStore.rc2", [&] { return static_cast<const void*>(&*t.trainingSys.begin()); }},
      {"missing language list", [](LoadStep& s) { s.Remove("/Xml/Characters/Data/Lang.cfg"); }, 13,
       "/Xml/Characters/Data/Lang.cfg",
       [] { return static_cast<const void*>(QVLocalization::GetLanguageList().data()); }},
      {"corrupt story chat", [](LoadStep& s) { s.WriteTable("/Xml/RC2/storyChat.pb", "\x0a\x09"); }, 18,
       "/Xml/RC2/storyChat.pb", [&] { return static_cast<const void*>(t.storyChat.data()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the damage of the previous case, so only this case's file is broken.
    WriteGoodFiles();
    // Fills the tables, so there is an earlier address to compare with.
    ASSERT_TRUE(QVConfigLoad::RunSteps().ok);
    const void* kept = c.table();
    ASSERT_NE(kept, nullptr);
    c.breakIt(*this);
    // The good pass has already recorded its 18 steps; without clearing, the size check below
    // would count them too.
    order_.clear();
    // Starts after the good pass, so the messages found come from the failing one.
    engine::LogCapture log;
    QVConfigLoadResult result = QVConfigLoad::RunSteps();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedStep, c.step);
    EXPECT_EQ(result.fileName, c.file);
    EXPECT_EQ(order_.back(), c.step);  // later steps did not run
    // Together with the last entry this pins where the pass stopped: for the skill table, order_
    // holds five entries ending in 5.
    EXPECT_EQ(order_.size(), static_cast<size_t>(c.step));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.file)) << log.Dump();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "step " + std::to_string(c.step)));
    EXPECT_EQ(QVConfigLoad::LastResult().failedStep, c.step);
    // The failed step's table is still the previous pass's.
    EXPECT_EQ(c.table(), kept);
  }
}

// Every file of the load order, missing, stops the pass at the step that reads it.
TEST_F(LoadStep, EveryFileOfTheLoadOrderBelongsToItsStep) {
  for (const LoadOrderFile& row : kLoadOrderFiles) {
    SCOPED_TRACE(row.file);
    // Puts back the file removed for the previous row, so one file is missing at a time.
    WriteGoodFiles();
    Remove(row.file);
    const QVConfigLoadResult result = QVConfigLoad::RunSteps();
    ExpectPassEndedAsListed(row, result);
  }
}

// An empty component, there only because LoadAllLocalData needs a host to run its routine on.
class LoginHost : public engine::Component {};

TEST_F(LoadStep, TheRoutineLoadsAtOnceAndEndsAfterOneFrame) {
  RecordOrder();
  // Counts passes by their first step, so a pass that stops early, as the second one here does at
  // step 11, still counts as one.
  const auto passes = [this] { return std::count(order_.begin(), order_.end(), 1); };
  engine::GameObject* go = engine::GameObject::Create("LoginWindow");
  LoginHost* host = go->AddComponent<LoginHost>();

  const int frame = engine::Time::frameCount();
  engine::RoutineHandle first = QVConfigLoad::LoadAllLocalData(*host);
  ASSERT_EQ(passes(), 1);  // loaded before the call returned
  EXPECT_TRUE(QVConfigLoad::LastResult().ok) << QVConfigLoad::LastResult().error;
  // The tables are already loaded, but the routine itself stays alive until a frame has run.
  EXPECT_TRUE(first.IsRunning());

  // A second call while the first waits runs the loaders again at once.
  Remove("/Xml/RC2/guide.pb");
  engine::RoutineHandle second = QVConfigLoad::LoadAllLocalData(*host);
  ASSERT_EQ(passes(), 2);
  EXPECT_EQ(QVConfigLoad::LastResult().failedStep, 11);

  // One frame ends both routines, although they were started by separate calls.
  engine::Engine::RunFrame();
  EXPECT_FALSE(first.IsRunning());
  EXPECT_FALSE(second.IsRunning());
  EXPECT_EQ(engine::Time::frameCount(), frame + 1);
  // Still 2: the frame only finishes the routines and does not load again.
  EXPECT_EQ(passes(), 2);
  engine::DestroyImmediate(go);
}

}  // namespace

namespace {

// The rune table is the exception to the stopping rule: LoadInfo catches and logs its read errors,
// so the step succeeds and the pass continues.
TEST_F(LoadStep, AnUnreadableRuneTableLeavesWhatWasReadAndTheLoadGoesOn) {
  LocalDataProto::QVLocalRuneSys sys;
  // One row, so an emptied table can be told apart from one kept from the previous pass.
  sys.m_RuneConfig.emplace_back().m_runeId = 390101;
  WriteTable("/Xml/RC2/RuneSys.pb", LocalDataProto::Encode(sys));
  ASSERT_TRUE(QVConfigLoad::RunSteps().ok);
  ASSERT_TRUE(QVLocalDataMgr::Instance()->v_LocalRuneSys);
  EXPECT_EQ(QVLocalDataMgr::Instance()->v_LocalRuneSys->m_RuneConfig.size(), 1u);

  // The order matters little to the result, since each round either overwrites the file or removes
  // it.
  for (bool corrupt : {true, false}) {
    SCOPED_TRACE(corrupt ? "corrupt" : "missing");
    if (corrupt)
      WriteTable("/Xml/RC2/RuneSys.pb", "\x0a\x09");
    else
      Remove("/Xml/RC2/RuneSys.pb");
    engine::LogCapture log;
    EXPECT_TRUE(QVConfigLoad::RunSteps().ok);
    // After a failure the root exists but is empty: F_Init stores the new record and does not keep
    // the old one, unlike the tables in the cases above.
    ASSERT_TRUE(QVLocalDataMgr::Instance()->v_LocalRuneSys);
    EXPECT_TRUE(QVLocalDataMgr::Instance()->v_LocalRuneSys->m_RuneConfig.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "序列化文件时，存在问题pbFileName:RuneSys")) << log.Dump();
  }
  // A table that breaks off keeps the rows before the fault.
  std::string cut = LocalDataProto::Encode(sys) + "\x0a\x09";
  // A complete encoding followed by a broken record: the row with id 390101 is decoded before the
  // error, so one row remains and the error is still logged.
  WriteTable("/Xml/RC2/RuneSys.pb", cut);
  engine::LogCapture log;
  EXPECT_TRUE(QVConfigLoad::RunSteps().ok);
  ASSERT_TRUE(QVLocalDataMgr::Instance()->v_LocalRuneSys);
  ASSERT_EQ(QVLocalDataMgr::Instance()->v_LocalRuneSys->m_RuneConfig.size(), 1u);
  EXPECT_EQ(QVLocalDataMgr::Instance()->v_LocalRuneSys->m_RuneConfig[0].m_runeId, 390101);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "序列化文件时，存在问题pbFileName:RuneSys")) << log.Dump();
  // The manager outlives the test; passing null returns v_LocalRuneSys to its state before the
  // first F_Init.
  QVLocalDataMgr::Instance()->SetRuneSysForTests(nullptr);
}

}  // namespace
