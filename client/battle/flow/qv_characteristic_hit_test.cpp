// Ability hooks before a status lands, when hit or missed, when damaged, and
// the ability factors of the damage inputs, driven at their call points.

#include <algorithm>
#include <functional>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/flow/qv_bullet.h"

namespace {

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;

// ---- before a status effect lands ----

struct BuffCase {
  const char* name;
  // Held by hero_, the creature about to receive the effect; 0 is no ability.
  std::int32_t ownerAbility;
  // Given to enemy_ even when the effect is self-made, so it can also serve as an ability that
  // merely stands on the field, as ElectricField does.
  std::int32_t creatorAbility;
  std::int32_t buffType;
  bool selfMade;  // the owner causes it itself
  // Tells a damaging skill from a status skill: ShieldDust stops a burn that comes with power 40
  // and lets one with power 0 through.
  std::int32_t skillPower;
  // The hook's return value; true means the effect must not be added.
  bool blocked;
  // Compared as a whole, so a missing line, an extra one or a different order fails.
  std::vector<std::string> lines;
  // What hero_ holds afterwards. The hook decides about the effect but does not add it, so an
  // effect that is let through is absent here and just the reaction shows: Steadfast ends with
  // {2005, 1} and no flinch.
  BuffSet ownerBuffs = {};
  // What enemy_ holds afterwards, such as the paralysis that Synchronize hands back.
  BuffSet creatorBuffs = {};
};
// The row's name becomes part of the test's name, so it has to be unique within its suite and
// consist of letters and digits.
std::string BuffCaseName(const ::testing::TestParamInfo<BuffCase>& info) { return info.param.name; }

class PreAddBuffHookTest : public AbilityHookTest, public ::testing::WithParamInterface<BuffCase> {};

// Offers one effect to hero_ and checks the verdict together with its side effects on both
// creatures. An empty draw script stands behind the call, because no row here may depend on
// chance.
TEST_P(PreAddBuffHookTest, BlocksOrReactsWithoutDrawing) {
  const BuffCase& c = GetParam();
  hero_->SetCurrCharacteristicId(c.ownerAbility);
  enemy_->SetCurrCharacteristicId(c.creatorAbility);
  LocalDataProto::QVCharacterProfBuffInfo record;
  record.m_buffType = c.buffType;
  // Types below 2000 get a value of -1, so a stat drop arrives as a drop by one stage; the others
  // carry 0.
  record.m_buffValue = c.buffType < 2000 ? -1.0f : 0.0f;
  ScriptedDraws draws({});
  // The cast gives both arms of the conditional the base pointer type that the hook is called
  // with.
  QVCharacterEntity* creator = c.selfMade ? static_cast<QVCharacterEntity*>(hero_) : enemy_;
  EXPECT_EQ(QVCharacteristicMgr::PreAddBuffCharacteristicProc(record, creator, hero_, c.skillPower, false), c.blocked);
  // A row that asked for a random number would leave its bound here, even if the outcome happened
  // to be the expected one.
  EXPECT_TRUE(draws.Bounds().empty());
  EXPECT_EQ(lines_, c.lines);
  EXPECT_EQ(Buffs(hero_), c.ownerBuffs);
  EXPECT_EQ(Buffs(enemy_), c.creatorBuffs);
}

// Pairs of rows mark where each ability stops. ClearBody blocks a foe's drop but not its own,
// while FlexibleJump blocks its own as well. Competitive does not block at all: the drop goes
// through and it answers with two stages of 2003. Synchronize also lets the paralysis land and
// gives a copy back, except to an attacker with ThousandMegaThunder.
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

// Every other row of the owner's table, and the field-wide guards after it.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, PreAddBuffHookTest,
    ::testing::Values(
        BuffCase{"LimberBlocksParalysis", Ch::Limber, 0, BT::Paralysis, false, 0, true, {"BATTLE_DLG_068"}},
        BuffCase{"ObliviousBlocksInfatuation", Ch::Oblivious, 0, BT::Infatuated, false, 0, true, {"BATTLE_DLG_069"}},
        BuffCase{"ObliviousBlocksAttract", Ch::Oblivious, 0, BT::Attract, false, 0, true, {"BATTLE_DLG_069"}},
        BuffCase{"ObliviousBlocksTaunt", Ch::Oblivious, 0, BT::Taunt, false, 0, true, {"BATTLE_DLG_069"}},
        BuffCase{"VitalSpiritBlocksSleep", Ch::VitalSpirit, 0, BT::Sleep, false, 0, true, {"BATTLE_DLG_071"}},
        BuffCase{"ConcentratedBlocksSleep", Ch::Concentrated, 0, BT::Sleep, false, 0, true, {"BATTLE_DLG_1038"}},
        BuffCase{"ImmunityBlocksPoison", Ch::Immunity, 0, BT::Poison, false, 0, true, {"BATTLE_DLG_072"}},
        BuffCase{"OwnTempoBlocksConfusion", Ch::OwnTempo, 0, BT::Confused, false, 0, true, {"BATTLE_DLG_073"}},
        BuffCase{"InnerFocusBlocksFlinch", Ch::InnerFocus, 0, BT::Flinch, false, 0, true, {"BATTLE_DLG_074"}},
        BuffCase{"MagmaArmorBlocksFreeze", Ch::MagmaArmor, 0, BT::Freeze, false, 0, true, {"BATTLE_DLG_075"}},
        BuffCase{"WaterVeilBlocksBurn", Ch::WaterVeil, 0, BT::Burn, false, 0, true, {"BATTLE_DLG_076"}},
        BuffCase{"WaterBubbleBlocksBurn", Ch::WaterBubble, 0, BT::Burn, false, 0, true, {"BATTLE_DLG_260"}},
        BuffCase{"LimberLetsPoisonThrough", Ch::Limber, 0, BT::Poison, false, 0, false, {}},
        BuffCase{"WhiteSmokeBlocksAFoesDrop", Ch::WhiteSmoke, 0, BT::DecreasePhysicalAtkLv, false, 0, true,
                 {"BATTLE_DLG_079"}},
        BuffCase{"WhiteSmokeLetsItsOwnDropThrough", Ch::WhiteSmoke, 0, BT::DecreasePhysicalAtkLv, true, 0, false, {}},
        BuffCase{"KeenEyeBlocksAnAccuracyDrop", Ch::KeenEye, 0, BT::DecreaseHitRateLv, false, 0, true,
                 {"BATTLE_DLG_080"}},
        BuffCase{"KeenEyeLetsASpeedDropThrough", Ch::KeenEye, 0, BT::DecreaseSpeedLv, false, 0, false, {}},
        BuffCase{"HyperCutterBlocksAnAttackDrop", Ch::HyperCutter, 0, BT::DecreasePhysicalAtkLv, false, 0, true,
                 {"BATTLE_DLG_081"}},
        BuffCase{"BigPecksBlocksADefenceDrop", Ch::BigPecks, 0, BT::DecreasePhysicalDefLv, false, 0, true,
                 {"BATTLE_DLG_210"}},
        BuffCase{"FullMetalBodyBlocksAFoesDrop", Ch::FullMetalBody, 0, BT::DecreaseSpeedLv, false, 0, true,
                 {"BATTLE_DLG_224"}},
        BuffCase{"FullMetalBodyLetsItsOwnDropThrough", Ch::FullMetalBody, 0, BT::DecreaseSpeedLv, true, 0, false, {}},
        BuffCase{"GutsAnnouncesACondition", Ch::Guts, 0, BT::Burn, false, 0, false, {"BATTLE_DLG_095"}},
        BuffCase{"MarvelScaleAnnouncesACondition", Ch::MarvelScale, 0, BT::Sleep, false, 0, false, {"BATTLE_DLG_096"}},
        BuffCase{"TangledFeetAnnouncesConfusion", Ch::TangledFeet, 0, BT::Confused, false, 0, false, {"BATTLE_DLG_128"}},
        BuffCase{"ToxicBoostAnnouncesPoison", Ch::ToxicBoost, 0, BT::Poison, false, 0, false, {"BATTLE_DLG_239"}},
        BuffCase{"FlareBoostAnnouncesBurn", Ch::FlareBoost, 0, BT::Burn, false, 0, false, {"BATTLE_DLG_240"}},
        BuffCase{"DefiantAnswersAFoesDropWithAttack", Ch::Defiant, 0, BT::DecreaseSpeedLv, false, 0, false,
                 {"BATTLE_DLG_203"}, {{2001, 2}}},
        BuffCase{"DefiantIgnoresItsOwnDrop", Ch::Defiant, 0, BT::DecreaseSpeedLv, true, 0, false, {}},
        BuffCase{"SynchronizePassesPoisonBack", Ch::Synchronize, 0, BT::Poison, false, 0, false, {"BATTLE_DLG_061"},
                 {}, {{BT::Poison, 0}}},
        BuffCase{"SynchronizePassesBurnBack", Ch::Synchronize, 0, BT::Burn, false, 0, false, {"BATTLE_DLG_061"}, {},
                 {{BT::Burn, 0}}},
        BuffCase{"SynchronizeKeepsSleep", Ch::Synchronize, 0, BT::Sleep, false, 0, false, {}},
        BuffCase{"ElectricFieldOnTheFieldBlocksSleep", 0, Ch::ElectricField, BT::Sleep, false, 0, true,
                 {"BATTLE_DLG_1048"}},
        BuffCase{"SweetVeilOnTheSideBlocksSleep", Ch::SweetVeil, 0, BT::Sleep, false, 0, true, {"BATTLE_DLG_245"}},
        BuffCase{"FlowerVeilSparesACreatureNotOfGrass", Ch::FlowerVeil, 0, BT::Burn, false, 0, false, {}}),
    BuffCaseName);

