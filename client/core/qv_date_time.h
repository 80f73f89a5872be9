#pragma once
// A calendar date and time of day with 100 ns resolution, marked as local
// time, UTC or unspecified. It holds the wall-clock reading only; conversions
// between local time and UTC (the C library's time-zone rules) are in
// QVServerTime. Years 1 to 9999.

#include <cstdint>
#include <string>

enum class QVDateTimeKind { Unspecified, Utc, Local };

class QVDateTime {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // 0001-01-01 00:00:00 and 9999-12-31 23:59:59.9999999, as ticks from 1970-01-01.
  static constexpr int64_t kMinTicks = -62'135'596'800 * kTicksPerSecond;
  static constexpr int64_t kMaxTicks = 253'402'300'800 * kTicksPerSecond - 1;

  // 1970-01-01 00:00:00, unspecified.
  QVDateTime() = default;

  // Fields out of range (month 13, February 30, ...) are logged and give
  // 1970-01-01 00:00:00 of the kind.
  static QVDateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, QVDateTimeKind kind = QVDateTimeKind::Unspecified);
  // Ticks from 1970-01-01 00:00:00 of the date-time's own clock; clamped to
  // the supported years.
  static QVDateTime FromTicks(int64_t ticks, QVDateTimeKind kind);

  int64_t Ticks() const { return ticks_; }
  QVDateTimeKind Kind() const { return kind_; }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // Ticks within the second, 0 to 9 999 999.
  int SubSecondTicks() const;

  // Clamped to the supported years.
  QVDateTime AddTicks(int64_t ticks) const;

  // "yyyy-MM-dd HH:mm:ss.fff", for logs and test messages.
  std::string ToString() const;

  bool operator==(const QVDateTime&) const = default;

 private:
  QVDateTime(int64_t ticks, QVDateTimeKind kind) : ticks_(ticks), kind_(kind) {}
  void Civil(int& year, int& month, int& day) const;
  int64_t TimeOfDay() const;

  int64_t ticks_ = 0;
  QVDateTimeKind kind_ = QVDateTimeKind::Unspecified;
};
