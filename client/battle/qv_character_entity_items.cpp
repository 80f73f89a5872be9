// The held item as the statistics and the grounding rule see it. The item's
// own battle rules (bonuses by kind, suppression by Magic Room, Embargo,
// Knock Off or an opponent's item) are the held-item rules' to fill in; here
// an item counts as working when it has a battle effect, and gives no bonus.

#include "client/battle/qv_character_entity.h"
#include "platform/engine/log.h"

namespace {
constexpr int32_t E_ADD_ATK_SATK_AND_EMM_EQUIPMENT = 22;
}

const LocalDataProto::QVLocalItemInfo* QVCharacterEntity::GetWorkingEquipment() const {
  if (!m_equipmentItemInfo || !m_equipmentItemInfo->m_equipEffectInfo) return nullptr;
  return &*m_equipmentItemInfo;
}

int32_t QVCharacterEntity::GetEquipmentType() const {
  const LocalDataProto::QVLocalItemInfo* item = GetWorkingEquipment();
  return item ? item->m_equipEffectInfo->m_equipmentType : 0;
}

bool QVCharacterEntity::IsExistInvalidEqItem() const {
  if (!m_equipmentItemInfo) return false;
  if (!m_equipmentItemInfo->m_equipEffectInfo) {
    engine::Debug::LogError("IsExistInvalidEqItem: item " + std::to_string(m_equipmentItemInfo->m_id) +
                            " has no equipment effect");
    return false;
  }
  return m_equipmentItemInfo->m_equipEffectInfo->m_equipmentType == E_ADD_ATK_SATK_AND_EMM_EQUIPMENT;
}

float QVCharacterEntity::GetEquipmentAbilityIncPercent(int32_t /*incType*/) const { return 0; }
int32_t QVCharacterEntity::GetEquipmentAbilityIncLv(int32_t /*incType*/) const { return 0; }
float QVCharacterEntity::GetSecondCharacteristicAddVal(AbilityLevelType /*abType*/) const { return 0; }
float QVCharacterEntity::GetEqupmentBuffAddAbVal(int32_t /*incType*/) const { return 0; }