// Leaf Guard in sunlight, and Flower Veil over a Grass creature.
TEST_F(AbilityHookTest, SunlitLeafGuardAndFlowerVeilOverGrassBlockConditions) {
  // The value stays at its default, since a burn is recognised by its type; the same record serves
  // each of the burn checks below.
  LocalDataProto::QVCharacterProfBuffInfo burn;
  burn.m_buffType = BT::Burn;
  hero_->SetCurrCharacteristicId(Ch::LeafGuard);
  // The same burn is offered twice with nothing but the weather changed, so the differing answers
  // can come from the weather alone.
  WeatherMgr::SetCurrentWeather(WeatherMgr::BWExtremelyHarshSunlight);
  EXPECT_TRUE(QVCharacteristicMgr::PreAddBuffCharacteristicProc(burn, enemy_, hero_, 0, false));
  WeatherMgr::SetCurrentWeather(WeatherMgr::BWRain);
  EXPECT_FALSE(QVCharacteristicMgr::PreAddBuffCharacteristicProc(burn, enemy_, hero_, 0, false));

  hero_->SetCurrCharacteristicId(Ch::FlowerVeil);
  // The grass goes into the second element and the first keeps the fixture's value, so the guard
  // has to look at both slots.
  hero_->m_element2 = QVVXElementTypes::E_GRASS;
  // Drops what LeafGuard showed, since the next check compares the whole list.
  lines_.clear();
  EXPECT_TRUE(QVCharacteristicMgr::PreAddBuffCharacteristicProc(burn, enemy_, hero_, 0, false));
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_288_new"});
  // A raise is offered to the same guarded creature to show that FlowerVeil does not turn away
  // every effect.
  LocalDataProto::QVCharacterProfBuffInfo raise;
  raise.m_buffType = BT::IncreaseSpeedLv;
  raise.m_buffValue = 1;
  EXPECT_FALSE(QVCharacteristicMgr::PreAddBuffCharacteristicProc(raise, enemy_, hero_, 0, false));
}

// Two abilities answer one sleep: the foe's field-wide guard stops it and Guts on the owner still
// shows its line. The list is compared in order, so BATTLE_DLG_1083_2 has to come ahead of
// BATTLE_DLG_095.
TEST_F(AbilityHookTest, FierceAtmosphereBlocksSleepAfterGutsAnnounces) {
  enemy_->SetCurrCharacteristicId(Ch::FierceAtmosphere);
  // The guard works only while turns are left; at 0 it would let the sleep through.
  enemy_->m_FierceTurnCount = 2;
  hero_->SetCurrCharacteristicId(Ch::Guts);
  LocalDataProto::QVCharacterProfBuffInfo record;
  record.m_buffType = BT::Sleep;
  // No creator is passed, so neither the guard nor the owner's row may rely on having one.
  EXPECT_TRUE(QVCharacteristicMgr::PreAddBuffCharacteristicProc(record, nullptr, hero_, 0, false));
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_1083_2", "BATTLE_DLG_095"}));
}

// Either hook point looks past a holder whose turns are spent to any other in force.
TEST_F(AbilityHookTest, FierceAtmosphereTakesAnyHolderInForce) {
  // The first argument is 0 on purpose: the factor comes from the second, 1 + 0.5 = 1.5, and
  // reading the wrong one would leave the power at 1.
  SetArgs({{Ch::FierceAtmosphere, {0.0f, 0.5f}}});
  // Joins the same side after enemy_, which makes enemy_ the first holder and this one the second.
  TestCombatant* second = AddCreature(foe_, "second", 10);
  struct Case {
    const char* name;
    std::int32_t firstTurns, secondTurns;
    bool inForce;
  };
  // The middle case is the telling one: a search that stopped at the first holder would find 0
  // turns and give up, although the second still has 2.
  const std::vector<Case> cases = {
      {"NeitherInForce", 0, 0, false},
      {"SecondBehindASpentFirst", 0, 2, true},
      {"FirstAlone", 1, 0, true},
  };
  const auto skill = MakeSkill(1, 16, 40);
  // The damage hook favours an attacker of this element, so without it the factor would stay at 1
  // even with a holder in force. The sleep check does not depend on it.
  enemy_->m_element1 = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enemy_->SetCurrCharacteristicId(Ch::FierceAtmosphere);
    // Written after the ability is set, so the case's count is the last value to reach the holder.
    enemy_->m_FierceTurnCount = c.firstTurns;
    second->SetCurrCharacteristicId(Ch::FierceAtmosphere);
    second->m_FierceTurnCount = c.secondTurns;
    lines_.clear();
    LocalDataProto::QVCharacterProfBuffInfo record;
    record.m_buffType = BT::Sleep;
    EXPECT_EQ(QVCharacteristicMgr::PreAddBuffCharacteristicProc(record, nullptr, hero_, 0, false), c.inForce);
    EXPECT_EQ(lines_, c.inForce ? std::vector<std::string>{"BATTLE_DLG_1083_2"} : std::vector<std::string>{});
    // Each hook shows a line of its own, so the list is emptied between the two calls and each
    // comparison sees one hook's output.
    lines_.clear();
    QVAbilityDamageInputs io;
    QVCharacteristicMgr::ApplyFierceAtmosphereDamage(Shot(enemy_, skill.get()), io);
    // The inputs start with a power factor of 1, so the expected value is the ability's factor
    // itself.
    EXPECT_FLOAT_EQ(io.m_powerFactor, c.inForce ? 1.5f : 1.0f);
    EXPECT_EQ(lines_, c.inForce ? std::vector<std::string>{"BATTLE_DLG_1083"} : std::vector<std::string>{});
  }
}

TEST_F(AbilityHookTest, ShieldsDownChangesItsStatsOncePerActivationAndNeverToZero) {
  hero_->SetCurrCharacteristicId(Ch::ShieldsDown);
  // ShieldsDown changes at half HP; above that it blocks conditions instead, as the table further
  // up shows.
  hero_->SetCurrHp(hero_->GetDefaultHp() / 2);
  // Chosen below the 40 that the change takes away: 30 - 40 would be -10, and the result has to
  // stop at 1.
  hero_->m_currPhysicalDefend = 30;
  // The starting values are kept because the expectations are differences from them, whatever the
  // fixture's stats are.
  const std::int32_t atk = hero_->m_currPhysicalDamage, spDef = hero_->m_currMagicalDefend, speed = hero_->m_speed;
  // The hook is reached by adding a real effect rather than by a direct call. Three attempts would
  // add 120 to the attack if the change were repeated; just one 40 is expected.
  for (int attempt = 0; attempt < 3; ++attempt) {
    hero_->AddBufferDynamic(BT::IncreaseSpeedLv, -1, hero_, 1, 1, false, true, 0);
  }
  EXPECT_EQ(hero_->m_currPhysicalDamage, atk + 40);
  EXPECT_EQ(hero_->m_currPhysicalDefend, 1);
  // The same floor of 1 applies, written with max so that the check holds for any starting value.
  EXPECT_EQ(hero_->m_currMagicalDefend, std::max(1, spDef - 40));
  EXPECT_EQ(hero_->m_speed, speed + 60);
  // One line for three attempts: the repeats stay silent too.
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_257"}));
  EXPECT_EQ(hero_->BufferList().size(), 1u);  // the same raise restarts
}

// ---- hit and missed ----

struct HitCase {
  const char* name;
  // Held by hero_, the creature that is hit.
  std::int32_t ownerAbility;
  // Held by enemy_, the attacker. Its rows follow a hit that was not cancelled, and some abilities
  // silence the owner's, as MoldBreaker does to Justified.
  std::int32_t attackerAbility;
  // The element id of the skill, with the numbering the row names show: 12 is Electric, 10 Water,
  // 4 Ground.
  std::int32_t element;
  std::vector<std::int32_t> modes;
  // The results handed out for successive random requests, in the order the hook makes them. An
  // entry that follows a chance can pick between outcomes: GodPower heals on 0 and raises the
  // attack on 1.
  std::vector<std::int32_t> draws;
  // The upper bounds the hook must ask for, one for each draw. A chance asks for 100 and a choice
  // between two for 2, so GodPower gives {100, 2}.
  std::vector<std::int32_t> bounds;
  // The hook's return value; true means that the hit has no further effect.
  bool cancelled;
  std::vector<std::string> lines;
  // Pairs of an effect's type and its value on hero_ afterwards, for example {2005, 1} for a raise
  // and {1005, -1} for a drop.
  BuffSet ownerBuffs = {};
  BuffSet attackerBuffs = {};
  // The default 1 stands for a skill that no row knows by id. Overcoat, Bulletproof, AromaVeil and
  // the punch rows need a real id.
  std::int32_t skillId = 1;
  // Goes into the shot, and decides the outcome for AngerPoint, PoseidonHeart and
  // WtilightCharacteristic.
  bool critical = false;
};
std::string HitCaseName(const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; }

