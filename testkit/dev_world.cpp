/*
 * Answers the client's world requests, such as entering scenes, moving, wild encounters, catches,
 * fishing and battle reports, out of the account's DevWorldState and the server's tables. A
 * handler typically decodes the body, refuses what does not fit, changes the account and then
 * builds its reply from the changed state. Wild creatures link several of them: an encounter or a
 * cast stores one through DevMeetWild, and CatchPet or PassLevel takes it out again, so the
 * meeting has to come first. DevKeepCaught then places a caught creature in the storage or the
 * mailbox. InstallWorldHandlers ties the handlers to their protocol ids.
 */
#include "testkit/dev_world.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "client/config/creature_lookup.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_tasks.h"
#include "testkit/dev_world_map.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// The ids become one string with underscores between them: {3, 7} gives "3_7", one id stands alone
// and an empty list gives an empty string.
std::string Join(const std::vector<int32_t>& ids) {
  std::string out;
  for (int32_t id : ids) {
    if (!out.empty()) out += '_';
    out += std::to_string(id);
  }
  return out;
}

}  // namespace

// The frame reads only what the account holds, so a caller has to write the new scene and position
// before calling it, as EnterScene does.
ScriptFrame DevSceneFrame(DevAccount& acc) {
  DevWorldState& w = acc.world;
  protocol::SceneSC scene;
  scene.sceneId = w.sceneId;
  protocol::PlayerSceneInfo& me = scene.playerSceneInfo.emplace_back();
  me.id = acc.playerId;
  me.name = acc.playerName;
  me.lv = acc.level;
  me.vipLv = 0;
  me.gender = acc.gender;
  // Read before `entered` is set further down, so the first frame says true and later ones false.
  // Setting the flag earlier would lose that one signal.
  me.isCreate = !w.entered;
  me.x = w.x;
  me.y = w.y;
  me.z = w.z;
  me.dir = w.dir;
  me.buildingCategory = w.buildingCategory;
  if (!w.modelName.empty()) me.modelName = w.modelName;
  // The trainer comes back with its follower (by species) and its mount.
  for (const protocol::Card& c : acc.game.creatures)
    if (c.following) me.followingPetId = c.cardId;
  me.mountingPetId = acc.profiles.ridingPetId;
  // A scene without an entry leaves pickupItem as it was constructed, and looking it up with find
  // adds no entry to the map.
  if (auto it = w.pickups.find(w.sceneId); it != w.pickups.end()) scene.pickupItem = it->second;
  scene.areaReceivedRewards = Join(w.areaRewards);
  scene.recordSceneIds = Join(w.recordedScenes);
  w.entered = true;
  return Frame(ProtocolId::E_GetSceneCS_2001, scene);
}

// The result is a reference, so the empty case needs a static list to refer to. No tables and no
// rows for this exact pair of scene and kind both give that same empty list, and callers need only
// test for empty.
const std::vector<DevPveRules::Wild>& DevWildCreatures(const DevServer& server, int32_t sceneId,
                                                       const std::string& appearType) {
  static const std::vector<DevPveRules::Wild> none;
  const DevPveRules* rules = server.pveRules();
  if (!rules) return none;
  auto it = rules->wild.find({sceneId, appearType});
  return it == rules->wild.end() ? none : it->second;
}

