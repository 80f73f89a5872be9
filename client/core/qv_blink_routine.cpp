/*
 * Wraps each function in a check for emptiness, so the template's loop can call its steps
 * unconditionally; an empty `held` never holds.
 */
#include "client/core/qv_blink_routine.h"

#include <utility>

engine::Routine QVBlinkRoutine(std::function<void()> closeEyes, std::function<void()> openEyes,
                               std::function<bool()> held) {
  return QVBlinkRoutineWith([close = std::move(closeEyes)] { if (close) close(); },
                            [open = std::move(openEyes)] { if (open) open(); },
                            [held = std::move(held)] { return held && held(); });
}
