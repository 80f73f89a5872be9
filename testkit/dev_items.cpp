// The dev server's item requests: the login data's backpack, chests and
// creatures, using, selling and opening items, forging, and showing an item
// in chat. Every change is kept in the account's state and sent as a change
// list (7002) beside the request's own frame.
#include <algorithm>
#include <limits>

#include "client/net/protocol_id.h"
#include "client/config/creature_rules.h"
#include "client/protocol/codec.h"
#include "testkit/dev_creature_stats.h"
#include "testkit/dev_equipment.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// These ids name counters held in fields of DevGameState, not backpack entries. Apply must know
// each of them, or a change to one would land in the backpack as an ordinary stack.
constexpr int32_t kCityOre = 110000005;
constexpr int32_t kPlayerExp = 100000004;
constexpr int32_t kTired = 100000007;
// Item types as the item table numbers them; FromTable chooses by them which rules an item gets.
constexpr int32_t kChestItemType = 7;
constexpr int32_t kCreatureItemType = 10;
constexpr int32_t kExpPotionType = 8;

ScriptFrame WholeBackpack(const DevGameState& game) {
  protocol::GetBackpackSC msg;
  // The counters stand here as they are (the fatigue too): the client sets
  // its figures from this list, where a change list would raise gain notices.
  msg.itemList = {DevItem(kDevGold, game.gold), DevItem(kDevCrystal, game.crystal), DevItem(kPlayerExp, game.exp),
                  DevItem(kCityOre, game.cityOre), DevItem(kTired, game.tired)};
  msg.itemList.insert(msg.itemList.end(), game.backpack.begin(), game.backpack.end());
  // The number of entries in the list, counters included, not the sum of their amounts.
  msg.itemCount = static_cast<int32_t>(msg.itemList.size());
  return Frame(ProtocolId::E_GET_BACKPACK_7001, msg);
}

// With isAdd false the list is the full set, as at login; with true it holds only the creatures
// just gained, as UseItem sends them.
ScriptFrame Creatures(const std::vector<protocol::Card>& cards, bool isAdd) {
  protocol::GetCardsSC msg;
  msg.cards = cards;
  msg.isAdd = isAdd;
  return Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, msg);
}

// Applies the changes to the state and gives them as one change list.
ScriptFrame Commit(DevGameState& game, const std::vector<protocol::ItemMsg>& changes) {
  // State and client get the same list, which keeps their figures in step. Nothing is checked
  // here, so callers must have refused whatever cannot be paid before they commit.
  for (const protocol::ItemMsg& c : changes) game.Apply(c);
  return BackpackFrame(changes);
}

ScriptReply PlayerData(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ChestListSC chests;
  chests.chest = acc.game.chests;
  const protocol::GetVipInfoSC vip = DevVipInfo(server, acc);
  acc.shop.tiredUntold = 0;  // the whole figure goes with this reply
  return server.Reply(acc, ScriptFrame::Ok(req.id),
                      // The chests first: the backpack may hold some of them as items.
                      {Frame(ProtocolId::E_DYNAMIC_CHEST_LIST_7005, chests),
                       WholeBackpack(acc.game), Creatures(acc.game.creatures, false),
                       Frame(ProtocolId::E_RECHARGE_Vip_MSG_7401, vip),
                       Frame(ProtocolId::E_GET_MODULE_MSG_6701, acc.modules)});
}

ScriptReply UseItem(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::OpenItemMsgCS use;
  if (!protocol::Decode(req.body, use)) return Bad(req);
  // A request that names a creature is handled elsewhere, before the count checks below.
  if (use.cardPId != 0) return DevUseItemOnCreature(server, acc, req, use);
  if (use.itemCount < 0) return Refuse(req, "Choose at least one.");
  const int32_t count = std::max(1, use.itemCount);  // absent: one
  if (acc.game.Count(use.itemId) < count)
    return Refuse(req, "You do not have that many.");
  const DevItemRules& rules = server.itemRules();
  // The cost leads the list; whatever the item gives is appended behind it, and both go out in one
  // commit.
  std::vector<protocol::ItemMsg> changes = {DevItem(use.itemId, -count)};
  std::vector<ScriptFrame> data;
  // A creature item turns into new level 1 creatures, one per item used, and its change list holds
  // only the cost. The creatures travel in a frame of their own after it.
  if (auto species = rules.creatureItems.find(use.itemId); species != rules.creatureItems.end()) {
    std::vector<protocol::Card> fresh;
    for (int32_t i = 0; i < count; ++i) {
      protocol::Card card = DevCreatureCard(species->second, 1);
      // The id must be set before the next call, which derives the individual values from it.
      card.id = acc.game.nextInstanceId++;
      DevRaiseNewCreature(card);
      DevBornCreature(server.creatureTables(), card);
      fresh.push_back(card);
      acc.game.creatures.push_back(card);
    }
    data.push_back(Commit(acc.game, changes));
    data.push_back(Creatures(fresh, true));
  } else {
    // An item without an entry here is simply used up. Otherwise its gifts are added once per
    // item: three items with two gifts each make seven changes, the cost among them.
    if (auto gives = rules.useGives.find(use.itemId); gives != rules.useGives.end())
      for (int32_t i = 0; i < count; ++i) changes.insert(changes.end(), gives->second.begin(), gives->second.end());
    data.push_back(Commit(acc.game, changes));
  }
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(data));
}

