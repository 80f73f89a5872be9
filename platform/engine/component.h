#pragma once
// Script components: the lifecycle the engine drives, timed calls by method
// name and routines. Main thread only.
//
// Lifecycle, as the engine calls it:
//   Awake        once, when the component first sits on an object active in
//                the hierarchy (at AddComponent, or at the first activation
//                when added to an inactive object);
//   OnEnable     each time it becomes enabled and active in the hierarchy;
//   Start        once, in the frame after it was first enabled (before its
//                first Update);
//   FixedUpdate  at each fixed step (every Time::fixedDeltaTime of game
//                time, before Update), for components that asked for it
//                (SetWantsFixedStep) while enabled and active;
//   Update       each frame while enabled and active, then LateUpdate;
//   OnDisable    each time it stops being enabled and active (also before
//                OnDestroy);
//   OnDestroy    when destroyed, if Awake ran;
//   OnApplicationQuit  when Application::Quit is called, if Awake ran.
//
// Routines stop when the object leaves the active hierarchy or the component
// is destroyed; disabling the component alone leaves them running (as the
// engines we stand in for do). Timed calls (Invoke) keep running while the
// object is inactive and end when the component is destroyed.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/block_pool.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class GameObject;
class Transform;

namespace detail {
struct Access;
}

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;  // the object's name

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool isActiveAndEnabled() const;
  // Its destruction has begun (hooks running); it is freed right after.
  bool isDestroying() const { return destroying_; }
  // Whether a routine started now would run: on an ending component or an
  // inactive object the start fails (and is logged).
  bool CanStartRoutines() const;

  // While this is on and the component is enabled and active, the clock never
  // jumps ahead: every frame is stepped (for per-frame animation in Update).
  void SetWantsEveryFrame(bool on) {
    if (wantsEveryFrame_ != on) SetSteppingWish(wantsEveryFrame_, on);
  }
  bool wantsEveryFrame() const { return wantsEveryFrame_; }
  // FixedUpdate runs only for components that ask; while one is enabled and
  // active the pump steps every frame, so fixed steps keep their rate.
  void SetWantsFixedStep(bool on) {
    if (wantsFixedStep_ != on) SetSteppingWish(wantsFixedStep_, on);
  }
  bool wantsFixedStep() const { return wantsFixedStep_; }
  // For an Update that only adds up frame steps until something falls due (a
  // timer summing deltaTime): the clock steps frame by frame as with
  // SetWantsEveryFrame, but a quiet frame may be moved through without being
  // run when QuietFrameActs says this Update would do nothing but count;
  // CountQuietFrame then counts it as the Update would.
  void SetCountsFrames(bool on) {
    if (countsFrames_ != on) SetSteppingWish(countsFrames_, on);
  }
  bool countsFrames() const { return countsFrames_; }
  // For an Update with nothing to do until the component itself changes:
  // while paused it is left out of the update walk (LateUpdate still runs).
  // It keeps its place: resumed during another component's Update, it
  // updates in that pass when it comes later in creation order.
  // Asked often with no change (the battle's states settle it on each change):
  // that answer is inline.
  void SetUpdatePaused(bool paused) {
    if (updatePaused_ != paused) ChangeUpdatePaused(paused);
  }
  bool updatePaused() const { return updatePaused_; }

  // Timed calls of a bound method (BindMethod), on scaled game time. A delay
  // of 0 runs in the next frame.
  void Invoke(std::string_view method, float delaySeconds);
  // A call of the member function itself, bound or not; `method` is its name
  // for CancelInvoke and IsInvoking. `C` must be this component's own class
  // (or a base of it): the call is made on this component as a `C`.
  template <class C>
  void Invoke(std::string_view method, void (C::*call)(), float delaySeconds) {
    static_assert(std::is_base_of_v<Component, C>);
    InvokeMember(method, static_cast<void (Component::*)()>(call), delaySeconds);
  }
  void InvokeRepeating(std::string_view method, float delaySeconds, float rateSeconds);
  void CancelInvoke();                         // every pending call
  void CancelInvoke(std::string_view method);  // every pending call of that name
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Needs the object active in the hierarchy; otherwise logs an error and
  // returns an empty handle.
  RoutineHandle StartCoroutine(Routine routine) { return BeginRoutine({}, routine); }
  RoutineHandle StartCoroutine(std::string_view name);  // a routine bound by name
  RoutineHandle StartCoroutine(std::string_view name, Routine routine) { return BeginRoutine(name, routine); }
  // Those started under that name; with none named running, it returns at once.
  void StopCoroutine(std::string_view name) {
    if (namedRoutines_ != 0 && !name.empty()) StopNamedRoutines(name);
  }
  void StopCoroutine(const RoutineHandle& routine);
  void StopAllCoroutines();
  // A routine of this component kept from one use to the next instead of
  // being stopped and started again. It must wait on a condition (WaitUntil,
  // PollUntil and their kin); otherwise, or when it runs or has ended, these
  // do nothing and return false.
  // Set aside, it keeps its wait but is passed over and needs no frames, as
  // a stopped routine would.
  bool SetCoroutineAside(const RoutineHandle& routine);
  // Taken up again (set aside or not) as if started now and come at once to
  // its wait: last in the routine list and left alone by this frame's
  // routine pass. A started routine would run up to that wait at once, so a
  // look it would make there first (PollUntil, WaitUntil) is the caller's.
  bool RejoinCoroutine(const RoutineHandle& routine);

  // Copy for Instantiate. The default has none, which makes Instantiate of an
  // object carrying this component an error; ENGINE_CLONEABLE(Type) provides
  // one by copy construction. Copies keep pointers and handles as they are.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

 protected:
  Component() = default;
  // Copies the enabled flag and bindings, not the engine state.
  Component(const Component& other);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  // The base versions tell the pump that the kind has no update of its own,
  // so it stops calling them (overrides do not call these).
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // With the deltaTime the frame would have (SetCountsFrames).
  virtual bool QuietFrameActs(float /*deltaTime*/) const { return true; }
  virtual void CountQuietFrame(float /*deltaTime*/) {}

  template <class C>
  void BindMethod(std::string name, void (C::*method)()) {
    static_assert(std::is_base_of_v<Component, C>);
    methods_[std::move(name)] = [method](Component& self) { (static_cast<C&>(self).*method)(); };
  }
  template <class C>
  void BindRoutine(std::string name, Routine (C::*method)()) {
    static_assert(std::is_base_of_v<Component, C>);
    routines_[std::move(name)] = [method](Component& self) {
      return (static_cast<C&>(self).*method)();
    };
  }

 private:
  friend struct detail::Access;
  friend class GameObject;

  // Takes the routine's frame, leaving it empty.
  RoutineHandle BeginRoutine(std::string_view name, Routine& routine);
  void StopNamedRoutines(std::string_view name);
  // `call` is a member of this component's own class, seen as a Component's.
  void InvokeMember(std::string_view method, void (Component::*call)(), float delaySeconds);
  // The timed call's entry (rate < 0: once); `fn` is copied or moved in.
  template <class Fn>
  void AddTimedCall(std::string_view method, Fn&& fn, float delaySeconds, float rateSeconds);

  GameObject* gameObject_ = nullptr;
  size_t registryIndex_ = 0;
  bool enabled_ = true;
  // Every frame stepped, for per-frame animation, fixed steps or counted
  // frames: such components are listed in the world so an idle pump knows at
  // once.
  bool wantsSteppedFrames() const { return wantsEveryFrame_ || wantsFixedStep_ || countsFrames_; }
  // The wish's flag turns to `on` (it was not).
  void SetSteppingWish(bool& flag, bool on);
  void ChangeUpdatePaused(bool paused);
  bool wantsEveryFrame_ = false;
  bool wantsFixedStep_ = false;
  bool countsFrames_ = false;
  bool awake_ = false;
  bool onEnabled_ = false;  // OnEnable ran without its OnDisable yet
  bool started_ = false;
  bool destroying_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  bool updaterListed_ = false;  // may be in an update list (or parked)
  bool updatePaused_ = false;
  bool inUpdateWalk_ = false;  // has an entry in the update walk (paused or not)
  // Named routines started here and not known to have ended: never below the
  // true count (an end seen only after the component's life ended is not
  // counted off), so at 0 a stop by name has nothing to look for.
  size_t namedRoutines_ = 0;
  // The same for all its routines: at 0 a stop of them all has nothing to look for.
  size_t liveRoutines_ = 0;
  // Names are looked up by Invoke and StartCoroutine: ordered by length
  // first, most comparisons need no look at the letters.
  struct ShortFirst {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
  };
  // Bound by most components as they wake (status effect hosts come and go
  // all the time): the entries come from the engine's block pool.
  template <class F>
  using Bindings = std::map<std::string, F, ShortFirst, detail::PoolAllocator<std::pair<const std::string, F>>>;
  Bindings<std::function<void(Component&)>> methods_;
  Bindings<std::function<Routine(Component&)>> routines_;
};

}  // namespace engine

#define ENGINE_CLONEABLE(Type)                                   \
  std::unique_ptr<::engine::Component> Clone() const override { \
    return std::make_unique<Type>(*this);                         \
  }
