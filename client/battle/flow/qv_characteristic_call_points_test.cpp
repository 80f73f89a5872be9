// The ability hooks reached through the combatant's own paths once they are
// installed: the turn boundaries in the turn reactions' order, entering the
// field, fainting, the automatic skill choice, the damage inputs and the hit
// pipeline's hit, miss and damage points.

#include "client/battle/characteristic_test_support.h"
#include "client/battle/flow/qv_attack_cntx.h"
#include "client/battle/flow/qv_bullet.h"
#include "client/battle/flow/qv_bullet_manager.h"
#include "client/battle/rules/qv_turn_reactions.h"
#include "platform/engine/engine.h"

namespace {

using Ch = QVCharacteristicIds;
using Lines = std::vector<std::string>;

// Reaches the abilities through events and the combatant's own methods, never by calling a hook
// directly, so a hook that is not wired in shows up as a missing line or buff.
class AbilityCallPointTest : public AbilityHookTest {
 protected:
  // The turn number sent is a constant 1; these tests do not advance a turn counter.
  static void Broadcast(QVMacro event) { events::Messenger::Broadcast<std::int32_t>(event, 1); }
};

// Each ability says its own line, so the order of the lines shows the order in which the two
// combatants were served.
TEST_F(AbilityCallPointTest, TurnStartHooksRunInTheTurnReactionsOrder) {
  hero_->SetCurrCharacteristicId(Ch::StaticField);
  enemy_->SetCurrCharacteristicId(Ch::DarkSky);
  Broadcast(QVMacro::CST_BATTLE_TURN_START);
  EXPECT_EQ(lines_, (Lines{"BATTLE_DLG_1169", "BATTLE_DLG_1127_2"}));

  // Back on the field, the hero enrols anew behind the foe.
  hero_->gameObject()->SetActive(false);
  hero_->gameObject()->SetActive(true);
  // Set again after the return, so the check does not depend on the ability surviving
  // deactivation.
  hero_->SetCurrCharacteristicId(Ch::StaticField);
  lines_.clear();
  Broadcast(QVMacro::CST_BATTLE_TURN_START);
  EXPECT_EQ(lines_, (Lines{"BATTLE_DLG_1127_2", "BATTLE_DLG_1169"}));
}

// Both sides hold the same ability and differ in HP alone, so the single line and the foe's empty
// buff set come down to the foe's 0 HP.
TEST_F(AbilityCallPointTest, TurnEndHookRunsOnlyWhileTheCreatureHasHp) {
  hero_->SetCurrCharacteristicId(Ch::Berserk);
  enemy_->SetCurrCharacteristicId(Ch::Berserk);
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
  hero_->SetCurrCharacteristicId(Ch::Intimidate);
  hero_->m_battleState = QVEntityBattleState::E_START;
  hero_->DoAppear();
  // The entry takes simulated time. Reaching the idle state shows that it has finished before the
  // foe's buffs are read.
  engine::Engine::RunFor(2.2);
  EXPECT_EQ(hero_->GetBattleState(), QVEntityBattleState::E_IDLE);
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{BT::DecreasePhysicalAtkLv, -1}}));
}

TEST_F(AbilityCallPointTest, FaintingReleasesTheStrategicBlockadeMark) {
  hero_->SetCurrCharacteristicId(Ch::StrategicBlockade);
  // The mark is set by hand without lowering the foe's speed first, so the release shows as a
  // plain +1 stage.
  enemy_->m_strategicBlock = true;
  hero_->ChangeToDeadState();
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{BT::IncreaseSpeedLv, 1}}));
  EXPECT_FALSE(enemy_->m_strategicBlock);
}

// The same skill is offered under three ability settings, so only the ability can change the
// answer. Insomnia refuses it, while VitalSpirit and no ability let it through.
TEST_F(AbilityCallPointTest, AutomaticChoiceAsksTheAbilityVeto) {
  const auto rest = MakeSkill(QVSkillInfo::Rest, 13, 0, 3);
  std::string tips;
  hero_->SetCurrCharacteristicId(Ch::Insomnia);
  EXPECT_FALSE(hero_->ChooseSkillIsOk(*rest, tips));
  hero_->SetCurrCharacteristicId(Ch::VitalSpirit);
  EXPECT_TRUE(hero_->ChooseSkillIsOk(*rest, tips));
  // The rule lives with the abilities only: without one nothing vetoes.
  hero_->SetCurrCharacteristicId(0);
  EXPECT_TRUE(hero_->ChooseSkillIsOk(*rest, tips));
}

// ---- the hit pipeline ----

QVBullet::Info ShotOf(QVCharacterEntity* attacker, QVCharacterEntity* target, std::shared_ptr<QVSkillInfo> skill) {
  QVBullet::Info info;
  // SetInfo receives an empty profile, so the damage of 10 is written after it. The shot counts as
  // a hit unless the caller changes m_isHit.
  info.SetInfo(LocalDataProto::QVCharacterProfBulletInfo{}, std::move(skill), attacker);
  info.SetTargetEntity(target);
  info.m_prof.m_damage = 10;
  info.m_isHit = true;
  info.m_isFirstOne = true;
  return info;
}

