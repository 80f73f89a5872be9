#include "client/config/property_lookup.h"

namespace ConfigLookup {

using namespace LocalDataProto;

const QVVxAbilityData* FindAbility(const PropertyTable& t, std::int32_t vxAbilityId) {
  if (vxAbilityId == 0) return nullptr;
  return FindFirst(t.m_VxAbilityList, [&](const auto& r) { return r.m_vxAbilityId == vxAbilityId; });
}

const QVVxAbilityData* FindAbilityByStone(const PropertyTable& t, std::int32_t stoneId) {
  return FindFirst(t.m_VxAbilityList, [&](const auto& r) { return r.m_vxAbilityStoneId == stoneId; });
}

std::vector<const QVVxCharacteristicData*> AbilityPool(const PropertyTable& t, std::int32_t zumiId) {
  return FindAll(t.m_QVVxCharacteristicList, [&](const auto& r) { return r.m_zumiId == zumiId; });
}

const QVVxGroupData* FindBond(const PropertyTable& t, std::int32_t groupId) {
  return FindFirst(t.m_VxGroupList, [&](const auto& r) { return r.m_groupId == groupId; });
}

const QVVxGroupSetData* FindBondMembers(const PropertyTable& t, std::int32_t setId) {
  return FindFirst(t.m_VxGroupSetList, [&](const auto& r) { return r.m_setId == setId; });
}

const QVVxGroupUnlockCondData* FindBondUnlock(const PropertyTable& t, std::int32_t unlockConditionId) {
  return FindFirst(t.m_VxGroupUnlockCondList,
                   [&](const auto& r) { return r.m_unlockConditionId == unlockConditionId; });
}

const QVVxGroupAbilityData* FindBondBonus(const PropertyTable& t, std::int32_t groupIncreaseId) {
  return FindFirst(t.m_VxGroupAbilityList, [&](const auto& r) { return r.m_groupIncreaseId == groupIncreaseId; });
}

const QVVxGroupAbilityCondData* FindBondRequirement(const PropertyTable& t, std::int32_t abilityCondtionId) {
  return FindFirst(t.m_VxGroupAbilityCondList,
                   [&](const auto& r) { return r.m_abilityCondtionId == abilityCondtionId; });
}

const QVRoughResearchData* FindRoughStone(const PropertyTable& t, std::int32_t roughId) {
  return FindFirst(t.m_RoughResearchList, [&](const auto& r) { return r.m_roughId == roughId; });
}

const QVRoughResearchSysData* RoughResearchSettings(const PropertyTable& t) {
  return t.m_RoughResearchSysList.empty() ? nullptr : &t.m_RoughResearchSysList.back();
}

const QVPlayerSkillSysData* FindTalent(const PropertyTable& t, std::int32_t playerSkillId) {
  return FindFirst(t.m_PlayerSkillSysList, [&](const auto& r) { return r.m_playerSkillId == playerSkillId; });
}

const QVPlayerSkillData* FindTalentLevel(const PropertyTable& t, std::int32_t playerSkillId, std::int32_t level) {
  return FindFirst(t.m_PlayerSkillList, [&](const auto& r) {
    return r.m_playerSkillId == playerSkillId && r.m_playerSkillLv == level;
  });
}

const QVTopResetCrystal* FindPeakResetPrice(const PropertyTable& t, std::int32_t peakLevel) {
  return FindFirst(t.m_QVTopResetCrystalList,
                   [&](const auto& r) { return r.m_levelOffline <= peakLevel && peakLevel <= r.m_levelOnline; });
}

const QVTopUpgradeAttribute* FindPeakLevel(const PropertyTable& t, std::int32_t level) {
  return FindFirst(t.m_QVTopUpgradeAttribute, [&](const auto& r) { return r.m_level == level; });
}

const QVTopAttributeOnline* FindPeakAttribute(const PropertyTable& t, std::int32_t typeNum) {
  return FindFirst(t.m_QVTopAttributeOnline, [&](const auto& r) { return r.m_typeNum == typeNum; });
}

const QVTopTitleItem* FindPeakTitle(const PropertyTable& t, std::int32_t id) {
  return FindFirst(t.m_QVTopTitleItem, [&](const auto& r) { return r.m_id == id; });
}

}  // namespace ConfigLookup
