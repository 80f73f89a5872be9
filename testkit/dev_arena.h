#pragma once
// What the dev server keeps of one trainer's arena: score and level (by the
// sample level table: a level every 1000 points, eight levels), win rate,
// and his rank, which is his place by score among the arena's invented
// players (one list for the rank, the rivals and the arena board), tries left, the challenge cool-down and the ranking refresh on the
// server's clock (AdvanceArena moves them alone), the cool-down resets
// bought at the VIP tables' price within their allowance, the pool of rivals
// with their defence creatures (each ask offers it from the next three on), the battle records and honour, and the honour
// shop's goods. Challenges and results are logged for the tests.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

// How often the arena's rankings are refreshed.
inline constexpr int32_t kDevArenaRefreshSeconds = 3600;

struct DevArenaState {
  int32_t score = 1500;
  int32_t tries = 5;
  int32_t totalTries = 5;
  // Challenges fought and won, whose share is the win rate.
  int32_t battles = 20, wins = 10;
  int32_t coolDown = 0;             // seconds left
  int32_t coolDownPerChallenge = 600;
  int32_t refreshTime = kDevArenaRefreshSeconds;  // seconds to the ranking refresh
  int32_t resetTimes = 0;           // priced and allowed by the VIP tables
  std::vector<protocol::ChallengeTarget> rivals = SampleRivals();
  std::vector<protocol::BattleRecord> records;
  int32_t pendingTarget = 0;        // the rival of the running challenge
  int32_t rivalAsks = 0;            // rival lists asked for (1602)

  std::vector<protocol::StartChallengeCS> starts;
  std::vector<protocol::EndChallengeCS> ends;
  std::vector<int32_t> recordTypes;

  // The honour shop: sixteen goods, the renewals used and the seconds to
  // the server's own renewal; purchases by item id.
  std::vector<protocol::ShopItem> honourGoods = SampleGoods(16);
  int32_t honourRefreshTimes = 0;
  int32_t honourRemainingTime = 3600;
  std::vector<int32_t> honourBuys;

  static std::vector<protocol::ShopItem> SampleGoods(int n);

  // The leaderboards (1607): these boards when set, else boards of types 1,
  // 2, 3, 4, 8 and 30 of `boardPlayers` invented players, among whom the
  // trainer stands where his own figures place him (OwnBoards); each board
  // starts with the trainer's own entry.
  std::vector<protocol::RankingsOneTypeListInfo> boards;
  int32_t boardPlayers = 12;
  int32_t ownServer = 1;
  std::string openings = "1,2,3,4,8";

  static std::vector<protocol::RankingsOneTypeListInfo> SampleBoards(const std::vector<int32_t>& types, int32_t ownId,
                                                                     const std::string& ownName, int32_t ownLevel, int players,
                                                                     int32_t ownPlace, int32_t ownServer);

  // The boards of `types` with `players` invented players (their figures
  // fall with their place: arena score FieldScore(n), power 100000 - 1000 n,
  // level 60 - n % 40, collection 200 - n, PvP score 3000 - 20 n) and the
  // trainer placed by his own: `own` carries his id, name, level, power and
  // likes, `arenaScore`, `petsGetCount` and `pvpScore` his other figures.
  // Every player's likes are the invented 3 n plus `likes` given to him.
  // On the arena board (type 1) an `arenaRanking` above 0 places him: his
  // own entry carries it, and he is listed there when it falls within the
  // board (the players below move down one); so does a `liveRanking` above 0
  // on the live season's board (type 8).
  static std::vector<protocol::RankingsOneTypeListInfo> OwnBoards(const std::vector<int32_t>& types,
                                                                  const protocol::RankingsItem& own, int players,
                                                                  const std::map<int32_t, int32_t>& likes,
                                                                  int32_t arenaRanking = 0, int32_t liveRanking = 0);

  // The arena's invented players, best first: place n (1 to kFieldSize)
  // holds FieldScore(n) = 2939 - 12 n points. A trainer's rank is one more
  // than the places holding at least his score (a tie keeps the invented
  // player ahead), so the stock 1500 ranks 120 and each win passes someone.
  static constexpr int32_t kFieldSize = 240;
  static int32_t FieldScore(int32_t place);
  // The live season's score of the board's invented player at `place`.
  static int32_t LiveScore(int32_t place) { return 3000 - 20 * place; }
  static int32_t RankOf(int32_t score);
  int32_t Ranking() const { return RankOf(score); }
  // Gives the rival pool the field's places nearest above the trainer (below
  // him where too few are above): each rival's rank and score are those of
  // his place, as the arena board would list him.
  void PlaceRivals();

  // Five rivals of invented trainers, two defence creatures each.
  static std::vector<protocol::ChallengeTarget> SampleRivals();
  // The level of a score: 1 + score / 1000, at most 8.
  static int32_t LevelOf(int32_t score);
};

void InstallDevArena(DevServer& server);
// Moves the account's arena clocks on by `seconds` (down to 0).
void AdvanceArena(DevServer& server, const std::string& account, int32_t seconds);

}  // namespace testkit
