// Ability hooks before a status lands, when hit or missed, when damaged, and
// the ability factors of the damage inputs, driven at their call points.

#include <algorithm>
#include <functional>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/qv_bullet.h"

namespace {

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;

// ---- before a status effect lands ----

struct BuffCase {
  // Becomes the suffix of the generated test name through BuffCaseName, so it must be unique
  // within the table and hold only letters, digits and underscores.
  const char* name;
  // Given to hero_, the one the status is about to land on; 0 is used where the row needs no
  // ability on a side.
  std::int32_t ownerAbility;
  // Given to enemy_ even in a selfMade row, where the creator handed to the hook is hero_ instead.
  std::int32_t creatorAbility;
  std::int32_t buffType;
  bool selfMade;  // the owner causes it itself
  // Tells a damaging skill's side effect from a status skill's main one: ShieldDust blocks the
  // same burn at 40 and lets it through at 0.
  std::int32_t skillPower;
  // The hook's answer, where true keeps the status off. False does not add the record by itself:
  // the ClearBody row with its own drop ends with no buffs on either side.
  bool blocked;
  std::vector<std::string> lines;
  // Holds just what the reaction adds, as pairs of buffer type and value. Left empty, it still
  // checks, since a stray side effect on either side then fails the row.
  BuffSet ownerBuffs = {};
  BuffSet creatorBuffs = {};
};
std::string BuffCaseName(const ::testing::TestParamInfo<BuffCase>& info) { return info.param.name; }

class PreAddBuffHookTest : public AbilityHookTest, public ::testing::WithParamInterface<BuffCase> {};

// Runs the hook alone on a record built by hand, then compares its answer, the battle lines and
// the buffs of both sides, so a rule that blocks but also leaves something behind is caught.
TEST_P(PreAddBuffHookTest, BlocksOrReactsWithoutDrawing) {
  const BuffCase& c = GetParam();
  hero_->SetCurrCharacteristicId(c.ownerAbility);
  enemy_->SetCurrCharacteristicId(c.creatorAbility);
  LocalDataProto::QVCharacterProfBuffInfo record;
  record.m_buffType = c.buffType;
  // Level drops sit below 2000 and carry a loss of one level; the other types in the table need no
  // value and get 0.
  record.m_buffValue = c.buffType < 2000 ? -1.0f : 0.0f;
  // The script is empty because no rule reached here may draw; the empty bounds below prove that
  // none did.
  ScriptedDraws draws({});
  // Who causes the status decides some rules: ClearBody blocks a foe's speed drop but lets its own
  // through, while FlexibleJump blocks even its own.
  QVCharacterEntity* creator = c.selfMade ? static_cast<QVCharacterEntity*>(hero_) : enemy_;
  EXPECT_EQ(QVCharacteristicMgr::PreAddBuffCharacteristicProc(record, creator, hero_, c.skillPower, false), c.blocked);
  EXPECT_TRUE(draws.Bounds().empty());
  EXPECT_EQ(lines_, c.lines);
  EXPECT_EQ(Buffs(hero_), c.ownerBuffs);
  EXPECT_EQ(Buffs(enemy_), c.creatorBuffs);
}

// Many rows come in pairs that differ in one input, so a failure points at the condition that
// broke. Competitive answers a foe's drop with {2003, 2}, a raise of two levels, yet does not
// block the drop. Synchronize likewise lets the paralysis land and gives the same type back to its
// creator, unless that creator holds ThousandMegaThunder.
INSTANTIATE_TEST_SUITE_P(
    Rows, PreAddBuffHookTest,
    ::testing::Values(
        BuffCase{"InsomniaBlocksSleep", Ch::Insomnia, 0, BT::Sleep, false, 0, true, {"BATTLE_DLG_070"}},
        BuffCase{"MoldBreakerSleepsPastInsomnia", Ch::Insomnia, Ch::MoldBreaker, BT::Sleep, false, 0, false, {}},
        BuffCase{"FlexibleJumpBlocksItsOwnDrop", Ch::FlexibleJump, 0, BT::DecreaseSpeedLv, true, 0, true,
                 {"BATTLE_DLG_1068_1"}},
        BuffCase{"ClearBodyLetsItsOwnDropThrough", Ch::ClearBody, 0, BT::DecreaseSpeedLv, true, 0, false, {}},
        BuffCase{"ClearBodyBlocksAFoesDrop", Ch::ClearBody, 0, BT::DecreaseSpeedLv, false, 0, true, {"BATTLE_DLG_078"}},
        BuffCase{"CompetitiveIgnoresItsOwnDrop", Ch::Competitive, 0, BT::DecreaseSpeedLv, true, 0, false, {}},
        BuffCase{"CompetitiveReactsToAFoesDrop", Ch::Competitive, 0, BT::DecreaseSpeedLv, false, 0, false,
                 {"BATTLE_DLG_243"}, {{2003, 2}}},
        BuffCase{"ShieldDustStopsADamagingSkillsEffect", Ch::ShieldDust, 0, BT::Burn, false, 40, true,
                 {"BATTLE_DLG_077"}},
        BuffCase{"ShieldDustLetsAStatusSkillThrough", Ch::ShieldDust, 0, BT::Burn, false, 0, false, {}},
        BuffCase{"SynchronizePassesParalysisBack", Ch::Synchronize, 0, BT::Paralysis, false, 0, false,
                 {"BATTLE_DLG_061"}, {}, {{BT::Paralysis, 0}}},
        BuffCase{"SynchronizeSkipsThousandMegaThunder", Ch::Synchronize, Ch::ThousandMegaThunder, BT::Paralysis,
                 false, 0, false, {}},
        BuffCase{"SteadfastSpeedsUpOnFlinch", Ch::Steadfast, 0, BT::Flinch, false, 0, false, {"BATTLE_DLG_101"},
                 {{2005, 1}}},
        BuffCase{"LeafGuardWithoutSunLetsABurnThrough", Ch::LeafGuard, 0, BT::Burn, false, 0, false, {}},
        BuffCase{"ShieldsDownAboveHalfBlocksConditions", Ch::ShieldsDown, 0, BT::Poison, false, 0, true,
                 {"BATTLE_DLG_256"}}),
    BuffCaseName);

// The block comes from a foe on the field with turns left, not from the owner's ability, and it
// works with a null creator. It does not silence the owner either: the Guts line is still expected
// beside the blocking one.
TEST_F(AbilityHookTest, FierceAtmosphereBlocksSleepAfterGutsAnnounces) {
  enemy_->SetCurrCharacteristicId(Ch::FierceAtmosphere);
  enemy_->m_FierceTurnCount = 2;
  hero_->SetCurrCharacteristicId(Ch::Guts);
  LocalDataProto::QVCharacterProfBuffInfo record;
  record.m_buffType = BT::Sleep;
  EXPECT_TRUE(QVCharacteristicMgr::PreAddBuffCharacteristicProc(record, nullptr, hero_, 0, false));
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_1083_2", "BATTLE_DLG_095"}));
}

// Either hook point looks past a holder whose turns are spent to any other in force.
TEST_F(AbilityHookTest, FierceAtmosphereTakesAnyHolderInForce) {
  // The second argument is the share added to the power factor: 1 + 0.5 gives the 1.5 expected
  // below while a holder is in force.
  SetArgs({{Ch::FierceAtmosphere, {0.0f, 0.5f}}});
  // Joins enemy_ on the same side, so that both hooks have two holders to search.
  TestCombatant* second = AddCreature(foe_, "second", 10);
  struct Case {
    const char* name;
    std::int32_t firstTurns, secondTurns;
    bool inForce;
  };
  // The middle row is the one that matters: a search that stops at the first holder finds 0 turns
  // there and misses the second, who still has 2.
  const std::vector<Case> cases = {
      {"NeitherInForce", 0, 0, false},
      {"SecondBehindASpentFirst", 0, 2, true},
      {"FirstAlone", 1, 0, true},
  };
  const auto skill = MakeSkill(1, 16, 40);
  // The attacker and the skill share element 16, so the only thing that changes between the rows
  // is whether a holder is in force.
  enemy_->m_element1 = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enemy_->SetCurrCharacteristicId(Ch::FierceAtmosphere);
    enemy_->m_FierceTurnCount = c.firstTurns;
    second->SetCurrCharacteristicId(Ch::FierceAtmosphere);
    second->m_FierceTurnCount = c.secondTurns;
    // The lines are cleared before each hook because the two speak different ones, 1083_2 for the
    // blocked sleep and 1083 for the stronger hit.
    lines_.clear();
    LocalDataProto::QVCharacterProfBuffInfo record;
    record.m_buffType = BT::Sleep;
    EXPECT_EQ(QVCharacteristicMgr::PreAddBuffCharacteristicProc(record, nullptr, hero_, 0, false), c.inForce);
    EXPECT_EQ(lines_, c.inForce ? std::vector<std::string>{"BATTLE_DLG_1083_2"} : std::vector<std::string>{});
    lines_.clear();
    // Built anew in each pass, since the hook changes it in place and a 1.5 left from one row
    // would spoil the next row's 1.0.
    QVAbilityDamageInputs io;
    QVCharacteristicMgr::ApplyFierceAtmosphereDamage(Shot(enemy_, skill.get()), io);
    EXPECT_FLOAT_EQ(io.m_powerFactor, c.inForce ? 1.5f : 1.0f);
    EXPECT_EQ(lines_, c.inForce ? std::vector<std::string>{"BATTLE_DLG_1083"} : std::vector<std::string>{});
  }
}

