#pragma once
// Text-to-number conversion. Never fails: bad text falls back to 0 or to
// the text itself. Locale-independent.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace HXFramework {

class Utils {
 public:
  // Decimal int32 with optional surrounding white space and sign; 0 for
  // anything else (an empty or absent text, a bad format, overflow).
  static int32_t ToInt(std::string_view text);
  // The finite 32-bit float the text spells (white space around it and a
  // sign allowed), otherwise the text itself.
  static std::variant<float, std::string> ToBaseValue(std::string_view text);
};

// Array helpers: none yet.
class ArrayUtils {};

}  // namespace HXFramework
