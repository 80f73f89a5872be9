// The dev server's real-time matchmaker in front of loopback battle servers.
#include "testkit/dev_pvp.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "testkit/dev_friends.h"
#include "testkit/dev_gym_rankings.h"
#include "testkit/dev_house_players.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_server_options.h"
#include "testkit/dev_server_registry.h"
#include "testkit/loopback_match_server.h"

namespace testkit {

protocol::PVPPlayer DevPvpSeasonPlayer(const DevAccount& acc) {
  protocol::PVPPlayer p;
  p.serverId = DevServer::kServerId;
  p.playerId = acc.playerId;
  p.name = acc.playerName;
  p.level = acc.level;
  p.vipLevel = acc.vipLv;
  p.score = acc.pvp.season.score;
  p.ranking = DevLiveSeasonPlace(acc);
  p.pvpLevel = acc.pvp.season.level;
  p.pvpWinStreak = acc.pvp.season.winTimes;
  p.modelName = acc.pvp.modelName;
  p.fightingCapacity = DevTrainerPower(acc);  // a battle's player is given his team's instead
  return p;
}

int32_t DevLiveSeasonPlace(const DevAccount& acc) {
  if (acc.pvp.season.ranking > 0) return acc.pvp.season.ranking;
  int32_t ahead = 0;
  for (int32_t place = 1; place <= acc.arena.boardPlayers; ++place)
    if (DevArenaState::LiveScore(place) >= acc.pvp.season.score) ++ahead;
  return ahead + 1;
}

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kFirstBattleIndex = 1;
constexpr int32_t kRealPvpMedal = 100000012;
constexpr int32_t kRealPvpFormation = 3, kLeagueFormation = 7;
constexpr int32_t kRingReady = 5260, kFriendFightStatus = 5231;
constexpr int32_t kRoomReady = 7, kRoomNotReady = 8, kRoomLeave = 9;
constexpr int32_t kLeagueBattleType = 3, kGymBattleType = 4;

// The season level of a score by the level table the client reads (a
// level covers its minimum up to its maximum); `level` without the table
// or a row.
int32_t SeasonLevel(const DevServer& server, int32_t score, int32_t level) {
  if (const auto& user = server.economy().user)
    for (const auto& row : user->m_realPvpDataList)
      if (row.m_minScore <= score && score < row.m_maxScore) return row.m_lv;
  return level;
}

// How a player's end of a match is counted: fills the result (1904) and
// changes the account. None: the ranked season's score and medals.
using Settle = std::function<void(DevAccount&, bool won, protocol::PVPBattleResult&)>;
// How a player's score line reaches the other: none, the ranked season's.
using Standing = std::function<void(const DevAccount&, protocol::PVPPlayer&)>;

// Everything here is touched under the dev server's lock only.
struct Matchmaker {
  std::deque<std::string> queue;  // accounts waiting, oldest first
  std::vector<std::unique_ptr<LoopbackMatchServer>> matches;
  int64_t nextSeed = 700001;
  // Readiness in rooms: by ring id, by friend-fight invitation id.
  std::map<int32_t, std::map<std::string, bool>> rings, friendRooms;
  // League players wait apart from ranked ones.
  std::deque<std::string> leagueQueue;
  // So do gym players.
  std::deque<std::string> gymQueue;
  // Each match's end report, as its battle server calls it.
  std::vector<LoopbackMatchServer::EndReport> ends;
  // When each waiting account joined its queue (the server's clock), and
  // the server's players seated so far.
  std::map<std::string, int64_t> since;
  int houseMatches = 0;
};

DevServerRegistry<Matchmaker>& Matchmakers() {
  static DevServerRegistry<Matchmaker> registry;
  return registry;
}
std::shared_ptr<Matchmaker> MatchmakerOf(const DevServer& server) { return Matchmakers().Of(server); }

protocol::PVPPlayer PlayerOf(const DevAccount& acc, int32_t battleIndex,
                             const std::vector<protocol::CardFightingCapacity>& fights) {
  protocol::PVPPlayer p = DevPvpSeasonPlayer(acc);
  p.battleIndex = battleIndex;
  int32_t power = 0;
  // The team in the order the request named it; ids the trainer lacks are left out.
  for (const auto& f : fights) {
    power += f.fightingCapacity;
    auto card = std::find_if(acc.game.creatures.begin(), acc.game.creatures.end(),
                             [&](const protocol::Card& c) { return c.id == f.cardId; });
    if (card != acc.game.creatures.end()) p.defCards.push_back(*card);
  }
  p.fightingCapacity = power;
  return p;
}

// The team of the formation type the account stored, else its first
// creatures.
std::vector<protocol::CardFightingCapacity> TeamOf(const DevAccount& acc, int32_t formationType) {
  std::vector<protocol::CardFightingCapacity> fights;
  auto add = [&](int64_t id) {
    protocol::CardFightingCapacity f;
    f.cardId = id;
    fights.push_back(f);
  };
  for (const protocol::Formation& f : acc.game.formations) {
    if (f.type != formationType) continue;
    const std::string info = f.info.value_or(std::string());
    size_t at = 0;
    while (at <= info.size()) {
      const size_t comma = std::min(info.find(',', at), info.size());
      const int64_t id = std::atoll(info.substr(at, comma - at).c_str());
      if (id != 0) add(id);
      at = comma + 1;
    }
    if (!fights.empty()) return fights;
  }
  for (size_t i = 0; i < acc.game.creatures.size() && i < 6; ++i) add(acc.game.creatures[i].id);
  return fights;
}

// The real-time team as the room's team.
std::vector<protocol::CardFightingCapacity> RoomTeamOf(const DevAccount& acc) { return TeamOf(acc, kRealPvpFormation); }

// The league info the window reads: the run, whose player and the league's times.
protocol::GetPvpleagueInfoSC LeagueInfoOf(const DevAccount& acc) {
  protocol::GetPvpleagueInfoSC info;
  info.info.emplace(acc.pvp.league);
  info.info->playerId = acc.playerId;
  info.starttime = acc.pvp.leagueStart;
  info.endtime = acc.pvp.leagueEnd;
  return info;
}

// One side of a match: an account, and whether the battle server plays it
// (a server's player, or a stock trainer nobody plays in a room); `player`
// is filled by Match for an account.
struct Side {
  std::string account;  // empty for a server's player
  std::vector<protocol::CardFightingCapacity> fights;
  std::optional<protocol::PVPPlayer> player;
  bool housePlayed = false;
};

Side PlayerSide(std::string account, std::vector<protocol::CardFightingCapacity> fights) {
  Side side;
  side.account = std::move(account);
  side.fights = std::move(fights);
  return side;
}

// Two sides get one battle: the end reports of the players' seats become
// each one's result; a seat the battle server plays reports none.
void Match(DevServer& server, Matchmaker& mm, Side a, Side b, bool roomBattle, Settle settle = {},
           const Standing& standing = {}) {
  auto& accounts = server.AccountsLocked();
  auto battle = std::make_unique<LoopbackMatchServer>(mm.nextSeed++);
  protocol::PVPGetBattleSC teams;
  Side* sides[2] = {&a, &b};
  for (int seat = 0; seat < 2; ++seat) {
    Side& side = *sides[seat];
    if (!side.player) {
      const DevAccount& acc = accounts.at(side.account);
      side.player = PlayerOf(acc, kFirstBattleIndex + seat, side.fights);
      if (standing) standing(acc, *side.player);
    }
    side.player->battleIndex = kFirstBattleIndex + seat;
    teams.teams.emplace_back().players.push_back(*side.player);
    if (side.housePlayed) battle->SetHouseSeat(seat, HousePlayer(side.player->defCards, DevHouseBarredSkills(server)));
  }
  battle->SetTeams(std::move(teams));
  battle->SetFirstBattleIndex(kFirstBattleIndex);
  const std::string seats[2] = {a.housePlayed ? std::string() : a.account, b.housePlayed ? std::string() : b.account};
  // A ranked match uses one of the day's challenges of each player in it.
  if (!roomBattle && !settle)
    for (const std::string& who : seats)
      if (!who.empty()) {
        int32_t& left = accounts.at(who).pvp.season.remainingChallengeTimes;
        left = std::max(0, left - 1);
      }
  // A battle counts once for each player, however often its end is reported.
  auto reported = std::make_shared<std::array<std::atomic<bool>, 2>>();
  LoopbackMatchServer::EndReport report = [&server, seats, settle, reported](int seat, const protocol::PVPBattleEndCS& end) {
    const std::string& who = seats[seat == 0 ? 0 : 1];
    if (who.empty()) return;  // the server's own seat has no account
    if ((*reported)[seat == 0 ? 0 : 1].exchange(true)) {
      engine::Debug::LogWarning("DevPvp: a repeated end report of " + who + "; counted once");
      return;
    }
    protocol::PVPBattleResult result;
    result.result = end.result;
    result.battleType = 1;
    result.loseCause = 0;
    const bool won = end.result == 1;
    protocol::PVPBattleSC standingAfter;
    protocol::GetPvpleagueInfoSC leagueAfter;
    protocol::GetGymInfo gymAfter;
    protocol::GymRankingsSC boardAfter;
    server.EditAccount(who, [&](DevAccount& acc) {
      if (settle) {
        settle(acc, won, result);
        acc.pvp.results.push_back(result);
        gymAfter = acc.pvp.gym;
        boardAfter.gymId = gymAfter.gymId;
        if (result.battleType == kLeagueBattleType) leagueAfter = LeagueInfoOf(acc);
        if (result.battleType == kGymBattleType) {
          DevGymSettlePlace(server, acc);
          gymAfter = acc.pvp.gym;
          boardAfter.itmes = DevGymBoard(server, acc, gymAfter.gymId);
        }
        return;
      }
      auto& season = acc.pvp.season;
      season.score = std::max(0, season.score + (won ? acc.pvp.scorePerWin : -acc.pvp.scorePerWin));
      if (won) season.winTimes = season.winTimes + 1;
      season.level = SeasonLevel(server, season.score, season.level);
      result.level = season.level;
      result.score = season.score;
      standingAfter = season;
      standingAfter.ranking = DevLiveSeasonPlace(acc);  // her board place where no record gives one
      result.medal = won ? acc.pvp.medalPerWin : 0;
      if (won) {
        protocol::ItemMsg medal;
        medal.itemId = kRealPvpMedal;
        medal.itemCount = acc.pvp.medalPerWin;
        acc.game.Apply(medal);
      }
      acc.pvp.results.push_back(result);
    });
    server.Push(who, Frame(ProtocolId::E_REAL_PVP_BATTLE_RESULT_1904, result));
    // The standing a ranked or gym result moved: the windows showing it hear it at once.
    if (!settle) server.Push(who, Frame(ProtocolId::E_REAL_PVP_GET_INFO_1911, standingAfter));
    // So does the league run's count, which may come after the window asked on its return.
    else if (result.battleType == kLeagueBattleType) server.Push(who, Frame(ProtocolId::E_MEGA_JDLS_2701, leagueAfter));
    else if (result.battleType == kGymBattleType) {
      server.Push(who, Frame(ProtocolId::E_GET_ROAD_MUSEUM_INFO_1721, gymAfter));
      // So does the gym's board the result moved him on.
      server.Push(who, Frame(ProtocolId::E_GET_ROAD_MUSEUM_RANKING_INFO_1723, boardAfter));
    }
  };
  battle->OnBattleEnd(report);
  if (!battle->Start()) {
    engine::Debug::LogError("DevPvp: the battle server of a match could not listen; no match");
    if (!roomBattle)
      for (int seat = 1; seat >= 0; --seat)
        if (!sides[seat]->account.empty() && !sides[seat]->housePlayed) mm.queue.push_front(sides[seat]->account);
    return;
  }
  for (int seat = 0; seat < 2; ++seat)
    if (!seats[seat].empty())
      server.QueuePush(seats[seat], Frame(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902, battle->MatchResult(seat)));
  mm.matches.push_back(std::move(battle));
  mm.ends.push_back(std::move(report));
}

// The two oldest of the queue get one match with their last requests' teams.
void Pair(DevServer& server, Matchmaker& mm, std::deque<std::string>& queue, bool roomBattle, const Settle& settle = {},
          const Standing& standing = {}) {
  const std::string a = queue[0], b = queue[1];
  queue.erase(queue.begin(), queue.begin() + 2);
  auto& accounts = server.AccountsLocked();
  DevAccount& first = accounts.at(a);
  DevAccount& second = accounts.at(b);
  first.pvp.queued = second.pvp.queued = false;
  Match(server, mm, PlayerSide(a, first.pvp.matchRequests.back().fights),
        PlayerSide(b, second.pvp.matchRequests.back().fights), roomBattle, settle, standing);
}

// The creatures of a request's team, as the account holds them.
std::vector<protocol::Card> CardsOf(const DevAccount& acc, const std::vector<protocol::CardFightingCapacity>& fights) {
  std::vector<protocol::Card> cards;
  for (const auto& f : fights)
    for (const protocol::Card& c : acc.game.creatures)
      if (c.id == f.cardId) cards.push_back(c);
  return cards;
}

// The oldest of the queue, waiting alone long enough, meets one of the
// server's own players.
// In the gym he is one of the gym board's, with its figures and the team his card shows.
void PairWithHouse(DevServer& server, Matchmaker& mm, std::deque<std::string>& queue, bool roomBattle,
                   const Settle& settle = {}, const Standing& standing = {}, bool gym = false) {
  const std::string a = queue.front();
  queue.pop_front();
  DevAccount& first = server.AccountsLocked().at(a);
  first.pvp.queued = false;
  const auto& fights = first.pvp.matchRequests.back().fights;
  Side house;
  const int n = mm.houseMatches++;
  if (gym) {
    house.player = DevGymHouseRival(server, first, n % kDevGymHouseOnBoard, kFirstBattleIndex + 1);
    DevGymHouseStanding(server, first, *house.player);
  } else {
    house.player = DevHouseRival(server, n, first, CardsOf(first, fights), kFirstBattleIndex + 1);
  }
  house.housePlayed = true;
  Match(server, mm, PlayerSide(a, fights), std::move(house), roomBattle, settle, standing);
}

// A ring or friend-room battle is a private one: the ranked season's score,
// wins, level and medals stay as they were, and the result says so.
void SettlePrivate(DevAccount& acc, bool, protocol::PVPBattleResult& result) {
  result.battleType = 1;
  result.level = acc.pvp.season.level;
  result.score = acc.pvp.season.score;
  result.medal = acc.game.Count(kRealPvpMedal);
}

// A room's readiness: two different accounts ready in it make a match.
void RoomReady(DevServer& server, Matchmaker& mm, std::map<std::string, bool>& room) {
  std::vector<std::string> ready;
  for (const auto& [account, on] : room)
    if (on) ready.push_back(account);
  if (ready.size() < 2) return;
  for (auto& [account, on] : room) on = false;
  auto& accounts = server.AccountsLocked();
  Side sides[2];
  for (int i = 0; i < 2; ++i) {
    const DevAccount& acc = accounts.at(ready[static_cast<size_t>(i)]);
    sides[i] = PlayerSide(acc.account, RoomTeamOf(acc));
    sides[i].housePlayed = acc.friends.playedByServer;
  }
  Match(server, mm, std::move(sides[0]), std::move(sides[1]), true, SettlePrivate);
}

const std::string* AccountOfPlayer(DevServer& server, int32_t playerId) {
  for (const auto& [name, acc] : server.AccountsLocked())
    if (acc.playerId == playerId) return &name;
  return nullptr;
}

// The account joins the queue (once) with the request's team; whether two
// are waiting now.
bool Join(DevServer& s, Matchmaker& mm, std::deque<std::string>& queue, DevAccount& acc, protocol::PVPRequestMatchCS ask) {
  acc.pvp.matchRequests.push_back(std::move(ask));
  acc.pvp.queued = true;
  if (std::find(queue.begin(), queue.end(), acc.account) == queue.end()) {
    queue.push_back(acc.account);
    mm.since[acc.account] = s.NowMsLocked();
  }
  return queue.size() >= 2;
}

// Two waiting make a match.
void Enqueue(DevServer& s, Matchmaker& mm, DevAccount& acc, protocol::PVPRequestMatchCS ask) {
  if (Join(s, mm, mm.queue, acc, std::move(ask))) Pair(s, mm, mm.queue, false);
}

// Tells the others of the ring, then matches when both are ready. The
// readiness record of the player goes back as the answer.
protocol::ReadyToRingSC RingReady(DevServer& s, Matchmaker& mm, DevAccount& acc, const protocol::ReadyToRingCS& ask) {
  acc.pvp.ringReadies.push_back(ask);
  protocol::ReadyToRingSC news;
  news.time = 0;
  news.ready = ask.ready;
  news.serverId = DevServer::kServerId;
  news.playerId = acc.playerId;
  auto& room = mm.rings[ask.ringId];
  for (const auto& [account, on] : room)
    if (account != acc.account) s.QueuePush(account, Frame(kRingReady, news));
  // The ring's owner hears it too, before its own first ready.
  for (const auto& [name, other] : s.AccountsLocked())
    for (const DevRingRoom& r : other.friends.rings)
      if (r.ring.ringId == ask.ringId && name != acc.account && !room.count(name))
        s.QueuePush(name, Frame(kRingReady, news));
  room[acc.account] = ask.ready;
  RoomReady(s, mm, room);
  return news;
}

// A league battle counts for the run only: a win or a failure, and the run
// is over at either limit. A run over already counts nothing more.
void SettleLeague(DevAccount& acc, bool won, protocol::PVPBattleResult& result) {
  protocol::PvpleagueInfo& run = acc.pvp.league;
  result.battleType = kLeagueBattleType;
  result.level = acc.pvp.season.level;
  result.score = acc.pvp.season.score;
  result.medal = 0;
  if (run.state != 1) {
    engine::Debug::LogWarning("DevPvp: a league result outside a run; not counted");
    return;
  }
  if (won) {
    ++run.wins;
    ++run.winningStreak;
  } else {
    ++run.curfailtures;
    run.winningStreak = 0;
  }
  if (run.wins >= acc.pvp.leagueMostWins || run.curfailtures >= acc.pvp.leagueMostLoss) run.state = 2;
}

// The account joins the league queue (once) with its league team; two
// waiting make a league match.
void EnqueueLeague(DevServer& s, Matchmaker& mm, DevAccount& acc) {
  protocol::PVPRequestMatchCS ask;
  ask.fights = TeamOf(acc, kLeagueFormation);
  // League battles are room battles: a failed one is not queued again.
  if (Join(s, mm, mm.leagueQueue, acc, std::move(ask))) Pair(s, mm, mm.leagueQueue, true, SettleLeague);
}

// A gym battle moves the gym score and wins; no medals.
void SettleGym(DevAccount& acc, bool won, protocol::PVPBattleResult& result) {
  protocol::GetGymInfo& gym = acc.pvp.gym;
  result.battleType = kGymBattleType;
  gym.score = std::max(0, gym.score + (won ? acc.pvp.scorePerWin : -acc.pvp.scorePerWin));
  if (won) gym.winTimes = gym.winTimes + 1;
  result.level = acc.pvp.season.level;
  result.score = gym.score;
  result.medal = 0;
}

// The other player sees the gym standing.
void GymStanding(const DevAccount& acc, protocol::PVPPlayer& p) {
  p.score = acc.pvp.gym.score;
  p.ranking = acc.pvp.gym.ranking;
  p.pvpWinStreak = acc.pvp.gym.winTimes;
}

// The account joins the gym queue with the request's team.
void EnqueueGym(DevServer& s, Matchmaker& mm, DevAccount& acc, protocol::GymRequestMatchCS ask) {
  protocol::PVPRequestMatchCS team;
  team.fights = std::move(ask.fights);
  // A failed gym match is not queued again either.
  if (Join(s, mm, mm.gymQueue, acc, std::move(team))) Pair(s, mm, mm.gymQueue, true, SettleGym, GymStanding);
}

// A player who has waited alone long enough meets one of the server's own.
void SeatHouse(DevServer& s, Matchmaker& mm) {
  auto waitedAlone = [&](const std::deque<std::string>& queue) {
    if (queue.size() != 1) return false;
    auto joined = mm.since.find(queue.front());
    return joined != mm.since.end() && s.NowMsLocked() - joined->second >= kHouseSeatWaitMs;
  };
  if (waitedAlone(mm.queue)) PairWithHouse(s, mm, mm.queue, false);
  if (waitedAlone(mm.leagueQueue)) PairWithHouse(s, mm, mm.leagueQueue, true, SettleLeague);
  if (waitedAlone(mm.gymQueue)) PairWithHouse(s, mm, mm.gymQueue, true, SettleGym, GymStanding, true);
}

// A run over is claimed once: the reward row of the most wins the run
// reached (the rows the window's reward list shows) pays its drop in the
// same reply, and the run ends.
ScriptReply ClaimLeague(DevServer& s, DevAccount& acc, const ReceivedRequest& req,
                        const LocalDataProto::QVPropertyInfo* property, const LocalDataProto::QVLocalItemList* items) {
  protocol::PvpleagueInfo& run = acc.pvp.league;
  if (run.state != 2) return Refuse(req, "The league run is not over.");
  const LocalDataProto::QVBattleLeagueRewardData* reached = nullptr;
  if (property)
    for (const auto& row : property->m_BattleLeagueRewardDataList)
      if (row.m_winsNumber <= run.wins && (!reached || row.m_winsNumber > reached->m_winsNumber)) reached = &row;
  std::vector<ScriptFrame> data;
  if (reached) {
    std::vector<protocol::ItemMsg> reward = DevDropItems(items, reached->m_winsReward);
    if (reward.empty())
      engine::Debug::LogWarning("DevPvp: the league reward drop " + std::to_string(reached->m_winsReward) + " holds nothing");
    else
      data.push_back(BackpackChange(acc.game, std::move(reward)));
  }
  run.state = 0;
  run.wins = 0;
  run.curfailtures = 0;
  run.winningStreak = 0;
  ++acc.pvp.leagueClaims;
  return s.Reply(acc, Frame(ProtocolId::E_MEGA_JDLS_2703, protocol::ReceivePvpleagueRewardSC{}), std::move(data));
}

// Ranked one-to-one battles run in the day's sessions of the real-time table
// on the server's clock; a server without the table goes by the season's flag.
bool InLiveHours(const DevServer& s, const DevAccount& acc, std::string* hours) {
  std::vector<std::string> spans;
  if (const auto& user = s.economy().user)
    for (const auto& row : user->m_realPvpConfigList) spans.push_back(row.m_timeInDay);
  if (spans.empty()) return acc.pvp.season.isSettlementTime;
  return InDevHoursLocked(s, spans, hours, "DevPvp");
}

}  // namespace

