// The dev server's creature training: effort values trained, unlocked and
// reset against the backpack's effort points, and effort packs opened.
#include "testkit/dev_training.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "client/config/pet_stone_lookup.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using Tier = LocalDataProto::QVEffortValue;

// Item id of the points that stand in for any stat's own points. Add takes them just for the part
// of a price that the stat's own item can't cover.
constexpr int32_t kUniversalPoints = 100000026;
// Cap on the sum of one creature's hardAbility values, not on a single stat. Add tests it before
// every point, so a creature at 509 takes one more and at 510 is refused.
constexpr int32_t kEffortSumCap = 510;

// The creature goes out whole as a list of one, built from the state at the time of the call, so
// handlers change the card first and call this last.
ScriptFrame Creature(const protocol::Card& card) {
  protocol::GetCardsSC msg;
  msg.cards = {card};
  return Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, msg);
}

// Building this frame also books it: each non-zero change is applied to the account's game state
// as it is added to the message. Call it once per change, and only after the last check that can
// refuse, since nothing here takes an applied change back.
ScriptFrame Change(DevAccount& acc, const std::map<int32_t, int32_t>& delta) {
  protocol::UpdataItemMsgSC msg;
  for (const auto& [item, count] : delta) {
    // Callers' lookups through delta[item] leave entries of 0 behind, and a price can cancel out
    // against a gain. Neither is a change the client needs to hear of.
    if (count == 0) continue;
    msg.itemList.push_back(DevItem(item, count));
    acc.game.Apply(msg.itemList.back());
  }
  return Frame(ProtocolId::E_UPDATE_BACKPACK_7002, msg);
}

// The pointer leads into the account's own list, so writing through it changes the account at
// once. It is null when no creature has the id, which every caller has to test.
protocol::Card* CardOf(DevAccount& acc, int64_t id) {
  for (auto& c : acc.game.creatures)
    if (c.id == id) return &c;
  return nullptr;
}

protocol::Ability* EntryOf(protocol::Card& card, int32_t type) {
  for (auto& a : card.hardAbility)
    if (a.type == type) return &a;
  return nullptr;
}

// Tiers of one stat in table order, empty without an effort table. Add and Reset both read the
// list as ascending by m_BaseStatMaxCount. The pointers lead into the table held by s.effort and
// are valid while that table lives.
std::vector<const Tier*> TiersOf(const DevTrainingState& s, int32_t type) {
  std::vector<const Tier*> out;
  if (s.effort)
    for (const Tier& t : s.effort->m_EffortValueInfo)
      if (t.m_BaseStatType == type) out.push_back(&t);
  return out;
}

const Tier* TierById(const DevTrainingState& s, int32_t id) {
  if (s.effort)
    for (const Tier& t : s.effort->m_EffortValueInfo)
      if (t.m_BaseStatId == id) return &t;
  return nullptr;
}

// The stat's unlocked tier: the entry's, else its first.
const Tier* Unlocked(const DevTrainingState& s, const protocol::Ability& a) {
  // An entry whose baseStatId names no tier counts as having the stat's first tier unlocked. The
  // result is null only when the stat has no tiers at all.
  if (const Tier* t = TierById(s, a.baseStatId)) return t;
  auto tiers = TiersOf(s, a.type);
  return tiers.empty() ? nullptr : tiers.front();
}

int32_t Sum(const protocol::Card& card) {
  int32_t sum = 0;
  for (const auto& a : card.hardAbility) sum += a.value;
  return sum;
}

// All or nothing: the first loop only checks and collects, and the account changes in the final
// Change. The map has one entry per item, so callers must add up a price that lists an item twice
// before coming here, or each part would be checked alone. An empty price succeeds with a frame
// that lists no items.
std::optional<ScriptFrame> Spend(DevAccount& acc, const std::map<int32_t, int32_t>& costs) {
  std::map<int32_t, int32_t> delta;
  for (const auto& [item, count] : costs) {
    if (DevOwned(acc.game, item) < count) return std::nullopt;  // gold and crystal too
    delta[item] = -count;
  }
  return Change(acc, delta);
}

// The refusal of a price not held: gold or crystals short by name, else the items.
const char* ShortOf(const DevAccount& acc, const std::map<int32_t, int32_t>& costs) {
  // Gold or crystals are named even when an ordinary item with a lower id is short as well,
  // because the loop passes over ordinary items and they get the general text after it.
  for (const auto& [item, count] : costs)
    if (DevOwned(acc.game, item) < count && (item == kDevGold || item == kDevCrystal)) return DevShortOf(item);
  return "Not enough items.";
}