// Below the threshold the ability trades defences for attack and speed. The change must come with
// the first raise only, or three raises would add 120 to the attack instead of 40.
TEST_F(AbilityHookTest, ShieldsDownChangesItsStatsOncePerActivationAndNeverToZero) {
  hero_->SetCurrCharacteristicId(Ch::ShieldsDown);
  // Half of the HP is already low enough to activate the ability; the row above with ShieldsDown
  // covers the side where it still blocks conditions.
  hero_->SetCurrHp(hero_->GetDefaultHp() / 2);
  // Chosen smaller than the loss of 40: 30 - 40 would be -10, so the expected 1 shows that the
  // result is held at a floor.
  hero_->m_currPhysicalDefend = 30;
  // Read before the first raise, so the expected values are relative to the sample card and do not
  // depend on its numbers.
  const std::int32_t atk = hero_->m_currPhysicalDamage, spDef = hero_->m_currMagicalDefend, speed = hero_->m_speed;
  for (int attempt = 0; attempt < 3; ++attempt) {
    hero_->AddBufferDynamic(BT::IncreaseSpeedLv, -1, hero_, 1, 1, false, true, 0);
  }
  EXPECT_EQ(hero_->m_currPhysicalDamage, atk + 40);
  EXPECT_EQ(hero_->m_currPhysicalDefend, 1);
  EXPECT_EQ(hero_->m_currMagicalDefend, std::max(1, spDef - 40));
  EXPECT_EQ(hero_->m_speed, speed + 60);
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_257"}));
  EXPECT_EQ(hero_->BufferList().size(), 1u);  // the same raise restarts
}

