#pragma once
// Battle sequences carried by the engine's frame pump while battles still
// run on it: each sequence is one engine routine that keeps the routine's
// place across all the sequence's waits, so its steps run in the frames, at
// the times and in the order the routine it replaces ran them. A child
// sequence is a child routine; what the presentation shows is its engine
// routine, awaited as the child it was.
//
//   StartCoroutine("Flow", QVCarrySequence(Flow()));

#include "client/battle/rules/qv_battle_sequence.h"
#include "platform/engine/routine.h"

// An engine routine the presentation shows while a sequence waits for it.
class QVEngineShown final : public QVBattleShown {
 public:
  explicit QVEngineShown(engine::Routine routine) : m_routine(std::move(routine)) {}
  // One that ends when its waiter is stopped.
  explicit QVEngineShown(engine::EndsWithWaiter routine)
      : m_routine(std::move(routine.routine)), m_endsWithWaiter(true) {}

  engine::Routine TakeRoutine() { return std::move(m_routine); }
  bool EndsWithWaiter() const { return m_endsWithWaiter; }

 private:
  engine::Routine m_routine;
  bool m_endsWithWaiter = false;
};

// The routine that carries `sequence`; its shown waits must be QVEngineShown.
engine::Routine QVCarrySequence(QVBattleSequence sequence);
