#pragma once
// A combatant as the battle's records hold it (a side's creatures, a wave
// pool's, the field lists): its record for the state's own queries (State),
// and the combatant itself (QVCharacterEntity, the flow's) for everything
// above, which it converts to and reaches through. It is made from a
// combatant where the combatant's class is known. Compares as the combatant.

#include <cstddef>
#include <type_traits>
#include <vector>

#include "client/battle/state/qv_combatant_state.h"

class QVCombatantRef {
 public:
  QVCombatantRef() = default;
  QVCombatantRef(std::nullptr_t) {}  // NOLINT: a list entry of none, as a null pointer was
  template <class C, class = std::enable_if_t<std::is_convertible_v<C*, QVCombatantState*>>>
  QVCombatantRef(C* combatant) : m_state(combatant) {}  // NOLINT: a combatant is entered as itself

  QVCombatantState* State() const { return m_state; }
  QVCharacterEntity* Get() const { return m_state ? m_state->Self() : nullptr; }
  operator QVCharacterEntity*() const { return Get(); }  // NOLINT: read as the combatant it is
  operator QVCombatantState*() const { return m_state; }  // NOLINT: and, in the state, as its record
  QVCharacterEntity* operator->() const { return Get(); }
  explicit operator bool() const { return m_state != nullptr; }

  friend bool operator==(QVCombatantRef a, QVCombatantRef b) { return a.m_state == b.m_state; }
  template <class C, class = std::enable_if_t<std::is_convertible_v<const C*, const QVCombatantState*>>>
  friend bool operator==(QVCombatantRef a, const C* b) {
    return a.m_state == static_cast<const QVCombatantState*>(b);
  }
  friend bool operator==(QVCombatantRef a, std::nullptr_t) { return a.m_state == nullptr; }

 private:
  QVCombatantState* m_state = nullptr;
};

using QVCombatantList = std::vector<QVCombatantRef>;

// The combatants of a list, for those who take them as themselves.
inline std::vector<QVCharacterEntity*> Combatants(const QVCombatantList& list) {
  return std::vector<QVCharacterEntity*>(list.begin(), list.end());
}
