/*
 * Creates projectiles under their target's parent and sets the distance and speed that time their
 * flight. LaunchBullet fixes the order: MakeBullet finds or creates the game object, the hit
 * record is moved in, and SendBullet then reads that record. LaunchStoredAttack sends a copy of a
 * record kept on a status effect through the same path. Projectiles that show nothing share one
 * object per parent, so code that moves or destroys a projectile's object must check
 * m_sharesObject first.
 */
#include "client/battle/flow/qv_bullet_manager.h"

#include <cmath>
#include <vector>

#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "platform/engine/log.h"

engine::Vector3 QVBulletManager::GetBulletOffset(
    const std::string& modelName, const std::vector<LocalDataProto::QVCharacterEffectPositionInfo>& list) {
  for (const auto& entry : list) {
    // The first entry with the model's name decides: if it has no position the offset is zero, and
    // later entries of the same name are not tried.
    if (entry.m_characterName != modelName) continue;
    if (!entry.m_position) return {};
    return {entry.m_position->x, entry.m_position->y, entry.m_position->z};
  }
  return {};
}

engine::GameObject* QVBulletManager::CreateBullet(engine::GameObject* bulletEff, engine::Vector3 startPos,
                                                  QVBullet::Info&& bulletInfo) {
  return LaunchBullet(bulletEff, startPos, std::move(bulletInfo))->gameObject();
}

namespace {

// The object the projectiles shown nowhere share under `parent`, made on first
// use; one per parent, for as long as it lives (a parent's end is its end).
engine::GameObject* SharedHolder(engine::GameObject* parent) {
  // Holding handles instead of pointers lets a holder that went away with its parent read as null;
  // the search erases such entries as it passes them.
  static auto* held = new std::vector<engine::Handle<engine::GameObject>>();
  for (auto at = held->begin(); at != held->end();) {
    engine::GameObject* holder = at->Get();
    if (!holder) {
      at = held->erase(at);
    } else if (holder->parent() == parent) {
      return holder;
    } else {
      ++at;
    }
  }
  engine::GameObject* holder = engine::GameObject::Create("NoneSolidBullets", parent);
  held->emplace_back(holder);
  return holder;
}

}  // namespace

QVBullet* QVBulletManager::LaunchBullet(engine::GameObject* bulletEff, engine::Vector3 startPos,
                                        QVBullet::Info&& bulletInfo) {
  // The target is read before the record is moved from on the next line, so these two steps cannot
  // be swapped.
  QVBullet* bullet = MakeBullet(bulletEff, bulletInfo.m_targetEntity);
  bullet->SetInfo(std::move(bulletInfo));
  SendBullet(*bullet, bulletEff, startPos);
  return bullet;
}

[[gnu::hot]] QVBullet* QVBulletManager::MakeBullet(engine::GameObject* bulletEff, QVCharacterEntity* target) {
  engine::GameObject* parent = nullptr;
  if (target) {
    if (engine::GameObject* go = target->gameObject()) parent = go->parent();
  }
  // With nothing to show, a projectile needs no object of its own.
  const bool shared = !bulletEff && parent && !QVCharacterEntity::s_showsEffects;
  // Without a target, or when its object has no parent, the projectile gets its own object with a
  // null parent, even if nothing is shown.
  engine::GameObject* object = shared ? SharedHolder(parent) : engine::GameObject::Create("NoneSolidBullet", parent);
  // A projectile has no hook that runs on adding it: its start is placed here.
  QVBullet* bullet = object->AddComponent<QVBullet>();
  bullet->m_sharesObject = shared;
  return bullet;
}

void QVBulletManager::SendBullet(QVBullet& bullet, engine::GameObject* bulletEff, engine::Vector3 startPos) {
  // A shared object stays where it is, because other projectiles are riding on it.
  if (!bullet.m_sharesObject) bullet.gameObject()->transform().localPosition = startPos;
  QVBullet::Info& info = bullet.GetInfo();
  const engine::Vector3 d = info.m_targetPos - startPos;
  // Speed follows from distance: 600 units give 1998 per second, and 600 / 1998 is about 0.3 s. At
  // distance 0 the record keeps the speed it came with.
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Every straight flight takes about 0.3 s.
  if (distance != 0) info.m_prof.m_speed = std::fabs(distance) * 3.33f;
  bullet.SetId();
  bullet.m_flightDistance = distance;
  if (bulletEff) {
    bulletEff->SetParent(bullet.gameObject(), false);
    bulletEff->transform().localPosition = {};
    bulletEff->SetActive(true);
  }
}

bool QVBulletManager::LaunchStoredAttack(QVCharacterBuffer* delayed, QVCharacterEntity* target) {
  // This form of any_cast returns null when the effect holds nothing or another type, so the check
  // below covers both without an exception.
  const auto* stored = delayed ? std::any_cast<QVBullet::Info>(&delayed->m_bulletInfo) : nullptr;
  if (!stored || !target || !target->gameObject()) {
    engine::Debug::LogWarning("QVBulletManager: a delayed attack without its projectile or target does not strike");
    return false;
  }
  // Retargeting works on a copy, so the record on the effect keeps its own target; config record
  // and skill are still shared through their pointers.
  QVBullet::Info shot = *stored;
  shot.SetTargetEntity(target);
  shot.m_targetPos = shot.m_prof.record().m_isHitFoot ? target->gameObject()->transform().localPosition
                                                      : target->GetHitPoint();
  // Start and target are the same point, so the flight distance is 0 and SendBullet leaves the
  // stored speed alone.
  const engine::Vector3 at = shot.m_targetPos;
  LaunchBullet(nullptr, at, std::move(shot));
  return true;
}