void InstallDevPvp(DevServer& server) {
  auto mm = std::make_shared<Matchmaker>();
  Matchmakers().Put(server, mm);
  server.AddClockWatch([weak = std::weak_ptr<Matchmaker>(mm)](DevServer& s) {
    if (auto held = weak.lock()) SeatHouse(s, *held);
  });
  // The team battles' entry asks for the trainer's own record; the client reads none of it.
  server.SetHandler(ToInt(ProtocolId::E_TEAM_PVP_SEND_MYSELF_INFO_251041), [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::Team2PInfoSC own;
    own.info.emplace(acc.pvp.team2p);
    own.info->model = acc.pvp.modelName;
    own.info->level = acc.level;
    return ScriptReply::Frames({Frame(req.id, own)});
  });
  server.SetHandler(ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911), [](DevServer& s, DevAccount& acc, const ReceivedRequest&) {
    acc.pvp.season.isSettlementTime = InLiveHours(s, acc, nullptr);
    protocol::PVPBattleSC season = acc.pvp.season;
    season.ranking = DevLiveSeasonPlace(acc);
    return s.Reply(acc, Frame(ProtocolId::E_REAL_PVP_GET_INFO_1911, season), {});
  });
  server.SetHandler(ToInt(ProtocolId::E_REAL_PVP_MATCH_1901), [mm](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::PVPRequestMatchCS ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    if (ask.fights.empty()) return Refuse(req, "Set a team first.");
    // The server decides whether ranked battles are open: not with no
    // challenge left today (the window asks with none left too, the count
    // being the first thing it looks at), nor outside the season's hours.
    if (acc.pvp.season.remainingChallengeTimes < 1) return Refuse(req, "No challenges left today.");
    if (std::string hours; !InLiveHours(s, acc, &hours)) return Refuse(req, "Battle hours: " + hours);
    ScriptReply reply = s.Reply(acc, Frame(req.id, protocol::PVPRequestMatchSC{}), {});
    Enqueue(s, *mm, acc, std::move(ask));
    return reply;
  });
  server.SetHandler(ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903), [mm](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    ++acc.pvp.cancels;
    acc.pvp.queued = false;
    for (auto* queue : {&mm->queue, &mm->leagueQueue, &mm->gymQueue})
      queue->erase(std::remove(queue->begin(), queue->end(), acc.account), queue->end());
    protocol::PVPCancelRequestMatchSC reply;
    reply.state = 1;
    return s.Reply(acc, Frame(req.id, reply), {});
  });
  // Gym matching: only with a gym, while its contest runs, with a team.
  server.SetHandler(ToInt(ProtocolId::E_ROAD_MUSEUM_MATCH_1722), [mm](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::GymRequestMatchCS ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    acc.pvp.gymMatchRequests.push_back(ask);
    if (acc.pvp.gym.gymId == 0) return Refuse(req, "No gym has taken you in yet.");
    // A running contest takes matches only in its daily hours.
    if (acc.pvp.gym.remainingTime != 0 || DevSecondsUntilLocked(s, acc.pvp.gym.timeRule.value_or("")) != 0)
      return Refuse(req, "The gym contest is not running.");
    if (ask.fights.empty()) return Refuse(req, "Set a team first.");
    ScriptReply reply = s.Reply(acc, Frame(ProtocolId::E_ROAD_MUSEUM_MATCH_1722, protocol::GymRequestMatchSC{}), {});
    EnqueueGym(s, *mm, acc, std::move(ask));
    return reply;
  });
  // Ring readiness: the answer to the player, the same news to the others
  // who have been in the ring; both ready make a match.
  server.SetHandler(kRingReady, [mm](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ReadyToRingCS ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    const protocol::ReadyToRingSC news = RingReady(s, *mm, acc, ask);
    return s.Reply(acc, Frame(req.id, news), {});
  });
  InstallDevLeague(server);
}

