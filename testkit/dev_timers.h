#pragma once
// The count-downs the dev server hands out, kept as seconds left at the
// account's `timersAtMs` and moved on by the server's clock: running
// dispatch tasks and exploiting mines (finishing when they run out), the
// pass season, the themed event, the shops' refresh times and the creature
// centre's clock of timed training and study columns.

#include <cstdint>

namespace testkit {

struct DevAccount;

// Moves the account's count-downs on by `seconds` (none below 0).
void DevTickTimers(DevAccount& acc, int64_t seconds);

}  // namespace testkit
