#pragma once
// Row lookups over the creature table. Every list is searched in file order
// and the first row whose key matches wins; a group lookup returns every
// matching row in file order. Nothing is created on demand: no match is
// nullptr, an empty group, or the sentinel a function names.

#include <cstdint>
#include <vector>

#include "generated/config/records.h"

namespace ConfigLookup {

template <class T, class Pred>
const T* FindFirst(const std::vector<T>& rows, Pred matches) {
  for (const T& row : rows) {
    if (matches(row)) return &row;
  }
  return nullptr;
}

template <class T, class Pred>
std::vector<const T*> FindAll(const std::vector<T>& rows, Pred matches) {
  std::vector<const T*> found;
  for (const T& row : rows) {
    if (matches(row)) found.push_back(&row);
  }
  return found;
}

using CreatureTable = LocalDataProto::QVLocalCharacterList;

// The sample tables' opening foe (an enemy row): the first battle and the
// city's adventure battle meet it.
inline constexpr std::int32_t kOpeningFoe = 9001;

const LocalDataProto::QVLocalCharacterInfo* FindSpecies(const CreatureTable& t, std::int32_t id);
const LocalDataProto::QVLocalEnemyInfo* FindEnemy(const CreatureTable& t, std::int32_t id);
// The wild enemies (kind 2) of a species; enemies of other kinds are left out.
std::vector<const LocalDataProto::QVLocalEnemyInfo*> WildEnemiesOfSpecies(const CreatureTable& t,
                                                                          std::int32_t petId);

const LocalDataProto::QVLocalCharacterLvExp* FindLevelExp(const CreatureTable& t, std::int32_t lv);
// Experience to leave level `lv`; -1 when the level has no row.
std::int32_t NeedExpOfLevel(const CreatureTable& t, std::int32_t lv);

// The quality-upgrade row of a condition set for one quality grade.
const LocalDataProto::QVLocalCharacterUpgradeCond* FindUpgradeCond(const CreatureTable& t,
                                                                   std::int32_t conditionId,
                                                                   std::int32_t qualityLv);
// The first row of a condition set: the terms of moving to the next stage.
const LocalDataProto::QVLocalCharacterUpgradeCond* FindTransferCond(const CreatureTable& t,
                                                                    std::int32_t conditionId);
const LocalDataProto::QVLocalCharacterImproveCond* FindImproveCond(const CreatureTable& t,
                                                                   std::int32_t conditionId);
const LocalDataProto::QVLocalCharacterStarCond* FindStarCond(const CreatureTable& t, std::int32_t conditionId);
const LocalDataProto::QVLocalCharacterStarUpgradeCntx* FindStarUpgradeCntx(const CreatureTable& t,
                                                                           std::int32_t upgradeId);
// Stat rates of a star count and of a quality grade.
const LocalDataProto::QVLocalCharacterStarUpgradeAbility* FindStarRates(const CreatureTable& t,
                                                                        std::int32_t star);
const LocalDataProto::QVLocalCharacterUpgradeAblityList* FindQualityRates(const CreatureTable& t,
                                                                          std::int32_t qualityLv);
// The part of a stat its level grows: base times rate, times one plus the
// individual value, plus the effort bonus, times the level, times 0.01.
float LevelledStat(float base, float rate, float individual, float effort, float level);
// A creature's maximum HP from its species' base HP, its quality's and
// star's HP rates summed, its individual value (divided by the reset ratio),
// its effort bonus, its level, its HP fix and its flat bonus. The arithmetic
// is 32-bit float in a fixed order, truncated toward zero: every client and
// the server reach the same number.
std::int32_t CreatureMaxHp(float baseHp, float rate, float individual, float effort, float level, float fix,
                           std::int32_t flat);
// The maximum HP of a card of the table's species with no fixes or bonuses,
// with its HP effort bonus and its HP individual value (already divided by
// the reset ratio) if any; 0 for an unknown species.
std::int32_t PlainCreatureMaxHp(const CreatureTable& t, std::int32_t speciesId, std::int32_t level,
                                std::int32_t star, std::int32_t qualityLv, std::int32_t effortBonus = 0,
                                float individual = 0.0f);
const LocalDataProto::QVLocalPersonality* FindPersonality(const CreatureTable& t, std::int32_t personalityId);
const LocalDataProto::QVLocalCharacterEvolutionCond* FindEvolutionCond(const CreatureTable& t,
                                                                       std::int32_t evolutionCondId);
const LocalDataProto::QVLocalCharacterEvoNodeCond* FindEvoNode(const CreatureTable& t, std::int32_t conditionId,
                                                               std::int32_t nodeSort);
std::vector<const LocalDataProto::QVLocalCharacterEvoNodeAbility*> EvoNodeBonuses(
    const CreatureTable& t, std::int32_t nodeUnlockConditionId);
const LocalDataProto::QVLocalCharacterEvoNodeStrenfthenCon* FindEvoNodeStrengthen(
    const CreatureTable& t, std::int32_t nodeStrengthenConditionId);
const LocalDataProto::QVLocalCharacterM2megaCostId* FindMegaCost(const CreatureTable& t, std::int32_t megaCostId);
std::vector<const LocalDataProto::QVLocalCharacterM2megaLvSys*> MegaLevels(const CreatureTable& t,
                                                                           std::int32_t megaStrengthenId);
const LocalDataProto::LocalStarLevelCostInfo* FindCharacteristicUnlockCost(const CreatureTable& t,
                                                                           std::int32_t lvCostId);
std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> GrowSkills(const CreatureTable& t,
                                                                             std::int32_t growSkillId);
std::vector<const LocalDataProto::QVLocalCharacterStudySkillInfo*> StudySkills(const CreatureTable& t,
                                                                               std::int32_t studySkillId);
// Species offered as supplication targets of an exchange kind, in file order.
std::vector<std::int32_t> ExchangeTargets(const CreatureTable& t, std::int32_t changeType);

}  // namespace ConfigLookup
