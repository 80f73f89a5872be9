// How abilities change the inputs of one damage calculation: the attack
// value, the power factor P, the target's defence factor D and the
// ignore-stages flag.

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_characteristic_rules.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/state/qv_weather_mgr.h"

using namespace qv_ability;

namespace {

using W = WeatherMgr;
using Skill = QVSkillInfo;

// The working set of one row call. The shot and the inputs are held by reference, so a Dmg must
// not outlive the call that built it, and rows write their result straight into io. The ability is
// the attacker's for the attacker rows and the target's for the target rows, which decides whose
// parameters A0 and A1 read.
struct Dmg {
  const QVAbilityShot& shot;
  Entity* attacker;
  Entity* target;
  const Skill* skill;
  QVAbilityDamageInputs& io;
  std::int32_t ability;
};

float A0(const Dmg& d) { return Arg(d.ability, 0); }
float A1(const Dmg& d) { return Arg(d.ability, 1); }
// Read from the skill, while ShotEl reads the element carried by the shot. Rows pick one or the
// other, so swapping them can change which hits qualify.
std::int32_t SkillEl(const Dmg& d) { return SkillElement(d.skill); }
std::int32_t ShotEl(const Dmg& d) { return d.shot.m_elementType; }
// Tests the power carried by the shot; ConfigPowered tests the skill's own power and copes with a
// null skill.
bool ShotPowered(const Dmg& d) { return d.shot.m_skillPower > 0; }
// Reads the running damage, so a step that has already brought it to 0 switches off the later rows
// that ask for it.
bool Damaging(const Dmg& d) { return d.io.m_damage > 0; }
// False for a null skill too, so it is not the plain opposite of IsStatusSkill.
bool NotStatus(const Dmg& d) { return d.skill && !IsStatusSkill(d.skill); }
// The attacker's HP as a fraction, where 1 is full, even when called from a target row.
float Hp(const Dmg& d) { return d.attacker->GetHpLeftPercent(); }
bool ConfigPowered(const Dmg& d) { return d.skill && d.skill->m_skillPower > 0; }
bool InSandstorm() { return W::GetCurrBattleWeather(nullptr) == W::BWSandstorm; }
bool InSun() { return AnyOf(W::GetCurrBattleWeather(nullptr), {W::BWExtremelyHarshSunlight, W::BWIntenseSunlight}); }

// The element of the skill used before the last one, by its used-skill entry.
bool PreviousWasElectric(const Dmg& d) {
  const auto& used = d.attacker->UsedSkillList();
  // The size test comes first because size() is unsigned: with one entry, size() - 2 would wrap to
  // a huge index. With two entries it reads index 0.
  return used.size() > 1 && used[used.size() - 2].mElementType == kElectric;
}

using DmgRow = void(Dmg& d);
using Cond = bool (*)(const Dmg&);

// The tip of a row: the key with the attacker's name, shown with no creature.
void Tip(Dmg& d, const char* key) {
  // A null key means a silent row, which is what PowerUp's default gives.
  if (key) Say(nullptr, key, Name(d.attacker));
}

// P × (1 + a0) when the condition holds.
std::function<DmgRow> PowerUp(Cond cond, const char* key = nullptr) {
  // The condition is a plain function pointer, so rows can pass only lambdas without captures. The
  // key is kept as a pointer and must live as long as the table, as a string literal does.
  return [cond, key](Dmg& d) {
    if (!cond(d)) return;
    d.io.m_powerFactor *= 1.0f + A0(d);
    Tip(d, key);
  };
}
// m_damage × (1 + a0) when the condition holds.
std::function<DmgRow> DamageUp(Cond cond, const char* key) {
  // The parameter is an increase: 0.2 turns 100 damage into 120.
  return [cond, key](Dmg& d) {
    if (!cond(d)) return;
    d.io.m_damage *= 1.0f + A0(d);
    Tip(d, key);
  };
}
// m_damage × a0 when the condition holds.
std::function<DmgRow> DamageTimes(Cond cond, const char* key) {
  // The parameter is the whole ratio: 1.2 turns 100 damage into 120, while 0.2 would leave 20.
  // Moving an ability between this and DamageUp therefore means changing its data as well.
  return [cond, key](Dmg& d) {
    if (!cond(d)) return;
    d.io.m_damage *= A0(d);
    Tip(d, key);
  };
}
// m_damage × (1 - a0) for a damaging Fighting shot (the two fighting-school abilities).
void UpanishadFightingCut(Dmg& d) {
  // Listed among the attacker rows, so it cuts the holder's own Fighting shots. A parameter of 0.3
  // leaves 70 of 100 damage.
  if (!Damaging(d) || ShotEl(d) != kFighting) return;
  d.io.m_damage *= 1.0f - A0(d);
  Tip(d, "BATTLE_DLG_1161_2");
}
// m_damage × (1 + a1) while the attacker's HP fraction is below a0.
std::function<DmgRow> LowHpDamageUp(const char* key) {
  return [key](Dmg& d) {
    // Strictly below: with a threshold of 0.5, an attacker at exactly half HP gets nothing.
    if (!Damaging(d) || !(Hp(d) < A0(d))) return;
    d.io.m_damage *= 1.0f + A1(d);
    Tip(d, key);
  };
}
// P × 1.5 for the element's skills at a third of HP or less.
std::function<DmgRow> Pinch(std::int32_t element) {
  return [element](Dmg& d) {
    // The limit is the constant 0.33, inclusive, and not a parameter: 0.33 qualifies and 0.34 does
    // not. No line is shown.
    if (SkillEl(d) == element && Hp(d) <= 0.33f) d.io.m_powerFactor *= 1.5f;
  };
}
// P × (1 + a0) with the attacker's name and a0 in percent, shown with the attacker.
std::function<DmgRow> PowerUpShown(Cond cond, const char* key) {
  return [cond, key](Dmg& d) {
    if (!cond(d)) return;
    d.io.m_powerFactor *= 1.0f + A0(d);
    // Shows the ability's own share and not the resulting factor: with 0.25 on a factor of 1.2,
    // the factor becomes 1.5 and the line says 25.
    Say(d.attacker, key, Name(d.attacker), A0(d) * 100.0f);
  };
}

// Built out of line, once: asking for the table then costs only a test.
[[gnu::cold, gnu::noinline]] Table<DmgRow> MakeAttackerRows() {
  // Keyed by ability id, with each id listed once, so an attacker gets the row of its one ability.
  // Rows differ in what they change (damage or power factor) and in how they read a parameter
  // (increase, whole ratio or HP limit), so check the helper before reusing one.
  return {
      {Ch::Overgrow, Pinch(kGrass)},
      {Ch::Blaze, Pinch(kFire)},
      {Ch::Torrent, Pinch(kWater)},
      {Ch::Swarm, Pinch(kBug)},
      {Ch::Sniper,
       [](Dmg& d) {
         if (d.shot.m_isHitVitalpart) d.io.m_damage *= 1.5f;
       }},
      {Ch::Unaware,
       [](Dmg& d) {
         // Rows only ever raise this flag and none lowers it, so a value set earlier stands.
         if (!Skill::IsIgnoreBeHitterCharacteristic(d.shot.m_skillId)) d.io.m_ignoreLevels = true;
       }},
      {Ch::Reckless,
       [](Dmg& d) {
         if (HasMode(d.skill, 14)) d.io.m_powerFactor *= 1.2f;
       }},
      {Ch::ReleasePower,
       [](Dmg& d) {
         // The first parameter is the HP limit, inclusive here, and the second the increase.
         if (SkillEl(d) != kPsychic || Hp(d) > A0(d)) return;
         d.io.m_damage *= 1.0f + A1(d);
         Say(d.attacker, "BATTLE_DLG_1003_NEW", Name(d.attacker));
       }},
      {Ch::SkyLord,
       PowerUp([](const Dmg& d) { return SkillEl(d) == kFlying && W::CurrentWeather() == W::BWStrongWinds; })},
      {Ch::RisingStar, PowerUpShown([](const Dmg& d) { return SkillEl(d) == kNormal; }, "BATTLE_DLG_1021")},
      {Ch::StarLight,
       [](Dmg& d) {
         if (!AnyOf(SkillEl(d), {kGhost, kPsychic})) return;
         // Hits that are already super effective are left out; neutral and resisted ones get the
         // increase.
         if (QVVXElementCntx::GetElementFactor(d.attacker, d.skill, d.target) > 1.0f) return;
         d.io.m_damage *= 1.0f + A0(d);
         Say(d.attacker, "BATTLE_DLG_1022", Name(d.attacker), A0(d) * 100.0f);
       }},
      {Ch::SharkPower,
       [](Dmg& d) {
         // Both are required: HP at or below the limit and a hit on the vital part.
         if (Hp(d) > A0(d) || !d.shot.m_isHitVitalpart) return;
         d.io.m_damage *= 1.0f + A1(d);
         Say(d.attacker, "BATTLE_DLG_1040", Name(d.attacker), A1(d) * 100.0f);
       }},
      {Ch::SandstormPower,
       PowerUpShown([](const Dmg& d) { return InSandstorm() && ConfigPowered(d) && AnyOf(SkillEl(d), {kRock, kDark}); },
                    "BATTLE_DLG_1041")},
      {Ch::SkySkin, PowerUpShown([](const Dmg& d) { return SkillEl(d) == kNormal && ConfigPowered(d); }, "BATTLE_DLG_1042")},
      {Ch::Mischief, PowerUp([](const Dmg&) { return true; })},
      {Ch::PrimitiveFierce, PowerUp(NotStatus)},
      {Ch::KillingInstinct, PowerUp([](const Dmg&) { return true; })},
      {Ch::Tester,
       PowerUp([](const Dmg& d) { return d.attacker->IsExistBuffer(BT::Poison) && ShotPowered(d); }, "BATTLE_DLG_1060")},
      {Ch::GladKill, PowerUp(
                         [](const Dmg& d) {
                           // One of the three conditions is enough, and having several does not
                           // raise the power further.
                           const Entity* t = d.target;
                           return (t->IsExistBuffer(BT::Poison) || t->IsExistBuffer(BT::Sleep) ||
                                   t->IsExistBuffer(BT::Paralysis)) &&
                                  ShotPowered(d);
                         },
                         "BATTLE_DLG_1063")},
      {Ch::Concentrated, PowerUp([](const Dmg& d) { return IsType(d.target, kDark) && ShotPowered(d); }, "BATTLE_DLG_1064")},
      {Ch::SuperBlasting, PowerUp(
                              [](const Dmg& d) {
                                if (SkillEl(d) != kPsychic || !ShotPowered(d)) return false;
                                const auto& used = d.attacker->UsedSkillList();
                                // Without an earlier entry there is nothing to compare with, and
                                // the index below would wrap.
                                if (used.size() <= 1) return false;
                                // Looks the earlier skill up by id, where PreviousWasElectric
                                // trusts the element stored in the entry. An id that is not found
                                // gives no bonus.
                                const auto* before =
                                    QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(used[used.size() - 2].UseSkillId);
                                return before && before->m_elementType != kPsychic;
                              },
                              "BATTLE_DLG_1070")},
      {Ch::SuperInvasion, PowerUp([](const Dmg& d) { return SkillEl(d) == kPsychic && ShotPowered(d); }, "BATTLE_DLG_1071")},
      {Ch::RockDragonSoul,
       [](Dmg& d) {
         if (!IsType(d.target, kDragon) || !ShotPowered(d)) return;
         // Takes the second parameter because the first belongs to this ability's row on the
         // target side.
         d.io.m_powerFactor *= 1.0f + A1(d);
         Tip(d, "BATTLE_DLG_1073");
       }},
      {Ch::EarthBurst, PowerUp([](const Dmg& d) { return ShotEl(d) == kFighting && ShotPowered(d); }, "BATTLE_DLG_1077")},
      {Ch::SkyThunder, PowerUp([](const Dmg& d) { return ShotEl(d) == kElectric && ShotPowered(d); }, "BATTLE_DLG_1080")},
      {Ch::FerociousStar, PowerUp([](const Dmg& d) { return IsType(d.target, kBug) && ShotPowered(d); }, "BATTLE_DLG_1082")},
      {Ch::StrongFireBugs,
       PowerUp([](const Dmg& d) { return AnyOf(ShotEl(d), {kBug, kFire}) && ShotPowered(d); }, "BATTLE_DLG_1088")},
      {Ch::StrongFireCross, PowerUp([](const Dmg& d) { return ShotEl(d) == kIce && ShotPowered(d); }, "BATTLE_DLG_1090")},
      {Ch::FogAffine,
       [](Dmg& d) {
         if (!AnyOf(ShotEl(d), {kElectric, kWater}) || !ShotPowered(d)) return;
         // Adds to the factor instead of multiplying it: 0.2 on a factor of 1.5 gives 1.7, not
         // 1.8.
         d.io.m_powerFactor += A0(d);
         Tip(d, "BATTLE_DLG_1092_2");
       }},
      {Ch::ForestPower, DamageUp([](const Dmg& d) { return ShotEl(d) == kGrass && ShotPowered(d); }, "BATTLE_DLG_1094_2")},
      {Ch::Photosynthesis, DamageUp([](const Dmg& d) { return Damaging(d) && InSun(); }, "BATTLE_DLG_1095_2")},
      {Ch::WindExplosion,
       DamageUp([](const Dmg& d) { return Damaging(d) && AnyOf(ShotEl(d), {kFlying, kFighting, kDark, kFire}); },
                "BATTLE_DLG_1099_1")},
      {Ch::StormAim, DamageUp([](const Dmg& d) { return Damaging(d) && ShotEl(d) == kSteel; }, "BATTLE_DLG_1100_1")},
      {Ch::GroundExplosion, DamageUp([](const Dmg& d) { return Damaging(d) && NotStatus(d); }, "BATTLE_DLG_1104_1")},
      {Ch::ColdWave,
       [](Dmg& d) {
         if (!Damaging(d) || ShotEl(d) != kIce) return;
         // Changes the power factor by addition, although the guard above looks at the damage.
         d.io.m_powerFactor += A0(d);
         Tip(d, "BATTLE_DLG_1108_2");
       }},
      {Ch::MagicWind, DamageUp([](const Dmg& d) { return Damaging(d) && NotStatus(d); }, "BATTLE_DLG_1110_1")},
      {Ch::MagicExplosion, DamageUp([](const Dmg& d) { return Damaging(d) && ShotEl(d) == kFairy; }, "BATTLE_DLG_1111_2")},
      {Ch::CrackThorn, DamageUp([](const Dmg& d) { return Damaging(d) && NotStatus(d); }, "BATTLE_DLG_1113_1")},
      {Ch::CrackMourning,
       DamageUp([](const Dmg& d) { return Damaging(d) && ShotEl(d) == kGround && NotStatus(d); }, "BATTLE_DLG_1114_2")},
      {Ch::DarkSky,
       [](Dmg& d) {
         if (!Damaging(d) || !NotStatus(d)) return;
         // Flying shots use the first parameter, Ghost and Fire the second. Other elements return
         // before the tip, so no line appears without a change.
         if (ShotEl(d) == kFlying) {
           d.io.m_damage *= 1.0f + A0(d);
         } else if (AnyOf(ShotEl(d), {kGhost, kFire})) {
           d.io.m_damage *= 1.0f + A1(d);
         } else {
           return;
         }
         Tip(d, "BATTLE_DLG_1127_1");
       }},
      {Ch::DarkSpirit,
       [](Dmg& d) {
         if (!Damaging(d) || !NotStatus(d)) return;
         // The same shape as DarkSky with other elements: Psychic uses the first parameter, Ghost
         // and Water the second.
         if (ShotEl(d) == kPsychic) {
           d.io.m_damage *= 1.0f + A0(d);
         } else if (AnyOf(ShotEl(d), {kGhost, kWater})) {
           d.io.m_damage *= 1.0f + A1(d);
         } else {
           return;
         }
         Tip(d, "BATTLE_DLG_1128_1");
       }},
      {Ch::ConductWaterPower,
       [](Dmg& d) {
         if (SkillEl(d) != kWater) return;
         // Raised for Water skills only, and without the skill exception that Unaware makes.
         d.io.m_ignoreLevels = true;
         Tip(d, "BATTLE_DLG_1142");
       }},
      {Ch::DragonPower, DamageTimes(Damaging, "BATTLE_DLG_1143_2")},
      {Ch::NewForestPower,
       [](Dmg& d) {
         if (ShotEl(d) != kGrass || !ShotPowered(d)) return;
         // Both parameters are whole ratios and exactly one is used, so 1.5 turns 100 damage into
         // 150.
         d.io.m_damage *= HasMode(d.skill, 1) ? A1(d) : A0(d);
         Tip(d, "BATTLE_DLG_1145_1");
       }},
      {Ch::RockPoint, DamageTimes([](const Dmg& d) { return Damaging(d) && ShotEl(d) == kRock; }, "BATTLE_DLG_1156_2")},
      {Ch::UpanishadAtk, UpanishadFightingCut},
      {Ch::UpanishadKnockDown, UpanishadFightingCut},
      {Ch::CrossThunder, DamageUp(
                             [](const Dmg& d) {
                               // The size test matters beyond the index: PreviousWasElectric
                               // answers false for a single entry, so an Electric opening skill
                               // would otherwise count as a change of element.
                               if (!Damaging(d) || d.attacker->UsedSkillList().size() <= 1) return false;
                               // True when exactly one of the two is Electric: Electric after
                               // another element, or another after Electric. Two Electric skills
                               // in a row, or none, give no bonus.
                               return (ShotEl(d) == kElectric) != PreviousWasElectric(d);
                             },
                             "BATTLE_DLG_1172_2")},
      {Ch::SimuARSystem, DamageTimes([](const Dmg& d) { return Damaging(d) && ShotEl(d) == kNormal; }, "BATTLE_DLG_1173")},
      {Ch::PoisonBurst, DamageUp([](const Dmg& d) { return Damaging(d) && ShotEl(d) == kPoison; }, "BATTLE_DLG_1187")},
      {Ch::ToxicAtk, DamageUp([](const Dmg& d) { return Damaging(d) && d.target->IsExistBuffer(BT::Poison); }, "BATTLE_DLG_1189")},
      {Ch::GhostPower,
       [](Dmg& d) {
         if (!Damaging(d) || !ShotPowered(d) || ShotEl(d) != kGhost) return;
         d.io.m_damage *= 1.0f + A0(d);
         // A lasting side effect inside a calculation: each run that gets past the guards asks for
         // another drop of the attacker's physical defence. Evaluating the same shot twice, for a
         // preview say, is therefore not neutral.
         d.attacker->AddBufferDynamic(BT::DecreasePhysicalDefLv, -1, d.attacker, 1.0f, -1.0f, false, true, 0);
         Tip(d, "BATTLE_DLG_1194");
       }},
      {Ch::BloodthirstyBooster, LowHpDamageUp("BATTLE_DLG_1198")},
      {Ch::SpiritRestrict, DamageUp([](const Dmg& d) { return Damaging(d) && Hp(d) == 1.0f; }, "BATTLE_DLG_1206")},
      {Ch::MerlinFalling, DamageUp(Damaging, "BATTLE_DLG_1208_1")},
      {Ch::MerlinContract, LowHpDamageUp("BATTLE_DLG_1211")},
      {Ch::BugContract, LowHpDamageUp("BATTLE_DLG_1216")},
      {Ch::ThousandMegaThunder, DamageUp([](const Dmg& d) { return SkillEl(d) == kElectric; }, "BATTLE_DLG_293")},
      {Ch::TransformFetter,
       [](Dmg& d) {
         if (SkillEl(d) != kWater || Hp(d) > A0(d)) return;
         // The second parameter is the whole ratio here, unlike in ReleasePower, where it is added
         // to 1.
         d.io.m_damage *= A1(d);
         Tip(d, "BATTLE_DLG_295");
       }},
      {Ch::SteelPunch,
       DamageUp([](const Dmg& d) { return d.skill && Skill::IsPunchType(d.skill->m_id); }, "BATTLE_DLG_288")},
      {Ch::FrozenZone, DamageUp([](const Dmg& d) { return SkillEl(d) == kIce; }, "BATTLE_DLG_289")},
  };
}
const Table<DmgRow>& AttackerRows() {
  // Filled on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const Table<DmgRow> rows = MakeAttackerRows();
  return rows;
}

// The target's tip: its name and the attacker's, shown with no creature.
void TargetTip(Dmg& d, const char* key) { Say(nullptr, key, Name(d.target), Name(d.attacker)); }

[[gnu::cold, gnu::noinline]] Table<DmgRow> MakeTargetRows() {
  // The ability is the target's in these rows, so A0 and A1 read the target's parameters, while Hp
  // and Tip still speak of the attacker. KillingInstinct, RockDragonSoul, MagicWind and CrackThorn
  // have rows in both tables and share one parameter list between the two roles.
  return {
      {Ch::ThickFat,
       [](Dmg& d) {
         if (AnyOf(SkillEl(d), {kIce, kFire})) d.io.m_powerFactor *= 0.5f;
       }},
      {Ch::GrassPelt,
       [](Dmg& d) {
         if (!QVFieldBufferMgr::Instance()->IsExistBuffer(BT::GrassyTerrain)) return;
         // Assigned, not multiplied, so it replaces an earlier defence factor and a second run
         // still leaves 1.5.
         d.io.m_defenceFactor = 1.5f;
         Tip(d, "BATTLE_DLG_246");
       }},
      {Ch::KillingInstinct, [](Dmg& d) { d.io.m_powerFactor *= 1.0f + A1(d); }},
      {Ch::RockDragonSoul,
       [](Dmg& d) {
         // The first parameter is the whole ratio applied to the power factor, and no line is
         // shown.
         if (AnyOf(SkillEl(d), {kFighting, kGround, kSteel, kIce, kDragon, kFairy})) d.io.m_powerFactor *= A0(d);
       }},
      {Ch::IceGuard,
       [](Dmg& d) {
         if (!Damaging(d) || !ConfigPowered(d) || !AnyOf(SkillEl(d), {kRock, kFire, kSteel})) return;
         // The parameter is the share taken away: 0.25 leaves 75 of 100 damage.
         d.io.m_damage *= 1.0f - A0(d);
         TargetTip(d, "BATTLE_DLG_1107_1");
       }},
      {Ch::MagicWind,
       [](Dmg& d) {
         if (!Damaging(d) || !NotStatus(d) || !AnyOf(SkillEl(d), {kElectric, kGrass})) return;
         // Uses the second parameter because the first is the increase this ability gives when its
         // holder attacks.
         d.io.m_damage *= 1.0f - A1(d);
         TargetTip(d, "BATTLE_DLG_1110_2");
       }},
      {Ch::CrackThorn,
       [](Dmg& d) {
         if (!Damaging(d) || !NotStatus(d) || !AnyOf(SkillEl(d), {kFlying, kFairy})) return;
         // Split like MagicWind: the second parameter protects, the first strengthens the holder's
         // own attacks.
         d.io.m_damage *= 1.0f - A1(d);
         TargetTip(d, "BATTLE_DLG_1113_2");
       }},
      {Ch::DragonSkin,
       [](Dmg& d) {
         if (!Damaging(d)) return;
         // Every damaging hit is scaled by a whole ratio, the first parameter for Dragon skills
         // and the second for all others.
         d.io.m_damage *= SkillEl(d) == kDragon ? A0(d) : A1(d);
         Say(nullptr, "BATTLE_DLG_1144", Name(d.target));
       }},
  };
}
const Table<DmgRow>& TargetRows() {
  static const Table<DmgRow> rows = MakeTargetRows();
  return rows;
}

}  // namespace

