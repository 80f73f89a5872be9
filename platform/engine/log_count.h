#pragma once
// How many lines the engine's debug log has written: a cache asks it to keep
// only what was made without a word in the log, so a later make that would
// log again still does.

#include <cstdint>

namespace engine {

// Lines written so far at any level (only those of the levels written).
std::uint64_t LogLinesWritten();

}  // namespace engine
