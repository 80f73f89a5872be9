#pragma once
// Slots reused once freed, for the battle's many short-lived records (clock
// events, sequence runs): a battle makes thousands and holds a few dozen at
// a time, so after its first steps none is allocated. Main thread only.

#include <cstdint>
#include <vector>

// A free slot of `slots`, reused from `free` or new (default-made); what it
// held is the caller's to replace.
template <class T>
std::uint32_t TakeReusedSlot(std::vector<T>& slots, std::vector<std::uint32_t>& free) {
  if (free.empty()) {
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
  }
  const std::uint32_t slot = free.back();
  free.pop_back();
  return slot;
}
