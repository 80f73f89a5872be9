// The whole load step over the packed sample data folder: every step reads a
// real file of the folder and nothing falls back to a placeholder (an empty
// table decoding to defaults, a logged-and-skipped file).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "client/config/config_codec.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/config/sample_data_test_support.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

namespace {

namespace fs = std::filesystem;

// Step 9 names its text tables only as a group.
const std::string_view kTextTables[] = {
    QVLocalRiskerShopInfo::kFile, SystemActiveXml::kFile,   TrainingSysXml::kFile,
    TrainingLockXml::kFile,       VxStoreXml::kFile,        ActivityunlockXml::kFile,
    MakePlayerXmlData::kFile,     RengnXmlData::kFile,      ActivityXml::kFile,
    QVVipExpLocalData::kFile,     "/Xml/RC2/Localization_en_US.rc2",
};

// Adds to the sample folder fixture a check for steps that report success without real data. The
// capture must be opened before the pass, and Placeholders called after it, because it reads the
// shared tables the pass has filled.
class SampleLoad : public SampleDataFolder {
 protected:
  // What fell back to a placeholder in the last pass: a file that is not a
  // non-empty file of the data folder, a root that decoded from nothing, a
  // logged error other than the UI atlases (bundles, not tables, and none in
  // the sample folder).
  std::vector<std::string> Placeholders(const engine::LogCapture& log) const {
    // Findings are collected rather than asserted one by one, so that one run names everything
    // that fell back and a test can also expect findings.
    std::vector<std::string> found;
    auto checkFile = [&](std::string_view name) {
      // The resolved path has to be the data folder plus the name; a name resolved to some other
      // place counts as missing even if a file exists there. The error_code forms keep a missing
      // file from throwing, and the size is asked just for a regular file.
      const std::string path = QVFileUtils::GetFilePath(name);
      std::error_code ec;
      if (path != dataDir_ + std::string(name) || !fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0)
        found.push_back("file " + std::string(name) + " is not in the data folder");
    };
    // A step may list a description such as "the UI text tables" next to its paths, and the
    // leading slash tells them apart. The tables behind such a description are covered by
    // kTextTables.
    for (const QVConfigLoad::Step& step : QVConfigLoad::Steps())
      for (const std::string& name : step.fileNames)
        if (name.starts_with("/")) checkFile(name);
    for (std::string_view name : kTextTables) checkFile(name);

    const QVConfigTables& t = QVConfigTables::Instance();
    // A zero-byte file decodes without error into a root of defaults, which encodes to nothing
    // again. Encoding the root is therefore the way to tell it from a filled one. The parameter is
    // generic because the roots have different types.
    auto checkRoot = [&](const char* what, const auto& root) {
      if (!root || LocalDataProto::Encode(*root).empty()) found.push_back(std::string("empty root ") + what);
    };
    // Step 1 keeps its root in QVLocalization, not in the shared tables.
    checkRoot("AllLanguages", QVLocalization::m_allLanguageInfos);
    checkRoot("items", t.items);
    checkRoot("pets", t.pets);
    checkRoot("skill", t.skills);
    checkRoot("VX_Monster_Common", t.commonProfile);
    checkRoot("allQuest", t.quests);
    checkRoot("ElfCenter", t.elfCenter);
    checkRoot("Property", t.property);
    checkRoot("SendTask", t.sendTask);
    checkRoot("guide", t.guide);
    checkRoot("userData", t.userData);
    checkRoot("scene", t.scene);
    checkRoot("Personality", t.personality);
    checkRoot("activity", t.activity);
    checkRoot("RuneSys", t.runeSys);
    // Lists and maps have no root to encode, so having at least one row is the test for them.
    auto checkRows = [&](const char* what, size_t rows) {
      if (rows == 0) found.push_back(std::string("no rows in ") + what);
    };
    checkRows("storyChat", t.storyChat.size());
    checkRows("riskerShop", t.riskerShop.size());
    // One text table feeds two steps: this is the list of step 7, and the map of step 9 is checked
    // further down, so either step can be the one reported.
    checkRows("systemActive (feature opening)", t.functionOpen.size());
    checkRows("trainingSys", t.trainingSys.size());
    checkRows("trainingUnitUnlockCondition", t.trainingLock.size());
    checkRows("vxStore", t.vxStore.size());
    checkRows("unlockCondition", t.activityUnlock.size());
    checkRows("VxChoosen", t.makePlayer.size());
    checkRows("systemActive", t.systemActive.size());
    checkRows("signInSys", t.signIn.size());
    checkRows("eliteFourRaid", t.eliteFourRaid.size());
    // The VIP tables live in their own manager, filled by step 10 from two files: levels from one,
    // privilege sets and both price lists from the other.
    const QVVipLocalDataMgr& vip = *QVVipLocalDataMgr::GetInstance();
    checkRows("vipExp", vip.m_vipExpDataList.size());
    checkRows("vipPrivilege privilege sets", vip.m_vipPrivilegeDataList.size());
    checkRows("vipPrivilege prices", vip.m_vipTimeToPriceList.size());
    checkRows("vipPrivilege gold prices", vip.m_goldToPriceList.size());
    checkRows("Lang.cfg", QVLocalization::GetLanguageList().size());

    // Catches fallbacks that leave no trace in the tables. Warnings are not counted, and the atlas
    // errors of step 4 are recognised by the path in their text, so a change to that path or
    // wording would make this check fail.
    for (const engine::LogRecord& r : log.Records())
      if (r.level == engine::LogLevel::Error && r.text.find("/AssetBundles/Atlases/") == std::string::npos)
        found.push_back("logged: " + r.text);
    return found;
  }

