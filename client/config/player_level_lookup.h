#pragma once
// The account-level rules of the player table, as pure lookups the client
// and the dev server share: rows by position (level L is row L - 1), the
// rise of levels that gained experience brings, and the action points that
// recover over a span of time.

#include <cstdint>
#include <vector>

#include "generated/config/records.h"

namespace ConfigLookup {

// The row of player level `lv` (row lv - 1); nullptr for a level the list lacks.
template <class Row>
const Row* PlayerLevelRow(const std::vector<Row>& rows, std::int32_t lv) {
  if (lv < 1 || static_cast<std::size_t>(lv) > rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(lv - 1)];
}

// Adds `gain` experience to a player at level `lv` holding `exp` of it: the
// player rises while the gain covers the rest of the current level's need; a
// player at the last row's level rises no more and what is left is dropped.
// A loss comes off the level's experience. A level the table lacks (or the
// last) changes nothing. Answers the levels risen.
std::int32_t GainPlayerExp(const std::vector<LocalDataProto::QVLocalUserLvExpInfo>& rows, std::int32_t& lv,
                           std::int32_t& exp, std::int64_t gain);

// A recovering count (action points, fatigue): `value` points, the next due
// in `secondsToNext`, one every `interval` seconds up to `cap`. Moves it on by
// `seconds`; at or above the cap nothing recovers and the next point is a
// whole interval away once the count falls below it. An interval below 1
// recovers nothing. Answers the points recovered.
std::int32_t RecoverPoints(std::int32_t& value, std::int32_t& secondsToNext, std::int64_t seconds, std::int32_t cap,
                           std::int32_t interval);

}  // namespace ConfigLookup
