/*
 * Looks up the effect-root yaw for a pair of stand positions in a small fixed table and otherwise
 * hands back the caller's yaw.
 */
#include "client/battle/qv_real_pvp_layout.h"

float QVRealPvpLayout::GetTeamPvpEffRotate(int32_t ownPos, int32_t targetPos, float currentYaw) {
  struct Row {
    int32_t own, target;
    float yaw;
  };
  // Pairs are directional and matched exactly: 3 toward 2 gives 120, while 2 toward 3 has no row
  // and yields currentYaw.
  static constexpr Row kRows[] = {{1, 4, -45}, {1, 1, 0},   {2, 1, 50},    {2, 4, 0},
                                  {3, 2, 120}, {3, 3, 180}, {4, 3, -120}, {4, 2, 180}};
  for (const Row& row : kRows)
    if (row.own == ownPos && row.target == targetPos) return row.yaw;
  return currentYaw;
}
