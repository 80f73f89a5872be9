// Season data, level lookups and royal facing turns.

#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"

#include <gtest/gtest.h>

#include "client/battle/state/qv_game_utils.h"
#include "client/battle/rules/qv_real_pvp_layout.h"
#include "client/core/qv_reply_routes.h"
#include "client/protocol/codec.h"

namespace {

using LocalDataProto::QVLocalRealPvpDataInfo;
using LocalDataProto::QVLocalRoyalDataInfo;

// Builds one level row; in this table the ranges meet, so one row's ceiling is the next row's
// floor.
QVLocalRealPvpDataInfo Level(int lv, const char* name, int minScore, int maxScore) {
  QVLocalRealPvpDataInfo row;
  row.m_lv = lv;
  row.m_name = name;
  row.m_minScore = minScore;
  row.m_maxScore = maxScore;
  return row;
}

QVLocalRoyalDataInfo Royal(int minScore, int maxScore) {
  QVLocalRoyalDataInfo row;
  row.m_minScore = minScore;
  row.m_maxScore = maxScore;
  return row;
}

// Gives each test a new manager with a small player table. The table has two rows for level 2, to
// show which one a lookup takes, and no real-time opening times, to exercise the empty case.
class RealPvpDataTest : public testing::Test {
 protected:
  // The reset comes first, so the mgr() call below creates the instance that the test then uses.
  void SetUp() override {
    QVRealPvpDataMgr::ResetForTests();
    QVReplyRoutes::Reset();
    auto table = std::make_shared<LocalDataProto::QVLocalUserData>();
    table->m_realPvpDataList = {Level(1, "Pebble", 0, 1200), Level(2, "Cobble", 1200, 2000),
                                Level(2, "Boulder", 2000, 3000)};
    LocalDataProto::QVLocalRoyalBattleSys a, b;
    a.m_timeInDay = "10:00-12:00";
    b.m_timeInDay = "20:00-22:00";
    table->m_royalSDConfigList = {a, b};
    table->m_royalSDDataList = {Royal(0, 100), Royal(100, 200), Royal(200, 300)};
    // The local pointer ends with SetUp; the manager's share keeps the rows alive for the test.
    mgr().SetLocalData(table);
  }
  void TearDown() override {
    QVRealPvpDataMgr::ResetForTests();
    QVReplyRoutes::Reset();
  }
  // Fetched anew on each call, so no test holds a reference across a reset.
  static QVRealPvpDataMgr& mgr() { return *QVRealPvpDataMgr::SharedInstance(); }
};

TEST_F(RealPvpDataTest, LevelNamesAndNextLevelScoresUseTheFirstMatchingRow) {
  EXPECT_EQ(mgr().GetName(2), "Cobble");
  EXPECT_EQ(mgr().GetName(9), "not found");
  EXPECT_EQ(mgr().GetNextLevelNeededScore(1200, 1), 0);
  // A score already past the ceiling gives a negative rest: 1200 - 1300 = -100.
  EXPECT_EQ(mgr().GetNextLevelNeededScore(1300, 1), -100);
  EXPECT_EQ(mgr().GetNextLevelNeededScore(1500, 2), 500);
  EXPECT_EQ(mgr().GetNextLevelNeededScore(1500, 9), 0);
  EXPECT_EQ(mgr().GetRoyalSDConfigTimeDay(), "10:00-12:00  20:00-22:00");
  // A table too short for the opening text gives what it has, no crash.
  EXPECT_EQ(mgr().GetPvpConfigTimeDay(), "");
}

// The expected turn is 44 degrees, after dropping the fraction of the source: 229 to 311 gives 229
// - 44 = 185, 225 to 135 gives 225 + 44 = 269, and 225.7 gives 225 - 44 = 181. A source of 230 is
// 5 degrees off its diagonal and comes back unchanged, as do opposite diagonals such as 45 to 225.
TEST_F(RealPvpDataTest, RoyalFacingTurnsOnlyForNeighbouringDiagonals) {
  struct Case {
    float src, dest, want;
  } cases[] = {
      {229, 311, 185}, {230, 315, 230}, {45, 225, 45},  {314.9f, 46.2f, 270}, {225, 135, 269},
      {135, 225, 91},  {135, 45, 179},  {45, 135, 1},   {45, 315, 89},        {315, 225, 359},
      {225.7f, 315, 181}, {90, 180, 90}, {181, 45, 181},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(QVRealPvpDataMgr::GetRoyalPvpRotateY(c.src, c.dest), c.want) << c.src << " -> " << c.dest;
}

// Two against two: each place turns its attack effect to a fixed angle for
// two target places and leaves it as it is for any other.
TEST_F(RealPvpDataTest, TeamEffectAnglesByPlacePair) {
  // The call passes 33 as the current angle, so a wanted 33 means "left alone". That covers a
  // place aimed at itself and the places 0 and 5.
  struct Case {
    int own, target;
    float want;
  } cases[] = {
      {1, 3, -120}, {1, 2, 180}, {2, 4, -45}, {2, 1, 0}, {3, 1, 50}, {3, 4, 0}, {4, 2, 120}, {4, 3, 180},
      {1, 4, 33},   {1, 1, 33},  {2, 3, 33},  {3, 2, 33}, {4, 1, 33}, {5, 1, 33}, {0, 2, 33},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(QVRealPvpLayout::GetTeamPvpEffRotate(c.own, c.target, 33), c.want) << c.own << " -> " << c.target;
}

// Uses the fixture's three rows, 0-100, 100-200 and 200-300; the results are row indexes, not
// level numbers.
TEST_F(RealPvpDataTest, RoyalLevelByScoreTestsRangesFirstThenTheCeiling) {
  const auto& rows = mgr().GetRoyalLevels();
  EXPECT_EQ(GetRoyalLevelByScore(rows, 150), 1);
  EXPECT_EQ(GetRoyalLevelByScore(rows, 100), 1);  // one row's ceiling, the next row's floor
  EXPECT_EQ(GetRoyalLevelByScore(rows, 300), 2);  // the top ceiling
  EXPECT_EQ(GetRoyalLevelByScore(rows, -5), 0);
  EXPECT_EQ(GetRoyalLevelByScore({}, 50), 0);
}

// Sends encoded replies through the routes instead of calling the manager, so the registration,
// the decoding and the storing are tested together.
TEST_F(RealPvpDataTest, RepliesSeedTheGeneratorAndStoreTheSeason) {
  // Must follow SetUp, which clears the reply routes.
  QVRealPvpDataMgr::Install();
  EXPECT_EQ(mgr().GetInfos(), nullptr);

  protocol::PVPBattleSC season;
  season.score = 1450;
  season.level = 2;
  ASSERT_TRUE(QVReplyRoutes::Run(1911, {1911, 0, protocol::Encode(season)}));
  ASSERT_NE(mgr().GetInfos(), nullptr);
  EXPECT_EQ(mgr().GetInfos()->score, 1450);
  // A body that does not decode keeps the season in place.
  QVReplyRoutes::Run(1911, {1911, 0, std::string("\xff\xff\xff", 3)});
  EXPECT_EQ(mgr().GetInfos()->score, 1450);

  QVGameUtils::CreateGameRandom(4242);
  // Records what a generator made from 4242 reports. The generator is then made again from 1, so
  // the later match can only come from the reply.
  const std::int64_t want = QVGameUtils::F_GetRandomSeed();
  QVGameUtils::CreateGameRandom(1);
  protocol::PVPMatchResultSC match;
  match.randomSeed = 4242;
  ASSERT_TRUE(QVReplyRoutes::Run(1902, {1902, 0, protocol::Encode(match)}));
  EXPECT_EQ(QVGameUtils::F_GetRandomSeed(), want);

  // What the result panels read of this manager.
  EXPECT_EQ(mgr().GetInfos()->level, 2);
  EXPECT_EQ(mgr().GetName(1), "Pebble");
  // Takes Cobble's ceiling, 2000 - 1450 = 550; the second level 2 row would give 1550.
  EXPECT_EQ(mgr().GetNextLevelNeededScore(1450, 2), 550);
  EXPECT_EQ(mgr().GetRoyalLevels().size(), 3u);
  // The combatant turns by the royal rule.
  EXPECT_FLOAT_EQ(QVRealPvpLayout::GetRoyalPvpRotateY(229, 311), 185);
}

}  // namespace