  // One finding per line, empty for no findings; used both as a failure message and as the text
  // the fallback test searches.
  static std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
  }

};

TEST_F(SampleLoad, EveryStepLoadsRealSampleTables) {
  // Opened before the pass so that it holds the pass's own messages, including the closing trace
  // expected below.
  engine::LogCapture log;
  const QVConfigLoadResult result = QVConfigLoad::RunSteps();
  ASSERT_TRUE(result.ok) << "step " << result.failedStep << " " << result.loader << ": " << result.error;
  EXPECT_EQ(result.failedStep, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Trace, "all config tables loaded"));
  // A pass can end with ok set and still have used a fallback, hence this second check after the
  // result.
  const std::vector<std::string> placeholders = Placeholders(log);
  EXPECT_TRUE(placeholders.empty()) << Join(placeholders);

  const QVConfigTables& t = QVConfigTables::Instance();
  // A species (step 3).
  ASSERT_TRUE(t.pets);
  const auto& species = t.pets->m_characterList;
  // Looked up by id, so the species may move within the file. The skill and item checks below use
  // index 0 and do depend on row order.
  auto ember = std::find_if(species.begin(), species.end(), [](const auto& c) { return c.m_id == 1001; });
  ASSERT_NE(ember, species.end());
  EXPECT_EQ(ember->m_name, "Emberkit");
  EXPECT_EQ(ember->m_elementType1, 9);
  // A skill (step 5).
  ASSERT_TRUE(t.skills);
  ASSERT_FALSE(t.skills->m_activeSkillList.empty());
  EXPECT_EQ(t.skills->m_activeSkillList[0].m_id, 400100069);
  EXPECT_EQ(t.skills->m_activeSkillList[0].m_name, "Shoulder Rush");
  EXPECT_EQ(t.skills->m_activeSkillList[0].m_power, 40);
  // An item (step 2).
  ASSERT_TRUE(t.items);
  ASSERT_FALSE(t.items->m_itemList.empty());
  EXPECT_EQ(t.items->m_itemList[0].m_id, 100000001);
  EXPECT_EQ(t.items->m_itemList[0].m_name, "Gold");

  // A mount (step 15).
  ASSERT_TRUE(t.personality);
  ASSERT_EQ(t.personality->m_MountList.size(), 2u);
  EXPECT_EQ(t.personality->m_MountList[1].m_petId, 1002);

  // VIP levels 0 to 15 (step 10), level n on privilege set n + 1.
  const QVVipLocalDataMgr& vip = *QVVipLocalDataMgr::GetInstance();
  ASSERT_EQ(vip.m_vipExpDataList.size(), 16u);
  const auto& sets = vip.m_vipPrivilegeDataList;
  // Levels are checked by position, level n at index n, while the privilege set is searched by id
  // in any order: level 0 needs set 1 and level 15 needs set 16. A level pointing to a set that
  // does not exist would fail here.
  for (int n = 0; n < 16; ++n) {
    const QVVipExpLocalData& level = vip.m_vipExpDataList[static_cast<size_t>(n)];
    EXPECT_EQ(level.m_vipLv, n);
    EXPECT_EQ(level.m_vipPrivilegeId, n + 1);
    EXPECT_TRUE(std::any_of(sets.begin(), sets.end(), [&](const auto& s) { return s.m_privilegeId == n + 1; }))
        << "VIP level " << n;
  }
  EXPECT_EQ(vip.m_vipExpDataList[15].m_vipExp, 80000);
  EXPECT_EQ(vip.m_vipExpDataList[15].m_totalCrystalGet, 278960);
  EXPECT_EQ(vip.m_vipExpDataList[0].m_vipDescription, "No privileges yet.");

  // Text-table rows (steps 6, 7 and 9).
  ASSERT_EQ(t.riskerShop.size(), 3u);
  // The list keeps row order, so index 1 is the second row, shop level 2.
  EXPECT_EQ(t.riskerShop[1].m_shopLv, 2);
  // Compared with a tolerance of a few units in the last place.
  EXPECT_FLOAT_EQ(t.riskerShop[1].m_discountItem, 0.9f);
  EXPECT_FLOAT_EQ(t.riskerShop[2].m_discountPro, 0.2f);
  ASSERT_EQ(t.functionOpen.size(), 16u);
  EXPECT_EQ(t.functionOpen[3].XnlDate_1, "Training");
  EXPECT_EQ(t.functionOpen[3].XnlDate_2, 8);
  ASSERT_EQ(t.signIn.size(), 7u);
  // Key 6 holds day 7, so the map key is not the day number; code looking up a day has to allow
  // for that.
  EXPECT_EQ(t.signIn.at(6).signInDays, 7);
  EXPECT_EQ(t.signIn.at(6).signInItems, 70001);
  EXPECT_EQ(t.signIn.at(6).vipLvNeed, 3);
  ASSERT_EQ(t.eliteFourRaid.size(), 4u);
  EXPECT_EQ(t.eliteFourRaid.at(1).XnlDate_2, "Mirewarden Ocho");
  EXPECT_EQ(t.eliteFourRaid.at(1).XnlDate_3, "1,3,5");
  EXPECT_EQ(t.eliteFourRaid.at(1).XnlDate_5, 40202);
  EXPECT_EQ(t.eliteFourRaid.at(1).XnlDate_12, 4);
  // The flag is true for a row whose text is "1"; the next row shows the false case.
  EXPECT_TRUE(t.trainingLock.at(1).m_IsOpenDefaults);  // "1"
  EXPECT_FALSE(t.trainingLock.at(2).m_IsOpenDefaults);
  EXPECT_EQ(t.trainingLock.at(3).m_UnlockCost, 300);
  EXPECT_EQ(t.trainingSys.at(4).m_ExpPerSecond, 8);
  EXPECT_EQ(t.vxStore.at(0).m_StoreContent, 30);  // tiers by their capacity, ascending
  EXPECT_EQ(t.vxStore.at(1).m_StoreContent, 40);
  EXPECT_EQ(t.activityUnlock.at(2).XnlDate_2, 30);

  // The tables agree with each other: starters are species, sign-in rewards
  // are items.
  for (const auto& [at, starter] : t.makePlayer)
    EXPECT_TRUE(std::any_of(species.begin(), species.end(), [&](const auto& c) { return c.m_id == starter.vxId; }))
        << "starter " << at;
  const auto& items = t.items->m_itemList;
  // A reward id must exist in the item table of step 2, so adding a sign-in day to the sample may
  // mean adding an item as well.
  for (const auto& [at, day] : t.signIn)
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const auto& i) { return i.m_id == day.signInItems; }))
        << "sign-in day " << at;

  // The UI text table and the language list (step 13).
  EXPECT_EQ(uikit::Localization::language(), "Localization_en_US");
  // Reads a text through the UI library, which shows that step 13 handed the file's entries over
  // and did not merely set the language name.
  EXPECT_EQ(uikit::Localization::Get("ACTIVITY_TITLE_48"), "Training");
  EXPECT_EQ(QVLocalization::GetLanguageList(), (std::vector<std::vector<std::string>>{{"en_US", "English"}}));
}

