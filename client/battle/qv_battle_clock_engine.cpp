#include "client/battle/qv_battle_clock_engine.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "client/battle/rules/qv_reused_slots.h"
#include "client/core/qv_model_parts.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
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

namespace {
// Clips measured on the battle clock's own time.
const QVAnimation::TimeSource& BattleTime() {
  struct OnBattleClock final : QVAnimation::TimeSource {
    double Now() const override { return QVEngineBattleClock::Clock().ReadNow().time; }
  };
  static const OnBattleClock source;
  return source;
}

std::unique_ptr<QVBattleSequences>& HeadlessSequences() {
  static auto* sequences = new std::unique_ptr<QVBattleSequences>();
  return *sequences;
}

// Headless, a start or a destroy waits on the battle clock with its
// target's handle kept here and only the handle's place in its call: a call
// that small needs no allocation of its own. Places are reused once taken;
// the clock's reset drops every call, and their handles with them.
template <class T>
class HeldHandles {
 public:
  std::uint32_t Hold(T* target) {
    const std::uint32_t at = TakeReusedSlot(m_held, m_free);
    m_held[at] = engine::Handle<T>(target);
    return at;
  }
  // The target if it still lives; its place is free again.
  T* Take(std::uint32_t at) {
    T* target = m_held[at].Get();
    m_held[at].Reset();
    m_free.push_back(at);
    return target;
  }
  void Clear() {
    m_held.clear();
    m_free.clear();
  }

 private:
  std::vector<engine::Handle<T>> m_held;
  std::vector<std::uint32_t> m_free;
};

template <class T>
HeldHandles<T>& Held() {
  static auto* held = new HeldHandles<T>();
  return *held;
}
}  // namespace

QVBattleSequences& QVEngineBattleClock::Sequences() {
  std::unique_ptr<QVBattleSequences>& made = HeadlessSequences();
  if (!made) made = std::make_unique<QVBattleSequences>(Clock());
  return *made;
}

void QVEngineBattleClock::SetHeadless(bool headless) {
  QVBattleClock& clock = Clock();
  // What the last battle left running goes with its events.
  HeadlessSequences().reset();
  clock.Reset();
  Held<engine::Component>().Clear();
  Held<engine::GameObject>().Clear();
  clock.SetSource(headless ? nullptr : &EngineSource());
  s_headless = headless;
  // The creatures' clips play on the battle's time.
  QVAnimation::SetTimeSource(headless ? &BattleTime() : nullptr);
}

double QVEngineBattleClock::Time() { return s_headless ? Clock().ReadNow().time : engine::Time::timeAsDouble(); }

float QVEngineBattleClock::DeltaTime() {
  return s_headless ? static_cast<float>(Clock().FrameDelta()) : engine::Time::deltaTime();
}

int QVEngineBattleClock::FrameCount() { return s_headless ? Clock().ReadNow().frame : engine::Time::frameCount(); }

std::uint64_t QVEngineBattleClock::FlowsBegun() {
  const std::uint64_t routines = engine::Engine::Counters().routinesStarted;
  return s_headless ? routines + Sequences().BegunCount() : routines;
}

void QVEngineBattleClock::StartOnBattleClock(engine::Component& component) {
  if (!s_headless) return;
  Clock().Post(QVBattlePhase::Start, 0, 0, [at = Held<engine::Component>().Hold(&component)] {
    if (engine::Component* c = Held<engine::Component>().Take(at)) c->StartNow();
  });
}

namespace {
template <class T>
void DestroyOnBattleClock(T* target, float delaySeconds) {
  if (!target) return;
  if (!QVEngineBattleClock::Headless()) {
    engine::Destroy(target, delaySeconds);
    return;
  }
  QVEngineBattleClock::Clock().Post(QVBattlePhase::EndOfFrame, delaySeconds, 0, [at = Held<T>().Hold(target)] {
    if (T* t = Held<T>().Take(at)) engine::DestroyImmediate(t);
  });
}
}  // namespace

void QVEngineBattleClock::Destroy(engine::GameObject* object, float delaySeconds) {
  DestroyOnBattleClock(object, delaySeconds);
}

void QVEngineBattleClock::Destroy(engine::Component* component, float delaySeconds) {
  DestroyOnBattleClock(component, delaySeconds);
}

QVBattleClock::Now QVEngineBattleClock::Read() const {
  return {engine::Time::frameCount(), engine::Time::timeAsDouble()};
}