// ---- hit and missed ----

struct HitCase {
  const char* name;
  std::int32_t ownerAbility;
  std::int32_t attackerAbility;
  // Element of the incoming skill; in this table 4 is the Ground row and 12 the Electric one.
  std::int32_t element;
  // Move modes given to the skill. Mode 5 marks contact, which Static and EffectSpore need before
  // they draw at all; mode 3 is the one-hit knock-out that Sturdy cancels.
  std::vector<std::int32_t> modes;
  // Results handed out in order, one for each draw the hook makes.
  std::vector<std::int32_t> draws;
  // The upper bound of each draw, in order. It checks how many draws were made as well as their
  // range, so an extra or missing draw fails even when the outcome is the same.
  std::vector<std::int32_t> bounds;
  // True means that the hit goes no further. Reactions such as paralysis from Static answer false,
  // because the hit itself still lands.
  bool cancelled;
  std::vector<std::string> lines;
  BuffSet ownerBuffs = {};
  BuffSet attackerBuffs = {};
};
std::string HitCaseName(const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; }

class BeHitHookTest : public AbilityHookTest, public ::testing::WithParamInterface<HitCase> {};

// Puts the owner's and the attacker's rules through one call, so a row can show either side
// acting, and checks the draws as strictly as the outcome.
TEST_P(BeHitHookTest, CancelsOrReactsInTheTabledOrder) {
  const HitCase& c = GetParam();
  // Arguments must be in place before the hook reads them. FightHeart's 1.0 does not skip its
  // draw: the row still expects one with a bound of 100.
  SetArgs({{Ch::FightHeart, {1.0f}}, {Ch::StaticField, {0.5f}}, {Ch::TimeKey, {0.2f}}});
  hero_->SetCurrCharacteristicId(c.ownerAbility);
  enemy_->SetCurrCharacteristicId(c.attackerAbility);
  const auto skill = MakeSkill(1, c.element, 40, 1, c.modes);
  QVAbilityShot shot = Shot(enemy_, skill.get());
  ScriptedDraws draws(c.draws);
  EXPECT_EQ(QVCharacteristicMgr::DoBeHitCharacteristicProc(shot, hero_), c.cancelled);
  EXPECT_EQ(draws.Bounds(), c.bounds);
  EXPECT_EQ(lines_, c.lines);
  EXPECT_EQ(Buffs(hero_), c.ownerBuffs);
  EXPECT_EQ(Buffs(enemy_), c.attackerBuffs);
}