class BeHitHookTest : public AbilityHookTest, public ::testing::WithParamInterface<HitCase> {};

// Sends one hit at hero_ and compares the verdict, the requested draws, the shown lines and the
// effects on both sides. Checking the bounds as well as the results catches a chance that is
// rolled when it should not be, for instance Static without contact.
TEST_P(BeHitHookTest, CancelsOrReactsInTheTabledOrder) {
  const HitCase& c = GetParam();
  // Sets the arguments for each ability in the tables that needs them, whichever one the case
  // uses. Where the chance is the second argument the first is 0, so a row that read the wrong one
  // would have no chance at all.
  SetArgs({{Ch::FightHeart, {1.0f}},
           {Ch::StaticField, {0.5f}},
           {Ch::TimeKey, {0.2f}},
           {Ch::GhostDodge, {0.5f}},
           {Ch::EarthHeartFlow, {0.5f, 0.1f}},
           {Ch::FrozenStorm, {0.5f}},
           {Ch::PoseidonHeart, {0.5f}},
           {Ch::GodPower, {0.5f, 0.1f}},
           {Ch::SkySkin, {0.0f, 0.5f}},
           {Ch::SteelPunch, {0.0f, 0.5f}},
           {Ch::FrozenZone, {0.0f, 0.5f}}});
  hero_->SetCurrCharacteristicId(c.ownerAbility);
  enemy_->SetCurrCharacteristicId(c.attackerAbility);
  // The power of 40 and class 1 make this a damaging skill; status skills are built with class 3
  // and power 0.
  const auto skill = MakeSkill(c.skillId, c.element, 40, 1, c.modes);
  QVAbilityShot shot = Shot(enemy_, skill.get());
  shot.m_isHitVitalpart = c.critical;
  // The script is in place just before the hook runs, so the first result goes to the first draw
  // the hook makes.
  ScriptedDraws draws(c.draws);
  EXPECT_EQ(QVCharacteristicMgr::DoBeHitCharacteristicProc(shot, hero_), c.cancelled);
  EXPECT_EQ(draws.Bounds(), c.bounds);
  EXPECT_EQ(lines_, c.lines);
  EXPECT_EQ(Buffs(hero_), c.ownerBuffs);
  EXPECT_EQ(Buffs(enemy_), c.attackerBuffs);
}

// A cancelling row ends the hit: its reaction, such as MotorDrive's {2005, 1}, still happens.
// EffectSpore tries its outcomes one after another, each with its own draw: {kFail, kPass} stops
// at poison after two requests of 100 and never asks for a third. FightHeart belongs to the
// attacker and is drawn after the hit has gone through.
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

// Every other owner's row that needs no argument, and the attacker's rows
// after an uncancelled hit (contact is mode 5, sound 10, one-hit 3).
INSTANTIATE_TEST_SUITE_P(
    EveryRow, BeHitHookTest,
    ::testing::Values(
        HitCase{"HardScaleCancelsOneHitKnockOut", Ch::HardScale, 0, 0, {3}, {}, {}, true, {"BATTLE_DLG_1174_2"}},
        HitCase{"SoundproofCancelsSound", Ch::Soundproof, 0, 0, {10}, {}, {}, true, {"BATTLE_DLG_065"}},
        HitCase{"SoundproofLetsAPlainHitThrough", Ch::Soundproof, 0, 0, {}, {}, {}, false, {}},
        HitCase{"VoltAbsorbCancelsElectric", Ch::VoltAbsorb, 0, 12, {}, {}, {}, true, {"BATTLE_DLG_1010"}},
        HitCase{"WaterAbsorbCancelsWater", Ch::WaterAbsorb, 0, 10, {}, {}, {}, true, {"BATTLE_DLG_1011"}},
        HitCase{"DrySkinCancelsWater", Ch::DrySkin, 0, 10, {}, {}, {}, true, {"BATTLE_DLG_106"}},
        HitCase{"LightningrodDrawsElectric", Ch::Lightningrod, 0, 12, {}, {}, {}, true, {"BATTLE_DLG_062"}, {{2003, 1}}},
        HitCase{"StormDrainDrawsWater", Ch::StormDrain, 0, 10, {}, {}, {}, true, {"BATTLE_DLG_124"}, {{2003, 1}}},
        HitCase{"SapSipperEatsGrass", Ch::SapSipper, 0, 11, {}, {}, {}, true, {"BATTLE_DLG_217"}, {{2001, 1}}},
        HitCase{"FlashFireTakesFire", Ch::FlashFire, 0, 9, {}, {}, {}, true, {"BATTLE_DLG_063"}},
        HitCase{"GroundFlowTakesWater", Ch::GroundFlow, 0, 10, {}, {}, {}, true, {"BATTLE_DLG_1179"}, {{2002, 1}}},
        HitCase{"PoisonShieldTakesGroundIntoDefence", Ch::PoisonShield, 0, 4, {}, {kPass}, {100}, true,
                {"BATTLE_DLG_1186"}, {{2002, 1}}},
        HitCase{"PoisonShieldTakesGroundIntoSpecialDefence", Ch::PoisonShield, 0, 4, {}, {kFail}, {100}, true,
                {"BATTLE_DLG_1186"}, {{2004, 1}}},
        HitCase{"WaveDragonSoulCancelsIce", Ch::WaveDragonSoul, 0, 14, {}, {}, {}, true, {"BATTLE_DLG_1074"}},
        HitCase{"WaveDragonSoulCancelsWater", Ch::WaveDragonSoul, 0, 10, {}, {}, {}, true, {"BATTLE_DLG_1074"}},
        HitCase{"EarthThunderCancelsElectric", Ch::EarthThunder, 0, 12, {}, {}, {}, true, {"BATTLE_DLG_1079"}},
        HitCase{"ColdWaveCancelsGhost", Ch::ColdWave, 0, 7, {}, {}, {}, true, {"BATTLE_DLG_1108_1"}},
        HitCase{"ColdWaveCancelsDark", Ch::ColdWave, 0, 16, {}, {}, {}, true, {"BATTLE_DLG_1108_1"}},
        HitCase{"MerlinSpellCancelsSteel", Ch::MerlinSpell, 0, 8, {}, {}, {}, true, {"BATTLE_DLG_1210"}},
        HitCase{"MerlinSpellCancelsPoison", Ch::MerlinSpell, 0, 3, {}, {}, {}, true, {"BATTLE_DLG_1210"}},
        HitCase{"BugSpellCancelsFire", Ch::BugSpell, 0, 9, {}, {}, {}, true, {"BATTLE_DLG_1215"}},
        HitCase{"BugSpellCancelsRock", Ch::BugSpell, 0, 5, {}, {}, {}, true, {"BATTLE_DLG_1215"}},
        HitCase{"BugSpellCancelsFlying", Ch::BugSpell, 0, 2, {}, {}, {}, true, {"BATTLE_DLG_1215"}},
        HitCase{"BugSpellLetsWaterThrough", Ch::BugSpell, 0, 10, {}, {}, {}, false, {}},
        HitCase{"TimeKeyOnItsChanceCancels", Ch::TimeKey, 0, 0, {}, {kPass}, {100}, true, {"BATTLE_DLG_1006"}},
        HitCase{"PoisonPointPoisonsOnContact", Ch::PoisonPoint, 0, 0, {5}, {kPass}, {100}, false, {}, {},
                {{BT::Poison, 0}}},
        HitCase{"FlameBodyBurnsOnContact", Ch::FlameBody, 0, 0, {5}, {kPass}, {100}, false, {}, {}, {{BT::Burn, 0}}},
        HitCase{"CursedBodyDisablesOnContact", Ch::CursedBody, 0, 0, {5}, {kPass}, {100}, false, {"BATTLE_DLG_204"}, {},
                {{BT::Disable, 0}}},
        HitCase{"CursedBodyNeedsContact", Ch::CursedBody, 0, 0, {}, {}, {}, false, {}},
        HitCase{"RoughSkinHurtsOnContact", Ch::RoughSkin, 0, 0, {5}, {}, {}, false, {"BATTLE_DLG_064"}},
        HitCase{"GooeySlowsOnContact", Ch::Gooey, 0, 0, {5}, {}, {}, false, {"BATTLE_DLG_247"}, {}, {{1005, -1}}},
        HitCase{"StaticFieldParalysesTheAttacker", Ch::StaticField, 0, 0, {}, {kPass}, {100}, false, {"BATTLE_DLG_1169"},
                {}, {{BT::Paralysis, 0}}},
        HitCase{"JustifiedRisesAgainstDark", Ch::Justified, 0, 16, {}, {}, {}, false, {"BATTLE_DLG_214"}, {{2001, 1}}},
        HitCase{"RattledSpeedsUpAgainstBug", Ch::Rattled, 0, 6, {}, {}, {}, false, {"BATTLE_DLG_215"}, {{2005, 1}}},
        HitCase{"RattledSpeedsUpAgainstGhost", Ch::Rattled, 0, 7, {}, {}, {}, false, {"BATTLE_DLG_215"}, {{2005, 1}}},
        HitCase{"WeakArmorTradesDefenceForSpeed", Ch::WeakArmor, 0, 0, {}, {}, {}, false, {"BATTLE_DLG_205"},
                {{1002, -1}, {2005, 2}}},
        HitCase{"StaminaRaisesDefence", Ch::Stamina, 0, 0, {}, {}, {}, false, {"BATTLE_DLG_253"}, {{2002, 1}}},
        HitCase{"WaterCompactionRaisesDefenceTwice", Ch::WaterCompaction, 0, 10, {}, {}, {}, false, {"BATTLE_DLG_255"},
                {{2002, 2}}},
        HitCase{"ColorChangeTakesTheHitsType", Ch::ColorChange, 0, 9, {}, {}, {}, false, {"BATTLE_DLG_092"}},
        HitCase{"ColorChangeOfTheSameTypeStaysSilent", Ch::ColorChange, 0, 0, {}, {}, {}, false, {}},
        HitCase{"ReadyGoRaisesTheDrawnAttack", Ch::ReadyGo, 0, 11, {}, {1}, {2}, false, {"BATTLE_DLG_1058_NEW"},
                {{2003, 1}}},
        HitCase{"PoisonTouchPoisonsOnContact", 0, Ch::PoisonTouch, 0, {5}, {kPass}, {100}, false, {"BATTLE_DLG_209"},
                {{BT::Poison, 0}}},
        HitCase{"StaticFieldAttackerParalysesTheTarget", 0, Ch::StaticField, 0, {}, {kPass}, {100}, false,
                {"BATTLE_DLG_1169"}, {{BT::Paralysis, 0}}},
        HitCase{"FightHeartNeedsAFightingSkill", 0, Ch::FightHeart, 0, {}, {}, {}, false, {}},
        HitCase{"MoldBreakerSilencesTheOwnersAbility", Ch::Justified, Ch::MoldBreaker, 16, {}, {}, {}, false, {}},
        HitCase{"OvercoatCancelsPowder", Ch::Overcoat, 0, 11, {}, {}, {}, true, {"BATTLE_DLG_208"}, {}, {},
                QVSkillInfo::PoisonPowder},
        HitCase{"BulletproofCancelsABomb", Ch::Bulletproof, 0, 3, {}, {}, {}, true, {"BATTLE_DLG_242"}, {}, {},
                QVSkillInfo::SludgeBomb},
        HitCase{"TwilightCancelsACriticalHit", Ch::WtilightCharacteristic, 0, 0, {}, {}, {}, true, {"BATTLE_DLG_1192"},
                {{2006, 1}}, {}, 1, true},
        HitCase{"AngerPointMaxesAttackOnACriticalHit", Ch::AngerPoint, 0, 0, {}, {}, {}, false, {"BATTLE_DLG_102"},
                {{2001, 12}}, {}, 1, true},
        HitCase{"AngerPointIgnoresAPlainHit", Ch::AngerPoint, 0, 0, {}, {}, {}, false, {}},
        HitCase{"GhostDodgeOnItsChanceCancels", Ch::GhostDodge, 0, 0, {}, {kPass}, {100}, true, {"BATTLE_DLG_1196"}},
        HitCase{"EarthHeartFlowOnItsChanceCancels", Ch::EarthHeartFlow, 0, 0, {}, {kPass}, {100}, true,
                {"BATTLE_DLG_1178"}},
        HitCase{"FrozenStormRaisesTheDrawnAttack", Ch::FrozenStorm, 0, 0, {}, {kPass, kPass}, {100, 100}, false,
                {"BATTLE_DLG_1106_2"}, {{2001, 1}}},
        // The sleep then draws its own length (3 to 5 turns), as every sleep not from Rest does.
        HitCase{"EffectSporeSleepsOnTheThirdChance", Ch::EffectSpore, 0, 0, {5}, {kFail, kFail, kPass, 0},
                {100, 100, 100, 3},
                false, {"BATTLE_DLG_060"}, {}, {{BT::Sleep, 0}}},
        HitCase{"AromaVeilCancelsALimitingSkill", Ch::AromaVeil, 0, 16, {}, {}, {}, true, {"BATTLE_DLG_223"}, {}, {},
                QVSkillInfo::Taunt},
        HitCase{"PoseidonHeartHealsOnACriticalWaterHit", 0, Ch::PoseidonHeart, 10, {}, {}, {}, false,
                {"BATTLE_DLG_1004"}, {}, {}, 1, true},
        HitCase{"GodPowerRaisesAttackOnAPunch", 0, Ch::GodPower, 9, {}, {kPass, 1}, {100, 2}, false, {"BATTLE_DLG_1008"},
                {}, {{2001, 1}}, QVSkillInfo::FirePunch},
        HitCase{"GodPowerHealsOnAPunch", 0, Ch::GodPower, 9, {}, {kPass, 0}, {100, 2}, false, {"BATTLE_DLG_1007"}, {},
                {}, QVSkillInfo::FirePunch},
        HitCase{"GodPowerIgnoresOtherSkills", 0, Ch::GodPower, 9, {}, {}, {}, false, {}},
        HitCase{"SkySkinFlinches", 0, Ch::SkySkin, 0, {}, {kPass}, {100}, false, {}, {{BT::Flinch, 0}}},
        HitCase{"SteelPunchFlinchesOnAPunch", 0, Ch::SteelPunch, 9, {}, {kPass}, {100}, false, {}, {{BT::Flinch, 0}}, {},
                QVSkillInfo::FirePunch},
        HitCase{"FrozenZoneSlows", 0, Ch::FrozenZone, 0, {}, {kPass}, {100}, false, {"BATTLE_DLG_290"}, {{1005, -1}}}),
    HitCaseName);

