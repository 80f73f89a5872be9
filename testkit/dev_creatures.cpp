// The dev server's creature service: the formations and the day's counters
// of the login data, saving formations (1502), taking a creature out of
// everything it stands in, healing the team (1422), the follower (2008),
// star-ups (1405), equip-all (1412) and improve-all (1414). A creature request is answered with its own frame
// plus, in the same answer, the changed formations (1501), the changed
// creatures (1401) and the backpack changes (7002) it caused.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "client/config/creature_rules.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_centre.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kPveTeam = 1;

std::vector<std::string> Split(const std::string& info) {
  std::vector<std::string> out;
  std::stringstream in(info);
  std::string part;
  while (std::getline(in, part, ',')) out.push_back(part);
  return out;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += ',';
    out += parts[i];
  }
  return out;
}

// A team keeps only creatures the trainer holds (one that left its hands
// leaves its teams); a trainer without a PvE team of its own has its first
// creature lead one.
void EnsureFormations(DevGameState& game) {
  for (protocol::Formation& f : game.formations) {
    std::vector<std::string> slots = Split(f.info.value_or(""));
    bool stale = false;
    for (std::string& s : slots) {
      if (s == "0" || s.empty()) continue;
      const bool held = std::any_of(game.creatures.begin(), game.creatures.end(),
                                    [&](const protocol::Card& c) { return std::to_string(c.id) == s; });
      if (!held) {
        s.assign(1, '0');
        stale = true;
      }
    }
    if (stale) f.info = Join(slots);
  }
  auto pve = std::find_if(game.formations.begin(), game.formations.end(),
                          [](const protocol::Formation& f) { return f.type == kPveTeam; });
  // A team kept empty before the trainer had creatures (a new trainer's
  // login data comes before the starter) takes the first one too.
  const bool empty = pve == game.formations.end() || pve->info.value_or("").find_first_not_of("0,") == std::string::npos;
  if (!empty) return;
  std::vector<std::string> slots(6, "0");
  if (!game.creatures.empty()) slots[0] = std::to_string(game.creatures.front().id);
  if (pve == game.formations.end()) {
    protocol::Formation team;
    team.type = kPveTeam;
    team.info = Join(slots);
    game.formations.push_back(team);
  } else {
    pve->info = Join(slots);
  }
}

ScriptFrame FormationsFrame(const DevGameState& game) {
  protocol::GetFormationsSC msg;
  msg.formations = game.formations;
  msg.usePVEFormation = true;
  return Frame(ProtocolId::E_GET_FORMATIONS_1501, msg);
}

ScriptFrame CountersFrame(const DevGameState& game) {
  protocol::CardDataSC msg;
  msg.resumeTimes = game.resumeTimes;
  msg.boughtGoldTimes = game.boughtGoldTimes;
  return Frame(ProtocolId::E_CHARACTER_DATA_1400, msg);
}

ScriptFrame CreaturesFrame(const std::vector<protocol::Card>& cards) {
  protocol::GetCardsSC msg;
  msg.cards = cards;
  return Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, msg);
}

// Takes the serial id out of every formation; true when it stood in one.
bool TakeOutOfFormations(DevGameState& game, int64_t serialId) {
  const std::string id = std::to_string(serialId);
  bool changed = false;
  for (protocol::Formation& f : game.formations) {
    std::vector<std::string> slots = Split(f.info.value_or(""));
    for (std::string& s : slots) {
      if (s == id) {
        s.assign(1, '0');
        changed = true;
      }
    }
    f.info = Join(slots);
  }
  return changed;
}

// The day's free recoveries first, then bought ones at their crystal price.
ScriptReply Recover(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardResumeCS heal;
  if (!protocol::Decode(req.body, heal) || heal.cardId.empty())
    return Bad(req);
  DevGameState& game = acc.game;
  std::vector<ScriptFrame> data;
  if (game.resumeTimes >= game.freeRecoveries) {
    const size_t n = static_cast<size_t>(game.resumeTimes - game.freeRecoveries);
    if (n >= game.recoverPrices.size())
      return Refuse(req, "No more recoveries today.");
    const int32_t price = game.recoverPrices[n];
    if (game.crystal < price) return Refuse(req, "Not enough crystals.");
    data.push_back(BackpackChange(game, {DevItem(kDevCrystal, -price)}));
  }
  ++game.resumeTimes;
  game.recoveries.push_back(heal.cardId);
  // Conditions go; the client heals health and skill points by its tables.
  for (protocol::Card& c : game.creatures)
    if (std::find(heal.cardId.begin(), heal.cardId.end(), c.id) != heal.cardId.end()) c.buff.clear();
  data.insert(data.begin(), CountersFrame(game));
  return server.Reply(acc, Frame(req.id, protocol::CardResumeSC()), std::move(data));
}

