// The ability hooks reached through the combatant's own paths once they are
// installed: the turn boundaries in the turn reactions' order, entering the
// field, fainting and the automatic skill choice.

#include "client/battle/characteristic_test_support.h"
#include "client/battle/qv_turn_reactions.h"
#include "platform/engine/engine.h"

namespace {

using Ch = QVCharacteristicIds;
using Lines = std::vector<std::string>;

class AbilityCallPointTest : public AbilityHookTest {
 protected:
  static void Broadcast(QVMacro event) { events::Messenger::Broadcast<std::int32_t>(event, 1); }
};

TEST_F(AbilityCallPointTest, TurnStartHooksRunInTheTurnReactionsOrder) {
  hero_->m_currCharacteristicId = Ch::StaticField;
  enemy_->m_currCharacteristicId = Ch::DarkSky;
  Broadcast(QVMacro::CST_BATTLE_TURN_START);
  EXPECT_EQ(lines_, (Lines{"BATTLE_DLG_1169", "BATTLE_DLG_1127_2"}));

  // Back on the field, the hero enrols anew behind the foe.
  hero_->gameObject()->SetActive(false);
  hero_->gameObject()->SetActive(true);
  hero_->m_currCharacteristicId = Ch::StaticField;
  lines_.clear();
  Broadcast(QVMacro::CST_BATTLE_TURN_START);
  EXPECT_EQ(lines_, (Lines{"BATTLE_DLG_1127_2", "BATTLE_DLG_1169"}));
}

TEST_F(AbilityCallPointTest, TurnEndHookRunsOnlyWhileTheCreatureHasHp) {
  hero_->m_currCharacteristicId = Ch::Berserk;
  enemy_->m_currCharacteristicId = Ch::Berserk;
  hero_->SetCurrHp(1);
  enemy_->SetCurrHp(0);
  Broadcast(QVMacro::CST_BATTLE_TURN_END);
  EXPECT_EQ(lines_, (Lines{"BATTLE_DLG_263"}));
  EXPECT_EQ(Buffs(hero_), (BuffSet{{BT::IncreaseSpecialAtkLv, 1}}));
  EXPECT_TRUE(Buffs(enemy_).empty());
}

TEST_F(AbilityCallPointTest, EnteringTheFieldRunsTheEntryAbility) {
  QVInstanceItemInfo info;
  info.m_type = QVInstanceType::E_TYPE_NPC;
  store_->m_currInstanceInfo = info;
  hero_->m_currCharacteristicId = Ch::Intimidate;
  hero_->m_battleState = QVEntityBattleState::E_START;
  hero_->DoAppear();
  engine::Engine::RunFor(2.2);
  EXPECT_EQ(hero_->GetBattleState(), QVEntityBattleState::E_IDLE);
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{BT::DecreasePhysicalAtkLv, -1}}));
}

TEST_F(AbilityCallPointTest, FaintingReleasesTheStrategicBlockadeMark) {
  hero_->m_currCharacteristicId = Ch::StrategicBlockade;
  enemy_->m_strategicBlock = true;
  hero_->ChangeToDeadState();
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{BT::IncreaseSpeedLv, 1}}));
  EXPECT_FALSE(enemy_->m_strategicBlock);
}

TEST_F(AbilityCallPointTest, AutomaticChoiceAsksTheAbilityVeto) {
  const auto rest = MakeSkill(QVSkillInfo::Rest, 13, 0, 3);
  std::string tips;
  hero_->m_currCharacteristicId = Ch::Insomnia;
  EXPECT_FALSE(hero_->ChooseSkillIsOk(*rest, tips));
  hero_->m_currCharacteristicId = Ch::VitalSpirit;
  EXPECT_TRUE(hero_->ChooseSkillIsOk(*rest, tips));
  // The rule lives with the abilities only: without the hooks nothing vetoes.
  QVCharacteristicMgr::UninstallHooks();
  hero_->m_currCharacteristicId = Ch::Insomnia;
  EXPECT_TRUE(hero_->ChooseSkillIsOk(*rest, tips));
}

}  // namespace
