/*
 * Checks the losses, durations, refused skills and chance events of the major conditions and of
 * confusion. Conditions are put on with Add, then either played through turns or asked directly
 * whether a skill may run. Random results are predicted by ExpectRange and ExpectChance, which
 * have to be drawn in the same order as the game's own rolls, or later predictions no longer
 * match.
 */
#include "client/battle/flow/qv_major_condition_buffers.h"

#include <gtest/gtest.h>

#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_skill_ids.h"
#include "client/battle/status_effect_test_support.h"

namespace {

using BT = QVCharacterBuffer;
using Sk = QVSkillIds;
using Ch = QVCharacteristicIds;

class MajorConditionTest : public StatusEffectTest {};

// Turn-end losses of Burn and Poison: full HP, ability, losses in order.
TEST_F(MajorConditionTest, TurnEndLosses) {
  // Toxic on 160 HP loses 10, 20, 30, 40 and 50, and the sixth loss of 60 exceeds the 10 left.
  // Burn on 100 takes 12 a turn, or 6 with Heatproof.
  struct Case {
    int32_t type;
    int32_t skill;
    int32_t ability;
    int64_t fullHp;
    std::vector<int64_t> hpAfterEachTurn;
  } cases[] = {
      {BT::Burn, 0, 0, 100, {88, 76, 64}},
      {BT::Burn, 0, Ch::Heatproof, 100, {94, 88}},
      {BT::Burn, 0, Ch::MagicGuard, 100, {100, 100}},
      {BT::Poison, 0, 0, 160, {140, 120}},
      {BT::Poison, Sk::Toxic, 0, 160, {150, 130, 100, 60, 10, 0}},
      {BT::Poison, Sk::Toxic, Ch::PoisonHeal, 160, {100, 120, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " ability " << c.ability);
    // A new owner for each case, so one that fainted under Toxic has no bearing on the next.
    TestCombatant* owner = MakeSide(CampType::E_PLAYER, 3, "Owner", 0);
    owner->SetCurrCharacteristicId(c.ability);
    owner->SetDefaultHp(c.fullHp);
    // Poison Heal starts below full so that its gains of 160 / 8 = 20 can show.
    owner->SetCurrHp(c.ability == Ch::PoisonHeal ? 80 : c.fullHp);
    TurnStart();
    Add(owner, c.type, -1, m_foe, c.skill);
    for (int64_t hp : c.hpAfterEachTurn) {
      TurnEnd();
      EXPECT_EQ(owner->GetCurrHp(), hp);
      // The condition was added inside an open turn, so each pass closes one turn and opens the
      // next.
      TurnStart();
    }
    owner->ClearAllBuffers();
    engine::Engine::RunFrame();
  }
}

TEST_F(MajorConditionTest, ToxicCounterStopsAtFifteenAndRestartsOnSwitchOut) {
  m_self->SetDefaultHp(1600);
  m_self->SetCurrHp(1600);
  m_self->SetCurrCharacteristicId(Ch::MagicGuard);  // the counter grows though nothing is lost
  auto* poison = static_cast<QVPoisonBuffer*>(Add(m_self, BT::Poison, -1, m_foe, Sk::Toxic));
  // The ratio needs 14 steps from 1 to 15, so 20 turns also show that it stays there.
  for (int i = 0; i < 20; ++i) FullTurn();
  EXPECT_EQ(poison->m_toxicRatio, 15);
  // This call keeps the poison itself and only sets its ratio back to 1.
  m_self->RemoveAllLimitBuffers();
  EXPECT_EQ(poison->m_toxicRatio, 1);
  EXPECT_TRUE(Has(m_self, BT::Poison));
}

TEST_F(MajorConditionTest, SleepDurationAndTheSkillsItAllows) {
  // Rest rolls no duration, so only the plain sleep further down needs a matching ExpectRange.
  EXPECT_EQ(Add(m_self, BT::Sleep, -1, m_foe, Sk::Rest)->m_durationTurn, 3);
  m_self->ClearAllBuffers();
  m_self->SetCurrCharacteristicId(Ch::EarlyBird);
  // Half of 3 is 1.5, cut to 1.
  EXPECT_EQ(Add(m_self, BT::Sleep, -1, m_foe, Sk::Rest)->m_durationTurn, 1);
  m_self->ClearAllBuffers();
  engine::Engine::RunFrame();
  BT* sleep = Add(m_self, BT::Sleep, -1, m_foe);
  // Early Bird is still set, so the roll is halved; whole-number division cuts it just as the cast
  // in SetDuration does.
  EXPECT_EQ(sleep->m_durationTurn, ExpectRange(3, 5) / 2);

  struct Case {
    int32_t skill;
    bool calledByOther;
    bool allowed;
  } cases[] = {{Sk::SleepTalk, false, true}, {Sk::Snore, false, true}, {Sk::PsychoShift, false, false},
               {Sk::PsychoShift, true, true}, {Sk::Rage, false, false}};
  Texts({{"BATTLE_TIP_0010", "{0} sleeps"}});
  for (const Case& c : cases) {
    QVSkillInfo skill;
    skill.m_id = c.skill;
    skill.StartByOtherSKill = c.calledByOther;
    std::string tips;
    EXPECT_EQ(sleep->DoBufferActionBeforeSkill(&skill, &tips), c.allowed) << c.skill;
    EXPECT_EQ(tips, c.allowed ? "" : "Zibble sleeps");
    // Unwanted, the text is not made; the verdict stays.
    EXPECT_EQ(sleep->DoBufferActionBeforeSkill(&skill, nullptr), c.allowed) << c.skill;
  }
}

TEST_F(MajorConditionTest, SleepEndingTakesNightmareAlong) {
  TurnStart();
  // Rest makes this sleep last 3 turns whatever duration is passed, hence the three full turns
  // below.
  Add(m_self, BT::Sleep, 1, m_foe, Sk::Rest);
  // Added with no limit of its own, so it can only be the end of the sleep that removes it.
  Add(m_self, BT::BadDreams, -1, m_foe);
  for (int i = 0; i < 3; ++i) FullTurn();
  EXPECT_FALSE(Has(m_self, BT::Sleep));
  EXPECT_FALSE(Has(m_self, BT::BadDreams));
  EXPECT_TRUE(Tipped("BATTLE_DLG_BUFFER_05"));
}

TEST_F(MajorConditionTest, FreezeRefusesAllButThawingSkillsAndThawsByChance) {
  BT* freeze = Add(m_self, BT::Freeze, -1, m_foe);
  QVSkillInfo fire;
  fire.m_id = Sk::SacredFire;
  QVSkillInfo other;
  other.m_id = Sk::Rage;
  std::string tips;
  EXPECT_TRUE(freeze->DoBufferActionBeforeSkill(&fire, &tips));
  EXPECT_FALSE(freeze->DoBufferActionBeforeSkill(&other, &tips));
  int turns = 0;
  bool thawExpected = false;
  // The bound keeps the loop finite if no thaw is ever predicted.
  while (!thawExpected && turns < 50) {
    // One draw per turn, matching the single roll Freeze makes at each turn end.
    thawExpected = ExpectChance(0.25f);
    FullTurn();
    ++turns;
    EXPECT_EQ(Has(m_self, BT::Freeze), !thawExpected);
  }
  EXPECT_TRUE(Tipped("BATTLE_DLG_BUFFER_09"));
  EXPECT_NE(std::find(m_cleared.begin(), m_cleared.end(), BT::Freeze), m_cleared.end());
}

TEST_F(MajorConditionTest, ParalysisRefusesAboutAQuarterConfusionRollsChaos) {
  BT* paralysis = Add(m_foe, BT::Paralysis, -1, m_self);  // not on the electric one
  int refused = 0;
  for (int i = 0; i < 400; ++i) {
    std::string tips;
    if (!paralysis->DoBufferActionBeforeSkill(nullptr, &tips)) ++refused;
  }
  // 400 tries at one in four give about 100 refusals, with 30 allowed either way.
  EXPECT_GT(refused, 70);
  EXPECT_LT(refused, 130);

  // Both generators start over from the same seed, because the 400 rolls above had no matching
  // draws in m_expected.
  QVGameUtils::CreateGameRandom(kSeed);
  m_expected = QVGameRandom(kSeed);
  BT* confused = Add(m_self, BT::Confused, 3);
  EXPECT_EQ(confused->m_durationTurn, ExpectRange(2, 4));
  std::string tips;
  EXPECT_TRUE(confused->DoBufferActionBeforeSkill(nullptr, &tips));
  EXPECT_EQ(m_self->Chaos(), ExpectChance(0.5f));
  // Set by hand so that the end of the confusion has something to reset, whatever the roll gave.
  m_self->Chaos(true);
  m_self->RemoveBuffer(BT::Confused);
  engine::Engine::RunFrame();
  EXPECT_FALSE(m_self->Chaos());
}

}  // namespace