void InstallDevLeague(DevServer& server) {
  auto mm = MatchmakerOf(server);
  server.SetHandler(ToInt(ProtocolId::E_MEGA_JDLS_2701), [](DevServer& s, DevAccount& acc, const ReceivedRequest&) {
    return s.Reply(acc, Frame(ProtocolId::E_MEGA_JDLS_2701, LeagueInfoOf(acc)), {});
  });
  server.SetHandler(ToInt(ProtocolId::E_MEGA_JDLS_2704), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::PvpleagueInfo& run = acc.pvp.league;
    if (run.state == 1) return Refuse(req, "Already in a league run.");
    if (run.state == 2) return Refuse(req, "Claim the last run's reward first.");
    if (run.buyTimes >= acc.pvp.leagueJoinsPerDay)
      return Refuse(req, "No league joins left today.");
    if (acc.game.crystal < acc.pvp.leaguePrice) return Refuse(req, "Not enough crystals.");
    const protocol::ItemMsg fee = DevItem(kDevCrystal, -acc.pvp.leaguePrice);
    acc.game.Apply(fee);
    protocol::UpdataItemMsgSC change;
    change.itemList = {fee};
    run.state = 1;
    run.wins = 0;
    run.curfailtures = 0;
    run.winningStreak = 0;
    ++run.buyTimes;
    return s.Reply(acc, Frame(ProtocolId::E_MEGA_JDLS_2704, protocol::JoinInPvpleagueSC{}),
                   {Frame(ProtocolId::E_UPDATE_BACKPACK_7002, change)});
  });
  server.SetHandler(ToInt(ProtocolId::E_MEGA_JDLS_2705), [mm](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    if (acc.pvp.league.state != 1) return Refuse(req, "Join the league first.");
    // The server holds the league team; the request names none.
    ScriptReply reply = s.Reply(acc, Frame(ProtocolId::E_MEGA_JDLS_2705, protocol::PvpleagueRequestMatchSC{}), {});
    if (mm) EnqueueLeague(s, *mm, acc);
    return reply;
  });
  server.SetHandler(ToInt(ProtocolId::E_MEGA_JDLS_2703), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    return ClaimLeague(s, acc, req, nullptr, nullptr);
  });
}

void UseDevLeagueTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVPropertyInfo> property,
                        std::shared_ptr<const LocalDataProto::QVLocalItemList> items) {
  if (!property) return;
  // Joins and matches only in the league's daily hours (the server's clock);
  // the refusal names them as the window does.
  std::string hours;
  for (const auto& row : property->m_BattleLeagueDataList) hours = row.m_leagueTimeInDay;
  server.SetHandler(ToInt(ProtocolId::E_MEGA_JDLS_2703),
                    [property, items](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
                      return ClaimLeague(s, acc, req, property.get(), items.get());
                    });
  if (hours.empty()) return;
  for (const ProtocolId id : {ProtocolId::E_MEGA_JDLS_2701, ProtocolId::E_MEGA_JDLS_2703, ProtocolId::E_MEGA_JDLS_2704,
                              ProtocolId::E_MEGA_JDLS_2705}) {
    const DevServer::Handler inner = server.HandlerOf(ToInt(id));
    if (!inner) continue;
    const bool refusedWhenClosed = id == ProtocolId::E_MEGA_JDLS_2704 || id == ProtocolId::E_MEGA_JDLS_2705;
    server.SetHandler(ToInt(id), [inner, hours, refusedWhenClosed](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
      const std::optional<bool> open = InTimeSpan(DevMinuteOfDayLocked(s), hours);
      if (!open) engine::Debug::LogWarning("DevPvp: the league hours \"" + hours + "\" are no time span; the league stays open");
      if (open.value_or(true)) return inner(s, acc, req);
      // The league's close ends the runs still going: their wins are claimed as they stand.
      if (acc.pvp.league.state == 1) acc.pvp.league.state = 2;
      if (refusedWhenClosed) return Refuse(req, "League hours: " + hours);
      return inner(s, acc, req);
    });
  }
}

