/*
 * Turns text into an int32 by handing it to QVUtils, or into a float when the whole trimmed text
 * spells one.
 */
#include "client/core/hx_utils.h"

#include <charconv>
#include <cmath>

#include "client/core/qv_utils.h"

namespace HXFramework {

int32_t Utils::ToInt(std::string_view text) { return QVUtils::ParseInt(text); }

std::variant<float, std::string> Utils::ToBaseValue(std::string_view text) {
  std::string_view t = text;
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!t.empty() && space(t.front())) t.remove_prefix(1);
  while (!t.empty() && space(t.back())) t.remove_suffix(1);
  // from_chars takes a minus sign but not a plus sign.
  if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
  float value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Reaching the end rejects partial matches such as 12abc; isfinite rejects inf and nan, which
  // from_chars accepts.
  if (!t.empty() && ec == std::errc() && end == t.data() + t.size() && std::isfinite(value))
    return value;
  // Returns the untrimmed original, white space included.
  return std::string(text);
}

}  // namespace HXFramework
