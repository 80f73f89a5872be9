#pragma once
// What the whole-client harnesses share: the game's own start-up around the
// sample tables, the window stack, the battle manager with its scene template
// and the timers, with auto play on and the battle speed at its default.

#include <string>

namespace rtpvp {

// False (after saying why on stderr) when the tables or the scene template
// are missing.
bool PrepareWholeClient();

// Says what went wrong on stderr; false for the caller to return.
bool Fail(const std::string& what);

}  // namespace rtpvp
