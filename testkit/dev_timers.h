#pragma once
// The count-downs the dev server hands out, kept as seconds left at the
// account's `timersAtMs` and moved on by the server's clock: running
// dispatch tasks and exploiting mines (finishing when they run out), the
// pass season, the themed event, the shops' refresh times, the arena's
// cool-down and ranking refresh, the creature
// centre's clock of timed training and study columns, and the recovering
// counts: action points (by the player table's figures of the trainer's
// level) and fatigue.

#include <cstdint>

namespace testkit {

struct DevAccount;

// Moves the account's count-downs on by `seconds` (none below 0). Answers
// the fatigue points that recovered, which the client learns only from a
// backpack change.
int32_t DevTickTimers(DevAccount& acc, int64_t seconds);

}  // namespace testkit
