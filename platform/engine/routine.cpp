#include "platform/engine/routine.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/block_pool.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"
#include "platform/engine/type_name.h"

namespace engine {

using detail::GetWorld;
using detail::RoutineState;
using detail::WaitKind;
using detail::WaitSpec;

namespace {

std::string Describe(const RoutineState& s) {
  std::string owner = s.owner ? TypeName(typeid(*s.owner)) : std::string("?");
  return s.name.empty() ? "a routine of " + owner : "routine " + owner + "." + std::string(s.name.view());
}

}  // namespace

namespace detail {

namespace {
// Inlined into the last-hold and last-look ends: one of them ends every routine.
[[gnu::always_inline]] inline void FreeState(RoutineState* s) noexcept {
  SpareStates& spares = t_spareStates;
  if (pool::kPooling && spares.count < kSpareStatesKept) {
    s->Renew();  // may run code that starts or frees routines: listed once it is done
    if (spares.count < kSpareStatesKept) {
      s->nextSpare = spares.head;
      spares.head = s;
      ++spares.count;
      return;
    }
  }
  s->~RoutineState();
  PoolFree(s, sizeof(RoutineState));
}
}  // namespace

[[gnu::hot]] void LastHoldGone(RoutineCounts* c) noexcept {
  auto* s = static_cast<RoutineState*>(c);
  if (s->looks == 0) return FreeState(s);
  ++s->looks;  // letting go may run code that drops the last look
  s->LetGo();
  if (--s->looks == 0) FreeState(s);
}

[[gnu::hot]] void LastLookGone(RoutineCounts* c) noexcept { FreeState(static_cast<RoutineState*>(c)); }

[[gnu::hot]] void DropWaitHolds(WaitSpec& wait) {
  if (wait.condition) wait.condition = nullptr;
  if (wait.awaited) wait.awaited.reset();
  if (wait.op) wait.op.reset();
}

[[gnu::hot]] void EndRoutine(RoutineState& s) {
  detail::NoteActivity();
  // The only routine that ever waited on the awaited one stops waiting: its
  // end has no one to look for.
  if (s.wait.awaited && s.wait.awaited->soleWaiter == &s) {
    RoutineState& awaited = *s.wait.awaited;  // held by the wait until it is cleared below
    awaited.soleWaiter = nullptr;
    awaited.awaitedBySome = false;
    // A child there only for this wait has no one left to wait for.
    if (awaited.endsWithWaiter) detail::StopRoutine(awaited);
  }
  s.finished = true;
  GetWorld().routineEnded = true;
  if (Component* owner = s.owner.Get()) detail::Access::RoutineEnded(*owner, !s.name.empty());
  detail::ClearWait(s.wait);
  if (s.handle && !s.running) {
    auto h = std::exchange(s.handle, {});
    h.destroy();  // may run destructors that touch the engine
  }
}

}  // namespace detail

// ---- promise and waits ----

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(fmt::format("{} threw: {}", state ? Describe(*state) : "a routine", e.what()));
  } catch (...) {
    Debug::LogError(fmt::format("{} threw", state ? Describe(*state) : "a routine"));
  }
}

// The waits are written straight into the routine's own wait, which is empty
// while its body runs (cleared when it resumed, and again when a wait turned
// out to hold already): a condition is swapped in.