// ---- when damaged ----

// One row of the damage hook: the damaged hero's and the attacking foe's
// abilities with the arguments of whichever is set, the skill's element and
// modes, the element factor, and what follows (a chance of 0.5 passes on
// kPass, fails on kFail; a trap, confusion or sleep then draws its length).
struct HurtCase {
  const char* name;
  std::int32_t ownerAbility;
  std::int32_t attackerAbility;
  // Given to whichever of the two abilities is set, and to both if both are.
  std::vector<float> args;
  std::int32_t element;
  std::vector<std::int32_t> modes;
  // Has to be used up completely. A chance comes first; a second entry either chooses between two
  // stats or sets the length of a trap, confusion or sleep.
  std::vector<std::int32_t> draws;
  std::vector<std::string> lines;
  BuffSet ownerBuffs = {};
  BuffSet attackerBuffs = {};
  // Passed to the hook as the element factor: FogReflect answers at 2 and stays quiet at 1, while
  // BurstArmor does the reverse.
  float factor = 1;
  // Brings the two creatures into the state a row needs, such as a charge count, an element or 0
  // HP.
  std::function<void(TestCombatant* owner, TestCombatant* attacker)> prep = nullptr;
  bool critical = false;
  // A flag on the shot, separate from the factor. HardScale's row sets both, so that the two
  // agree.
  bool superEffective = false;
};
std::string HurtCaseName(const ::testing::TestParamInfo<HurtCase>& info) { return info.param.name; }

class BeHurtHookTest : public AbilityHookTest, public ::testing::WithParamInterface<HurtCase> {};

// Calls the hook that follows the damage, with a fixed 10 as the damage dealt. The call itself
// takes nothing from hero_'s HP for that damage, which is why the knock-out rows set 0 HP in their
// prep step.
TEST_P(BeHurtHookTest, ReactsToTheDamageDealt) {
  const HurtCase& c = GetParam();
  std::map<std::int32_t, std::vector<float>> args;
  // An id of 0 is skipped, so that no arguments are filed under "no ability".
  for (std::int32_t ability : {c.ownerAbility, c.attackerAbility})
    if (ability) args[ability] = c.args;
  SetArgs(args);
  hero_->SetCurrCharacteristicId(c.ownerAbility);
  enemy_->SetCurrCharacteristicId(c.attackerAbility);
  // Runs after the abilities are set, so a count such as m_MercuryCount is the last value written
  // before the hook reads it.
  if (c.prep) c.prep(hero_, enemy_);
  const auto skill = MakeSkill(1, c.element, 40, 1, c.modes);
  ScriptedDraws draws(c.draws);
  QVAbilityShot shot = Shot(enemy_, skill.get());
  shot.m_isHitVitalpart = c.critical;
  shot.m_isRestrained = c.superEffective;
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(shot, hero_, 10, c.factor);
  // Results left over mean that the hook rolled less often than the row says, for example that it
  // gave up before choosing a stat.
  EXPECT_TRUE(draws.AllUsed());
  EXPECT_EQ(lines_, c.lines);
  EXPECT_EQ(Buffs(hero_), c.ownerBuffs);
  EXPECT_EQ(Buffs(enemy_), c.attackerBuffs);
}

