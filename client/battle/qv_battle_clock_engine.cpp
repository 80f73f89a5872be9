#include "client/battle/qv_battle_clock_engine.h"

#include "platform/engine/scheduler.h"

QVBattleClock& QVEngineBattleClock::Clock() {
  static auto* clock = [] {
    static const QVEngineBattleClock source;
    auto* made = new QVBattleClock();
    made->SetSource(&source);
    return made;
  }();
  return *clock;
}

QVBattleClock::Now QVEngineBattleClock::Read() const {
  return {engine::Time::frameCount(), engine::Time::timeAsDouble()};
}