ScriptReply Follow(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ChangeFollowingPetCS follow;
  if (!protocol::Decode(req.body, follow)) return Bad(req);
  // The answer names the follower's species (0 for none).
  protocol::ChangeFollowingPetSC answer;
  answer.playerId = acc.playerId;
  answer.followingPetId = 0;
  for (protocol::Card& c : acc.game.creatures) {
    c.following = follow.cardId != 0 && c.id == follow.cardId;
    if (c.following) answer.followingPetId = c.cardId;
  }
  return ScriptReply::Frames({Frame(req.id, answer)});
}

protocol::Card* FindCreature(DevGameState& game, int64_t serialId) {
  auto it = std::find_if(game.creatures.begin(), game.creatures.end(),
                         [&](const protocol::Card& c) { return c.id == serialId; });
  return it == game.creatures.end() ? nullptr : &*it;
}

// One star more for the materials of the species' star row for the star it
// stands at, as the star tab lists them; the creature and the spent items
// come back with the answer.
ScriptReply UpgradeStar(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardUpStarCS up;
  if (!protocol::Decode(req.body, up)) return Bad(req);
  DevGameState& game = acc.game;
  protocol::Card* card = FindCreature(game, up.cardId);
  if (!card) return Refuse(req, "You have no such creature.");
  const auto* table = server.speciesTable();
  const auto* species = table ? ConfigLookup::FindSpecies(*table, card->cardId) : nullptr;
  if (!species) return Refuse(req, "That creature cannot grow.");
  if (card->star >= ConfigLookup::StarCap(*species)) return Refuse(req, "No more stars.");
  const auto* items = ConfigLookup::StarStepItems(*table, *species, card->star);
  if (!items) return Refuse(req, "Its stars cannot rise.");
  std::vector<std::pair<int32_t, int32_t>> costs;
  for (const auto& mat : *items) costs.emplace_back(mat.m_itemId, mat.m_amount);
  std::optional<ScriptFrame> paid = DevPay(game, costs);
  if (!paid) return Refuse(req, "Not enough materials.");
  card->star += 1;
  return server.Reply(acc, Frame(req.id, protocol::CardUpStarSC()), {CreaturesFrame({*card}), std::move(*paid)});
}

const LocalDataProto::QVLocalItemInfo* ItemRow(const DevServer& server, int32_t itemId) {
  const auto* items = server.creatureTables().items.get();
  if (!items) return nullptr;
  for (const auto& row : items->m_itemList)
    if (row.m_id == itemId) return &row;
  return nullptr;
}

// Equipment (kind 100) numbers its six places as held items number their
// two, 1 and 2.
bool IsEquipmentKind(const DevServer& server, int32_t itemId) {
  const auto* row = ItemRow(server, itemId);
  return row && row->m_type == 100;
}

// The item goes on its place from the backpack, the one of its kind it
// replaces back into it; the changes, listed in `changes`.
void PutOn(const DevServer& server, protocol::Card& card, int32_t itemId, int32_t pos,
           std::vector<protocol::ItemMsg>& changes) {
  changes.push_back(DevItem(itemId, -1));
  const bool equipment = IsEquipmentKind(server, itemId);
  auto replaced = [&](const protocol::Equipment& e) {
    return e.pos == pos && IsEquipmentKind(server, e.itemId) == equipment;
  };
  for (const protocol::Equipment& worn : card.equipments)
    if (replaced(worn)) changes.push_back(DevItem(worn.itemId, 1));
  std::erase_if(card.equipments, replaced);
  protocol::Equipment& e = card.equipments.emplace_back();
  e.itemId = itemId;
  e.pos = pos;
}

// Each listed item goes on its place (1 to 6) from the backpack, when the
// creature has the item's level.
ScriptReply PutOnEquipments(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PutOnEquipmentsCS put;
  if (!protocol::Decode(req.body, put)) return Bad(req);
  DevGameState& game = acc.game;
  protocol::Card* card = FindCreature(game, put.cardId);
  if (!card) return Refuse(req, "You have no such creature.");
  const std::vector<std::string> places = Split(put.info.value_or(""));
  std::map<int32_t, int32_t> wanted;
  std::vector<std::pair<int32_t, int32_t>> puts;  // place, item id
  for (size_t i = 0; i < places.size() && i < 6; ++i) {
    const int32_t itemId = std::atoi(places[i].c_str());
    if (itemId <= 0) continue;
    if (game.Count(itemId) < ++wanted[itemId])
      return Refuse(req, "Not enough equipment.");
    if (const auto* row = ItemRow(server, itemId); row && card->level < row->m_requireLv)
      return Refuse(req, "Its level is too low for that equipment.");
    puts.emplace_back(static_cast<int32_t>(i + 1), itemId);
  }
  std::vector<protocol::ItemMsg> changes;
  for (const auto& [pos, itemId] : puts) PutOn(server, *card, itemId, pos, changes);
  std::vector<ScriptFrame> data = {CreaturesFrame({*card})};
  if (!changes.empty()) data.push_back(BackpackChange(game, changes));
  return server.Reply(acc, Frame(req.id, protocol::PutOnEquipmentsSC()), std::move(data));
}

