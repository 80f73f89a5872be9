#pragma once
// State shared by the engine's source files. Not for use outside
// platform/engine.

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scheduler.h"

namespace engine::detail {

// Slack for comparing clock values built up from float steps.
constexpr double kClockEpsilon = 1e-9;
constexpr double kFixedStepSeconds = 0.02;  // Time::fixedDeltaTime, exactly

// The seconds a wait or delayed call lasts: a negative one lasts none.
inline double WaitSeconds(float seconds) { return std::max(0.0, static_cast<double>(seconds)); }

// A routine's or timed call's name, kept in place when short (names are
// mostly method names), so starting one allocates nothing for it.
class ShortName {
 public:
  void Assign(std::string_view name) {
    size_ = name.size();
    if (size_ <= kInline) {
      CopyShort(inline_, name.data(), size_);
    } else {
      AssignLong(name);
    }
  }
  std::string_view view() const { return size_ <= kInline ? std::string_view(inline_, size_) : std::string_view(long_); }
  bool empty() const { return size_ == 0; }
  // view() == name, with no call to memcmp for a short name.
  bool Is(std::string_view name) const {
    if (name.size() != size_) return false;
    return size_ <= kInline ? SameShort(inline_, name.data(), size_) : std::string_view(long_) == name;
  }

 private:
  static constexpr size_t kInline = 40;
  // Up to kInline bytes in a few moves of fixed size (their ends overlap),
  // without a call to memcpy for each start.
  template <size_t N>
  static void Move(char* to, const char* from) {
    std::memcpy(to, from, N);
  }
  static void CopyShort(char* to, const char* from, size_t n) {
    if (n >= 8) {
      if (n <= 16) {
        Move<8>(to, from);
        Move<8>(to + n - 8, from + n - 8);
      } else if (n <= 32) {
        Move<16>(to, from);
        Move<16>(to + n - 16, from + n - 16);
      } else {
        Move<32>(to, from);
        Move<8>(to + n - 8, from + n - 8);
      }
    } else if (n >= 4) {
      Move<4>(to, from);
      Move<4>(to + n - 4, from + n - 4);
    } else if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }
  static std::uint64_t Word(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  // Whole words from the front, then the last (overlapping) word.
  static bool SameShort(const char* a, const char* b, size_t n) {
    if (n >= 8) {
      for (size_t i = 0; i + 8 < n; i += 8)
        if (Word(a + i) != Word(b + i)) return false;
      return Word(a + n - 8) == Word(b + n - 8);
    }
    if (n >= 4) {
      std::uint32_t x, y, u, v;
      std::memcpy(&x, a, 4);
      std::memcpy(&y, b, 4);
      std::memcpy(&u, a + n - 4, 4);
      std::memcpy(&v, b + n - 4, 4);
      return x == y && u == v;
    }
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
  }
  [[gnu::noinline]] void AssignLong(std::string_view name) { long_.assign(name); }

 public:
  // Empty again; a long name's room is kept.
  void Clear() {
    if (size_ > kInline) long_.clear();
    size_ = 0;
  }

 private:
  size_t size_ = 0;
  char inline_[kInline];
  std::string long_;
};

struct RoutineState : RoutineCounts {
  std::coroutine_handle<Routine::promise_type> handle;
  Handle<Component> owner;
  Component* ownerKey = nullptr;  // identity, also while the owner is being destroyed
  ShortName name;
  WaitSpec wait;
  int suspendFrame = 0;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
  bool awaitedBySome = false;  // a routine has waited on this one: its end looks for them
  bool endsWithWaiter = false;  // started by EndsWithWaiter: its sole waiter's stop ends it
  bool setAside = false;  // Component::SetCoroutineAside: its condition wait is parked as never due
  // While only one routine has waited on this one: that routine, as long as
  // it waits (its end lets go); nullptr once a second one waited.
  RoutineState* soleWaiter = nullptr;
  RoutineState* nextSpare = nullptr;  // while it waits in t_spareStates