// EffectSpore shows the order of draws: the first fails, the second passes and gives poison, and
// no third is made, so the bounds are {100, 100}. TimeKey's failed draw leaves the hit alone
// without a line. FightHeart belongs to the attacker, and its drop {1002, -1} lands on the target
// because nothing cancelled the hit.
INSTANTIATE_TEST_SUITE_P(
    Rows, BeHitHookTest,
    ::testing::Values(
        HitCase{"SturdyCancelsOneHitKnockOut", Ch::Sturdy, 0, 0, {3}, {}, {}, true, {"BATTLE_DLG_055"}},
        HitCase{"WonderGuardCancelsANeutralHit", Ch::WonderGuard, 0, 0, {}, {}, {}, true, {"BATTLE_DLG_058"}},
        HitCase{"TeravoltPassesWonderGuardAndSilencesItsOwnAbility", Ch::WonderGuard, Ch::Teravolt, 0, {}, {}, {},
                false, {}},
        HitCase{"LevitateCancelsGround", Ch::Levitate, 0, 4, {}, {}, {}, true, {"BATTLE_DLG_059"}},
        HitCase{"ThousandMegaThunderIsNotStoppedByLevitate", Ch::Levitate, Ch::ThousandMegaThunder, 4, {}, {}, {},
                false, {}},
        HitCase{"MotorDriveAbsorbsElectric", Ch::MotorDrive, 0, 12, {}, {}, {}, true, {"BATTLE_DLG_100"}, {{2005, 1}}},
        HitCase{"StaticOnContactDrawsAndParalyses", Ch::Static, 0, 0, {5}, {kPass}, {100}, false, {}, {},
                {{BT::Paralysis, 0}}},
        HitCase{"StaticWithoutContactDrawsNothing", Ch::Static, 0, 0, {}, {}, {}, false, {}},
        HitCase{"EffectSporeStopsAtTheFirstSuccess", Ch::EffectSpore, 0, 0, {5}, {kFail, kPass}, {100, 100}, false,
                {"BATTLE_DLG_060"}, {}, {{BT::Poison, 0}}},
        HitCase{"TimeKeyChanceMissedLetsTheHitThrough", Ch::TimeKey, 0, 0, {}, {kFail}, {100}, false, {}},
        HitCase{"FightHeartLowersTheTargetAfterAnUncancelledHit", 0, Ch::FightHeart, 1, {}, {kPass}, {100}, false,
                {"BATTLE_DLG_1003"}, {{1002, -1}}}),
    HitCaseName);