constexpr std::int32_t kContact = 5;
// The name tells which argument holds the 0.5. In kSecondHalf the first is 0, so an ability that
// took its chance from the wrong place would never act.
const std::vector<float> kHalf = {0.5f}, kSecondHalf = {0.0f, 0.5f}, kBothHalf = {0.5f, 0.5f};

// Many rows roll twice: StealBody with {kPass, kPass} raises 2002, and RockArmor with {kPass,
// kFail} raises 2004, so the second result picks the stat. FireCircle needs no roll: for the same
// unhurt hero it burns with a share of 1.0 and stays calm with 0.5. The "Ignores" rows have an
// empty script, so the element or factor is checked before anything is drawn.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, BeHurtHookTest,
    ::testing::Values(
        HurtCase{"KeelArmorHealsAShareOfTheDamage", Ch::KeelArmor, 0, kSecondHalf, 0, {}, {}, {"BATTLE_DLG_1180_2"}},
        HurtCase{"DragonBreathBlursTheAttacker", Ch::DragonBreath, 0, kHalf, 0, {}, {kPass}, {"BATTLE_DLG_1181"}, {},
                 {{1008, -1}}},
        HurtCase{"DragonBreathChanceMissed", Ch::DragonBreath, 0, kHalf, 0, {}, {kFail}, {}},
        HurtCase{"DragonDefenceAnswersIce", Ch::DragonDefense, 0, kHalf, 14, {}, {}, {"BATTLE_DLG_1184"}},
        HurtCase{"DragonDefenceIgnoresFire", Ch::DragonDefense, 0, kHalf, 9, {}, {}, {}},
        HurtCase{"HollowLordHurtsBack", Ch::HollowLord, 0, kBothHalf, 0, {}, {kPass}, {"BATTLE_DLG_1009"}},
        HurtCase{"FireCircleBurnsWithinItsShare", Ch::FireCircle, 0, {1.0f}, 0, {}, {}, {"BATTLE_DLG_1013"}, {},
                 {{BT::Burn, 0}}},
        HurtCase{"FireCircleAboveItsShareStaysCalm", Ch::FireCircle, 0, {0.5f}, 0, {}, {}, {}},
        HurtCase{"ExtremeColdFreezes", Ch::ExtremeCold, 0, kHalf, 0, {}, {kPass}, {"BATTLE_DLG_1015"}, {},
                 {{BT::Freeze, 0}}},
        HurtCase{"BraveShieldHurtsBack", Ch::BraveShield, 0, kHalf, 0, {}, {}, {"BATTLE_DLG_299"}},
        HurtCase{"TwilightGhostFireBurns", Ch::WtilightGhostFire, 0, kHalf, 0, {}, {kPass}, {"BATTLE_DLG_1193"}, {},
                 {{BT::Burn, 0}}},
        HurtCase{"GhostBombHurtsBack", Ch::GhostBomb, 0, kHalf, 0, {}, {}, {"BATTLE_DLG_1195"}},
        HurtCase{"FogReflectAnswersASuperEffectiveHit", Ch::FogReflect, 0, kHalf, 0, {}, {}, {"BATTLE_DLG_1093"}, {},
                 {}, 2},
        HurtCase{"FogReflectIgnoresANeutralHit", Ch::FogReflect, 0, kHalf, 0, {}, {}, {}},
        HurtCase{"StrongFireHeartBurnsOnContact", Ch::StrongFireHeart, 0, kHalf, 0, {kContact}, {}, {"BATTLE_DLG_1089"},
                 {}, {{BT::Burn, 0}}},
        HurtCase{"FogShadowBlursTheAttacker", Ch::FogShadow, 0, kHalf, 0, {}, {kPass}, {"BATTLE_DLG_1091"}, {},
                 {{1008, -1}}},
        HurtCase{"VineArmorTrapsTheAttacker", Ch::VineArmor, 0, kHalf, 0, {}, {kPass, 0}, {"BATTLE_DLG_1096_2"}, {},
                 {{BT::PartiallyTrapped, 0}}},
        HurtCase{"EtLowersTheDrawnAttack", Ch::ET, 0, kHalf, 0, {}, {kPass, 1}, {}, {}, {{1003, -1}}},
        HurtCase{"MercuryArmorTakesFireIntoSpecialDefence", Ch::MercuryArmor, 0, {1.0f}, 9, {}, {}, {"BATTLE_DLG_1087"},
                 {{2004, 1}}, {}, 1, [](TestCombatant* o, TestCombatant*) { o->m_MercuryCount = 1; }},
        HurtCase{"MercuryArmorTakesFightingIntoDefence", Ch::MercuryArmor, 0, {1.0f}, 1, {}, {}, {"BATTLE_DLG_1087_1"},
                 {{2002, 1}}, {}, 1, [](TestCombatant* o, TestCombatant*) { o->m_MercuryCount = 1; }},
        HurtCase{"MercuryArmorWithoutChargesStaysCalm", Ch::MercuryArmor, 0, {1.0f}, 9, {}, {}, {}, {}, {}, 1,
                 [](TestCombatant* o, TestCombatant*) { o->m_MercuryCount = 0; }},
        HurtCase{"WaterManRisesOnWater", Ch::WaterMan, 0, {0.25f}, 10, {}, {}, {"BATTLE_DLG_1032"}, {{2003, 1}}},
        HurtCase{"PsychicInductionDodgesAfterFairy", Ch::PsychicInduction, 0, {}, 17, {}, {}, {"BATTLE_DLG_1054"},
                 {{2007, 1}}},
        HurtCase{"EarthDefenceRaisesDefence", Ch::EarthDefense, 0, {0.5f, 0.1f}, 0, {}, {kPass}, {"BATTLE_DLG_1177"},
                 {{2002, 1}}},
        HurtCase{"StealBodyRaisesDefence", Ch::StealBody, 0, kSecondHalf, 0, {}, {kPass, kPass}, {"BATTLE_DLG_1101_2"},
                 {{2002, 1}}},
        HurtCase{"RockArmorRaisesSpecialDefence", Ch::RockArmor, 0, kSecondHalf, 0, {}, {kPass, kFail},
                 {"BATTLE_DLG_1103"}, {{2004, 1}}},
        HurtCase{"MerlinDefenceRaisesDefence", Ch::MerlinDefense, 0, kHalf, 0, {}, {kPass, kPass}, {"BATTLE_DLG_1209"},
                 {{2002, 1}}},
        HurtCase{"BugDefenceRaisesSpecialDefence", Ch::BugDefense, 0, kHalf, 0, {}, {kPass, kFail}, {"BATTLE_DLG_1214"},
                 {{2004, 1}}},
        HurtCase{"WindArmorRaisesEvasion", Ch::WindArmor, 0, kSecondHalf, 0, {}, {kPass}, {"BATTLE_DLG_1097_2"},
                 {{2007, 1}}},
        HurtCase{"IceGuardDodgesAfterSteel", Ch::IceGuard, 0, kSecondHalf, 8, {}, {kPass}, {"BATTLE_DLG_1107_2"},
                 {{2007, 1}}},
        HurtCase{"IceGuardIgnoresWater", Ch::IceGuard, 0, kSecondHalf, 10, {}, {}, {}},
        HurtCase{"ForestMirrorRaisesEvasion", Ch::ForestMirror, 0, kHalf, 0, {}, {kPass}, {"BATTLE_DLG_1148"},
                 {{2007, 1}}},
        HurtCase{"FerociousBodyRaisesEvasion", Ch::FerociousBody, 0, kHalf, 0, {}, {kPass}, {"BATTLE_DLG_1201"},
                 {{2007, 1}}},
        HurtCase{"SpiritFeelingRaisesEvasion", Ch::SpiritFeeling, 0, kHalf, 0, {}, {kPass}, {"BATTLE_DLG_1205"},
                 {{2007, 1}}},
        HurtCase{"SkyDefenceAnswersRock", Ch::SkyDefense, 0, kHalf, 5, {}, {}, {"BATTLE_DLG_1165"}, {{2007, 1}}},
        HurtCase{"MetalAttractionPullsANormalHitter", Ch::MetalAttraction, 0, {0.1f}, 0, {}, {}, {"BATTLE_DLG_1025"}},
        HurtCase{"MetalAttractionIgnoresSteel", Ch::MetalAttraction, 0, {0.1f}, 8, {}, {}, {}},
        HurtCase{"SuperShieldActsOnItsHitCount", Ch::SuperShield, 0, {1.0f, 0.1f}, 0, {}, {}, {"BATTLE_DLG_1069"},
                 {{2004, 1}}},
        HurtCase{"BurstArmorRisesOnANeutralHit", Ch::BurstArmor, 0, {0.1f}, 0, {}, {}, {"BATTLE_DLG_1076"},
                 {{2002, 1}}},
        HurtCase{"BurstArmorIgnoresASuperEffectiveHit", Ch::BurstArmor, 0, {0.1f}, 0, {}, {}, {}, {}, {}, 2},
        HurtCase{"WaterShieldHealsOnContact", Ch::WaterShield, 0, {0.5f, 0.1f}, 0, {kContact}, {kPass},
                 {"BATTLE_DLG_1140"}},
        HurtCase{"ThousandMegaThunderParalysesTheAttacker", Ch::ThousandMegaThunder, 0, kSecondHalf, 0, {}, {kPass},
                 {"BATTLE_DLG_292"}, {}, {{BT::Paralysis, 0}}},
        HurtCase{"AThousandMegaThunderAttackerSilencesTheOwner", Ch::BraveShield, Ch::ThousandMegaThunder, kHalf, 0,
                 {}, {}, {}},
        // The attacker's side.
        HurtCase{"WindInfiltratorSharpensTheAttacker", 0, Ch::WindInfiltrator, kHalf, 0, {}, {kPass},
                 {"BATTLE_DLG_1098"}, {}, {{2006, 1}}},
        HurtCase{"WindExplosionBurnsAfterFire", 0, Ch::WindExplosion, kSecondHalf, 9, {}, {kPass}, {"BATTLE_DLG_1099_2"},
                 {{BT::Burn, 0}}},
        HurtCase{"WindExplosionIgnoresWater", 0, Ch::WindExplosion, kSecondHalf, 10, {}, {}, {}},
        HurtCase{"StormAimSharpensAfterSteel", 0, Ch::StormAim, kSecondHalf, 8, {}, {kPass}, {"BATTLE_DLG_1100_2"}, {},
                 {{2008, 1}}},
        HurtCase{"StealPowerRaisesAttack", 0, Ch::StealPower, kHalf, 0, {}, {kPass, kPass}, {"BATTLE_DLG_1102"}, {},
                 {{2001, 1}}},
        HurtCase{"GroundExplosionRaisesSpecialAttack", 0, Ch::GroundExplosion, kHalf, 0, {}, {kPass, kFail},
                 {"BATTLE_DLG_1104_2"}, {}, {{2003, 1}}},
        HurtCase{"MerlinFallingRaisesAttack", 0, Ch::MerlinFalling, kSecondHalf, 0, {}, {kPass, kPass},
                 {"BATTLE_DLG_1208_2"}, {}, {{2001, 1}}},
        HurtCase{"GroundMovingBlursAfterGround", 0, Ch::GroundMoving, kSecondHalf, 4, {}, {kPass}, {"BATTLE_DLG_1175"},
                 {{1008, -1}}},
        HurtCase{"GroundMatrixFoxLowersDefence", 0, Ch::GroundMatrixFox, kHalf, 0, {}, {kPass, kPass},
                 {"BATTLE_DLG_1176"}, {{1002, -1}}},
        HurtCase{"SpiritInfiltratorLowersSpecialDefence", 0, Ch::SpiritInfiltrator, kHalf, 0, {}, {kPass, kFail},
                 {"BATTLE_DLG_1204"}, {{1004, -1}}},
        HurtCase{"FerociousScareLowersDefence", 0, Ch::FerociousScare, kHalf, 0, {}, {kPass, kPass},
                 {"BATTLE_DLG_1199"}, {{1002, -1}}},
        HurtCase{"SpiritDeterrenceLowersSpecialAttack", 0, Ch::SpiritDeterrence, kHalf, 0, {}, {kPass, kFail},
                 {"BATTLE_DLG_1203"}, {{1003, -1}}},
        HurtCase{"DarkPowerDrainsTheDamage", 0, Ch::DarkPower, kHalf, 0, {}, {}, {"BATTLE_DLG_1027"}},
        HurtCase{"ShadowBurstDrainsAfterDark", 0, Ch::ShadowBurst, kHalf, 16, {}, {}, {"BATTLE_DLG_1075"}},
        HurtCase{"ShadowBurstIgnoresFire", 0, Ch::ShadowBurst, kHalf, 9, {}, {}, {}},
        HurtCase{"GhostDetectionExposesAGhost", 0, Ch::GhostDetection, kHalf, 0, {}, {kPass}, {"BATTLE_DLG_1086"},
                 {{1004, -1}}, {}, 1, [](TestCombatant* o, TestCombatant*) { o->m_element2 = QVVXElementTypes::E_GHOST; }},
        HurtCase{"GhostDetectionIgnoresOthers", 0, Ch::GhostDetection, kHalf, 0, {}, {}, {}},
        HurtCase{"FluctuatePowerConfusesAfterWater", 0, Ch::FluctuatePower, kHalf, 10, {}, {kPass, 0}, {"BATTLE_DLG_1141"},
                 {{BT::Confused, 0}}},
        HurtCase{"ForestFogSleepsAfterGrass", 0, Ch::ForestFog, kHalf, 11, {}, {kPass, 0}, {"BATTLE_DLG_1146"},
                 {{BT::Sleep, 0}}},
        HurtCase{"RockPointFlinchesAfterRock", 0, Ch::RockPoint, kHalf, 5, {}, {kPass}, {"BATTLE_DLG_1156_1"},
                 {{BT::Flinch, 0}}},
        HurtCase{"UpanishadKnockDownFlinchesAfterFighting", 0, Ch::UpanishadKnockDown, kSecondHalf, 1, {}, {kPass},
                 {"BATTLE_DLG_1162_1"}, {{BT::Flinch, 0}}},
        HurtCase{"LightningPowerParalysesAfterElectric", 0, Ch::LightningPower, kHalf, 12, {}, {kPass},
                 {"BATTLE_DLG_1040_NEW"}, {{BT::Paralysis, 0}}},
        HurtCase{"DragonJumpPowerLowersDefenceAfterDragon", 0, Ch::DragonJumpPower, kSecondHalf, 15, {}, {kPass},
                 {"BATTLE_DLG_1182"}, {{1002, -1}}},
        HurtCase{"PoisonSulphuricAcidLowersSpecialDefence", 0, Ch::PoisonSulphuricAcid, kHalf, 0, {}, {kPass},
                 {"BATTLE_DLG_1188"}, {{1004, -1}}},
        HurtCase{"DefensiveArrayRisesOnACriticalHit", Ch::DefensiveArray, 0, {}, 0, {}, {}, {"BATTLE_DLG_1051_1"},
                 {{2002, 1}}, {}, 1, nullptr, true},
        HurtCase{"HardScaleRisesOnASuperEffectiveHit", Ch::HardScale, 0, {}, 0, {}, {kPass}, {"BATTLE_DLG_1174"},
                 {{2002, 2}}, {}, 2, nullptr, false, true},
        HurtCase{"FriedBirdRaisesTheDrawnAttackOnACriticalHit", 0, Ch::FriedBird, {}, 0, {}, {0}, {"BATTLE_DLG_1033_1"},
                 {}, {{2001, 1}}, 1, nullptr, true},
        HurtCase{"EvilPowerRisesOnAKnockOut", 0, Ch::EvilPower, {}, 0, {}, {}, {"BATTLE_DLG_1016"}, {},
                 {{2001, 1}, {2003, 1}}, 1, [](TestCombatant* o, TestCombatant*) { o->SetCurrHp(0); }},
        HurtCase{"EvilPowerWithoutAKnockOutStaysCalm", 0, Ch::EvilPower, {}, 0, {}, {}, {}},
        HurtCase{"BeastBoostRaisesTheHighestStatOnAKnockOut", 0, Ch::BeastBoost, {}, 0, {}, {}, {}, {}, {{2001, 1}}, 1,
                 [](TestCombatant* o, TestCombatant*) { o->SetCurrHp(0); }}),
    HurtCaseName);

