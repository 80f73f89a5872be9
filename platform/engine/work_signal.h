#pragma once
// Work another thread does for the main thread (a reply, a worker's result).
// The thread that ends a piece of it, or brings something the main thread
// waits for, calls Done: a frame paced by an External PumpHold ends at once
// (scheduler.h), and WaitSince wakes. Any thread.

#include <chrono>
#include <cstdint>

namespace engine {

class WorkSignal {
 public:
  static void Done();
  // The number of Done calls so far; take it before looking at the work.
  static std::uint64_t Mark();
  // Blocks until Done is called after `mark` was taken (at once when it was
  // already) or `deadline` passes; true when Done was called.
  static bool WaitSince(std::uint64_t mark, std::chrono::steady_clock::time_point deadline);
};

}  // namespace engine