  // Without a constructor of its own the whole state would be zeroed first,
  // name buffer and all.
  RoutineState() {}
  ~RoutineState() {
    if (handle) handle.destroy();
  }
  // The last hold went while handles still look: what the destructor would
  // let go of goes now, in its order; the counts stay.
  [[gnu::always_inline]] void LetGo() {
    if (handle) std::exchange(handle, {}).destroy();
    if (wait.kind != WaitKind::None) DropWait();  // one of no kind is clear already
    name.Clear();
    owner.Reset();
  }
  [[gnu::noinline]] void DropWait() { wait = WaitSpec{}; }
  // With no hold and no look left: LetGo, and back to a new state's
  // contents, to be handed out again.
  [[gnu::always_inline]] void Renew() {
    LetGo();
    ownerKey = nullptr;
    suspendFrame = 0;
    running = finished = stopRequested = awaitedBySome = endsWithWaiter = setAside = false;
    soleWaiter = nullptr;
  }
};

// States given up, renewed, for the next starts: a start and an end then
// make and undo no more than the routine's own fields. Per thread, like the
// block pool; none under the address sanitizer (pool::kPooling), so a use
// after the end is still caught.
struct SpareStates {
  RoutineState* head;
  std::size_t count;
};
constexpr std::size_t kSpareStatesKept = 64;
inline thread_local constinit SpareStates t_spareStates = {};

// A new state (a spare one, or from the block pool), held once.
inline RoutineRef MakeRoutineState() {
  SpareStates& spares = t_spareStates;
  if (RoutineState* s = spares.head) {
    spares.head = s->nextSpare;
    --spares.count;
    return RoutineRef::Of(s);
  }
  return RoutineRef::Of(::new (PoolAllocate(sizeof(RoutineState))) RoutineState);
}

struct TimedCall {
  uint64_t id = 0;
  Handle<Component> owner;
  Component* ownerKey = nullptr;
  ShortName name;
  std::function<void(Component&)> fn;
  double due = 0;     // game time
  double rate = -1;   // < 0: once
  int frame = 0;      // frame it was scheduled in; runs in a later one
  bool cancelled = false;
};

// An object or a component, held by its life as a Handle holds it.
struct PendingDestroy {
  Object* target = nullptr;
  LifePtr life;
  bool isObject = false;
  double due = 0;  // game time
};

struct PendingLoad {
  std::string name;
  std::shared_ptr<AsyncOperation> op;
};

struct World {
  std::vector<GameObject*> objects;    // creation order; nullptr once destroyed
  std::vector<Component*> components;  // creation order; nullptr once destroyed
  size_t holes = 0;
  // No hole comes before these places: a squeeze starts there.
  size_t firstObjectHole = std::numeric_limits<size_t>::max();
  size_t firstComponentHole = std::numeric_limits<size_t>::max();
  // Started components that may have an update of their own, in creation
  // order; nullptr once destroyed or found to have none. Paused ones keep
  // their entry (the walk passes them over): pausing and resuming, which the
  // battle does all the time, moves nothing. `awakeUpdaters` counts the
  // entries that are not paused: with none, the walk would call nothing.
  std::vector<Component*> updaters;
  size_t awakeUpdaters = 0;
  std::vector<Component*> lateUpdaters;  // the same for the late pass
  bool updaterHoles = false;
  // Bumped when a component is enabled; starts are looked for only when it
  // moved since a pass that left nothing to start.
  uint64_t enables = 0;
  uint64_t enablesStarted = ~uint64_t{0};
  // Bumped when a component is enabled or resumes its updates: parked
  // updaters are looked at only when it moved.
  uint64_t updaterWakes = 0;
  // Started updaters the update pass found off (disabled, or their object
  // inactive): left out of its walk until an enable (or a resume, for one
  // paused meanwhile) finds them on again; and updaterWakes when they were
  // last all looked at.
  std::vector<Component*> parkedUpdaters;
  uint64_t parkedLooked = 0;
  // Every enabled component before this registry index has started.
  size_t startFrom = 0;
  // Live components that asked for every frame, fixed steps or counted
  // frames (enabled or not), and how many of them asked for fixed steps.
  std::vector<Component*> steppers;
  size_t fixedStepWanted = 0;

  std::vector<RoutineRef> routines;
  bool routineEnded = false;  // finished ones may be on the list
  // The routines the skipper moves through quiet frames (kept for its room).
  std::vector<RoutineState*> quietMoving;
  std::vector<TimedCall> timers;
  uint64_t nextTimerId = 1;
  std::vector<PendingDestroy> destroys;
  // The earliest due among pending destroys (infinity with none), kept with
  // the list but while the end of frame works through it: frames before it
  // skip the list.
  double destroysDueFrom = std::numeric_limits<double>::infinity();
  std::vector<PendingLoad> loads;
  bool loadingScene = false;

  std::string activeScene;
  int loadedCount = 0;