// A status skill's effect: Overcoat stops powders, Motor Drive electric
// effects (and speeds up), Soundproof sounds; a mold breaker does not help here.
TEST_F(AbilityHookTest, StatusEffectsStoppedByTheirAbilities) {
  // One status skill against one ability. The modes matter for Soundproof, which goes by mode 10,
  // whereas Overcoat goes by the skill's id: it stops SleepPowder and lets Growl pass.
  struct DebuffCase {
    std::int32_t ability, skillId, element;
    std::vector<std::int32_t> modes;
    bool stopped;
    std::vector<std::string> lines;
    BuffSet buffs;
  };
  const DebuffCase cases[] = {
      {Ch::Overcoat, QVSkillInfo::SleepPowder, 11, {}, true, {"BATTLE_DLG_208"}, {}},
      {Ch::Overcoat, QVSkillInfo::Growl, 0, {}, false, {}, {}},
      {Ch::MotorDrive, QVSkillInfo::ThunderWave, 12, {}, true, {"BATTLE_DLG_100"}, {{2005, 1}}},
      {Ch::Soundproof, QVSkillInfo::Growl, 0, {10}, true, {"BATTLE_DLG_065"}, {}},
      {Ch::Soundproof, QVSkillInfo::SleepPowder, 11, {}, false, {}, {}},
  };
  // Set once for the whole list. In the hit hook this ability silences the owner's, so the stopped
  // rows show that the two hooks treat it differently.
  enemy_->SetCurrCharacteristicId(Ch::MoldBreaker);
  for (const DebuffCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.ability) + " against " + std::to_string(k.skillId));
    // The creatures are shared by the cases, so MotorDrive's speed raise would otherwise still be
    // there when Soundproof's empty set is compared.
    hero_->BufferList().clear();
    lines_.clear();
    hero_->SetCurrCharacteristicId(k.ability);
    // Power 0 and class 3 make it a status skill.
    const auto skill = MakeSkill(k.skillId, k.element, 0, 3, k.modes);
    EXPECT_EQ(QVCharacteristicMgr::DoDebuffHitCharacteristicProc(Shot(enemy_, skill.get()), hero_), k.stopped);
    EXPECT_EQ(lines_, k.lines);
    EXPECT_EQ(Buffs(hero_), k.buffs);
  }
}