namespace {


// A scene change in both directions, told apart by scene 0. The refusals come before the state is
// touched, so a refused trainer stays where it stood, and both successful paths send Ok followed
// by the new scene's frame.
ScriptReply EnterScene(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  DevWorldState& w = acc.world;
  protocol::EnterSceneCS enter;
  if (!protocol::Decode(req.body, enter)) return Bad(req.id);
  const auto special = [](int32_t scene) { return scene == kDevChampionScene || scene == kDevHuntingScene; };
  if (enter.sceneId == 0) {
    // Leaving the champion road or the hunting ground: back where the trainer came from.
    if (!special(w.sceneId) || w.beforeSpecial.sceneId == 0) return Refuse(req, "That place cannot be reached.");
    // Taking the spot out also clears it, so one stay in a special scene pays for one way back.
    const DevWorldState::Spot back = std::exchange(w.beforeSpecial, {});
    w.sceneId = back.sceneId;
    w.x = back.x;
    w.y = back.y;
    w.z = back.z;
    w.dir = back.dir;
    w.buildingCategory = back.buildingCategory;
    return ScriptReply::Frames({ScriptFrame::Ok(req.id), DevSceneFrame(acc)});
  }
  if (!DevWorldScenes().contains(enter.sceneId))
    return Refuse(req, "That place cannot be reached.");
  // The spot is saved only when coming from an ordinary scene, and before sceneId is overwritten.
  // Going 110000005, 110001098, 110001099 and then 0 lands in 110000005: the second special scene
  // does not replace the saved spot, so leaving cannot lead back into the first one.
  if (special(enter.sceneId) && !special(w.sceneId))
    w.beforeSpecial = {w.sceneId, w.x, w.y, w.z, w.dir, w.buildingCategory};
  w.sceneId = enter.sceneId;
  w.x = enter.x;
  w.y = enter.y;
  w.z = enter.z;
  w.dir = enter.dir;
  w.buildingCategory = enter.buildingCategory;
  // Each scene is recorded once however often it is entered. ReceiveAreaReward accepts a claim
  // only for a scene in this list.
  if (std::ranges::find(w.recordedScenes, w.sceneId) == w.recordedScenes.end()) w.recordedScenes.push_back(w.sceneId);
  return ScriptReply::Frames({ScriptFrame::Ok(req.id), DevSceneFrame(acc)});
}

// All checks come before the claim is stored, so a refused trainer can try again once the
// condition is met.
ScriptReply ReceiveAreaReward(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  DevWorldState& w = acc.world;
  protocol::ReceiveAreaRewardCS claim;
  if (!protocol::Decode(req.body, claim)) return Bad(req.id);
  if (std::ranges::find(w.recordedScenes, claim.sceneId) == w.recordedScenes.end())
    return Refuse(req, "Explore that area first.");
  // One reward per area: a second claim is refused, never paid again.
  if (std::ranges::find(w.areaRewards, claim.sceneId) != w.areaRewards.end())
    return Refuse(req, "That reward has been taken.");
  // The handbook must hold every species of the area but its shining variants.
  if (const auto* species = server.speciesTable())
    for (const auto& s : species->m_characterList) {
      const auto& areas = s.m_AttributeAreaIdList;
      // Species of other areas and those with m_isFlash 1 are passed over. One remaining species
      // that is not in seenSpecies refuses the claim; an area with no such species, or a server
      // without the species table, lets it through.
      if (s.m_isFlash == 1 || std::ranges::find(areas, claim.sceneId) == areas.end()) continue;
      if (std::ranges::find(acc.centre.seenSpecies, s.m_id) == acc.centre.seenSpecies.end())
        return Refuse(req, "Register every creature of the area first.");
    }
  // Stored before the reply is built, so the joined list sent back already holds this area.
  w.areaRewards.push_back(claim.sceneId);
  protocol::ReceiveAreaRewardSC rsp;
  rsp.areaReceivedRewards = Join(w.areaRewards);
  std::vector<ScriptFrame> data;
  // What the account was set to give, else the area's reward in the tables.
  const std::vector<protocol::ItemMsg>* items = nullptr;
  // An entry set on the account wins even when its list is empty: the tables are then not asked,
  // and the claim succeeds without giving items.
  if (auto it = w.areaRewardItems.find(claim.sceneId); it != w.areaRewardItems.end()) items = &it->second;
  else if (const DevPveRules* rules = server.pveRules())
    if (auto at = rules->atlasRewards.find(claim.sceneId); at != rules->atlasRewards.end()) items = &at->second;
  if (items && !items->empty()) {
    // The items are added to the account and the same list goes out in the backpack frame, which
    // keeps the client's count and the server's in step.
    for (const protocol::ItemMsg& item : *items) acc.game.Apply(item);
    protocol::UpdataItemMsgSC gives;
    gives.itemList = *items;
    data.push_back(Frame(ProtocolId::E_UPDATE_BACKPACK_7002, gives));
  }
  return server.Reply(acc, Frame(req.id, rsp), std::move(data));
}

ScriptReply SetVisiblePlayers(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SetSceneVisiblePlayersCS set;
  if (!protocol::Decode(req.body, set)) return Bad(req.id);
  // A request for 45 is stored as 30 and one for -3 as 0, so the initial -1, which shows
  // everybody, cannot come back through this request.
  acc.world.visiblePlayers = std::clamp(set.n, 0, 30);
  return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
}

// The trainer's position as it reports it.
ScriptReply Move(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::MoveCS move;
  if (!protocol::Decode(req.body, move)) return Bad(req.id);
  DevWorldState& w = acc.world;
  // Only the place within the scene changes here; sceneId is left alone, since a change of scene
  // goes through EnterScene and its checks.
  w.x = move.x;
  w.y = move.y;
  w.z = move.z;
  w.dir = move.dir;
  w.buildingCategory = move.buildingCategory;
  return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
}

ScriptReply ScenePositions(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  DevWorldState& w = acc.world;
  protocol::ScenePosInfoSC rsp;
  if (auto it = w.others.find(w.sceneId); it != w.others.end()) {
    // A negative limit means none was set, and everyone is listed. Otherwise the list is cut from
    // the front: with five others and a limit of 2, the first two are sent.
    const size_t shown = w.visiblePlayers < 0 ? it->second.size() : std::min<size_t>(it->second.size(), w.visiblePlayers);
    for (size_t i = 0; i < shown; ++i) {
      const protocol::PlayerSceneInfo& o = it->second[i];
      protocol::PlayerPosInfo& p = rsp.playerPosInfo.emplace_back();
      p.id = o.id;
      p.x = o.x;
      p.y = o.y;
      p.z = o.z;
      p.dir = o.dir;
      p.buildingCategory = o.buildingCategory;
    }
  }
  return ScriptReply::Frames({Frame(req.id, rsp)});
}

// Looks are given for the asked ids that stand in the trainer's current scene. Other ids are left
// out without an error, and the limit on visible players plays no part here.
ScriptReply ScenePlayers(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetScenePlayerInfoCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req.id);
  protocol::ScenePlayerInfoSC rsp;
  if (auto it = acc.world.others.find(acc.world.sceneId); it != acc.world.others.end())
    for (const auto& o : it->second)
      if (std::ranges::find(ask.playerId, o.id) != ask.playerId.end()) rsp.playerSceneInfo.push_back(o);
  return ScriptReply::Frames({Frame(req.id, rsp)});
}

