#pragma once
// A resumable sequence of battle steps: a coroutine that waits for the next
// frame, for game seconds, for a child sequence or for something the
// presentation shows, and is resumed by a driver that keeps its place in the
// frame across all its waits, as an engine routine keeps its place in the
// routine list:
//
//   QVBattleSequence Flow() {
//     co_await QVBattleSequence::Seconds(0.5f);  // game time
//     co_await QVBattleSequence::NextFrame();
//     co_await Child();                          // runs Child to its end first
//     co_await SomethingShown(...);              // held until the presentation releases it
//     co_await QVBattleSequence::PollUntil(ready);  // a look each frame until `ready()`
//   }
//
// The body itself never resumes anything: a wait hands back to the driver
// (Step answers), which waits, runs a child, or has the presentation show
// and release, then steps the sequence again. Drivers: QVBattleSequences on
// the battle clock itself, or one engine routine per sequence while battles
// still run on the engine's frame pump. Both order steps as routines do:
// the first part runs when started; later steps in the routine phase of a
// later frame, at the place the sequence was started at; a child gets a
// place of its own, its first part runs at the await, and its end resumes
// its waiter at once; a released hold resumes its sequence at once.
// Main thread only.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "client/battle/rules/qv_battle_clock.h"

// Something the presentation shows while a sequence waits for it (a clip, a
// turn of the model); what it is, is the presentation's.
class QVBattleShown {
 protected:
  ~QVBattleShown() = default;
};

