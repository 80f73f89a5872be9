// Placement of an eliminated player and the score change it carries.

#include "client/pvp/realtime/royal/qv_royal_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(RoyalPlacement, IndexByTheSidesStillFighting) {
  struct Case {
    int sides;
    std::vector<std::int32_t> out;
    std::int32_t local;
    int want;
  } cases[] = {
      {4, {2}, 2, 3},     // out while three fight
      {4, {1, 3}, 3, 3},  // two at once: the higher battle index
      {4, {1, 3}, 1, 2},  //              the lower
      {3, {4}, 4, 2},     // three sides after an offline
      {2, {1}, 1, 0},     // the last fight is the server's to score
      {4, {}, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(QVRoyalPlacement::Index(c.sides, c.out, c.local), c.want) << c.sides;
}

TEST(RoyalPlacement, AShortScoreListGivesNoChange) {
  const std::vector<std::int32_t> scores = {-20, -5, 10, 30};
  EXPECT_EQ(QVRoyalPlacement::Score(scores, 3), 30);
  EXPECT_EQ(QVRoyalPlacement::Score(scores, 2), 10);
  EXPECT_EQ(QVRoyalPlacement::Score({-20, -5}, 3), 0);
  EXPECT_EQ(QVRoyalPlacement::Score(scores, -1), 0);
}

}  // namespace
