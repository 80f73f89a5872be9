/*
 * Turns calendar fields into one signed count of ticks from 1970-01-01 and back. FromCivil checks
 * the fields before counting days, and the getters derive each field from the count again on every
 * call. Dates before 1970 have negative counts, so the splitting into days and seconds rounds down
 * instead of toward zero.
 */
#include "client/core/qv_date_time.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/log.h"

namespace {

// Plain division rounds toward zero; this subtracts 1 when there is a remainder and the signs
// differ. FloorDiv(-1, 10) is -1, where -1 / 10 is 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day comes last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days before the month, from March as 0: April gives (153 + 2) / 5 = 31, May (306 + 2) / 5 =
  // 61.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01 era is 4 and doe 135080, and 584388 +
  // 135080 - 719468 is 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

QVDateTime QVDateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                 int millisecond, QVDateTimeKind kind) {
  // The month test must come before DaysInMonth, which indexes its table with month - 1.
  const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                     day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
                     minute < 60 && second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
  if (!valid) {
    engine::Debug::LogError(fmt::format("QVDateTime: no such date-time {}-{}-{} {}:{}:{}.{}", year, month,
                                        day, hour, minute, second, millisecond));
    return QVDateTime(0, kind);
  }
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const int64_t seconds = days * 86'400 + hour * 3'600 + minute * 60 + second;
  return QVDateTime(seconds * kTicksPerSecond + millisecond * kTicksPerMillisecond, kind);
}

QVDateTime QVDateTime::FromTicks(int64_t ticks, QVDateTimeKind kind) {
  return QVDateTime(std::clamp(ticks, kMinTicks, kMaxTicks), kind);
}

void QVDateTime::Civil(int& year, int& month, int& day) const {
  // The inverse of DaysFromCivil. Tick -1 floors to day -1 and so reads 1969-12-31, not
  // 1970-01-01.
  int64_t z = FloorDiv(ticks_, kTicksPerDay) + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the year before, so they get that year back here.
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

int QVDateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}

int QVDateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}

int QVDateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}

int QVDateTime::Hour() const { return static_cast<int>(TimeOfDay() / (3'600 * kTicksPerSecond)); }

int QVDateTime::Minute() const { return static_cast<int>(TimeOfDay() / (60 * kTicksPerSecond) % 60); }

int QVDateTime::Second() const { return static_cast<int>(TimeOfDay() / kTicksPerSecond % 60); }

// Stays within 0 and one day less a tick even before 1970: tick -1 gives the last tick of the day,
// 23:59:59.
int64_t QVDateTime::TimeOfDay() const { return ticks_ - FloorDiv(ticks_, kTicksPerDay) * kTicksPerDay; }

int QVDateTime::Millisecond() const { return SubSecondTicks() / static_cast<int>(kTicksPerMillisecond); }

int QVDateTime::SubSecondTicks() const {
  return static_cast<int>(ticks_ - FloorDiv(ticks_, kTicksPerSecond) * kTicksPerSecond);
}

QVDateTime QVDateTime::AddTicks(int64_t ticks) const {
  int64_t sum = 0;
  // A sum that does not fit 64 bits goes to the limit on the side of the added sign; FromTicks
  // clamps the sums that fit.
  if (__builtin_add_overflow(ticks_, ticks, &sum)) sum = ticks > 0 ? kMaxTicks : kMinTicks;
  return FromTicks(sum, kind_);
}

std::string QVDateTime::ToString() const {
  int y, m, d;
  Civil(y, m, d);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", y, m, d, Hour(), Minute(), Second(),
                     Millisecond());
}
