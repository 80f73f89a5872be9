#include "client/battle/rules/qv_battle_record_limits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "client/battle/rules/qv_battle_ability_stats.h"
#include "platform/engine/log.h"

namespace {

using L = QVBattleRecordLimits;

// Each bound is counted; the log names the fields once per record.
struct Bounder {
  std::string changed;
  template <class T>
  void Int(T& v, T lo, T hi, const char* field) {
    const T c = std::clamp(v, lo, hi);
    if (c == v) return;
    changed += fmt::format(" {} {}->{}", field, v, c);
    v = c;
  }
  // A factor that is not a number counts as unset (0); others stay within ±limit.
  void Float(float& v, float lo, float hi, const char* field) {
    const float c = std::isnan(v) ? 0.0f : std::clamp(v, lo, hi);
    if (c == v) return;
    changed += fmt::format(" {} {}->{}", field, v, c);
    v = c;
  }
  // The record's name (`what` with its arguments) is made only for a line
  // that is written.
  template <class... Args>
  bool Report(std::string_view who, fmt::format_string<Args...> what, Args&&... args) const {
    if (changed.empty()) return false;
    engine::Debug::LogWarning(fmt::format("{}: {} out of range, bounded:{}", who,
                                          fmt::format(what, std::forward<Args>(args)...), changed));
    return true;
  }
};

}  // namespace

bool QVBattleRecordLimits::Clamp(protocol::Card& card, std::string_view who) const {
  Bounder b;
  // 0 is a level not set.
  b.Int(card.level, 0, std::max(1, maxLevel), "level");
  b.Int(card.hp, 0, static_cast<std::int32_t>(kMaxHp), "hp");
  // Counted down by one a use.
  b.Int(card.zSkillPP, 0, INT32_MAX, "zSkillPP");
  for (protocol::Skill& s : card.skills) b.Int(s.pp, 0, INT32_MAX, "pp");
  for (protocol::Ability& a : card.individualAbility) b.Int(a.value, 0, std::max(0, maxIndividual), "individual");
  for (protocol::Ability& a : card.hardAbility) b.Int(a.value, 0, std::max(0, maxEffort), "effort");
  for (auto* f : {&card.robotRatio, &card.hpMaxAdd, &card.physicalDamageAdd, &card.physicalDefenceAdd,
                  &card.specialDamageAdd, &card.specialDefenceAdd, &card.speedAdd, &card.skillStrengthAdd})
    b.Float(*f, -kMaxFactor, kMaxFactor, "factor");
  if (card.abilityFix)
    for (auto* f : {&card.abilityFix->totalDamageFix, &card.abilityFix->totalDefenceFix, &card.abilityFix->totalHpFix})
      b.Float(*f, -kMaxFactor, kMaxFactor, "fix");
  // Multipliers, or (one kind) a flat power bonus.
  for (auto& bond : card.fettersbattleAttributeAdd) b.Float(bond.value, -kMaxStat, kMaxStat, "bond");
  for (auto* v : {&card.hpAddValue, &card.physicalDamageAddValue, &card.physicalDefenceAddValue,
                  &card.specialDamageAddValue, &card.specialDefenceAddValue, &card.speedAddValue,
                  &card.skillStrengthAddValue})
    b.Int(*v, -kMaxStat, kMaxStat, "flat");
  return b.Report(who, "card {}", card.id);
}

bool QVBattleRecordLimits::Clamp(QVBattleAbilityStats& s, std::string_view who) const {
  Bounder b;
  b.Int(s.m_hp, std::int64_t{0}, kMaxHp, "hp");
  for (auto* v : {&s.m_physicalDmg, &s.m_magicalDmg, &s.m_physicalDef, &s.m_magicalDef, &s.m_speed})
    b.Int(*v, 0, kMaxStat, "stat");
  for (auto* f : {&s.m_criticalRate, &s.m_criticalDamage, &s.m_dodge, &s.m_block, &s.m_weaknessAtkRate,
                  &s.m_penetration})
    b.Float(*f, -kMaxFactor, kMaxFactor, "rate");
  b.Int(s.m_lv, 0, std::max(1, maxLevel), "level");
  return b.Report(who, "statistics");
}