namespace {

// Whether the routine's wait, just written, holds already; if so it is
// cleared, as the body goes on. Only a look at a condition that may come
// first (`lookFirst`), an ended routine or a done load hold at once.
detail::Awaiter Settle(RoutineState* state, bool lookFirst = true) {
  WaitSpec& wait = state->wait;
  bool ready = false;
  switch (wait.kind) {
    case WaitKind::Routine: ready = !wait.awaited || wait.awaited->finished; break;
    case WaitKind::Async: ready = detail::LoadDone(wait); break;
    case WaitKind::Condition: ready = !wait.condition || (lookFirst && wait.condition() == wait.want); break;
    default: break;
  }
  if (ready) detail::ClearWait(wait);
  return {state, ready};
}

}  // namespace

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(NextFrame) {
  state->wait.kind = WaitKind::NextFrame;
  return {state};
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(NextPoll) {
  state->wait.kind = WaitKind::NextFrame;
  state->wait.poll = true;
  return {state};
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(PollUntil w) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::Condition;
  wait.condition.swap(w.condition);
  wait.poll = true;
  return Settle(state);
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(PollAfter w) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::GameTime;
  wait.due = GetWorld().time + detail::WaitSeconds(w.seconds);
  wait.poll = true;
  return {state};
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(PollAfterNextFrame w) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::AfterNextFrame;
  wait.due = detail::WaitSeconds(w.seconds);
  wait.poll = true;
  return {state};
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(PollUntilEvery w) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::GameTime;
  wait.due = GetWorld().time + detail::WaitSeconds(w.seconds);
  wait.poll = true;
  wait.condition.swap(w.condition);
  wait.every = detail::WaitSeconds(w.seconds);
  return {state};
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(PollUntilFromNextFrame w) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::Condition;
  wait.condition.swap(w.condition);
  wait.poll = true;
  return Settle(state, false);
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(PollUntilEveryFromNextFrame w) {
  // The state a look that found nothing leaves (see LookAgain), before any look.
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::AfterNextFrame;
  wait.due = wait.every = detail::WaitSeconds(w.seconds);
  wait.condition.swap(w.condition);
  wait.poll = true;
  return {state};
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::GameTime;
  wait.due = GetWorld().time + detail::WaitSeconds(w.seconds);
  return {state};
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::RealTime;
  wait.due = GetWorld().real + detail::WaitSeconds(w.seconds);
  return {state};
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::Condition;
  wait.condition.swap(w.condition);
  return Settle(state);
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::Condition;
  wait.condition.swap(w.condition);
  wait.want = false;
  return Settle(state);
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(const RoutineHandle& r) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::Routine;
  wait.awaited = r.state_.lock();
  return Settle(state);
}

namespace {

detail::Awaiter AwaitChild(RoutineState* state, std::coroutine_handle<Routine::promise_type> child,
                           bool endsWithWaiter) {
  // The child's first part runs before this routine's wait is set, as it
  // would from a StartCoroutine just before the await.
  detail::RoutineRef started;
  if (Component* owner = state->owner.Get(); owner && child)
    started = detail::Access::StartChild(*owner, child);
  else if (child)
    child.destroy();
  if (started) started->endsWithWaiter = endsWithWaiter;
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::Routine;
  wait.awaited = std::move(started);
  return Settle(state);
}

}  // namespace

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(Routine&& child) {
  return AwaitChild(state, std::exchange(child.handle_, {}), false);
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(EndsWithWaiter&& child) {
  return AwaitChild(state, std::exchange(child.routine.handle_, {}), true);
}

[[gnu::hot]] detail::Awaiter Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
  WaitSpec& wait = state->wait;
  wait.kind = WaitKind::Async;
  wait.op = std::move(op);
  return Settle(state);
}

bool RoutineHandle::IsRunning() const {
  const RoutineState* s = state_.Peek();
  return s && !s->finished;
}

// ---- running routines ----

namespace detail {

namespace {

bool WaitsOn(const RoutineState& s, const RoutineState* ended) {
  return !s.finished && !s.running && s.wait.kind == WaitKind::Routine && s.wait.awaited.get() == ended;
}

}  // namespace

void ContinueWaiters(const RoutineState* ended) {
  if (RoutineState* sole = ended->soleWaiter) {  // held by the list
    if (WaitsOn(*sole, ended) && sole->owner) ResumeRoutine(*sole);
    return;
  }
  auto& routines = GetWorld().routines;
  for (size_t i = 0; i < routines.size(); ++i) {
    const RoutineState* peek = routines[i].get();
    if (!WaitsOn(*peek, ended)) continue;
    auto r = routines[i];
    if (r->owner) ResumeRoutine(*r);
  }
}

[[gnu::hot]] void ResumeRoutine(RoutineState& s) { ResumeHere(s); }

void StopRoutine(RoutineState& s) {
  if (s.finished) return;
  if (s.running) {
    s.stopRequested = true;  // ends at its next suspension
    return;
  }
  EndRoutine(s);
}

[[gnu::hot]] void StopRoutinesOf(const Component* owner) {
  if (!owner || !Access::MayHaveRoutines(*owner)) return;
  auto& routines = GetWorld().routines;
  for (size_t i = 0; i < routines.size(); ++i) {
    if (routines[i]->ownerKey != owner || routines[i]->finished) continue;
    auto s = routines[i];  // stopping may add routines and move the list
    StopRoutine(*s);
  }
}

void WaitThrew(RoutineState& s, const char* error) {
  Debug::LogError(fmt::format("the wait of {} threw: {}", Describe(s), error));
  StopRoutine(s);
}

[[gnu::hot]] void CancelTimersOf(const Component* owner) {
  for (auto& t : GetWorld().timers)
    if (t.ownerKey == owner) t.cancelled = true;
}

[[gnu::hot]] void RunTimerPhase() {
  World& w = GetWorld();
  if (w.timers.empty()) return;
  for (;;) {
    size_t best = w.timers.size();
    for (size_t i = 0; i < w.timers.size(); ++i) {
      const TimedCall& t = w.timers[i];
      if (t.cancelled || t.frame >= w.frameCount || t.due > w.time + kClockEpsilon) continue;
      if (best == w.timers.size() || t.due < w.timers[best].due ||
          (t.due == w.timers[best].due && t.id < w.timers[best].id))
        best = i;
    }
    if (best == w.timers.size()) break;
    TimedCall& t = w.timers[best];
    Component* owner = t.owner.Get();
    if (!owner) {
      t.cancelled = true;
      continue;
    }
    NoteActivity();
    auto fn = t.fn;  // the vector may grow during the call
    const char* what = t.rate < 0 ? "Invoke" : "InvokeRepeating";
    if (t.rate < 0)
      t.cancelled = true;
    else
      t.due += t.rate;
    Guarded(*owner, what, [&] { fn(*owner); });
  }
  std::erase_if(w.timers, [](const TimedCall& t) { return t.cancelled; });
  w.timersDueFrom = std::numeric_limits<double>::infinity();
  for (const TimedCall& t : w.timers) w.timersDueFrom = std::min(w.timersDueFrom, t.due);
  w.timersLookedId = w.nextTimerId;
}

void ResetRoutinesAndTimers() {
  World& w = GetWorld();
  auto routines = std::move(w.routines);
  w.routines.clear();
  for (auto& s : routines) StopRoutine(*s);
  w.timers.clear();
}

}  // namespace detail
}  // namespace engine