// One creature of the area's rows for the kind, drawn by weight in turn
// (the same sequence every run); it is the one a ball may catch next.
std::optional<protocol::EnemyAppearedSC> WildOf(const DevServer& server, DevAccount& acc, const std::string& appearType) {
  const auto& rows = DevWildCreatures(server, acc.world.sceneId, appearType);
  // Leaves before the counter moves or the last met creature is replaced, so an area without rows
  // changes nothing.
  if (rows.empty()) return std::nullopt;
  int32_t total = 0;
  for (const auto& r : rows) total += r.weight;
  // The running count stands in for a random number. With weights 50 and 30 the total is 80 and
  // the first three picks are 0, 37 and 74: the first two fall in row one, and 74 less 50 leaves
  // 24, which falls in row two.
  int32_t pick = (acc.world.encounters++ * 37) % total;
  const DevPveRules::Wild* chosen = &rows.front();
  for (const auto& r : rows) {
    if (pick < r.weight) {
      chosen = &r;
      break;
    }
    pick -= r.weight;
  }
  protocol::EnemyAppearedSC rsp;
  protocol::Enemy& e = rsp.enemy.emplace_back();
  // The count has already gone up by one, so the first creature gets 70001. The id has to be set
  // before DevGiveWildValues, which works the individual values out from it.
  e.id = 70000 + acc.world.encounters;
  e.enemyId = chosen->enemyId;
  e.petId = chosen->petId;
  e.level = chosen->level;
  e.star = 1;
  e.quality = 1;
  // Its nature drawn in turn from the table's natures, the first one met the first.
  e.personalityId = 1;
  if (const auto& species = server.creatureTables().species; species && !species->m_personalityList.empty()) {
    const auto& natures = species->m_personalityList;
    // One is taken off because the count has already moved on, which starts the sequence at index
    // 0. It advances by three and wraps: with ten natures the indexes run 0, 3, 6, 9, 2.
    e.personalityId = natures[static_cast<size_t>(std::max(0, acc.world.encounters - 1) * 3) % natures.size()].m_personalityId;
  }
  e.gender = 1;
  DevGiveWildValues(e);
  DevMeetWild(acc.world, e, DevWorldState::From::kField);
  return rsp;
}

