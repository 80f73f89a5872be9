#pragma once
// A battle component's timed calls on the battle clock, carried by the
// component's own engine timed calls while battles run on the engine's frame
// pump: they keep the engine's timer phase, its order and the component's
// life (a destroyed component's calls never run). An engine timed call is a
// member of its component: the host names the member that runs FireNext.
//
//   QVEngineBattleTimers m_timers{*this, &Host::FireBattleTimer};
//   void FireBattleTimer() { m_timers->FireNext(); }
//   m_timers->After("Close", 0.5f, [this] { Close(); });

#include <functional>
#include <string_view>
#include <type_traits>

#include "client/battle/qv_battle_clock_engine.h"
#include "client/battle/rules/qv_battle_timers.h"
#include "platform/engine/component.h"

class QVEngineBattleTimers final : private QVBattleTimers::Carrier {
 public:
  template <class C>
  QVEngineBattleTimers(C& host, void (C::*fire)(), QVBattleClock& clock = QVEngineBattleClock::Clock())
      : m_host(host),
        m_invoke([&host, fire](std::string_view name, float delay) { host.Invoke(name, fire, delay); }),
        m_timers(clock, this) {
    static_assert(std::is_base_of_v<engine::Component, C>);
  }

  QVBattleTimers* operator->() { return &m_timers; }
  QVBattleTimers& Timers() { return m_timers; }

 private:
  void CarryTimer(std::string_view name, float delaySeconds) override { m_invoke(name, delaySeconds); }
  void UncarryTimers(std::string_view name) override { m_host.CancelInvoke(name); }

  engine::Component& m_host;
  std::function<void(std::string_view, float)> m_invoke;
  QVBattleTimers m_timers;
};
