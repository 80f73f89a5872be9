#pragma once
// Routines: C++20 coroutines run by the engine's frame pump, started on a
// component (Component::StartCoroutine) and ended with it.
//
//   engine::Routine Blink() {
//     co_await engine::WaitForSeconds(2.0f);   // scaled game time
//     co_await engine::NextFrame();
//     co_await engine::WaitUntil([this] { return ready_; });
//     co_await Other();                         // runs Other to its end first
//   }
//
// Starting runs the body at once up to its first co_await; every later step
// runs in the routine phase of a later frame (never the frame it suspended
// in). A wait on a condition that already holds does not suspend. Only the
// waits below may be awaited. Main thread only.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/block_pool.h"

namespace engine {

class Component;
namespace detail {
struct Access;
}

struct NextFrame {};
// Polls: waits of a loop that checks state and found nothing to do. When a
// frame ran nothing but polls that came round to a poll again (no timed
// call, no other routine moving on, no routine started or ended, no
// broadcast, no object or state-machine change), the frames after it would
// see the same state, so the pump moves the clocks through them frame by
// frame, as the frames would, without running them, up to the first frame
// in which something is due. The code from a poll to the next one must read
// no clock and, when it finds nothing to do, change nothing.
//
// The next frame, as a poll.
struct NextPoll {};
// WaitForSeconds (game time), as a poll.
struct PollAfter {
  explicit PollAfter(float s) : seconds(s) {}
  float seconds;
};
// NextPoll and then PollAfter(seconds) with nothing between: the seconds
// count from the next frame's clock. The next frame need not run for it; the
// pump starts the timed poll in the frame it moves through.
struct PollAfterNextFrame {
  explicit PollAfterNextFrame(float s) : seconds(s) {}
  float seconds;
};
// A timed poll of a condition that reads state alone: the condition is
// looked at `seconds` from now, and after each look that finds it false,
// `seconds` from the frame after that look (NextPoll, then PollAfter, as a
// loop would). A look with no activity since the last one finds the same, so its frame need not
// run: a change outside the engine's own calls must be announced with Engine::NoteActivity. One
// after activity is looked at by the pump before its frame, which runs only if the look moves on.
struct PollUntilEvery {
  PollUntilEvery(float s, std::function<bool()> c) : seconds(s), condition(std::move(c)) {}
  float seconds;
  std::function<bool()> condition;
};
// NextPoll and then PollUntil with nothing between: the condition is first
// looked at in the next frame, by the pump, without resuming the routine.
struct PollUntilFromNextFrame {
  explicit PollUntilFromNextFrame(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};
// NextPoll and then PollUntilEvery with nothing between: the first look comes
// `seconds` after the next frame's clock.
struct PollUntilEveryFromNextFrame {
  PollUntilEveryFromNextFrame(float s, std::function<bool()> c) : seconds(s), condition(std::move(c)) {}
  float seconds;
  std::function<bool()> condition;
};
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};
// WaitUntil, as a poll: the condition reads state alone, never a clock.
struct PollUntil {
  explicit PollUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};

// Progress of a scene load; co_await it in a routine, or poll isDone().
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // The scene was unknown; isDone() is true too.
  bool failed() const { return failed_; }

 private:
  friend struct detail::Access;
  bool done_ = false;
  bool failed_ = false;
};

namespace detail {
struct RoutineState;

// Who has a routine state: holds keep it whole (the routine list, a routine
// awaiting it), looks only ask after it (handles). Its contents go with the
// last hold, its memory with the last of both. Made, held and let go on the
// engine's thread only: plain counts.
struct RoutineCounts {
  std::uint32_t holds = 0;
  std::uint32_t looks = 0;
};
// Out of line: the last hold or the last look went.
void LastHoldGone(RoutineCounts* c) noexcept;
void LastLookGone(RoutineCounts* c) noexcept;

// A hold on a routine state (State is RoutineState, known where the state is read).
template <class State>
class Held {
 public:
  Held() = default;
  Held(std::nullptr_t) {}
  // A hold of its own on the state.
  static Held Of(State* s) noexcept {
    Held h;
    h.c_ = s;
    ++h.c_->holds;
    return h;
  }
  Held(const Held& o) noexcept : c_(o.c_) {
    if (c_) ++c_->holds;
  }
  Held(Held&& o) noexcept : c_(std::exchange(o.c_, nullptr)) {}
  Held& operator=(const Held& o) noexcept {
    Held(o).swap(*this);
    return *this;
  }
  Held& operator=(Held&& o) noexcept {
    RoutineCounts* old = std::exchange(c_, std::exchange(o.c_, nullptr));
    if (old && --old->holds == 0) LastHoldGone(old);
    return *this;
  }
  ~Held() {
    if (c_ && --c_->holds == 0) LastHoldGone(c_);
  }
  void reset() noexcept {
    if (RoutineCounts* old = std::exchange(c_, nullptr); old && --old->holds == 0) LastHoldGone(old);
  }
  void swap(Held& o) noexcept { std::swap(c_, o.c_); }
  State* get() const noexcept { return static_cast<State*>(c_); }
  State* operator->() const noexcept { return get(); }
  State& operator*() const noexcept { return *get(); }
  explicit operator bool() const noexcept { return c_ != nullptr; }

