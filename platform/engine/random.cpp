/*
 * Both Range overloads and value() draw from NextUInt(), which advances one shared state, so each
 * draw shifts the results of later ones until InitState reseeds.
 */
#include "platform/engine/random.h"

#include <utility>

namespace engine {
namespace {

struct State {
  uint32_t x, y, z, w;
};

State Seeded(int seed) {
  State s;
  s.x = static_cast<uint32_t>(seed);
  // The + 1 keeps the state from being all zero, which would yield zeros forever: seed 0 gives x =
  // 0, y = 1.
  s.y = s.x * 1812433253u + 1u;
  s.z = s.y * 1812433253u + 1u;
  s.w = s.z * 1812433253u + 1u;
  return s;
}

State& Current() {
  static State state = Seeded(0);
  return state;
}

}  // namespace

namespace detail {
void ResetRandom() { Current() = Seeded(0); }
}  // namespace detail

void Random::InitState(int seed) { Current() = Seeded(seed); }

uint32_t Random::NextUInt() {
  State& s = Current();
  const uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // Equal bounds return without a draw, leaving the sequence where it was.
  if (minInclusive == maxExclusive) return minInclusive;
  if (maxExclusive < minInclusive) std::swap(minInclusive, maxExclusive);
  // Widened first, since INT_MIN to INT_MAX spans 4294967295, too much for int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(NextUInt() % span));
}

// The low 23 bits fit a float exactly, so 0x7FFFFF gives exactly 1.
float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float minInclusive, float maxInclusive) {
  const float v = value();
  return minInclusive + (maxInclusive - minInclusive) * v;
}

}  // namespace engine
