#pragma once
// Composite formatting of the kind the game's texts are written in:
// "{0}", "{1:D2}", "{0:#0.#}", "{2,-6:N0}", "{{" and "}}" for braces.
// Invariant culture: "." decimal point, "," group separator, "-" sign.
//
// Numeric formats: D<n> (integers, at least n digits), F<n> (n decimals,
// default 2), N<n> (as F, with group separators), G (general: the shortest
// text of the value at 15 significant digits for double, 7 for float), and
// custom patterns of '0' (digit, always shown), '#' (digit when needed), '.',
// ',' (grouping) and '%' (times 100), with literal text around them. Midpoints
// round away from zero, after the value is first taken to its significant
// digits (so 1.005 at two decimals gives 1.01, and 0.15f * 100 shows as 15).
// Strings and booleans ignore the format ("True"/"False").
//
// A malformed format, a missing argument or a format that does not suit the
// value (D of a fraction) is logged as an error and that item is left as
// written or falls back to the general format; nothing throws.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace uikit {

class FormatArg {
 public:
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  FormatArg(T v) : value_(static_cast<int64_t>(v)) {}  // NOLINT: implicit on purpose
  FormatArg(bool v) : value_(v) {}                       // NOLINT
  FormatArg(float v) : value_(Single{v}) {}              // NOLINT
  FormatArg(double v) : value_(v) {}                     // NOLINT
  FormatArg(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT
  FormatArg(std::string_view v) : value_(std::string(v)) {}      // NOLINT
  FormatArg(const std::string& v) : value_(v) {}                 // NOLINT

  // The value formatted with `format` (the part after ':'; empty for none).
  std::string ToString(std::string_view format) const;

 private:
  struct Single {
    float v;
  };
  std::variant<int64_t, bool, Single, double, std::string> value_;
};

std::string Format(std::string_view format, std::span<const FormatArg> args);
inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
}
template <class... A>
std::string Format(std::string_view format, const A&... args) {
  return Format(format, {FormatArg(args)...});
}

}  // namespace uikit
