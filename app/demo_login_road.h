#pragma once
// The demo's login: the login scene the start-up loaded, typed and tapped
// against the dev server as a new player would, printing what the screen
// shows, up to the hand-over to the first battle.

#include <cstdint>
#include <string>

namespace testkit {
class DevServer;
}

namespace demo {

// 0 once the first battle is launched, else non-zero after saying what did
// not happen; `starterCardId`, when given, receives the chosen starter.
int RunLoginDemo(testkit::DevServer& server, const std::string& account, const std::string& password,
                 std::int32_t* starterCardId = nullptr);

}  // namespace demo
