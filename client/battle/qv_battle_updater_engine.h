#pragma once
// A battle component's per-frame step on the battle clock, carried by the
// component's own Update while battles run on the engine's frame pump: its
// parking is the component's update pause, so the engine's update walk keeps
// its place and order.
//
//   QVEngineBattleUpdater m_stepper{*this, [this] { Step(); }};
//   void Update() override { m_stepper->Step(); }

#include <functional>
#include <utility>

#include "client/battle/qv_battle_clock_engine.h"
#include "client/battle/rules/qv_battle_updater.h"
#include "platform/engine/component.h"

class QVEngineBattleUpdater final : private QVBattleUpdater::Carrier {
 public:
  QVEngineBattleUpdater(engine::Component& host, std::function<void()> step,
                        QVBattleClock& clock = QVEngineBattleClock::Clock())
      : m_host(host),
        m_step(std::move(step)),
        m_updater(clock, [this] { Step(); }, QVEngineBattleClock::Headless() ? nullptr : this) {}

  QVBattleUpdater* operator->() { return &m_updater; }
  // The host was enabled: a headless updater that slept while it was off
  // steps again (the host's OnEnable calls it).
  void HostEnabled() { m_updater.SetDormant(false); }

 private:
  // Headless, the clock steps it only as the engine would update the
  // component: started, on, and not being destroyed; while it is off the
  // updater sleeps, needing no frame, as the engine's pass leaves it out.
  void Step() {
    if (QVEngineBattleClock::Headless() &&
        !(m_host.HasStarted() && m_host.isActiveAndEnabled() && m_host.CanStartRoutines())) {
      if (!m_host.HasStarted() && m_host.isActiveAndEnabled()) return;  // its start comes first
      m_updater.SetDormant(true);
      return;
    }
    m_step();
  }
  void ParkUpdates(bool parked) override { m_host.SetUpdatePaused(parked); }

  engine::Component& m_host;
  std::function<void()> m_step;
  QVBattleUpdater m_updater;
};
