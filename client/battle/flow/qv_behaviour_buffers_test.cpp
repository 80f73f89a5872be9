/*
 * Drives the behaviour effects through the shared status-effect fixture, adding them to two
 * combatants and then running turns or calling their hooks directly. Random results are compared
 * with ExpectRange and ExpectChance, so these calls have to keep step with the draws the effects
 * make.
 */
#include "client/battle/flow/qv_behaviour_buffers.h"

#include <gtest/gtest.h>

#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_skill_ids.h"
#include "client/battle/status_effect_test_support.h"

namespace {

using BT = QVCharacterBuffer;
using Sk = QVSkillIds;

class BehaviourTest : public StatusEffectTest {};

TEST_F(BehaviourTest, EncoreAndDisableRememberTheLastUsedSkill) {
  m_self->UsedSkillList().push_back({Sk::Rage});
  m_self->UsedSkillList().push_back({Sk::Thrash});
  auto* encore = static_cast<QVEncoreBuffer*>(Add(m_self, BT::Encore, 1, m_foe));
  EXPECT_EQ(encore->SkillId, Sk::Thrash);
  EXPECT_EQ(encore->m_durationTurn, ExpectRange(3, 7));
  auto* disable = static_cast<QVDisableBuffer*>(Add(m_foe, BT::Disable, 2, m_self));
  // The foe has used no skill. The 0 shows that Disable reads its owner's history and not that of
  // the combatant passed along with it.
  EXPECT_EQ(disable->LastSkillId, 0);
}

TEST_F(BehaviourTest, RampageEndsInConfusionRollingDoesNot) {
  struct Case {
    int32_t skill;
    int32_t duration;
    bool confused;
  } cases[] = {{Sk::Thrash, -1, true}, {Sk::Rollout, 1, false}, {Sk::IceBall, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    TurnStart();
    BT* lock = Add(m_self, BT::ContinuousSkill, c.duration, m_self, c.skill);
    // Thrash rolls its length and Rollout is fixed at 5, whatever duration was passed; Ice Ball
    // keeps the 4 it was given.
    const int32_t expected = c.skill == Sk::Thrash ? ExpectRange(2, 3) : c.skill == Sk::Rollout ? 5 : c.duration;
    EXPECT_EQ(lock->m_durationTurn, expected);
    int turnEnds = 0;
    // The cap of 10 makes a lock that never ends fail the count below instead of hanging the test.
    while (Has(m_self, BT::ContinuousSkill) && turnEnds < 10) {
      TurnEnd();
      ++turnEnds;
      if (Has(m_self, BT::ContinuousSkill)) TurnStart();
    }
    EXPECT_EQ(turnEnds, expected);
    EXPECT_EQ(Has(m_self, BT::Confused), c.confused);
    if (c.confused) ExpectRange(2, 4);  // the confusion's own roll
    // The cases share one combatant, so effects left over from one would spoil the next; the frame
    // lets removed effects finish their destroy step.
    m_self->ClearAllBuffers();
    engine::Engine::RunFrame();
  }
}

TEST_F(BehaviourTest, RageGrowsWithHitsAndEndsOnAnotherSkill) {
  BT* rage = Add(m_self, BT::Rage, -1);
  for (int i = 0; i < 3; ++i) rage->DoBufferActionBeHited(nullptr);
  EXPECT_EQ(m_self->AttackLevel(), 3);
  rage->DoBufferActionSkilling(Sk::Rage);
  EXPECT_TRUE(Has(m_self, BT::Rage));
  rage->DoBufferActionSkilling(Sk::Thrash);
  EXPECT_FALSE(Has(m_self, BT::Rage));
}

TEST_F(BehaviourTest, RefusalsWriteTheirTexts) {
  Texts({{"BATTLE_TIP_018", "{0} flinched"}, {"BATTLE_TIP_0016", "{0} is in love"}});
  std::string tips;
  EXPECT_FALSE(Add(m_self, BT::Flinch, 1)->DoBufferActionBeforeSkill(nullptr, &tips));
  EXPECT_EQ(tips, "Zibble flinched");
  BT* love = Add(m_foe, BT::Infatuated, -1, m_self);
  EXPECT_TRUE(Tipped("BATTLE_DLG_BUFFER_22"));
  for (int i = 0; i < 8; ++i) {
    // A skill that goes ahead leaves tips alone, so the text of an earlier refusal would otherwise
    // remain.
    tips.clear();
    // A draw that succeeds means refusal, hence the negated result in the next check.
    const bool refused = ExpectChance(0.5f);
    EXPECT_EQ(love->DoBufferActionBeforeSkill(nullptr, &tips), !refused);
    EXPECT_EQ(tips, refused ? "Geo is in love" : "");
  }
  m_foe->RemoveBuffer(BT::Infatuated);
  // The closing text belongs to the destroy step, which runs at the end of the frame and not
  // inside RemoveBuffer.
  engine::Engine::RunFrame();
  EXPECT_TRUE(Tipped("BATTLE_DLG_BUFFER_23"));
}

}  // namespace
