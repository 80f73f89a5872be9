// The dev server's timed training, characteristics and characteristic study,
// on the centre's clock (DevCentreState::nowMs) that tests move.

#include <algorithm>
#include <limits>
#include <string>

#include "client/config/creature_lookup.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_centre.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// The pointer leads into the game's own creature list, so writes through it change the stored
// creature, and it holds only while that list is neither grown nor shrunk. Null means the account
// has no creature of that id, and callers test for it before use.
protocol::Card* Owned(DevGameState& game, int64_t id) {
  auto it = std::find_if(game.creatures.begin(), game.creatures.end(), [&](const protocol::Card& c) { return c.id == id; });
  return it == game.creatures.end() ? nullptr : &*it;
}

// Experience per second at a slot level. Levels count from 1 while the list counts from 0, so
// level 1 reads entry 0. Level 0, a slot not opened yet, and levels past the list earn nothing
// instead of reading outside it.
int64_t RateOf(const DevCentreState& centre, int32_t level) {
  return level >= 1 && level <= static_cast<int32_t>(centre.expPerSecond.size()) ? centre.expPerSecond[level - 1] : 0;
}

// Finds the stored slot, not a copy with the clock applied: its exp holds only what was banked,
// and DevTrainingSlotsNow adds the time since. Null when no slot has that id.
protocol::TrainingItem* Slot(DevCentreState& centre, int32_t id) {
  auto it = std::find_if(centre.trainings.begin(), centre.trainings.end(),
                         [&](const protocol::TrainingItem& t) { return t.itemId == id; });
  return it == centre.trainings.end() ? nullptr : &*it;
}

// Adds experience as levels by the table, never past the trainer's level.
void Grow(const DevCentreState& centre, int32_t trainerLevel, protocol::Card& card, int64_t gained) {
  // Summed in 64 bits, since a long stay can gain more than the card's 32-bit field holds.
  // Example: level 5 needs 100, level 6 needs 200, the trainer is level 6. A creature at level 5
  // with 50 that gains 400 has 450, pays 100 to reach level 6 with 350, and stops there with 200.
  int64_t exp = card.exp + gained;
  while (true) {
    auto need = centre.levelNeed.find(card.level);
    // A level without an entry in the table ends the growth too, and the creature keeps its whole
    // remainder there.
    if (need == centre.levelNeed.end() || exp < need->second) break;
    if (card.level >= trainerLevel) {
      // At the trainer's level the bar is left exactly full and the surplus is dropped. The
      // creature does not rise later by itself: the next Grow after the trainer has levelled
      // carries it over.
      exp = need->second;
      break;
    }
    exp -= need->second;
    ++card.level;
  }
  // Where the table has no entry for the level the sum has no upper bound from the loop, so it is
  // capped before it is narrowed.
  card.exp = static_cast<int32_t>(std::min<int64_t>(exp, INT32_MAX));
}

// Answers with the slots as they stand at the clock's present time, so callers change the slots
// first and call this last. The frames in data go along with the answer.
ScriptReply Slots(DevServer& server, DevAccount& acc, const ReceivedRequest& req, std::vector<ScriptFrame> data) {
  protocol::GetTrainingsSC msg;
  msg.items = DevTrainingSlotsNow(acc.centre);
  return server.Reply(acc, Frame(req.id, msg), std::move(data));
}