void QVCharacteristicMgr::ApplyAttackerDamageAbility(const QVAbilityShot& shot, QVCharacterEntity* target,
                                                     QVAbilityDamageInputs& io) {
  // Rows use the attacker and the target without testing them, so both must be present here. A
  // null skill is let through and left to the rows and helpers.
  if (!shot.m_owner || !target) return;
  Dmg d{shot, shot.m_owner, target, shot.m_skill, io, shot.m_owner->GetCharacteristicId(target)};
  RunVoid(AttackerRows(), d.ability, d);
}

// Raises the power factor when the shot has power, its owner is of the Dark type and a holder on
// the field has the effect running. The shot's own element is not read.
void QVCharacteristicMgr::ApplyFierceAtmosphereDamage(const QVAbilityShot& shot, QVAbilityDamageInputs& io) {
  // Only a powered Dark shot is touched: the walk only for one (it reads only).
  if (!shot.m_owner || !IsType(shot.m_owner, kDark) || !(shot.m_skillPower > 0)) return;
  // A cheap test that spares the walk over the combatants when the ability cannot be in play.
  if (!QVHeldAbility::MayBeHeld(FierceAtmosphere)) return;
  // Out of line: mostly nobody holds it.
  [&shot, &io] [[gnu::noinline]] () {
    // The first holder in force decides: the holders are walked in place.
    const bool inForce = QVBattleDataMgr::SharedInstance()->AnyFightingEntity([](const Entity* c) {
      // Holding the ability is not enough; its turn count must still be above 0.
      return c && c->GetCharacteristicId() == FierceAtmosphere && c->m_FierceTurnCount > 0;
    });
    if (inForce) {
      // Applied once however many holders there are: with 0.25 the factor grows by a quarter.
      io.m_powerFactor *= 1.0f + Arg(FierceAtmosphere, 1);
      Say(nullptr, "BATTLE_DLG_1083", Name(shot.m_owner));
    }
  }();
}

