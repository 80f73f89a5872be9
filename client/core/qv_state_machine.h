#pragma once
// A finite-state machine per owner: a current state, an optional global state
// and the previous state. A state keeps no reference to its owner (it gets it
// on every call); the machine does not own its states. Main thread only.

#include <memory>
#include <type_traits>

#include "client/core/qv_telegram.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace MyStateMachine {

template <class entity_type>
class State {
 public:
  virtual ~State() = default;
  virtual void Enter(entity_type* /*owner*/) {}
  virtual void Execute(entity_type* /*owner*/) {}
  virtual void Exit(entity_type* /*owner*/) {}
  // True: handled.
  virtual bool OnMessage(entity_type* /*owner*/, const Telegram& /*telegram*/) { return false; }
  // False when Execute does nothing for this owner, as long as neither the
  // owner's states nor the owner change.
  virtual bool Steps(const entity_type* /*owner*/) const { return true; }
};

template <class entity_type>
class StateMachine {
 public:
  explicit StateMachine(entity_type* owner) : mOwner(owner) {}

  // Enters it without exiting the old current state; the previous state is
  // left as it was.
  void SetCurrState(State<entity_type>* state) {
    engine::Engine::NoteActivity();  // polls may wait on a state
    mCurrState = state;
    NoteChange();
    if (mCurrState) mCurrState->Enter(mOwner);
  }
  void SetGlobalState(State<entity_type>* state) {
    engine::Engine::NoteActivity();
    mGlobalState = state;
    NoteChange();
    if (mGlobalState) mGlobalState->Enter(mOwner);
  }

  // Global state first, then the current one.
  void SMUpdate() {
    if (mGlobalState) mGlobalState->Execute(mOwner);
    if (mCurrState) mCurrState->Execute(mOwner);
  }

  // The current state's step alone, for an owner that knows its global
  // state's step would do nothing.
  void StepCurrState() {
    if (mCurrState) mCurrState->Execute(mOwner);
  }

  // Changing to the current state exits and re-enters it. The owner hears
  // of it once Enter has returned, with whatever Enter changed (a change
  // made inside Enter is heard with the outer one).
  void ChangeState(State<entity_type>* state) {
    if (!state) {
      engine::Debug::LogError("ChangeState, state==null");
      return;
    }
    engine::Engine::NoteActivity();
    mPrevState = mCurrState;
    if (mCurrState) mCurrState->Exit(mOwner);
    mCurrState = state;
    ++mEntering;
    try {
      mCurrState->Enter(mOwner);
    } catch (...) {
      // The owner still hears of the state it is now in, and later changes
      // are heard again.
      --mEntering;
      NoteChange();
      throw;
    }
    --mEntering;
    NoteChange();
  }
  // A ChangeState is running a state's Enter: the owner will hear of the
  // change when it returns.
  bool Entering() const { return mEntering != 0; }
  void ChangeToPrevState() { ChangeState(mPrevState); }

  // The current state sees the message before the global state.
  bool HandleMessage(const Telegram& telegram) {
    if (mCurrState && mOwner && mCurrState->OnMessage(mOwner, telegram)) return true;
    if (mGlobalState && mOwner && mGlobalState->OnMessage(mOwner, telegram)) return true;
    return false;
  }

  bool CurrStateEquals(const State<entity_type>* state) const {
    return mCurrState && mCurrState == state;
  }

  State<entity_type>* CurrState() const { return mCurrState; }
  State<entity_type>* PrevState() const { return mPrevState; }
  State<entity_type>* GlobalState() const { return mGlobalState; }

 private:
  // An owner with StateMachineChanged hears of every change: before the new
  // state's Enter when set, after it when changed to.
  void NoteChange() {
    if constexpr (requires(entity_type* owner) { owner->StateMachineChanged(); })
      if (mOwner) mOwner->StateMachineChanged();
  }

  entity_type* mOwner;
  State<entity_type>* mPrevState = nullptr;
  State<entity_type>* mCurrState = nullptr;
  State<entity_type>* mGlobalState = nullptr;
  int mEntering = 0;
};

// For owners that keep their states themselves: makes a new state, owns it
// and enters it (the first) or changes to it; the old state stays alive, as
// `previous`, through its Exit and until the next change.
template <class entity_type>
void ChangeOwnedState(StateMachine<entity_type>& machine, std::unique_ptr<State<entity_type>>& current,
                      std::unique_ptr<State<entity_type>>& previous,
                      std::type_identity_t<std::unique_ptr<State<entity_type>>> next) {
  State<entity_type>* raw = next.get();
  if (!current) {
    current = std::move(next);
    machine.SetCurrState(raw);
    return;
  }
  previous = std::move(current);
  current = std::move(next);
  machine.ChangeState(raw);
}

}  // namespace MyStateMachine