ScriptReply SellItem(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SellItemCS sell;
  if (!protocol::Decode(req.body, sell)) return Bad(req);
  std::vector<protocol::ItemMsg> changes;
  int32_t sold = 0;
  // Two ways to sell: single items by their instance ids, where the request's itemCount is not
  // looked at, or a number of them by item id alone.
  if (!sell.itemPids.empty()) {
    for (int64_t pid : sell.itemPids) {
      auto held = std::find_if(acc.game.backpack.begin(), acc.game.backpack.end(),
                               [&](const protocol::ItemMsg& m) { return m.id == pid && m.itemId == sell.itemId; });
      if (held == acc.game.backpack.end())
        return Refuse(req, "That item is not in the backpack.");
      // For an instance Apply takes the count as the new amount, so 0 removes the entry.
      changes.push_back(DevItem(sell.itemId, 0, pid));
      ++sold;
    }
  } else {
    sold = sell.itemCount;
    if (sold < 1 || acc.game.Count(sell.itemId) < sold)
      return Refuse(req, "You do not have that many.");
    changes.push_back(DevItem(sell.itemId, -sold));
  }
  auto price = server.itemRules().sellPrice.find(sell.itemId);
  // An item without a listed price can still be given away: it leaves the backpack and no gold
  // line is added.
  const int64_t each = price == server.itemRules().sellPrice.end() ? 0 : price->second;
  // Multiplied in 64 bits, since 1,000 items at 3,000,000 make 3,000,000,000, more than an int32_t
  // holds.
  const int64_t gold = each * sold;
  // Tested against the room left in the purse and before the commit, so a refused sale keeps the
  // items and the cast below cannot cut the sum short.
  if (gold > std::numeric_limits<int32_t>::max() - int64_t{acc.game.gold}) return Refuse(req, "That is more gold than a purse holds.");
  if (gold > 0) changes.push_back(DevItem(kDevGold, static_cast<int32_t>(gold)));
  return server.Reply(acc, ScriptFrame::Ok(req.id), {Commit(acc.game, changes)});
}

ScriptReply OpenChest(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::OpenChest2CS open;
  if (!protocol::Decode(req.body, open)) return Bad(req);
  if (open.num < 0) return Refuse(req, "Choose at least one.");
  const int32_t count = std::max(1, open.num);  // absent: one
  // The chest list describes what a chest holds, while the number owned is counted in the backpack
  // under the same id; both are needed to open one.
  auto chest = std::find_if(acc.game.chests.begin(), acc.game.chests.end(),
                            [&](const protocol::Chest2& c) { return c.id == open.chestId; });
  if (chest == acc.game.chests.end() || acc.game.Count(open.chestId) < count)
    return Refuse(req, "You have no such chest.");
  std::vector<protocol::ItemMsg> gains;
  for (int32_t i = 0; i < count; ++i) {
    // Without a selection each chest gives all its drops. With one it gives just the chosen
    // entries, again for each chest: two chests with index 0 selected give the first drop twice.
    // Indexes outside the list are passed over.
    if (open.selectIndex.empty()) {
      gains.insert(gains.end(), chest->dropItem.begin(), chest->dropItem.end());
      continue;
    }
    for (int32_t index : open.selectIndex)
      if (index >= 0 && static_cast<size_t>(index) < chest->dropItem.size()) gains.push_back(chest->dropItem[index]);
  }
  std::vector<protocol::ItemMsg> changes = {DevItem(open.chestId, -count)};
  changes.insert(changes.end(), gains.begin(), gains.end());
  protocol::OpenChest2SC opened;
  // The gains are sent twice for different ends: here as the result of the opening, and in the
  // change list together with the chest's cost.
  opened.itemList = gains;
  return server.Reply(acc, Frame(req.id, opened), {Commit(acc.game, changes)});
}