// The mirror of the attacker step: the ability is asked of the target with the shot's owner as the
// other side, and a missing side means no change.
void QVCharacteristicMgr::ApplyTargetDamageAbility(const QVAbilityShot& shot, QVCharacterEntity* target,
                                                   QVAbilityDamageInputs& io) {
  if (!shot.m_owner || !target) return;
  Dmg d{shot, shot.m_owner, target, shot.m_skill, io, target->GetCharacteristicId(shot.m_owner)};
  RunVoid(TargetRows(), d.ability, d);
}

void QVCharacteristicMgr::ApplyElectricFieldDamage(const QVAbilityShot& shot, QVAbilityDamageInputs& io) {
  if (shot.m_elementType != kElectric) return;
  // A holder on either side will do, so Electric shots of both sides are strengthened, once and
  // without a line.
  if (!QVBattleDataMgr::SharedInstance()->IsCurrExistCharacteristic(ElectricField, nullptr)) return;
  io.m_powerFactor *= 1.0f + Arg(ElectricField, 0);
}

// Not one of the steps ApplyAbilityDamageInputs runs, so a caller that wants this effect has to
// call it as well.
void QVCharacteristicMgr::ApplyElfSpaceDamage(const QVAbilityShot& shot, const QVCharacterEntity* target,
                                              QVAbilityDamageInputs& io) {
  if (!shot.m_owner || !target || !QVHeldAbility::MayBeHeld(ElfSpace)) return;
  const bool fairyOwner = shot.m_owner->IsContainElementType(kFairy);
  const bool fairyTarget = target->IsContainElementType(kFairy);
  // Only fairies are touched: the field walk only when one takes part.
  if (!fairyOwner && !fairyTarget) return;
  if (!QVBattleDataMgr::SharedInstance()->IsCurrExistCharacteristic(ElfSpace, nullptr)) return;
  // The two changes are independent and can both apply: with 0.2 and 0.1, a fairy hitting a fairy
  // deals 1.2 x 0.9 = 1.08 times the damage.
  if (fairyOwner) io.m_damage *= 1.0f + Arg(ElfSpace, 0);
  if (fairyTarget) io.m_damage *= 1.0f - Arg(ElfSpace, 1);
}

// Runs the steps on one shared set of inputs, each building on the last. The early exit names
// every field ability whose step runs here; a new field step has to be added to it, or it is
// skipped when neither side has an ability.
void QVCharacteristicMgr::ApplyAbilityDamageInputs(const QVAbilityShot& shot, QVCharacterEntity* target,
                                                   QVAbilityDamageInputs& io) {
  // Neither side with an ability and neither field ability held: no step applies.
  if (shot.m_owner && target && shot.m_owner->GetCurrCharacteristicId() == NONE &&
      target->GetCurrCharacteristicId() == NONE && !QVHeldAbility::MayBeHeld(FierceAtmosphere) &&
      !QVHeldAbility::MayBeHeld(ElectricField))
    return;
  // The attacker comes first because some of its rows add to the factor. ColdWave with 0.2 against
  // ThickFat gives (1 + 0.2) x 0.5 = 0.6; the other way round it would be 0.5 + 0.2 = 0.7.
  ApplyAttackerDamageAbility(shot, target, io);
  ApplyFierceAtmosphereDamage(shot, io);
  ApplyTargetDamageAbility(shot, target, io);
  ApplyElectricFieldDamage(shot, io);
}