// Trains points one at a time on a copy of the creature, with the price gathered in delta. Any
// refusal on the way, even at the last point of the last stat, therefore leaves creature and
// backpack as they were. Both are written only after the loops.
ScriptReply Add(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::AddBaseStatCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req.id, "bad request");
  protocol::Card* found = CardOf(acc, msg.cardId);
  if (!found) return Refuse(req.id, "No such creature.");
  protocol::Card card = *found;
  std::map<int32_t, int32_t> delta;
  // Counts what is left after the points already priced in this request. Without delta, two stats
  // paid from the same item could each spend the full stock.
  auto held = [&](int32_t item) { return acc.game.Count(item) + delta[item]; };
  std::vector<std::pair<int32_t, int32_t>> record;
  for (const protocol::AddBaseStat& add : msg.add) {
    record.emplace_back(add.abilityType, add.value);
    protocol::Ability* a = EntryOf(card, add.abilityType);
    if (!a || add.value < 1) return Refuse(req.id, "Nothing to train.");
    // Point by point, since the price can change in the middle of a request. With tiers ending at
    // 100 and 200, going from 99 to 101 pays the first tier's cost for point 100 and the second
    // tier's for point 101.
    for (int32_t i = 0; i < add.value; ++i) {
      const Tier* cap = Unlocked(acc.train, *a);
      auto tiers = TiersOf(acc.train, a->type);
      // The tier that prices the next point is the first whose maximum lies above the present
      // value. The unlocked tier only sets how far the stat may go: with tiers ending at 100 and
      // 200 and the first unlocked, a value of 100 finds the second tier here but is refused by
      // the cap.
      auto next = std::find_if(tiers.begin(), tiers.end(), [&](const Tier* t) { return t->m_BaseStatMaxCount > a->value; });
      if (!cap || next == tiers.end() || a->value >= cap->m_BaseStatMaxCount) return Refuse(req.id, "The tier is full.");
      if (Sum(card) >= kEffortSumCap) return Refuse(req.id, "The effort values are full.");
      const int32_t price = (*next)->m_BaseStatCost;
      const int32_t item = (*next)->m_BaseStatCostItem;
      // The stat's own points go first and the universal ones fill the gap. With a price of 3 and
      // 2 own points held, own is 2 and 1 universal point is charged. With no universal point left
      // the request is refused.
      const int32_t own = std::min(price, held(item));
      if (own + held(kUniversalPoints) < price) return Refuse(req.id, "Not enough effort points.");
      delta[item] -= own;
      delta[kUniversalPoints] -= price - own;
      ++a->value;
    }
  }
  // The stat and value pairs are kept as the client sent them, and only for requests that passed
  // every check.
  acc.train.added.push_back(std::move(record));
  *found = card;
  return server.Reply(acc, ScriptFrame::Ok(req.id), {Change(acc, delta), Creature(*found)});
}

// Raises a stat's unlocked tier by one step along the table's m_NextStatId chain. The stat's value
// stays as it is; Add then allows points up to the new tier's maximum.
ScriptReply Unlock(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::UnlockBaseStatCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req.id, "bad request");
  protocol::Card* card = CardOf(acc, msg.cardId);
  // Each lookup hands a null on to the next, so an unknown creature, a stat it lacks, a stat
  // without tiers and a tier with no successor all end in the one refusal below.
  protocol::Ability* a = card ? EntryOf(*card, msg.abilityType) : nullptr;
  const Tier* cap = a ? Unlocked(acc.train, *a) : nullptr;
  const Tier* next = cap ? TierById(acc.train, cap->m_NextStatId) : nullptr;
  if (!next) return Refuse(req.id, "Nothing to unlock.");
  // The price the cost window lists, gold among the items.
  std::map<int32_t, int32_t> costs;
  // A tier without an unlock condition costs nothing. Items listed more than once are summed, as
  // Spend checks one total per item.
  if (next->m_UnlockCondition)
    for (const auto& c : next->m_UnlockCondition->m_CostItemList) costs[c.m_CostItemId] += c.m_CostItemCount;
  std::optional<ScriptFrame> spent = Spend(acc, costs);
  if (!spent) return Refuse(req.id, ShortOf(acc, costs));
  a->baseStatId = next->m_BaseStatId;
  return server.Reply(acc, ScriptFrame::Ok(req.id), {std::move(*spent), Creature(*card)});
}

// Sets all of a creature's effort values to 0 and gives back what the tiers charge for them, less
// the reset price. Unlocked tiers keep their baseStatId, so they need not be paid for again.
ScriptReply Reset(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ResetBaseStatCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req.id, "bad request");
  protocol::Card* card = CardOf(acc, msg.cardId);
  if (!card || !acc.train.effort) return Refuse(req.id, "No such creature.");
  std::map<int32_t, int32_t> delta;
  // Just the first reset row is the price, and a table without rows makes the reset free. The
  // price is checked before any value is cleared, against the stock held now, so refunded points
  // can't pay for it.
  if (!acc.train.effort->m_EffortValueResetInfo.empty()) {
    const auto& cost = acc.train.effort->m_EffortValueResetInfo.front();
    if (acc.game.Count(cost.m_ResetItemId) < cost.m_ResetItemCount) return Refuse(req.id, "Not enough items.");
    delta[cost.m_ResetItemId] -= cost.m_ResetItemCount;
  }
  for (auto& a : card->hardAbility) {
    auto tiers = TiersOf(acc.train, a.type);
    int32_t below = 0;
    for (const Tier* t : tiers) {
      // The part of the value that falls inside this tier. With tiers ending at 100 and 200 and a
      // value of 130, the first tier counts 100 and the second 30. At costs of 1 and 2 that gives
      // back 100 + 60 = 160. The clamp needs ascending maximums, as its lower bound must not
      // exceed its upper one.
      const int32_t inTier = std::clamp(a.value, below, t->m_BaseStatMaxCount) - below;
      // The refund for every tier is paid in the first tier's item, including points that Add took
      // from the universal ones.
      delta[tiers.front()->m_BaseStatCostItem] += inTier * t->m_BaseStatCost;
      below = t->m_BaseStatMaxCount;
    }
    a.value = 0;
  }
  return server.Reply(acc, ScriptFrame::Ok(req.id), {Change(acc, delta), Creature(*card)});
}

