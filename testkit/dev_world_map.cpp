// The dev server's incense service, statues, likes, guild guardians and
// hunting zone.
#include "testkit/dev_world_map.h"

#include <algorithm>

#include "client/config/creature_lookup.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_tasks.h"
#include "testkit/dev_world.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// Copies the account's current list and the three prices into a 1461 message, so it has to be
// called after a handler has made its changes. optition goes out as given: 1 when the list is
// asked for or newly drawn, 2 when states in it have changed.
ScriptFrame State(const DevAccount& acc, int32_t optition) {
  const DevWorldMapState& s = acc.worldMap;
  protocol::IncenseInfoSC msg;
  msg.enemies = s.incense;
  msg.catchAllCostSp = s.catchAllCostSp;
  msg.catchAllCostCrystal = s.catchAllCostCrystal;
  msg.killAllCostCrystal = s.killAllCostCrystal;
  msg.optition = optition;
  return Frame(ProtocolId::E_INSCENSE_INFO_1461, msg);
}

ScriptReply Info(DevServer&, DevAccount& acc, const ReceivedRequest&) { return ScriptReply::Frames({State(acc, 1)}); }

// The incense burnt leaves the bag in the same reply.
ScriptReply UseIncense(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::IncenseUsingItemCS use;
  if (!protocol::Decode(req.body, use)) return Bad(req);
  if (acc.game.Count(use.itemId) < 1) return Refuse(req, "No incense left.");
  std::optional<ScriptFrame> burnt = DevPay(acc.game, {{use.itemId, 1}});
  if (!burnt) return Refuse(req, "No incense left.");
  // The draws are copied, not moved, so the next incense can draw them again. The whole old list
  // goes, and the new states come from the draws.
  acc.worldMap.incense = acc.worldMap.incenseDraws;
  for (protocol::Enemy& e : acc.worldMap.incense) DevGiveWildValues(e);
  ScriptReply reply = server.Reply(acc, ScriptFrame::Ok(req.id), {std::move(*burnt)});
  reply.frames.push_back(State(acc, 1));
  return reply;
}

// Rare as the window reads it: the species' rarity above 2 in the same table.
bool Rare(const DevServer& server, const protocol::Enemy& e) {
  // Without a species table, or without a row for the creature, it counts as not rare. A row with
  // m_rare 2 is not rare either, one with 3 is.
  const auto& species = server.creatureTables().species;
  const LocalDataProto::QVLocalCharacterInfo* row = species ? ConfigLookup::FindSpecies(*species, e.petId) : nullptr;
  return row && row->m_rare > 2;
}

// Every free creature (or every free rare one) takes the new state, for
// the prices the window shows: crystals, and fatigue for the catch.
ScriptReply DealWithAll(DevServer& server, DevAccount& acc, const ReceivedRequest& req, int32_t newState, bool rareOnly) {
  const DevWorldMapState& s = acc.worldMap;
  // With the default prices a catch costs 20 crystals and 5 fatigue, a kill 10 crystals. The price
  // is for the whole list, however many creatures it holds.
  std::vector<std::pair<int32_t, int32_t>> price{{kDevCrystal, rareOnly ? s.catchAllCostCrystal : s.killAllCostCrystal}};
  if (rareOnly) price.emplace_back(kDevTired, s.catchAllCostSp);
  // Fatigue is checked apart from the payment so that its shortage gets its own text; a payment
  // that fails after this is reported as a lack of crystals.
  if (rareOnly && DevOwned(acc.game, kDevTired) < s.catchAllCostSp) return Refuse(req, "Not enough fatigue.");
  std::optional<ScriptFrame> paid = DevPay(acc.game, price);
  if (!paid) return Refuse(req, DevShortOf(kDevCrystal));
  std::vector<ScriptFrame> data{std::move(*paid)};
  for (protocol::Enemy& e : acc.worldMap.incense)
    if (e.state == 0 && (!rareOnly || Rare(server, e))) {
      // Leaving 0 settles the creature: a later one-key request passes over it and
      // StartIncenseBattle refuses it.
      e.state = newState;
      // A creature caught is the trainer's, as a ball's catch is.
      if (newState == 2) DevKeepCaught(server, acc, e, data);
    }
  ScriptReply reply = server.Reply(acc, ScriptFrame::Ok(req.id), std::move(data));
  reply.frames.push_back(State(acc, 2));
  return reply;
}

