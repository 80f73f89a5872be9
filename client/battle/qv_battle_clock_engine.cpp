#include "client/battle/qv_battle_clock_engine.h"

#include "platform/engine/scheduler.h"

namespace {
const QVEngineBattleClock& EngineSource() {
  static const QVEngineBattleClock source;
  return source;
}
}  // namespace

QVBattleClock& QVEngineBattleClock::Clock() {
  static auto* clock = [] {
    auto* made = new QVBattleClock();
    made->SetSource(&EngineSource());
    return made;
  }();
  return *clock;
}

void QVEngineBattleClock::SetHeadless(bool headless) {
  QVBattleClock& clock = Clock();
  clock.Reset();
  clock.SetSource(headless ? nullptr : &EngineSource());
  s_headless = headless;
}

double QVEngineBattleClock::Time() { return s_headless ? Clock().ReadNow().time : engine::Time::timeAsDouble(); }

float QVEngineBattleClock::DeltaTime() {
  return s_headless ? static_cast<float>(Clock().FrameDelta()) : engine::Time::deltaTime();
}

int QVEngineBattleClock::FrameCount() { return s_headless ? Clock().ReadNow().frame : engine::Time::frameCount(); }

QVBattleClock::Now QVEngineBattleClock::Read() const {
  return {engine::Time::frameCount(), engine::Time::timeAsDouble()};
}
