#pragma once
// The game server's time zone, GMT+8: the city's clock, the guild log's
// times and the day the daily tasks reset on read there, whatever the
// device's own zone.

#include <algorithm>
#include <cstdint>

#include "client/core/qv_date_time.h"

inline constexpr int64_t kQVServerZoneMs = 8LL * 3600 * 1000;

// The wall time in the server's zone of a moment (ms since 1970), clamped to
// the supported years.
inline QVDateTime QVServerZoneDateTime(int64_t epochMs) {
  constexpr int64_t kPerMs = QVDateTime::kTicksPerMillisecond;
  const int64_t ms = std::clamp(epochMs, QVDateTime::kMinTicks / kPerMs + kQVServerZoneMs,
                                QVDateTime::kMaxTicks / kPerMs - kQVServerZoneMs);
  return QVDateTime::FromTicks((ms + kQVServerZoneMs) * kPerMs, QVDateTimeKind::Utc);
}
