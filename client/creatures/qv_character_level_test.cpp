// Level and improvement experience applied on the client.

#include <gtest/gtest.h>

#include "client/creatures/creatures_test_support.h"

namespace {

// Sets up level needs, one improvement condition and a player at level 50, whose level caps
// LevelUp. The player is a singleton, so PlayerAtLevel takes effect at once and SetUp puts the
// level back for the next test.
class Levels : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    auto& t = UseTable();
    for (int lv = 1; lv <= 100; ++lv) {
      auto& row = t.m_lvExpList.emplace_back();
      row.m_lv = lv;
      // Level 11 differs so that a fraction worked with the need of the wrong level shows up: 100
      // experience is half a bar there but a full one elsewhere.
      row.m_needExp = lv == 11 ? 200 : 100;
    }
    auto& species = AddSpecies(t, 1);
    species.m_improvementCond = 3;
    auto& improve = t.m_improveCondList.emplace_back();
    improve.m_conditionId = 3;
    // The index is the level being left, so these five needs lead from level 0 to the top level 5.
    improve.m_needExpList = {50, 100, 200, 300, 400};
    PlayerAtLevel(50);
  }
  static void PlayerAtLevel(int32_t lv) {
    protocol::PlayerSC player;
    player.level = lv;
    QVPlayer::sharedInstance()->SetPlayerData(player);
  }
  static protocol::Card At(int32_t level, int32_t exp) {
    protocol::Card c = MakeCard(1, 1, level);
    c.exp = exp;
    return c;
  }
  static protocol::Card Improving(int32_t lv, int32_t exp) {
    protocol::Card c = MakeCard(1, 1);
    c.strengthenLevel = lv;
    c.strengthenExp = exp;
    return c;
  }
};

TEST_F(Levels, LevelExperience) {
  protocol::Card c = At(10, 30);
  EXPECT_FLOAT_EQ(Mgr().LevelUp(c, 50), 0.5f);
  EXPECT_EQ(c.level, 10);
  EXPECT_EQ(c.exp, 80);

  c = At(10, 30);
  // Of the 170, 70 fill level 10 and the other 100 go into level 11.
  EXPECT_NEAR(Mgr().LevelUp(c, 170), 1.2f, 1e-5);  // 11.5 - 10.3
  EXPECT_EQ(c.level, 11);
  EXPECT_EQ(c.exp, 100);

  // At the player's level the bar fills and the rest is lost.
  PlayerAtLevel(10);
  c = At(10, 30);
  EXPECT_NEAR(Mgr().LevelUp(c, 5000), 0.7f, 1e-5);
  EXPECT_EQ(c.level, 10);
  EXPECT_EQ(c.exp, 100);

  // Above the player's level nothing moves.
  c = At(12, 30);
  EXPECT_FLOAT_EQ(Mgr().LevelUp(c, 500), 0.0f);
  EXPECT_EQ(c.level, 12);
  EXPECT_EQ(c.exp, 30);

  // By serial id: an unknown creature answers 0.
  Own({At(10, 0)});
  EXPECT_FLOAT_EQ(Mgr().LevelUp(int64_t{404}, 50), 0.0f);
  EXPECT_FLOAT_EQ(Mgr().LevelUp(int64_t{1}, 50), 0.5f);
  // The gain landed in the manager's own card, not in a copy.
  EXPECT_EQ(Mgr().GetPbCard(1)->exp, 50);

  EXPECT_TRUE(Mgr().IsCharacterLvIsMax(At(100, 0)));
  // The trainer's level (10 here) is the cap.
  EXPECT_TRUE(Mgr().IsCharacterLvIsMax(At(10, 0)));
  EXPECT_FALSE(Mgr().IsCharacterLvIsMax(At(9, 0)));
}

TEST_F(Levels, ImproveBarAndNeedFollowTheSpeciesCondition) {
  struct Case {
    int32_t lv, exp;
    float percent;
    int32_t need;
  };
  // At level 5 the need is 0, yet the bar is full.
  for (const Case& c : {Case{0, 25, 0.5f, 50}, Case{2, 50, 0.25f, 200}, Case{4, 0, 0.0f, 400}, Case{5, 0, 1.0f, 0}}) {
    const protocol::Card card = Improving(c.lv, c.exp);
    EXPECT_FLOAT_EQ(Mgr().GetImproveExpPercent(card), c.percent) << c.lv;
    EXPECT_EQ(Mgr().GetImproveCurrNeedExp(card), c.need) << c.lv;
  }
}

TEST_F(Levels, ImprovementExperience) {
  protocol::Card c = Improving(4, 380);
  // Only 20 is missing, so 30 of the gain is lost on reaching level 5, and the bar moves by a
  // whole level, not by 0.05.
  auto ctx = Mgr().ImproveLvUp(c, 50, true);
  EXPECT_EQ(c.strengthenLevel, 5);
  EXPECT_EQ(c.strengthenExp, 0);
  EXPECT_EQ(ctx.m_currExp, 0);
  EXPECT_FLOAT_EQ(ctx.m_percent, 1.0f);

  c = Improving(4, 380);
  ctx = Mgr().ImproveLvUp(c, 10, true);
  EXPECT_EQ(c.strengthenLevel, 4);
  EXPECT_EQ(c.strengthenExp, 390);
  EXPECT_NEAR(ctx.m_percent, 0.025f, 1e-6);

  // Levels 1, 2 and 3 need 100, 200 and 300.
  c = Improving(1, 0);
  // The 350 pays 100 and 200 for two levels and leaves 50 of the 300 that level 3 needs.
  ctx = Mgr().SimuImproveLvUp(c, 350);
  const auto again = Mgr().SimuImproveLvUp(c, 350);
  EXPECT_EQ(c.strengthenLevel, 1);  // a preview writes nothing
  EXPECT_EQ(ctx.m_currExp, 50);
  EXPECT_NEAR(ctx.m_percent, 2.0f + 50.0f / 300.0f, 1e-5);
  EXPECT_EQ(again.m_currExp, ctx.m_currExp);
  EXPECT_FLOAT_EQ(again.m_percent, ctx.m_percent);

  c = Improving(5, 0);
  // At the top the call returns early, so the gain of 999 changes nothing.
  ctx = Mgr().ImproveLvUp(c, 999, true);
  EXPECT_EQ(c.strengthenLevel, 5);
  EXPECT_EQ(ctx.m_currExp, 0);
  EXPECT_FLOAT_EQ(ctx.m_percent, 0.0f);
}

}  // namespace
