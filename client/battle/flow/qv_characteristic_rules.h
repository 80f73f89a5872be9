#pragma once
// The small steps every ability rule is written in: read an argument, roll
// a chance, raise or lower a stage, give a status, heal or lose HP, announce.
// Each hook is a table keyed by ability id whose rows are built from these,
// so a row reads as the rule and its draws happen in the order written.
// Internal to the ability hooks.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "platform/uikit/localization.h"

namespace qv_ability {

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;
using Entity = QVCharacterEntity;

// Stat-stage kinds in the order of the stage-change buff types.
enum Stat : std::int32_t { kAtk = 0, kDef, kSpA, kSpD, kSpe, kCrit, kEva, kAcc };

// Elements by chart number.
enum Element : std::int32_t {
  kNormal = 0, kFighting, kFlying, kPoison, kGround, kRock, kBug, kGhost, kSteel,
  kFire, kWater, kGrass, kElectric, kPsychic, kIce, kDragon, kDark, kFairy,
};

// Argument `i` of the ability (0, logged, when its record lacks it).
inline float Arg(std::int32_t ability, std::size_t i) { return QVCharacteristicMgr::GetCharacteristicSpeArg(ability, i); }
// One draw: true when the chance comes up.
inline bool Chance(float p) { return QVGameUtils::ProbabilityHappend(p); }
// One draw: an even choice.
inline bool Coin() { return QVGameUtils::ProbabilityHappend(0.5f); }

// A stage change of n (negative lowers) as a buff; the holder is the
// creator unless one is named. Rate 1, so it draws nothing.
inline void Stage(Entity* who, Stat stat, std::int32_t n, Entity* creator = nullptr) {
  if (!who || n == 0) return;
  const std::int32_t base = n > 0 ? BT::IncreasePhysicalAtkLv : BT::DecreasePhysicalAtkLv;
  const std::int32_t type = base + static_cast<std::int32_t>(stat);
  who->AddBufferDynamic(type, -1, creator ? creator : who, 1.0f, static_cast<float>(n), false, true, 0);
}
inline void Raise(Entity* who, Stat stat, std::int32_t n = 1, Entity* creator = nullptr) { Stage(who, stat, n, creator); }
inline void Lower(Entity* who, Stat stat, std::int32_t n = 1, Entity* creator = nullptr) { Stage(who, stat, -n, creator); }

// A status condition (value 0, duration -1 unless turns are given).
inline void Give(Entity* who, std::int32_t buffType, Entity* creator, std::int32_t turns = -1) {
  if (who) who->AddBufferDynamic(buffType, turns, creator, 1.0f, 0.0f, false, true, 0);
}

// HP changes through the combatant's HP pipeline with every check on.
inline void Heal(Entity* who, double amount) {
  if (who) who->AddCurrHp(static_cast<std::int64_t>(amount), true, true, true);
}
inline void Lose(Entity* who, double amount) {
  if (who) who->AddCurrHp(-static_cast<std::int64_t>(amount), true, true, true);
}
inline double MaxHp(const Entity* who) { return static_cast<double>(who->GetDefaultHp()); }

inline const std::string& Name(const Entity* who) {
  static const std::string kNone;
  return who ? who->m_characterName : kNone;
}

// One battle-log line: the key's localised text filled with the arguments,
// shown with the creature (or none).
template <class... A>
void Say(Entity* shown, std::string_view key, const A&... args) {
  QVGameUtils::ShowBattleTips(uikit::Localization::Format(key, args...), shown);
}
// The usual announcement: the key filled with the creature's name.
inline void Announce(Entity* who, std::string_view key) { Say(who, key, Name(who)); }

// Skill facts.
inline bool HasMode(const QVSkillInfo* skill, std::int32_t mode) {
  if (!skill) return false;
  for (std::int32_t m : skill->m_modeList)
    if (m == mode) return true;
  return false;
}
inline bool IsContact(const QVSkillInfo* skill) { return HasMode(skill, 5); }
inline std::int32_t SkillElement(const QVSkillInfo* skill) { return skill ? skill->m_elementType : -1; }
inline bool IsStatusSkill(const QVSkillInfo* skill) {
  return skill && skill->m_classType == static_cast<std::int32_t>(QVSkillInfo::ClassType::E_STATUS);
}
inline bool AnyOf(std::int32_t value, std::initializer_list<std::int32_t> set) {
  for (std::int32_t v : set)
    if (v == value) return true;
  return false;
}
// The creature's first or second element is `e`.
inline bool IsType(const Entity* who, std::int32_t e) {
  return who && (who->GetElement1() == e || who->GetElement2() == e);
}
inline bool HasSubstitute(const Entity* who) { return who && who->IsExistBuffer(BT::Substitute); }

// Living fighting enemies of the creature, team-mates excluded.
QVCombatantList FightingEnemies(const Entity* who);
// The opponents Trace, Download and the other entry checks look at.
QVCombatantList Opponents(const Entity* who);
// Appends the abilities of `who`'s fighting enemies, in fighting order.
void AppendEnemyAbilities(const Entity& who, std::vector<std::int32_t>& out);
void SetDelayNextRound();

// Combatant steps the ability rules use that the combatant does not have yet.
bool IsNeedToTrace(const Entity* who);
bool IsTriggerBerserk(const Entity* who);
void ChangeCurrCharacteristicIdByTrace(Entity* who, std::int32_t ability);
// One of the eight stages chosen by RandomRange(0, 7), by n stages.
void RandomAllAbilityLv(Entity* who, bool raise, std::int32_t n);

// A hook's rows: the ability id to the rule.
template <class Fn>
using Table = std::unordered_map<std::int32_t, std::function<Fn>>;

// Runs the row of `ability` when there is one; `fallback` otherwise. No
// table has a row for no ability, the usual ask: it is answered without a
// look-up.
template <class Fn, class R, class... A>
R Run(const Table<Fn>& table, std::int32_t ability, R fallback, A&&... args) {
  if (ability == Ch::NONE) return fallback;
  const auto it = table.find(ability);
  if (it == table.end()) return fallback;
  return it->second(std::forward<A>(args)...);
}
template <class Fn, class... A>
void RunVoid(const Table<Fn>& table, std::int32_t ability, A&&... args) {
  if (ability == Ch::NONE) return;
  const auto it = table.find(ability);
  if (it != table.end()) it->second(std::forward<A>(args)...);
}

}  // namespace qv_ability