// Opens several kinds of pack in one request. Nothing is applied until each entry has passed, so
// one bad entry refuses the whole batch.
ScriptReply OpenPacks(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::OpenItemBatchCS msg;
  if (!protocol::Decode(req.body, msg) || msg.openItems.empty()) return Refuse(req.id, "bad request");
  std::map<int32_t, int32_t> delta;
  for (const protocol::OpenItem& open : msg.openItems) {
    auto pack = acc.train.packs.find(open.itemId);
    if (pack == acc.train.packs.end() || open.itemCount < 1) return Refuse(req.id, "That item cannot be opened.");
    delta[open.itemId] -= open.itemCount;
    // The check includes what earlier entries of the request took, so a pack listed twice is
    // counted in full: with 3 held, entries of 2 and 2 reach -1 at the second and are refused.
    if (acc.game.Count(open.itemId) + delta[open.itemId] < 0) return Refuse(req.id, "You do not have that many.");
    for (const protocol::ItemMsg& g : pack->second) delta[g.itemId] += g.itemCount * open.itemCount;
  }
  return server.Reply(acc, ScriptFrame::Ok(req.id), {Change(acc, delta)});
}

// A stat rate from 1.01 to 1.10 with a grade, from the account's seed.
void Roll(DevTrainingState& s, int32_t& addType, float& value, int32_t& valueType, std::optional<std::string>& lvShow) {
  // Each roll moves the seed on, so the same starting seed and the same order of requests give the
  // same aptitudes. The low bits of such a generator repeat quickly, which is why r is taken from
  // bit 8 upwards.
  s.talentSeed = s.talentSeed * 1103515245u + 12345u;
  const uint32_t r = (s.talentSeed >> 8) & 0xffff;
  addType = static_cast<int32_t>(r % 6) + 1;
  valueType = 1;
  // Type, amount and grade all come from the one r. For r = 27 the type is 27 % 6 + 1 = 4, the
  // remainder 7 gives 1.08, and 7 falls in the A band. So 1.01 to 1.04 is B, 1.05 to 1.08 is A,
  // and 1.09 and 1.10 are S.
  value = 1.0f + static_cast<float>(r % 10 + 1) / 100.0f;
  // The grade reads apart from the amount it follows.
  lvShow = r % 10 >= 8 ? " (S)" : r % 10 >= 4 ? " (A)" : " (B)";
}

// The zero amounts matter most: TalentReplace takes an aptitude with both at 0 as having no roll
// waiting.
void ClearRoll(protocol::PetTalent& t) {
  t.refineAddType = t.refineValueType = 0;
  t.refineValue = t.refineValue2 = 0.0f;
  t.refineLvShow = std::string();
}

ScriptFrame Talents(DevAccount& acc, int64_t cardId) {
  protocol::PetTalentInfoSC msg;
  msg.petTalent = acc.train.talents[cardId];
  auto it = acc.train.talentReplaced.find(cardId);
  // A creature that was never refined has no entry and is reported as replaced, meaning no roll
  // waits to be taken over. Handlers must set the flag before they build this frame.
  msg.replaced = it == acc.train.talentReplaced.end() || it->second;
  return Frame(ProtocolId::E_TIANZI_266020, msg);
}

// A creature the account holds no aptitudes for starts with four closed
// ones, opening at levels 10, 20, 30 and 40.
void SeedTalents(DevAccount& acc, int64_t cardId) {
  // Calling it again is harmless, as aptitudes already held are left alone. An unknown creature
  // gets no entry, so stray ids don't fill the map.
  if (acc.train.talents.contains(cardId) || !CardOf(acc, cardId)) return;
  auto& slots = acc.train.talents[cardId];
  for (int32_t pos = 1; pos <= 4; ++pos) {
    protocol::PetTalent& t = slots.emplace_back();
    t.pos = pos;
    t.unlockLv = 10 * pos;
  }
}

ScriptReply TalentInfo(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PetTalentInfoCS msg;
  if (!protocol::Decode(req.body, msg) || !CardOf(acc, msg.cardId)) return Refuse(req.id, "No such creature.");
  SeedTalents(acc, msg.cardId);
  return server.Reply(acc, Talents(acc, msg.cardId), {});
}

