#include <algorithm>
#include <cstdint>

#include "platform/engine/engine_internal.h"
#include "platform/engine/scheduler.h"

namespace engine {
namespace detail {

void Access::RunFixedUpdates() {
  World& w = GetWorld();
  if (w.fixedStepWanted == 0) return;  // no component asked for fixed steps
  const size_t count = w.components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = w.components[i];
    if (!c || !c->wantsFixedStep_ || !c->started_ || !c->onEnabled_ || c->destroying_) continue;
    GuardedHook(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
  }
}

namespace {

// Due steps with hooks or physics to run: each sees the step's own clock.
void RunSteppedHooks() {
  World& w = GetWorld();
  const double step = kFixedStepSeconds;
  const double time = w.time, delta = w.deltaTime;
  int run = 0;
  // Fixed time is counted in whole steps, so it never drifts from game time.
  while (static_cast<double>(w.fixedSteps + 1) * step <= time + kClockEpsilon) {
    if (run == Time::kMaxFixedStepsPerFrame) {
      // A long frame: the steps it is owed beyond the cap are dropped.
      w.fixedSteps = static_cast<int64_t>((time + kClockEpsilon) / step);
      break;
    }
    ++w.fixedSteps;
    ++run;
    // Hooks see the step's own clock, as in the engines this stands in for.
    w.time = static_cast<double>(w.fixedSteps) * step;
    w.deltaTime = step;
    Access::RunFixedUpdates();
    PhysicsStep();
  }
  CountFixedSteps(w, w.fixedSteps);
  w.time = time;
  w.deltaTime = delta;
}

}  // namespace

[[gnu::hot]] void RunFixedSteps() {
  World& w = GetWorld();
  // Without fixed-step hooks or physics the steps are only counted; nothing
  // runs in between that could start either.
  if (w.fixedStepWanted != 0 || !PhysicsIdle()) {
    RunSteppedHooks();
    return;
  }
  // The steps RunSteppedHooks would count, found from an estimate. Only
  // RunFixedPhase calls this, and it has already counted frames owing up to
  // two steps and long frames owing more than the cap.
  const double step = kFixedStepSeconds;
  const double limit = w.time + kClockEpsilon;
  const int64_t cap = Time::kMaxFixedStepsPerFrame;
  auto due = [&](int64_t k) { return static_cast<double>(w.fixedSteps + k) * step <= limit; };
  int64_t k = std::clamp<int64_t>(static_cast<int64_t>(limit / step) - w.fixedSteps, 0, cap);
  while (k > 0 && !due(k)) --k;
  while (k < cap && due(k + 1)) ++k;
  CountFixedSteps(w, w.fixedSteps + k);
}

}  // namespace detail

float Time::fixedTime() {
  return static_cast<float>(static_cast<double>(detail::GetWorld().fixedSteps) * detail::kFixedStepSeconds);
}

}  // namespace engine