// A wild encounter met walking in the area.
ScriptReply EnemyAppeared(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EnemyAppearedCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req.id);
  std::optional<protocol::EnemyAppearedSC> rsp = WildOf(server, acc, ask.appearType.value_or(""));
  if (!rsp) return Refuse(req, "Nothing lives here.");
  return ScriptReply::Frames({Frame(req.id, *rsp)});
}

// The creature centre's storage places taken, as its box list counts them:
// every creature outside the adventure team but improvement materials.
int32_t StoredCreatures(const DevServer& server, const DevGameState& game) {
  std::string team;
  for (const protocol::Formation& f : game.formations)
    if (f.type == 1) team = "," + f.info.value_or("") + ",";
  // Without a team of its own the first creature leads one.
  if (team.empty() && !game.creatures.empty()) team = "," + std::to_string(game.creatures.front().id) + ",";
  const auto& species = server.creatureTables().species;
  int32_t stored = 0;
  for (const protocol::Card& c : game.creatures) {
    // The commas put around both the team and the id make whole ids match: in ",4,15," the id 15
    // is found but 5 is not.
    if (team.find("," + std::to_string(c.id) + ",") != std::string::npos) continue;
    const LocalDataProto::QVLocalCharacterInfo* row = species ? ConfigLookup::FindSpecies(*species, c.cardId) : nullptr;
    // Only a species known to be of type 5 is left out; a creature with no row, or with no species
    // table loaded, still takes a place.
    if (row && row->m_type == 5) continue;
    ++stored;
  }
  return stored;
}

// A ball thrown at the wild creature of the last encounter: the ball is
// used up either way; a caught creature goes into the storage, or to the
// mailbox while every place of the storage is taken, and is named in the reply.
ScriptReply CatchPet(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CatchPetCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req.id);
  // The request names the creature by species, not by the id it was given when met, and only
  // creatures of the current encounter are searched.
  auto wild = std::find_if(acc.world.wild.begin(), acc.world.wild.end(),
                           [&](const protocol::Enemy& e) { return e.petId == ask.petId; });
  if (wild == acc.world.wild.end()) return Refuse(req, "There is no such creature to catch.");
  // Paid after the creature is found, so a throw at nothing costs no ball, and before the outcome
  // is decided, so a miss does cost one.
  std::optional<ScriptFrame> ball = DevPay(acc.game, {{ask.itemId, 1}});
  if (!ball) return Refuse(req, "You have no such ball.");
  std::vector<ScriptFrame> data{*ball};
  protocol::CatchPetSC rsp;
  // catchMisses counts down with each failed throw: at 2, two throws fail and the third catches.
  // After a miss the creature stays in the list and can be thrown at again.
  rsp.catchRs = acc.world.catchMisses <= 0;
  if (!rsp.catchRs) {
    --acc.world.catchMisses;
    return server.Reply(acc, Frame(req.id, rsp), std::move(data));
  }
  // A copy is needed because the erase below ends the iterator's validity, while the id and the
  // values are still used after it.
  const protocol::Enemy met = *wild;
  acc.world.wild.erase(wild);
  // Where the creature was met is read and set back to the field in one step, so an old hunt or
  // incense mark cannot stick to a later creature. The last argument is 2 for a catch, where
  // PassLevel passes 1 for a win.
  for (ScriptFrame& f : DevWildDealtWith(server, acc, met.id, std::exchange(acc.world.wildFrom, DevWorldState::From::kField), 2))
    data.push_back(std::move(f));
  const DevCaught kept = DevKeepCaught(server, acc, met, data);
  rsp.cardId = kept.cardId;
  rsp.isToMail = kept.toMail;
  return server.Reply(acc, Frame(req.id, rsp), std::move(data));
}