// Opens one aptitude and gives it its first roll. The checks run in order of position, level and
// price, so the price is taken only when the opening is certain to go through.
ScriptReply TalentUnlock(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PetTalentUnlockCS msg;
  if (!protocol::Decode(req.body, msg) || !CardOf(acc, msg.cardId)) return Refuse(req.id, "No such creature.");
  SeedTalents(acc, msg.cardId);
  auto& slots = acc.train.talents[msg.cardId];
  auto slot = std::find_if(slots.begin(), slots.end(), [&](const protocol::PetTalent& t) { return t.pos == msg.pos; });
  // The field named locked is true once an aptitude has been opened, so this refuses a second
  // opening. TalentRefine reads the flag in the same sense.
  if (slot == slots.end() || slot->locked) return Refuse(req.id, "That aptitude cannot be opened.");
  if (CardOf(acc, msg.cardId)->level < slot->unlockLv)
    return Refuse(req.id, "The creature's level is too low.");
  std::vector<ScriptFrame> pushes;
  // A position without a price entry opens for free, and then no backpack change is sent.
  if (auto cost = acc.train.aptitudeOpenCosts.find(msg.pos); cost != acc.train.aptitudeOpenCosts.end()) {
    std::optional<ScriptFrame> spent = Spend(acc, cost->second);
    if (!spent) return Refuse(req.id, ShortOf(acc, cost->second));
    pushes.push_back(std::move(*spent));
  }
  slot->locked = true;
  Roll(acc.train, slot->addType, slot->value, slot->valueType, slot->lvShow);
  pushes.push_back(Talents(acc, msg.cardId));
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(pushes));
}

// Rolls new values for the opened aptitudes except the positions the request holds back. The rolls
// wait in the refine fields beside the current values until TalentReplace takes them over;
// refining again first overwrites them.
ScriptReply TalentRefine(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PetTalentRefineCS msg;
  if (!protocol::Decode(req.body, msg) || !CardOf(acc, msg.cardId)) return Refuse(req.id, "No such creature.");
  SeedTalents(acc, msg.cardId);
  auto& slots = acc.train.talents[msg.cardId];
  const auto open = std::count_if(slots.begin(), slots.end(), [](const protocol::PetTalent& t) { return t.locked; });
  // At least one opened aptitude must be left to roll: with 3 open, up to 2 positions may be held,
  // and a list of 3 is refused.
  if (open == 0 || static_cast<long>(msg.posions.size()) >= open) return Refuse(req.id, "Nothing to refine.");
  std::vector<ScriptFrame> pushes;
  // The price depends on how many aptitudes are open and how many are held, so 3 open with 1 held
  // looks up {3, 1}. A pair without an entry is free.
  if (auto cost = acc.train.aptitudeRefineCosts.find({static_cast<int32_t>(open), static_cast<int32_t>(msg.posions.size())});
      cost != acc.train.aptitudeRefineCosts.end()) {
    std::optional<ScriptFrame> spent = Spend(acc, cost->second);
    if (!spent) return Refuse(req.id, ShortOf(acc, cost->second));
    pushes.push_back(std::move(*spent));
  }
  for (protocol::PetTalent& t : slots) {
    if (!t.locked) continue;
    if (std::find(msg.posions.begin(), msg.posions.end(), t.pos) == msg.posions.end()) {
      Roll(acc.train, t.refineAddType, t.refineValue, t.refineValueType, t.refineLvShow);
      continue;
    }
    ClearRoll(t);  // a held position keeps its aptitude, with no older roll waiting on it
  }
  // Marks the rolls as waiting, which TalentReplace requires. It has to come before Talents, which
  // copies the flag into the frame.
  acc.train.talentReplaced[msg.cardId] = false;
  pushes.push_back(Talents(acc, msg.cardId));
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(pushes));
}

// Takes the waiting rolls over as the current aptitudes, once per refinement. There is no price
// here, as the refinement was already paid for.
ScriptReply TalentReplace(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PetTalentReplaceCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req.id, "bad request");
  auto replaced = acc.train.talentReplaced.find(msg.cardId);
  if (replaced == acc.train.talentReplaced.end() || replaced->second) return Refuse(req.id, "Nothing to take over.");
  for (protocol::PetTalent& t : acc.train.talents[msg.cardId]) {
    // A real roll is at least 1.01, so two zeros mean the position was held back or is still
    // closed, and its current aptitude must not be overwritten with blanks.
    if (t.refineValue == 0.0f && t.refineValue2 == 0.0f) continue;
    t.addType = t.refineAddType;
    t.value = t.refineValue;
    t.valueType = t.refineValueType;
    t.value2 = t.refineValue2;
    t.lvShow = t.refineLvShow;
    ClearRoll(t);
  }
  replaced->second = true;
  return server.Reply(acc, ScriptFrame::Ok(req.id), {Talents(acc, msg.cardId)});
}

