// The damage formula. Single precision throughout, and the product is formed
// in exactly the grouping written below: two clients must agree bit for bit.

#include <algorithm>
#include <cmath>
#include <string>

#include "client/battle/flow/qv_attack_cntx.h"
#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

using Ch = QVCharacteristicIds;
using E = QVVXElementTypes;
using Mode = QVSkillInfo::MoveMode;
using S = QVSkillIds;

namespace {

float A(int32_t ability, std::size_t i) { return QVCharacteristicMgr::GetCharacteristicSpeArg(ability, i); }

void Show(const char* key, const QVCharacterEntity* a, QVCharacterEntity* about = nullptr) {
  QVGameUtils::ShowBattleTips(uikit::Localization::Format(key, a->MarkupName()), about);
}
void Show2(const char* key, const QVCharacterEntity* a, const QVCharacterEntity* b, QVCharacterEntity* about = nullptr) {
  QVGameUtils::ShowBattleTips(uikit::Localization::Format(key, a->MarkupName(), b->MarkupName()), about);
}

// In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float RoundEven(float v) { return std::nearbyint(v); }

// A missing creature, or one without a side, counts as no fainted creatures.
int32_t FaintedOnSide(const QVCharacterEntity* c) {
  const QVBattlePlayerEntity* side = c ? c->GetPlayerEntity() : nullptr;
  return side ? static_cast<int32_t>(side->GetDeathEntitys().size()) : 0;
}

// Modes 112 to 117 in pairs (damage, then heal): the fainted creatures on the
// target's side, on the attacker's, or on both.
float FaintedForMode(int32_t mode, const QVCharacterEntity* attacker, const QVCharacterEntity* target) {
  // Integer division joins each pair: 112 and 113 give 0, 114 and 115 give 1. Everything else
  // lands in the last branch, so callers must pass only 112 to 117.
  switch ((mode - 112) / 2) {
    case 0: return static_cast<float>(FaintedOnSide(target));
    case 1: return static_cast<float>(FaintedOnSide(attacker));
    default: return static_cast<float>(FaintedOnSide(target) + FaintedOnSide(attacker));
  }
}

// heal(x): current HP plus x rounded half to even, display updated, faint check on.
void Heal(QVCharacterEntity* c, float x) {
  // A heal past any HP there can be (or not a number) is capped, not converted.
  constexpr float kMost = 1e15f;
  const float r = RoundEven(x);
  // The self-comparison fails only for a value that is not a number, which heals 0. The clamp has
  // to come before the conversion, because converting a float outside the range of int64 is
  // undefined.
  const int64_t amount = !(r == r) ? 0 : static_cast<int64_t>(std::clamp(r, -kMost, kMost));
  c->SetCurrHp(c->GetCurrHp() + amount, true, true);
}

// p / 100 for p drawn from round(lo x 100) .. round(hi x 100).
float DrawWave(float lo, float hi) {
  // Bounds of 0.85 and 1.2 ask for a draw between 85 and 120, and a draw of 90 returns 0.9.
  // Rounding keeps a product that falls just short of a whole number from losing a step.
  const int32_t p = QVGameUtils::RandomRange(static_cast<int32_t>(RoundEven(lo * 100)),
                                             static_cast<int32_t>(RoundEven(hi * 100)));
  return static_cast<float>(p) / 100.0f;
}

bool IsMultiple(int32_t level, float divisor) {
  // The divisor is rounded before use, and one that rounds to 0 matches no level instead of
  // dividing by zero.
  const int32_t d = static_cast<int32_t>(RoundEven(divisor));
  return d != 0 && level % d == 0;
}

int32_t CardLevel(const QVCharacterEntity* c) { return c->m_cardInfo ? c->m_cardInfo->level : c->GetLv(); }

}  // namespace