// The check above would catch a step that takes its logged fallback.
TEST_F(SampleLoad, APlaceholderPathIsReported) {
  // The changes below go to a copy, so the shared sample folder stays intact for other tests.
  const fs::path dir = UseCopyOfSamples();
  fs::remove(dir / "Xml/RC2/Localization_en_US.rc2");  // logged and skipped by its step
  // Opening with trunc cuts the file to zero bytes, and the temporary stream closes at the end of
  // the statement, before the pass reads the file.
  std::ofstream(dir / "Xml/RC2/Personality.pb", std::ios::trunc).flush();  // decodes to defaults
  engine::LogCapture log;
  const QVConfigLoadResult result = QVConfigLoad::RunSteps();
  // Neither change fails a step, which is why the result alone cannot reveal them.
  ASSERT_TRUE(result.ok) << result.error;
  // Each check sees its own trace: the removed file fails the path check, the emptied one gives an
  // empty root, and the skipped localisation file leaves a logged error.
  const std::string found = Join(Placeholders(log));
  EXPECT_NE(found.find("Localization_en_US.rc2 is not in the data folder"), std::string::npos) << found;
  EXPECT_NE(found.find("empty root Personality"), std::string::npos) << found;
  EXPECT_NE(found.find("logged: "), std::string::npos) << found;
}