// Sets a backpack stone into a groove; a stone already there goes back.
ScriptReply SetStone(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  // The message names run the other way here: the SC type is the request and the CS type the
  // answer.
  protocol::SetPStoneSC msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req.id, "bad request");
  protocol::Card* card = CardOf(acc, msg.petId);
  auto& bag = acc.game.backpack;
  // The request's itemId is matched against the id of the single backpack entry, not against the
  // kind of item, which is the entry's own itemId.
  auto stone = std::find_if(bag.begin(), bag.end(), [&](const protocol::ItemMsg& m) { return m.id == msg.itemId; });
  if (!card || stone == bag.end() || msg.index < 0) return Refuse(req.id, "No such stone.");
  // A copy, because applying the removal below may change the backpack that the iterator points
  // into, and the item's kind and level are still needed afterwards.
  const protocol::ItemMsg picked = *stone;
  protocol::UpdataItemMsgSC change;
  change.itemList.push_back(DevItem(picked.itemId, 0, picked.id));
  acc.game.Apply(change.itemList.back());
  auto held = std::find_if(card->pStones.begin(), card->pStones.end(), [&](const protocol::pStone& p) { return p.index == msg.index; });
  if (held != card->pStones.end()) {
    // The stone taken out returns as a new backpack entry with a fresh instance id, and keeps its
    // level if that is above 0. Both changes travel in one backpack message.
    protocol::ItemMsg back = DevItem(held->itemid, 1, acc.game.nextInstanceId++);
    if (held->lv > 0) back.stone.emplace().level = held->lv;
    change.itemList.push_back(back);
    acc.game.Apply(back);
    card->pStones.erase(held);
  }
  protocol::pStone& put = card->pStones.emplace_back();
  put.index = msg.index;
  put.itemid = picked.itemId;
  put.lv = picked.stone ? picked.stone->level : 0;
  protocol::SetPStoneCS answer;
  answer.state = 0;
  return server.Reply(acc, Frame(req.id, answer),
                      {Frame(ProtocolId::E_UPDATE_BACKPACK_7002, change),
                       Creature(*card)});
}

// The listed stones and the price the smelting tab shows go; one made stone comes.
ScriptReply Smelt(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::MeltingPSC msg;
  if (!protocol::Decode(req.body, msg) || msg.itemid.empty()) return Refuse(req.id, "bad request");
  protocol::UpdataItemMsgSC change;
  // This loop only looks the stones up and notes their removal as a count of 0. The removals are
  // applied after the price is paid, so an unknown stone or a short price leaves the backpack as
  // it was.
  for (int64_t id : msg.itemid) {
    auto& bag = acc.game.backpack;
    auto stone = std::find_if(bag.begin(), bag.end(), [&](const protocol::ItemMsg& m) { return m.id == id; });
    if (stone == bag.end()) return Refuse(req.id, "No such stone.");
    change.itemList.push_back(DevItem(stone->itemId, 0, id));
  }
  std::map<int32_t, int32_t> costs;
  const auto* items = server.creatureTables().items.get();
  // Without an item table or a smelting price, costs stays empty and the smelting is free.
  if (const auto* price = items && items->m_petStoneItemList ? ConfigLookup::SmeltCost(*items->m_petStoneItemList) : nullptr)
    for (const auto& c : price->m_costInfoList) costs[c.m_smeltCostItem] += c.m_smeltCostNum;
  std::vector<ScriptFrame> pushes;
  std::optional<ScriptFrame> spent = Spend(acc, costs);
  if (!spent) return Refuse(req.id, ShortOf(acc, costs));
  pushes.push_back(std::move(*spent));
  // With smeltMakes at 0 no stone is made and the listed ones are still used up.
  if (acc.train.smeltMakes) change.itemList.push_back(DevItem(acc.train.smeltMakes, 1, acc.game.nextInstanceId++));
  for (const auto& c : change.itemList) acc.game.Apply(c);
  pushes.push_back(Frame(ProtocolId::E_UPDATE_BACKPACK_7002, change));
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(pushes));
}

// Spends the costs from the backpack; false (nothing spent) when one is short.