// A battle that is no chapter level: the wild encounter's, or with none met
// the city's adventure battle against the opening foe. A win gives the
// beaten foes' experience, its creatures in the reply.
ScriptReply PassLevel(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PassLevelCS report;
  // An empty body is accepted and leaves the report at its default values; a body that is present
  // but unreadable is refused before the encounter is touched.
  if (!req.body.empty() && !protocol::Decode(req.body, report)) return Bad(req.id);
  std::vector<int32_t> foes;
  // The id has to be read before the next line empties the list; 0 stands for no wild creature
  // met.
  const int32_t wildId = acc.world.wild.empty() ? 0 : acc.world.wild.front().id;
  // Moving the list out ends the encounter whatever the result, so a ball thrown after the report
  // finds nothing to catch.
  for (const protocol::Enemy& e : std::exchange(acc.world.wild, {})) foes.push_back(e.enemyId);
  if (foes.empty()) foes.push_back(ConfigLookup::kOpeningFoe);
  protocol::PassLevelSC rsp;
  rsp.score = 3;
  std::vector<ScriptFrame> data;
  if (report.remainCardNum >= 0)
    if (std::optional<ScriptFrame> grown = DevAwardBattleExp(server, acc, foes, report)) data.push_back(std::move(*grown));
  // A loss or an escape reports -1: the creature stays as it was.
  const DevWorldState::From from = std::exchange(acc.world.wildFrom, DevWorldState::From::kField);
  if (report.remainCardNum >= 0)
    for (ScriptFrame& f : DevWildDealtWith(server, acc, wildId, from, 1)) data.push_back(std::move(f));
  return server.Reply(acc, Frame(req.id, rsp), std::move(data));
}

ScriptReply RankingTitles(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::RankingTitleListSC rsp;
  rsp.titles = acc.world.rankingTitles;
  return ScriptReply::Frames({Frame(req.id, rsp)});
}

// A new trainer name: taken as asked when not empty.
ScriptReply Rename(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ResetNameCS ask;
  if (!protocol::Decode(req.body, ask) || ask.resetName.value_or("").empty())
    return Refuse(req, "No name.");
  // The check above has already turned away a missing or empty name, so the optional holds a value
  // here.
  acc.playerName = *ask.resetName;
  protocol::ResetNameSC rsp;
  rsp.playerId = acc.playerId;
  rsp.resetName = ask.resetName;
  return ScriptReply::Frames({Frame(req.id, rsp)});
}

// ---- map NPCs, the creature centre, pick-ups, fishing, other players ----

ScriptReply VisitNpc(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::VisitNPCCS visit;
  if (!protocol::Decode(req.body, visit)) return Bad(req.id);
  // Each visit is added, repeats included, so the list shows the visits in the order they came.
  acc.world.visitedNpcs.push_back(visit.npcId);
  return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
}

ScriptReply PickUp(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PickupItemCS pick;
  if (!protocol::Decode(req.body, pick)) return Bad(req.id);
  auto& here = acc.world.pickups[acc.world.sceneId];
  // An id that is not there removes nothing and gets the same reply, so picking up the same thing
  // twice is no error. The next scene frame leaves the item out.
  std::erase_if(here, [&](const protocol::PickupItem& p) { return p.id == pick.id; });
  return ScriptReply::Frames({Frame(req.id, protocol::PickupItemSC{})});
}