// The attacker's ability acts first, then the target's, then the product is formed and a Z skill,
// Final Gambit and the held item change the result. The ability cases write their changes into the
// context, so a second call with the same context would apply them twice.
[[gnu::hot]] float QVBattleDataMgr::CalcDamage(QVAttackCntx& cntx, std::string& tipStr) {
  tipStr.clear();
  QVCharacterEntity* attacker = cntx.m_attackerEntity;
  QVCharacterEntity* target = cntx.m_targetEntity;
  QVSkillInfo* skill = cntx.m_attackSkillInfo;
  if (!attacker || !target || !skill) {
    engine::Debug::LogError("CalcDamage without attacker, target or skill");
    return 0;
  }
  float e = QVVXElementCntx::GetElementFactor(attacker, skill, target);
  // Drawn before the zero-power return, so a hit without power uses up a draw too. Moving it below
  // that return would shift every later draw of the stream.
  const int32_t r = QVGameUtils::RandomRange(85, 100);
  const float p = cntx.m_isPursuit ? 2.0f : 1.0f;
  // The skill in use can differ from the projectile's skill and can be missing. The id falls back
  // to the projectile's skill, but Fur Coat below does nothing without a skill in use.
  const QVSkillInfo* inUse = attacker->GetCurrUseSkillInfo().get();
  const int32_t inUseId = inUse ? inUse->m_id : skill->m_id;

  switch (const int32_t ability = attacker->GetCharacteristicId()) {
    case Ch::TintedLens:
      // A factor of 0.5 becomes 1 and 0.25 becomes 0.5. An immunity of 0 is left out and stays 0.
      if (e > 0 && e < 1) {
        e = e + e;
        tipStr = uikit::Localization::Format("BATTLE_DLG_122", attacker->MarkupName());
        cntx.m_tipAbout = attacker;
      }
      break;
    case Ch::Kill:
      if (skill->m_classType != static_cast<int32_t>(QVSkillInfo::ClassType::E_STATUS) &&
          target->GetHpLeftPercent() < A(ability, 0)) {
        // The argument is the bonus alone, so 0.3 makes the power 1.3 times as large.
        cntx.m_skillPower = cntx.m_skillPower * (A(ability, 1) + 1);
        Show("BATTLE_DLG_1046_1", attacker);
      }
      break;
    case Ch::ForceRestraint:
      if (e > 1 && cntx.m_skillPower > 0) {
        cntx.m_skillPower = cntx.m_skillPower * (A(ability, 0) + 1);
        Show("BATTLE_DLG_1048_1", attacker);
      }
      break;
    case Ch::SwiftPower:
      if (e >= 2) {
        Show("BATTLE_DLG_1139", attacker);
        cntx.m_damage = cntx.m_damage * (A(ability, 0) + 1);
      }
      break;
    default:
      break;
  }

  // Taken after the attacker's ability and before the target's, so the armour cases judge the hit
  // as the attacker left it and announce nothing for one that does no damage.
  const bool hurts = cntx.m_damage > 0 && cntx.m_skillPower > 0;
  switch (const int32_t ability = target->GetCharacteristicId(attacker)) {
    case Ch::VineArmor:
      if (e > 1 && hurts) {
        // The cut is argument 1 here, while the armours below keep theirs in argument 0. A cut of
        // 0.25 leaves 0.75 of the damage.
        cntx.m_damage = cntx.m_damage * (1 - A(ability, 1));
        Show2("BATTLE_DLG_1096_1", target, attacker);
      }
      break;
    case Ch::WindArmor:
    case Ch::StealBody:
    case Ch::KeelArmor:
      if (hurts) {
        cntx.m_damage = cntx.m_damage * (1 - A(ability, 0));
        const char* key = ability == Ch::WindArmor   ? "BATTLE_DLG_1097_1"
                          : ability == Ch::StealBody ? "BATTLE_DLG_1101_1"
                                                     : "BATTLE_DLG_1180";
        Show2(key, target, attacker, ability == Ch::KeelArmor ? target : nullptr);
      }
      break;
    case Ch::Filter:
    case Ch::SolidRock:
      // Works on the element factor itself: 2 becomes 1.5, which also falls below the threshold
      // for the restrained flag at the end.
      if (e > 1) {
        e = e * 0.75f;
        tipStr = uikit::Localization::Format(ability == Ch::Filter ? "BATTLE_DLG_123" : "BATTLE_DLG_126",
                                             attacker->MarkupName());
        cntx.m_tipAbout = attacker;
      }
      break;
    case Ch::FurCoat:
      if (inUse && inUse->m_classType == static_cast<int32_t>(QVSkillInfo::ClassType::E_PHYSICAL)) {
        e = e * 0.5f;
        tipStr = uikit::Localization::Format("BATTLE_DLG_232", target->MarkupName());
        cntx.m_tipAbout = target;
      }
      break;
    case Ch::ForestShield:
      // A cap, not a multiplier: the factor is lowered to the argument and never raised to it.
      if ((skill->m_elementType == E::E_FIRE || skill->m_elementType == E::E_ICE) && e > A(ability, 0)) {
        e = A(ability, 0);
        Show("BATTLE_DLG_1147", target);
      }
      break;
    case Ch::DarkSpace:
      if (e >= 2) {
        Show("BATTLE_DLG_298", target);
        // This argument is the share that remains, not the share cut: 0.75 leaves three quarters.
        cntx.m_damage = cntx.m_damage * A(ability, 1);
      }
      break;
    default:
      break;
  }

  // Leaves before the Z skill, the held item and the restrained flag. Final Gambit passes because
  // its damage comes from the attacker's HP, not from power.
  if (cntx.m_skillPower == 0 && inUseId != S::FinalGambit) return 0;

  // A defence of 0 or less (a data error or a zeroed stat) counts as 1
  // rather than dividing by zero.
  const float def = cntx.m_targetDef > 0 ? cntx.m_targetDef : 1.0f;
  // Missing records add 0. With both missing the whole product is 0, and only what is added
  // afterwards can do damage.
  const float growth = (attacker->m_qualityAblity ? attacker->m_qualityAblity->m_phyDmg : 0.0f) +
                       (attacker->m_starAblity ? attacker->m_starAblity->m_physicalAtkRate : 0.0f);
  // In 64 bits: the same value for every level the tables allow, and no
  // overflow for one they do not.
  const float level = static_cast<float>(2 * std::int64_t{cntx.m_attackerLv} + 10) * 0.004f;
  const float factors = p * ((static_cast<float>(r) * 0.01f) * (e * ((cntx.m_criticalFactor * cntx.m_stab) * cntx.m_otherFactor)));
  // With power 80, damage and defence both 100, level 50 and a growth of 2, this is (80 * 0.44 +
  // 2) * 2 * 0.5 = 37.2. A draw of 90, an element factor of 2 and a same-element factor of 1.5
  // make the other part 2.7, so the damage is about 100.4.
  const float base = ((cntx.m_skillPower * ((cntx.m_damage / def) * level)) + 2) * growth * 0.5f;
  float d = factors * base;

  if (skill->m_skillType == static_cast<int32_t>(QVSkillInfo::SkillType1::E_Z_SKILL)) {
    DisposeZSkill(cntx, d);
  } else if (inUseId == S::FinalGambit) {
    // Replaces the product, so the element factor and the draw no longer count. The HP must be
    // read before the next line sets it to 0.
    d = static_cast<float>(static_cast<int32_t>(attacker->GetCurrHp()));
    attacker->SetCurrHp(0, true, false);
  }
  // The item's addition is worked out from the damage as the Z skill or Final Gambit left it, so
  // the heals of a Z skill do not include it.
  d = d + (attacker->m_equipmentItemInfo ? QVCharacterEntity::EquipmentDamageAdd(d, attacker, target) : 0.0f);
  // Judged on the factor after both abilities, not on the one first looked up.
  if (e >= 2) cntx.m_isRestrained = true;
  return d;
}

