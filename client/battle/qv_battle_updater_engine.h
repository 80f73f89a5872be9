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
      : m_host(host), m_updater(clock, Headless(host, std::move(step)), QVEngineBattleClock::Headless() ? nullptr : this) {}

  QVBattleUpdater* operator->() { return &m_updater; }

 private:
  // Headless, the clock steps it only as the engine would update the
  // component: started, on, and not being destroyed.
  static std::function<void()> Headless(engine::Component& host, std::function<void()> step) {
    if (!QVEngineBattleClock::Headless()) return step;
    return [&host, step = std::move(step)] {
      if (host.HasStarted() && host.isActiveAndEnabled() && host.CanStartRoutines()) step();
    };
  }
  void ParkUpdates(bool parked) override { m_host.SetUpdatePaused(parked); }

  engine::Component& m_host;
  QVBattleUpdater m_updater;
};
