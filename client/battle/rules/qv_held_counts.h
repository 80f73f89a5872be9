#pragma once
// How many creatures in the process hold each id of one kind (`Kind` only
// tells the tables apart): a field walk asks MayBeHeld first and skips
// itself when nobody holds the id. Ids share 512 counters, so a shared
// counter can only say "maybe". The owners count where the id is written,
// so the counts are never stale. Main thread only, as the creatures are.

#include <array>
#include <cstddef>
#include <cstdint>

template <class Kind>
class QVHeldCounts {
 public:
  static bool MayBeHeld(std::int32_t id) { return counts_[Slot(id)] != 0; }
  static void Count(std::int32_t id, int change) { counts_[Slot(id)] += static_cast<std::uint32_t>(change); }

 private:
  static constexpr std::size_t kSlots = 512;
  static std::size_t Slot(std::int32_t id) { return static_cast<std::uint32_t>(id) % kSlots; }
  static inline std::array<std::uint32_t, kSlots> counts_{};
};
