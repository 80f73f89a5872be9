#pragma once
// The one place that decides in which order everything reacting to a turn
// boundary runs. Status effects, combatants and field effects do not listen
// to CST_BATTLE_TURN_START / CST_BATTLE_TURN_END themselves: they enrol here
// (through QVTurnBoundaries, which hangs RunTurnStart / RunTurnEnd on those
// broadcasts), and this runs their reactions in ascending enrolment order.
// A participant enrols when it becomes active (the weather at the battle set-up before any
// creature, so its damage and expiry open every turn end and set a
// creature's weather flag before its own turn end reads and clears it; a
// combatant when enabled, a status effect when attached or when its
// combatant comes back on the field, the field effects at battle set-up)
// and withdraws when it becomes inactive; coming back enrols it anew at the
// end. Reactions draw from the seeded generator,
// so this order is part of the battle's outcome: it must come out the same
// on both clients and on every replay.
//
// Within one boundary a participant enrolled during the run waits for the
// next boundary, and one withdrawn during the run is skipped if it has not
// run yet. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QVTurnReactions {
 public:
  using Reaction = std::function<void(std::int32_t turn)>;
  // A reaction as a plain call on its participant, `self` (none for the
  // weather's plain functions): the usual kind, kept without a callable of
  // its own.
  using Call = void (*)(void* self, std::int32_t turn);

  // Enrols `who` at the end of the order; nothing when it is enrolled already.
  static void Enrol(const void* who, Reaction onTurnStart, Reaction onTurnEnd);
  static void Enrol(const void* who, void* self, Call onTurnStart, Call onTurnEnd);
  // `who`'s own members as its reactions, called on it (virtual ones as such).
  template <auto kOnTurnStart, auto kOnTurnEnd, class T>
  static void Enrol(T* who) {
    Enrol(
        who, who, [](void* self, std::int32_t turn) { (static_cast<T*>(self)->*kOnTurnStart)(turn); },
        [](void* self, std::int32_t turn) { (static_cast<T*>(self)->*kOnTurnEnd)(turn); });
  }
  static void Withdraw(const void* who);
  static bool IsEnrolled(const void* who);
  // Enrolled participants in running order (tests and logs).
  static std::vector<const void*> Order();

  // The turn boundaries' listeners; also callable directly.
  static void RunTurnStart(std::int32_t turn);
  static void RunTurnEnd(std::int32_t turn);

  // Runs `fn` after the current turn boundary's reactions have all returned,
  // or after the next boundary's when none is running: a safe point to free
  // what a reaction may still be using.
  static void AfterRun(std::function<void()> fn);

  static void ResetForTests();

 private:
  // Reactions given as callables live apart from the list, so one that is
  // running stays where it is while the list grows.
  struct Held {
    Reaction start, end;
  };
  // Each entry keeps its place in the order while a run may be calling it:
  // one withdrawn meanwhile loses its `who` and goes once no run is left.
  struct Entry {
    const void* who = nullptr;
    std::uint64_t seq = 0;
    void* self = nullptr;
    Call start = nullptr;
    Call end = nullptr;
    std::unique_ptr<Held> held;
  };
  static void Run(std::int32_t turn, bool start);
  static void Append(Entry entry);
  // Takes the entries that lost their `who` off the list, in order.
  static void DropWithdrawn();

  static inline std::vector<Entry> m_entries;
  static inline std::uint64_t m_nextSeq = 1;
  static inline int m_running = 0;
  static inline bool m_withdrawnInRun = false;
  static inline std::vector<std::function<void()>> m_afterRun;
};
