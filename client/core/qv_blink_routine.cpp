#include "client/core/qv_blink_routine.h"

#include "platform/engine/random.h"

engine::Routine QVBlinkRoutine(std::function<void()> closeEyes, std::function<void()> openEyes,
                               std::function<bool()> held) {
  for (;;) {
    if (held && held()) {
      co_await engine::NextPoll();
      continue;
    }
    co_await engine::WaitForSeconds(engine::Random::Range(3.0f, 6.0f));
    if (closeEyes) closeEyes();
    co_await engine::WaitForSeconds(0.1f);
    if (openEyes) openEyes();
  }
}
