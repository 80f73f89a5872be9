/*
 * Sets up and tears down a combatant, and supplies its projectile speed and the points for
 * floating text and hits.
 */
#include "client/battle/flow/qv_character_entity.h"

#include <algorithm>
#include <cmath>

#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/state/qv_game_utils.h"

QVCharacterEntity::QVCharacterEntity() : QVCombatantChange(this) {
  m_activeSkillInfoList.reserve(4);
  m_stateMachine.SetGlobalState(StateInstance<QVCharacterEntity_GlobalState>());
}

// A combatant freed without its OnDestroy (an engine reset) leaves the list too.
QVCharacterEntity::~QVCharacterEntity() {
  // Erasing an absent pointer does nothing, so an earlier removal is fine; an entry left behind
  // would dangle.
  std::erase(LiveCombatants(), this);
  QVGameUtils::DropHeldBattleTips(this);
}

int32_t QVCharacterEntity::GetBulletSpeed() const {
  switch (m_standPos) {
    case 1: return 18;
    case 2: return 16;
    case 3: return 28;
    case 4: return 22;
    case 5: return 32;
    // Any position outside 1 to 5 gets the highest speed.
    default: return 40;
  }
}

engine::Vector3 QVCharacterEntity::GetFloatingTextPos() const {
  return gameObject() ? gameObject()->transform().localPosition + engine::Vector3{0, 2.2f, -2} : engine::Vector3{};
}

engine::Vector3 QVCharacterEntity::GetHitPoint() const {
  engine::Vector3 local = gameObject() ? gameObject()->transform().localPosition : engine::Vector3{};
  // Added even without a game object: m_height 2 then gives (0, 1.2, 0), where GetFloatingTextPos
  // gives zero.
  return local + engine::Vector3{0, m_height * 0.5f + 0.2f, 0};
}
