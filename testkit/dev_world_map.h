#pragma once
// What the dev server keeps of one trainer's incense: the creatures the
// next incense draws, the current list with their states (0 free, 1
// defeated, 2 caught; rare by their species' table row), the one-key
// prices and how often the window was closed. Incense requests (1461 to 1466) answer with
// the state (1461): a new list after an incense, changed states after a
// one-key kill or catch. Statues, likes, the guild's guardians and the
// hunting zone's detectors and battles too.

#include <cstdint>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "testkit/dev_ledger.h"
#include "testkit/dev_world.h"
#include "testkit/loopback_http_server.h"

namespace testkit {

class DevServer;
struct DevAccount;

// The refusal of a second leaderboard like of one player on one board on one day.
inline constexpr const char* kDevLikedTodayText = "You have liked this player on this board today.";

struct DevWorldMapState {
  std::vector<protocol::Enemy> incenseDraws;
  std::vector<protocol::Enemy> incense;
  int32_t catchAllCostSp = 5;
  int32_t catchAllCostCrystal = 20;
  int32_t killAllCostCrystal = 10;
  int32_t closes = 0;
  // Statues of the main city (2014) and of the guild scene (9022), the
  // guild's guardians (9025), and the likes and worships received as
  // (request id, worship type or rank type, player id, the server's day). A
  // leaderboard like (1626) is taken once a day per player and board.
  std::vector<protocol::StatueInfo> statues;
  std::vector<protocol::StatueInfo> guildStatues;
  std::vector<protocol::GuardianCardInfo> guardians;
  struct Like {
    int32_t request, kind, playerId;
    int64_t day = 0;  // days since 1970 on the server's clock
  };
  std::vector<Like> likes;
  std::string likeRefusal;  // non-empty: likes are refused with this text
  // The hunting zone: the beasts a detector reveals (2023 answers with them
  // as a 2012 push and the detector's count as a 7002), and the beasts the
  // hunting battles (2022) were started against.
  std::vector<protocol::Enemy> huntFinds;
  // The beasts the last detector revealed, until one is hunted.
  std::vector<protocol::Enemy> huntRevealed;
  int32_t detectorsUsed = 0;  // detectors that revealed the kinds' own beasts
  std::vector<int32_t> huntBattles;
  // The incense creatures a battle was started against (1465).
  std::vector<int32_t> incenseBattles;
};

// The wild creature `wildId` met from `from` was caught (2006) or beaten in
// its battle: a hunt counts for the hunting tasks, an incense creature's
// entry takes `incenseState` (1 defeated, 2 caught) and the window its new
// list (1461). The frames go with the reply.
std::vector<ScriptFrame> DevWildDealtWith(DevServer& server, DevAccount& acc, int32_t wildId, DevWorldState::From from,
                                          int32_t incenseState);

void InstallDevWorldMap(DevServer& server);

}  // namespace testkit