// A battle starts only against a drawn creature still free; it becomes the
// battle's wild creature, for a ball to catch.
ScriptReply StartIncenseBattle(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::IncenseStartCS start;
  if (!protocol::Decode(req.body, start)) return Bad(req);
  for (const protocol::Enemy& e : acc.worldMap.incense)
    if (e.id == start.enemyPid) {
      // The state stays 0 when the battle starts; DevWildDealtWith sets it once the creature has
      // been beaten or caught.
      if (e.state != 0) return Refuse(req, "That creature was dealt with already.");
      acc.worldMap.incenseBattles.push_back(e.id);
      DevMeetWild(acc.world, e, DevWorldState::From::kIncense);
      return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
    }
  return Refuse(req, "That creature is not here.");
}

// The city's and the guild's statues differ only in the message type T, which needs an infos
// field. The reply goes out under the request's own id.
template <class T>
ScriptReply Statues(const ReceivedRequest& req, const std::vector<protocol::StatueInfo>& list) {
  T msg;
  msg.infos = list;
  return ScriptReply::Frames({Frame(req.id, msg)});
}

// Records a like or worship unless likeRefusal is set. Worships leave day at 0, since only
// leaderboard likes are compared by day.
ScriptReply Like(DevAccount& acc, const ReceivedRequest& req, int32_t kind, int32_t playerId, int64_t day = 0) {
  if (!acc.worldMap.likeRefusal.empty()) return Refuse(req, acc.worldMap.likeRefusal);
  acc.worldMap.likes.push_back({req.id, kind, playerId, day});
  return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
}

// What a detector of the three kinds reveals when the account has no beasts
// set: the three beasts its kind showcases (2021), at levels that rise with
// the kind and with each detector used.
std::vector<protocol::Enemy> DetectorFinds(DevAccount& acc, int32_t detectorItem) {
  // The kind is the item id's offset: 100900002 gives 2. An id outside kinds 1 to 3 finds nothing
  // and does not raise detectorsUsed.
  const int32_t kind = detectorItem - 100900000;
  if (kind < 1 || kind > 3) return {};
  const int32_t uses = acc.worldMap.detectorsUsed++;
  std::vector<protocol::Enemy> finds;
  for (int32_t i = 0; i < 3; ++i) {
    protocol::Enemy& e = finds.emplace_back();
    // Steps of ten keep the ids of successive detectors apart: the third detector (uses 2) gives
    // 80020 to 80022.
    e.id = 80000 + uses * 10 + i;
    // Kind 1 gives 1101 to 1103, kind 2 gives 1104 to 1106 and kind 3 gives 1107 to 1109.
    e.petId = 1101 + (kind - 1) * 3 + i;
    // For kind 2, the second beast and three detectors used before, this is 12 + 6 + 2 + 3 = 23.
    // The rise from use stops at 10.
    e.level = 12 + 6 * (kind - 1) + 2 * i + std::min(uses, 10);
    e.star = 1;
    e.quality = 2;
    e.personalityId = 1 + i;
    e.gender = 1 + i % 2;
  }
  return finds;
}

// A detector reveals the beasts set for the account (or its kind's own); one
// detector is used up.
ScriptReply UseDetector(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::HuntUsingItemCS use;
  if (!protocol::Decode(req.body, use)) return Bad(req);
  if (acc.game.Count(use.itemId) < 1) return Refuse(req, "No detector left.");
  // One message of -1 is both applied to the server's bag and sent to the client, so the two
  // counts move together.
  const protocol::ItemMsg used = DevItem(use.itemId, -1);
  acc.game.Apply(used);
  protocol::UpdataItemMsgSC change;
  change.itemList = {used};
  protocol::SceneEnemyUpdateSC found;
  // Beasts set for the account win, and detectorsUsed then stays as it is.
  found.enemies = acc.worldMap.huntFinds.empty() ? DetectorFinds(acc, use.itemId) : acc.worldMap.huntFinds;
  for (protocol::Enemy& e : found.enemies) DevGiveWildValues(e);
  // Stored after the wild values are given, so a battle meets the beast just as the client was
  // shown it. Beasts left from an earlier detector are dropped.
  acc.worldMap.huntRevealed = found.enemies;
  return ScriptReply::Frames({ScriptFrame::Ok(req.id),
                              Frame(ProtocolId::E_SceneEnemyUpdateSC_2012, found),
                              Frame(ProtocolId::E_UPDATE_BACKPACK_7002, change)});
}

// The hunted beast becomes the battle's wild creature: a ball can catch it,
// and the battle's end (or its catch) counts as the day's hunt.
ScriptReply StartHunting(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::StartHuntingCS start;
  if (!protocol::Decode(req.body, start)) return Bad(req);
  auto& revealed = acc.worldMap.huntRevealed;
  auto beast = std::find_if(revealed.begin(), revealed.end(), [&](const protocol::Enemy& e) { return e.id == start.enemyPId; });
  if (beast == revealed.end()) return Refuse(req, "That creature is not here.");
  acc.worldMap.huntBattles.push_back(start.enemyPId);
  DevMeetWild(acc.world, *beast, DevWorldState::From::kHunt);
  // Erased last, because beast points into this list and DevMeetWild still reads it. A revealed
  // beast can thus start one battle only.
  revealed.erase(beast);
  return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
}

}  // namespace