// All talent records (id 0), or one talent activated or raised by one level.
ScriptReply TrainerTalents(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::TalentsCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req.id, "bad request");
  auto& records = acc.train.trainerTalents;
  protocol::TalentsSC answer;
  std::vector<ScriptFrame> pushes;
  // Id 0 only reads: it answers with all records and changes nothing. For any other id the answer
  // carries just the one talent that changed.
  if (msg.skillId == 0) {
    answer.talents = records;
  } else {
    auto held = std::find_if(records.begin(), records.end(), [&](const protocol::Talent& t) { return t.skillId == msg.skillId; });
    // A new talent starts at grade 1 without a price. The level and prerequisite checks aren't
    // made here but in the handler that UseDevTalentTable puts in front of this one.
    if (held == records.end()) {
      protocol::Talent& t = records.emplace_back();
      t.skillId = msg.skillId;
      t.grade = 1;
      answer.talents = {t};
    } else {
      // Prices are filed under the grade the talent has now: raising grade 2 to 3 looks up
      // {skillId, 2}. A missing entry is taken to mean the top grade, so whoever fills talentCosts
      // must add the current grade's entry beforehand.
      auto cost = acc.train.talentCosts.find({held->skillId, held->grade});
      if (cost == acc.train.talentCosts.end()) return Refuse(req.id, "That talent is at its highest level.");
      std::optional<ScriptFrame> spent = Spend(acc, cost->second);
      if (!spent) return Refuse(req.id, ShortOf(acc, cost->second));
      pushes.push_back(std::move(*spent));
      ++held->grade;
      answer.talents = {*held};
    }
  }
  return server.Reply(acc, Frame(req.id, answer), std::move(pushes));
}

// A super stone of the backpack one level up.
ScriptReply Strengthen(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::StrengthenPSC msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req.id, "bad request");
  auto& bag = acc.game.backpack;
  auto stone = std::find_if(bag.begin(), bag.end(), [&](const protocol::ItemMsg& m) { return m.id == msg.itemId; });
  if (stone == bag.end()) return Refuse(req.id, "No such stone.");
  // A stone with no stone record counts as level 0, so its first strengthening makes it level 1.
  const int32_t level = stone->stone ? stone->stone->level : 0;
  // The price of the level record the strengthen tab shows.
  const auto* items = server.creatureTables().items.get();
  const auto* step = items && items->m_petStoneItemList
                         ? ConfigLookup::SuperPetStoneStep(*items->m_petStoneItemList, stone->itemId, level)
                         : nullptr;
  if (!step || step->m_costItemList.empty()) return Refuse(req.id, "It is at its highest level.");
  std::map<int32_t, int32_t> costs;
  for (const auto& c : step->m_costItemList) costs[c.m_costItemId] += c.m_costItemNum;
  std::vector<ScriptFrame> pushes;
  std::optional<ScriptFrame> spent = Spend(acc, costs);
  if (!spent) return Refuse(req.id, ShortOf(acc, costs));
  pushes.push_back(std::move(*spent));
  // The spending may have moved the backpack's entries.
  stone = std::find_if(bag.begin(), bag.end(), [&](const protocol::ItemMsg& m) { return m.id == msg.itemId; });
  if (stone == bag.end()) return Refuse(req.id, "No such stone.");
  stone->stone.emplace().level = level + 1;
  protocol::UpdataItemMsgSC change;
  change.itemList = {*stone};
  pushes.push_back(Frame(ProtocolId::E_UPDATE_BACKPACK_7002, change));
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(pushes));
}

}  // namespace

// Sets the plain handlers. The UseDev functions below fetch these and wrap them, so this has to
// run first; run later, it would replace the wrappers and the tables would no longer be used.
void InstallDevTraining(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_EFFORT_VALUE_ADD_1451), Add);
  server.SetHandler(ToInt(ProtocolId::E_EFFORT_VALUE_UNLOCK_1452), Unlock);
  server.SetHandler(ToInt(ProtocolId::E_EFFORT_VALUE_RESET_1453), Reset);
  server.SetHandler(ToInt(ProtocolId::E_BATCH_USING_ITEM_7007), OpenPacks);
  server.SetHandler(ToInt(ProtocolId::E_TIANZI_266020), TalentInfo);
  server.SetHandler(ToInt(ProtocolId::E_TIANZI_266021), TalentUnlock);
  server.SetHandler(ToInt(ProtocolId::E_TIANZI_266022), TalentRefine);
  server.SetHandler(ToInt(ProtocolId::E_TIANZI_266023), TalentReplace);
  server.SetHandler(ToInt(ProtocolId::E_INSET_PSTONE_270001), SetStone);
  server.SetHandler(ToInt(ProtocolId::E_SMELT_PSTONE_270002), Smelt);
  server.SetHandler(ToInt(ProtocolId::E_STRENGTHEN_PSTONE_270003), Strengthen);
  server.SetHandler(ToInt(ProtocolId::E_DEVICE_POTENTIA_22003), TrainerTalents);
}