void DevPvpFriendRoomReply(DevServer& server, DevAccount& acc, const protocol::FriendFightMsg& fight,
                           const protocol::FriendFightReplyCS& reply) {
  auto mm = MatchmakerOf(server);
  if (!mm) return;
  auto& room = mm->friendRooms[fight.indexId];
  const int32_t otherId = fight.attackeId == acc.playerId ? fight.defendId : fight.attackeId;
  if (reply.replyType == kRoomLeave) {
    mm->friendRooms.erase(fight.indexId);
    const std::string* other = AccountOfPlayer(server, otherId);
    if (!other) return;
    protocol::FriendFightStatusSC left;
    protocol::FriendFightMsg entry = fight;
    entry.status = kRoomLeave;
    left.askMsg.push_back(entry);
    server.QueuePush(*other, Frame(kFriendFightStatus, left));
    return;
  }
  room[acc.account] = reply.replyType == kRoomReady;
  RoomReady(server, *mm, room);
}

void DevPvpRingLeft(DevServer& server, const std::string& account) {
  if (auto mm = MatchmakerOf(server))
    for (auto& [ringId, room] : mm->rings) room.erase(account);
}

size_t DevPvpMatchCount(DevServer& server) {
  auto mm = MatchmakerOf(server);
  size_t n = 0;
  if (mm) server.Locked([&] { n = mm->matches.size(); });
  return n;
}

