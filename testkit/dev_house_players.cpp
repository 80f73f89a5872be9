#include "testkit/dev_house_players.h"

#include <algorithm>
#include <array>

#include "client/config/creature_lookup.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

constexpr std::array<const char*, 6> kNames = {"Corla Fenwright", "Dagny Reedmoor", "Ivo Marchbank",
                                               "Tessaly Quarn",   "Oren Sallowfield", "Wyn Larksby"};
// Water, fire, grass, electric, normal and the fire line's second form.
constexpr std::array<int32_t, 6> kSpecies = {1004, 1001, 1005, 1006, 1007, 1002};
constexpr int32_t kFirstPlayerId = 990001;
constexpr int64_t kFirstCardId = 9'900'000'000;

constexpr size_t kSkillSlots = 4;
constexpr int32_t kSkillPp = 20;

// The skills the species has grown by the card's level, the latest first
// (at most four); none known: the starter's.
void GrownSkills(const LocalDataProto::QVLocalCharacterList& t, protocol::Card& card) {
  const auto* species = ConfigLookup::FindSpecies(t, card.cardId);
  if (!species) return;
  std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> grown;
  for (const auto* row : ConfigLookup::GrowSkills(t, species->m_growSkillReference))
    if (row->m_demandLevel <= card.level) grown.push_back(row);
  if (grown.empty()) return;
  std::stable_sort(grown.begin(), grown.end(), [](const auto* a, const auto* b) { return a->m_demandLevel > b->m_demandLevel; });
  card.skills.clear();
  for (size_t i = 0; i < grown.size() && i < kSkillSlots; ++i) {
    protocol::Skill& s = card.skills.emplace_back();
    s.skillId = grown[i]->m_skillId;
    s.pp = kSkillPp;
    s.using_ = true;
    s.order = static_cast<int32_t>(i);
  }
}

protocol::Card HouseCard(const DevServer& server, int64_t id, int32_t species, int32_t level) {
  protocol::Card card = DevStarterCard(species);
  card.id = id;
  card.level = std::max(1, level);
  card.star = 1 + card.level / 20;
  card.quality = 1 + card.level / 15;
  const auto* table = server.speciesTable();
  if (table) GrownSkills(*table, card);
  const int32_t full = table ? DevCreatureMaxHp(*table, card, 0) : 0;
  card.hp = full > 0 ? full : 40 + 4 * card.level;
  return card;
}

}  // namespace

protocol::PVPPlayer DevHouseRival(const DevServer& server, int n, const DevAccount& like,
                                  const std::vector<protocol::Card>& likeTeam, int32_t battleIndex) {
  const size_t k = static_cast<size_t>(std::max(n, 0));
  protocol::PVPPlayer p;
  p.serverId = DevServer::kServerId;
  p.playerId = kFirstPlayerId + n;
  p.name = kNames[k % kNames.size()];
  p.level = like.level;
  p.iconUrl = "head_01";
  p.modelName = "VX_Hero_Female_001";
  p.score = like.pvp.season.score;
  p.pvpLevel = like.pvp.season.level;
  p.battleIndex = battleIndex;
  std::vector<int32_t> levels;
  for (const protocol::Card& c : likeTeam) levels.push_back(c.level);
  if (levels.empty()) levels.assign(3, like.level);
  for (size_t i = 0; i < levels.size(); ++i)
    p.defCards.push_back(HouseCard(server, kFirstCardId + static_cast<int64_t>(k) * 10 + static_cast<int64_t>(i),
                                   kSpecies[(k + i) % kSpecies.size()], levels[i]));
  return p;
}

}  // namespace testkit