namespace {

// "190001;100000001" with "2;5000": the pairs up to the shorter list.
std::map<int32_t, int32_t> TalentCost(const LocalDataProto::QVPlayerSkillData& row) {
  // Splits at semicolons and keeps every place, so that ids and counts still pair up by position.
  // An empty or unreadable part becomes 0: "5;;7" gives 5, 0, 7. An empty text gives no entries at
  // all.
  auto split = [](const std::string& text) {
    std::vector<int32_t> out;
    size_t from = 0;
    while (from <= text.size() && !text.empty()) {
      const size_t to = text.find(';', from);
      const std::string part = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
      try {
        out.push_back(std::stoi(part));
      } catch (const std::exception&) {
        out.push_back(0);
      }
      if (to == std::string::npos) break;
      from = to + 1;
    }
    return out;
  };
  const std::vector<int32_t> ids = split(row.m_consumePropId), counts = split(row.m_consumePropNum);
  std::map<int32_t, int32_t> cost;
  // Pairs with an id or count of 0 or less are dropped here, which also removes the unreadable
  // parts. An id that appears twice has its counts added.
  for (size_t i = 0; i < ids.size() && i < counts.size(); ++i)
    if (ids[i] > 0 && counts[i] > 0) cost[ids[i]] += counts[i];
  return cost;
}

// The result must be compared with the end of this same account's trainerTalents, and it becomes
// invalid when a talent is added to that list.
std::vector<protocol::Talent>::const_iterator HeldTalent(const DevAccount& acc, int32_t skillId) {
  const auto& records = acc.train.trainerTalents;
  return std::find_if(records.begin(), records.end(), [skillId](const protocol::Talent& t) { return t.skillId == skillId; });
}

// Why the trainer cannot learn the talent now (his level, or the talent
// before it not far enough), or nullptr when he can.
const char* WhyNotLearnable(const DevAccount& acc, const LocalDataProto::QVPlayerSkillSysData& def) {
  if (acc.level < def.m_SkillUnlockLv) return "Your level is too low for this talent.";
  // A front skill id of 0 means no prerequisite. Otherwise that talent must be learned and have
  // reached m_frontSkillLv: where 3 is asked, grade 2 is still refused.
  if (def.m_frontSkillId != 0) {
    auto front = HeldTalent(acc, def.m_frontSkillId);
    if (front == acc.train.trainerTalents.end() || front->grade < def.m_frontSkillLv)
      return "The talent before it is not far enough yet.";
  }
  return nullptr;
}

// The price of raising a learned talent one level: its first level row's
// cost; none at its highest level or without a row.
std::optional<std::map<int32_t, int32_t>> NextLevelCost(const LocalDataProto::QVPropertyInfo& table,
                                                       const LocalDataProto::QVPlayerSkillSysData& def,
                                                       const protocol::Talent& held) {
  if (held.grade >= def.m_playerSkillMax) return std::nullopt;
  const auto& levels = table.m_PlayerSkillList;
  auto row = std::find_if(levels.begin(), levels.end(), [&](const auto& r) {
    // The row of the grade held now carries the price of the next one, so going from grade 3 to 4
    // reads the row of level 3. This matches the way TrainerTalents looks up talentCosts.
    return r.m_playerSkillId == held.skillId && r.m_playerSkillLv == held.grade;
  });
  if (row == levels.end()) return std::nullopt;
  return TalentCost(*row);
}

// Whether the trainer can learn a talent now or raise a learned one whose
// next level's price he holds.
bool CanRaiseATalent(const DevAccount& acc, const LocalDataProto::QVPropertyInfo& table) {
  for (const auto& def : table.m_PlayerSkillSysList) {
    auto held = HeldTalent(acc, def.m_playerSkillId);
    if (held == acc.train.trainerTalents.end()) {
      if (!WhyNotLearnable(acc, def)) return true;
      continue;
    }
    const auto cost = NextLevelCost(table, def, *held);
    // A raise lights the dot only if it has a price and the trainer holds all of it; a row whose
    // price comes out empty doesn't count. DevOwned is used so that gold and crystals are
    // included, as in Spend.
    if (cost && !cost->empty() &&
        std::all_of(cost->begin(), cost->end(), [&](const auto& c) { return DevOwned(acc.game, c.first) >= c.second; }))
      return true;
  }
  return false;
}

}  // namespace

