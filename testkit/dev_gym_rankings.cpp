#include "testkit/dev_gym_rankings.h"

#include <algorithm>
#include <climits>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_house_players.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// Each gym's board holds the server's first players at these scores.
constexpr int32_t kHouseOnBoard = kDevGymHouseOnBoard;
int32_t HouseScore(int32_t n) { return 1900 - n * 100; }
// Each stands a level below the one above him, the first at the level of
// the trainer looking, so that every one is a fight for him.
int32_t HouseLevel(int32_t n, int32_t viewerLevel) { return std::max(1, viewerLevel - n); }

// A row of the board before places are given.
protocol::RankingsItem BoardRow(int32_t playerId, const std::string& name, int32_t level, int32_t score) {
  protocol::RankingsItem row = DevGymRankedPlayer(playerId, 0, name, score);
  row.pinfo->lv = level;
  return row;
}

// The gym's one board: its members and the server's players by score, the
// ones with a score ranked from 1; the viewer, no member, unranked after them.
std::vector<protocol::RankingsItem> SharedBoard(DevServer& s, const DevAccount& acc, int32_t gymId) {
  std::vector<protocol::RankingsItem> rows;
  for (int32_t n = 0; n < kHouseOnBoard; ++n)
    rows.push_back(BoardRow(DevHousePlayerId(n), DevHousePlayerName(n), HouseLevel(n, acc.level), HouseScore(n)));
  for (const auto& [name, stored] : s.AccountsLocked()) {
    const DevAccount& other = stored.playerId == acc.playerId ? acc : stored;
    if (other.pvp.gym.gymId == gymId && !other.playerName.empty())
      rows.push_back(BoardRow(other.playerId, other.playerName, other.level, other.pvp.gym.score));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.gymScore > b.gymScore; });
  for (size_t i = 0; i < rows.size(); ++i) rows[i].ranking = rows[i].gymScore > 0 ? static_cast<int32_t>(i) + 1 : 0;
  if (acc.pvp.gym.gymId != gymId)
    rows.push_back(BoardRow(acc.playerId, acc.playerName, acc.level, acc.gymRankings.ownScore));
  return rows;
}

// A server's player as his profile shows him from a board: his place and
// score there, and the team he fights the viewer with, with its power.
protocol::ChallengeTarget HouseProfile(DevServer& s, const DevAccount& viewer, int32_t n,
                                       const protocol::RankingsItem& row) {
  const protocol::PVPPlayer p = DevGymHouseRival(s, viewer, n, 0);
  protocol::ChallengeTarget t;
  t.id = t.playerId = p.playerId;
  t.name = p.name;
  t.level = p.level;
  t.iconUrl = row.pinfo->iconUrl;
  t.ranking = row.ranking;
  t.arenaScore = row.gymScore;
  int64_t power = 0;
  for (const protocol::Card& c : p.defCards) power += c.fightingCapacity;
  t.defCards = p.defCards;
  t.fightingCapacity = static_cast<int32_t>(std::min<int64_t>(power, INT32_MAX));
  return t;
}

}  // namespace

std::vector<protocol::RankingsItem> DevGymBoard(DevServer& s, const DevAccount& acc, int32_t gymId) {
  auto it = acc.gymRankings.byGym.find(gymId);
  return it != acc.gymRankings.byGym.end() ? it->second : SharedBoard(s, acc, gymId);
}

void DevGymSettlePlace(DevServer& s, DevAccount& acc) {
  protocol::GetGymInfo& gym = acc.pvp.gym;
  if (gym.gymId == 0 || acc.gymRankings.byGym.count(gym.gymId)) return;
  gym.ranking = 0;
  for (const protocol::RankingsItem& row : SharedBoard(s, acc, gym.gymId))
    if (row.pinfo && row.pinfo->id == acc.playerId) gym.ranking = row.ranking;
}

protocol::PVPPlayer DevGymHouseRival(DevServer& s, const DevAccount& acc, int32_t n, int32_t battleIndex) {
  DevAccount like = acc;
  like.level = HouseLevel(n, acc.level);
  return DevHouseRival(s, n, like, {}, battleIndex, true);
}

void DevGymHouseStanding(DevServer& s, const DevAccount& acc, protocol::PVPPlayer& p) {
  for (const protocol::RankingsItem& row : DevGymBoard(s, acc, acc.pvp.gym.gymId))
    if (row.pinfo && row.pinfo->id == p.playerId) {
      p.score = row.gymScore;
      p.ranking = row.ranking;
      return;
    }
}

namespace {

ScriptReply Rankings(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GymRankingsCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req);
  acc.gymRankings.asked.push_back(ask.gymId);
  if (ask.gymId <= 0) return Refuse(req, "No such gym.");
  protocol::GymRankingsSC rsp;
  rsp.gymId = ask.gymId;
  rsp.itmes = DevGymBoard(s, acc, ask.gymId);
  // The players named here can be looked at; the server's own with the
  // figures this board gives them, trainers by their own records.
  for (const protocol::RankingsItem& row : rsp.itmes) {
    if (!row.pinfo || row.pinfo->id == acc.playerId) continue;
    bool house = false;
    for (int32_t n = 0; n < kHouseOnBoard; ++n)
      if (row.pinfo->id == DevHousePlayerId(n)) {
        acc.profiles.others.insert_or_assign(row.pinfo->id, HouseProfile(s, acc, n, row));
        house = true;
      }
    if (house || s.AccountsLocked().end() != std::find_if(s.AccountsLocked().begin(), s.AccountsLocked().end(),
                                                          [&](const auto& a) { return a.second.playerId == row.pinfo->id; }))
      continue;
    protocol::ChallengeTarget t;
    t.id = t.playerId = row.pinfo->id;
    t.name = row.pinfo->name;
    t.level = row.pinfo->lv;
    t.iconUrl = row.pinfo->iconUrl;
    t.ranking = row.ranking;
    t.arenaScore = row.gymScore;
    acc.profiles.others.try_emplace(t.id, std::move(t));
  }
  return s.Reply(acc, Frame(req.id, rsp), {});
}

}  // namespace

protocol::RankingsItem DevGymRankedPlayer(int32_t playerId, int32_t ranking, const std::string& name, int32_t score,
                                          int32_t serverId) {
  protocol::RankingsItem row;
  row.ranking = ranking;
  protocol::PlayerInfo& p = row.pinfo.emplace();
  p.id = playerId;
  p.name = name;
  p.lv = 20 + ranking;
  p.iconUrl = "portrait_0" + std::to_string(1 + (playerId % 4));
  p.modelName = "trainer_a";
  row.serverId = serverId;
  row.gymScore = score;
  return row;
}

void InstallDevGymRankings(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_GET_ROAD_MUSEUM_RANKING_INFO_1723), Rankings);
}

}  // namespace testkit
