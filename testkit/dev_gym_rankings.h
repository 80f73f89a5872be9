#pragma once
// The dev server's gym rankings (1723): each gym's leaderboard as the test
// scripts it, or the gym's one board on the server: the server's own
// players and every trainer whose gym it is, ranked by gym score (a gym
// battle's result moves him on it); a viewer of another gym unranked after
// them. Players a board named can be looked at (8100). The gyms asked for
// are logged for the tests.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;
struct DevAccount;

struct DevGymRankingsState {
  // A gym's rows in rank order, as 1723 answers them; an empty list is an
  // empty leaderboard. A gym not listed gets the invented one.
  std::map<int32_t, std::vector<protocol::RankingsItem>> byGym;
  int32_t ownScore = 0;        // the own entry's gym score in invented boards
  std::vector<int32_t> asked;  // the gym of every 1723
};

// One ranked row of an invented player.
protocol::RankingsItem DevGymRankedPlayer(int32_t playerId, int32_t ranking, const std::string& name, int32_t score,
                                          int32_t serverId = 0);

// The gym's leaderboard as 1723 answers it to the account. Needs the server's lock.
std::vector<protocol::RankingsItem> DevGymBoard(DevServer& s, const DevAccount& acc, int32_t gymId);
// The account's place on his gym's board (0 without a score); a scripted
// board keeps the place the test gave. Needs the server's lock.
void DevGymSettlePlace(DevServer& s, DevAccount& acc);

// The server's players on each gym's board: the first this many of them.
inline constexpr int32_t kDevGymHouseOnBoard = 4;
// The n-th of them as the account meets him in a gym, on his card and in a
// match alike: at a level by the account's, with his team. Needs the server's lock.
protocol::PVPPlayer DevGymHouseRival(DevServer& s, const DevAccount& acc, int32_t n, int32_t battleIndex);
// A server's player met in the account's gym, with his score and place on
// its board. Needs the server's lock.
void DevGymHouseStanding(DevServer& s, const DevAccount& acc, protocol::PVPPlayer& p);

void InstallDevGymRankings(DevServer& server);

}  // namespace testkit