// A class 3 skill from a Prankster holder fails on a target of element 16. The hook answers true
// but speaks no line, so the cancellation has to be read from the return value.
TEST_F(AbilityHookTest, PranksterStatusSkillOnADarkTargetIsCancelledSilently) {
  enemy_->SetCurrCharacteristicId(Ch::Prankster);
  hero_->m_element1 = 16;
  const auto skill = MakeSkill(1, 0, 0, 3);
  QVAbilityShot shot = Shot(enemy_, skill.get());
  EXPECT_TRUE(QVCharacteristicMgr::DoBeHitCharacteristicProc(shot, hero_));
  EXPECT_TRUE(lines_.empty());
}

// Absorbing and healing are separate effects: HealBlock takes away the healing, but the Electric
// skill is still cancelled.
TEST_F(AbilityHookTest, VoltAbsorbUnderHealBlockCancelsWithoutHealing) {
  hero_->SetCurrCharacteristicId(Ch::VoltAbsorb);
  // Well below full HP, so that any healing would show; at full HP the check at the end could pass
  // for the wrong reason.
  hero_->SetCurrHp(50);
  hero_->AddBufferDynamic(BT::HealBlock, -1, hero_, 1, 0, false, false, 0);
  const auto skill = MakeSkill(1, 12, 40);
  QVAbilityShot shot = Shot(enemy_, skill.get());
  EXPECT_TRUE(QVCharacteristicMgr::DoBeHitCharacteristicProc(shot, hero_));
  EXPECT_EQ(hero_->GetCurrHp(), 50);
}

// The hook writes the doubled power into the skill the shot carries. Callers must therefore pass a
// clone for each use: 40 becomes 80 both times, whereas a shared skill would reach 160 on the
// second use.
TEST_F(AbilityHookTest, WaterBubbleDoublesOnlyThisUsesSkillCopy) {
  hero_->SetCurrCharacteristicId(Ch::WaterBubble);
  const auto stored = MakeSkill(1, 10, 40);
  for (int use = 0; use < 2; ++use) {
    const auto copy = stored->SkillRealClone();
    QVAbilityShot shot = Shot(enemy_, copy.get());
    EXPECT_FALSE(QVCharacteristicMgr::DoBeHitCharacteristicProc(shot, hero_));
    EXPECT_FLOAT_EQ(copy->m_skillPower, 80.0f);
  }
  // The stored skill keeps its 40, which shows that the clone does not share its power with the
  // original.
  EXPECT_FLOAT_EQ(stored->m_skillPower, 40.0f);
}

// On a miss the ability works for the holder on either side. With both holding it, each side makes
// its own draw out of 100 and each ends up paralysed, while the hook still answers false.
TEST_F(AbilityHookTest, StaticFieldActsBothWaysOnAMiss) {
  SetArgs({{Ch::StaticField, {0.5f}}});
  hero_->SetCurrCharacteristicId(Ch::StaticField);
  enemy_->SetCurrCharacteristicId(Ch::StaticField);
  const auto skill = MakeSkill(1, 0, 40);
  ScriptedDraws draws({kPass, kPass});
  EXPECT_FALSE(QVCharacteristicMgr::DoBeHittedMissCharacteristicProc(Shot(enemy_, skill.get()), hero_));
  EXPECT_EQ(draws.Bounds(), (std::vector<std::int32_t>{100, 100}));
  EXPECT_EQ(Buffs(hero_), (BuffSet{{BT::Paralysis, 0}}));
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{BT::Paralysis, 0}}));
}

// ---- damaged ----

TEST_F(AbilityHookTest, PoisonArmorPoisonsOnEveryFifthHit) {
  // Two counters run side by side: the total of hits taken goes on to 10, while the armour's own
  // count starts over after every fifth hit and so ends at 0.
  hero_->SetCurrCharacteristicId(Ch::PoisonArmor);
  const auto skill = MakeSkill(1, 0, 40);
  for (int hit = 1; hit <= 10; ++hit) {
    QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, skill.get()), hero_, 5, 1);
    const bool poisoned = enemy_->IsExistBuffer(BT::Poison);
    // The poison stays once it is given, so from the fifth hit on the check is true for every
    // later one, not just for multiples of five.
    EXPECT_EQ(poisoned, hit >= 5) << "hit " << hit;
  }
  EXPECT_EQ(hero_->m_beDamageBySkillTimes, 10);
  EXPECT_EQ(hero_->m_poisonArmorCount, 0);
}

