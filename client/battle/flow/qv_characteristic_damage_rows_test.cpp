// Every ability row of the damage inputs, one case each: the attacker's
// row, the target's row and the three that act from anywhere on the field.
// Each ability's arguments are a0 = 0.5 and a1 = 0.25, so every factor is
// told apart: (1 + a0) 1.5, (1 + a1) 1.25, a0 0.5, a1 0.25, (1 - a0) 0.5,
// (1 - a1) 0.75. The attack value starts at 10 and the power factor at 1.2,
// so a row that adds a0 to it (1.7) is told from one that multiplies (1.8).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_weather_mgr.h"

namespace {

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;
using W = WeatherMgr;
using S = QVSkillIds;

// Elements.
constexpr std::int32_t kNormal = 0, kFighting = 1, kFlying = 2, kPoison = 3, kGround = 4, kRock = 5, kBug = 6,
                       kGhost = 7, kSteel = 8, kFire = 9, kWater = 10, kGrass = 11, kElectric = 12, kPsychic = 13,
                       kIce = 14, kDragon = 15, kDark = 16, kFairy = 17;
// The class that StatusClass() writes into a skill's m_classType. It has the same number as
// kPoison, but that is an element and goes into other fields, so the two must not be swapped.
constexpr std::int32_t kStatus = 3;

// Declared ahead because the two types need each other: RowCase's setup takes a DamageRows
// reference, while DamageRows derives from a template over RowCase.
class DamageRows;
// One case: the abilities, the skill and the attacker's HP that go in, then the values the hook
// must leave behind. Rows are filled in by position, so a new field belongs at the end with a
// default; anywhere else it shifts the values of the existing rows.
struct RowCase {
  const char* name;
  // The attacker is enemy_ and the target is hero_. An id of 0 stands for no ability.
  std::int32_t attackerAbility, targetAbility;
  std::int32_t element;  // of the skill and of the shot
  // Becomes whole HP out of 100, so 0.33 is 33 HP and 0.34 is 34, which puts two cases on either
  // side of one third.
  float hp;              // the attacker's HP fraction
  // These are final values, not factors. Damage starts at 10, so 15 means the row multiplied it by
  // 1.5; a defence of 1 means that input was left alone.
  float damage, power, defence;
  bool ignoreLevels;
  const char* tip;  // the one line shown; none: nothing is shown
  // Runs after the abilities are set and the shot is built, so it can override what the test has
  // prepared so far. Left empty, it is skipped.
  std::function<void(DamageRows&, QVSkillInfo&, QVAbilityShot&)> setup = {};
};

// Gives each case the same ability arguments and plain elements on top of the shared ability
// fixture, so a row has to state only what differs from that ground state.
class DamageRows : public AbilityHookTest, public ::testing::WithParamInterface<RowCase> {
 protected:
  void SetUp() override {
    // The base goes first because hero_ and enemy_, used further down, come from it.
    AbilityHookTest::SetUp();
    // The field manager is reached through a shared instance, so it is initialised for each case
    // before GrassyField() may put a terrain on it.
    QVFieldBufferMgr::Instance()->Init();
    std::map<std::int32_t, std::vector<float>> args;
    // Both ends of the range are included. An ability whose id lies outside these two ranges and
    // the four extra ids gets no arguments here, so a row for it would need its id added.
    for (std::int32_t id = 400500001; id <= 400500230; ++id) args[id] = {0.5f, 0.25f};
    for (std::int32_t id = 400501001; id <= 400501230; ++id) args[id] = {0.5f, 0.25f};
    for (std::int32_t id : {900501013, 900501014, 900501138, 900501139}) args[id] = {0.5f, 0.25f};
    SetArgs(args);
    // Plain elements on both sides unless a case says otherwise.
    for (QVCharacterEntity* c : {static_cast<QVCharacterEntity*>(hero_), static_cast<QVCharacterEntity*>(enemy_)}) {
      // An element left over from the fixture could set off rows that look at the target's or
      // attacker's element, such as RockDragonSoul or FierceAtmosphere. The second slot is emptied
      // with -1, so changing the first one is enough to decide the element.
      c->m_element1 = kNormal;
      c->m_element2 = -1;
    }
  }

