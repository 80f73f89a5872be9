#include "testkit/dev_house_players.h"

#include <algorithm>
#include <array>

#include "client/net/protocol_id.h"
#include "testkit/dev_creature_stats.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

constexpr std::array<const char*, 6> kNames = {"Corla Fenwright", "Dagny Reedmoor", "Ivo Marchbank",
                                               "Tessaly Quarn",   "Oren Sallowfield", "Wyn Larksby"};
// Water, fire, grass, electric, normal and the fire line's second form.
constexpr std::array<int32_t, 6> kSpecies = {1004, 1001, 1005, 1006, 1007, 1002};
// Each one's place on the season boards, among the stock trainers'.
constexpr std::array<int32_t, 6> kRankings = {24, 27, 35, 42, 48, 57};
constexpr int32_t kFirstPlayerId = 990001;
constexpr int64_t kFirstCardId = 9'900'000'000;

// A creature of the species at the level, with the skills its species
// knows by then, at its stars and quality (`raised`: with the individual
// values and effort tiers of a trainer's of that level), at full health and with its stats and power by the creature rules.
protocol::Card HouseCard(const DevServer& server, int64_t id, int32_t species, int32_t level, bool raised) {
  protocol::Card card = DevCreatureCard(species, std::max(1, level));
  card.id = id;
  card.star = 1 + card.level / 20;
  card.quality = 1 + card.level / 15;
  if (raised) {
    DevRollIndividualValues(card, id % 2 == 1);
    DevFirstEffortTiers(card);
  }
  const DevCreatureTables& t = server.creatureTables();
  DevBornCreature(t, card);
  const int32_t full = card.hp;
  DevSettleCreature(t, card, &full);
  if (card.hp <= 0) card.hp = 40 + 4 * card.level;  // without the species table
  return card;
}

}  // namespace

std::set<int32_t> DevHouseBarredSkills(const DevServer& server) {
  std::set<int32_t> barred;
  if (const auto& user = server.economy().user)
    barred.insert(user->m_realPvpNotSupportSkills.begin(), user->m_realPvpNotSupportSkills.end());
  return barred;
}

bool DevHouseSeatDue(const DevServer& server, const std::string& waiting, int64_t joinedMs) {
  if (server.NowMsLocked() - joinedMs < kHouseSeatWaitMs) return false;
  return server.RequestAccountLocked() == waiting && server.RequestIdLocked() != QVNetworkProtocol::ToInt(QVNetworkProtocol::ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903);
}

int32_t DevHousePlayerId(int n) { return kFirstPlayerId + n; }
const char* DevHousePlayerName(int n) { return kNames[static_cast<size_t>(std::max(n, 0)) % kNames.size()]; }

protocol::PVPPlayer DevHouseRival(const DevServer& server, int n, const DevAccount& like,
                                  const std::vector<protocol::Card>& likeTeam, int32_t battleIndex, bool raised) {
  const size_t k = static_cast<size_t>(std::max(n, 0));
  protocol::PVPPlayer p;
  p.serverId = DevServer::kServerId;
  p.playerId = DevHousePlayerId(n);
  p.name = DevHousePlayerName(n);
  p.level = like.level;
  p.iconUrl = "head_01";
  p.modelName = "VX_Hero_Female_001";
  p.score = like.pvp.season.score;
  p.pvpLevel = like.pvp.season.level;
  p.ranking = kRankings[k % kRankings.size()];
  p.battleIndex = battleIndex;
  std::vector<int32_t> levels;
  for (const protocol::Card& c : likeTeam) levels.push_back(c.level);
  if (levels.empty()) levels.assign(3, like.level);
  for (size_t i = 0; i < levels.size(); ++i)
    p.defCards.push_back(HouseCard(server, kFirstCardId + static_cast<int64_t>(k) * 10 + static_cast<int64_t>(i),
                                   kSpecies[(k + i) % kSpecies.size()], levels[i], raised));
  return p;
}

}  // namespace testkit
