#pragma once
// The demo's chapter level: after the first battle the player opens the
// chapter window, enters the open chapter, wins its first level on the
// battle screen and collects the first star chest, each step told.

#include <cstdint>
#include <functional>
#include <string>

namespace testkit {
class DevServer;
}

namespace demo {

// 0 when the level was won and the chest is in the backpack.
int RunPveRoadDemo(testkit::DevServer& dev, const std::string& account, std::int32_t starterCardId,
                   const std::function<void(const std::string&)>& say);

}  // namespace demo
