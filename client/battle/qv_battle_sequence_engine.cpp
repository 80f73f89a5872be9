/*
 * Runs a battle sequence as an engine routine: Step advances it to its next wait, the matching
 * engine wait is awaited, and the loop repeats until Step returns true. Children recurse, so a
 * parent is stepped again only after its child's routine ends. The sequence is taken by value, so
 * it lives in the coroutine frame across the waits.
 */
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
      case Kind::Until: {
        // The engine's own polls, so its pump passes through quiet frames as before.
        const float every = wait.seconds;
        const bool fromNextFrame = wait.fromNextFrame;
        const bool poll = wait.poll;
        std::function<bool()> condition = sequence.TakeCondition();
        // A positive interval decides first and poll is then ignored: 0.5 gives a timed poll,
        // while 0 with poll false gives WaitUntil.
        if (every > 0) {
          if (fromNextFrame)
            co_await engine::PollUntilEveryFromNextFrame(every, std::move(condition));
          else
            co_await engine::PollUntilEvery(every, std::move(condition));
        } else if (!poll) {
          co_await engine::WaitUntil(std::move(condition));
        } else if (fromNextFrame) {
          co_await engine::PollUntilFromNextFrame(std::move(condition));
        } else {
          co_await engine::PollUntil(std::move(condition));
        }
        break;
      }
      case Kind::None:
        break;
    }
  }
}
