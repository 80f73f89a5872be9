/*
 * Estimates the server's clock as the device clock plus a stored offset, and converts between
 * epoch milliseconds and local date-times. SetServerTime measures the offset and GetServerTime
 * adds it to later device readings, so it holds until the next accepted reading. The conversions
 * use neither the offset nor the instance, only the process's time zone.
 */
#include "client/core/qv_server_time.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/seam_probe.h"

namespace {

std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}

// Hold ClockMutex while using the returned reference. An empty function means the system clock.
QVServerTime::DeviceClock& ClockHook() {
  static QVServerTime::DeviceClock clock;
  return clock;
}

int64_t SystemNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Rounds down where C++ division rounds toward zero: FloorDiv(-1, 1000) is 0 - 1 = -1. b must not
// be 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Seconds east of UTC that the local zone is ahead at a UTC instant.
int64_t LocalOffsetAt(int64_t utcSeconds) {
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm tm{};
  // An instant the C library cannot convert is treated as UTC.
  if (!localtime_r(&t, &tm)) return 0;
  return tm.tm_gmtoff;
}

}  // namespace

QVServerTime& QVServerTime::getInstance() {
  static QVServerTime instance;
  return instance;
}

// Whether the slot is filled, for the assembly check.
[[maybe_unused]] const bool kSetDeviceClockProbe =
    engine::SeamProbes::Register("QVServerTime::SetDeviceClock", [] { return [] { std::lock_guard lock(ClockMutex()); return static_cast<bool>(ClockHook()); }(); });

void QVServerTime::SetDeviceClock(DeviceClock clock) {
  std::lock_guard lock(ClockMutex());
  ClockHook() = std::move(clock);
}

int64_t QVServerTime::GetLocalTime() {
  DeviceClock clock;
  {
    // The clock is copied under the lock but called after it is released, so a clock that itself
    // calls SetDeviceClock does not deadlock.
    std::lock_guard lock(ClockMutex());
    clock = ClockHook();
  }
  return clock ? clock() : SystemNowMs();
}

int64_t QVServerTime::SetServerTime(int64_t serverTimeMs) {
  if (serverTimeMs == 0) return 0;
  if (serverTimeMs < kMinEpochMs || serverTimeMs > kMaxEpochMs) {
    engine::Debug::LogError("QVServerTime: ignored server time " + std::to_string(serverTimeMs) +
                            " outside the supported years");
    return 0;
  }
  const int64_t now = GetLocalTime();
  int64_t offset = 0;
  // A replaced device clock may return any value. The fields are written only after this check, so
  // a refused reading leaves the previous offset in force.
  if (__builtin_sub_overflow(serverTimeMs, now, &offset)) {
    engine::Debug::LogError("QVServerTime: device clock " + std::to_string(now) + " out of range");
    return 0;
  }
  serverTime = serverTimeMs;
  offsetTime = offset;
  return offsetTime;
}

int64_t QVServerTime::GetServerTime() const {
  int64_t sum = 0;
  const int64_t now = GetLocalTime();
  // A sum overflows only when both parts have the same sign, so the offset's sign tells which end
  // was passed.
  if (__builtin_add_overflow(now, offsetTime, &sum)) return offsetTime > 0 ? kMaxEpochMs : kMinEpochMs;
  return sum;
}

QVDateTime QVServerTime::GetServerDateTime() const { return ToDateTime(GetServerTime()); }

QVDateTime QVServerTime::ToDateTime(int64_t epochMs) {
  if (epochMs < kMinEpochMs || epochMs > kMaxEpochMs) {
    engine::Debug::LogError("QVServerTime: epoch time " + std::to_string(epochMs) +
                            " outside the supported years; clamped");
    epochMs = epochMs < kMinEpochMs ? kMinEpochMs : kMaxEpochMs;
  }
  const int64_t seconds = FloorDiv(epochMs, 1000);
  const int64_t localMs = epochMs + LocalOffsetAt(seconds) * 1000;
  return QVDateTime::FromTicks(localMs * QVDateTime::kTicksPerMillisecond, QVDateTimeKind::Local);
}

int64_t QVServerTime::ToEpochTime(const QVDateTime& dateTime) {
  int64_t utcTicks = dateTime.Ticks();
  if (dateTime.Kind() != QVDateTimeKind::Utc) {
    // The zone's offset at the wall-clock reading, refined once so that a
    // daylight-saving change between the two guesses is taken into account.
    const int64_t wall = FloorDiv(utcTicks, QVDateTime::kTicksPerSecond);
    int64_t offset = LocalOffsetAt(wall);
    // For 03:00 on 2024-03-10 in New York, the first guess is -5 h; 03:00 + 5 h = 08:00 UTC is
    // past the change and gives -4 h, so the result is 07:00 UTC.
    offset = LocalOffsetAt(wall - offset);
    utcTicks -= offset * QVDateTime::kTicksPerSecond;
  }
  return utcTicks / QVDateTime::kTicksPerMillisecond;  // truncates toward zero
}