 public:
  // For the cases' set-up steps.
  TestCombatant* Hero() { return hero_; }
  TestCombatant* Enemy() { return enemy_; }
  // The newcomer joins the attacker's side, in the pool of its current wave, without being
  // attacker or target itself. That is what lets the field rows show that a mere onlooker's
  // ability counts.
  TestCombatant* AddBystander() { return AddCreature(foe_, "bystander", 10, foe_->GetCurrWavePool()); }
  // The set-up steps are free lambdas, not members of the fixture, so they reach GiveBuffer
  // through this public wrapper.
  static void Give(QVCharacterEntity* c, std::int32_t type) { GiveBuffer(c, type); }
};

// Puts the abilities in place, builds the skill and its shot, lets the case adjust them, and then
// makes one call to the hook. Inputs and shown lines are compared afterwards, so a row that
// changes an input it should leave alone fails as well.
TEST_P(DamageRows, EachRowChangesItsInputAndShowsItsLine) {
  const RowCase& c = GetParam();
  // A limit of 100 makes the case's HP fraction a whole percentage.
  enemy_->SetDefaultHp(100);
  // Rounding instead of truncating keeps a fraction with no exact float form from ending up one HP
  // short, which would move a case across its threshold.
  enemy_->SetCurrHp(std::lround(c.hp * 100));
  enemy_->SetCurrCharacteristicId(c.attackerAbility);
  hero_->SetCurrCharacteristicId(c.targetAbility);
  const auto skill = MakeSkill(1, c.element, 40);
  // The shot has an element, a skill id and a power of its own besides the skill it points to. A
  // step that runs after this must therefore write both places when both are meant to change.
  QVAbilityShot shot = Shot(enemy_, skill.get());
  if (c.setup) c.setup(*this, *skill, shot);
  // Cleared after the set-up, so that lines shown while giving a buffer or adding a creature are
  // not taken for the ability's own.
  lines_.clear();

  // The defence factor and the ignore-levels flag keep the struct's defaults, which the rows
  // expect to read back as 1 and false when nothing touches them.
  QVAbilityDamageInputs io;
  io.m_damage = 10;
  io.m_powerFactor = 1.2f;
  QVCharacteristicMgr::ApplyAbilityDamageInputs(shot, hero_, io);

  // The tolerances absorb float rounding and are far smaller than the gap between two candidate
  // results: adding 0.5 to the power gives 1.7, multiplying by 1.5 gives 1.8.
  EXPECT_NEAR(io.m_damage, c.damage, 1e-4);
  EXPECT_NEAR(io.m_powerFactor, c.power, 1e-5);
  EXPECT_NEAR(io.m_defenceFactor, c.defence, 1e-5);
  EXPECT_EQ(io.m_ignoreLevels, c.ignoreLevels);
  if (c.tip) {
    // The line has to turn up exactly once, so a tip shown twice fails too. The match is on part
    // of a line, which means a short key also matches a longer key that begins with it; other
    // lines are tolerated.
    EXPECT_EQ(std::count_if(lines_.begin(), lines_.end(),
                            [&c](const std::string& line) { return line.find(c.tip) != std::string::npos; }),
              1)
        << c.tip;
  } else {
    // The message reads the first line only when the check has failed, and then the list has one,
    // so front() is never called on an empty list.
    EXPECT_TRUE(lines_.empty()) << lines_.front();
  }
}

// Setups.
auto Critical() {
  // Being critical is a property of the shot, not of the skill. It takes Sniper from 10 to 15 and
  // lets SharkPower act at half HP.
  return [](DamageRows&, QVSkillInfo&, QVAbilityShot& shot) { shot.m_isHitVitalpart = true; };
}
auto Modes(std::vector<std::int32_t> modes) {
  // Replaces the whole mode list of the skill; the shot points to that same skill, so nothing has
  // to be copied over to it.
  return [modes](DamageRows&, QVSkillInfo& skill, QVAbilityShot&) { skill.m_modeList = modes; };
}
auto Weather(W::BattleWeatherType weather) {
  // Weather is set through a static call and not on the case's own objects, so cases such as
  // SkyLordCalm depend on each test starting without any.
  return [weather](DamageRows&, QVSkillInfo&, QVAbilityShot&) { W::SetCurrentWeather(weather); };
}
auto StatusClass() {
  return [](DamageRows&, QVSkillInfo& skill, QVAbilityShot&) { skill.m_classType = kStatus; };
}
auto SkillId(std::int32_t id) {
  // Both ids are written, so the result does not depend on whether a row looks at the skill or at
  // the shot.
  return [id](DamageRows&, QVSkillInfo& skill, QVAbilityShot& shot) { skill.m_id = shot.m_skillId = id; };
}
auto ShotElement(std::int32_t element) {
  // Leaves the skill's own element as it was. In ElectricFieldOtherShot an Electric skill is fired
  // as a Water shot and gets no boost, which shows that the row goes by the shot.
  return [element](DamageRows&, QVSkillInfo&, QVAbilityShot& shot) { shot.m_elementType = element; };
}
auto Unpowered() {
  // The power is zeroed in the skill and in the shot alike. SandstormPower then leaves the factor
  // at 1.2 although weather and element both fit.
  return [](DamageRows&, QVSkillInfo& skill, QVAbilityShot& shot) { skill.m_skillPower = shot.m_skillPower = 0; };
}

auto TargetElement(std::int32_t element) {
  // Overwrites the first element; the second stays at the -1 from SetUp, so the target has this
  // element alone.
  return [element](DamageRows& t, QVSkillInfo&, QVAbilityShot&) { t.Hero()->m_element1 = element; };
}
auto AttackerElement(std::int32_t element) {
  return [element](DamageRows& t, QVSkillInfo&, QVAbilityShot&) { t.Enemy()->m_element1 = element; };
}
auto AttackerHolds(std::int32_t type) {
  return [type](DamageRows& t, QVSkillInfo&, QVAbilityShot&) { DamageRows::Give(t.Enemy(), type); };
}
auto TargetHolds(std::int32_t type) {
  return [type](DamageRows& t, QVSkillInfo&, QVAbilityShot&) { DamageRows::Give(t.Hero(), type); };
}
// The used-skill list: the one before the last of the given element.
auto UsedBefore(std::int32_t previousElement) {
  return [previousElement](DamageRows& t, QVSkillInfo&, QVAbilityShot&) {
    // The last entry is the current use and the one before it is what CrossThunder compares with.
    // The last entry always carries element 0 here, whatever the case fires: in
    // CrossThunderElectricTwice that would look like a change, yet no boost is expected, so the
    // current element must come from the shot or skill.
    t.Enemy()->UsedSkillList() = {{7, false, 1, 1, previousElement}, {1, false, 2, 1, 0}};
  };
}
// The skill before the last one, read from the active skill table.
auto TabledBefore(std::int32_t previousElement) {
  return [previousElement](DamageRows& t, QVSkillInfo&, QVAbilityShot&) {
    auto table = std::make_shared<LocalDataProto::QVLocalSkillList>();
    auto& row = table->m_activeSkillList.emplace_back();
    row.m_id = 7;
    row.m_elementType = previousElement;
    // Replaces the manager's skill table with one that knows just skill 7, the id of the entry
    // before the last in the list below. The second table is left empty.
    QVSkillDataMgr::SharedInstance()->UseTables(table, std::make_shared<LocalDataProto::QVCharacterProfile>());
    // The entry carries the same element as the table row, so the two sources cannot contradict
    // each other.
    t.Enemy()->UsedSkillList() = {{7, false, 1, 1, previousElement}, {1, false, 2, 1, kPsychic}};
  };
}
// A third creature, on the attacker's side, holds the ability.
auto BystanderHolds(std::int32_t ability, bool fainted = false) {
  return [ability, fainted](DamageRows& t, QVSkillInfo&, QVAbilityShot&) {
    TestCombatant* c = t.AddBystander();
    c->SetCurrCharacteristicId(ability);
    // FierceAtmosphere is in force only while turns remain, so its holder gets one; with none left
    // the ability would not act.
    if (ability == Ch::FierceAtmosphere) c->m_FierceTurnCount = 1;
    // Fainting comes last, after the ability is in place, so the holder differs from a working one
    // in its HP alone.
    if (fainted) c->SetCurrHp(0);
  };
}
auto GrassyField() {
  return [](DamageRows&, QVSkillInfo&, QVAbilityShot&) {
    QVFieldBufferMgr::Instance()->CreateFieldBuffer(0, BT::GrassyTerrain, 5, 1, nullptr);
  };
}
template <typename... F>
auto All(F... steps) {
  // The steps are copied into the lambda and run from left to right, so a later step sees, and can
  // overwrite, what an earlier one did.
  return [steps...](DamageRows& t, QVSkillInfo& skill, QVAbilityShot& shot) { (steps(t, skill, shot), ...); };
}

// Has to stay equal to the value the test puts into m_powerFactor. Rows write their expectation as
// a product or sum with it, so changing one without the other breaks them together.
constexpr float kP = 1.2f;  // the power factor the case starts from

INSTANTIATE_TEST_SUITE_P(
    AttackerRows, DamageRows,
    ::testing::Values(
        RowCase{"OvergrowAtAThird", Ch::Overgrow, 0, kGrass, 0.33f, 10, kP * 1.5f, 1, false, nullptr},
        RowCase{"OvergrowAboveAThird", Ch::Overgrow, 0, kGrass, 0.34f, 10, kP, 1, false, nullptr},
        RowCase{"BlazeAtAThird", Ch::Blaze, 0, kFire, 0.33f, 10, kP * 1.5f, 1, false, nullptr},
        RowCase{"TorrentAtAThird", Ch::Torrent, 0, kWater, 0.33f, 10, kP * 1.5f, 1, false, nullptr},
        RowCase{"SwarmAtAThird", Ch::Swarm, 0, kBug, 0.33f, 10, kP * 1.5f, 1, false, nullptr},
        RowCase{"SwarmOtherElement", Ch::Swarm, 0, kFire, 0.33f, 10, kP, 1, false, nullptr},
        RowCase{"SniperCritical", Ch::Sniper, 0, kNormal, 1, 15, kP, 1, false, nullptr, Critical()},
        RowCase{"SniperNotCritical", Ch::Sniper, 0, kNormal, 1, 10, kP, 1, false, nullptr},
        RowCase{"Unaware", Ch::Unaware, 0, kNormal, 1, 10, kP, 1, true, nullptr},
        RowCase{"UnawareSunsteelStrike", Ch::Unaware, 0, kNormal, 1, 10, kP, 1, false, nullptr, SkillId(400110713)},
        RowCase{"RecklessMode14", Ch::Reckless, 0, kNormal, 1, 10, kP * 1.2f, 1, false, nullptr, Modes({14})},
        RowCase{"RecklessOtherMode", Ch::Reckless, 0, kNormal, 1, 10, kP, 1, false, nullptr, Modes({1})},
        RowCase{"ReleasePowerAtA0", Ch::ReleasePower, 0, kPsychic, 0.5f, 12.5f, kP, 1, false, "BATTLE_DLG_1003_NEW"},
        RowCase{"ReleasePowerAboveA0", Ch::ReleasePower, 0, kPsychic, 0.51f, 10, kP, 1, false, nullptr},
        RowCase{"SkyLordStrongWinds", Ch::SkyLord, 0, kFlying, 1, 10, kP * 1.5f, 1, false, nullptr,
                Weather(W::BWStrongWinds)},
        RowCase{"SkyLordCalm", Ch::SkyLord, 0, kFlying, 1, 10, kP, 1, false, nullptr},
        RowCase{"RisingStar", Ch::RisingStar, 0, kNormal, 1, 10, kP * 1.5f, 1, false, "BATTLE_DLG_1021"},
        RowCase{"StarLightNeutral", Ch::StarLight, 0, kPsychic, 1, 15, kP, 1, false, "BATTLE_DLG_1022"},
        RowCase{"StarLightSuperEffective", Ch::StarLight, 0, kGhost, 1, 10, kP, 1, false, nullptr,
                TargetElement(kPsychic)},
        RowCase{"SharkPowerLowCritical", Ch::SharkPower, 0, kNormal, 0.5f, 12.5f, kP, 1, false, "BATTLE_DLG_1040",
                Critical()},
        RowCase{"SharkPowerLowNotCritical", Ch::SharkPower, 0, kNormal, 0.5f, 10, kP, 1, false, nullptr},
        RowCase{"SandstormPowerRock", Ch::SandstormPower, 0, kRock, 1, 10, kP * 1.5f, 1, false, "BATTLE_DLG_1041",
                Weather(W::BWSandstorm)},
        RowCase{"SandstormPowerDarkUnpowered", Ch::SandstormPower, 0, kDark, 1, 10, kP, 1, false, nullptr,
                All(Weather(W::BWSandstorm), Unpowered())},
        RowCase{"SkySkin", Ch::SkySkin, 0, kNormal, 1, 10, kP * 1.5f, 1, false, "BATTLE_DLG_1042"},
        RowCase{"Mischief", Ch::Mischief, 0, kFire, 1, 10, kP * 1.5f, 1, false, nullptr},
        RowCase{"PrimitiveFierce", Ch::PrimitiveFierce, 0, kFire, 1, 10, kP * 1.5f, 1, false, nullptr},
        RowCase{"PrimitiveFierceStatus", Ch::PrimitiveFierce, 0, kFire, 1, 10, kP, 1, false, nullptr, StatusClass()},
        RowCase{"KillingInstinctAttacking", Ch::KillingInstinct, 0, kFire, 1, 10, kP * 1.5f, 1, false, nullptr},
        RowCase{"TesterPoisoned", Ch::Tester, 0, kNormal, 1, 10, kP * 1.5f, 1, false, "BATTLE_DLG_1060",
                AttackerHolds(BT::Poison)},
        RowCase{"GladKillSleepingTarget", Ch::GladKill, 0, kNormal, 1, 10, kP * 1.5f, 1, false, "BATTLE_DLG_1063",
                TargetHolds(BT::Sleep)},
        RowCase{"ConcentratedDarkTarget", Ch::Concentrated, 0, kNormal, 1, 10, kP * 1.5f, 1, false,
                "BATTLE_DLG_1064", TargetElement(kDark)},
        RowCase{"SuperBlastingAfterAnotherElement", Ch::SuperBlasting, 0, kPsychic, 1, 10, kP * 1.5f, 1, false,
                "BATTLE_DLG_1070", TabledBefore(kFire)},
        RowCase{"SuperBlastingAfterPsychic", Ch::SuperBlasting, 0, kPsychic, 1, 10, kP, 1, false, nullptr,
                TabledBefore(kPsychic)},
        RowCase{"SuperInvasion", Ch::SuperInvasion, 0, kPsychic, 1, 10, kP * 1.5f, 1, false, "BATTLE_DLG_1071"},
        RowCase{"RockDragonSoulDragonTarget", Ch::RockDragonSoul, 0, kNormal, 1, 10, kP * 1.25f, 1, false,
                "BATTLE_DLG_1073", TargetElement(kDragon)},
        RowCase{"EarthBurst", Ch::EarthBurst, 0, kFighting, 1, 10, kP * 1.5f, 1, false, "BATTLE_DLG_1077"},
        RowCase{"SkyThunder", Ch::SkyThunder, 0, kElectric, 1, 10, kP * 1.5f, 1, false, "BATTLE_DLG_1080"},
        RowCase{"FerociousStarBugTarget", Ch::FerociousStar, 0, kNormal, 1, 10, kP * 1.5f, 1, false,
                "BATTLE_DLG_1082", TargetElement(kBug)},
        RowCase{"StrongFireBugs", Ch::StrongFireBugs, 0, kBug, 1, 10, kP * 1.5f, 1, false, "BATTLE_DLG_1088"},
        RowCase{"StrongFireCross", Ch::StrongFireCross, 0, kIce, 1, 10, kP * 1.5f, 1, false, "BATTLE_DLG_1090"},
        RowCase{"FogAffineAdds", Ch::FogAffine, 0, kWater, 1, 10, kP + 0.5f, 1, false, "BATTLE_DLG_1092_2"},
        RowCase{"ForestPower", Ch::ForestPower, 0, kGrass, 1, 15, kP, 1, false, "BATTLE_DLG_1094_2"},
        RowCase{"PhotosynthesisInSun", Ch::Photosynthesis, 0, kNormal, 1, 15, kP, 1, false, "BATTLE_DLG_1095_2",
                Weather(W::BWIntenseSunlight)},
        RowCase{"PhotosynthesisNoSun", Ch::Photosynthesis, 0, kNormal, 1, 10, kP, 1, false, nullptr},
        RowCase{"WindExplosionFire", Ch::WindExplosion, 0, kFire, 1, 15, kP, 1, false, "BATTLE_DLG_1099_1"},
        RowCase{"StormAim", Ch::StormAim, 0, kSteel, 1, 15, kP, 1, false, "BATTLE_DLG_1100_1"},
        RowCase{"GroundExplosion", Ch::GroundExplosion, 0, kFire, 1, 15, kP, 1, false, "BATTLE_DLG_1104_1"},
        RowCase{"ColdWaveAdds", Ch::ColdWave, 0, kIce, 1, 10, kP + 0.5f, 1, false, "BATTLE_DLG_1108_2"},
        RowCase{"MagicWindAttacking", Ch::MagicWind, 0, kFire, 1, 15, kP, 1, false, "BATTLE_DLG_1110_1"},
        RowCase{"MagicExplosion", Ch::MagicExplosion, 0, kFairy, 1, 15, kP, 1, false, "BATTLE_DLG_1111_2"},
        RowCase{"CrackThornAttacking", Ch::CrackThorn, 0, kFire, 1, 15, kP, 1, false, "BATTLE_DLG_1113_1"},
        RowCase{"CrackMourning", Ch::CrackMourning, 0, kGround, 1, 15, kP, 1, false, "BATTLE_DLG_1114_2"},
        RowCase{"DarkSkyFlying", Ch::DarkSky, 0, kFlying, 1, 15, kP, 1, false, "BATTLE_DLG_1127_1"},
        RowCase{"DarkSkyFire", Ch::DarkSky, 0, kFire, 1, 12.5f, kP, 1, false, "BATTLE_DLG_1127_1"},
        RowCase{"DarkSkyWater", Ch::DarkSky, 0, kWater, 1, 10, kP, 1, false, nullptr},
        RowCase{"DarkSpiritPsychic", Ch::DarkSpirit, 0, kPsychic, 1, 15, kP, 1, false, "BATTLE_DLG_1128_1"},
        RowCase{"DarkSpiritWater", Ch::DarkSpirit, 0, kWater, 1, 12.5f, kP, 1, false, "BATTLE_DLG_1128_1"},
        RowCase{"ConductWaterPower", Ch::ConductWaterPower, 0, kWater, 1, 10, kP, 1, true, "BATTLE_DLG_1142"},
        RowCase{"DragonPower", Ch::DragonPower, 0, kNormal, 1, 5, kP, 1, false, "BATTLE_DLG_1143_2"},
        RowCase{"NewForestPowerMode1", Ch::NewForestPower, 0, kGrass, 1, 2.5f, kP, 1, false, "BATTLE_DLG_1145_1",
                Modes({1})},
        RowCase{"NewForestPowerOtherMode", Ch::NewForestPower, 0, kGrass, 1, 5, kP, 1, false, "BATTLE_DLG_1145_1"},
        RowCase{"RockPoint", Ch::RockPoint, 0, kRock, 1, 5, kP, 1, false, "BATTLE_DLG_1156_2"},
        RowCase{"UpanishadAtk", Ch::UpanishadAtk, 0, kFighting, 1, 5, kP, 1, false, "BATTLE_DLG_1161_2"},
        RowCase{"UpanishadKnockDown", Ch::UpanishadKnockDown, 0, kFighting, 1, 5, kP, 1, false, "BATTLE_DLG_1161_2"},
        RowCase{"CrossThunderElectricAfterNormal", Ch::CrossThunder, 0, kElectric, 1, 15, kP, 1, false,
                "BATTLE_DLG_1172_2", UsedBefore(kNormal)},
        RowCase{"CrossThunderNormalAfterElectric", Ch::CrossThunder, 0, kNormal, 1, 15, kP, 1, false,
                "BATTLE_DLG_1172_2", UsedBefore(kElectric)},
        RowCase{"CrossThunderElectricTwice", Ch::CrossThunder, 0, kElectric, 1, 10, kP, 1, false, nullptr,
                UsedBefore(kElectric)},
        RowCase{"SimuARSystem", Ch::SimuARSystem, 0, kNormal, 1, 5, kP, 1, false, "BATTLE_DLG_1173"},
        RowCase{"PoisonBurst", Ch::PoisonBurst, 0, kPoison, 1, 15, kP, 1, false, "BATTLE_DLG_1187"},
        RowCase{"ToxicAtkPoisonedTarget", Ch::ToxicAtk, 0, kNormal, 1, 15, kP, 1, false, "BATTLE_DLG_1189",
                TargetHolds(BT::Poison)},
        RowCase{"GhostPower", Ch::GhostPower, 0, kGhost, 1, 15, kP, 1, false, "BATTLE_DLG_1194"},
        RowCase{"BloodthirstyBoosterBelowA0", Ch::BloodthirstyBooster, 0, kNormal, 0.4f, 12.5f, kP, 1, false,
                "BATTLE_DLG_1198"},
        RowCase{"BloodthirstyBoosterAtA0", Ch::BloodthirstyBooster, 0, kNormal, 0.5f, 10, kP, 1, false, nullptr},
        RowCase{"SpiritRestrictFullHp", Ch::SpiritRestrict, 0, kNormal, 1, 15, kP, 1, false, "BATTLE_DLG_1206"},
        RowCase{"SpiritRestrictHurt", Ch::SpiritRestrict, 0, kNormal, 0.99f, 10, kP, 1, false, nullptr},
        RowCase{"MerlinFalling", Ch::MerlinFalling, 0, kNormal, 1, 15, kP, 1, false, "BATTLE_DLG_1208_1"},
        RowCase{"MerlinContractBelowA0", Ch::MerlinContract, 0, kNormal, 0.4f, 12.5f, kP, 1, false,
                "BATTLE_DLG_1211"},
        RowCase{"BugContractBelowA0", Ch::BugContract, 0, kNormal, 0.4f, 12.5f, kP, 1, false, "BATTLE_DLG_1216"},
        RowCase{"ThousandMegaThunder", Ch::ThousandMegaThunder, 0, kElectric, 1, 15, kP, 1, false, "BATTLE_DLG_293"},
        RowCase{"TransformFetterAtA0", Ch::TransformFetter, 0, kWater, 0.5f, 2.5f, kP, 1, false, "BATTLE_DLG_295"},
        RowCase{"SteelPunchPunch", Ch::SteelPunch, 0, kFire, 1, 15, kP, 1, false, "BATTLE_DLG_288",
                SkillId(S::FirePunch)},
        RowCase{"SteelPunchOther", Ch::SteelPunch, 0, kFire, 1, 10, kP, 1, false, nullptr},
        RowCase{"FrozenZone", Ch::FrozenZone, 0, kIce, 1, 15, kP, 1, false, "BATTLE_DLG_289"},
        RowCase{"NotInTheTable", Ch::FierceNinja, 0, kFire, 1, 10, kP, 1, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Now the attacker has no ability. The same id can act differently from this side: KillingInstinct
// multiplies the power by 1.5 when attacking and by 1.25 when hit. DragonSkin leaves 5 of 10
// against a Dragon skill and 2.5 against a status skill. The last argument names each test after
// its row, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    TargetRows, DamageRows,
    ::testing::Values(
        RowCase{"ThickFatFire", 0, Ch::ThickFat, kFire, 1, 10, kP * 0.5f, 1, false, nullptr},
        RowCase{"ThickFatWater", 0, Ch::ThickFat, kWater, 1, 10, kP, 1, false, nullptr},
        RowCase{"GrassPeltOnGrassyTerrain", 0, Ch::GrassPelt, kNormal, 1, 10, kP, 1.5f, false, "BATTLE_DLG_246",
                GrassyField()},
        RowCase{"GrassPeltWithoutTerrain", 0, Ch::GrassPelt, kNormal, 1, 10, kP, 1, false, nullptr},
        RowCase{"KillingInstinctHit", 0, Ch::KillingInstinct, kNormal, 1, 10, kP * 1.25f, 1, false, nullptr},
        RowCase{"RockDragonSoulHitBySteel", 0, Ch::RockDragonSoul, kSteel, 1, 10, kP * 0.5f, 1, false, nullptr},
        RowCase{"IceGuardHitByFire", 0, Ch::IceGuard, kFire, 1, 5, kP, 1, false, "BATTLE_DLG_1107_1"},
        RowCase{"MagicWindHitByGrass", 0, Ch::MagicWind, kGrass, 1, 7.5f, kP, 1, false, "BATTLE_DLG_1110_2"},
        RowCase{"CrackThornHitByFairy", 0, Ch::CrackThorn, kFairy, 1, 7.5f, kP, 1, false, "BATTLE_DLG_1113_2"},
        RowCase{"DragonSkinHitByDragon", 0, Ch::DragonSkin, kDragon, 1, 5, kP, 1, false, "BATTLE_DLG_1144"},
        RowCase{"DragonSkinHitByStatus", 0, Ch::DragonSkin, kNormal, 1, 2.5f, kP, 1, false, "BATTLE_DLG_1144",
                StatusClass()}),
    [](const auto& info) { return std::string(info.param.name); });

// The holder is a third creature. A field row stacks with the attacker's own: SkyThunder and
// ElectricField together give 1.2 * 1.5 * 1.5 = 2.7, and the one line shown is SkyThunder's, since
// ElectricField shows none.
INSTANTIATE_TEST_SUITE_P(
    FieldRows, DamageRows,
    ::testing::Values(
        RowCase{"FierceAtmosphereDarkAttacker", 0, 0, kNormal, 1, 10, kP * 1.25f, 1, false, "BATTLE_DLG_1083",
                All(AttackerElement(kDark), BystanderHolds(Ch::FierceAtmosphere))},
        RowCase{"FierceAtmosphereOtherAttacker", 0, 0, kNormal, 1, 10, kP, 1, false, nullptr,
                BystanderHolds(Ch::FierceAtmosphere)},
        // Neither attacker nor target has an ability: the field holder alone counts.
        RowCase{"ElectricFieldElectricShot", 0, 0, kElectric, 1, 10, kP * 1.5f, 1, false, nullptr,
                BystanderHolds(Ch::ElectricField)},
        RowCase{"ElectricFieldOtherShot", 0, 0, kElectric, 1, 10, kP, 1, false, nullptr,
                All(BystanderHolds(Ch::ElectricField), ShotElement(kWater))},
        RowCase{"ElectricFieldHolderFainted", 0, 0, kElectric, 1, 10, kP, 1, false, nullptr,
                BystanderHolds(Ch::ElectricField, true)},
        RowCase{"ElectricFieldAndAnAttackerRow", Ch::SkyThunder, 0, kElectric, 1, 10, kP * 1.5f * 1.5f, 1, false,
                "BATTLE_DLG_1080", BystanderHolds(Ch::ElectricField)}),
    [](const auto& info) { return std::string(info.param.name); });

// ElfSpace has an entry point of its own, apart from the one the parameterised cases call. The
// holder stands on the attacker's side throughout and still lowers the damage when the Fairy is
// the target.
TEST_F(AbilityHookTest, ElfSpaceActsForAFairyOnEitherSide) {
  SetArgs({{Ch::ElfSpace, {0.5f, 0.25f}}});
  TestCombatant* holder = AddCreature(foe_, "holder", 10, foe_->GetCurrWavePool());
  holder->SetCurrCharacteristicId(Ch::ElfSpace);
  const auto skill = MakeSkill(1, kNormal, 40);
  struct Case {
    bool fairyAttacker, fairyTarget;
    float damage;
  };
  // A Fairy attacker multiplies by 1 + 0.5 and a Fairy target by 1 - 0.25; with both, 10 * 1.5 *
  // 0.75 = 11.25.
  for (const Case& c : {Case{false, false, 10}, Case{true, false, 15}, Case{false, true, 7.5f},
                        Case{true, true, 11.25f}}) {
    SCOPED_TRACE(::testing::Message() << c.fairyAttacker << c.fairyTarget);
    enemy_->m_element1 = c.fairyAttacker ? kFairy : kNormal;
    hero_->m_element1 = c.fairyTarget ? kFairy : kNormal;
    // A fresh set of inputs for each case, because the hook changes the damage in place and the
    // factors would otherwise pile up.
    QVAbilityDamageInputs io;
    io.m_damage = 10;
    QVCharacteristicMgr::ApplyElfSpaceDamage(Shot(enemy_, skill.get()), hero_, io);
    EXPECT_FLOAT_EQ(io.m_damage, c.damage);
  }
  lines_.clear();
  holder->SetCurrHp(0);  // only a living holder counts
  // The last loop case left the target a Fairy as well, so a living holder would give 11.25 here.
  // An unchanged 10 therefore shows that the fainted one is passed over.
  enemy_->m_element1 = kFairy;
  QVAbilityDamageInputs io;
  io.m_damage = 10;
  QVCharacteristicMgr::ApplyElfSpaceDamage(Shot(enemy_, skill.get()), hero_, io);
  EXPECT_FLOAT_EQ(io.m_damage, 10);
  EXPECT_TRUE(lines_.empty());
}

}  // namespace
