// The seeded generator: its known sequences, wrap-around and draw rules.

#include "client/battle/rules/qv_game_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::int32_t> Draws(std::int64_t seed, int count, std::int32_t bound) {
  QVGameRandom g(seed);
  std::vector<std::int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(g.Random(bound));
  return out;
}

TEST(QVGameRandom, KnownSequencesForSeedsZeroAndFortyTwo) {
  EXPECT_EQ(QVGameRandom(0).v_seed(), 0x5DEECE66DLL);
  EXPECT_EQ(Draws(0, 8, 100), (std::vector<std::int32_t>{60, 48, 29, 47, 15, 53, 91, 61}));
  EXPECT_EQ(Draws(42, 8, 100), (std::vector<std::int32_t>{30, 63, 48, 84, 70, 25, 5, 18}));
}

TEST(QVGameRandom, StepWrapsInSixtyFourBitsAndKeepsFortyEight) {
  // The seed that lands the state on the all-ones 48-bit value.
  QVGameRandom g(QVGameRandom::m_mask ^ QVGameRandom::m_multiplier);
  ASSERT_EQ(g.v_seed(), QVGameRandom::m_mask);
  const std::uint64_t mask = static_cast<std::uint64_t>(QVGameRandom::m_mask);
  const std::uint64_t expected = (mask * static_cast<std::uint64_t>(QVGameRandom::m_multiplier) + 11u) & mask;
  g.nextInt();
  EXPECT_EQ(static_cast<std::uint64_t>(g.v_seed()), expected);
  EXPECT_EQ(expected, 0xfffa2113199eULL);
  // A negative seed is scrambled and masked like any other.
  EXPECT_EQ(QVGameRandom(-1).v_seed(), static_cast<std::int64_t>(~0x5DEECE66DULL & mask));
}

TEST(QVGameRandom, NextAndNextIntReadTheTopBits) {
  QVGameRandom a(7);
  EXPECT_EQ(a.nextInt(), -1156638823);  // 3138328473 read as signed
  QVGameRandom b(7);
  EXPECT_EQ(b.next(5), 23);
}

TEST(QVGameRandom, BoundsBelowOneTakeNoStepAndOneTakesOne) {
  QVGameRandom g(5);
  const std::int64_t start = g.v_seed();
  EXPECT_EQ(g.Random(0), -1);
  EXPECT_EQ(g.Random(-5), -1);
  EXPECT_EQ(g.v_seed(), start);
  EXPECT_EQ(g.Random(1), 0);
  EXPECT_NE(g.v_seed(), start);
}

TEST(QVGameRandom, RejectedDrawsEachTakeAStep) {
  // From seed 0 the first two raw draws fall in the rejected top block of
  // 2^30 + 1; the third is kept.
  QVGameRandom g(0);
  EXPECT_EQ(g.Random((1 << 30) + 1), 516548029);
  QVGameRandom steps(0);
  for (int i = 0; i < 3; ++i) steps.Random(2);  // a power of two: one step each
  EXPECT_EQ(g.v_seed(), steps.v_seed());
}

TEST(QVGameRandom, AnUnscrambledStartIsKeptAsGiven) {
  // The engine's frame count as the state, unlike a seed, which is scrambled.
  QVGameRandom g(QVGameRandom::Unscrambled{1234});
  EXPECT_EQ(g.v_seed(), 1234);
  QVGameRandom seeded(1234);
  EXPECT_NE(seeded.v_seed(), 1234);
}

}  // namespace