 private:
  RoutineCounts* c_ = nullptr;
};

// A look at a routine state: it answers while the state is held.
template <class State>
class Looked {
 public:
  Looked() = default;
  explicit Looked(const Held<State>& h) noexcept : c_(h.get()) {
    if (c_) ++c_->looks;
  }
  Looked(const Looked& o) noexcept : c_(o.c_) {
    if (c_) ++c_->looks;
  }
  Looked(Looked&& o) noexcept : c_(std::exchange(o.c_, nullptr)) {}
  Looked& operator=(Looked o) noexcept {
    std::swap(c_, o.c_);
    return *this;
  }
  ~Looked() {
    if (c_ && --c_->looks == 0 && c_->holds == 0) LastLookGone(c_);
  }
  // The state while it is held, else nullptr.
  State* Peek() const noexcept { return c_ && c_->holds != 0 ? static_cast<State*>(c_) : nullptr; }
  Held<State> lock() const noexcept {
    State* s = Peek();
    return s ? Held<State>::Of(s) : Held<State>();
  }
  // The same state (or both empty).
  bool Same(const Looked& o) const noexcept { return c_ == o.c_; }

 private:
  RoutineCounts* c_ = nullptr;
};

using RoutineRef = Held<RoutineState>;

// AfterNextFrame: `due` holds the seconds until the next frame turns the
// wait into a GameTime one.
enum class WaitKind { None, NextFrame, GameTime, RealTime, Condition, Routine, Async, AfterNextFrame };

struct WaitSpec {
  WaitKind kind = WaitKind::None;
  double due = 0;  // GameTime: game clock; RealTime: real clock
  std::function<bool()> condition;
  bool want = true;  // the value of condition that ends the wait
  bool poll = false;  // NextPoll, PollUntil, PollAfter
  double every = 0;   // PollUntilEvery: the seconds between looks
  // The activity count after the last look that found nothing; for a
  // per-frame condition, after the pump asked it ahead of a frame and found
  // it false (that frame does not ask it again while the count holds).
  std::uint64_t lookMark = ~std::uint64_t{0};
  RoutineRef awaited;
  std::shared_ptr<AsyncOperation> op;
};

// A co_await of one of the waits above: the wait is already the routine's
// own, and whether it holds already (no suspension) is known. A suspension
// hands straight back to the resume, which notes what it needs of it.
struct Awaiter {
  RoutineState* state;
  bool ready = false;
  bool await_ready() const noexcept { return ready; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};
}  // namespace detail

// A started routine; it can be stopped, polled or awaited by another routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_.Same(b.state_); }

 private:
  friend class Component;
  friend class Routine;
  detail::Looked<detail::RoutineState> state_;
};

// A child routine there only for its caller's wait:
//   co_await engine::EndsWithWaiter(WaitForTheClip());
// it starts and is awaited as a plain child, and when the waiter is stopped
// while it waits, the child ends with it. A plainly awaited child outlives a
// stopped waiter.
struct EndsWithWaiter;

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;

    // Frames come from the engine's block pool: routines are short-lived and many.
    static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::PoolFree(frame, size); }

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    detail::Awaiter await_transform(NextFrame);
    detail::Awaiter await_transform(WaitForSeconds);
    detail::Awaiter await_transform(WaitForSecondsRealtime);
    detail::Awaiter await_transform(WaitUntil);
    detail::Awaiter await_transform(WaitWhile);
    detail::Awaiter await_transform(NextPoll);
    detail::Awaiter await_transform(PollUntil);
    detail::Awaiter await_transform(PollAfter);
    detail::Awaiter await_transform(PollAfterNextFrame);
    detail::Awaiter await_transform(PollUntilEvery);
    detail::Awaiter await_transform(PollUntilFromNextFrame);
    detail::Awaiter await_transform(PollUntilEveryFromNextFrame);
    detail::Awaiter await_transform(const RoutineHandle&);
    detail::Awaiter await_transform(Routine&&);  // started on the same component
    detail::Awaiter await_transform(EndsWithWaiter&&);
    detail::Awaiter await_transform(std::shared_ptr<AsyncOperation>);
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

 private:
  friend class Component;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

struct [[nodiscard]] EndsWithWaiter {
  explicit EndsWithWaiter(Routine r) : routine(std::move(r)) {}
  Routine routine;
};

}  // namespace engine