// One shot is evaluated twice, first without abilities and then with them. Checking the ratio
// keeps the expectations independent of the sample cards' stats.
TEST_F(AbilityCallPointTest, DamageInputsTakeTheAbilityFactors) {
  struct Case {
    const char* name;
    std::int32_t attackerAbility, targetAbility, targetElement;
    float power, damage;  // the ratios to the same hit without abilities
    // Defaults to 0, so only the Fighting rows need to name an element.
    std::int32_t skillElement = 0;
  };
  constexpr std::int32_t kFightingSkill = 1;
  const Case cases[] = {
      {"AttackerKillingInstinctRaisesPower", Ch::KillingInstinct, 0, 0, 1.5f, 1},
      {"TargetKillingInstinctRaisesPower", 0, Ch::KillingInstinct, 0, 1.25f, 1},
      {"ElfSpaceOnTheFieldWeakensAFairyTarget", Ch::ElfSpace, 0, 17, 1, 0.9f},
      {"UpanishadAtkCutsAFightingShot", Ch::UpanishadAtk, 0, 0, 1, 0.7f, kFightingSkill},
      {"UpanishadKnockDownCutsAFightingShot", Ch::UpanishadKnockDown, 0, 0, 1, 0.7f, kFightingSkill},
      {"UpanishadKnockDownLeavesANormalShot", Ch::UpanishadKnockDown, 0, 0, 1, 1},
  };
  // KillingInstinct gives 1 + 0.5 = 1.5 to its attacker and 1 + 0.25 = 1.25 against its target.
  // ElfSpace leaves a fairy target 1 - 0.1 = 0.9, and the two Upanishad abilities leave 1 - 0.3 =
  // 0.7.
  SetArgs({{Ch::KillingInstinct, {0.5f, 0.25f}},
           {Ch::ElfSpace, {0.2f, 0.1f}},
           {Ch::UpanishadAtk, {0.3f}},
           {Ch::UpanishadKnockDown, {0.3f}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the plain calculation, so the target's element weighs on both results and cancels
    // out of the ratio.
    enemy_->SetElement1(c.targetElement);
    // The previous row's abilities are still in place and would otherwise spoil the plain result.
    hero_->SetCurrCharacteristicId(0);
    enemy_->SetCurrCharacteristicId(0);
    QVBullet::Info info = ShotOf(hero_, enemy_, MakeSkill(1, c.skillElement, 40));
    const QVAttackCntx plain = QVAttackCntx::Create(info, enemy_);
    hero_->SetCurrCharacteristicId(c.attackerAbility);
    enemy_->SetCurrCharacteristicId(c.targetAbility);
    const QVAttackCntx shaped = QVAttackCntx::Create(info, enemy_);
    EXPECT_FLOAT_EQ(shaped.m_skillPower, plain.m_skillPower * c.power);
    EXPECT_FLOAT_EQ(shaped.m_damage, plain.m_damage * c.damage);
  }
}

TEST_F(AbilityCallPointTest, LandingShotsCallTheHitMissAndDamageHooks) {
  struct Case {
    const char* name;
    std::int32_t attackerAbility, targetAbility, element;
    bool isHit;
    float finalDamage;
    Lines lines;
    BuffSet attackerBuffs;
    float usePower;  // the power of the use's copy afterwards
  };
  // The foe starts each row at 135 of 140 HP, so the final damage of 1000 makes it faint for
  // Moxie, while 1 does not.
  const Case cases[] = {
      {"WaterBubbleDoublesTheUsesCopy", 0, Ch::WaterBubble, 10, true, 1, {"BATTLE_DLG_261"}, {}, 80},
      {"AuroraShieldHealsOnAMiss", 0, Ch::AuroraShield, 0, false, 1, {"BATTLE_DLG_017", "BATTLE_DLG_1017"}, {}, 40},
      {"MoxieRaisesAttackOnAFaint", Ch::Moxie, 0, 0, true, 1000, {"BATTLE_DLG_254"}, {{BT::IncreasePhysicalAtkLv, 1}},
       40},
  };
  SetArgs({{Ch::AuroraShield, {0.1f}}});
  QVFieldBufferMgr::Instance()->Init();
  // Shared by all rows. Each row fires a clone, so a doubled power has to stay in that clone: 80
  // there, still 40 here.
  const auto stored = MakeSkill(1, 0, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero_->SetCurrCharacteristicId(c.attackerAbility);
    enemy_->SetCurrCharacteristicId(c.targetAbility);
    // Puts back what the last row changed and leaves 5 HP of room for AuroraShield's heal.
    enemy_->SetCurrHp(enemy_->GetDefaultHp() - 5);
    // The element has to be in place before the clone is taken, because the shot carries the
    // clone.
    stored->m_elementType = c.element;
    const auto copy = stored->SkillRealClone();
    QVBullet::Info info = ShotOf(hero_, enemy_, copy);
    info.m_isHit = c.isHit;
    info.m_finalDamage = c.finalDamage;
    // The handle tests false once the bullet is gone, which is how the wait below knows that the
    // hit has been handled.
    const engine::Handle<QVBullet> flying(
        QVBulletManager::CreateBullet(nullptr, {0, 0, 0}, std::move(info))->GetComponent<QVBullet>());
    // Cleared after the bullet is made, so only lines said from here on count.
    lines_.clear();
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return !flying; }, 5.0));
    // Other lines may appear as well; the buffs below are compared exactly.
    for (const std::string& line : c.lines) EXPECT_NE(std::find(lines_.begin(), lines_.end(), line), lines_.end()) << line;
    EXPECT_EQ(Buffs(hero_), c.attackerBuffs);
    EXPECT_FLOAT_EQ(copy->m_skillPower, c.usePower);
    EXPECT_FLOAT_EQ(stored->m_skillPower, 40);
  }
}

}  // namespace
