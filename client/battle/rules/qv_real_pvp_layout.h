#pragma once
// Where a creature turns in the real-time layouts with more than two sides:
// the royal battle's attacker yaw and the four-position team layout's
// effect-root yaw.

#include <cstdint>

class QVRealPvpLayout {
 public:
  // The yaw an attacker of default yaw `srcRotationY` turns to when it hits a
  // creature of default yaw `destRoationY` in the royal layout: a quarter turn
  // for the neighbouring diagonals (each within 4 degrees), none otherwise.
  static float GetRoyalPvpRotateY(float srcRotationY, float destRoationY);
  // The effect-root yaw from one stand position toward another; pairs
  // outside the layout keep the current yaw.
  static float GetTeamPvpEffRotate(int32_t ownPos, int32_t targetPos, float currEffRoationY);
};
