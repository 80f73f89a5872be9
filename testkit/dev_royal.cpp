// The dev server's royal matchmaker in front of loopback royal battle servers.
#include "testkit/dev_royal.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "testkit/dev_house_players.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_server_options.h"
#include "testkit/dev_server_registry.h"
#include "testkit/loopback_royal_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kRoyalMatchType = 4;
constexpr int32_t kRoyalFormation = 12;  // the royal team's formation type on the server
constexpr size_t kSeats = 4, kTeamPlaces = 3;

// Everything here is touched under the dev server's lock only.
struct RoyalMatchmaker {
  std::deque<std::string> queue;  // accounts waiting, oldest first
  std::vector<int32_t> seats{1, 2, 3, 4};
  std::vector<std::unique_ptr<LoopbackRoyalServer>> matches;
  int64_t nextSeed = 910001;
  std::map<std::string, int64_t> since;  // when each waiting account joined (the server's clock)
  int housePlayers = 0;                   // the server's players seated so far
};

DevServerRegistry<RoyalMatchmaker>& Matchmakers() {
  static DevServerRegistry<RoyalMatchmaker> registry;
  return registry;
}
std::shared_ptr<RoyalMatchmaker> MatchmakerOf(const DevServer& server) { return Matchmakers().Of(server); }

// The royal team: the first three places of the stored royal formation,
// else the first three creatures.
std::vector<protocol::Card> RoyalTeamOf(const DevAccount& acc) {
  std::vector<protocol::Card> team;
  auto add = [&](int64_t id) {
    auto card = std::find_if(acc.game.creatures.begin(), acc.game.creatures.end(),
                             [&](const protocol::Card& c) { return c.id == id; });
    if (card != acc.game.creatures.end() && team.size() < kTeamPlaces) team.push_back(*card);
  };
  for (const protocol::Formation& f : acc.game.formations) {
    if (f.type != kRoyalFormation) continue;
    const std::string info = f.info.value_or(std::string());
    size_t at = 0;
    for (size_t place = 0; place < kTeamPlaces && at <= info.size(); ++place) {
      const size_t comma = std::min(info.find(',', at), info.size());
      add(std::atoll(info.substr(at, comma - at).c_str()));
      at = comma + 1;
    }
  }
  if (!team.empty()) return team;
  for (size_t i = 0; i < acc.game.creatures.size() && i < kTeamPlaces; ++i) team.push_back(acc.game.creatures[i]);
  return team;
}

protocol::PVPPlayer RoyalPlayerOf(const DevAccount& acc, int32_t battleIndex) {
  protocol::PVPPlayer p;
  p.serverId = DevServer::kServerId;
  p.playerId = acc.playerId;
  p.name = acc.playerName;
  p.level = acc.level;
  p.iconUrl = acc.royal.portrait;
  p.modelName = acc.pvp.modelName;
  p.score = acc.royal.season.score;
  p.ranking = acc.royal.season.ranking;
  p.pvpLevel = acc.royal.season.level;
  p.battleIndex = battleIndex;
  p.defCards = RoyalTeamOf(acc);
  return p;
}

