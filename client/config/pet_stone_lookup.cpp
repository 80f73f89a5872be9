/*
 * Finds rows of the pet stone tables by linear search and hands back pointers into the caller's
 * tables, copying no record. A shared helper answers the first match or null. A super stone is
 * reached in steps: item id to stone id, stone id and level to a level record, and that record's
 * m_petStoneAbilityId to a group of abilities. The pointers last only as long as the tables stay
 * alive and their lists unchanged.
 */
#include "client/config/pet_stone_lookup.h"

#include <algorithm>

namespace ConfigLookup {
namespace {

template <class T, class Pred>
const T* First(const std::vector<T>& list, Pred pred) {
  const auto it = std::find_if(list.begin(), list.end(), pred);
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

const LocalDataProto::QVLocalPetStoneInfo* FindPetStone(const PetStoneTables& tables, std::int32_t itemId) {
  return First(tables.m_petStoneList, [=](const auto& s) { return s.m_petStoneItemId == itemId; });
}

const LocalDataProto::QVLocalPetStoneAbility* FindPetStoneAbility(const PetStoneTables& tables,
                                                                  std::int32_t abilityId) {
  return First(tables.m_petStoneAbilityList, [=](const auto& a) { return a.m_petStoneAbilityId == abilityId; });
}

const LocalDataProto::QVLocalSuperPetStoneInfo* FindSuperPetStone(const PetStoneTables& tables, std::int32_t itemId) {
  return First(tables.m_superPetStoneList, [=](const auto& s) { return s.m_superPetStoneItem == itemId; });
}

const LocalDataProto::QVLocalSuperPetStoneUpgrade* SuperPetStoneStep(const PetStoneTables& tables, std::int32_t itemId,
                                                                     std::int32_t level) {
  // An item id is not a stone id: item 301 may belong to stone 7, and the level records are keyed
  // by 7. An item with no super stone ends in null before its stone id is read.
  const auto* stone = FindSuperPetStone(tables, itemId);
  return stone ? FindSuperPetStoneUpgrade(tables, stone->m_petStoneId, level) : nullptr;
}

const LocalDataProto::QVLocalSuperPetStoneUpgrade* FindSuperPetStoneUpgrade(const PetStoneTables& tables,
                                                                            std::int32_t petStoneId,
                                                                            std::int32_t level) {
  return First(tables.m_superPetStoneUpgradeList,
               [=](const auto& u) { return u.m_petStoneId == petStoneId && u.m_upgradeLv == level; });
}

std::vector<const LocalDataProto::QVLocalSuperPetStoneAbility*> SuperPetStoneAbilities(const PetStoneTables& tables,
                                                                                       std::int32_t abilityGroupId) {
  std::vector<const LocalDataProto::QVLocalSuperPetStoneAbility*> abilities;
  for (const auto& a : tables.m_superPetStoneAbilityList) {
    // Here m_petStoneId holds an ability group, not a stone id. No match leaves the vector empty.
    if (a.m_petStoneId == abilityGroupId) abilities.push_back(&a);
  }
  return abilities;
}

const LocalDataProto::QVLocalSuperPetStoneCondition* FindSuperPetStoneCondition(const PetStoneTables& tables,
                                                                                std::int32_t conditionId) {
  return First(tables.m_superPetStoneConditionList, [=](const auto& c) { return c.m_suitCondition == conditionId; });
}

std::int32_t SuperPetStoneMaxLevel(const PetStoneTables& tables, std::int32_t petStoneId) {
  const auto& list = tables.m_superPetStoneUpgradeList;
  // Searching from the back finds the stone's last record without comparing levels: records stored
  // as 3, then 1 answer 1.
  const auto it = std::find_if(list.rbegin(), list.rend(), [=](const auto& u) { return u.m_petStoneId == petStoneId; });
  return it == list.rend() ? 0 : it->m_upgradeLv;
}

const LocalDataProto::QVLocalPetStoneSmeltCost* SmeltCost(const PetStoneTables& tables) {
  // front() on an empty vector is undefined, hence the test first.
  return tables.m_petStoneSmeltCostList.empty() ? nullptr : &tables.m_petStoneSmeltCostList.front();
}

}  // namespace ConfigLookup
