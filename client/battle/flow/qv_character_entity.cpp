#include "client/battle/flow/qv_character_entity.h"

#include <algorithm>
#include <cmath>

#include "client/battle/flow/qv_character_entity_states.h"

QVCharacterEntity::QVCharacterEntity() : QVCombatantState(this) {
  m_activeSkillInfoList.reserve(4);
  m_stateMachine.SetGlobalState(StateInstance<QVCharacterEntity_GlobalState>());
}

// A combatant freed without its OnDestroy (an engine reset) leaves the list too.
QVCharacterEntity::~QVCharacterEntity() { std::erase(LiveCombatants(), this); }

void QVCharacterEntity::PlayAnimation(std::string_view name, float crossFadeTime, bool loop) {
  QVModelUtils::PlayAnimation(m_animation.Get(), name, crossFadeTime, loop, 1);
}

bool QVCharacterEntity::AnimationIsPlaying(std::string_view name) const {
  const QVAnimation* animation = m_animation.Get();
  return animation && animation->IsPlaying(name);
}

int32_t QVCharacterEntity::GetBulletSpeed() const {
  switch (m_standPos) {
    case 1: return 18;
    case 2: return 16;
    case 3: return 28;
    case 4: return 22;
    case 5: return 32;
    default: return 40;
  }
}

int32_t QVCharacterEntity::GetRunningSpeed(engine::Vector3 src, engine::Vector3 dest) {
  engine::Vector3 d = dest - src;
  float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (distance > 4 && distance < 6) return 14;
  if (distance > 6 && distance < 10) return 16;
  if (distance > 10 && distance < 15) return 20;
  if (distance > 15) return 24;
  return 12;
}

engine::Vector3 QVCharacterEntity::GetFloatingTextPos() const {
  return gameObject() ? gameObject()->transform().localPosition + engine::Vector3{0, 2.2f, -2} : engine::Vector3{};
}

engine::Vector3 QVCharacterEntity::GetHitPoint() const {
  engine::Vector3 local = gameObject() ? gameObject()->transform().localPosition : engine::Vector3{};
  return local + engine::Vector3{0, m_height * 0.5f + 0.2f, 0};
}
