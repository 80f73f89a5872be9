#pragma once
// Projectiles of the battle. So far only the per-model offsets that skill
// and body effects share with projectile spawning.

#include <string>
#include <vector>

#include "generated/config/records.h"
#include "platform/engine/vector_math.h"

class QVBulletManager {
 public:
  // The offset listed for the model, or zero.
  static engine::Vector3 GetBulletOffset(const std::string& modelName,
                                         const std::vector<LocalDataProto::QVCharacterEffectPositionInfo>& list);
};
