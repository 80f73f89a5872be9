/*
 * Finds a model's offset by linear scan: the first entry of that name decides, and one without a
 * position gives zero.
 */
#include "client/battle/qv_bullet_manager.h"

engine::Vector3 QVBulletManager::GetBulletOffset(
    const std::string& modelName, const std::vector<LocalDataProto::QVCharacterEffectPositionInfo>& list) {
  for (const auto& entry : list) {
    if (entry.m_characterName != modelName) continue;
    if (!entry.m_position) return {};
    return {entry.m_position->x, entry.m_position->y, entry.m_position->z};
  }
  return {};
}
