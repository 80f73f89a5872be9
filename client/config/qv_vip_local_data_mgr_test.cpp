/*
 * Checks the VIP tables in two ways: through real loads from a data folder, and by pushing rows
 * straight into the manager's public lists. The loading tests go through the registered load step,
 * so they also cover how failures leave it as exceptions. The fixture drops the manager instance
 * around each test, which is why tests that add rows by hand can count on starting with empty
 * lists.
 */
#include "client/config/qv_vip_local_data_mgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/config/config_codec.h"
#include "client/config/config_record_test_support.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_config_load_test_support.h"
#include "platform/engine/log.h"

namespace {

using Mgr = QVVipLocalDataMgr;
using config_record_test::Numbered;
using LocalDataProto::QVLocalVipPrivilegeData;
using LocalDataProto::QVLocalVipTimeToPriceData;
using LocalDataProto::QVlocalVipdataInfo;

// Steps are numbered from 1 while the vector of steps is indexed from 0, so step 10 is entry 9.
constexpr int kVipStep = 10;

// Fixture that gives each test a new manager and a data folder, with helpers to load either the
// sample tables or small ones written by the test.
class VipTables : public ConfigDataFolder {
 protected:
  void SetUp() override {
    ConfigDataFolder::SetUp();
    QVConfigLoad::ResetForTests();
    Mgr::ResetForTests();
    QVFileUtils::SetTableKeys(QVTableKeys());
  }
  // Undoes the set-up with the base class last. The data path is cleared because UseSampleTables
  // points it at the sample directory, which would otherwise carry over into the next test.
  void TearDown() override {
    Mgr::ResetForTests();
    QVConfigLoad::ResetForTests();
    QVAppState::mStaDataPath.clear();
    ConfigDataFolder::TearDown();
  }
  // Load step 10 alone, as the load pass runs it.
  static void RunVipStep() { QVConfigLoad::Steps()[kVipStep - 1].run(); }
  void UseSampleTables() {
    QVAppState::mStaDataPath = QV_SAMPLE_DATA_DIR;
    RunVipStep();
  }
  // A small table of our own in the temporary data folder.
  void WriteTables(const std::string& levels, const QVlocalVipdataInfo& vip) {
    WriteText(Mgr::kVipExpFile, levels);
    WriteTable(Mgr::kPrivilegeFile, LocalDataProto::Encode(vip));
  }
  // One row in each list, so a load that appended instead of replacing would show up as a size of
  // 2.
  static QVlocalVipdataInfo OneOfEach() {
    QVlocalVipdataInfo vip;
    vip.m_vipPrivilegeList.emplace_back().m_privilegeId = 1;
    vip.m_vipTimeToPriceList.emplace_back().m_actionTimes = 1;
    vip.m_goldToPriceList.emplace_back().m_goldBuyTimes = 1;
    return vip;
  }
  // The second row element deliberately has another name than the first; the reload test relies on
  // it still being read as a row.
  static constexpr const char* kTwoLevels =
      "<vipExps><vipExp><vipLv>0</vipLv><vipPrivilegeId>1</vipPrivilegeId></vipExp>"
      "<level><vipLv>1</vipLv><vipPrivilegeId>2</vipPrivilegeId><vipDescription>More</vipDescription></level>"
      "</vipExps>";