// A cast's catch: the scripted catches first; then, where the area's water
// holds creatures, a creature and a potion by turns. A caught item is the
// trainer's (7002).
ScriptReply Fishing(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::FishingCS cast;
  if (!protocol::Decode(req.body, cast)) return Bad(req.id);
  protocol::FishingSC catchOf;
  if (!acc.world.fishing.empty()) {
    catchOf = acc.world.fishing.front();
    // The scripted catch is copied and then removed from the front, so each serves one cast and
    // the order of the list is the order of the casts.
    acc.world.fishing.erase(acc.world.fishing.begin());
    if (catchOf.enemyAppearedSC && !catchOf.enemyAppearedSC->enemy.empty()) {
      // Scripted creatures may come without star, quality or individual values, so these are
      // filled in before the reply shows them. When there are several, only the first is stored as
      // the one to catch or fight.
      for (protocol::Enemy& e : catchOf.enemyAppearedSC->enemy) DevGiveWildValues(e);
      DevMeetWild(acc.world, catchOf.enemyAppearedSC->enemy.front(), DevWorldState::From::kField);
    }
  } else if (!DevWildCreatures(server, acc.world.sceneId, "water").empty()) {
    // Cast 0 brings a creature, cast 1 a potion, cast 2 a creature again. Scripted catches do not
    // move this counter, so the turns go on where they stopped.
    if (acc.world.casts++ % 2 == 0) {
      // WildOf has already stored the creature as the one met, so no DevMeetWild call is needed
      // here as it is for a scripted catch.
      if (std::optional<protocol::EnemyAppearedSC> wild = WildOf(server, acc, "water")) catchOf.enemyAppearedSC.emplace() = *wild;
    } else {
      catchOf.itemId = kDevPotion;
      catchOf.itemN = 1;
    }
  }
  // Without an item in a positive amount the backpack stays as it is and the reply goes out alone,
  // which covers a creature and an empty hook alike.
  if (catchOf.itemId == 0 || catchOf.itemN <= 0) return ScriptReply::Frames({Frame(req.id, catchOf)});
  return server.Reply(acc, Frame(req.id, catchOf), {BackpackChange(acc.game, {DevItem(catchOf.itemId, catchOf.itemN)})});
}

ScriptReply SeeOtherPlayer(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SeeOtherPlayerInfoCS see;
  if (!protocol::Decode(req.body, see)) return Bad(req.id);
  for (const auto& [scene, list] : acc.world.others)
    for (const auto& o : list) {
      // The search runs through every scene, not just the trainer's own, and stops at the first
      // player with this id.
      if (o.id != see.playerId) continue;
      protocol::HPSeeOtherPlayerInfoSC rsp;
      protocol::ChallengeTarget& t = rsp.playerInfo.emplace();
      t.id = o.id;
      t.playerId = o.id;
      t.name = o.name;
      t.level = o.lv;
      t.iconUrl = "";
      return ScriptReply::Frames({Frame(req.id, rsp)});
    }
  return Refuse(req, "No such player.");
}

}  // namespace

// The card is completed first, then counted for the tasks and registered as a species, and only
// then placed. A creature sent to the mailbox therefore counts as caught just like a stored one.
DevCaught DevKeepCaught(DevServer& server, DevAccount& acc, const protocol::Enemy& wild, std::vector<ScriptFrame>& data) {
  protocol::Card card = DevCreatureCard(wild.petId, std::max(1, wild.level));
  // Numbered from the account's own counter, so the wild creature's id is not carried over to the
  // card.
  card.id = acc.game.nextInstanceId++;
  card.star = std::max(1, wild.star);
  card.quality = std::max(1, wild.quality);
  card.personalityId = std::max(1, wild.personalityId);
  card.gender = std::max(1, wild.gender);
  card.individualAbility = wild.individualAbility;
  DevRaiseNewCreature(card);
  DevBornCreature(server.creatureTables(), card);
  if (std::optional<ScriptFrame> tasks = DevCountCatch(acc.tasks, server.questTable())) data.push_back(*tasks);
  DevRegisterSpecies(acc.centre, card.cardId);
  // Counted before the new card is added: with a capacity of 50, 49 stored creatures leave room
  // for this one, while 50 send it to the mailbox.
  const bool toMail = StoredCreatures(server, acc.game) >= acc.game.Count(kDevBoxCapacity);
  if (toMail) {
    protocol::MailMsg mail;
    mail.msgId = acc.social.nextMailId++;
    mail.msgTime = static_cast<int64_t>(acc.social.clockMs);
    mail.msgStr = "A creature you caught could not follow you; it waits here.";
    mail.sendID = 0;
    mail.recvID = acc.playerId;
    mail.mailType = 9;
    mail.liveTime = 7 * 24 * 3600;
    mail.award_state = 0;
    // The whole card travels inside the mail. It is not added to the account's creatures and no
    // card frame is pushed, so until then it takes no storage place.
    mail.card.emplace(card);
    acc.social.mails.push_back(mail);
  } else {
    acc.game.creatures.push_back(card);
    protocol::GetCardsSC cards;
    // Only the new card is sent, with isAdd set, in place of the full list.
    cards.cards = {card};
    cards.isAdd = true;
    data.push_back(Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, cards));
  }
  return {card.id, toMail};
}

