#pragma once
// The demo's look at the team: the creature detail window opens on the PvE
// team and tells the shown creature's name, level, stats, power and stars,
// then closes as the player would.

#include <functional>
#include <string>

namespace demo {

// 0 when the window opened on the team and closed again.
int RunCreatureWindowDemo(const std::function<void(const std::string&)>& say);

}  // namespace demo
