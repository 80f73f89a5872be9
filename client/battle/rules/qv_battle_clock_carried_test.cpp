// Carried events: run once where their carrier reaches them, and an id
// that ran or was dropped never reaches a later event.

#include "client/battle/rules/qv_battle_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Recorder final : public QVBattleClock::Carrier {
 public:
  void Carry(QVBattleClock&, QVBattleClock::EventId id, QVBattlePhase, float) override { carried.push_back(id); }
  void Uncarry(QVBattleClock&, QVBattleClock::EventId id) override { uncarried.push_back(id); }
  std::vector<QVBattleClock::EventId> carried, uncarried;
};

TEST(BattleClockCarried, RunsOnceAndAnOldIdNeverReachesTheEventInItsPlace) {
  QVBattleClock clock;
  Recorder carrier;
  int runs = 0, later = 0;
  const auto first = clock.PostCarried(carrier, QVBattlePhase::Routines, 0.5f, [&] { ++runs; });
  ASSERT_EQ(carrier.carried, (std::vector<QVBattleClock::EventId>{first}));
  EXPECT_TRUE(clock.IsPending(first));
  EXPECT_TRUE(clock.Fire(first));
  EXPECT_FALSE(clock.Fire(first));
  EXPECT_EQ(runs, 1);

  // The next event takes the freed place under a new id.
  const auto second = clock.PostCarried(carrier, QVBattlePhase::EndOfFrame, 0, [&] { ++later; });
  EXPECT_NE(second, first);
  EXPECT_FALSE(clock.Fire(first));
  EXPECT_FALSE(clock.Cancel(first));
  EXPECT_EQ(clock.PendingCount(), 1u);

  // A cancel tells the carrier; a forget does not.
  EXPECT_TRUE(clock.Cancel(second));
  EXPECT_EQ(carrier.uncarried, (std::vector<QVBattleClock::EventId>{second}));
  const auto third = clock.PostCarried(carrier, QVBattlePhase::Routines, 0, [&] { ++later; });
  clock.Forget(third);
  EXPECT_FALSE(clock.Fire(third));
  EXPECT_EQ(carrier.uncarried.size(), 1u);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(clock.PendingCount(), 0u);
}

TEST(BattleClockCarried, AQueuedIdIsNoCarriedOne) {
  QVBattleClock clock;
  int runs = 0;
  const auto queued = clock.Post(QVBattlePhase::Timed, 0, clock.NewListing(), [&] { ++runs; });
  EXPECT_FALSE(clock.Fire(queued));  // it runs in its frame, not when fired
  clock.RunFrame(1.0 / 30);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(clock.IsPending(queued));
}

}  // namespace