void DevGiveWildValues(protocol::Enemy& wild) {
  wild.star = std::max(1, wild.star);
  wild.quality = std::max(1, wild.quality);
  // Star and quality are raised to 1 before this return, so a creature that brings its own values
  // still gets them.
  if (!wild.individualAbility.empty()) return;
  for (int32_t type = 1; type <= 6; ++type) {
    protocol::Ability& v = wild.individualAbility.emplace_back();
    v.type = type;
    // The remainder is 0 to 9, so values run from 1 to 10 for a positive id. For id 70001, type 1
    // gives 490012, remainder 2, value 3; type 2 gives 490017, remainder 7, value 8. The same id
    // gives the same values on every run.
    v.value = static_cast<int32_t>(1 + (wild.id * 7 + type * 5) % 10);
  }
}

// The new creature replaces the whole list, so one met earlier can no longer be caught. Its origin
// is set in the same call because CatchPet and PassLevel read the two together.
void DevMeetWild(DevWorldState& world, const protocol::Enemy& wild, DevWorldState::From from) {
  world.wild = {wild};
  world.wildFrom = from;
}

// The handlers sit in an unnamed namespace and cannot be named from other files, so a new one
// stays unreachable until it is given a line here.
void DevServer::InstallWorldHandlers() {
  SetHandler(ToInt(ProtocolId::E_VisitNPCCS_2010), VisitNpc);
  SetHandler(ToInt(ProtocolId::E_PickupItemCS_2009), PickUp);
  SetHandler(ToInt(ProtocolId::E_FISHINGCS_2041), Fishing);
  SetHandler(ToInt(ProtocolId::E_PLAYER_INFO_8100), SeeOtherPlayer);
  SetHandler(ToInt(ProtocolId::E_EnterSceneCS_2005), EnterScene);
  SetHandler(ToInt(ProtocolId::E_ReceiveAreaRewardCS_2011), ReceiveAreaReward);
  SetHandler(ToInt(ProtocolId::E_SET_VISABLE_PLAYER_AMOUNT_2013), SetVisiblePlayers);
  SetHandler(ToInt(ProtocolId::E_MoveCS_2003), Move);
  SetHandler(ToInt(ProtocolId::E_GetScenePosInfoCS_2004), ScenePositions);
  SetHandler(ToInt(ProtocolId::E_GetScenePlayerInfoCS_2002), ScenePlayers);
  SetHandler(ToInt(ProtocolId::E_APPEAR_PET_2007), EnemyAppeared);
  SetHandler(ToInt(ProtocolId::E_CATCH_PET_2006), CatchPet);
  SetHandler(ToInt(ProtocolId::E_BATTLE_RESULT_1203), PassLevel);
  SetHandler(ToInt(ProtocolId::E_RANKING_TITLE_LIST_2203), RankingTitles);
  SetHandler(ToInt(ProtocolId::E_CONFIRM_RENAME_MSG_6002), Rename);
}

}  // namespace testkit
