#pragma once
// A battle component's timed calls on the battle clock, carried by the
// component's own engine timed calls while battles run on the engine's frame
// pump: they keep the engine's timer phase, its order and the component's
// life (a destroyed component's calls never run). An engine timed call is a
// member of its component: the host names the member that runs FireNext.
// A headless battle's clock runs the calls itself; the host's destruction
// drops them (QVBattleTimers goes with it).
//
//   QVEngineBattleTimers m_timers{*this, &Host::FireBattleTimer};
//   void FireBattleTimer() { m_timers->FireNext(); }
//   m_timers->After("Close", 0.5f, [this] { Close(); });

#include <cstring>
#include <string_view>
#include <type_traits>

#include "client/battle/qv_battle_clock_engine.h"
#include "client/battle/rules/qv_battle_timers.h"
#include "platform/engine/component.h"

class QVEngineBattleTimers final : private QVBattleTimers::Carrier {
 public:
  template <class C>
  QVEngineBattleTimers(C& host, void (C::*fire)(), QVBattleClock& clock = QVEngineBattleClock::Clock())
      : m_host(host), m_timers(clock, QVEngineBattleClock::Headless() ? nullptr : this) {
    static_assert(std::is_base_of_v<engine::Component, C>);
    static_assert(sizeof fire <= sizeof m_fire);
    // The member and a plain function that calls it: one made per battle
    // object, so nothing is allocated for it.
    std::memcpy(m_fire, &fire, sizeof fire);
    m_invoke = [](engine::Component& on, const unsigned char* member, std::string_view name, float delay) {
      void (C::*call)();
      std::memcpy(&call, member, sizeof call);
      static_cast<C&>(on).Invoke(name, call, delay);
    };
  }

  QVBattleTimers* operator->() { return &m_timers; }
  QVBattleTimers& Timers() { return m_timers; }

 private:
  void CarryTimer(std::string_view name, float delaySeconds) override { m_invoke(m_host, m_fire, name, delaySeconds); }
  void UncarryTimers(std::string_view name) override { m_host.CancelInvoke(name); }

  engine::Component& m_host;
  alignas(void*) unsigned char m_fire[2 * sizeof(void*)] = {};
  void (*m_invoke)(engine::Component&, const unsigned char*, std::string_view, float) = nullptr;
  QVBattleTimers m_timers;
};