  double time = 0;
  double real = 0;
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  float timeScale = 1;
  int frameCount = 0;
  bool inFrame = false;
  int64_t fixedSteps = 0;  // fixed steps run since start-up: fixed time is this x the step
  // The game time of the next fixed step, (fixedSteps + 1) x the step: kept
  // with the count (CountFixedSteps) so the usual frame asks one comparison.
  double nextFixedStep = kFixedStepSeconds;
  // Bumped by everything a later frame may react to; quietMark holds its
  // value after a frame in which nothing happened (else kNotQuiet).
  uint64_t activity = 0;
  uint64_t quietMark = ~uint64_t{0};

  unsigned holdGeneration = 0;
  int frameHolds = 0;
  int externalHolds = 0;
  std::chrono::steady_clock::time_point paceWall;
  double paceReal = 0;
  uint64_t workSeen = 0;  // WorkSignal::Mark as the last frame's phases began
  // Real seconds of a frame at the target frame rate (kept by Application).
  double frameStep = 1.0 / 30;
  size_t holesLooked = 0;  // `holes` when Access::Compact last looked
  // No timed call is due before this game time, as long as none was made
  // since (`nextTimerId` then): the timer phase is passed over till then.
  double timersDueFrom = 0;
  uint64_t timersLookedId = 0;
};

// Set up before any code runs (constant initialisation) and never
// destroyed, so it is there for every static constructor and destructor; an
// access costs no first-use check.
union WorldStorage {
  constexpr WorldStorage() : world() {}
  ~WorldStorage() {}
  World world;
};
extern constinit WorldStorage g_world;
extern constinit EngineCounters g_counters;

// Inline: every hook, routine step and clock read goes through it.
inline World& GetWorld() { return g_world.world; }
inline EngineCounters& MutableCounters() { return g_counters; }

// Registered scene builders by name.
using SceneTable = std::map<std::string, std::function<void()>, std::less<>>;
SceneTable& Scenes();
// Something happened that a later frame may react to (see NextPoll).
inline void NoteActivity() { ++GetWorld().activity; }

struct CloneNode;
struct BlueprintNode;

// Calls the lifecycle hooks; friend of Component and GameObject.
struct Access {
  static void FreeTree(GameObject* go);
  static GameObject* BuildClone(CloneNode& node, GameObject* parent);
  template <class From>
  static GameObject* NewCopy(const From& from, GameObject* parent);
  static bool CaptureNode(const GameObject& source, BlueprintNode& node);
  static GameObject* BuildBlueprint(const BlueprintNode& node, GameObject* parent);
  static GameObject* Instantiate(const GameObject* original, GameObject* parent);
  static void MarkPersistent(GameObject& root);
  static void Complete(AsyncOperation& op, bool failed) {
    op.done_ = true;
    op.failed_ = failed;
  }
  static void Sync(Component& c);
  static void SyncTree(GameObject& root);
  static void DestroyObjectNow(GameObject& go);
  static void DestroyComponentNow(Component& c);
  static void Register(GameObject& go);
  static void RunStarts();
  static void RunUpdates(bool late);
  // The started component into the update lists it may belong to.
  static void ListUpdater(Component& c);
  static void UnlistUpdater(Component& c);
  static void RunFixedUpdates();
  static void SendQuit();
  // With `pollsWait`, routines polling with NextPoll or PollUntil and
  // components counting frames do not count.
  static bool NeedsFrames(bool pollsWait = false);
  // NeedsFrames once its quick yes (holds, a load, the routine that needed
  // frames last time) said no.
  static bool NeedsFramesPastLast(bool pollsWait);
  // NeedsFrames but for the routines' waits.
  static bool OthersNeedFrames(bool pollsWait);
  // OthersNeedFrames' usual no, told inline: nothing held or loading, no
  // destroy due, no enable since starts were looked for, no stepping component.
  static bool NothingElseMayNeedFrames() {
    const World& w = GetWorld();
    return w.frameHolds <= 0 && w.externalHolds <= 0 && w.loads.empty() && w.destroysDueFrom > w.time + kClockEpsilon &&
           w.enables == w.enablesStarted && w.steppers.empty();
  }
  // Enabled components counting frames: are there any; would one of them
  // act in a frame of this step?
  static bool Counting();
  static bool CountersAct(float deltaTime);
  static void CountQuietFrame(float deltaTime);
  // Squeezes out the holes of destroyed objects and components once they are
  // a quarter of the lists, so a destroy costs no walk of its own.
  // Holes only grow between squeezes and the lists only shrink in one: until
  // a hole more since the last look, the answer is the same no.
  static void Compact() {
    World& w = GetWorld();
    if (w.holes == w.holesLooked) return;
    w.holesLooked = w.holes;
    if (w.holes * 4 >= w.objects.size() + w.components.size()) {
      CompactNow();
      w.holesLooked = w.holes;
    }
  }
  static void CompactNow();
  static void DestroyAll();
  static size_t RegistrySlot(const Component& c) { return c.registryIndex_; }
  static size_t RegistrySlot(const GameObject& go) { return go.registryIndex_; }
  // Starts the frame as an unnamed routine of `owner` (as StartCoroutine
  // does) for a routine that awaits it at once; empty when it could not start.
  static RoutineRef StartChild(Component& owner, std::coroutine_handle<Routine::promise_type> frame);
  // A routine of the live component ended (see Component::namedRoutines_ and liveRoutines_).
  static void RoutineEnded(Component& c, bool named) {
    if (named && c.namedRoutines_ > 0) --c.namedRoutines_;
    if (c.liveRoutines_ > 0) --c.liveRoutines_;
  }
  static bool MayHaveRoutines(const Component& c) { return c.liveRoutines_ != 0; }
};

// Runs a hook of the component, logging what it throws instead of letting it
// end the frame.
void Guarded(const Component& c, const char* what, const std::function<void()>& call);
// The hook may have freed its component before throwing: it is looked for in
// the registry slot it had, and read only when still there.
void LogHookThrew(const Component* c, size_t slot, const char* what, const char* error);
// Guarded for the per-frame hooks, without a std::function per call.
template <typename F>
void GuardedHook(const Component& c, const char* what, F&& call) {
  const size_t slot = Access::RegistrySlot(c);
  try {
    call();
  } catch (const std::exception& e) {
    LogHookThrew(&c, slot, what, e.what());
  } catch (...) {
    LogHookThrew(&c, slot, what, nullptr);
  }
}

void StopRoutinesOf(const Component* owner);
void CancelTimersOf(const Component* owner);
// The state must outlive the call: held by the routine list or the caller.
void StopRoutine(RoutineState& s);
void ResumeRoutine(RoutineState& s);
// Lets go of what a wait holds (its condition, awaited routine, load), in
// that order: out of line, as letting go may run any code.
void DropWaitHolds(WaitSpec& wait);
// Back to no wait, dropping only what the last wait held (a resume clears
// it every time). Only this sets no kind, so a wait of no kind is clear already
// (a routine just started, or one that ran to its end). Inline: every resume
// clears a wait, mostly a timed one that holds nothing.
inline void ClearWait(WaitSpec& wait) {
  if (wait.kind == WaitKind::None) return;
  wait.kind = WaitKind::None;
  wait.due = 0;
  wait.want = true;
  wait.poll = false;
  wait.every = 0;
  wait.lookMark = ~std::uint64_t{0};
  if (wait.condition || wait.awaited || wait.op) DropWaitHolds(wait);
}
// Resumes the routines waiting on `ended`, which has just run to its end, in
// the order of the list.
void ContinueWaiters(const RoutineState* ended);
// The routine ends where it stands: its waiters are not resumed.
void EndRoutine(RoutineState& s);
// ResumeRoutine, inlined where routines are resumed every frame.
[[gnu::always_inline]] inline void ResumeHere(RoutineState& s) {
  if (s.finished || s.running || !s.handle) return;
  const bool wasPoll = s.wait.poll;
  const WaitKind was = s.wait.kind;
  ClearWait(s.wait);
  s.running = true;
  s.handle.resume();
  s.running = false;
  const bool done = s.handle.done();
  if (!done) {  // suspended on a wait: only a resume runs a routine's body
    if (RoutineState* awaited = s.wait.awaited.get()) {
      awaited->soleWaiter = awaited->awaitedBySome ? nullptr : &s;
      awaited->awaitedBySome = true;
    }
    s.suspendFrame = GetWorld().frameCount;
  }
  // A poll that came round to a poll again changed nothing, as long as the
  // frames after it would do the same: a per-frame poll back to a per-frame
  // poll, or any poll on to a timed one (its due frame runs). A condition
  // that came true moved the routine on.
  // A timed poll counted from the next frame is as quiet as a timed one: the
  // pump starts it from the clock of the frame it runs or moves through.
  if (!(wasPoll && !done && s.wait.poll && was != WaitKind::Condition &&
        (s.wait.kind == WaitKind::GameTime || s.wait.kind == WaitKind::AfterNextFrame ||
         (s.wait.kind == WaitKind::NextFrame && was == WaitKind::NextFrame))))
    NoteActivity();
  if (done || s.stopRequested) {
    EndRoutine(s);
    if (done && !s.stopRequested && s.awaitedBySome) ContinueWaiters(&s);
  }
}
// The routine's wait threw `error`: logged, and the routine stopped.
void WaitThrew(RoutineState& s, const char* error);
inline bool LoadDone(const WaitSpec& wait) { return !wait.op || wait.op->isDone(); }
// An AfterNextFrame wait reached its frame: it becomes the timed poll.
inline void StartTimedPoll(RoutineState& s) {
  const World& w = GetWorld();
  s.wait.kind = WaitKind::GameTime;
  s.wait.due = w.time + s.wait.due;
  s.suspendFrame = w.frameCount;  // as if it had resumed and waited again in this frame
}
// A look found nothing: the next one comes the wait's seconds after the next
// frame.
inline void LookAgain(RoutineState& s) {
  const World& w = GetWorld();
  s.wait.kind = WaitKind::AfterNextFrame;
  s.wait.due = s.wait.every;
  s.suspendFrame = w.frameCount;
  s.wait.lookMark = w.activity;
}
// A due look would find what the last one found: nothing happened since.
inline bool QuietLook(const RoutineState& s) {
  return s.wait.kind == WaitKind::GameTime && s.wait.every > 0 && s.wait.condition && s.owner &&
         s.wait.lookMark == GetWorld().activity;
}
void RunTimerPhase();
inline void TimerPhase() {
  const World& w = GetWorld();
  if (w.timers.empty() || (w.nextTimerId == w.timersLookedId && w.timersDueFrom > w.time + kClockEpsilon)) return;
  RunTimerPhase();
}
// Pending destroys that are due, then pending scene loads.
void RunEndOfFrame();
inline void EndOfFrame() {
  const World& w = GetWorld();
  if (w.loads.empty() && w.destroysDueFrom > w.time + kClockEpsilon) return;
  RunEndOfFrame();
}
void ResetRoutinesAndTimers();

// Trigger contacts at one fixed step; forgetting them and the navigation
// grid (Engine::Reset, scene loads).
void PhysicsStep();
// Enabled colliders, and trigger contacts held (the contact list's size).
extern constinit int g_enabledColliders;
extern constinit std::size_t g_heldContacts;
// No enabled collider and no contact: a step would do nothing.
inline bool PhysicsIdle() { return g_enabledColliders == 0 && g_heldContacts == 0; }
void ResetWorld3D();
void ClearNavGrid();

// The game time of fixed step `k` (counted from 1 at start-up).
inline double FixedStepTime(int64_t k) { return static_cast<double>(k) * kFixedStepSeconds; }
// Sets the count of fixed steps run, and with it the next one's time.
inline void CountFixedSteps(World& w, int64_t steps, double nextTime) {
  w.fixedSteps = steps;
  w.nextFixedStep = nextTime;
}
inline void CountFixedSteps(World& w, int64_t steps) { CountFixedSteps(w, steps, FixedStepTime(steps + 1)); }
// RunFixedPhase beyond its quick answers.
void RunFixedSteps();
// Due fixed steps of this frame (hooks, then trigger contacts), capped.
// Inline: without fixed-step hooks or physics the steps are only counted;
// after a frame of the usual length one or two are due, and after quiet
// frames moved through mostly more than the cap.
inline void RunFixedPhase() {
  World& w = GetWorld();
  if (w.fixedStepWanted == 0 && PhysicsIdle()) {
    const double limit = w.time + kClockEpsilon;
    if (!(w.nextFixedStep <= limit)) return;
    // A long frame: the cap's worth are owed, the rest dropped, which leaves
    // the count at the whole steps in the clock. A quotient beyond the cap
    // by more than one step is sure to be one, whatever the rounding.
    const int64_t whole = static_cast<int64_t>(limit / kFixedStepSeconds);
    if (whole - w.fixedSteps > Time::kMaxFixedStepsPerFrame + 1) return CountFixedSteps(w, whole);
    const double second = FixedStepTime(w.fixedSteps + 2);
    if (!(second <= limit)) return CountFixedSteps(w, w.fixedSteps + 1, second);
    const double third = FixedStepTime(w.fixedSteps + 3);
    if (!(third <= limit)) return CountFixedSteps(w, w.fixedSteps + 2, third);
    if (FixedStepTime(w.fixedSteps + Time::kMaxFixedStepsPerFrame + 1) <= limit) return CountFixedSteps(w, whole);
  }
  RunFixedSteps();
}

void PerformLoad(const PendingLoad& load);
void ResetApplication();
// The frame step for a target frame rate (30 when not above 0).
inline double FrameStepFor(int fps) { return 1.0 / (fps > 0 ? fps : 30); }
void ResetRandom();

}  // namespace engine::detail
