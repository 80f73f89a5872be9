#pragma once
// Work another thread does for the main thread (a reply, a worker's result).
// The thread that ends a piece of it, or brings something the main thread
// waits for, calls Done: a frame paced by an External PumpHold ends as soon
// as the wall has caught up with the clock (scheduler.h), and WaitSince
// wakes. Any thread.

#include <chrono>
#include <cstdint>
#include <functional>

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

// Work a paced frame waits for in full: while one is alive, work that
// reports ends the frame only once every such `ready` holds (asked on the
// main thread after each Done), so replies that come together are taken
// together. Main thread only.
class AwaitedWork {
 public:
  explicit AwaitedWork(std::function<bool()> ready);
  ~AwaitedWork();
  AwaitedWork(const AwaitedWork&) = delete;
  AwaitedWork& operator=(const AwaitedWork&) = delete;

  bool Ready() const { return ready_(); }

 private:
  std::function<bool()> ready_;
};

}  // namespace engine