// One hit sets off an ability on each side, and the order is fixed: the attacker pays for the
// knock-out first, a quarter of 140 being 35, and gains its attack level afterwards.
TEST_F(AbilityHookTest, MoxieKnockOutOfAnAftermathHolderLosesHpFirstThenGainsAttack) {
  hero_->SetCurrCharacteristicId(Ch::Aftermath);
  enemy_->SetCurrCharacteristicId(Ch::Moxie);
  // The holder is already at 0 HP when the hook is called, which is what makes this hit count as a
  // knock-out for both abilities.
  hero_->SetCurrHp(0);
  const auto skill = MakeSkill(1, 0, 40, 1, {5});
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, skill.get()), hero_, 10, 1);
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_119", "BATTLE_DLG_254"}));
  EXPECT_EQ(enemy_->GetCurrHp(), 140 - 35);
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{2001, 1}}));
}

// Goes through three histories: none, two skills of element 12, and a change from 12 to 0. The
// target's defence level drops only after the last.
TEST_F(AbilityHookTest, CrossThunderNeedsAChangeOfElement) {
  enemy_->SetCurrCharacteristicId(Ch::CrossThunder);
  const auto skill = MakeSkill(1, 12, 40);
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, skill.get()), hero_, 10, 1);
  EXPECT_TRUE(Buffs(hero_).empty());
  // The last number of each entry is the element of the skill used; here both are 12, so there has
  // been no change.
  enemy_->UsedSkillList() = {{1, false, 1, 1, 12}, {2, false, 2, 1, 12}};
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, skill.get()), hero_, 10, 1);
  EXPECT_TRUE(Buffs(hero_).empty());
  // Now the latest entry has element 0 after one of 12, and the skill that hits matches that entry
  // in id and element.
  enemy_->UsedSkillList() = {{1, false, 1, 1, 12}, {2, false, 2, 1, 0}};
  const auto normal = MakeSkill(2, 0, 40);
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, normal.get()), hero_, 10, 1);
  EXPECT_EQ(Buffs(hero_), (BuffSet{{1002, -1}}));
}

// The arguments are the gain for each fainted team mate and the cap: three of them would give 3 *
// 10 = 30, which is cut to 25.
TEST_F(AbilityHookTest, SkyFetterGrowsWithFaintedTeamMatesUpToItsCap) {
  SetArgs({{Ch::FinalFetter, {10.0f, 25.0f}}});
  hero_->SetCurrCharacteristicId(Ch::FinalFetter);
  EXPECT_FLOAT_EQ(QVCharacteristicMgr::GetSkyFetterAddVal(hero_), 0.0f);
  for (int i = 0; i < 3; ++i) me_->AddDeadInfo(hero_, 1);
  EXPECT_FLOAT_EQ(QVCharacteristicMgr::GetSkyFetterAddVal(hero_), 25.0f);
}

// ---- damage inputs ----

