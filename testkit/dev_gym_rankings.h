#pragma once
// The dev server's gym rankings (1723): each gym's leaderboard as the test
// scripts it, or invented players ranked 1 to 4 and the account's own entry:
// in his own gym at the rank and score of his gym info (a gym battle's
// result places him by his new score), elsewhere unranked after them. Ranked players can be looked at (8100) once a ranking
// named them. The gyms asked for are logged for the tests.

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

// The gym's leaderboard as 1723 answers it to the account.
std::vector<protocol::RankingsItem> DevGymBoard(const DevAccount& acc, int32_t gymId);
// After his gym score moved: the account's place on his gym's invented
// board by that score among the invented players (not ranked without a
// score); a scripted board keeps the place the test gave.
void DevGymSettlePlace(DevAccount& acc);

void InstallDevGymRankings(DevServer& server);

}  // namespace testkit
