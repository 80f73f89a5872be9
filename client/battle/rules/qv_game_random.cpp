/*
 * Scrambles the seed and makes the raw draws; each draw steps first and then shifts, so the
 * starting state itself is never returned.
 */
#include "client/battle/rules/qv_game_random.h"

#include <string>

#include "platform/engine/log.h"

namespace {
constexpr std::uint64_t kMultiplier = static_cast<std::uint64_t>(QVGameRandom::m_multiplier);
constexpr std::uint64_t kMask = static_cast<std::uint64_t>(QVGameRandom::m_mask);
}  // namespace

QVGameRandom::QVGameRandom(std::int64_t seed)
    : m_seed(static_cast<std::int64_t>((static_cast<std::uint64_t>(seed) ^ kMultiplier) & kMask)) {}

std::int32_t QVGameRandom::next(int bits) {
  if (bits < 0 || bits > 32) {
    engine::Debug::LogError("QVGameRandom.next: bits out of range: " + std::to_string(bits));
    // Clamped so the shift stays between 16 and 48: 40 bits draws as 32, and -3 as 0, which
    // returns 0.
    bits = bits < 0 ? 0 : 32;
  }
  Step();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_seed) >> (48 - bits)));
}

std::int32_t QVGameRandom::nextInt() {
  Step();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_seed) >> 16));
}