TEST_F(AbilityHookTest, DamageInputFactorsFromBothSidesAndTheField) {
  struct Case {
    const char* name;
    std::int32_t attacker, target, element;
    std::int64_t attackerHp;
    // Expected results, starting from a damage of 10 and factors of 1, so any other number is the
    // work of the ability in that row.
    float damage, power, defence;
  };
  SetArgs({{Ch::FogAffine, {0.3f, 3.0f}}, {Ch::DragonSkin, {0.5f, 0.8f}}, {Ch::ElectricField, {0.2f}}});
  // Blaze is tested on both sides of a third of 100 HP: 33 is inside, 34 is not. FogAffine adds
  // its 0.3 to 1 for a power factor of 1.3. DragonSkin scales the damage itself, 10 * 0.8 = 8 for
  // most skills and 10 * 0.5 = 5 for element 15.
  const std::vector<Case> cases = {
      {"BlazeAtAThirdBoostsFire", Ch::Blaze, 0, 9, 33, 10, 1.5f, 1},
      {"BlazeAboveAThirdDoesNothing", Ch::Blaze, 0, 9, 34, 10, 1, 1},
      {"FogAffineAddsToPower", Ch::FogAffine, 0, 10, 100, 10, 1.3f, 1},
      {"DragonSkinTakesA1ForOtherSkills", 0, Ch::DragonSkin, 0, 100, 8, 1, 1},
      {"DragonSkinTakesA0ForDragonSkills", 0, Ch::DragonSkin, 15, 100, 5, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A full HP of 100 lets attackerHp be read as a percentage.
    enemy_->SetDefaultHp(100);
    enemy_->SetCurrHp(c.attackerHp);
    enemy_->SetCurrCharacteristicId(c.attacker);
    hero_->SetCurrCharacteristicId(c.target);
    const auto skill = MakeSkill(1, c.element, 40);
    QVAbilityDamageInputs io;
    io.m_damage = 10;
    QVCharacteristicMgr::ApplyAbilityDamageInputs(Shot(enemy_, skill.get()), hero_, io);
    EXPECT_FLOAT_EQ(io.m_damage, c.damage);
    EXPECT_FLOAT_EQ(io.m_powerFactor, c.power);
    EXPECT_FLOAT_EQ(io.m_defenceFactor, c.defence);
  }
}

// One call collects a factor from each side: the target's GrassPelt raises the defence factor, and
// the attacker's Unaware asks for levels to be ignored.
TEST_F(AbilityHookTest, GrassPeltAndElfSpaceAndUnaware) {
  SetArgs({{Ch::ElfSpace, {0.5f, 0.2f}}});
  hero_->SetCurrCharacteristicId(Ch::GrassPelt);
  QVFieldBufferMgr::Instance()->Init();
  // GrassPelt depends on this terrain, so it has to be on the field before the inputs are
  // gathered.
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(0, BT::GrassyTerrain, 5, 1, nullptr);
  enemy_->SetCurrCharacteristicId(Ch::Unaware);
  const auto skill = MakeSkill(1, 0, 40);
  QVAbilityDamageInputs io;
  io.m_damage = 10;
  QVCharacteristicMgr::ApplyAbilityDamageInputs(Shot(enemy_, skill.get()), hero_, io);
  EXPECT_FLOAT_EQ(io.m_defenceFactor, 1.5f);
  EXPECT_TRUE(io.m_ignoreLevels);
  enemy_->SetCurrCharacteristicId(Ch::ElfSpace);
  enemy_->m_element1 = 17;
  hero_->m_element1 = 17;
  // With both sides of element 17 both arguments apply to the same damage: 10 * (1 + 0.5) * (1 -
  // 0.2) = 12. The inputs are reused, which works because the earlier call left the damage at 10.
  QVCharacteristicMgr::ApplyElfSpaceDamage(Shot(enemy_, skill.get()), hero_, io);
  EXPECT_FLOAT_EQ(io.m_damage, 10 * 1.5f * 0.8f);
}

// The first fall of a NirvanaReborn holder stands it up at its argument's
// share of the HP limit; the second is a fall.
TEST_F(AbilityHookTest, NirvanaRebornRevivesTheFirstFallOnly) {
  SetArgs({{Ch::NirvanaReborn, {0.5f}}});
  hero_->SetCurrCharacteristicId(Ch::NirvanaReborn);
  // The revival takes place inside SetCurrHp, so by the time the call returns the HP is back at
  // half of the limit and the holder does not count as dead.
  hero_->SetCurrHp(0, false, true);
  EXPECT_EQ(hero_->GetCurrHp(), hero_->GetDefaultHpLimit() / 2);
  EXPECT_FALSE(hero_->IsDead());
  // Stops the test here if nothing was said, because calling back() on an empty vector is
  // undefined.
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_.back(), "BATTLE_DLG_1005");
  // The very same call now ends in death, so the holder must keep track of having been revived.
  hero_->SetCurrHp(0, false, true);
  EXPECT_EQ(hero_->GetCurrHp(), 0);
  EXPECT_TRUE(hero_->IsDead());
}

