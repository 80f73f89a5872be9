// The effort value tiers and their lookups, from the sample table.

#include "client/creatures/qv_effort_value_data_mgr.h"

#include <gtest/gtest.h>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace {

// Gives each test a manager freshly loaded from the sample data, and clears the shared state
// afterwards.
class EffortValues : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The keys and data path must be set before the manager is created, since creation reads the
    // file.
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    engine::Application::set_streamingAssetsPath(QV_SAMPLE_DATA_DIR "/no-package");
    mgr = QVEffortValueDataMgr::GetInstance(true);  // reads the file
  }
  void TearDown() override {
    // Dropping the table also resets the cost item list held by the item manager, so the sample's
    // ids do not carry over into later tests.
    QVEffortValueDataMgr::GetInstance()->SetTable(nullptr);
    QVAppManager::ResetForTests();
    engine::Engine::Reset();
  }
  std::shared_ptr<QVEffortValueDataMgr> mgr;
};

TEST_F(EffortValues, TiersOfTheSampleTable) {
  // Two tiers per stat with caps 100 and 200.
  ASSERT_EQ(mgr->GetEffortValueMaxPhase(1), 2);
  EXPECT_EQ(mgr->GetEffortValueInfoByType(1).size(), 2u);
  // Type 9 has no tiers in the sample, so the count is 0 and the list empty, with no error.
  EXPECT_EQ(mgr->GetEffortValueMaxPhase(9), 0);
  EXPECT_TRUE(mgr->GetEffortValueInfoByType(9).empty());

  // Checks both sides of each boundary: 0 and 100 fall in tier 101, one point more moves to tier
  // 102, and 201 is past the last cap.
  EXPECT_EQ(mgr->GetEffortValueIdByPhase(1, 0)->m_BaseStatId, 101);
  EXPECT_EQ(mgr->GetEffortValueIdByPhase(1, 100)->m_BaseStatId, 101);
  EXPECT_EQ(mgr->GetEffortValueIdByPhase(1, 101)->m_BaseStatId, 102);
  EXPECT_EQ(mgr->GetEffortValueIdByPhase(1, 201), nullptr);
  EXPECT_EQ(mgr->GetEffortValueInfoById(202)->m_BaseStatType, 2);
  EXPECT_EQ(mgr->GetEffortValueInfoById(999), nullptr);

  EXPECT_EQ(mgr->GetEffortValueTypeForCostItemId(100000022), 2);
  EXPECT_EQ(mgr->GetEffortValueTypeForCostItemId(100000027), 0);  // no tier spends it
  const auto& items = mgr->CostItemIdList();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back(), 100000026);
  // Guards against duplicates: an item must be listed once however many tiers spend it.
  EXPECT_EQ(std::count(items.begin(), items.end(), 100000021), 1);
  EXPECT_TRUE(mgr->IsContainsCostItemId(100000026));
  EXPECT_FALSE(mgr->IsContainsCostItemId(5));
  ASSERT_NE(mgr->GetResetCondition(), nullptr);
  EXPECT_FALSE(mgr->GetEffortValueGain().empty());
}

TEST_F(EffortValues, AMissingTableIsLoggedAndLeavesEveryLookupEmpty) {
  // The path changes after SetUp has loaded the sample, so the manager has to be created again to
  // meet the missing file.
  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR "/missing";
  engine::LogCapture log;
  mgr = QVEffortValueDataMgr::GetInstance(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "effort value table"));
  EXPECT_EQ(mgr->GetEffortValueMaxPhase(1), 0);
  EXPECT_EQ(mgr->GetResetCondition(), nullptr);
  // This item is listed even with no tiers, so the list is never empty after a failed load.
  EXPECT_EQ(mgr->CostItemIdList(), std::vector<int32_t>{100000026});
}

TEST_F(EffortValues, DisplayNamesFallBackForUnknownTypes) {
  // 0 and 7 lie just outside the named range of 1 to 6 and must give the same text.
  EXPECT_EQ(QVEffortValueDataMgr::GetEffortValueTypeString(0), QVEffortValueDataMgr::GetEffortValueTypeString(7));
  EXPECT_EQ(QVEffortValueDataMgr::GetPropertyString(18), QVEffortValueDataMgr::GetPropertyString(-1));
  // A known type must not fall into the shared fallback, so 3 has to differ from 18.
  EXPECT_NE(QVEffortValueDataMgr::GetPropertyString(3), QVEffortValueDataMgr::GetPropertyString(18));
}

}  // namespace