  Mgr& vip() { return *Mgr::GetInstance(); }
};

TEST_F(VipTables, SampleTablesAnswerThroughTheLoadStep) {
  UseSampleTables();
  const Mgr& m = vip();
  EXPECT_EQ(m.GetMaxVipLv(), 16);
  // Level 5 maps to privilege id 6, the id used in the RefreshNum checks below. Level and id are
  // different numbers and must not be swapped.
  EXPECT_EQ(m.VipPrivilegeId(5), 6);
  EXPECT_EQ(m.VipPrivilegeId(99), -1);
  EXPECT_EQ(m.RefreshNum(6, Mgr::E_VIPSHOP), 3);
  EXPECT_EQ(m.RefreshNum(6, Mgr::E_VX_BUYGOLD), 8);
  EXPECT_EQ(m.RefreshNum(6, Mgr::E_REWARD_PRICE_REFRESH), -1);
  // VipPrivilegeId gives -1 for an unknown level; passing that on as an id finds no row and gives
  // -1 again.
  EXPECT_EQ(m.RefreshNum(-1, Mgr::E_VIPSHOP), -1);
  EXPECT_EQ(m.VipExpendPrice(3, Mgr::E_ZODIAC), 30);
  EXPECT_EQ(m.VipExpendPrice(2, Mgr::E_GUILD_PVE_BOSS), 60);
  // Two different misses: here row 1 exists but kind 1 has no price column, while the next check
  // has a column but no row 21.
  EXPECT_EQ(m.VipExpendPrice(1, Mgr::E_AP), -1);
  EXPECT_EQ(m.VipExpendPrice(21, Mgr::E_ZODIAC), -1);
  // Kind 17 reads its price through the id lookup. The fourth refresh costs 10, which fits the
  // three free ones counted below.
  EXPECT_EQ(m.VipExpendId(4, Mgr::E_REWARD_PRICE_REFRESH), 10);
  EXPECT_EQ(m.VipExpendId(1, Mgr::E_VIPSHOP), -1);
  EXPECT_EQ(m.GetFreeCount(), 3);
  EXPECT_EQ(m.GetCostCryStalCount(3), 20);
  EXPECT_EQ(m.GetBuyGoldNum(3), 12000);
  // Gold lookups miss with 0, unlike the -1 of the lookups by kind.
  EXPECT_EQ(m.GetCostCryStalCount(99), 0);
  EXPECT_EQ(m.GetBuyGoldNum(99), 0);
  for (int n : {0, 1, 5}) {
    EXPECT_EQ(m.BuyOreExpendCry(n), -1);
    EXPECT_EQ(m.BuyOreNum(n), -1);
  }
  EXPECT_EQ(m.GetVipChamResetTime(5), 2);
  EXPECT_EQ(m.GetVxRecoveryTimes(5), 4);
  EXPECT_EQ(m.GetVipChamResetTime(99), 0);
  EXPECT_EQ(m.GetVxRecoveryTimes(99), 0);
  EXPECT_EQ(m.GetVipExtraCharacterSpace(5), 0);
  EXPECT_EQ(m.m_vipExpDataList[0].m_vipDescription, "No privileges yet.");
  EXPECT_TRUE(m.m_buyOreDataList.empty());
}

// Every kind against one privilege row and one price row whose columns all
// differ, so a kind that reads the wrong column shows.
TEST_F(VipTables, KindsReadTheirColumns) {
  // The references p and r stay valid because each list receives just one row here.
  QVLocalVipPrivilegeData& p = vip().m_vipPrivilegeDataList.emplace_back();
  p.m_privilegeId = 7;
  // Fields are numbered in the order listed, so m_apBuyTimes holds 101 and m_mineItemResetTime
  // 113. The last two, 114 and 115, belong to no kind and must never turn up in the results.
  Numbered(101, p.m_apBuyTimes, p.m_arenaExtendChallenge, p.m_zodiacShopRefreshTimes, p.m_riskerShopRefreshTimes,
           p.m_arenaShopRefrsshTimes, p.m_wipeTimes, p.m_vipShopTimes, p.m_vxExtraRecoveryTimes, p.m_vxGoldBuyTimes,
           p.m_vxHardNpcTimes, p.m_allianceShopRefreshTimes, p.m_mineResetTime, p.m_mineItemResetTime,
           p.m_victoryRoadTimes, p.m_vxRecoveryTimes);
  QVLocalVipTimeToPriceData& r = vip().m_vipTimeToPriceList.emplace_back();
  r.m_actionTimes = 2;
  Numbered(201, r.m_riskerShopPrice, r.m_riskerShopId, r.m_zodiacShopPrice, r.m_zodiacShopId, r.m_arenaShopPrice,
           r.m_arenaShopId, r.m_vipShopPrice, r.m_vxExtendRecoveryPrice, r.m_hardNpcPrice,
           r.m_realTimeArenaChallengePrice, r.m_realTimeArenaChallengeId, r.m_rewardQuestPrice,
           r.m_fastfFinishStarPrice, r.m_guildBossPrice, r.m_mineResetPrice, r.m_mineItemResetPrice);
  r.m_vipShopId = 217;       // no kind reads these two
  r.m_vxExtendRecoveryId = 218;

  // Expected count, price and id for one kind number, with -1 where the kind has no such column.
  struct Kind {
    int kind, count, price, id;
  };
  // For example, kind 3 expects count 103 from the zodiac column but price 201 and id 202 from the
  // risker shop columns. The gaps 19, 20 and 22, the end marker 25 and values outside the enum are
  // listed too, since callers pass plain ints.
  const Kind kinds[] = {
      {1, 101, -1, -1},   {2, 102, -1, -1},   {3, 103, 201, 202},  {4, 104, 201, 202},  {5, 104, 201, 202},
      {6, 104, 201, 202}, {7, 103, 203, 204}, {8, 105, 205, 206},  {9, 106, -1, -1},    {10, 106, -1, -1},
      {11, 107, -1, -1},  {12, 107, 207, -1}, {13, 108, 208, -1},  {14, 109, -1, -1},   {15, 110, 209, -1},
      {16, 111, 210, 211}, {17, -1, -1, 212}, {18, -1, -1, 213},   {19, -1, -1, -1},    {20, -1, -1, -1},
      {21, -1, 214, -1},  {22, -1, -1, -1},   {23, 112, 215, -1},  {24, 113, 216, -1},  {25, -1, -1, -1},
      {0, -1, -1, -1},    {-1, -1, -1, -1},   {99, -1, -1, -1},
  };
  const Mgr& m = vip();
  for (const Kind& k : kinds) {
    SCOPED_TRACE("kind " + std::to_string(k.kind));
    EXPECT_EQ(m.RefreshNum(7, k.kind), k.count);
    EXPECT_EQ(m.VipExpendPrice(2, k.kind), k.price);
    EXPECT_EQ(m.VipExpendId(2, k.kind), k.id);
    // Keys 8 and 3 are in no row, so even kinds that have a column must give -1.
    EXPECT_EQ(m.RefreshNum(8, k.kind), -1);
    EXPECT_EQ(m.VipExpendPrice(3, k.kind), -1);
    EXPECT_EQ(m.VipExpendId(3, k.kind), -1);
  }
}

TEST_F(VipTables, FirstMatchingRowAnswers) {
  Mgr& m = vip();
  // Both passes use the same keys but different values, so an answer of 9, 90 or 9000 would mean
  // that the later row had won.
  for (int count : {3, 9}) {
    auto& p = m.m_vipPrivilegeDataList.emplace_back();
    p.m_privilegeId = 4;
    p.m_vipShopTimes = count;
    auto& r = m.m_vipTimeToPriceList.emplace_back();
    r.m_actionTimes = 1;
    r.m_vipShopPrice = count * 10;
    auto& g = m.m_goldToPriceList.emplace_back();
    g.m_goldBuyTimes = 1;
    g.m_costCount = count;
    g.m_goldGetCount = count * 1000;
    auto& level = m.m_vipExpDataList.emplace_back();
    level.m_vipLv = 2;
    level.m_vipPrivilegeId = count == 3 ? 4 : 5;
  }
  EXPECT_EQ(m.RefreshNum(4, Mgr::E_VIPSHOP), 3);
  EXPECT_EQ(m.VipExpendPrice(1, Mgr::E_VIPSHOP), 30);
  EXPECT_EQ(m.GetCostCryStalCount(1), 3);
  EXPECT_EQ(m.GetBuyGoldNum(1), 3000);
  EXPECT_EQ(m.VipPrivilegeId(2), 4);
  EXPECT_EQ(m.GetMaxVipLv(), 2);  // the row count, not the highest level
}

TEST_F(VipTables, FreeRefreshesCountTheFirstTwentyRowsOrFewer) {
  Mgr& m = vip();
  auto addRows = [&](int n, int price) {
    for (int i = 0; i < n; ++i) {
      auto& r = m.m_vipTimeToPriceList.emplace_back();
      // The size is read after the row was added, so action times run 1, 2, 3 and so on across
      // calls.
      r.m_actionTimes = static_cast<int>(m.m_vipTimeToPriceList.size());
      r.m_rewardQuestPrice = price;
    }
  };
  EXPECT_EQ(m.GetFreeCount(), 0);
  addRows(2, 0);
  addRows(1, 10);
  EXPECT_EQ(m.GetFreeCount(), 2);  // three rows: only those are read
  // These bring the list to exactly 20 rows. Without the limit, the five free rows added next
  // would raise the count from 2 to 7.
  addRows(17, 10);
  addRows(5, 0);  // rows 21 to 25 are past the counted ones
  EXPECT_EQ(m.GetFreeCount(), 2);
}

TEST_F(VipTables, LevelTableWithoutLevelsIsEmptyAndWarned) {
  // The file is well formed but has no element of the expected row name, which counts as an empty
  // table with warnings and not as a failed load.
  WriteTables("<vipExps><level><vipLv>1</vipLv></level></vipExps>", OneOfEach());
  engine::LogCapture log;
  ASSERT_NO_THROW(RunVipStep());
  EXPECT_EQ(vip().GetMaxVipLv(), 0);
  EXPECT_EQ(vip().VipPrivilegeId(1), -1);
  EXPECT_EQ(vip().m_vipPrivilegeDataList.size(), 1u);  // the privilege file still loaded
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "vipExp.rc2")) << log.Dump();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no row element \"vipExp\"")) << log.Dump();
}