// The waiting players, oldest first, up to four, get one battle server and
// each its match reply; the seats they leave empty the server's own
// players take.
void MatchSeats(DevServer& server, RoyalMatchmaker& mm) {
  const size_t real = std::min(mm.queue.size(), kSeats);
  std::vector<std::string> players(mm.queue.begin(), mm.queue.begin() + static_cast<std::ptrdiff_t>(real));
  mm.queue.erase(mm.queue.begin(), mm.queue.begin() + static_cast<std::ptrdiff_t>(real));
  auto& accounts = server.AccountsLocked();
  protocol::PVPGetBattleSC teams;
  auto indexOf = [&](size_t seat) { return seat < mm.seats.size() ? mm.seats[seat] : static_cast<int32_t>(seat + 1); };
  for (size_t seat = 0; seat < real; ++seat) {
    DevAccount& acc = accounts.at(players[seat]);
    acc.royal.queued = false;
    acc.royal.season.remainingChallengeTimes = std::max(0, acc.royal.season.remainingChallengeTimes - 1);
    teams.teams.emplace_back().players.push_back(RoyalPlayerOf(acc, indexOf(seat)));
  }
  const DevAccount& oldest = accounts.at(players.front());
  const std::vector<protocol::Card> oldestTeam = RoyalTeamOf(oldest);
  for (size_t seat = real; seat < kSeats; ++seat) {
    protocol::PVPPlayer house = DevHouseRival(server, mm.housePlayers++, oldest, oldestTeam, indexOf(seat));
    house.score = oldest.royal.season.score;
    house.pvpLevel = oldest.royal.season.level;
    teams.teams.emplace_back().players.push_back(std::move(house));
  }
  teams.dmScores.assign(kDevRoyalPlaceScores.begin(), kDevRoyalPlaceScores.end());
  std::vector<std::vector<protocol::Card>> houseTeams;
  for (size_t seat = real; seat < kSeats; ++seat) houseTeams.push_back(teams.teams[seat].players.front().defCards);
  auto battle = std::make_unique<LoopbackRoyalServer>(mm.nextSeed++, std::move(teams));
  const std::set<int32_t> barred = DevHouseBarredSkills(server);
  for (size_t seat = real; seat < kSeats; ++seat)
    battle->SetHouseSeat(static_cast<int>(seat), HousePlayer(houseTeams[seat - real], barred));
  if (!battle->Start()) {
    engine::Debug::LogError("DevRoyal: the battle server of a royal match could not listen; no match");
    for (auto it = players.rbegin(); it != players.rend(); ++it) mm.queue.push_front(*it);
    return;
  }
  // Each player's lobby learns the match and the challenge it took at once.
  for (size_t seat = 0; seat < real; ++seat) {
    server.QueuePush(players[seat], Frame(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902, battle->MatchResult(static_cast<int>(seat))));
    server.QueuePush(players[seat], Frame(ProtocolId::E_REAL_PVP_GET_ROYAL_SD_INFO_1922, accounts.at(players[seat]).royal.season));
  }
  mm.matches.push_back(std::move(battle));
}

// The oldest waiting player has waited long enough: the server's own
// players fill the empty seats.
void SeatHouse(DevServer& server, RoyalMatchmaker& mm) {
  if (mm.queue.empty()) return;
  auto joined = mm.since.find(mm.queue.front());
  if (joined != mm.since.end() && DevHouseSeatDue(server, joined->first, joined->second)) MatchSeats(server, mm);
}

// The royal level a score stands at: the level table's row that holds it
// (its top score the last row's), as the client's level badges read it.
int32_t RoyalLevelOf(const DevServer& server, int32_t score) {
  const auto& user = server.economy().user;
  if (!user || user->m_royalSDDataList.empty()) return 1;
  const auto& rows = user->m_royalSDDataList;
  const LocalDataProto::QVLocalRoyalDataInfo* ceiling = nullptr;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if (row->m_minScore <= score && score < row->m_maxScore) return row->m_lv;
    if (score == row->m_maxScore && !ceiling) ceiling = &*row;
  }
  if (ceiling) return ceiling->m_lv;
  return score < rows.front().m_minScore ? rows.front().m_lv : rows.back().m_lv;
}

// Each place a battle server has decided is credited to its player's season
// line once: the place's score, the level it reaches and a win.
void CreditPlaces(DevServer& server, RoyalMatchmaker& mm) {
  auto& accounts = server.AccountsLocked();
  for (const std::unique_ptr<LoopbackRoyalServer>& match : mm.matches)
    for (const LoopbackRoyalServer::Placement& p : match->TakePlacements()) {
      auto acc = std::find_if(accounts.begin(), accounts.end(), [&](const auto& a) { return a.second.playerId == p.playerId; });
      if (acc == accounts.end()) continue;  // one of the server's own players
      protocol::RoyalSDBattleSC& line = acc->second.royal.season;
      line.score = static_cast<int32_t>(std::max<int64_t>(0, int64_t{line.score} + p.gainScore));
      line.level = RoyalLevelOf(server, line.score);
      if (p.place == 0) line.winTimes += 1;
    }
}

// Whether the server's time of day (GMT+8) is in one of the royal sessions of
// the table ("13:00-13:30"); `hours` gets them as the lobby shows them. A
// server without the table keeps the mode open.
bool InRoyalHours(const DevServer& server, std::string* hours) {
  const auto& user = server.economy().user;
  std::vector<std::string> spans;
  if (user)
    for (const auto& row : user->m_royalSDConfigList) spans.push_back(row.m_timeInDay);
  return InDevHoursLocked(server, spans, hours, "DevRoyal");
}