// Every piece worn in the six places below the top level one level up, for
// the gold and ore of each piece's next level, which the confirmation lists
// summed.
ScriptReply ImproveAll(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EquipmentOneKeyStrengthenCS up;
  if (!protocol::Decode(req.body, up)) return Bad(req);
  protocol::Card* card = FindCreature(acc.game, up.cardId);
  if (!card) return Refuse(req, "You have no such creature.");
  const auto* items = server.creatureTables().items.get();
  const int32_t top = items ? ConfigLookup::EquipmentTopImproveLv(*items) : 0;
  int64_t gold = 0, ore = 0;
  std::vector<protocol::Equipment*> raised;
  for (protocol::Equipment& e : card->equipments) {
    const auto* row = ItemRow(server, e.itemId);
    const bool held = row && (row->m_type == 14 || row->m_type == 6);  // a berry or a carried item
    if (!row || held || e.pos < 1 || e.pos > 6 || e.strengthenLevel >= top) continue;
    if (const auto* step = ConfigLookup::EquipmentImproveStep(*items, row->m_qulity, e.strengthenLevel + 1)) {
      gold += step->m_goldCost;
      ore += step->m_oreCost;
    }
    raised.push_back(&e);
  }
  if (raised.empty()) return Refuse(req, "Nothing to improve.");
  constexpr int32_t kCityOre = 110000005;
  std::vector<std::pair<int32_t, int32_t>> costs;
  if (gold > 0) costs.emplace_back(kDevGold, static_cast<int32_t>(std::min<int64_t>(gold, INT32_MAX)));
  if (ore > 0) costs.emplace_back(kCityOre, static_cast<int32_t>(std::min<int64_t>(ore, INT32_MAX)));
  std::optional<ScriptFrame> paid = DevPay(acc.game, costs);
  if (!paid) return Refuse(req, "Not enough gold or ore.");
  for (protocol::Equipment* e : raised) e->strengthenLevel += 1;
  return server.Reply(acc, Frame(req.id, protocol::EquipmentOneKeyStrengthenSC()),
                      {CreaturesFrame({*card}), std::move(*paid)});
}

}  // namespace