// One request carries four actions by type: 1 puts a creature into a slot, 2 pays out its gain and
// takes it out, 3 pays out and leaves it training, 4 pays out every occupied slot at once.
ScriptReply Train(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::StartTrainingPetCS ask;
  if (!protocol::Decode(req.body, ask) || ask.type < 1 || ask.type > 4) return Refuse(req, "bad request");
  DevCentreState& centre = acc.centre;
  // Settles one slot: its creature takes what it gained, the slot restarts.
  auto settle = [&](protocol::TrainingItem& slot, std::vector<protocol::Card>& changed) {
    // The stored slot lacks what was earned since its start time, so the gain is read from the
    // clocked copy. This must come before the exp and the start time are reset below, or the gain
    // would be lost.
    const std::vector<protocol::TrainingItem> now = DevTrainingSlotsNow(centre);
    auto it = std::find_if(now.begin(), now.end(), [&](auto& t) { return t.itemId == slot.itemId; });
    if (protocol::Card* c = Owned(acc.game, slot.petId)) {
      Grow(centre, acc.level, *c, it == now.end() ? 0 : it->exp);
      // Copied after Grow, so the frame built from this list shows the new level and experience.
      changed.push_back(*c);
    }
    slot.exp = 0;
    centre.trainingSince[slot.itemId] = centre.nowMs;
  };
  std::vector<protocol::Card> changed;
  if (ask.type == 4) {
    for (protocol::TrainingItem& slot : centre.trainings)
      if (slot.petId != 0) settle(slot, changed);
    // With no creature settled there is no card frame to send, and the answer is the slot list
    // alone.
    return Slots(server, acc, req, changed.empty() ? std::vector<ScriptFrame>{} : std::vector{DevCentreCards(changed)});
  }
  protocol::TrainingItem* slot = Slot(centre, ask.itemId);
  // Type 4 has returned by now; the other types name one slot, which must exist and have been
  // opened by RaiseSlot, which takes it from level 0 to 1.
  if (!slot || slot->level < 1) return Refuse(req, "That slot is not open.");
  if (ask.type == 1) {
    if (slot->petId != 0) return Refuse(req, "That slot is busy.");
    if (!Owned(acc.game, ask.petId)) return Refuse(req, "You have no such creature.");
    // The game's list of creatures in training spans all slots, so this keeps one creature from
    // earning in two of them. Type 1 adds to the list and type 2 removes from it; both must stay
    // in step with the slots' petId.
    auto& busy = acc.game.training;
    if (std::find(busy.begin(), busy.end(), ask.petId) != busy.end()) return Refuse(req, "That creature trains already.");
    slot->petId = ask.petId;
    slot->exp = 0;
    // The start time is written together with petId. Without it the slot would count from an
    // earlier occupant's start time, or earn nothing if it had none.
    centre.trainingSince[slot->itemId] = centre.nowMs;
    busy.push_back(ask.petId);
    return Slots(server, acc, req, {});
  }
  // The zero test is needed besides the comparison: a request with creature id 0 would otherwise
  // match an empty slot.
  if (slot->petId == 0 || slot->petId != ask.petId) return Refuse(req, "No such creature trains there.");
  settle(*slot, changed);
  if (ask.type == 2) {
    // The creature leaves the busy list before petId is cleared, as the slot is where its id is
    // read from.
    std::erase(acc.game.training, slot->petId);
    slot->petId = 0;
  }
  return Slots(server, acc, req, {DevCentreCards(changed)});
}

// Opens a slot at level 0 or raises an open one by a level; both are the same step with a
// different price. The top level is the length of the rate list, so RateOf has an entry for each
// level reached here.
ScriptReply RaiseSlot(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::UpgradeTrainingCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::TrainingItem* slot = Slot(acc.centre, ask.itemId);
  if (!slot) return Refuse(req, "No such slot.");
  if (slot->level >= static_cast<int32_t>(acc.centre.expPerSecond.size()))
    return Refuse(req, "The slot is at its top level.");
  const auto unlock = acc.centre.unlockCost.find(slot->itemId);
  // Opening takes the slot's own unlock price if it has one. Otherwise the cost list is indexed by
  // the present level, before the raise: going from level 2 to 3 costs entry 2, the third. A level
  // past the list is free.
  const int32_t price = slot->level == 0 && unlock != acc.centre.unlockCost.end() ? unlock->second
                        : slot->level < static_cast<int32_t>(acc.centre.raiseCost.size())
                            ? acc.centre.raiseCost[slot->level]
                            : 0;
  if (acc.game.crystal < price) return Refuse(req, "Not enough crystals.");
  // Must run before the level goes up. Example: 100 seconds at 2 a second bank 200 into the slot,
  // then the start time moves to now. Otherwise those 100 seconds would be counted again at the
  // new rate.
  if (slot->petId != 0) {  // what it gained so far keeps its rate
    for (const auto& t : DevTrainingSlotsNow(acc.centre))
      if (t.itemId == slot->itemId) slot->exp = t.exp;
    acc.centre.trainingSince[slot->itemId] = acc.centre.nowMs;
  }
  ++slot->level;
  std::vector<ScriptFrame> data;
  if (price > 0) data.push_back(DevCentreItemChange(acc.game, {DevItem(kDevCrystal, -price)}));
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(data));
}

// ---- characteristics ----

