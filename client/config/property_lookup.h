#pragma once
// Row lookups over the property table (first match in file order, unless a
// function says otherwise).

#include <cstdint>
#include <vector>

#include "client/config/creature_lookup.h"

namespace ConfigLookup {

using PropertyTable = LocalDataProto::QVPropertyInfo;

// A creature ability; id 0 is no ability and is not searched for.
const LocalDataProto::QVVxAbilityData* FindAbility(const PropertyTable& t, std::int32_t vxAbilityId);
// The ability found by the item id of its stone.
const LocalDataProto::QVVxAbilityData* FindAbilityByStone(const PropertyTable& t, std::int32_t stoneId);
// The abilities of an ability pool (a species' characteristic key), in file order.
std::vector<const LocalDataProto::QVVxCharacteristicData*> AbilityPool(const PropertyTable& t,
                                                                       std::int32_t zumiId);
const LocalDataProto::QVVxGroupData* FindBond(const PropertyTable& t, std::int32_t groupId);
const LocalDataProto::QVVxGroupSetData* FindBondMembers(const PropertyTable& t, std::int32_t setId);
const LocalDataProto::QVVxGroupUnlockCondData* FindBondUnlock(const PropertyTable& t,
                                                              std::int32_t unlockConditionId);
const LocalDataProto::QVVxGroupAbilityData* FindBondBonus(const PropertyTable& t, std::int32_t groupIncreaseId);
const LocalDataProto::QVVxGroupAbilityCondData* FindBondRequirement(const PropertyTable& t,
                                                                    std::int32_t abilityCondtionId);
const LocalDataProto::QVRoughResearchData* FindRoughStone(const PropertyTable& t, std::int32_t roughId);
// The study column settings: the last row counts; nullptr when there is none.
const LocalDataProto::QVRoughResearchSysData* RoughResearchSettings(const PropertyTable& t);
const LocalDataProto::QVPlayerSkillSysData* FindTalent(const PropertyTable& t, std::int32_t playerSkillId);
const LocalDataProto::QVPlayerSkillData* FindTalentLevel(const PropertyTable& t, std::int32_t playerSkillId,
                                                         std::int32_t level);
// The first reset-price row whose inclusive level range holds `peakLevel`.
const LocalDataProto::QVTopResetCrystal* FindPeakResetPrice(const PropertyTable& t, std::int32_t peakLevel);
const LocalDataProto::QVTopUpgradeAttribute* FindPeakLevel(const PropertyTable& t, std::int32_t level);
const LocalDataProto::QVTopAttributeOnline* FindPeakAttribute(const PropertyTable& t, std::int32_t typeNum);
const LocalDataProto::QVTopTitleItem* FindPeakTitle(const PropertyTable& t, std::int32_t id);

}  // namespace ConfigLookup
