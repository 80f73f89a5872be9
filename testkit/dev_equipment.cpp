// The dev server's trainer equipment, exchanges, experience potions and
// items used on a creature, on the account's state.
#include "testkit/dev_equipment.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "client/config/creature_lookup.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_creature_stats.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kSmeltPieces = 3;
constexpr int32_t kExchangeItems = 4;

// An empty part counts as 0, so "5;;7" gives 5, 0, 7 and later entries keep their place against a
// paired list. Empty text gives no entries.
std::vector<int32_t> SplitInts(const std::string& text) {
  std::vector<int32_t> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) out.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
  return out;
}

// Applies the changes to the backpack and reports the same list, so client and account agree. It
// checks nothing: call it once all the refusals are past.
ScriptFrame Commit(DevGameState& game, const std::vector<protocol::ItemMsg>& changes) {
  for (const protocol::ItemMsg& c : changes) game.Apply(c);
  return BackpackFrame(changes);
}

ScriptFrame CreaturesFrame(const std::vector<protocol::Card>& cards) {
  protocol::GetCardsSC msg;
  msg.cards = cards;
  return Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, msg);
}

// A pointer into the account's own creatures, so writing through it changes the trainer's
// creature. Null when the id is not held.
protocol::Card* CardOf(DevAccount& acc, int64_t id) {
  for (protocol::Card& c : acc.game.creatures)
    if (c.id == id) return &c;
  return nullptr;
}

// A piece the table does not place goes to position 1.
int32_t PositionOf(const DevEquipmentState& s, int32_t pieceId) {
  auto it = s.piecePosition.find(pieceId);
  return it == s.piecePosition.end() ? 1 : it->second;
}

// There is at most one record per position as long as wearing adds one only where this returns
// null.
protocol::PlayerEquipment* Worn(DevEquipmentState& s, int32_t pos) {
  for (protocol::PlayerEquipment& p : s.positions)
    if (p.pos == pos) return &p;
  return nullptr;
}

// The answer carries the records it is given: the full set for a query, only the changed position
// after a change.
ScriptFrame Positions(const ReceivedRequest& req, const std::vector<protocol::PlayerEquipment>& records) {
  protocol::EquipmentSC msg;
  msg.equipments = records;
  return Frame(req.id, msg);
}

// 22005: 0 query, 1 wear into an empty position, 2 replace the worn piece
// (it goes back to the backpack), 3 raise the position's grade.
ScriptReply TrainerEquipment(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EquipmentCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevEquipmentState& s = acc.equipment;
  if (ask.type == 0) return server.Reply(acc, Positions(req, s.positions), {});
  if (ask.type == 1 || ask.type == 2) {
    if (acc.game.Count(ask.equipmentId) < 1) return Refuse(req, "That piece is not in the backpack.");
    // The position follows from the piece; the request does not choose it.
    const int32_t pos = PositionOf(s, ask.equipmentId);
    protocol::PlayerEquipment* worn = Worn(s, pos);
    // Refuses when the action and the position disagree: type 1 needs the position empty, type 2
    // needs it taken. Past this line `worn` is null exactly for type 1.
    if ((ask.type == 1) != (worn == nullptr))
      return Refuse(req, ask.type == 1 ? "That position is taken." : "Nothing is worn there.");
    std::vector<protocol::ItemMsg> changes = {DevItem(ask.equipmentId, -1)};
    if (worn) {
      // Noted before the next line overwrites the id, or the old piece would be lost. The record
      // itself stays, so the position keeps its grade when the piece changes.
      changes.push_back(DevItem(worn->equipmentId, 1));
      worn->equipmentId = ask.equipmentId;
    } else {
      protocol::PlayerEquipment& fresh = s.positions.emplace_back();
      fresh.pos = pos;
      fresh.equipmentId = ask.equipmentId;
      // Points at the new record so both branches share the answer below. `worn` was null here, so
      // growing the vector leaves no stale pointer.
      worn = &fresh;
    }
    return server.Reply(acc, Positions(req, {*worn}), {Commit(acc.game, changes)});
  }
  if (ask.type != 3) return Refuse(req, "Unknown action.");
  protocol::PlayerEquipment* worn = nullptr;
  // Grades belong to positions, but the request names the worn piece, so the position is found
  // through it.
  for (protocol::PlayerEquipment& p : s.positions)
    if (p.equipmentId == ask.equipmentId) worn = &p;
  if (!worn) return Refuse(req, "That piece is not worn.");
  if (worn->posGrade >= s.maxGrade) return Refuse(req, "The position is at its highest grade.");
  // The grade may reach the trainer's level but not pass it: at level 10 a grade of 9 can still
  // rise to 10.
  if (worn->posGrade >= acc.level) return Refuse(req, "Raise your trainer level first.");
  std::vector<protocol::ItemMsg> changes;
  // Costs are keyed by the grade to be reached, so going from 4 to 5 reads entry 5. A grade
  // without an entry costs nothing.
  if (auto cost = s.gradeCosts.find(worn->posGrade + 1); cost != s.gradeCosts.end()) {
    for (auto [id, amount] : cost->second) {
      if (DevOwned(acc.game, id) < amount) return Refuse(req, "Materials are missing.");
      // Only noted here, so a later missing material refuses the request with nothing spent.
      changes.push_back(DevItem(id, -amount));
    }
  }
  ++worn->posGrade;
  return server.Reply(acc, Positions(req, {*worn}), {Commit(acc.game, changes)});
}