// Reads and changes the damage in place. Only the first mode of the skill counts; depending on it
// the damage changes, the attacker heals by a share of it, or HP is set directly.
void QVBattleDataMgr::DisposeZSkill(QVAttackCntx& cntx, float& d) {
  QVSkillInfo* skill = cntx.m_attackSkillInfo;
  QVCharacterEntity* attacker = cntx.m_attackerEntity;
  QVCharacterEntity* target = cntx.m_targetEntity;
  if (!skill || !attacker || !target) return;
  if (skill->m_modeList.empty()) {
    engine::Debug::LogError("DisposeZSkill: skill " + std::to_string(skill->m_id) + " has no mode");
    return;
  }
  const int32_t mode = skill->m_modeList.front();
  const auto& args = skill->m_modeArgsList;
  // The counts match what the cases below read; 103 and 104 need no argument. A known mode with
  // too few arguments is logged and leaves the damage as it was, and so does an unknown mode,
  // without a log.
  const std::size_t needs = mode == 106 ? 3 : (mode == 102 || mode == 105 || mode == 111 || mode >= 126) ? 2 : 1;
  if (mode >= 100 && mode <= 128 && mode != 103 && mode != 104 && args.size() < needs) {
    engine::Debug::LogError("DisposeZSkill: skill " + std::to_string(skill->m_id) + " mode " + std::to_string(mode) +
                            " lacks arguments");
    return;
  }
  const float a0 = args.size() > 0 ? args[0] : 0.0f;
  const float a1 = args.size() > 1 ? args[1] : 0.0f;
  const float a2 = args.size() > 2 ? args[2] : 0.0f;
  // Read before any case changes HP, so the cases work with the state before this hit.
  const float targetHp = static_cast<float>(target->GetCurrHp());
  const float targetMax = static_cast<float>(target->GetDefaultHp());
  // Widened before the subtraction so that extreme levels cannot overflow. A gap of 0 or less
  // switches modes 109 and 110 off.
  const float levelGap = static_cast<float>(std::int64_t{CardLevel(attacker)} - CardLevel(target));
  const auto& source = QVBattleCreatureSource::Current();
  // A lambda, so the totals are worked out only for modes 118 and 119. Without both cards the gap
  // is 0 and those modes do nothing.
  auto statGap = [&]() -> float {
    if (!attacker->m_cardInfo || !target->m_cardInfo) return 0;
    return static_cast<float>(source.GetLocalAbilityTotal(*attacker->m_cardInfo) -
                              source.GetLocalAbilityTotal(*target->m_cardInfo));
  };
  switch (mode) {
    case 100:
      // A target at 150 of 200 HP with an argument of 0.5 takes 25 more.
      d += std::trunc((targetMax - targetHp) * a0);
      break;
    case 101:
      d += std::trunc(targetHp * a0);
      break;
    case 102: {
      // Both fractions are read before either HP is set, or the second would come from the first
      // one's new value. With the attacker at 20%, the target at 80% and arguments 0.5 and 0.1,
      // the attacker goes to 40% of its own maximum and the target to 30%. The damage stays as it
      // was.
      const float targetFraction = target->HpPercent();
      const float attackerFraction = attacker->HpPercent();
      attacker->SetCurrHp(static_cast<int64_t>(targetFraction * a0 * static_cast<float>(attacker->GetDefaultHp())),
                          true, true);
      target->SetCurrHp(static_cast<int64_t>(std::min(1.0f, attackerFraction + a1) * targetMax), true, true);
      break;
    }
    case 103:
      // Only the latest entry counts, not the sum.
      if (!target->InjuryList().empty()) d += target->InjuryList().back().InjuryValue;
      break;
    case 104:
      d += static_cast<float>(attacker->m_reActDamages);
      break;
    case 105:
      // The factor is rounded to a whole number, ties to even, so 1.5 doubles the damage.
      if (IsMultiple(CardLevel(target), a0)) d = RoundEven(a1) * d;
      break;
    case 106:
      // The divisor is argument 1 here, not argument 0 as in mode 105. Argument 2 is the share
      // healed on a multiple and argument 0 the share otherwise, neither of them rounded.
      Heal(attacker, (IsMultiple(CardLevel(target), a1) ? a2 : a0) * d);
      break;
    case 107:
      // With an argument of 1 an attacker at 25% HP adds 75% of the damage, and one at full HP
      // adds nothing.
      d += a0 * ((1 - attacker->HpPercent()) * d);
      break;
    case 108:
      Heal(attacker, a0 * ((1 - attacker->HpPercent()) * d));
      break;
    case 109:
      if (levelGap > 0) d += a0 * (levelGap * d);
      break;
    case 110:
      if (levelGap > 0) Heal(attacker, a0 * (levelGap * d));
      break;
    case 111:
      // A target below the threshold takes exactly its remaining HP, even where the damage was
      // higher. The heal comes second so that it uses the replaced figure.
      if (target->HpPercent() < a1) d = targetHp;
      Heal(attacker, a0 * d);
      break;
    case 112:
    case 114:
    case 116:
      d += a0 * (FaintedForMode(mode, attacker, target) * d);
      break;
    case 113:
    case 115:
    case 117:
      Heal(attacker, a0 * (FaintedForMode(mode, attacker, target) * d));
      break;
    case 118:
      if (statGap() > 0) d += a0 * (statGap() * d);
      break;
    case 119:
      if (statGap() > 0) Heal(attacker, a0 * (statGap() * d));
      break;
    case 120:
      // One is taken off the attacker's count, so a count of 3 with an argument of 0.1 adds 20%.
      // Mode 122 uses the target's count in full.
      d += (a0 * d) * static_cast<float>(attacker->m_battleTurnCount - 1);
      break;
    case 121:
      Heal(attacker, static_cast<float>(attacker->m_battleTurnCount - 1) * (a0 * d));
      break;
    case 122:
      d += (a0 * d) * static_cast<float>(target->m_battleTurnCount);
      break;
    case 123:
      Heal(attacker, static_cast<float>(target->m_battleTurnCount) * (a0 * d));
      break;
    case 124:
      d += (a0 * d) * static_cast<float>(m_staTurnCount - 1);
      break;
    case 125:
      Heal(attacker, static_cast<float>(m_staTurnCount - 1) * (a0 * d));
      break;
    case 126:
      // Modes 126 to 128 take a further draw, after the one for the 85 to 100 spread. This one
      // scales the damage; the other two add a share of the target's maximum or current HP.
      d = d * DrawWave(a0, a1);
      break;
    case 127:
      d += DrawWave(a0, a1) * targetMax;
      break;
    case 128:
      d += DrawWave(a0, a1) * targetHp;
      break;
    default:
      break;
  }
}