// Time Key dodges an HP change on its chance.
TEST_F(AbilityHookTest, TimeKeyDodgesAnHpChangeOnItsChance) {
  SetArgs({{Ch::TimeKey, {0.2f}}});
  hero_->SetCurrCharacteristicId(Ch::TimeKey);
  {
    // Each script has its own block, so the first is gone before the second takes over.
    ScriptedDraws draws({kPass});
    EXPECT_TRUE(QVCharacteristicMgr::TimeKeyCharacteristicProc(hero_));
  }
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_1006"});
  {
    ScriptedDraws draws({kFail});
    EXPECT_FALSE(QVCharacteristicMgr::TimeKeyCharacteristicProc(hero_));
  }
  // Without the ability the answer is no, and no script is in place because no draw is expected.
  hero_->SetCurrCharacteristicId(0);
  EXPECT_FALSE(QVCharacteristicMgr::TimeKeyCharacteristicProc(hero_));
}

// A cancelled hit normally shows the ability that stopped it; this one must return true with an
// empty list.
TEST_F(AbilityHookTest, PranksterStatusSkillOnADarkTargetIsCancelledSilently) {
  enemy_->SetCurrCharacteristicId(Ch::Prankster);
  // The target's element is what makes the skill fail, together with the attacker's Prankster and
  // the status class 3 given to the skill.
  hero_->m_element1 = 16;
  const auto skill = MakeSkill(1, 0, 0, 3);
  QVAbilityShot shot = Shot(enemy_, skill.get());
  EXPECT_TRUE(QVCharacteristicMgr::DoBeHitCharacteristicProc(shot, hero_));
  EXPECT_TRUE(lines_.empty());
}

TEST_F(AbilityHookTest, VoltAbsorbUnderHealBlockCancelsWithoutHealing) {
  hero_->SetCurrCharacteristicId(Ch::VoltAbsorb);
  // Well below the limit, so that a heal would be visible in the final HP.
  hero_->SetCurrHp(50);
  // Takes away the healing but not the immunity: the Electric hit is still cancelled while the HP
  // stays at 50.
  hero_->AddBufferDynamic(BT::HealBlock, -1, hero_, 1, 0, false, false, 0);
  const auto skill = MakeSkill(1, 12, 40);
  QVAbilityShot shot = Shot(enemy_, skill.get());
  EXPECT_TRUE(QVCharacteristicMgr::DoBeHitCharacteristicProc(shot, hero_));
  EXPECT_EQ(hero_->GetCurrHp(), 50);
}

// WaterBubble changes the power of the skill object that the shot points to, so each use has to
// work on a clone. Otherwise the doubling would stay in the stored skill.
TEST_F(AbilityHookTest, WaterBubbleDoublesOnlyThisUsesSkillCopy) {
  hero_->SetCurrCharacteristicId(Ch::WaterBubble);
  const auto stored = MakeSkill(1, 10, 40);
  // The second use is the real test: if the first had leaked into the stored skill, the clone
  // would start at 80 and end at 160.
  for (int use = 0; use < 2; ++use) {
    const auto copy = stored->SkillRealClone();
    QVAbilityShot shot = Shot(enemy_, copy.get());
    EXPECT_FALSE(QVCharacteristicMgr::DoBeHitCharacteristicProc(shot, hero_));
    EXPECT_FLOAT_EQ(copy->m_skillPower, 80.0f);
  }
  EXPECT_FLOAT_EQ(stored->m_skillPower, 40.0f);
}

// Both creatures hold the ability, and a missed hit goes through a hook of its own. Each side
// rolls once and paralyses the other.
TEST_F(AbilityHookTest, StaticFieldActsBothWaysOnAMiss) {
  SetArgs({{Ch::StaticField, {0.5f}}});
  hero_->SetCurrCharacteristicId(Ch::StaticField);
  enemy_->SetCurrCharacteristicId(Ch::StaticField);
  const auto skill = MakeSkill(1, 0, 40);
  // One result for each direction; the two bounds of 100 below confirm that both chances are
  // rolled.
  ScriptedDraws draws({kPass, kPass});
  // False although both effects land: the reactions do not count as cancelling anything.
  EXPECT_FALSE(QVCharacteristicMgr::DoBeHittedMissCharacteristicProc(Shot(enemy_, skill.get()), hero_));
  EXPECT_EQ(draws.Bounds(), (std::vector<std::int32_t>{100, 100}));
  EXPECT_EQ(Buffs(hero_), (BuffSet{{BT::Paralysis, 0}}));
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{BT::Paralysis, 0}}));
}

// ---- damaged ----

TEST_F(AbilityHookTest, PoisonArmorPoisonsOnEveryFifthHit) {
  // The count is kept on the damaged creature, so the same hero_ has to take all the hits of the
  // loop.
  hero_->SetCurrCharacteristicId(Ch::PoisonArmor);
  const auto skill = MakeSkill(1, 0, 40);
  for (int hit = 1; hit <= 10; ++hit) {
    QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, skill.get()), hero_, 5, 1);
    const bool poisoned = enemy_->IsExistBuffer(BT::Poison);
    EXPECT_EQ(poisoned, hit >= 5) << "hit " << hit;
  }
  EXPECT_EQ(hero_->m_beDamageBySkillTimes, 10);
  // The armour's count starts over at 5 and again at 10, while the total number of hits keeps
  // rising to 10.
  EXPECT_EQ(hero_->m_poisonArmorCount, 0);
}

TEST_F(AbilityHookTest, MoxieKnockOutOfAnAftermathHolderLosesHpFirstThenGainsAttack) {
  hero_->SetCurrCharacteristicId(Ch::Aftermath);
  enemy_->SetCurrCharacteristicId(Ch::Moxie);
  // The hook reads the knock-out from the HP, so the owner has to be at 0 before the call.
  hero_->SetCurrHp(0);
  // Mode 5 marks contact, which lets the fallen owner's ability reach the attacker.
  const auto skill = MakeSkill(1, 0, 40, 1, {5});
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, skill.get()), hero_, 10, 1);
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_119", "BATTLE_DLG_254"}));
  // The loss is 35, a quarter of the attacker's 140, and not the 10 passed as damage.
  EXPECT_EQ(enemy_->GetCurrHp(), 140 - 35);
  // The attacker survives the loss and still gets its raise for the knock-out.
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{2001, 1}}));
}

// Goes through three histories: no used skill at all, two Electric skills in a row, and Electric
// followed by Normal. Just the last one counts as a change and lowers the target's defence by one
// stage.
TEST_F(AbilityHookTest, CrossThunderNeedsAChangeOfElement) {
  enemy_->SetCurrCharacteristicId(Ch::CrossThunder);
  const auto skill = MakeSkill(1, 12, 40);
  // The list of used skills is still empty here, so the hook has to cope with there being no
  // earlier entry.
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, skill.get()), hero_, 10, 1);
  EXPECT_TRUE(Buffs(hero_).empty());
  enemy_->UsedSkillList() = {{1, false, 1, 1, 12}, {2, false, 2, 1, 12}};
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, skill.get()), hero_, 10, 1);
  EXPECT_TRUE(Buffs(hero_).empty());
  enemy_->UsedSkillList() = {{1, false, 1, 1, 12}, {2, false, 2, 1, 0}};
  // Matches the last entry of the list in id and element, as it would after a real use.
  const auto normal = MakeSkill(2, 0, 40);
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, normal.get()), hero_, 10, 1);
  EXPECT_EQ(Buffs(hero_), (BuffSet{{1002, -1}}));
}

TEST_F(AbilityHookTest, SkyFetterGrowsWithFaintedTeamMatesUpToItsCap) {
  // The first argument is the gain for each fainted team mate and the second is the cap.
  SetArgs({{Ch::FinalFetter, {10.0f, 25.0f}}});
  hero_->SetCurrCharacteristicId(Ch::FinalFetter);
  EXPECT_FLOAT_EQ(QVCharacteristicMgr::GetSkyFetterAddVal(hero_), 0.0f);
  // The records are counted, not the different creatures: hero_ is entered three times, which
  // makes 3 * 10 = 30 and is cut to 25.
  for (int i = 0; i < 3; ++i) me_->AddDeadInfo(hero_, 1);
  EXPECT_FLOAT_EQ(QVCharacteristicMgr::GetSkyFetterAddVal(hero_), 25.0f);
}

// ---- damage inputs ----

