#pragma once
// The battle's broadcast turn boundaries (CST_BATTLE_TURN_START /
// CST_BATTLE_TURN_END) reach the turn reactions' order: the battle's
// participants enrol through here, which hangs the reactions on those
// broadcasts first (again after the broadcaster was reset), so they hear the
// boundaries in the listeners' order of that first enrolment.

#include <cstdint>

#include "client/battle/rules/qv_turn_reactions.h"

class QVTurnBoundaries {
 public:
  template <auto kOnTurnStart, auto kOnTurnEnd, class T>
  static void Enrol(T* who) {
    Listen();
    QVTurnReactions::Enrol<kOnTurnStart, kOnTurnEnd>(who);
  }
  static void Enrol(const void* who, void* self, QVTurnReactions::Call onTurnStart, QVTurnReactions::Call onTurnEnd);
  static void Enrol(const void* who, QVTurnReactions::Reaction onTurnStart, QVTurnReactions::Reaction onTurnEnd);

  // Adds the reactions' listeners unless added since the broadcaster's last reset.
  static void Listen();
  static void ResetForTests();

 private:
  // The broadcaster's reset count when the listeners were last added.
  static inline std::uint64_t m_listenedAt = ~std::uint64_t{0};
};