ScriptReply Activate(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ActivateFeatureCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::Card* c = Owned(acc.game, ask.petId);
  if (!c) return Refuse(req, "You have no such creature.");
  // A second id other than 0 decides the slot, and featureId is then ignored. The stone is looked
  // up from whichever id was chosen.
  const bool second = ask.secondCharacteristicId != 0;
  const int32_t feature = second ? ask.secondCharacteristicId : ask.featureId;
  auto stone = acc.centre.stoneOf.find(feature);
  if (stone == acc.centre.stoneOf.end()) return Refuse(req, "No such characteristic.");
  if (second && !c->isSecondCharacteristicOpen) return Refuse(req, "The second slot is locked.");
  if (acc.game.Count(stone->second) < 1) return Refuse(req, "You have no such stone.");
  (second ? c->secondCharacteristicId : c->characteristicId) = feature;
  // The card is copied into its frame after the characteristic was written, so the client receives
  // the new one.
  std::vector<ScriptFrame> data = {DevCentreCards({*c}), DevCentreItemChange(acc.game, {DevItem(stone->second, -1)})};
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(data));
}

// Gold and crystals are kept as fields of the game, not as backpack items, so they are compared
// apart from Count. An empty price can always be paid.
bool CanPay(const DevGameState& game, const std::vector<protocol::ItemMsg>& price) {
  return std::all_of(price.begin(), price.end(), [&](const protocol::ItemMsg& p) {
    return (p.itemId == kDevGold ? game.gold : p.itemId == kDevCrystal ? game.crystal : game.Count(p.itemId)) >= p.itemCount;
  });
}

// Prices are held as positive counts, while an item change takes what is spent as negative ones.
std::vector<protocol::ItemMsg> Negated(std::vector<protocol::ItemMsg> items) {
  for (auto& i : items) i.itemCount = -i.itemCount;
  return items;
}

ScriptReply UnlockSecond(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::UnlockSecondCharacteristicCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::Card* c = Owned(acc.game, ask.petId);
  if (!c) return Refuse(req, "You have no such creature.");
  if (c->isSecondCharacteristicOpen) return Refuse(req, "The second slot is open already.");
  // The account's own price, else the unlock row of the creature's species the window shows.
  std::vector<protocol::ItemMsg> price = acc.centre.secondSlotPrice;
  const auto* table = server.speciesTable();
  if (const auto* species = table ? ConfigLookup::FindSpecies(*table, c->cardId) : nullptr; species && price.empty()) {
    if (species->m_secondCharacteristic < 1) return Refuse(req, "That creature has no second slot.");
    price = DevSecondSlotTablePrice(*table, c->cardId);
  }
  if (!CanPay(acc.game, price)) return Refuse(req, "Not enough to pay.");
  c->isSecondCharacteristicOpen = true;
  std::vector<ScriptFrame> data = {DevCentreCards({*c})};
  if (!price.empty()) data.push_back(DevCentreItemChange(acc.game, Negated(price)));
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(data));
}

ScriptReply Break(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::DecomposeFeatureCS ask;
  if (!protocol::Decode(req.body, ask) || ask.num < 1) return Refuse(req, "bad request");
  auto per = acc.centre.piecesPerStone.find(ask.stoneItemId);
  if (per == acc.centre.piecesPerStone.end()) return Refuse(req, "That is no stone.");
  if (acc.game.Count(ask.stoneItemId) < ask.num) return Refuse(req, "You have too few of those stones.");
  // Multiplied in 64 bits, as two 32-bit counts can overflow. The limit is compared by
  // subtraction: with 2147483600 pieces held there is room for 47, so 3 stones at 10 pieces pass
  // with 30 and 5 stones are refused with 50.
  const int64_t pieces = int64_t{ask.num} * per->second;
  if (pieces > std::numeric_limits<int32_t>::max() - int64_t{acc.game.Count(acc.centre.pieceId)})
    return Refuse(req, "That is more pieces than a backpack holds.");
  return server.Reply(acc, ScriptFrame::Ok(req.id),
                      {DevCentreItemChange(acc.game, {DevItem(ask.stoneItemId, -ask.num),
                                                      DevItem(acc.centre.pieceId, static_cast<int32_t>(pieces))})});
}

// Makes one stone per request. Pieces are required by the table; a stone without a gold entry
// costs no gold.
ScriptReply Combine(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SyntheticFeaturnCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  auto pieces = acc.centre.piecesToMake.find(ask.stoneItemId);
  if (pieces == acc.centre.piecesToMake.end()) return Refuse(req, "That is no stone.");
  const int32_t gold = acc.centre.goldToMake.contains(ask.stoneItemId) ? acc.centre.goldToMake.at(ask.stoneItemId) : 0;
  if (acc.game.Count(acc.centre.pieceId) < pieces->second) return Refuse(req, "Too few pieces.");
  if (acc.game.gold < gold) return Refuse(req, "Not enough gold.");
  std::vector<protocol::ItemMsg> change = {DevItem(acc.centre.pieceId, -pieces->second), DevItem(ask.stoneItemId, 1)};
  if (gold > 0) change.push_back(DevItem(kDevGold, -gold));
  return server.Reply(acc, ScriptFrame::Ok(req.id), {DevCentreItemChange(acc.game, change)});
}