void DevServer::InstallCreatureHandlers() {
  handlers_[ToInt(ProtocolId::E_EQUIP_ALL_1412)] = PutOnEquipments;
  handlers_[ToInt(ProtocolId::E_EQUIPMENT_IMPROVE_ALL_1414)] = ImproveAll;
  handlers_[ToInt(ProtocolId::E_PET_RECOVER_1422)] = Recover;
  handlers_[ToInt(ProtocolId::E_PET_FOLLOW_2008)] = Follow;
  handlers_[ToInt(ProtocolId::E_CHARACTER_UPGRADE_STAR_1405)] = UpgradeStar;

  // The login data brings the formations and the day's counters too.
  Handler playerData = handlers_[ToInt(ProtocolId::E_READ_PLAYER_ALL_DATA_1005)];
  handlers_[ToInt(ProtocolId::E_READ_PLAYER_ALL_DATA_1005)] = [playerData](DevServer& server, DevAccount& acc,
                                                                           const ReceivedRequest& req) {
    ScriptReply reply = playerData ? playerData(server, acc, req) : ScriptReply::Frames({ScriptFrame::Ok(req.id)});
    EnsureFormations(acc.game);
    std::vector<ScriptFrame> extra = {FormationsFrame(acc.game), CountersFrame(acc.game)};
    auto own = std::find_if(reply.frames.begin(), reply.frames.end(),
                            [&](const ScriptFrame& f) { return f.id == req.id; });
    if (server.dataAfter_ || own == reply.frames.end())
      reply.frames.insert(reply.frames.end(), extra.begin(), extra.end());
    else
      reply.frames.insert(own, extra.begin(), extra.end());
    return reply;
  };

  // Saving formations: each sent team replaces the kept one of its type;
  // a team of unknown or repeated creatures, or an empty PvE team, is
  // refused. The answer brings the formation list.
  handlers_[ToInt(ProtocolId::E_UPDATE_FORMATION_1502)] = [](DevServer& server, DevAccount& acc,
                                                             const ReceivedRequest& req) {
    protocol::UpdateFormationCS save;
    if (!protocol::Decode(req.body, save)) return Bad(req);
    for (const protocol::Formation& f : save.formations) {
      std::vector<std::string> seen;
      for (const std::string& s : Split(f.info.value_or(""))) {
        if (s == "0") continue;
        const bool owned = std::any_of(acc.game.creatures.begin(), acc.game.creatures.end(),
                                       [&](const protocol::Card& c) { return std::to_string(c.id) == s; });
        if (!owned || std::find(seen.begin(), seen.end(), s) != seen.end())
          return Refuse(req, "That team cannot be saved.");
        seen.push_back(s);
      }
      if (f.type == kPveTeam && seen.empty())
        return Refuse(req, "A team needs a creature.");
    }
    EnsureFormations(acc.game);
    for (const protocol::Formation& f : save.formations) {
      auto kept = std::find_if(acc.game.formations.begin(), acc.game.formations.end(),
                               [&](const protocol::Formation& k) { return k.type == f.type; });
      if (kept != acc.game.formations.end())
        *kept = f;
      else
        acc.game.formations.push_back(f);
    }
    return server.Reply(acc, ScriptFrame::Ok(req.id), {FormationsFrame(acc.game)});
  };

  handlers_[ToInt(ProtocolId::E_DOWN_FORMATION_1503)] = [](DevServer& server, DevAccount& acc,
                                                           const ReceivedRequest& req) {
    protocol::EasyShuttleOfExitFormationCS take;
    if (!protocol::Decode(req.body, take)) return Bad(req);
    DevGameState& game = acc.game;
    auto card = std::find_if(game.creatures.begin(), game.creatures.end(),
                             [&](const protocol::Card& c) { return c.id == take.petId; });
    if (card == game.creatures.end())
      return Refuse(req, "You have no such creature.");
    EnsureFormations(game);
    std::vector<ScriptFrame> data;
    if (TakeOutOfFormations(game, take.petId)) data.push_back(FormationsFrame(game));
    if (auto t = std::find(game.training.begin(), game.training.end(), take.petId); t != game.training.end()) {
      game.training.erase(t);
      data.push_back(CreaturesFrame({*card}));
    }
    if (game.guardianId == take.petId) game.guardianId = 0;
    return server.Reply(acc, Frame(req.id, protocol::EasyShuttleOfExitFormationSC()),
                        std::move(data));
  };

  InstallDevCentre(*this);
  // The team screens: a held item put on a creature (1411) and a creature's
  // nickname (1424), each answered with the changed creature (1401); what
  // worn equipment adds to its stats the server settles after each request.
  handlers_[ToInt(ProtocolId::E_EQUIP_1411)] = [](DevServer& server, DevAccount& acc,
                                                         const ReceivedRequest& req) {
    protocol::PutOnEquipmentCS put;
    if (!protocol::Decode(req.body, put)) return Bad(req);
    protocol::Card* card = FindCreature(acc.game, put.cardId);
    if (!card) return Refuse(req, "You have no such creature.");
    if (acc.game.Count(put.itemId) < 1)
      return Refuse(req, "That item is not in the backpack.");
    if (const auto* row = ItemRow(server, put.itemId); row && card->level < row->m_requireLv)
      return Refuse(req, "Its level is too low for that equipment.");
    std::vector<protocol::ItemMsg> changes;
    PutOn(server, *card, put.itemId, put.pos, changes);
    return server.Reply(acc, Frame(req.id, protocol::PutOnEquipmentSC()),
                        {CreaturesFrame({*card}), BackpackChange(acc.game, changes)});
  };
  handlers_[ToInt(ProtocolId::E_CHARACTER_RENAME_1424)] = [](DevServer& server, DevAccount& acc,
                                                                    const ReceivedRequest& req) {
    protocol::CardChangeNameCS rename;
    if (!protocol::Decode(req.body, rename)) return Bad(req);
    protocol::Card* card = FindCreature(acc.game, rename.cardId);
    if (!card) return Refuse(req, "You have no such creature.");
    const std::string name = rename.newName.value_or("");
    if (name.empty() || name.size() > 24)
      return Refuse(req, "That name cannot be used.");
    card->name = name;
    return server.Reply(acc, Frame(req.id, protocol::CardChangeNameSC()),
                        {CreaturesFrame({*card})});
  };
}

}  // namespace testkit