// Settles one creature after its battle or catch. The result is empty for other origins, when no
// hunting task gives a frame, and when the incense entry is gone or already settled.
std::vector<ScriptFrame> DevWildDealtWith(DevServer&, DevAccount& acc, int32_t wildId, DevWorldState::From from,
                                          int32_t incenseState) {
  std::vector<ScriptFrame> frames;
  if (from == DevWorldState::From::kHunt) {
    if (std::optional<ScriptFrame> hunts = DevCountQuests(acc.tasks, acc.tasks.huntQuests)) frames.push_back(std::move(*hunts));
  } else if (from == DevWorldState::From::kIncense) {
    auto entry = std::find_if(acc.worldMap.incense.begin(), acc.worldMap.incense.end(),
                              [&](const protocol::Enemy& e) { return e.id == wildId; });
    // The id can be gone when a new incense has replaced the list since the battle began. A state
    // other than 0 is kept, so a creature already caught is not turned into a defeated one.
    if (entry != acc.worldMap.incense.end() && entry->state == 0) {
      entry->state = incenseState;
      frames.push_back(State(acc, 2));
    }
  }
  return frames;
}

// Binds the request ids to the handlers above, with the small handlers written in place. The two
// one-key requests share DealWithAll: 1463 sets state 1 on every free creature, 1464 sets state 2
// on the free rare ones only.
void InstallDevWorldMap(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_INSCENSE_INFO_1461), Info);
  server.SetHandler(ToInt(ProtocolId::E_INSCENSE_USEITEM_1462), UseIncense);
  server.SetHandler(ToInt(ProtocolId::E_INSCENSE_ONEKILL_1463),
                    [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) { return DealWithAll(s, acc, req, 1, false); });
  server.SetHandler(ToInt(ProtocolId::E_INSCENSE_ONECATCH_1464),
                    [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) { return DealWithAll(s, acc, req, 2, true); });
  server.SetHandler(ToInt(ProtocolId::E_INSCENSE_INBATTLE_1465), StartIncenseBattle);
  server.SetHandler(ToInt(ProtocolId::E_STATUE_INFO_2014), [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    return Statues<protocol::GetStatuesSC>(req, acc.worldMap.statues);
  });
  server.SetHandler(ToInt(ProtocolId::E_SOCIATY_STATUE_9022), [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    return Statues<protocol::GetAllianceStatueSC>(req, acc.worldMap.guildStatues);
  });
  server.SetHandler(ToInt(ProtocolId::E_STATUE_WORSHIP_9021), [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::StatueWorshipCS w;
    if (!protocol::Decode(req.body, w)) return Bad(req);
    return Like(acc, req, w.worshipType, w.beWorshipId);
  });
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1626), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::FallInLoveWithCS l;
    if (!protocol::Decode(req.body, l)) return Bad(req);
    const int64_t day = DevLedger::DayOf(s.DateMsLocked());
    // All four values must match, so the same player can be liked on another board or on the next
    // day. Worships carry another request id and do not count here.
    for (const DevWorldMapState::Like& given : acc.worldMap.likes)
      if (given.request == req.id && given.playerId == l.playerId && given.kind == l.rankType && given.day == day)
        return Refuse(req, kDevLikedTodayText);
    return Like(acc, req, l.rankType, l.playerId, day);
  });
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9025), [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ListGuardianCardSC msg;
    // A copy, so that the trainer's own entry added below does not pile up in the stored list with
    // each request.
    msg.guardians = acc.worldMap.guardians;
    // Then the trainer's own posted creature.
    for (const protocol::Card& c : acc.game.creatures)
      if (acc.game.guardianId != 0 && c.id == acc.game.guardianId) {
        protocol::GuardianCardInfo& own = msg.guardians.emplace_back();
        own.playerId = acc.playerId;
        own.playerName = acc.playerName;
        own.guardian.emplace(c);
      }
    return ScriptReply::Frames({Frame(req.id, msg)});
  });
  server.SetHandler(ToInt(ProtocolId::E_HUNTDETECT_USEDETECT), UseDetector);
  server.SetHandler(ToInt(ProtocolId::E_HUNTDETECT_BATTLE_2022), StartHunting);
  server.SetHandler(ToInt(ProtocolId::E_INSCENSE_CLOSE_1466), [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    ++acc.worldMap.closes;
    return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
  });
}

}  // namespace testkit