size_t DevPvpLastMatchLogins(DevServer& server) {
  auto mm = MatchmakerOf(server);
  size_t n = 0;
  if (mm) server.Locked([&] { n = mm->matches.empty() ? 0 : mm->matches.back()->LoggedInSeats(); });
  return n;
}

}  // namespace testkit

namespace testkit {

namespace {

// Queues the account from the test as its own match request would.
template <class Ask>
void QueueAs(DevServer& server, const std::string& account, std::vector<protocol::CardFightingCapacity> fights,
             void (*enqueue)(DevServer&, Matchmaker&, DevAccount&, Ask)) {
  auto mm = MatchmakerOf(server);
  if (!mm) return;
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto it = accounts.find(account);
    if (it == accounts.end()) return;
    Ask ask;
    ask.fights = std::move(fights);
    enqueue(server, *mm, it->second, std::move(ask));
  });
}

}  // namespace

void DevPvpQueue(DevServer& server, const std::string& account, std::vector<protocol::CardFightingCapacity> fights) {
  QueueAs<protocol::PVPRequestMatchCS>(server, account, std::move(fights), &Enqueue);
}

void DevPvpGymQueue(DevServer& server, const std::string& account, std::vector<protocol::CardFightingCapacity> fights) {
  QueueAs<protocol::GymRequestMatchCS>(server, account, std::move(fights), &EnqueueGym);
}

}  // namespace testkit

