#pragma once
// A whole headless client in a ranked real-time match: logs in to a dev
// server with its own account, opens the ranked match window, presses start
// as a player would, plays the battle with auto play and leaves it through
// the result page. Writes what it saw, one "key value" per line:
//   seed S            the match reply's shared seed
//   medal_before M    the real-time medal snapshot taken at the launch
//   result R          the result (1904): 1 won, 2 lost
//   idle 1|0          the window went back to idle
//   rtpvp_client --login URL --game URL --account A --password P --out FILE [--seconds S]
// Exits 0 when the match ran to the window's idle state.

namespace rtpvp {

int RunMatchClient(int argc, char** argv);

}  // namespace rtpvp
