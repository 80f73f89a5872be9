/*
 * Implements rectangle union and the hex form of colours, where a byte 0..255 stands for a channel
 * 0..1.
 */
#include "platform/uikit/ui_types.h"

#include <algorithm>
#include <cmath>

namespace uikit {

// A default Bounds is the point (0, 0), so a union started from one also takes in the origin.
void Bounds::Encapsulate(const Bounds& o) {
  left = std::min(left, o.left);
  bottom = std::min(bottom, o.bottom);
  right = std::max(right, o.right);
  top = std::max(top, o.top);
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Six digits leave the alpha byte at 255. The pair "80" gives 8 * 16 + 0 = 128.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToHex() const {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (float v : {r, g, b, a}) {
    // NaN is replaced first because clamp would pass it on to lround; 0.5 gives 127.5, rounds to
    // 128 and prints "80".
    int byte = static_cast<int>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255));
    out += digits[byte / 16];
    out += digits[byte % 16];
  }
  return out;
}

}  // namespace uikit
