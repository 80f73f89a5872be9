#include "client/battle/state/qv_turn_boundaries.h"

#include <utility>

#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"

void QVTurnBoundaries::Enrol(const void* who, void* self, QVTurnReactions::Call onTurnStart,
                             QVTurnReactions::Call onTurnEnd) {
  Listen();
  QVTurnReactions::Enrol(who, self, onTurnStart, onTurnEnd);
}

void QVTurnBoundaries::Enrol(const void* who, QVTurnReactions::Reaction onTurnStart,
                             QVTurnReactions::Reaction onTurnEnd) {
  Listen();
  QVTurnReactions::Enrol(who, std::move(onTurnStart), std::move(onTurnEnd));
}

void QVTurnBoundaries::Listen() {
  // Equal handlers are added once, so this is safe to repeat; it comes back
  // after the broadcaster was reset, and is skipped until then.
  const std::uint64_t resets = events::Messenger::ResetCount();
  if (m_listenedAt == resets) return;
  m_listenedAt = resets;
  events::Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, &QVTurnReactions::RunTurnStart);
  events::Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, &QVTurnReactions::RunTurnEnd);
}

void QVTurnBoundaries::ResetForTests() { m_listenedAt = ~std::uint64_t{0}; }
