#pragma once
// Reads of a held item's config lists the item rules share: an argument by
// place (0 past the end), and whether a list holds a value.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv_item_args {

inline float Arg(const std::vector<float>& list, std::size_t i) { return i < list.size() ? list[i] : 0.0f; }

inline bool Contains(const std::vector<std::int32_t>& list, std::int32_t v) {
  for (std::int32_t x : list)
    if (x == v) return true;
  return false;
}

}  // namespace qv_item_args
