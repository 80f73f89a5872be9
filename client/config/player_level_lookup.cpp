/*
 * Moves a player's level, experience and recovering points forward by plain arithmetic, changing
 * the caller's values in place and answering how many levels or points were gained. Sums run in 64
 * bits because a gain or a span may exceed 32. No state is kept between calls, so the caller must
 * hold on to the updated values for the next one.
 */
#include "client/config/player_level_lookup.h"

#include <algorithm>
#include <limits>

namespace ConfigLookup {

std::int32_t GainPlayerExp(const std::vector<LocalDataProto::QVLocalUserLvExpInfo>& rows, std::int32_t& lv,
                           std::int32_t& exp, std::int64_t gain) {
  const auto top = static_cast<std::int32_t>(std::min<std::size_t>(rows.size(), std::numeric_limits<std::int32_t>::max()));
  if (lv < 1 || lv >= top) return 0;
  if (gain <= 0) {
    // A loss comes off what the level holds; no level is lost.
    exp = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{exp} + gain, std::numeric_limits<std::int32_t>::min()));
    return 0;
  }
  std::int32_t risen = 0;
  std::int64_t left = gain;
  for (;;) {
    // With a need of 100, exp 30 and gain 90, 70 finish the level and 20 carry on into the next.
    const std::int64_t missing = std::int64_t{rows[static_cast<std::size_t>(lv - 1)].m_exp} - exp;
    if (left < missing) {
      exp = static_cast<std::int32_t>(std::min<std::int64_t>(exp + left, std::numeric_limits<std::int32_t>::max()));
      return risen;
    }
    left -= missing;
    exp = 0;
    ++lv;
    ++risen;
    if (lv >= top) return risen;
  }
}

std::int32_t RecoverPoints(std::int32_t& value, std::int32_t& secondsToNext, std::int64_t seconds, std::int32_t cap,
                           std::int32_t interval) {
  if (interval < 1 || seconds <= 0) return 0;
  if (value >= cap) {
    secondsToNext = interval;
    return 0;
  }
  if (secondsToNext < 1 || secondsToNext > interval) secondsToNext = interval;
  // Points due: the first at secondsToNext, then one each interval.
  std::int64_t due = seconds < secondsToNext ? 0 : 1 + (seconds - secondsToNext) / interval;
  due = std::min<std::int64_t>(due, std::int64_t{cap} - value);
  if (value + due >= cap) {
    value = cap;
    secondsToNext = interval;
    return static_cast<std::int32_t>(due);
  }
  value += static_cast<std::int32_t>(due);
  // Next point due in 10, interval 60, 100 seconds gone: 1 + 90 / 60 is 2 points, 30 seconds are
  // past the last, so 30 remain.
  const std::int64_t past = due == 0 ? seconds : (seconds - secondsToNext) % interval;
  secondsToNext = static_cast<std::int32_t>(due == 0 ? secondsToNext - past : interval - past);
  return static_cast<std::int32_t>(due);
}

}  // namespace ConfigLookup