ScriptReply Forge(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::StartForgingCS forge;
  if (!protocol::Decode(req.body, forge)) return Bad(req);
  // Recipes are found by the item they produce.
  auto recipe = server.itemRules().recipes.find(forge.itemId);
  if (recipe == server.itemRules().recipes.end())
    return Refuse(req, "That cannot be forged.");
  const DevRecipe& r = recipe->second;
  if (acc.game.gold < r.gold) return Refuse(req, "Not enough gold.");
  if (acc.game.cityOre < r.ore) return Refuse(req, "Not enough city ore.");
  // Only collected here; a missing material further down the loop returns before the commit, so
  // nothing has been spent by then.
  std::vector<protocol::ItemMsg> changes;
  for (auto [id, amount] : r.materials) {
    if (acc.game.Count(id) < amount) return Refuse(req, "Materials are missing.");
    changes.push_back(DevItem(id, -amount));
  }
  if (r.gold > 0) changes.push_back(DevItem(kDevGold, -r.gold));
  if (r.ore > 0) changes.push_back(DevItem(kCityOre, -r.ore));
  changes.push_back(DevItem(forge.itemId, 1));
  return server.Reply(acc, ScriptFrame::Ok(req.id), {Commit(acc.game, changes)});
}

}  // namespace

// An id above 0 marks a single instance and 0 a stack. A negative count is a cost.
protocol::ItemMsg DevItem(int32_t itemId, int32_t count, int64_t id) {
  protocol::ItemMsg m;
  m.itemId = itemId;
  m.itemCount = count;
  m.id = id;
  return m;
}

// A bare card, without id, skills or health. Callers set the id, then run DevRaiseNewCreature and
// DevBornCreature on it, in that order.
protocol::Card DevCreatureCard(int32_t speciesId, int32_t level) {
  protocol::Card card;
  card.cardId = speciesId;
  card.level = level;
  card.star = 1;
  card.quality = 1;
  card.personalityId = 1;
  card.gender = 1;
  return card;
}

// Takes the first row, in table order, of the pool the species points to. The result is 0 when a
// table, the species or a matching row is missing, which DevBornCreature also reads as not set.
int32_t DevFirstCharacteristic(const DevCreatureTables& tables, int32_t speciesId) {
  const auto* species = tables.species ? ConfigLookup::FindSpecies(*tables.species, speciesId) : nullptr;
  if (!species || !tables.property) return 0;
  for (const auto& row : tables.property->m_QVVxCharacteristicList)
    if (row.m_zumiId == species->m_characteristic) return row.m_characteristicId;
  return 0;
}

// Fills in what the card lacks and sets it to full health: a characteristic already set stays, and
// skills are dealt only when none is in use. Without the species table the card is left untouched,
// health included.
void DevBornCreature(const DevCreatureTables& tables, protocol::Card& card) {
  if (!tables.species) return;
  // Born with the first characteristic of its species' pool.
  if (card.characteristicId == 0) card.characteristicId = DevFirstCharacteristic(tables, card.cardId);
  // Moves it gave up stay known beside those it uses.
  const bool inUse = std::any_of(card.skills.begin(), card.skills.end(), [](const protocol::Skill& s) { return s.using_; });
  if (!inUse && tables.skills)
    for (protocol::Skill& s : ConfigLookup::NewCreatureSkills(*tables.species, *tables.skills, card.cardId, card.level)) {
      // A skill the card already knows is replaced in its place, so dealing the set again makes no
      // duplicates.
      auto known = std::find_if(card.skills.begin(), card.skills.end(), [&](const protocol::Skill& k) { return k.skillId == s.skillId; });
      if (known == card.skills.end()) card.skills.push_back(s);
      else *known = s;
    }
  // A result of 0 or less leaves the health the card had.
  if (const int32_t full = DevFullHp(tables, card); full > 0) card.hp = full;
}

