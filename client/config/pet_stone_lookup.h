#pragma once
// Lookups in the pet stone tables (first match in file order unless a list
// of matches is returned). A super stone's level records come in rising
// level order; the level of its last record is its highest level.

#include <cstdint>
#include <vector>

#include "generated/config/records.h"

namespace ConfigLookup {

using PetStoneTables = LocalDataProto::QVLocalPetStoneItemList;

// An ordinary stone by its item id.
const LocalDataProto::QVLocalPetStoneInfo* FindPetStone(const PetStoneTables& tables, std::int32_t itemId);
const LocalDataProto::QVLocalPetStoneAbility* FindPetStoneAbility(const PetStoneTables& tables, std::int32_t abilityId);
// A super stone by its item id.
const LocalDataProto::QVLocalSuperPetStoneInfo* FindSuperPetStone(const PetStoneTables& tables, std::int32_t itemId);
const LocalDataProto::QVLocalSuperPetStoneUpgrade* FindSuperPetStoneUpgrade(const PetStoneTables& tables,
                                                                            std::int32_t petStoneId,
                                                                            std::int32_t level);
// The level record that raises a super stone (by its item id) from `level`:
// the price of the step and the level's abilities; none for an item that is
// no super stone or a level without a record.
const LocalDataProto::QVLocalSuperPetStoneUpgrade* SuperPetStoneStep(const PetStoneTables& tables, std::int32_t itemId,
                                                                     std::int32_t level);
// Every ability of an ability group (a level record's m_petStoneAbilityId), in file order.
std::vector<const LocalDataProto::QVLocalSuperPetStoneAbility*> SuperPetStoneAbilities(const PetStoneTables& tables,
                                                                                       std::int32_t abilityGroupId);
const LocalDataProto::QVLocalSuperPetStoneCondition* FindSuperPetStoneCondition(const PetStoneTables& tables,
                                                                                std::int32_t conditionId);
// The highest level of a super stone; 0 when it has no level record.
std::int32_t SuperPetStoneMaxLevel(const PetStoneTables& tables, std::int32_t petStoneId);
// The smelting cost (the first record); none when the table has none.
const LocalDataProto::QVLocalPetStoneSmeltCost* SmeltCost(const PetStoneTables& tables);

}  // namespace ConfigLookup
