#pragma once
// A battle object's timed calls on the battle clock's timed phase: named
// calls some game seconds from now, run in the frame they fall due in,
// before that frame's routines, earliest first, then in the order they were
// set; a name cancels every call set under it. A delay of 0 runs in the next
// frame.
//
// With a Carrier, the calls ride on the engine's own timed calls while the
// battle still runs on the engine's frame pump (each engine call runs
// FireNext, the engine keeping the same order of due time and setting);
// without one the battle clock runs them itself. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/battle/rules/qv_battle_clock.h"

class QVBattleTimers final : private QVBattleClock::Carrier {
 public:
  // Places a timed call in the engine's frame under `name`.
  class Carrier {
   public:
    virtual void CarryTimer(std::string_view name, float delaySeconds) = 0;
    // Every engine call placed under `name` goes.
    virtual void UncarryTimers(std::string_view name) = 0;

   protected:
    ~Carrier() = default;
  };

  explicit QVBattleTimers(QVBattleClock& clock, Carrier* carrier = nullptr);
  QVBattleTimers(const QVBattleTimers&) = delete;
  QVBattleTimers& operator=(const QVBattleTimers&) = delete;
  // What has not run is dropped from the clock; a carrier's own calls are
  // its owner's to end.
  ~QVBattleTimers();

  void After(std::string_view name, float delaySeconds, std::function<void()> call);
  void Cancel(std::string_view name);
  void CancelAll();
  bool IsPending(std::string_view name) const;
  // The carrier's engine call: runs the earliest carried call (due, then set).
  void FireNext();

 private:
  struct Pending {
    std::uint64_t key = 0;
    QVBattleClock::EventId id = 0;
    std::string name;
    double due = 0;
    std::function<void()> call;  // kept here: the clock's event then holds two words, no allocation
  };
  void Carry(QVBattleClock& clock, QVBattleClock::EventId id, QVBattlePhase phase, float delaySeconds) override;
  void Uncarry(QVBattleClock& clock, QVBattleClock::EventId id) override;
  // Emptied lists of gone timers, whose room the next ones take: a battle
  // makes a timer list for each combatant and each status it lays.
  static std::vector<std::vector<Pending>>& SpareLists();
  // Cancels the pending calls `drop` picks.
  template <class Pred>
  void CancelWhere(Pred drop);

  QVBattleClock& m_clock;
  Carrier* m_carrier;
  std::vector<Pending> m_pending;
  std::uint64_t m_lastKey = 0;
  std::string_view m_carrying;  // the name of the call being posted
};