// Takes one of each id (an id twice takes two); false when one is short.
bool TakeEach(DevAccount& acc, const std::vector<int32_t>& ids, std::vector<protocol::ItemMsg>& changes) {
  // Counting first makes repeats add up: 7, 7, 9 asks for two of 7 and one of 9, where checking
  // one by one would accept a single 7 twice.
  std::map<int32_t, int32_t> wanted;
  for (int32_t id : ids) ++wanted[id];
  for (auto [id, n] : wanted) {
    if (acc.game.Count(id) < n) return false;
    // The backpack is not touched yet; the caller's Commit takes the items. After a false return
    // `changes` may be half filled and must be dropped.
    changes.push_back(DevItem(id, -n));
  }
  return true;
}

ScriptReply Smelt(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EquipmentExchangeCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  if (static_cast<int32_t>(ask.equipmentIds.size()) != kSmeltPieces) return Refuse(req, "Three pieces are needed.");
  std::vector<protocol::ItemMsg> changes;
  if (!TakeEach(acc, ask.equipmentIds, changes)) return Refuse(req, "Those pieces are not in the backpack.");
  protocol::EquipmentExchangeSC out;
  // A result of 0 means none is set, and the first piece given comes back. Smelting 5, 5, 8 then
  // takes two of 5 and one of 8 and returns one 5.
  out.equipmentId = acc.equipment.smeltGives ? acc.equipment.smeltGives : ask.equipmentIds.front();
  changes.push_back(DevItem(out.equipmentId, 1));
  return server.Reply(acc, Frame(req.id, out), {Commit(acc.game, changes)});
}

// Runs like Smelt, but with four items and its own configured result, falling back to the first
// item given.
ScriptReply Exchange(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ItemExchangeCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  if (static_cast<int32_t>(ask.itemIds.size()) != kExchangeItems) return Refuse(req, "Four items are needed.");
  std::vector<protocol::ItemMsg> changes;
  if (!TakeEach(acc, ask.itemIds, changes)) return Refuse(req, "Those items are not in the backpack.");
  protocol::ItemExchangeSC out;
  out.itemId = acc.equipment.exchangeGives ? acc.equipment.exchangeGives : ask.itemIds.front();
  changes.push_back(DevItem(out.itemId, 1));
  return server.Reply(acc, Frame(req.id, out), {Commit(acc.game, changes)});
}

}  // namespace

