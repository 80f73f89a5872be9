#pragma once
// Where a creature turns in the real-time layouts with more than two sides:
// the royal battle's attacker yaw and the four-position team layout's
// effect-root yaw. The real-time PvP screens own the royal layout and
// install its rule; until then an attacker keeps its own yaw.

#include <cstdint>
#include <functional>

class QVRealPvpLayout {
 public:
  // The yaw an attacker turns to in the royal layout.
  static inline std::function<float(float ownYaw, float targetYaw)> s_royalPvpRotateY;
  static float GetRoyalPvpRotateY(float ownYaw, float targetYaw) {
    return s_royalPvpRotateY ? s_royalPvpRotateY(ownYaw, targetYaw) : ownYaw;
  }
  // The effect-root yaw from one stand position toward another; pairs
  // outside the layout keep the current yaw.
  static float GetTeamPvpEffRotate(int32_t ownPos, int32_t targetPos, float currentYaw);
};
