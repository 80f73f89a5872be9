#pragma once

#include <cstdint>

namespace wire {

enum class WireType : std::uint8_t {
  kVarint = 0,
  kFixed64 = 1,
  kLengthDelimited = 2,
  kStartGroup = 3,
  kEndGroup = 4,
  kFixed32 = 5,
};

// A field key: number times 8 plus the wire type.
constexpr std::uint32_t MakeKey(std::uint32_t field, WireType type) {
  return field << 3 | static_cast<std::uint32_t>(type);
}

// Largest field number a key can carry.
inline constexpr std::uint32_t kMaxFieldNumber = (1u << 29) - 1;

}  // namespace wire
