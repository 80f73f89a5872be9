#pragma once
// The eye blink of a creature model, shared by window models and battle
// combatants: every 3 to 6 s (the engine's seeded random, never a battle's)
// the eyes close for 0.1 s. While `held` answers true it waits frame by
// frame instead. Runs until stopped. Main thread only.

#include <functional>

#include "platform/engine/routine.h"

engine::Routine QVBlinkRoutine(std::function<void()> closeEyes, std::function<void()> openEyes,
                               std::function<bool()> held = {});
