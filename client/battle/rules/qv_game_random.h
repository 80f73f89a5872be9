#pragma once
// The battle's seeded generator: a 48-bit linear congruential generator, so
// two clients seeded alike draw the same numbers in the same order. All
// arithmetic is unsigned 64-bit with wrap-around; the state keeps 48 bits.

#include <cstdint>

class QVGameRandom {
 public:
  static constexpr std::int64_t m_multiplier = 0x5DEECE66DLL;
  static constexpr std::int64_t m_addend = 11;
  static constexpr std::int64_t m_mask = (std::int64_t{1} << 48) - 1;

  // The seed is scrambled with the multiplier.
  explicit QVGameRandom(std::int64_t seed);
  // A state taken as it stands, unscrambled: where no seed is given the
  // caller passes the engine's frame count (battles never start this way).
  struct Unscrambled {
    std::int64_t state = 0;
  };
  explicit QVGameRandom(Unscrambled start) : m_seed(start.state) {}

  std::int64_t v_seed() const { return m_seed; }

  // One step, then the top `bits` of the state (0 to 32) as a signed value.
  std::int32_t next(int bits);
  // One step, then the state's bits 16 to 47 as a signed value.
  std::int32_t nextInt();
  // [0, bound), or -1 without a step when bound < 1. A rejected draw takes
  // another step, so one call may take more than one.
  // Inline: a battle draws hundreds of times.
  std::int32_t Random(std::int32_t bound) {
    if (bound < 1) return -1;
    Step();
    std::int32_t r = Draw();
    if ((bound & (bound - 1)) == 0) return static_cast<std::int32_t>((static_cast<std::int64_t>(r) * bound) >> 31);
    std::int32_t v = r % bound;
    // Rejects the top partial block of the range so every value is equally likely.
    while (static_cast<std::int32_t>(static_cast<std::uint32_t>(r) - static_cast<std::uint32_t>(v) +
                                     static_cast<std::uint32_t>(bound - 1)) < 0) {
      Step();
      r = Draw();
      v = r % bound;
    }
    return v;
  }

 private:
  void Step() {
    m_seed = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(m_seed) * static_cast<std::uint64_t>(m_multiplier) +
         static_cast<std::uint64_t>(m_addend)) &
        static_cast<std::uint64_t>(m_mask));
  }
  // The state's bits 17 to 47.
  std::int32_t Draw() const { return static_cast<std::int32_t>(static_cast<std::uint64_t>(m_seed) >> 17); }

  std::int64_t m_seed = 0;
};
