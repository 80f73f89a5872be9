#include "testkit/dev_gym_rankings.h"

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr const char* kInvented[] = {"Tamsin Vell", "Orrick Dane", "Pell Maro", "Wynn Asher"};

constexpr int32_t kInventedPlayers = 4;
int32_t InventedScore(int32_t place) { return 2000 - place * 100; }

std::vector<protocol::RankingsItem> InventedBoard(const DevAccount& acc, int32_t gymId) {
  std::vector<protocol::RankingsItem> rows;
  for (int32_t place = 1; place <= kInventedPlayers; ++place)
    rows.push_back(DevGymRankedPlayer(830000 + gymId * 10 + place, place, kInvented[place - 1], InventedScore(place)));
  // In his own gym he stands where his gym info (1721) says, with its
  // score, ranked or not.
  const protocol::GetGymInfo& gym = acc.pvp.gym;
  const bool inGym = gym.gymId == gymId;
  const bool own = inGym && gym.ranking > 0;
  protocol::RankingsItem row =
      DevGymRankedPlayer(acc.playerId, own ? gym.ranking : 0, acc.playerName, inGym ? gym.score : acc.gymRankings.ownScore);
  row.pinfo->lv = acc.level;
  if (own && static_cast<size_t>(gym.ranking) <= rows.size()) {
    for (size_t i = static_cast<size_t>(gym.ranking) - 1; i < rows.size(); ++i) rows[i].ranking = static_cast<int32_t>(i) + 2;
    rows.insert(rows.begin() + (gym.ranking - 1), std::move(row));
  } else {
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

std::vector<protocol::RankingsItem> DevGymBoard(const DevAccount& acc, int32_t gymId) {
  auto it = acc.gymRankings.byGym.find(gymId);
  return it != acc.gymRankings.byGym.end() ? it->second : InventedBoard(acc, gymId);
}

void DevGymSettlePlace(DevAccount& acc) {
  protocol::GetGymInfo& gym = acc.pvp.gym;
  if (gym.gymId == 0 || acc.gymRankings.byGym.count(gym.gymId)) return;
  int32_t place = 1;
  for (int32_t p = 1; p <= kInventedPlayers; ++p)
    if (InventedScore(p) > gym.score) ++place;
  gym.ranking = gym.score > 0 ? place : 0;
}

namespace {

ScriptReply Rankings(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GymRankingsCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req);
  acc.gymRankings.asked.push_back(ask.gymId);
  if (ask.gymId <= 0) return Refuse(req, "No such gym.");
  protocol::GymRankingsSC rsp;
  rsp.gymId = ask.gymId;
  rsp.itmes = DevGymBoard(acc, ask.gymId);
  // The players named here can be looked at.
  for (const protocol::RankingsItem& row : rsp.itmes) {
    if (!row.pinfo || row.pinfo->id == acc.playerId) continue;
    protocol::ChallengeTarget t;
    t.id = t.playerId = row.pinfo->id;
    t.name = row.pinfo->name;
    t.level = row.pinfo->lv;
    t.iconUrl = row.pinfo->iconUrl;
    t.ranking = row.ranking;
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