TEST_F(VipTables, ReloadReplacesAndAFailedLoadKeepsTheTables) {
  WriteTables(kTwoLevels, OneOfEach());
  RunVipStep();
  Mgr& m = vip();
  ASSERT_EQ(m.GetMaxVipLv(), 2);
  EXPECT_EQ(m.m_vipExpDataList[1].m_vipDescription, "More");  // a row after the first, whatever its name
  EXPECT_EQ(m.VipPrivilegeId(1), 2);
  // No load fills this list, so a row is put in by hand to show that the full reload removes it.
  m.m_buyOreDataList.push_back({1, 50, 5});

  // Loading again leaves one copy of each row; the full reload also empties
  // the ore list.
  EXPECT_TRUE(m.LoadLocalData());
  ASSERT_TRUE(m.PrepUpdateLoadLocalData());
  EXPECT_EQ(m.m_vipExpDataList.size(), 2u);
  EXPECT_EQ(m.m_vipPrivilegeDataList.size(), 1u);
  EXPECT_EQ(m.m_vipTimeToPriceList.size(), 1u);
  EXPECT_EQ(m.m_goldToPriceList.size(), 1u);
  EXPECT_TRUE(m.m_buyOreDataList.empty());

  // A broken file fails the step, names the file, and changes nothing.
  struct Case {
    const char* what;
    std::function<void(VipTables&)> breakIt;
    const char* file;
  };
  // The two privilege cases matter most for the order of work in the load: by then the level file
  // has been read successfully, yet its rows must not be stored.
  const Case cases[] = {
      {"missing level table", [](VipTables& t) { t.Remove(Mgr::kVipExpFile); }, Mgr::kVipExpFile},
      {"level table the reader rejects", [](VipTables& t) { t.WriteText(Mgr::kVipExpFile, "<r><!--"); },
       Mgr::kVipExpFile},
      {"missing privilege table", [](VipTables& t) { t.Remove(Mgr::kPrivilegeFile); }, Mgr::kPrivilegeFile},
      {"corrupt privilege table", [](VipTables& t) { t.WriteTable(Mgr::kPrivilegeFile, "\x0a\x09"); },
       Mgr::kPrivilegeFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are written anew for each case, so only the one broken next is at fault and not
    // one left over from the previous case.
    WriteTables(kTwoLevels, OneOfEach());
    c.breakIt(*this);
    m.m_buyOreDataList.push_back({1, 50, 5});
    try {
      RunVipStep();
      ADD_FAILURE() << "the step did not fail";
    } catch (const QVConfigLoadError& e) {
      EXPECT_EQ(e.fileName(), c.file);
    }
    engine::LogCapture log;
    // The same broken file is loaded a second time through the call that reports false and logs,
    // where the step above threw.
    EXPECT_FALSE(m.PrepUpdateLoadLocalData());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.file)) << log.Dump();
    EXPECT_EQ(m.GetMaxVipLv(), 2);
    EXPECT_EQ(m.VipPrivilegeId(1), 2);
    EXPECT_EQ(m.m_vipPrivilegeDataList.size(), 1u);
    EXPECT_EQ(m.m_vipTimeToPriceList.size(), 1u);
    EXPECT_EQ(m.m_goldToPriceList.size(), 1u);
    EXPECT_EQ(m.m_buyOreDataList.size(), 1u);
    // Emptied so that the next case again starts from zero and its size check of 1 holds.
    m.m_buyOreDataList.clear();
  }
}

}  // namespace
