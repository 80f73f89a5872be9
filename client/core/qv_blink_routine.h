#pragma once
// The eye blink of a creature model, shared by window models and battle
// combatants: every 3 to 6 s (the engine's seeded random, never a battle's)
// the eyes close for 0.1 s. While `held` answers true it waits frame by
// frame instead. Runs until stopped. Main thread only.

#include <functional>

#include "platform/engine/random.h"
#include "platform/engine/routine.h"

// With the three steps as plain callables, kept in the routine's own frame:
// nothing to wrap, copy or free when a combatant starts and stops blinking
// at every turn.
template <class CloseEyes, class OpenEyes, class Held>
engine::Routine QVBlinkRoutineWith(CloseEyes closeEyes, OpenEyes openEyes, Held held) {
  for (;;) {
    if (held()) {
      co_await engine::NextPoll();
      continue;
    }
    co_await engine::WaitForSeconds(engine::Random::Range(3.0f, 6.0f));
    closeEyes();
    co_await engine::WaitForSeconds(0.1f);
    openEyes();
  }
}

// Any step may be empty.
engine::Routine QVBlinkRoutine(std::function<void()> closeEyes, std::function<void()> openEyes,
                               std::function<bool()> held = {});
