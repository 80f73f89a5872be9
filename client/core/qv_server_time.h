#pragma once
// The difference between the game server's clock and the device clock, and
// conversions between epoch milliseconds (since 1970-01-01 00:00:00 UTC) and
// local date-times. Main thread only, except the class-level conversions.

#include <cstdint>
#include <functional>

#include "client/core/qv_date_time.h"

class QVServerTime {
 public:
  // The device clock in epoch milliseconds.
  using DeviceClock = std::function<int64_t()>;

  // Epoch milliseconds of 0001-01-01 and of 9999-12-31 23:59:59.999 UTC.
  static constexpr int64_t kMinEpochMs = -62'135'596'800'000;
  static constexpr int64_t kMaxEpochMs = 253'402'300'799'999;

  static QVServerTime& getInstance();

  // Replaces the device clock (tests); nullptr restores the system clock.
  static void SetDeviceClock(DeviceClock clock);

  // Takes the server's clock reading and returns the new offset. 0 changes
  // nothing and returns 0; so does a reading outside the supported years
  // (logged).
  int64_t SetServerTime(int64_t serverTimeMs);

  // The device clock now, epoch milliseconds.
  static int64_t GetLocalTime();
  // The server clock now: device clock plus offset.
  int64_t GetServerTime() const;
  QVDateTime GetServerDateTime() const;

  // The local date-time of a moment (clamped to the supported years, logged).
  static QVDateTime ToDateTime(int64_t epochMs);
  // Epoch milliseconds of a date-time, sub-milliseconds truncated toward
  // zero; local and unspecified date-times are taken as local time.
  static int64_t ToEpochTime(const QVDateTime& dateTime);

  int64_t serverTime = 0;
  int64_t offsetTime = 0;
};
