#pragma once
// Lookups in the skill table. Every search walks its list in file order and
// the first match wins; "none" is nullptr. The level tables are indexed by
// position, not by their own level fields.

#include <cstdint>
#include <vector>

#include "generated/config/records.h"

namespace ConfigLookup {

using SkillTable = LocalDataProto::QVLocalSkillList;

const LocalDataProto::QVLocalActiveSkillInfo* FindActiveSkill(const SkillTable& table, std::int32_t id);
// The first skill whose study machine is the item id (0: the first that no
// machine teaches).
const LocalDataProto::QVLocalActiveSkillInfo* FindActiveSkillByStudyMachine(const SkillTable& table,
                                                                            std::int32_t itemId);
const LocalDataProto::QVLocalBuffInfo* FindBuff(const SkillTable& table, std::int32_t id);
const LocalDataProto::QVLocalSkillUpgradeValue* FindSkillUpgradeValue(const SkillTable& table, std::int32_t id);

// The combination skill of a bond group.
const LocalDataProto::QVLocalCombineSkillInfo* FindCombineSkillByGroup(const SkillTable& table, std::int32_t groupId);
// The first combination whose first or second partner list holds the species.
const LocalDataProto::QVLocalCombineSkillInfo* FindCombineSkillByCharacter(const SkillTable& table,
                                                                           std::int32_t characterId);

// The grade record of a Z-skill.
const LocalDataProto::QVLocalZMoveInfo* FindZMove(const SkillTable& table, std::int32_t skillId, std::int32_t grade);
// All grade records of a Z-skill in file order; their count is its highest grade.
std::vector<const LocalDataProto::QVLocalZMoveInfo*> ZMoveGrades(const SkillTable& table, std::int32_t skillId);

// The cost of raising a skill from `level` to the next: row level-1, a level
// below 1 counting as 1. Past the end: none, and the out-of-range line is logged.
const LocalDataProto::QVLocalSkillUpgradeCondInfo* SkillUpgradeCond(const SkillTable& table, std::int32_t level);
// Combination level `level` (1 and up) is row level-1; 0 or less, or past the
// end, has no row. The highest combination level is the number of rows.
const LocalDataProto::QVLocalCombineSkillUpgradeInfo* CombineSkillUpgrade(const SkillTable& table, std::int32_t level);

// A buff slot is empty when it has no buff record or one with an id of 0 or less.
bool IsEmptySlot(const LocalDataProto::QVLocalBuffContext::Buff& slot);
// Buffs that a skill's projectiles carry (delivery 2 or 4) rather than the skill itself.
bool IsProjectileBuff(const LocalDataProto::QVLocalBuffInfo& buff);
// The non-empty slots of a skill's buff context, in slot order (none without a context).
std::vector<const LocalDataProto::QVLocalBuffContext::Buff*> SkillBuffSlots(
    const LocalDataProto::QVLocalActiveSkillInfo& skill);

}  // namespace ConfigLookup
