#pragma once
// The demo's road into the world: the trainer of the first battle logs in
// again, walks from the town through the portal into the field, taps into
// the grass until a wild creature appears, plays that battle on the screen
// and taps the result page back to the map.

#include <functional>
#include <string>

namespace testkit {
class DevServer;
}

namespace demo {

// 0 when the trainer stands on the map again after the wild battle.
int RunWorldRoadDemo(testkit::DevServer& server, const std::string& account, const std::string& password,
                     const std::function<void(const std::string&)>& say);

}  // namespace demo
