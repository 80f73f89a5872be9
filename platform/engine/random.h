#pragma once
// The engine's seedable random generator (xorshift128): the same numbers for
// the same seed on every platform and library. Seeded with 0 at start-up.
// Main thread only.

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(int seed);
  // [min, max); the bounds are swapped when max < min; min when equal.
  static int Range(int minInclusive, int maxExclusive);
  // [min, max], both ends reachable.
  static float Range(float minInclusive, float maxInclusive);
  // [0, 1], both ends reachable.
  static float value();

  static uint32_t NextUInt();
};

}  // namespace engine