// Where ids or grades repeat in the table, the first row counts.
DevEquipmentState DevEquipmentState::FromTable(const LocalDataProto::QVElfCenterInfo& table) {
  DevEquipmentState s;
  for (const auto& row : table.m_QVEquipmentSysData)
    if (!s.piecePosition.count(row.m_equipmentId)) s.piecePosition[row.m_equipmentId] = row.m_equipmentPosition;
  // The first row's maximum is used for all positions; an empty table leaves the default.
  if (!table.m_QVEquipmentSysData.empty()) s.maxGrade = table.m_QVEquipmentSysData.front().m_equipmentMax;
  for (const auto& row : table.m_EquipmentStrengDatalist) {
    if (s.gradeCosts.count(row.m_equipmentStrengthenLv)) continue;
    const std::vector<int32_t> ids = SplitInts(row.m_strengthenNeed);
    const std::vector<int32_t> amounts = SplitInts(row.m_strengthenNeedNum);
    auto& cost = s.gradeCosts[row.m_equipmentStrengthenLv];
    // Pairs ids with amounts by place and stops at the shorter list: "1;2" with "10" asks only for
    // ten of item 1. An entry with no pairs makes the grade free.
    for (size_t j = 0; j < ids.size() && j < amounts.size(); ++j) cost.emplace_back(ids[j], amounts[j]);
  }
  return s;
}

ScriptReply DevUseItemOnCreature(DevServer& server, DevAccount& acc, const ReceivedRequest& req,
                                 const protocol::OpenItemMsgCS& use) {
  protocol::Card* card = CardOf(acc, use.cardPId);
  if (!card) return Refuse(req, "You have no such creature.");
  if (acc.game.Count(use.itemId) < 1) return Refuse(req, "You do not have that item.");
  auto effect = server.itemRules().medicines.find(use.itemId);
  if (effect == server.itemRules().medicines.end()) return Refuse(req, "That cannot be used on a creature.");
  const LocalDataProto::QVLocalItemMedicineEffect& e = effect->second;
  // The effects are worked out on a copy, so a refusal further down leaves the creature as it was.
  protocol::Card after = *card;
  if (e.m_hpCoverType != 0) {
    // Healing stops at the creature's full HP by the formula.
    const int32_t full = DevFullHp(server.creatureTables(), *card);
    // Type 2 is a percentage of full HP, other types a flat amount: 20 on a full HP of 150 gives
    // 30. The 64-bit arithmetic keeps the product from overflowing.
    const int64_t gain = e.m_hpCoverType == 2 ? int64_t{full} * e.m_hpCoverVal / 100 : e.m_hpCoverVal;
    const int64_t healed = int64_t{card->hp} + std::max<int64_t>(gain, 0);
    // From 140 of 150 a gain of 30 stops at 150, and HP already above full is not lowered. When
    // full HP comes out as 0 there is no such cap, only the int32 limit.
    after.hp = static_cast<int32_t>(full > 0 ? std::max<int64_t>(card->hp, std::min<int64_t>(healed, full))
                                             : std::min<int64_t>(healed, std::numeric_limits<int32_t>::max()));
  }
  if (e.m_statusRecover != 0)
    std::erase_if(after.buff, [](const protocol::Buff& b) { return b.buffId >= 3001 && b.buffId <= 3005; });
  if (e.m_ppCoverType != 0) {
    // Searched in the copy, so the added points are stored along with the other effects.
    auto skill = std::find_if(after.skills.begin(), after.skills.end(),
                              [&](const protocol::Skill& s) { return s.skillId == use.skillId; });
    if (skill == after.skills.end()) return Refuse(req, "Choose a move of that creature.");
    skill->pp += e.m_ppCoverVal;
  }
  // A use that would change nothing (full HP, no condition to clear) is
  // refused and the item kept.
  if (after.hp == card->hp && after.buff.size() == card->buff.size() && e.m_ppCoverType == 0)
    return Refuse(req, "That would do nothing for this creature.");
  *card = std::move(after);
  // The creature has been replaced by now, so its frame shows the new values. The item's change
  // comes first in the list, then the creature.
  return server.Reply(acc, ScriptFrame::Ok(req.id),
                      {Commit(acc.game, {DevItem(use.itemId, -1)}), CreaturesFrame({*card})});
}

// Only the three equipment requests are registered here. DevUseItemOnCreature takes an already
// decoded message, so the code that calls it does the decoding.
void InstallDevEquipment(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_DEVICE_EQUIPMENT_22005), TrainerEquipment);
  server.SetHandler(ToInt(ProtocolId::E_DEVICE_EQUIPMENT_22006), Smelt);
  server.SetHandler(ToInt(ProtocolId::E_DEVICE_EQUIPMENT_22007), Exchange);
}

}  // namespace testkit
