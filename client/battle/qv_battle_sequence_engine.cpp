#include "client/battle/qv_battle_sequence_engine.h"

engine::Routine QVCarrySequence(QVBattleSequence sequence) {
  using Kind = QVBattleSequence::WaitKind;
  while (!sequence.Step()) {
    const QVBattleSequence::Wait& wait = sequence.CurrentWait();
    switch (wait.kind) {
      case Kind::NextFrame:
        co_await engine::NextFrame();
        break;
      case Kind::Seconds:
        co_await engine::WaitForSeconds(wait.seconds);
        break;
      case Kind::Child:
        co_await QVCarrySequence(sequence.TakeChild());
        break;
      case Kind::Shown: {
        auto& shown = static_cast<QVEngineShown&>(*wait.shown);
        if (shown.EndsWithWaiter())
          co_await engine::EndsWithWaiter(shown.TakeRoutine());
        else
          co_await shown.TakeRoutine();
        break;
      }
      case Kind::None:
        break;
    }
  }
}
