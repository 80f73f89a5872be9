#pragma once
// A battle object's step in every frame's Update phase, at the place in the
// listing order it was made at, parked while the step would do nothing and
// woken when that changes. Woken by an earlier updater's step, it steps in
// the same walk; otherwise in the next Update phase.
//
// With a Carrier, the steps are the engine component's own Update, parked
// and woken with it, while the battle runs on the engine's frame pump
// (the component's Update calls Step); without one the battle clock runs
// them itself. Main thread only.

#include <cstdint>
#include <functional>

#include "client/battle/rules/qv_battle_clock.h"

class QVBattleUpdater final {
 public:
  class Carrier {
   public:
    virtual void ParkUpdates(bool parked) = 0;

   protected:
    ~Carrier() = default;
  };

  QVBattleUpdater(QVBattleClock& clock, std::function<void()> step, Carrier* carrier = nullptr);
  QVBattleUpdater(const QVBattleUpdater&) = delete;
  QVBattleUpdater& operator=(const QVBattleUpdater&) = delete;
  ~QVBattleUpdater();

  void SetParked(bool parked);
  bool Parked() const { return m_parked; }
  // Without a carrier: off the clock while what it steps cannot be stepped
  // (an object that is off), parked or not; needs no frame meanwhile.
  void SetDormant(bool dormant);
  // One frame's step (the carrier's Update).
  void Step() { m_step(); }

 private:
  void PostStep();

  QVBattleClock& m_clock;
  std::function<void()> m_step;
  Carrier* m_carrier;
  std::uint64_t m_listing;
  QVBattleClock::EventId m_pending = 0;
  bool m_parked = false;
  bool m_dormant = false;
};