// Nothing is random: the values follow from the card's id, so the same id gives the same creature.
// For id 1 and type 1 the sum is 18, which gives 3 + 18 % 8 = 5, or 10 + 18 % 11 = 17 in the
// second stage. Positive ids stay within 3 to 10 and 10 to 20. Entries are appended, so a second
// call on one card would leave twelve.
void DevRollIndividualValues(protocol::Card& c, bool secondStage) {
  for (int32_t type = 1; type <= 6; ++type) {
    protocol::Ability& v = c.individualAbility.emplace_back();
    v.type = type;
    const int32_t spread = static_cast<int32_t>((c.id * 7 + type * 11) % (secondStage ? 11 : 8));
    v.value = secondStage ? 10 + spread : 3 + spread;
  }
}

void DevFirstEffortTiers(protocol::Card& c) {
  for (int32_t type = 1; type <= 6; ++type) {
    protocol::Ability& e = c.hardAbility.emplace_back();
    e.type = type;
    // Gives 101 for type 1 up to 601 for type 6.
    e.baseStatId = type * 100 + 1;
  }
}

// Each list is filled only while empty, so a card that already has its values keeps them.
void DevRaiseNewCreature(protocol::Card& c) {
  if (c.individualAbility.empty()) DevRollIndividualValues(c, false);
  if (c.hardAbility.empty()) DevFirstEffortTiers(c);
}

// Follows the same steps as a creature item in UseItem, but sends no frame; the caller gets a copy
// to tell the client with. Later changes to that copy do not reach the creature kept in the game
// state.
protocol::Card DevGiveCreature(DevGameState& game, int32_t speciesId, const DevCreatureTables& tables) {
  protocol::Card card = DevCreatureCard(speciesId, 1);
  card.id = game.nextInstanceId++;
  DevRaiseNewCreature(card);
  DevBornCreature(tables, card);
  game.creatures.push_back(card);
  return card;
}

protocol::Card DevStarterCard(int32_t speciesId) {
  return DevStarterCard(speciesId, DevCreatureTablesOf(DevServer::DefaultDataDir()));
}

protocol::Card DevStarterCard(int32_t speciesId, const DevCreatureTables& tables) {
  protocol::Card card = DevCreatureCard(speciesId, 5);
  // A fixed id also fixes the individual values rolled from it, so every starter has the same
  // ones.
  card.id = 1;
  DevRaiseNewCreature(card);
  DevBornCreature(tables, card);
  return card;
}

std::vector<protocol::ItemMsg> DevGameState::StarterBackpack() {
  // Balls and potions, and the creature centre's first storage tier, which
  // costs nothing (the sample storage table's first row).
  return {DevItem(kDevBall, 5), DevItem(kDevPotion, 3), DevItem(kDevBoxCapacity, 30)};
}

int32_t DevGameState::Count(int32_t itemId) const {
  int32_t n = 0;
  // An instance counts as one whatever its itemCount says, while a stack counts its amount. Gold,
  // ore and the other counters are not in the backpack, which is why Forge compares those fields
  // directly.
  for (const protocol::ItemMsg& m : backpack)
    if (m.itemId == itemId) n += m.id > 0 ? 1 : m.itemCount;
  return n;
}

// For counters and stacks the change's count is added to what is there; for an instance, with an
// id above 0, it is the new amount. Counters are handled first and return, so they do not reach
// the backpack, and they are not kept from going below zero.
void DevGameState::Apply(const protocol::ItemMsg& change) {
  if (change.itemId == kDevGold) {
    gold += change.itemCount;
    return;
  }
  if (change.itemId == kDevCrystal) {
    crystal += change.itemCount;
    // The count is negative here, so subtracting it raises the total: a price of 30 adds 30. Gains
    // leave it alone.
    if (change.itemCount < 0) crystalsSpent -= change.itemCount;
    return;
  }
  if (change.itemId == kPlayerExp) {
    exp += change.itemCount;
    return;
  }
  if (change.itemId == kTired) {
    tired += change.itemCount;
    return;
  }
  if (change.itemId == kCityOre) {
    cityOre += change.itemCount;
    return;
  }
  // A price is taken across the item's stacks in order.
  if (change.id <= 0 && change.itemCount < 0) {
    // Widened before the sign is turned, because the lowest int32_t has no positive counterpart.
    int64_t left = -int64_t{change.itemCount};
    for (auto held = backpack.begin(); held != backpack.end() && left > 0;) {
      // Instances are skipped, so a price by item id is taken from stacks only.
      if (held->itemId != change.itemId || held->id != 0) {
        ++held;
        continue;
      }
      const int64_t take = std::min<int64_t>(left, held->itemCount);
      held->itemCount -= static_cast<int32_t>(take);
      left -= take;
      // An emptied stack is erased, and erase returns the next entry, so the iterator stays valid.
      // A price of 5 over stacks of 3 and 4 removes the first, leaves 2 to take, and ends with 2
      // in the second.
      held = held->itemCount < 1 ? backpack.erase(held) : held + 1;
    }
    return;
  }
  auto it = std::find_if(backpack.begin(), backpack.end(), [&](const protocol::ItemMsg& held) {
    return change.id > 0 ? held.id == change.id : held.itemId == change.itemId && held.id == 0;
  });
  if (it == backpack.end()) {
    // Something not held yet is added as a new entry; taking away an instance that is not there
    // does nothing.
    if (change.itemCount > 0) backpack.push_back(change);
    return;
  }
  // A sold instance arrives with 0 and is erased below, while a gain of 2 on a stack of 3 makes 5.
  it->itemCount = change.id > 0 ? change.itemCount : it->itemCount + change.itemCount;
  if (it->itemCount < 1) backpack.erase(it);
}

