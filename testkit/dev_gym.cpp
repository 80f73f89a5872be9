#include "testkit/dev_gym.h"

#include <algorithm>

#include "client/config/creature_lookup.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/dev_gym_rankings.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_server_options.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using Gyms = std::shared_ptr<const LocalDataProto::QVLocalRoadMuseumInfo>;
using Species = std::shared_ptr<const LocalDataProto::QVLocalCharacterList>;

// The gym team screen lists creatures from this level on.
constexpr int32_t kGymMinLevel = 10;
// A new member's contest: it runs, and its board is asked for again a minute apart.
constexpr int32_t kGymRefreshSeconds = 60;

ScriptReply GymInfo(DevServer& s, DevAccount& acc, const ReceivedRequest&) {
  DevGymSettlePlace(s, acc);
  // A running contest is open in its daily hours on the server's clock; out
  // of them the reply counts down to the next opening.
  protocol::GetGymInfo shown = acc.pvp.gym;
  if (shown.remainingTime == 0) shown.remainingTime = DevSecondsUntilLocked(s, shown.timeRule.value_or(""));
  return s.Reply(acc, Frame(ProtocolId::E_GET_ROAD_MUSEUM_INFO_1721, shown), {});
}

// Whether the creature may stand in a team of the gym.
bool FitsGym(const Species& species, const protocol::Card& card, int32_t element) {
  const LocalDataProto::QVLocalCharacterInfo* s = species ? ConfigLookup::FindSpecies(*species, card.cardId) : nullptr;
  return card.level >= kGymMinLevel && s && (s->m_elementType1 == element || s->m_elementType2 == element);
}

const LocalDataProto::QVLocalRoadMuseum* GymRow(const Gyms& gyms, int32_t gymId) {
  for (const auto& row : gyms->m_RoadMuseum)
    if (row.m_RoadMuseumId == gymId) return &row;
  return nullptr;
}

// The element's name as the client's text table has it.
const char* ElementName(int32_t element) {
  switch (element) {
    case 3: return "Poison";
    case 5: return "Stone";
    case 6: return "Insect";
    case 9: return "Fire";
    case 10: return "Water";
    case 11: return "Grass";
    default: return "its own";
  }
}

// A trainer without a gym is taken in by the first gym (in table order)
// that one of his creatures could fight for; with none he stays out.
void TakeIn(DevAccount& acc, const Gyms& gyms, const Species& species) {
  protocol::GetGymInfo& gym = acc.pvp.gym;
  if (gym.gymId != 0) return;
  const LocalDataProto::QVLocalRoadMuseum* chosen = nullptr;
  for (const auto& row : gyms->m_RoadMuseum)
    if (std::any_of(acc.game.creatures.begin(), acc.game.creatures.end(),
                    [&](const protocol::Card& c) { return FitsGym(species, c, row.m_Element); })) {
      chosen = &row;
      break;
    }
  if (!chosen) return;
  gym = protocol::GetGymInfo{};
  gym.gymId = chosen->m_RoadMuseumId;
  gym.remainingTime = 0;
  gym.timeRule = chosen->m_TimeInDay;
  gym.refreshRankingsInterval = kGymRefreshSeconds;
}

}  // namespace

void InstallDevGym(DevServer& server) { server.SetHandler(ToInt(ProtocolId::E_GET_ROAD_MUSEUM_INFO_1721), GymInfo); }

void UseDevGymTables(DevServer& server, Gyms gyms, const DevCreatureTables& creatures) {
  if (!gyms) return;
  const Species species = creatures.species;
  server.SetHandler(ToInt(ProtocolId::E_GET_ROAD_MUSEUM_INFO_1721),
                    [gyms, species](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
                      TakeIn(acc, gyms, species);
                      // The contest's hours as the gym table gives them.
                      if (const auto* gym = GymRow(gyms, acc.pvp.gym.gymId)) acc.pvp.gym.timeRule = gym->m_TimeInDay;
                      return GymInfo(s, acc, req);
                    });
  const DevServer::Handler match = server.HandlerOf(ToInt(ProtocolId::E_ROAD_MUSEUM_MATCH_1722));
  if (!match) return;
  server.SetHandler(ToInt(ProtocolId::E_ROAD_MUSEUM_MATCH_1722),
                    [gyms, species, match](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
                      protocol::GymRequestMatchCS ask;
                      const LocalDataProto::QVLocalRoadMuseum* gym = GymRow(gyms, acc.pvp.gym.gymId);
                      if (!gym || !protocol::Decode(req.body, ask)) return match(s, acc, req);
                      for (const protocol::CardFightingCapacity& f : ask.fights) {
                        auto card = std::find_if(acc.game.creatures.begin(), acc.game.creatures.end(),
                                                 [&](const protocol::Card& c) { return c.id == f.cardId; });
                        if (card == acc.game.creatures.end() || !FitsGym(species, *card, gym->m_Element)) {
                          acc.pvp.gymMatchRequests.push_back(ask);
                          return Refuse(req, gym->m_RoadMuseumName + " takes only " + ElementName(gym->m_Element) +
                                                 " creatures of level " + std::to_string(kGymMinLevel) + " or more.");
                        }
                      }
                      return match(s, acc, req);
                    });
}

}  // namespace testkit