// ---- study ----

protocol::RoughTrainingColumn* Column(DevCentreState& centre, int32_t id) {
  auto it = std::find_if(centre.columns.begin(), centre.columns.end(),
                         [&](const protocol::RoughTrainingColumn& c) { return c.itemId == id; });
  return it == centre.columns.end() ? nullptr : &*it;
}

// Length of a study in milliseconds, the clock's unit: 2 hours give 7200000. A material without an
// entry gives 0.
int64_t StudyMs(const DevCentreState& centre, int32_t material) {
  auto h = centre.studyHours.find(material);
  return h == centre.studyHours.end() ? 0 : int64_t{h->second} * 3600 * 1000;
}

// The columns with their run time by the clock, capped at the study's length.
std::vector<protocol::RoughTrainingColumn> ColumnsNow(const DevCentreState& centre) {
  std::vector<protocol::RoughTrainingColumn> out = centre.columns;
  for (auto& c : out) {
    // Set before empty columns are skipped, so each column carries the clock's time.
    c.nowTime = centre.nowMs;
    if (c.roughId == 0) continue;
    auto since = centre.studySince.find(c.itemId);
    const int64_t run = since == centre.studySince.end() ? 0 : centre.nowMs - since->second;
    // A finished study stays at exactly its full length however long it waits, which Collect
    // relies on. The hours must not be negative, as clamp needs its upper bound at or above 0.
    c.trainingTime = std::clamp<int64_t>(run, 0, StudyMs(centre, c.roughId));
  }
  return out;
}

ScriptReply StudyList(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::RoughTrainingColumnListSC msg;
  // Run times are worked out for the answer only; nothing is stored, so asking again changes
  // nothing.
  msg.columns = ColumnsNow(acc.centre);
  msg.hasTrainingTimes = acc.centre.studiesBegun;
  return ScriptReply::Frames({Frame(req.id, msg)});
}

ScriptReply UnlockColumn(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::UnlockRoughTrainingColumnCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::RoughTrainingColumn* col = Column(acc.centre, ask.itemId);
  if (!col || col->level >= 1) return Refuse(req, "That column cannot be bought.");
  if (acc.game.crystal < acc.centre.columnPrice) return Refuse(req, "Not enough crystals.");
  // Raised before ColumnsNow copies the columns, so the answer shows the column open.
  col->level = 1;
  protocol::UnlockRoughTrainingColumnSC msg;
  msg.columns = ColumnsNow(acc.centre);
  std::vector<ScriptFrame> data;
  if (acc.centre.columnPrice > 0) data.push_back(DevCentreItemChange(acc.game, {DevItem(kDevCrystal, -acc.centre.columnPrice)}));
  return server.Reply(acc, Frame(req.id, msg), std::move(data));
}

ScriptReply BeginStudy(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::StartRoughTrainingCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::RoughTrainingColumn* col = Column(acc.centre, ask.itemId);
  // A column must be bought and empty. A study that is finished but not collected still holds its
  // roughId, so it blocks a new one.
  if (!col || col->level < 1 || col->roughId != 0) return Refuse(req, "That column is not free.");
  if (!acc.centre.studyHours.contains(ask.roughId)) return Refuse(req, "That cannot be studied.");
  if (acc.game.Count(ask.roughId) < 1) return Refuse(req, "You have none of that.");
  col->roughId = ask.roughId;
  // Set before the columns are copied for the answer, so the new study is shown with a run time of
  // 0.
  acc.centre.studySince[col->itemId] = acc.centre.nowMs;
  ++acc.centre.studiesBegun;
  protocol::StartRoughTrainingSC msg;
  msg.columns = ColumnsNow(acc.centre);
  msg.hasTrainingTimes = acc.centre.studiesBegun;
  return server.Reply(acc, Frame(req.id, msg),
                      {DevCentreItemChange(acc.game, {DevItem(ask.roughId, -1)})});
}

