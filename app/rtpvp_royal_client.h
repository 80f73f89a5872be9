#pragma once
// A whole headless client of a royal battle: opens the royal lobby, hands its
// dispatcher the match reply (1902) from the command line as the game
// server's reply frame; the lobby connects, gets the teams, presents them and
// opens the battle. Every operation ends at once through the time-out's path;
// the client writes at every phase start the shared generator's state and a
// hash of every creature's state, then its settlement, one "key value..." per
// line:
//   opened TIME                   the lobby opened the battle (game seconds)
//   round STATE HASH
//   settled INDEX RESULT GAIN     one line per settlement item (the own one first when out early)
//   offline SEAT                  a departure announced
//   unfinished                    when it stopped before a settlement
//   rtpvp_client --royal --port P --token T --seed S --player-id ID [--seconds S] [--speed X] --out FILE
// Exits 0 when a settlement was shown.

namespace rtpvp {

int RunRoyalClient(int argc, char** argv);

}  // namespace rtpvp
