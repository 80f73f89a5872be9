#include "platform/engine/component.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/block_pool.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/type_name.h"

namespace engine {

using detail::GetWorld;

Component::Component(const Component& other)
    : Object(other),
      enabled_(other.enabled_),
      wantsEveryFrame_(other.wantsEveryFrame_),
      wantsFixedStep_(other.wantsFixedStep_),
      countsFrames_(other.countsFrames_),
      methods_(other.methods_),
      routines_(other.routines_) {
  auto& w = GetWorld();
  if (wantsSteppedFrames()) w.steppers.push_back(this);
  if (wantsFixedStep_) ++w.fixedStepWanted;
}

Component::~Component() {
  auto& w = GetWorld();
  if (wantsSteppedFrames()) std::erase(w.steppers, this);
  if (wantsFixedStep_) --w.fixedStepWanted;
}

namespace {

// Mostly the newest that asked: looked for from the back; the order of the
// others holds.
[[gnu::noinline]] void DropStepper(std::vector<Component*>& steppers, const Component* c) {
  for (size_t i = steppers.size(); i-- > 0;)
    if (steppers[i] == c) {
      steppers.erase(steppers.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

[[gnu::noinline]] void AddStepperGrowing(std::vector<Component*>& steppers, Component* c) { steppers.push_back(c); }

// The list keeps its room: growing it is rare.
void AddStepper(std::vector<Component*>& steppers, Component* c) {
  if (steppers.size() == steppers.capacity()) return AddStepperGrowing(steppers, c);
  steppers.push_back(c);
}

}  // namespace

[[gnu::hot]] void Component::SetSteppingWish(bool& flag, bool on) {
  auto& w = GetWorld();
  detail::NoteActivity();  // it is done (or starts) with something others may wait for
  const bool before = wantsSteppedFrames();
  if (&flag == &wantsFixedStep_) {
    if (on)
      ++w.fixedStepWanted;
    else
      --w.fixedStepWanted;
  }
  flag = on;
  if (wantsSteppedFrames() == before) return;
  if (before)
    DropStepper(w.steppers, this);
  else
    AddStepper(w.steppers, this);
}

[[gnu::hot]] void Component::ChangeUpdatePaused(bool paused) {
  updatePaused_ = paused;
  if (!updaterListed_ || noUpdate_) return;
  auto& w = GetWorld();
  if (inUpdateWalk_) {  // keeps its entry: only the count of awake ones moves
    if (paused)
      --w.awakeUpdaters;
    else
      ++w.awakeUpdaters;
  } else if (!paused) {
    ++w.updaterWakes;  // parked, found off: once on again, the next look puts it back at its place
  }
}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (gameObject_) detail::Access::Sync(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && onEnabled_ && gameObject_->activeInHierarchy();
}

// ---- timed calls ----

template <class Fn>
[[gnu::always_inline]] inline void Component::AddTimedCall(std::string_view method, Fn&& fn, float delaySeconds, float rateSeconds) {
  auto& w = GetWorld();
  // Made in place on the list (a call holds a callable and a name), and
  // taken off again if either cannot be copied.
  detail::TimedCall& call = w.timers.emplace_back();
  try {
    call.fn = std::forward<Fn>(fn);
    call.name.Assign(method);
  } catch (...) {
    w.timers.pop_back();
    throw;
  }
  call.id = w.nextTimerId++;
  call.owner = Handle<Component>(this);
  call.ownerKey = this;
  call.due = w.time + detail::WaitSeconds(delaySeconds);
  call.rate = rateSeconds >= 0 ? rateSeconds : -1.0;
  call.frame = w.frameCount;
  // No call made since the timer phase last looked: its bound takes this one
  // in, and the phase still waits for the first that is due.
  if (w.timersLookedId == call.id) {
    w.timersLookedId = w.nextTimerId;
    w.timersDueFrom = std::min(w.timersDueFrom, call.due);
  }
  detail::NoteActivity();
  ++detail::MutableCounters().timedCalls;
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  InvokeRepeating(method, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float rateSeconds) {
  if (destroying_) return;
  const bool repeating = rateSeconds >= 0;
  if (repeating && !(rateSeconds > 0)) {
    Debug::LogError(fmt::format("InvokeRepeating: rate of {}.{} must be above 0",
                                TypeName(typeid(*this)), method));
    return;
  }
  auto it = methods_.find(method);
  if (it == methods_.end()) {
    Debug::LogError(fmt::format("Trying to Invoke method: {}.{} couldn't be called.",
                                TypeName(typeid(*this)), method));
    return;
  }
  AddTimedCall(method, it->second, delaySeconds, rateSeconds);
}

[[gnu::hot]] void Component::InvokeMember(std::string_view method, void (Component::*call)(), float delaySeconds) {
  // The callable is made in place on the list: no std::function in between.
  if (!destroying_) AddTimedCall(method, [call](Component& self) { (self.*call)(); }, delaySeconds, -1.0f);
}

[[gnu::hot]] void Component::CancelInvoke() {
  detail::NoteActivity();
  for (auto& t : GetWorld().timers)
    if (t.ownerKey == this) t.cancelled = true;
}

[[gnu::hot]] void Component::CancelInvoke(std::string_view method) {
  detail::NoteActivity();
  for (auto& t : GetWorld().timers)
    if (t.ownerKey == this && t.name.Is(method)) t.cancelled = true;
}

[[gnu::hot]] bool Component::IsInvoking() const {
  const auto& timers = GetWorld().timers;
  return std::any_of(timers.begin(), timers.end(),
                     [&](auto& t) { return t.ownerKey == this && !t.cancelled; });
}

[[gnu::hot]] bool Component::IsInvoking(std::string_view method) const {
  const auto& timers = GetWorld().timers;
  return std::any_of(timers.begin(), timers.end(), [&](auto& t) {
    return t.ownerKey == this && !t.cancelled && t.name.Is(method);
  });
}

// ---- routines ----

namespace {

// Starts the routine on `owner` and runs it to its first wait. `keep` is made
// from the state before the routine first runs (a handle, or a hold on the
// state); left empty, with the frame destroyed, when the object cannot run
// routines.
template <typename Keep>
void BeginOn(Component& owner, std::string_view name, std::coroutine_handle<Routine::promise_type> frame, Keep& keep,
             size_t& namedRoutines, size_t& liveRoutines) {
  if (!owner.CanStartRoutines()) {
    Debug::LogError(fmt::format(
        "Coroutine couldn't be started because the game object '{}' is inactive!", owner.name()));
    frame.destroy();
    return;
  }
  auto& w = GetWorld();
  detail::RoutineRef s = detail::MakeRoutineState();
  s->handle = frame;
  frame.promise().state = s.get();
  s->owner = Handle<Component>(&owner);
  s->ownerKey = &owner;
  s->name.Assign(name);
  s->suspendFrame = w.frameCount;
  keep = Keep(s);
  detail::RoutineState& state = *s;
  w.routines.push_back(std::move(s));  // the list keeps it until the frame's end
  if (!name.empty()) ++namedRoutines;
  ++liveRoutines;
  ++detail::MutableCounters().routinesStarted;
  detail::ResumeRoutine(state);
}

}  // namespace

[[gnu::hot]] detail::RoutineRef detail::Access::StartChild(Component& owner, std::coroutine_handle<Routine::promise_type> frame) {
  RoutineRef kept;
  BeginOn(owner, {}, frame, kept, owner.namedRoutines_, owner.liveRoutines_);
  return kept;
}

[[gnu::hot]] bool Component::CanStartRoutines() const { return !destroying_ && gameObject_->activeInHierarchy(); }

[[gnu::hot]] RoutineHandle Component::BeginRoutine(std::string_view name, Routine& routine) {
  if (!routine.handle_) return {};
  RoutineHandle started;
  BeginOn(*this, name, std::exchange(routine.handle_, {}), started.state_, namedRoutines_, liveRoutines_);
  return started;
}

RoutineHandle Component::StartCoroutine(std::string_view name) {
  auto it = routines_.find(name);
  if (it == routines_.end()) {
    Debug::LogError(fmt::format("StartCoroutine: no routine {}.{}", TypeName(typeid(*this)), name));
    return {};
  }
  auto factory = it->second;  // the routine may rebind
  Routine routine = factory(*this);
  return BeginRoutine(name, routine);
}

namespace {

// Stops the matches of StopCoroutine(name) from the list's entry `from` on,
// the first of them `first`, already found. Stopping may start or stop
// others: the matches are picked first and held here, as the stops before
// them may run any code.
[[gnu::noinline]] void StopMatches(const Component* owner, std::string_view name, detail::RoutineState& first,
                                   size_t from, size_t left) {
  std::vector<detail::RoutineRef> more;
  const auto& routines = GetWorld().routines;
  for (size_t i = from; i < routines.size(); ++i) {
    const auto& s = routines[i];
    if (s->ownerKey != owner || s->finished || s->name.empty()) continue;
    if (s->name.Is(name)) more.push_back(s);
    if (s->owner && --left == 0) break;
  }
  detail::StopRoutine(first);
  for (const auto& s : more) detail::StopRoutine(*s);
}

// The walk of StopCoroutine(name), out of line so the usual call, on a
// component with no named routine running, costs no set-up. `named` is the
// owner's count of named routines not known to have ended: once that many
// live ones are passed, no more can follow. Mostly there is one match, or
// none: the first is kept by the list until the frame's end, and it is not
// looked at once stopped; a second hands the walk on to StopMatches.
[[gnu::noinline]] void StopNamed(const Component* owner, std::string_view name, size_t named) {
  detail::RoutineState* first = nullptr;
  size_t left = named;
  const auto& routines = GetWorld().routines;
  for (size_t i = 0; i < routines.size(); ++i) {
    detail::RoutineState* s = routines[i].get();
    if (s->ownerKey != owner || s->finished || s->name.empty()) continue;
    if (s->name.Is(name)) {
      if (first) return StopMatches(owner, name, *first, i, left);
      first = s;
    }
    // One left by an owner gone before it ended (its address taken again) is not counted.
    if (s->owner && --left == 0) break;
  }
  if (first) detail::StopRoutine(*first);
}

}  // namespace

void Component::StopNamedRoutines(std::string_view name) { StopNamed(this, name, namedRoutines_); }

[[gnu::hot]] void Component::StopCoroutine(const RoutineHandle& routine) {
  // One that has not ended is held by the routine list until the frame's end.
  detail::RoutineState* s = routine.state_.Peek();
  if (s && s->ownerKey == this) detail::StopRoutine(*s);
}

[[gnu::hot]] void Component::StopAllCoroutines() { detail::StopRoutinesOf(this); }

namespace {

// This component's routine that waits on a condition (set aside or not),
// else nullptr.
detail::RoutineState* KeptRoutine(const Component* owner, detail::RoutineState* s) {
  if (!s || s->ownerKey != owner || s->finished || s->running || !s->owner) return nullptr;
  return s->setAside || s->wait.kind == detail::WaitKind::Condition ? s : nullptr;
}

// Left in a moved routine's old place in the list: an ended routine's, so
// every walk passes it over and the frame's end drops it, as it drops a
// stopped one. Never let go (a hold of its own).
detail::RoutineRef MovedAwayMark() {
  static detail::RoutineState* const mark = [] {
    auto* s = new detail::RoutineState;
    s->finished = true;
    ++s->holds;
    return s;
  }();
  return detail::RoutineRef::Of(mark);
}

}  // namespace

[[gnu::hot]] bool Component::SetCoroutineAside(const RoutineHandle& routine) {
  detail::RoutineState* s = KeptRoutine(this, routine.state_.Peek());
  if (!s) return false;
  if (s->setAside) return true;
  // A timed wait that never falls due: the pump's walks pass it over and
  // need no frame for it. The condition stays.
  s->setAside = true;
  s->wait.kind = detail::WaitKind::GameTime;
  s->wait.due = std::numeric_limits<double>::infinity();
  detail::NoteActivity();  // as a stop would
  return true;
}

[[gnu::hot]] bool Component::RejoinCoroutine(const RoutineHandle& routine) {
  detail::RoutineState* s = KeptRoutine(this, routine.state_.Peek());
  if (!s) return false;
  if (s->setAside) {
    s->setAside = false;
    s->wait.kind = detail::WaitKind::Condition;
    s->wait.due = 0;
  }
  auto& w = GetWorld();
  auto& routines = w.routines;
  // Last among the live routines, as a start would put it. Moved, its old
  // place holds an ended mark until the frame's end, so a routine pass under
  // way walks the same entries; behind ended ones alone it stays.
  size_t at = routines.size();
  bool behindLive = false;
  while (at > 0 && routines[at - 1].get() != s) {
    --at;
    if (!routines[at]->finished) behindLive = true;
  }
  if (behindLive && at > 0) {
    detail::RoutineRef held = std::exchange(routines[at - 1], MovedAwayMark());
    routines.push_back(std::move(held));
    w.routineEnded = true;
  }
  s->suspendFrame = w.frameCount;
  detail::NoteActivity();  // as a start would
  return true;
}

}  // namespace engine
