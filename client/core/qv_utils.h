#pragma once
// Parsing, screen-aspect, digest and time helpers. Parsing never fails: bad
// input gives the documented default. Numbers use fixed rules ("." decimal
// point, "," group separator) whatever the process locale.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/core/qv_date_time.h"

namespace engine {
class GameObject;
}

enum class ScreenAspect : int { E_16_9 = 0, E_4_3 = 1, E_3_2 = 2, E_16_10 = 3, E_19_5__9 = 4, E_MAX = 5 };

class QVUtils {
 public:
  // Set once at launch from the screen's width-to-height ratio.
  static ScreenAspect m_staScreenAspect;

  // Optional white space around an optional sign and decimal digits; anything
  // else, or a value out of range, gives 0.
  static int ParseInt(std::string_view text);
  static int64_t ParseLong(std::string_view text);
  // Optional white space and sign, digits with one decimal point ("," group
  // separators allowed before it), an optional exponent; anything else, or a
  // value out of range, gives 0.
  static float ParseFloat(std::string_view text);
  static double ParseDouble(std::string_view text);
  // True exactly for "true" and "1".
  static bool ParseBool(std::string_view text);
  // Split at every comma, empty pieces dropped; exactly three (two) pieces
  // give their ParseFloat values, anything else all zeros.
  static std::array<float, 3> ParseVector3(std::string_view text);
  static std::array<float, 2> ParseVector2(std::string_view text);

  // A count a server reply carries (a day, times used, a level) checked
  // before any arithmetic on it: within [lo, hi] it is given back; outside,
  // the reply is bad: an error naming what it counts is logged and nothing
  // is given, so the caller keeps a safe fallback.
  static constexpr int32_t kMaxReplyCount = 1'000'000'000;
  static std::optional<int32_t> ReplyCount(int64_t value, std::string_view what, int32_t lo = 0,
                                           int32_t hi = kMaxReplyCount);

  // Vertical scale for offsets in the 1280x720 UI space, by aspect class.
  static float GetScreenAspect();
  // The object's point on the screen in pixels, origin at the bottom left
  // (the touch driver's point moved by half the screen).
  static std::array<float, 2> GetScreenPos(const engine::GameObject* object);

  // 32 lower-case hexadecimal digits of the MD5 of the text's bytes.
  static std::string GetMD5(std::string_view text);

  // The local time now as "HH:MM:SS, mill=N".
  static std::string GetCurrTimeStr();
  // Seconds from the local epoch (1970-01-01 00:00:00 UTC read on the local
  // clock) to the date-time's wall-clock reading; its kind is not looked at.
  static double ConvertDateTimeInt(const QVDateTime& dateTime);
  // The local epoch plus the seconds (rounded to milliseconds) plus the zone
  // hours, marked local. Seconds that are not a number give the local epoch.
  static QVDateTime ConvertIntDatetime(double seconds, int zoneHours);
};
