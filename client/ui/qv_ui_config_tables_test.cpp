/*
 * Checks the XML config tables by loading them from file texts held in memory, covering row keys,
 * value parsing, derived levels, failed files and the order of a full UI load. Each test fills a
 * map from path to text, passes a source that reads it, and inspects the published set. A second
 * load after editing the map shows what survives a bad file. The published set is static, so tests
 * compare snapshots they took themselves.
 */
#include "client/ui/qv_ui_config_tables.h"

#include <map>
#include <vector>

#include "client/core/qv_client_events.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/ui_test_support.h"

namespace {

class UIConfigTest : public UiTest {
 protected:
  // The transparent comparison lets find() take the string_view path without building a string.
  std::map<std::string, std::string, std::less<>> files;
  // The source looks into the map at each call, so a test can edit files between two loads and
  // keep using it. It holds a pointer to the fixture and must not outlive it.
  QVUIConfigTables::TextSource Source() {
    return [this](std::string_view path) -> std::optional<std::string> {
      auto it = files.find(path);
      // A path without an entry acts as a file that cannot be read.
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
  void FillAll() {
    // Holds the awkward cases for rows: a comment before the first row, a cost that is not a
    // number, a row with missing columns, and a last sibling with another name that still becomes
    // a row.
    files["/Xml/RC2/trainingSys.rc2"] =
        "<?xml version=\"1.0\"?><root><!-- levels -->"
        "<trainingSys><trainingLv>1</trainingLv><levelUpCost>100</levelUpCost><expPerSecond>x</expPerSecond></trainingSys>"
        "<trainingSys><trainingLv>2</trainingLv></trainingSys>"
        "<other><trainingLv>9</trainingLv></other></root>";
    // The two rows spell the flag as "1" and as "True", to show that the match is case-sensitive.
    files["/Xml/RC2/trainingUnitUnlockCondition.rc2"] =
        "<r><trainingUnitUnlockCondition><trainingUnitId>4</trainingUnitId><isOpenDefault>1</isOpenDefault>"
        "</trainingUnitUnlockCondition><trainingUnitUnlockCondition><isOpenDefault>True</isOpenDefault>"
        "</trainingUnitUnlockCondition></r>";
    files["/Xml/RC2/vxStore.rc2"] = "<r><vxStore><unlockCrystalCost>30</unlockCrystalCost></vxStore></r>";
    // A root without rows is valid: the load succeeds and the table is empty.
    files["/Xml/RC2/unlockCondition.rc2"] = "<r/>";
    files["/Xml/RC2/VxChoosen.rc2"] = "<r><VxChoosen><vxId>7</vxId></VxChoosen></r>";
    // The same name appears twice, with levels 15 and 20, to show which of the two rows sets the
    // derived level.
    files["/Xml/RC2/systemActive.rc2"] =
        "<r><systemActive><systemName>Training</systemName><activeAccountLv>8</activeAccountLv></systemActive>"
        "<systemActive><systemName>Eggs and more</systemName><activeAccountLv>15</activeAccountLv></systemActive>"
        "<systemActive><systemName>Eggs and more</systemName><activeAccountLv>20</activeAccountLv></systemActive>"
        "</r>";
  }
};

TEST_F(UIConfigTest, RowsAreKeyedByPositionAndTheOpenLevelsDerived) {
  // The titles must be in place before the load, because the open levels are derived during it by
  // comparing names with these texts.
  Texts({{"ACTIVITY_TITLE_48", "Training"}, {"ACTIVITY_TITLE_180", "Eggs and more"}});
  FillAll();
  EXPECT_TRUE(QVUIConfigTables::LoadXmlTables(Source()));
  auto t = QVUIConfigTables::Current();

  ASSERT_EQ(t->m_TrainingSysXml.size(), 3u);  // the trailing <other> is one more row
  EXPECT_EQ(t->m_TrainingSysXml.at(0).m_LevelUpCost, 100);
  EXPECT_EQ(t->m_TrainingSysXml.at(0).m_ExpPerSecond, 0);  // not a number
  EXPECT_EQ(t->m_TrainingSysXml.at(1).m_TrainingLv, 2);
  EXPECT_EQ(t->m_TrainingSysXml.at(2).m_TrainingLv, 9);
  EXPECT_TRUE(t->m_TrainingLockXml.at(0).m_IsOpenDefaults);
  EXPECT_FALSE(t->m_TrainingLockXml.at(1).m_IsOpenDefaults);  // only "true" and "1"
  EXPECT_EQ(t->m_VxStoreXml.at(0).m_UnlockCrystalCost, 30);
  EXPECT_TRUE(t->m_ActivityunlockXml.empty());
  EXPECT_EQ(t->m_MakePlayerXml.at(0).vxId, 7);
  EXPECT_EQ(t->m_TraniningOpenLv, 8);
  EXPECT_EQ(t->m_EggOpenLv, 20);  // the later row wins
}

TEST_F(UIConfigTest, ABadFileKeepsItsOldTableAndIsReported) {
  FillAll();
  // This first load supplies the old values, 30 and 7, that have to survive the second one.
  ASSERT_TRUE(QVUIConfigTables::LoadXmlTables(Source()));
  auto before = QVUIConfigTables::Current();

  // The row with 99 is complete before the unclosed comment breaks the file. Finding 30 afterwards
  // proves that rows read before the error are not kept.
  files["/Xml/RC2/vxStore.rc2"] = "<r><vxStore><unlockCrystalCost>99</unlockCrystalCost><!-- </r>";  // broken
  files.erase("/Xml/RC2/VxChoosen.rc2");                                                          // missing
  files["/Xml/RC2/trainingSys.rc2"] = "<r><trainingSys><trainingLv>5</trainingLv></trainingSys></r>";
  // Capturing starts after the good load, so the errors found belong to the second one.
  engine::LogCapture log;
  EXPECT_FALSE(QVUIConfigTables::LoadXmlTables(Source()));
  auto after = QVUIConfigTables::Current();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "vxStore.rc2"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "VxChoosen.rc2"));
  EXPECT_EQ(after->m_VxStoreXml.at(0).m_UnlockCrystalCost, 30);
  EXPECT_EQ(after->m_MakePlayerXml.at(0).vxId, 7);
  EXPECT_EQ(after->m_TrainingSysXml.size(), 1u);  // the good file still loads
  // Readers holding the old tables keep a consistent snapshot.
  EXPECT_EQ(before->m_TrainingSysXml.size(), 3u);
}

TEST_F(UIConfigTest, LoadXmlDataEmptiesTheUICacheAndRunsTheFeatureLoads) {
  MakeWindowRoot();
  QVUISystem* ui = QVUISystem::Instance();
  // Shows a window first, so that the cache has something for the load to empty.
  ui->ShowUI("QVHelpPanel");
  // The feature loads, in the order their areas install.
  struct FeatureLoad : QVClientEvents {
    std::function<void()> load;
    // Registers on construction and unregisters on destruction, so no callback can reach the
    // test's locals once they are gone.
    explicit FeatureLoad(std::function<void()> l) : load(std::move(l)) { QVClientEvents::Add(this); }
    ~FeatureLoad() override { QVClientEvents::Remove(this); }
    void UiTablesRead() override { load(); }
  };
  // Declared before the listeners, so it outlives them.
  std::vector<std::string> order;
  FeatureLoad regn([&] { order.push_back("regn"); });
  FeatureLoad activity([&] {
    order.push_back("activity");
    // Filling the ticker inside the event is what makes the last check meaningful: the list can
    // only be empty at the end if the elf centre load ran afterwards.
    QVUIDataMgr::Instance()->wheelMesg() = {"a won 5 gems"};
  });
  FillAll();
  // The source feeds only the XML tables. Whether the elf centre files can be read does not matter
  // here, since the ticker is emptied before they are opened.
  ui->LoadXmlData(Source());
  EXPECT_TRUE(ui->uiObjs.empty());
  EXPECT_EQ(order, (std::vector<std::string>{"regn", "activity"}));
  // The elf centre tables load after the feature loads, emptying the tickers.
  EXPECT_TRUE(QVUIDataMgr::Instance()->wheelMesg().empty());
}

// Every column of the six tables lands in its own field: one row per table
// with a distinct number in each column.
TEST_F(UIConfigTest, EveryColumnOfEveryTableFillsItsField) {
  // The tens digit is the table and the units digit the column, so 23 is the third column of the
  // second table and a swapped pair shows at once. The flag and the name take the place of 22 and
  // 61.
  files["/Xml/RC2/trainingSys.rc2"] =
      "<r><trainingSys><trainingLv>11</trainingLv><levelUpCost>12</levelUpCost>"
      "<expPerSecond>13</expPerSecond></trainingSys></r>";
  files["/Xml/RC2/trainingUnitUnlockCondition.rc2"] =
      "<r><trainingUnitUnlockCondition><trainingUnitId>21</trainingUnitId><isOpenDefault>true</isOpenDefault>"
      "<unlockCost>23</unlockCost></trainingUnitUnlockCondition></r>";
  files["/Xml/RC2/vxStore.rc2"] =
      "<r><vxStore><storeContent>31</storeContent><unlockGoldCost>32</unlockGoldCost>"
      "<unlockCrystalCost>33</unlockCrystalCost></vxStore></r>";
  files["/Xml/RC2/unlockCondition.rc2"] =
      "<r><unlockCondition><unlockConditionId>41</unlockConditionId><userLvCondition>42</userLvCondition>"
      "</unlockCondition></r>";
  files["/Xml/RC2/VxChoosen.rc2"] =
      "<r><VxChoosen><orederId>51</orederId><vxId>52</vxId><defaultLv>53</defaultLv></VxChoosen></r>";
  files["/Xml/RC2/systemActive.rc2"] =
      "<r><systemActive><systemName>Rookery</systemName><activeAccountLv>62</activeAccountLv>"
      "<systemId>63</systemId></systemActive></r>";
  // Stops the test on a failed load, since the row lookups below would throw on an empty table.
  ASSERT_TRUE(QVUIConfigTables::LoadXmlTables(Source()));
  auto t = QVUIConfigTables::Current();
  const TrainingSysXml& training = t->m_TrainingSysXml.at(0);
  // Comparing whole lists shows all the columns in one failure message, which makes a swap easy to
  // spot.
  EXPECT_EQ((std::vector<int>{training.m_TrainingLv, training.m_LevelUpCost, training.m_ExpPerSecond}),
            (std::vector<int>{11, 12, 13}));
  const TrainingLockXml& lock = t->m_TrainingLockXml.at(0);
  EXPECT_EQ(lock.m_TrainingUnitId, 21);
  EXPECT_TRUE(lock.m_IsOpenDefaults);
  EXPECT_EQ(lock.m_UnlockCost, 23);
  const VxStoreXml& box = t->m_VxStoreXml.at(0);
  EXPECT_EQ((std::vector<int>{box.m_StoreContent, box.m_UnlockGoldCost, box.m_UnlockCrystalCost}),
            (std::vector<int>{31, 32, 33}));
  const ActivityunlockXml& unlock = t->m_ActivityunlockXml.at(0);
  EXPECT_EQ((std::vector<int>{unlock.XnlDate_1, unlock.XnlDate_2}), (std::vector<int>{41, 42}));
  const MakePlayerXmlData& starter = t->m_MakePlayerXml.at(0);
  EXPECT_EQ((std::vector<int>{starter.orederId, starter.vxId, starter.defaultLv}), (std::vector<int>{51, 52, 53}));
  const SystemActiveXml& active = t->m_SystemActiveXml.at(0);
  EXPECT_EQ(active.XnlDate_1, "Rookery");
  EXPECT_EQ((std::vector<int>{active.XnlDate_2, active.XnlDate_3}), (std::vector<int>{62, 63}));
}

}  // namespace
