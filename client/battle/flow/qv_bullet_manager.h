#pragma once
// Projectiles of the battle: creating one from its hit record, and the
// per-model offsets that skill and body effects share with spawning.

#include <string>
#include <vector>

#include "generated/config/records.h"
#include "client/battle/flow/qv_bullet.h"

class QVCharacterBuffer;
#include "platform/engine/vector_math.h"

class QVBulletManager {
 public:
  // A projectile object under the target's parent at startPos (local), with
  // `effect` as its shown child when given. A straight flight lasts about
  // 0.3 s whatever the distance; the hit lands by time (QVBullet).
  static engine::GameObject* CreateBullet(engine::GameObject* bulletEff, engine::Vector3 startPos,
                                          QVBullet::Info&& bulletInfo);
  // The same, answering the projectile itself.
  static QVBullet* LaunchBullet(engine::GameObject* bulletEff, engine::Vector3 startPos, QVBullet::Info&& bulletInfo);
  // The two halves of a launch, for a record filled in place: the projectile
  // of a hit on `target` with an empty record (nothing reads it before it is
  // sent), then, the record filled, its start from startPos.
  static QVBullet* MakeBullet(engine::GameObject* bulletEff, QVCharacterEntity* target);
  static void SendBullet(QVBullet& bullet, engine::GameObject* bulletEff, engine::Vector3 startPos);
  // A delayed attack (Future Sight, Doom Desire) strikes: the projectile
  // stored when its skill was used, its damage decided then, flies with no
  // effect object at the target's foot or hit point. False (logged) when the
  // effect holds no stored projectile.
  static bool LaunchStoredAttack(QVCharacterBuffer* delayed, QVCharacterEntity* target);
  // The offset listed for the model, or zero.
  static engine::Vector3 GetBulletOffset(const std::string& modelName,
                                         const std::vector<LocalDataProto::QVCharacterEffectPositionInfo>& list);
};
