/*
 * Picks yaws from two small tables, one matched within a tolerance and the other by exact position
 * pair. Without a match the yaw passed in comes back, cut to whole degrees in the royal lookup.
 */
#include "client/battle/rules/qv_real_pvp_layout.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kTurn = 44;
constexpr int kNear = 4;

// Does not wrap at 360, so yaws must use the rows' scale: -45 is not near 315.
bool Near(int a, int b) { return std::abs(a - b) <= kNear; }

}  // namespace

float QVRealPvpLayout::GetRoyalPvpRotateY(float srcRotationY, float destRoationY) {
  const int src = static_cast<int>(std::trunc(srcRotationY));
  const int dest = static_cast<int>(std::trunc(destRoationY));
  // The facing 90 degrees further round (turn back) and 90 degrees less
  // (turn on) for each diagonal, in the order they are tested.
  struct Row {
    int from, more, less;
  };
  static constexpr Row kRows[] = {{225, 315, 135}, {135, 225, 45}, {45, 135, 315}, {315, 45, 225}};
  for (const Row& row : kRows) {
    // The from angles lie 90 apart, so at most one row fits src.
    if (!Near(src, row.from)) continue;
    // From 225, a target at 315 gives 181 and one at 135 gives 269.
    if (Near(dest, row.more)) return static_cast<float>(src - kTurn);
    if (Near(dest, row.less)) return static_cast<float>(src + kTurn);
    return static_cast<float>(src);
  }
  return static_cast<float>(src);
}

float QVRealPvpLayout::GetTeamPvpEffRotate(int32_t ownPos, int32_t targetPos, float currEffRoationY) {
  struct Row {
    int32_t own, target;
    float yaw;
  };
  static constexpr Row kRows[] = {{1, 3, -120}, {1, 2, 180}, {2, 4, -45}, {2, 1, 0},
                                  {3, 1, 50},   {3, 4, 0},   {4, 2, 120}, {4, 3, 180}};
  for (const Row& row : kRows)
    if (row.own == ownPos && row.target == targetPos) return row.yaw;
  return currEffRoationY;
}
