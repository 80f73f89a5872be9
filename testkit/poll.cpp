#include "testkit/poll.h"

#include "platform/engine/scheduler.h"
#include "platform/engine/work_signal.h"

namespace testkit {

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& step) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Taken before the look, so work that reports during it is not missed.
    const std::uint64_t mark = engine::WorkSignal::Mark();
    const std::uint64_t frames = engine::Engine::Counters().frames;
    if (step) step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A look that ran frames has waited in them (a paced frame waits for the
    // work it holds for); one that only looks at another thread's work waits
    // for that work to report.
    if (engine::Engine::Counters().frames == frames) engine::WorkSignal::WaitSince(mark, deadline);
  }
}

}  // namespace testkit