// A VIP level table without levels leaves the table empty with a warning;
// the pass goes on.
TEST_F(SampleLoad, AVipLevelTableWithoutLevelsIsEmptyAndThePassGoesOn) {
  const fs::path dir = UseCopyOfSamples();
  std::string text = "<vipExps><level><vipLv>1</vipLv></level></vipExps>";
  // Changes the text in place, so the file receives the transformed bytes and not the readable
  // markup above.
  QVFileUtils::DecryptTextData(text);
  // Binary mode matters, since newline translation on some platforms would alter the transformed
  // bytes.
  std::ofstream(dir / "Xml/RC2/vipExp.rc2", std::ios::binary | std::ios::trunc) << text;
  engine::LogCapture log;
  const QVConfigLoadResult result = QVConfigLoad::RunSteps();
  EXPECT_TRUE(result.ok) << result.error;
  // With no levels loaded the highest level reads as 0 instead of failing, so a caller cannot tell
  // this from a table that holds just level 0.
  EXPECT_EQ(QVVipLocalDataMgr::GetInstance()->GetMaxVipLv(), 0);
  // The price rows come from the other file of step 10, so their 20 rows show that the step
  // carried on after the empty level table.
  EXPECT_EQ(QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList.size(), 20u);
  // A warning, not an error, and it names the file, so the log is where this case can be noticed.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "/Xml/RC2/vipExp.rc2")) << log.Dump();
}

}  // namespace

namespace {

// The sample texts of the clock-like count-downs keep two digits per part,
// as the 3725 seconds and 75 seconds the windows hand them read.
TEST(SampleTexts, CountDownsReadAsClocksWithTwoDigitsEach) {
  // Reads the sample file directly, without the fixture or a load pass, so just the texts and the
  // formatting are under test.
  std::ifstream in(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/Localization_en_US.rc2", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The current language is global to the process. It is saved here and put back at the end; the
  // assertion that can leave the test early stands before the switch.
  const std::string before = uikit::Localization::language();
  // The texts go in under a name of their own, so a dictionary loaded for a real language is not
  // overwritten.
  uikit::Localization::Set("samples", uikit::Localization::ReadDictionary(bytes.str()));
  uikit::Localization::set_language("samples");
  // 3725 seconds are 1 × 3600 + 2 × 60 + 5. The caller passes the split parts 1, 2 and 5, and the
  // padding to two digits comes from the sample text.
  EXPECT_EQ(uikit::Localization::Format("COUNT_DOWN", 1, 2, 5), "01:02:05");
  EXPECT_EQ(uikit::Localization::Format("START_TIME", 1, 2, 5), "Starts in 01:02:05");
  // 75 seconds, handed over as 1 minute and 15 seconds.
  EXPECT_EQ(uikit::Localization::Format("MATCH_TIME_COUNT", 1, 15), "01:15");
  // This text has no hour part: 61 minutes stay 61 and are not carried over, while the single
  // second is still padded to 01.
  EXPECT_EQ(uikit::Localization::Format("MATCH_TIME_COUNT", 61, 1), "61:01");
  // A zero part is shown as 00 rather than left out.
  EXPECT_EQ(uikit::Localization::Format("COOLING_TIME", 0, 5), "Ready again in 00:05");
  EXPECT_EQ(uikit::Localization::Format("REAL_PVP_PREPARE_CD", 2, 30), "Starting in 02:30");
  uikit::Localization::set_language(before);
}

}  // namespace