ScriptReply FinishEarly(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::TrainingByTakeAShortcutCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::RoughTrainingColumn* col = Column(acc.centre, ask.itemId);
  if (!col || col->roughId == 0) return Refuse(req, "Nothing is studied there.");
  int64_t runMs = 0;
  for (const auto& c : ColumnsNow(acc.centre))
    if (c.itemId == col->itemId) runMs = c.trainingTime;
  // Example: a study of one hour that has run 3538000 ms has 62 seconds left, which round up to 2
  // minutes; at 5 crystals a minute that costs 10. A finished study has 0 left and costs nothing.
  const int64_t left = (StudyMs(acc.centre, col->roughId) - runMs) / 1000;
  const int64_t minutes = left / 60 + (left % 60 > 0 ? 1 : 0);
  // A minute costs at least one crystal, even where the account's price is 0.
  const int64_t price = minutes * std::max(acc.centre.minutePrice, 1);
  if (acc.game.crystal < price) return Refuse(req, "Not enough crystals.");
  // Moves the start back by the whole length, so the run time equals it at once. The stone is not
  // handed out here: the column stays occupied until Collect.
  acc.centre.studySince[col->itemId] = acc.centre.nowMs - StudyMs(acc.centre, col->roughId);
  protocol::TrainingByTakeAShortcutSC msg;
  msg.columns = ColumnsNow(acc.centre);
  std::vector<ScriptFrame> data;
  if (price > 0) data.push_back(DevCentreItemChange(acc.game, {DevItem(kDevCrystal, static_cast<int32_t>(-price))}));
  return server.Reply(acc, Frame(req.id, msg), std::move(data));
}

ScriptReply Collect(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetFeatureStoneCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::RoughTrainingColumn* col = Column(acc.centre, ask.itemId);
  if (!col || col->roughId == 0) return Refuse(req, "Nothing is studied there.");
  // The run time is capped at the study's length, so anything below it means unfinished, and
  // equality is enough to collect.
  for (const auto& c : ColumnsNow(acc.centre))
    if (c.itemId == col->itemId && c.trainingTime < StudyMs(acc.centre, col->roughId))
      return Refuse(req, "The study is not finished.");
  // Looked up before roughId is cleared, since that is the key. A material without a stone gives
  // 0: the column is freed and no item change is sent.
  const int32_t stone = acc.centre.studyStone.contains(col->roughId) ? acc.centre.studyStone.at(col->roughId) : 0;
  col->roughId = 0;
  // ColumnsNow passes over empty columns without touching their run time, so the stored value is
  // what the client would see; it is cleared here along with the study.
  col->trainingTime = 0;
  acc.centre.studySince.erase(col->itemId);
  protocol::GetFeatureStoneSC msg;
  msg.columns = ColumnsNow(acc.centre);
  msg.stoneId = stone;
  std::vector<ScriptFrame> data;
  if (stone != 0) data.push_back(DevCentreItemChange(acc.game, {DevItem(stone, 1)}));
  return server.Reply(acc, Frame(req.id, msg), std::move(data));
}

}  // namespace

// Works on a copy: banked exp plus whole seconds since the start time, times the rate of the
// slot's level. Example: 2500 ms at 3 a second add 6 to the exp. An occupied slot without a start
// time adds nothing, and a clock set back before the start counts as 0 seconds.
std::vector<protocol::TrainingItem> DevTrainingSlotsNow(const DevCentreState& centre) {
  std::vector<protocol::TrainingItem> out = centre.trainings;
  for (auto& t : out) {
    if (t.petId == 0) continue;
    auto since = centre.trainingSince.find(t.itemId);
    const int64_t seconds = since == centre.trainingSince.end() ? 0 : (centre.nowMs - since->second) / 1000;
    t.exp += std::max<int64_t>(seconds, 0) * RateOf(centre, t.level);
  }
  return out;
}

void InstallDevTrainingCentre(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_ELF_CENTER_1682), Train);
  server.SetHandler(ToInt(ProtocolId::E_ELF_CENTER_1683), RaiseSlot);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9501), Activate);
  server.SetHandler(ToInt(ProtocolId::E_UNLOCK_SECOND_CHARACTERISTIC_95011), UnlockSecond);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9507), Break);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9508), Combine);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9500), StudyList);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9502), UnlockColumn);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9503), BeginStudy);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9504), FinishEarly);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9506), Collect);
}

// Empty when the species has no row or its unlock id has no cost row, which UnlockSecond treats as
// free.
std::vector<protocol::ItemMsg> DevSecondSlotTablePrice(const LocalDataProto::QVLocalCharacterList& species,
                                                       int32_t cardId) {
  std::vector<protocol::ItemMsg> price;
  const auto* row = ConfigLookup::FindSpecies(species, cardId);
  if (const auto* cost = row ? ConfigLookup::FindCharacteristicUnlockCost(species, row->m_characteristicUnlockId) : nullptr)
    for (const auto& item : cost->mCostItemList) price.push_back(DevItem(item.mItemId, item.mNum));
  return price;
}

}  // namespace testkit