void UseDevTalentTable(DevServer& server, std::shared_ptr<const LocalDataProto::QVPropertyInfo> table) {
  if (!table) return;
  // The city's menu dot of the trainer's potential (22004, type 1) rides on
  // the login data when a talent can be learned or raised.
  constexpr int32_t kLoginData = 1005, kPotentialType = 1;
  DevServer::Handler login = server.HandlerOf(kLoginData);
  server.SetHandler(kLoginData, [table, login](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    // The earlier login handler runs first and the dot is added behind its frames, judged on the
    // account as that handler left it. Where no login handler was set, a plain success stands in.
    ScriptReply reply = login ? login(s, acc, req) : ScriptReply::Frames({ScriptFrame::Ok(req.id)});
    if (CanRaiseATalent(acc, *table)) {
      protocol::CommonRedPointSC dots;
      dots.typeList = {kPotentialType};
      reply.frames.push_back(Frame(ProtocolId::E_DEVICE_POTENTIA_22004, dots));
    }
    return reply;
  });
  // Fetched once, at this call, and called later without a test, so InstallDevTraining must have
  // set the handler by then.
  DevServer::Handler inner = server.HandlerOf(ToInt(ProtocolId::E_DEVICE_POTENTIA_22003));
  server.SetHandler(ToInt(ProtocolId::E_DEVICE_POTENTIA_22003),
                    [table, inner](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
                      protocol::TalentsCS msg;
                      const auto& records = acc.train.trainerTalents;
                      // A request that can't be read, or one for the whole list, leaves held at
                      // the end, so no price is prepared. The wrapped handler decodes the body
                      // again and gives the final answer.
                      auto held = protocol::Decode(req.body, msg) && msg.skillId != 0 ? HeldTalent(acc, msg.skillId)
                                                                                       : records.end();
                      const auto& defs = table->m_PlayerSkillSysList;
                      // Activating asks the trainer's level and the prerequisite's level of the tree.
                      if (msg.skillId != 0 && held == records.end()) {
                        auto def = std::find_if(defs.begin(), defs.end(), [&](const auto& d) { return d.m_playerSkillId == msg.skillId; });
                        if (def == defs.end()) return Refuse(req.id, "There is no such talent.");
                        if (const char* why = WhyNotLearnable(acc, *def)) return Refuse(req.id, why);
                      }
                      // The price is worked out only when the account has none for this grade, so
                      // prices set on the account win over the table's. At the highest level
                      // nothing is stored, and the wrapped handler then refuses because the entry
                      // is missing.
                      if (held != records.end() && !acc.train.talentCosts.contains({held->skillId, held->grade})) {
                        auto def = std::find_if(defs.begin(), defs.end(), [&](const auto& d) { return d.m_playerSkillId == held->skillId; });
                        if (def != defs.end())
                          if (auto cost = NextLevelCost(*table, *def, *held)) acc.train.talentCosts[{held->skillId, held->grade}] = *cost;
                      }
                      return inner(s, acc, req);
                    });
}

void UseDevEffortTable(DevServer& server, std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo> table) {
  if (!table) return;
  for (ProtocolId id : {ProtocolId::E_EFFORT_VALUE_ADD_1451, ProtocolId::E_EFFORT_VALUE_UNLOCK_1452,
                        ProtocolId::E_EFFORT_VALUE_RESET_1453}) {
    DevServer::Handler inner = server.HandlerOf(ToInt(id));
    server.SetHandler(ToInt(id), [table, inner](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
      // The table is handed to the account on its first effort request, and an account that
      // already has one keeps it. The shared pointer keeps the table alive for the tier pointers
      // taken from it.
      if (!acc.train.effort) acc.train.effort = table;
      return inner(s, acc, req);
    });
  }
}

void UseDevAptitudeTable(DevServer& server, std::shared_ptr<const LocalDataProto::QVSendInfo> table) {
  if (!table) return;
  // Unused item columns, with an id or count of 0 or less, are skipped, and an item named in two
  // columns is charged for both.
  auto add = [](std::map<int32_t, int32_t>& cost, int32_t item, int32_t count) {
    if (item > 0 && count > 0) cost[item] += count;
  };
  std::map<int32_t, std::map<int32_t, int32_t>> open;
  for (const auto& r : table->m_TianZiUnlockList) {
    if (open.contains(r.m_talentPosition)) continue;  // the first row of a position counts
    auto& cost = open[r.m_talentPosition];
    add(cost, r.m_unlockItem_1, r.m_unlockItemNum_1);
    add(cost, r.m_unlockItem_2, r.m_unlockItemNum_2);
    add(cost, r.m_unlockItem_3, r.m_unlockItemNum_3);
    add(cost, r.m_unlockItem_4, r.m_unlockItemNum_4);
    add(cost, r.m_unlockItem_5, r.m_unlockItemNum_5);
    add(cost, r.m_unlockItem_6, r.m_unlockItemNum_6);
  }
  std::map<std::pair<int32_t, int32_t>, std::map<int32_t, int32_t>> refine;
  for (const auto& r : table->m_TianZiCostList) {
    const std::pair<int32_t, int32_t> key{r.m_talentNum, r.m_lockTalentNum};
    // As with the openings, the first row of a pair of opened and held counts is the one that
    // applies, and later rows with the same pair are ignored.
    if (refine.contains(key)) continue;
    auto& cost = refine[key];
    add(cost, r.m_costItem_1, r.m_costItemNum_1);
    add(cost, r.m_costItem_2, r.m_costItemNum_2);
    add(cost, r.m_costItem_3, r.m_costItemNum_3);
    add(cost, r.m_costItem_4, r.m_costItemNum_4);
  }
  // Only opening and refining read these prices, so the other two aptitude handlers stay
  // unwrapped.
  for (int32_t id : {ToInt(ProtocolId::E_TIANZI_266021), ToInt(ProtocolId::E_TIANZI_266022)}) {
    DevServer::Handler inner = server.HandlerOf(id);
    server.SetHandler(id, [open, refine, inner](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
      // insert leaves existing keys alone, so prices already set on the account stay and only
      // missing ones come from the table. Repeating it on each request therefore changes nothing
      // further.
      acc.train.aptitudeOpenCosts.insert(open.begin(), open.end());
      acc.train.aptitudeRefineCosts.insert(refine.begin(), refine.end());
      return inner(s, acc, req);
    });
  }
}

}  // namespace testkit
