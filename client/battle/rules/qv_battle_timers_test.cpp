// A battle object's timed calls on the battle clock alone: due first, then
// in the order set; a name cancels all its calls, and what the timers leave
// behind never runs.

#include "client/battle/rules/qv_battle_timers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 30;

struct Log {
  QVBattleClock& clock;
  std::vector<std::string> lines{};
  // The closure keeps a pointer to this Log, so the Log must outlive the calls. Rounding to whole
  // milliseconds hides the error of summing 1/30 steps: three frames read as 100 ms.
  std::function<void()> Note(const char* name) {
    return [this, name] { lines.push_back(std::string(name) + " at " + std::to_string(std::lround(clock.ReadNow().time * 1000)) + " ms"); };
  }
};

TEST(BattleTimers, DueFirstThenAsSetAndACancelledNameNeverRuns) {
  QVBattleClock clock;
  Log log{clock};
  QVBattleTimers timers(clock);
  // Set first but due last, so the order of setting alone would fail the check.
  timers.After("late", 0.3f, log.Note("late"));
  timers.After("gone", 0.1f, log.Note("gone"));
  timers.After("first", 0.1f, log.Note("first"));
  timers.After("second", 0.1f, log.Note("second"));
  timers.After("gone", 0.2f, log.Note("gone again"));
  timers.Cancel("gone");
  EXPECT_FALSE(timers.IsPending("gone"));
  EXPECT_TRUE(timers.IsPending("late"));
  // Thirty frames make one second, well past the latest delay of 0.3.
  for (int i = 0; i < 30; ++i) clock.RunFrame(kStep);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"first at 100 ms", "second at 100 ms", "late at 300 ms"}));
  EXPECT_FALSE(timers.IsPending("late"));
  EXPECT_EQ(clock.PendingCount(), 0u);
}

TEST(BattleTimers, CancelAllAndTheTimersEndLeaveNothingToRun) {
  QVBattleClock clock;
  Log log{clock};
  {
    QVBattleTimers timers(clock);
    timers.After("a", 0.1f, log.Note("a"));
    timers.After("b", 0.2f, log.Note("b"));
    timers.CancelAll();
    EXPECT_FALSE(timers.IsPending("a"));
    // Set after CancelAll, so it is still pending when the scope ends and only the destructor can
    // drop it.
    timers.After("c", 0.1f, log.Note("c"));
  }
  EXPECT_EQ(clock.PendingCount(), 0u);
  // The clock outlives the timers here, so a leftover event would show in the log.
  for (int i = 0; i < 30; ++i) clock.RunFrame(kStep);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