DevItemRules DevItemRules::FromTable(const LocalDataProto::QVLocalItemList& table) {
  DevItemRules rules;
  for (const auto& item : table.m_itemList) {
    if (rules.sellPrice.count(item.m_id)) continue;  // the first row of an id holds
    rules.sellPrice[item.m_id] = item.m_sellPrice;
    rules.names[item.m_id] = item.m_name;
    if (item.m_type == kCreatureItemType && item.m_characterId > 0) rules.creatureItems[item.m_id] = item.m_characterId;
    if (item.m_medicineEffectInfo) rules.medicines[item.m_id] = *item.m_medicineEffectInfo;
    // A potion's experience is the amount of the first entry in the drop list it refers to;
    // without such a list, or with an empty one, it gets no potionExp entry.
    if (item.m_type == kExpPotionType) {
      for (const auto& drop : table.m_dropList)
        if (drop.m_dropId == item.m_packageReference && !drop.m_dropInfoList.empty()) {
          rules.potionExp[item.m_id] = drop.m_dropInfoList.front().m_amount;
          break;
        }
    }
    // Only chest items get useGives, so UseItem hands out nothing for other types.
    if (item.m_type != kChestItemType) continue;
    for (const auto& drop : table.m_dropList) {
      if (drop.m_dropId != item.m_packageReference) continue;
      // An amount below 1 in the table is raised to 1, so each listed entry gives something. The
      // break after this loop lets the first drop list with the id decide.
      for (const auto& entry : drop.m_dropInfoList)
        rules.useGives[item.m_id].push_back(DevItem(entry.m_itemId, std::max(1, entry.m_amount)));
      break;
    }
  }
  for (const auto& f : table.m_forgingList) {
    // As with items, the first row for a product holds and later ones are ignored.
    if (rules.recipes.count(f.m_equipmentId)) continue;
    DevRecipe& r = rules.recipes[f.m_equipmentId];
    r.gold = f.m_forgingNeedGold;
    r.ore = f.m_forgingNeedOrc;
    for (const auto& m : f.m_matItemList) r.materials.emplace_back(m.m_id, m.m_amount);
  }
  return rules;
}

ScriptReply DevServer::Reply(DevAccount& acc, ScriptFrame own, std::vector<ScriptFrame> data) const {
  // Callers commit their changes while building the arguments, so this full list already shows the
  // state after the request.
  if (resendBackpack_) data.push_back(WholeBackpack(acc.game));
  ScriptReply reply;
  // One setting decides whether the request's own frame goes before or after its data frames. The
  // data frames keep the order they were given in either way, with the resent backpack last among
  // them.
  if (dataAfter_) reply.frames.push_back(std::move(own));
  for (ScriptFrame& f : data) reply.frames.push_back(std::move(f));
  if (!dataAfter_) reply.frames.push_back(std::move(own));
  return reply;
}

void DevServer::InstallItemHandlers() {
  handlers_[ToInt(ProtocolId::E_READ_PLAYER_ALL_DATA_1005)] = PlayerData;
  // The number 7002 works both ways: from the client it uses an item, and change lists go back
  // under it.
  handlers_[ToInt(ProtocolId::E_UPDATE_BACKPACK_7002)] = UseItem;
  handlers_[ToInt(ProtocolId::E_SELL_ITEM_7003)] = SellItem;
  handlers_[ToInt(ProtocolId::E_OPEN_DYNAMIC_CHEST_7004)] = OpenChest;
  handlers_[ToInt(ProtocolId::E_FORGING_EQUIPMENT_1141)] = Forge;
}

}  // namespace testkit