class [[nodiscard]] QVBattleSequence {
 public:
  struct NextFrame {};
  struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
  };
  // A look at state until `condition` holds: in each frame's routine phase,
  // or every `every` seconds (after a look that finds it false, counted from
  // the frame after it); the first look now (a condition that holds is no
  // wait) or in the next frame, or, timed, `every` seconds from the next
  // frame. A poll's condition reads state alone, never a clock, and the
  // steps after a look that finds nothing change nothing: an engine carrier
  // lets its pump pass through frames in which only such looks would run.
  // WaitUntil's condition may read the clock: each of its frames runs.
  struct Until {
    std::function<bool()> condition;
    float every = 0;  // 0: each frame
    bool fromNextFrame = false;
    bool poll = true;
  };
  static Until PollUntil(std::function<bool()> c) { return {std::move(c), 0, false}; }
  static Until PollUntilFromNextFrame(std::function<bool()> c) { return {std::move(c), 0, true}; }
  static Until PollUntilEvery(float s, std::function<bool()> c) { return {std::move(c), s, false}; }
  static Until PollUntilEveryFromNextFrame(float s, std::function<bool()> c) { return {std::move(c), s, true}; }
  static Until WaitUntil(std::function<bool()> c) { return {std::move(c), 0, false, false}; }

  enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, Child, Shown, Until };

  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // The wait a suspended sequence stands at.
  struct Wait {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    Handle child;                    // the child, until a driver takes it
    QVBattleShown* shown = nullptr;  // lives in the sequence until it resumes
    bool fromNextFrame = false;      // Until
    bool poll = true;                // Until
    std::function<bool()> condition;  // Until, until a driver takes it
  };

  struct Awaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Wait wait;
    std::exception_ptr thrown;

    // Frames are reused (sequences are short-lived and many), but under the
    // address sanitizer, where each is a heap block of its own.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    QVBattleSequence get_return_object() { return QVBattleSequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // The sequence ends there; Step hands it on to the driver.
    void unhandled_exception() noexcept { thrown = std::current_exception(); }

    Awaiter await_transform(NextFrame) {
      wait.kind = WaitKind::NextFrame;
      return {};
    }
    Awaiter await_transform(Seconds s) {
      wait.kind = WaitKind::Seconds;
      wait.seconds = s.seconds;
      return {};
    }
    Awaiter await_transform(Until u) {
      wait.kind = WaitKind::Until;
      wait.seconds = u.every;
      wait.fromNextFrame = u.fromNextFrame;
      wait.poll = u.poll;
      wait.condition = std::move(u.condition);
      return {};
    }
    Awaiter await_transform(QVBattleSequence&& child) {
      wait.kind = WaitKind::Child;
      wait.child = std::exchange(child.m_handle, {});
      return {};
    }
    // `shown` is a temporary of the awaiting expression: it lives until the
    // sequence resumes.
    Awaiter await_transform(QVBattleShown&& shown) {
      wait.kind = WaitKind::Shown;
      wait.shown = &shown;
      return {};
    }
  };

  QVBattleSequence() = default;
  QVBattleSequence(QVBattleSequence&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  QVBattleSequence& operator=(QVBattleSequence&& o) noexcept {
    if (this != &o) {
      Destroy();
      m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
  }
  QVBattleSequence(const QVBattleSequence&) = delete;
  QVBattleSequence& operator=(const QVBattleSequence&) = delete;
  ~QVBattleSequence() { Destroy(); }

  explicit operator bool() const { return static_cast<bool>(m_handle); }
  // Runs the body up to its next wait; true when it ended (or there is
  // none). What the body threw comes out here, the sequence ended.
  bool Step();
  bool Done() const { return !m_handle || m_handle.done(); }
  // The wait it stands at (kind None when it runs or ended).
  const Wait& CurrentWait() const;
  // The child it waits for, handed to the driver (empty when none).
  QVBattleSequence TakeChild();
  // The condition it waits on, handed to the driver (empty when none).
  std::function<bool()> TakeCondition();
  // Looks at the condition it waits on (false when none).
  bool ConditionHolds() const;

 private:
  explicit QVBattleSequence(Handle h) : m_handle(h) {}
  void Destroy();
  Handle m_handle;
};

// Sequences driven by the battle clock itself: each step posted in the
// routine phase at its sequence's listing place, each look at a condition
// too. A timed look falls on the clock's own frames, which the engine's pump,
// passing through quiet frames by rules of its own, may place elsewhere.
class QVBattleSequences {
 public:
  using RunId = std::uint64_t;

  // Shows what a sequence waits for and later releases it (Release).
  class Presentation {
   public:
    virtual void Show(QVBattleSequences& sequences, RunId run, QVBattleShown& shown) = 0;

   protected:
    ~Presentation() = default;
  };

  explicit QVBattleSequences(QVBattleClock& clock, Presentation* presentation = nullptr)
      : m_clock(clock), m_presentation(presentation) {}
  QVBattleSequences(const QVBattleSequences&) = delete;
  QVBattleSequences& operator=(const QVBattleSequences&) = delete;
  ~QVBattleSequences();

  // Starts `sequence` at a new place: its first part runs now. Answers its
  // run (0 when it ended in its first part).
  RunId Start(QVBattleSequence sequence);
  // The same for `owner` under `name`, as an engine routine is its
  // component's: the child runs it awaits are the owner's too.
  RunId Start(QVBattleSequence sequence, const void* owner, std::string_view name);
  // Ends each run of `owner` started under `name` (their children run on).
  void Stop(const void* owner, std::string_view name);
  // Ends every run of `owner`, children included.
  void StopAll(const void* owner);
  // A run kept from one use to the next while it waits on a condition. Set
  // aside, it keeps its wait but is passed over, as a stopped run would be;
  // rejoined (set aside or not), it goes on as if started now and come at
  // once to its wait: a new place, last in the listing order, its first look
  // in the next frame (one now is the caller's). False, and nothing done,
  // for a run that is gone, runs, or waits on anything else.
  bool SetAside(RunId run);
  bool Rejoin(RunId run);
  // The presentation is done with what `run` waits for: it goes on now.
  // False when the run is gone or does not wait for its presentation.
  bool Release(RunId run);
  // Ends `run` where it stands; a child it waits for runs on, as a routine's
  // child outlives its stopped waiter.
  void Stop(RunId run);
  bool IsRunning(RunId run) const { return Find(run) != nullptr; }
  std::size_t RunningCount() const { return m_count; }
  // Runs begun so far, children included.
  std::uint64_t BegunCount() const { return m_begun; }

 private:
  struct Run {
    QVBattleSequence sequence;
    std::uint64_t listing = 0;
    QVBattleClock::EventId pending = 0;  // its posted step
    RunId waiter = 0;                    // the run waiting for this one to end
    bool held = false;                   // the presentation holds it
    bool running = false;                // in its own step
    bool stopRequested = false;          // stopped in its own step
    bool aside = false;                  // set aside (SetAside)
    const void* owner = nullptr;
    std::uint32_t name = 0;  // NameIndex of its name; 0 for none
    // Its look's mark: the clock's activity when it last found nothing.
    std::uint64_t lookMark = QVBattleClock::kOpenLook;
  };
  // Starts a run at a new place; `waiter` goes on when it ends.
  RunId Begin(QVBattleSequence sequence, RunId waiter, const void* owner = nullptr, std::uint32_t name = 0);
  // Names kept once each (a battle starts its flows under a few dozen).
  std::uint32_t NameIndex(std::string_view name, bool add);
  // Each name with the runs under it now (a stop by a name none runs under
  // looks no further); a name's index is its place here plus one.
  struct Name {
    std::string text;
    std::uint32_t runs = 0;
  };
  std::vector<Name> m_names;
  // Ends each run of `owner` under the name of index `name`, or under any.
  static constexpr std::uint32_t kAnyName = ~std::uint32_t{0};
  void StopOwned(const void* owner, std::uint32_t name);
  // The run `id` while it waits on a condition and is neither running nor
  // held (what can be set aside or rejoined), else none.
  Run* FindKeptWaiting(RunId id) const;
  // A run's id: its slot's use and the slot.
  static RunId IdOf(std::uint32_t use, std::uint32_t slot) { return (static_cast<RunId>(use) << 32) | slot; }
  // Steps `run` until it waits for something to come, or ends.
  void Advance(RunId run);
  // Posts `run`'s next turn at its condition, `seconds` from now: a look
  // (`looks`), else only the pass to the frame its timed look counts from.
  void PostLook(RunId run, float seconds, bool looks);
  void Ended(RunId run);

  QVBattleClock& m_clock;
  Presentation* m_presentation;
  // Runs in reused slots, each kept where it is while it runs: a run is its
  // slot and the slot's use (odd while it holds the run).
  struct Slot {
    std::uint32_t use = 0;
    std::unique_ptr<Run> run;
  };
  Run* Find(RunId id) const;
  RunId Add();
  // Frees `id`'s slot; its sequence is the caller's to have taken first.
  void Remove(RunId id);
  std::vector<Slot> m_slots;
  std::vector<std::uint32_t> m_freeSlots;
  std::size_t m_count = 0;
  std::uint64_t m_begun = 0;
};
