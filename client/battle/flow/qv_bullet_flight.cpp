// A projectile's flight: it lands after its course's delay or on touching its
// target, tells the target it was hit, and at its end tells the user its
// attack is finished.

#include "client/battle/flow/qv_bullet.h"

#include <utility>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_common_range_entity.h"
#include "platform/engine/scheduler.h"

void QVBullet::Start() { StartCoroutine(FlyAndLand(LandingDelay())); }

engine::Routine QVBullet::FlyAndLand(float delay) {
  if (delay > 0) co_await engine::WaitForSeconds(delay);
  if (!m_hadHitted) {
    m_hadHitted = true;
    Hit();
  }
}

void QVBullet::OnContact(QVCharacterEntity* entity) {
  m_beHitter = entity;
  if (!entity || m_hadHitted || entity != m_info.m_targetEntity) return;
  QVCharacterEntity* owner = m_info.m_owner;
  if (!owner || (owner->GetCampType() != CampType::E_PLAYER && owner->GetCampType() != CampType::E_ENEMY)) return;
  m_hadHitted = true;
  StopAllCoroutines();
  StartCoroutine([](QVBullet* self, float w) -> engine::Routine {
    if (w > 0) co_await engine::WaitForSeconds(w);
    self->Hit();
  }(this, QVProjectileFlight::ContactDelay(ProjectileCourse())));
}

void QVBullet::Hit() {
  if (m_landed) return;
  m_landed = true;
  if (!m_sharesObject && gameObject()) gameObject()->transform().localPosition = m_info.m_targetPos;
  if (QVCharacterEntity* target = m_info.m_targetEntity) target->BeHittedProc(this);
  // Its end comes with the destroy (OnDestroy).
  const float delay = QVProjectileFlight::EndDelay(ProjectileCourse());
  if (m_sharesObject)
    engine::Destroy(this, delay);
  else
    engine::Destroy(gameObject(), delay);
}

void QVBullet::OnDestroy() {
  // Told once.
  if (m_info.m_attackToFinish) {
    if (QVCommonRangeEntity* user = std::exchange(m_info.m_attackToFinish, {}).Get())
      user->ASBulletDestroyCallBack(this);
  }
  // Nothing reads the carried entries past the user's finish: their room
  // goes to the next record.
  m_info.m_prof.SpareEntries();
  // Its end after the user's finish is news to the waits, as an own
  // object's freeing would be.
  if (m_sharesObject) engine::Engine::NoteActivity();
}