namespace testkit {

void DevPvpRingReady(DevServer& server, const std::string& account, int32_t ringId, bool ready) {
  auto mm = MatchmakerOf(server);
  if (!mm) return;
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto it = accounts.find(account);
    if (it == accounts.end()) return;
    protocol::ReadyToRingCS ask;
    ask.ringId = ringId;
    ask.ready = ready;
    RingReady(server, *mm, it->second, ask);
  });
}

}  // namespace testkit

namespace testkit {

bool DevPvpLeagueQueue(DevServer& server, const std::string& account) {
  auto mm = MatchmakerOf(server);
  bool queued = false;
  if (!mm) return false;
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto it = accounts.find(account);
    if (it == accounts.end() || it->second.pvp.league.state != 1) return;
    EnqueueLeague(server, *mm, it->second);
    queued = true;
  });
  return queued;
}

void DevPvpReportEnd(DevServer& server, int seat, int32_t result) {
  auto mm = MatchmakerOf(server);
  LoopbackMatchServer::EndReport report;
  if (mm) server.Locked([&] { report = mm->ends.empty() ? nullptr : mm->ends.back(); });
  if (!report) return engine::Debug::LogError("DevPvp: no match to report an end of");
  protocol::PVPBattleEndCS end;
  end.result = result;
  report(seat, end);
}

}  // namespace testkit
