/*
 * Parses numbers, flags and vectors from text, range-checks counts, and offers small helpers for
 * screen position, MD5 and time. The integer and real parsers each go through one template that
 * trims white space and returns 0 for text that is not wholly a number, so callers cannot tell bad
 * text from a real 0. Vectors are split at commas first, then each piece is parsed as a float.
 * Both time conversions measure from the same local epoch.
 */
#include "client/core/qv_utils.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "client/core/qv_server_time.h"
#include "platform/digest/digest.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/uikit/touch.h"

ScreenAspect QVUtils::m_staScreenAspect = ScreenAspect::E_16_9;

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only narrows the view; the result still points into the caller's text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

// Takes an optional sign and digits, nothing else: " +12 " gives 12, "1.5" gives 0. A value too
// large for T also gives 0 rather than the nearest limit.
template <typename T>
T ParseIntegral(std::string_view text) {
  text = Trim(text);
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return 0;
  for (char c : digits)
    if (!IsDigit(c)) return 0;
  // from_chars takes a minus sign but not a plus sign.
  if (text.front() == '+') text.remove_prefix(1);
  T value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

// Copies the number into `clean` in the form from_chars accepts, without a leading plus or group
// commas: "+1,234.5" becomes "1234.5". The positions of commas are not checked, so "1,5" reads as
// 15.
template <typename T>
T ParseReal(std::string_view text) {
  text = Trim(text);
  std::string clean;
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') clean += '-';
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      clean += c;
      digits = true;
    } else if (c == '.' && !point) {
      clean += c;
      point = true;
    } else if (c == ',' && digits && !point) {
      // group separator: dropped
    } else {
      break;
    }
  }
  // Rejects texts such as "-" or "." that have no digit.
  if (!digits) return 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    // The exponent is taken only when a digit follows. Otherwise i stays on the "e", and the check
    // for leftover text turns "5e" into 0.
    if (j < n && IsDigit(text[j])) {
      clean += 'e';
      clean.append(text.substr(i + 1, j - i - 1));
      while (j < n && IsDigit(text[j])) clean += text[j++];
      i = j;
    }
  }
  if (i != n) return 0;
  T value = 0;
  const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (ec != std::errc() || end != clean.data() + clean.size() || !std::isfinite(value)) return 0;
  return value;
}

// The non-empty pieces of the text between commas.
std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // A final piece without a comma sets start to size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    if (comma > start) pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

// The count of non-empty pieces must be exactly N, or all elements are 0: for N = 2, "1,,2" gives
// 1 and 2, but "1,2,3" gives 0 and 0. A piece that does not parse zeroes only its own element.
template <size_t N>
std::array<float, N> ParseFloats(std::string_view text) {
  std::array<float, N> out{};
  const auto pieces = Pieces(text);
  if (pieces.size() != N) return out;
  for (size_t i = 0; i < N; ++i) out[i] = QVUtils::ParseFloat(pieces[i]);
  return out;
}

QVDateTime LocalEpoch() { return QVServerTime::ToDateTime(0); }

}  // namespace

int QVUtils::ParseInt(std::string_view text) { return ParseIntegral<int>(text); }

std::optional<int32_t> QVUtils::ReplyCount(int64_t value, std::string_view what, int32_t lo, int32_t hi) {
  // Compared in 64 bits before narrowing, so a huge value cannot wrap into the range. Both bounds
  // are allowed.
  if (value >= lo && value <= hi) return static_cast<int32_t>(value);
  engine::Debug::LogError(std::string(what) + " from the server is " + std::to_string(value) + ", outside " +
                          std::to_string(lo) + ".." + std::to_string(hi) + "; not used");
  return std::nullopt;
}
int64_t QVUtils::ParseLong(std::string_view text) { return ParseIntegral<int64_t>(text); }
float QVUtils::ParseFloat(std::string_view text) { return ParseReal<float>(text); }
double QVUtils::ParseDouble(std::string_view text) { return ParseReal<double>(text); }
// Exact match without trimming: "True" and " 1" are false.
bool QVUtils::ParseBool(std::string_view text) { return text == "true" || text == "1"; }
std::array<float, 3> QVUtils::ParseVector3(std::string_view text) { return ParseFloats<3>(text); }
std::array<float, 2> QVUtils::ParseVector2(std::string_view text) { return ParseFloats<2>(text); }

// Returns 16:9 divided by the current aspect, not the aspect itself: for 4:3, 1.7778 / 1.3333 =
// 1.3333. Any other setting gives 1.
float QVUtils::GetScreenAspect() {
  switch (m_staScreenAspect) {
    case ScreenAspect::E_4_3: return 1.3333333f;
    case ScreenAspect::E_3_2: return 1.1851851f;
    case ScreenAspect::E_16_10: return 1.1111112f;
    default: return 1.0f;
  }
}

std::array<float, 2> QVUtils::GetScreenPos(const engine::GameObject* object) {
  const uikit::Vector2 p = uikit::TouchDriver::ScreenPointOf(object);
  // Adds half the screen size, so on a 1920 x 1080 screen the point (0, 0) becomes (960, 540).
  return {p.x + static_cast<float>(engine::Screen::width()) * 0.5f, p.y + static_cast<float>(engine::Screen::height()) * 0.5f};
}

std::string QVUtils::GetMD5(std::string_view text) {
  std::string hex = digest::Md5Hex(text);
  // An empty digest signals failure; it is logged and still returned, so callers can receive an
  // empty string.
  if (hex.empty()) engine::Debug::LogError("QVUtils.GetMD5: MD5 is not available");
  return hex;
}

std::string QVUtils::GetCurrTimeStr() {
  const QVDateTime now = QVServerTime::ToDateTime(QVServerTime::GetLocalTime());
  return fmt::format("{:02}:{:02}:{:02}, mill={}", now.Hour(), now.Minute(), now.Second(), now.Millisecond());
}

double QVUtils::ConvertDateTimeInt(const QVDateTime& dateTime) {
  // Subtracts in whole ticks before converting to double, which keeps the fraction of a second
  // precise.
  return static_cast<double>(dateTime.Ticks() - LocalEpoch().Ticks()) /
         static_cast<double>(QVDateTime::kTicksPerSecond);
}

QVDateTime QVUtils::ConvertIntDatetime(double seconds, int zoneHours) {
  const QVDateTime epoch = LocalEpoch();
  // Beyond this many milliseconds every result is clamped anyway.
  constexpr double kLimitMs = 4e14;
  const double ms = seconds * 1000.0;
  // NaN has to be caught before the clamp: fmin and fmax ignore a NaN operand, so it would quietly
  // become the upper limit.
  if (std::isnan(seconds)) {
    engine::Debug::LogError("QVUtils.ConvertIntDatetime: seconds are not a number");
    return epoch;
  }
  if (std::fabs(ms) > kLimitMs) engine::Debug::LogError("QVUtils.ConvertIntDatetime: seconds out of range; clamped");
  // Infinities end at the limits as well, which keeps the cast to int64_t defined.
  const double clampedMs = std::fmax(-kLimitMs, std::fmin(kLimitMs, ms));
  const auto wholeMs = static_cast<int64_t>(std::round(clampedMs));  // half away from zero
  // zoneHours is added on top of the local epoch, so 0 means local time. It is widened first so
  // that the multiplication cannot overflow an int.
  return epoch.AddTicks(wholeMs * QVDateTime::kTicksPerMillisecond)
      .AddTicks(static_cast<int64_t>(zoneHours) * 3'600 * QVDateTime::kTicksPerSecond);
}