void Enqueue(DevServer& server, RoyalMatchmaker& mm, DevAccount& acc) {
  acc.royal.queued = true;
  if (std::find(mm.queue.begin(), mm.queue.end(), acc.account) == mm.queue.end()) {
    mm.queue.push_back(acc.account);
    mm.since[acc.account] = server.NowMsLocked();
  }
  if (mm.queue.size() >= kSeats) MatchSeats(server, mm);
}

}  // namespace

void InstallDevRoyal(DevServer& server) {
  auto mm = std::make_shared<RoyalMatchmaker>();
  Matchmakers().Put(server, mm);
  server.AddClockWatch([weak = std::weak_ptr<RoyalMatchmaker>(mm)](DevServer& s) {
    if (auto held = weak.lock()) {
      CreditPlaces(s, *held);
      SeatHouse(s, *held);
    }
  });
  server.SetHandler(ToInt(ProtocolId::E_REAL_PVP_GET_ROYAL_SD_INFO_1922), [](DevServer& s, DevAccount& acc, const ReceivedRequest&) {
    acc.royal.season.isSettlementTime = InRoyalHours(s, nullptr);
    return s.Reply(acc, Frame(ProtocolId::E_REAL_PVP_GET_ROYAL_SD_INFO_1922, acc.royal.season), {});
  });
  const DevServer::Handler oneToOne = server.HandlerOf(ToInt(ProtocolId::E_REAL_PVP_MATCH_1901));
  server.SetHandler(ToInt(ProtocolId::E_REAL_PVP_MATCH_1901), [mm, oneToOne](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::PVPRequestMatchCS ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    if (ask.type != kRoyalMatchType) {
      if (oneToOne) return oneToOne(s, acc, req);
      return Refuse(req, "No matching of that kind here.");
    }
    acc.royal.matchRequests.push_back(ask);
    if (std::string hours; !InRoyalHours(s, &hours)) return Refuse(req, "Battle hours: " + hours);
    if (acc.royal.season.remainingChallengeTimes < 1)
      return Refuse(req, "No royal challenges left today.");
    const ScriptFrame own = Frame(req.id, protocol::PVPRequestMatchSC{});
    if (acc.royal.escapePenalty > 0) {
      protocol::RoyalLimitTimeSC limit;
      limit.time = acc.royal.escapePenalty;
      return s.Reply(acc, own, {Frame(ProtocolId::E_ROYAL_LIMIT_TIME_251048, limit)});
    }
    ScriptReply reply = s.Reply(acc, own, {});
    Enqueue(s, *mm, acc);
    return reply;
  });
  const DevServer::Handler cancelOneToOne = server.HandlerOf(ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903));
  server.SetHandler(ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903),
                    [mm, cancelOneToOne](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
                      if (acc.royal.queued) ++acc.royal.cancels;
                      acc.royal.queued = false;
                      mm->queue.erase(std::remove(mm->queue.begin(), mm->queue.end(), acc.account), mm->queue.end());
                      if (cancelOneToOne) return cancelOneToOne(s, acc, req);
                      protocol::PVPCancelRequestMatchSC reply;
                      reply.state = 1;
                      return s.Reply(acc, Frame(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903, reply), {});
                    });
}

void DevRoyalQueue(DevServer& server, const std::string& account) {
  auto mm = MatchmakerOf(server);
  if (!mm) return;
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto it = accounts.find(account);
    if (it == accounts.end()) return;
    protocol::PVPRequestMatchCS ask;
    ask.type = kRoyalMatchType;
    it->second.royal.matchRequests.push_back(ask);
    Enqueue(server, *mm, it->second);
  });
}

void DevRoyalSetSeats(DevServer& server, std::vector<int32_t> battleIndexes) {
  auto mm = MatchmakerOf(server);
  if (!mm) return;
  server.Locked([&] { mm->seats = std::move(battleIndexes); });
}

size_t DevRoyalMatchCount(DevServer& server) {
  auto mm = MatchmakerOf(server);
  size_t n = 0;
  if (mm) server.Locked([&] { n = mm->matches.size(); });
  return n;
}

}  // namespace testkit
