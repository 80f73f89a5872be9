#pragma once
// The demo's player of a battle: plays the battle now running through its
// screen with the touch driver and tells what the screen shows turn by turn.

#include <cstdint>
#include <functional>
#include <string>

namespace demo {

struct ScreenBattleOutcome {
  bool finished = false;
  bool won = false;
  int turns = 0;
};

// At each choice taps the first skill button that takes the tap and prints
// the turn: both creatures with their HP and the battle's lines since the
// last choice. Stops when the battle has ended or after `maxGameSeconds`.
ScreenBattleOutcome PlayOnScreen(const std::function<void(const std::string&)>& say, double maxGameSeconds = 900);

// The first battle after the starter choice, which the client launched on
// its battle screen: played turn by turn, and the way back to the login
// window when it is won. 0 when it was won and the login window is back.
int RunFirstBattleDemo(std::int32_t starterCardId, const std::function<void(const std::string&)>& say);

}  // namespace demo