// What the log says of a hit's element factor: nothing at 0.5, "not very
// effective" at a quarter or less, "super effective" above 1, no effect at 0.
TEST_F(AbilityHookTest, TheElementFactorsLine) {
  struct Row {
    float factor;
    // The answer of BeHitElementType: true ends the hit, which of these rows only the factor 0
    // does.
    bool ends;
    std::vector<std::string> lines;
  };
  for (const Row& r : {Row{0.5f, false, {}}, Row{0.25f, false, {"BATTLE_DLG_007"}}, Row{2.0f, false, {"BATTLE_DLG_008"}},
                       Row{1.0f, false, {}}, Row{0.0f, true, {"BATTLE_DLG_040"}}}) {
    SCOPED_TRACE(r.factor);
    lines_.clear();
    auto skill = MakeSkill(400100001, QVVXElementTypes::E_NORMAL, 40);
    EXPECT_EQ(enemy_->BeHitElementType(r.factor, nullptr, skill.get()), r.ends);
    EXPECT_EQ(lines_, r.lines);
  }
}

// A Ground skill finds a Flying target once it is grounded; before, no effect.
TEST_F(AbilityHookTest, AGroundSkillHitsAGroundedFlyer) {
  // Both calls pass a factor of 0, so only the buffer added in between can turn the answer from
  // true to false.
  enemy_->m_element1 = QVVXElementTypes::E_FLYING;
  auto skill = MakeSkill(400100001, QVVXElementTypes::E_GROUND, 40);
  EXPECT_TRUE(enemy_->BeHitElementType(0, nullptr, skill.get()));
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_040"});
  lines_.clear();
  GiveBuffer(enemy_, BT::SmackDown);
  EXPECT_FALSE(enemy_->BeHitElementType(0, nullptr, skill.get()));
  // Checks only that the "no effect" line is absent, which leaves room for other lines.
  EXPECT_EQ(std::find(lines_.begin(), lines_.end(), "BATTLE_DLG_040"), lines_.end());
}

// A one-hit-kill skill: Endure leaves 1 HP, Protect stops it with the skill's
// name, and otherwise it takes every HP.
TEST_F(AbilityHookTest, AOneHitKillAgainstEndureProtectAndNothing) {
  struct Row {
    const char* name;
    std::int32_t guard;  // 0: none
    std::int64_t hpLeft;
    // Null means that the row does not check for a line, not that none may be spoken.
    const char* line;
  };
  for (const Row& r : {Row{"endure", BT::Endure, 1, nullptr}, Row{"protect", BT::Protect, 140, "enemy is shielded from Gulf Snap"},
                       Row{"nothing", 0, 0, nullptr}}) {
    SCOPED_TRACE(r.name);
    // Builds the whole battle anew for each row. Without it the enemy would enter the Protect row
    // with the 1 HP that Endure left, not the 140 expected, and would still carry the old guard.
    TearDown();
    SetUp();
    // Real text is needed to check how the line is filled: {0} takes the skill's name and {1} the
    // target's, the reverse of their order in the sentence.
    uikit::Localization::Set("en", {{"BATTLE_DLG_043", "{1} is shielded from {0}"}});
    uikit::Localization::set_language("en");
    if (r.guard) GiveBuffer(enemy_, r.guard);
    // The power is 0, so the loss of all 140 HP in the last row can come only from the
    // one-hit-kill mode.
    auto skill = MakeSkill(400100002, QVVXElementTypes::E_NORMAL, 0, 1,
                           {static_cast<std::int32_t>(QVSkillInfo::MoveMode::E_ONE_HIT_KILL)});
    skill->m_name = "Gulf Snap";
    engine::GameObject* go = engine::GameObject::Create("shot");
    QVBullet* b = go->AddComponent<QVBullet>();
    QVBullet::Info info;
    info.SetInfo(LocalDataProto::QVCharacterProfBulletInfo{}, skill, hero_);
    info.SetTargetEntity(enemy_);
    // The shot is marked as a hit by hand, so the rows differ in nothing but the guard.
    info.m_isHit = true;
    b->SetInfo(std::move(info));
    lines_.clear();
    enemy_->BeHitted(skill->m_id, b, false);
    EXPECT_EQ(enemy_->GetCurrHp(), r.hpLeft);
    if (r.line) EXPECT_NE(std::find(lines_.begin(), lines_.end(), r.line), lines_.end()) << r.line;
  }
}

}  // namespace