TEST_F(AbilityHookTest, DamageInputFactorsFromBothSidesAndTheField) {
  struct Case {
    const char* name;
    std::int32_t attacker, target, element;
    // Whole HP out of the limit of 100 set in the loop, so 33 and 34 lie on either side of one
    // third.
    std::int64_t attackerHp;
    float damage, power, defence;
  };
  // DragonSkin has two different arguments so that the cases can tell them apart: 10 * 0.5 = 5 for
  // a Dragon skill and 10 * 0.8 = 8 for another. FogAffine's power is 1 + 0.3; its second argument
  // plays no part in this result.
  SetArgs({{Ch::FogAffine, {0.3f, 3.0f}}, {Ch::DragonSkin, {0.5f, 0.8f}}, {Ch::ElectricField, {0.2f}}});
  const std::vector<Case> cases = {
      {"BlazeAtAThirdBoostsFire", Ch::Blaze, 0, 9, 33, 10, 1.5f, 1},
      {"BlazeAboveAThirdDoesNothing", Ch::Blaze, 0, 9, 34, 10, 1, 1},
      {"FogAffineAddsToPower", Ch::FogAffine, 0, 10, 100, 10, 1.3f, 1},
      {"DragonSkinTakesA1ForOtherSkills", 0, Ch::DragonSkin, 0, 100, 8, 1, 1},
      {"DragonSkinTakesA0ForDragonSkills", 0, Ch::DragonSkin, 15, 100, 5, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enemy_->SetDefaultHp(100);
    enemy_->SetCurrHp(c.attackerHp);
    enemy_->SetCurrCharacteristicId(c.attacker);
    hero_->SetCurrCharacteristicId(c.target);
    const auto skill = MakeSkill(1, c.element, 40);
    // Starts afresh for each case with both factors at 1, so the expected power and defence are
    // the ability's own contribution.
    QVAbilityDamageInputs io;
    io.m_damage = 10;
    QVCharacteristicMgr::ApplyAbilityDamageInputs(Shot(enemy_, skill.get()), hero_, io);
    EXPECT_FLOAT_EQ(io.m_damage, c.damage);
    EXPECT_FLOAT_EQ(io.m_powerFactor, c.power);
    EXPECT_FLOAT_EQ(io.m_defenceFactor, c.defence);
  }
}

TEST_F(AbilityHookTest, GrassPeltAndElfSpaceAndUnaware) {
  SetArgs({{Ch::ElfSpace, {0.5f, 0.2f}}});
  hero_->SetCurrCharacteristicId(Ch::GrassPelt);
  // Initialised before the terrain is made, so that GrassyTerrain is created on a fresh field.
  QVFieldBufferMgr::Instance()->Init();
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(0, BT::GrassyTerrain, 5, 1, nullptr);
  enemy_->SetCurrCharacteristicId(Ch::Unaware);
  const auto skill = MakeSkill(1, 0, 40);
  QVAbilityDamageInputs io;
  io.m_damage = 10;
  // A single call serves both sides: the target's GrassPelt raises the defence factor and the
  // attacker's Unaware sets the flag.
  QVCharacteristicMgr::ApplyAbilityDamageInputs(Shot(enemy_, skill.get()), hero_, io);
  EXPECT_FLOAT_EQ(io.m_defenceFactor, 1.5f);
  EXPECT_TRUE(io.m_ignoreLevels);
  // The attacker itself becomes the holder, so ElfSpace does not need a third creature.
  enemy_->SetCurrCharacteristicId(Ch::ElfSpace);
  enemy_->m_element1 = 17;
  hero_->m_element1 = 17;
  QVCharacteristicMgr::ApplyElfSpaceDamage(Shot(enemy_, skill.get()), hero_, io);
  // The inputs are carried over from the first call, which left the damage at 10. With both
  // creatures Fairy, the raise by 0.5 and the cut by 0.2 both apply and give 12.
  EXPECT_FLOAT_EQ(io.m_damage, 10 * 1.5f * 0.8f);
}

// The first fall of a NirvanaReborn holder stands it up at its argument's
// share of the HP limit; the second is a fall.
TEST_F(AbilityHookTest, NirvanaRebornRevivesTheFirstFallOnly) {
  SetArgs({{Ch::NirvanaReborn, {0.5f}}});
  hero_->SetCurrCharacteristicId(Ch::NirvanaReborn);
  // Goes through the ordinary HP setter, so the revival is tested as part of falling and not as a
  // separate call.
  hero_->SetCurrHp(0, false, true);
  EXPECT_EQ(hero_->GetCurrHp(), hero_->GetDefaultHpLimit() / 2);
  EXPECT_FALSE(hero_->IsDead());
  // Stops the test when nothing was shown, because back() on an empty list is undefined.
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_.back(), "BATTLE_DLG_1005");
  // The same call as before on the same creature. The ability is still set, so something must
  // remember that it has been used.
  hero_->SetCurrHp(0, false, true);
  EXPECT_EQ(hero_->GetCurrHp(), 0);
  EXPECT_TRUE(hero_->IsDead());
}

// What the log says of a hit's element factor: nothing at 0.5, "not very
// effective" at a quarter or less, "super effective" above 1, no effect at 0.
TEST_F(AbilityHookTest, TheElementFactorsLine) {
  struct Row {
    float factor;
    // The return value: true when the hit ends here, which in this table happens at a factor of 0.
    bool ends;
    std::vector<std::string> lines;
  };
  // 0.5 and 1 both stay silent, so the weak line is not tied to every factor below 1; 0.25 is the
  // first value in the table that shows it.
  for (const Row& r : {Row{0.5f, false, {}}, Row{0.25f, false, {"BATTLE_DLG_007"}}, Row{2.0f, false, {"BATTLE_DLG_008"}},
                       Row{1.0f, false, {}}, Row{0.0f, true, {"BATTLE_DLG_040"}}}) {
    SCOPED_TRACE(r.factor);
    lines_.clear();
    auto skill = MakeSkill(400100001, QVVXElementTypes::E_NORMAL, 40);
    // No bullet is passed; the line and the verdict come from the factor and the skill.
    EXPECT_EQ(enemy_->BeHitElementType(r.factor, nullptr, skill.get()), r.ends);
    EXPECT_EQ(lines_, r.lines);
  }
}

// A Ground skill finds a Flying target once it is grounded; before, no effect.
TEST_F(AbilityHookTest, AGroundSkillHitsAGroundedFlyer) {
  enemy_->m_element1 = QVVXElementTypes::E_FLYING;
  auto skill = MakeSkill(400100001, QVVXElementTypes::E_GROUND, 40);
  // The factor of 0 is what the element table gives for Ground against Flying, and without the
  // grounding it ends the hit.
  EXPECT_TRUE(enemy_->BeHitElementType(0, nullptr, skill.get()));
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_040"});
  lines_.clear();
  GiveBuffer(enemy_, BT::SmackDown);
  // The factor passed in is still 0. The verdict changes because of the effect the target now
  // holds.
  EXPECT_FALSE(enemy_->BeHitElementType(0, nullptr, skill.get()));
  // Checks just that the no-effect line is absent, so other lines may appear.
  EXPECT_EQ(std::find(lines_.begin(), lines_.end(), "BATTLE_DLG_040"), lines_.end());
}

// A one-hit-kill skill: Endure leaves 1 HP, Protect stops it with the skill's
// name, and otherwise it takes every HP.
TEST_F(AbilityHookTest, AOneHitKillAgainstEndureProtectAndNothing) {
  struct Row {
    const char* name;
    std::int32_t guard;  // 0: none
    // The target starts with 140 HP, so 140 means untouched, 1 means it held on and 0 means it
    // fell.
    std::int64_t hpLeft;
    // The finished text rather than a key, since this test installs a template of its own. With
    // null, no line is checked.
    const char* line;
  };
  for (const Row& r : {Row{"endure", BT::Endure, 1, nullptr}, Row{"protect", BT::Protect, 140, "enemy is shielded from Gulf Snap"},
                       Row{"nothing", 0, 0, nullptr}}) {
    SCOPED_TRACE(r.name);
    // The rows share one test body, and a target that has fallen or still holds a guard would
    // spoil the next row. Rebuilding the fixture also replaces hero_ and enemy_, so nothing may
    // keep the old pointers across this point.
    TearDown();
    SetUp();
    // Installed after the rebuild, for each row. The places are swapped in the template: {0} is
    // the skill's name and {1} the target's, which gives "enemy is shielded from Gulf Snap".
    uikit::Localization::Set("en", {{"BATTLE_DLG_043", "{1} is shielded from {0}"}});
    uikit::Localization::set_language("en");
    if (r.guard) GiveBuffer(enemy_, r.guard);
    // The power is 0, so the lost HP cannot come from ordinary damage; the one-hit mode has to
    // account for it.
    auto skill = MakeSkill(400100002, QVVXElementTypes::E_NORMAL, 0, 1,
                           {static_cast<std::int32_t>(QVSkillInfo::MoveMode::E_ONE_HIT_KILL)});
    skill->m_name = "Gulf Snap";
    QVBullet* b = HittingBullet(hero_, enemy_, skill);
    // Giving the guard may have shown something, so the list starts empty for the hit itself.
    lines_.clear();
    // Runs the whole hit on the target instead of a single hook, because the guards and the
    // knock-out have to work together here.
    enemy_->BeHitted(skill->m_id, b, false);
    EXPECT_EQ(enemy_->GetCurrHp(), r.hpLeft);
    if (r.line) {
      EXPECT_NE(std::find(lines_.begin(), lines_.end(), r.line), lines_.end()) << r.line;
    }
  }
}

}  // namespace
