/*
 * Answers the creature exchange requests out of one account's own state. A handler that spends
 * creatures or items makes its checks first and changes `acc.game` afterwards, so a refused
 * request costs none of them; its answer then carries the new creature or the backpack change as
 * extra frames. The personality exchange takes two messages: ResetExchange stores a proposal in
 * `acc.exchange`, and Confirm settles and clears it. InstallDevExchange has to run after the base
 * login handler is set, because it wraps that handler to append the offers.
 */
#include "testkit/dev_exchange.h"

#include <algorithm>

#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

// Of these ids, 1401, 7002 and 2100 are sent beside an answer and get no handler here; 1005 is
// wrapped, and the others are requests answered below.
constexpr int32_t E_CHARACTER_SUMMON_1408 = 1408;
constexpr int32_t E_GET_CHARACTER_LIST_1401 = 1401;
constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;
constexpr int32_t E_READ_PLAYER_ALL_DATA_1005 = 1005;
constexpr int32_t E_GET_EXCHANGE_INFO_2100 = 2100;
constexpr int32_t E_ORDINARY_EXCHANGE_2101 = 2101;
constexpr int32_t E_RESET_EXCHANGE_2102 = 2102;
constexpr int32_t E_REFRESH_EXCHANGE_2103 = 2103;
constexpr int32_t E_SUPPLICATION_2104 = 2104;
constexpr int32_t E_EXCHANGE_CONFIRM_2105 = 2105;
constexpr int32_t E_SHINNING_EXC_DATA_2110 = 2110;
constexpr int32_t E_SHINNING_EXC_DO_EXC_2111 = 2111;
// The backpack item Pray counts and spends.
constexpr int32_t kSupplication = 101700001;

// `isAdd` is true for a creature the account has just gained and false for an owned one that
// changed, as after Confirm.
ScriptFrame Cards(const std::vector<protocol::Card>& cards, bool isAdd) {
  protocol::GetCardsSC msg;
  msg.cards = cards;
  msg.isAdd = isAdd;
  return Frame(E_GET_CHARACTER_LIST_1401, msg);
}

// The pointer leads into `game.creatures`, so it must not be used once a creature has been added
// or dropped. Null when the id is not owned.
protocol::Card* Owned(DevGameState& game, int64_t id) {
  auto it = std::find_if(game.creatures.begin(), game.creatures.end(), [&](const protocol::Card& c) { return c.id == id; });
  return it == game.creatures.end() ? nullptr : &*it;
}

// An id that is not owned changes nothing. Erasing moves the later creatures, so pointers from
// Owned are stale afterwards.
void Drop(DevGameState& game, int64_t id) {
  game.creatures.erase(std::remove_if(game.creatures.begin(), game.creatures.end(),
                                      [&](const protocol::Card& c) { return c.id == id; }),
                       game.creatures.end());
}

// Null for a type outside 1 to 3. The box itself may also be empty, which is why callers test both
// `offer` and `*offer`.
wire::Box<protocol::staticExchangeItem>* Offer(protocol::exchangeInfo& info, int32_t type) {
  switch (type) {
    case 1: return &info.cardType1Items;
    case 2: return &info.cardType2Items;
    case 3: return &info.cardType3Items;
    default: return nullptr;
  }
}

// Hands out the configured species in a circle: with three targets, calls 0, 1, 2 and 3 give the
// first, second, third and first again. Without a list the caller's present species stays. Whole
// and single refreshes share the one counter.
int32_t NextTarget(DevExchangeState& ex, int32_t fallback) {
  if (ex.refreshTargets.empty()) return fallback;
  return ex.refreshTargets[ex.nextRefresh++ % ex.refreshTargets.size()];
}

ScriptReply Summon(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SummonCardCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req, "bad request");
  auto rule = acc.exchange.summons.find(msg.cardModelId);
  if (rule == acc.exchange.summons.end()) return Refuse(req, "That creature cannot be summoned.");
  const auto [itemId, need] = rule->second;
  if (acc.game.Count(itemId) < need) return Refuse(req, "Not enough pieces.");
  // One message with a negative amount serves twice: it is applied to the account and sent to the
  // client, so both sides make the same change.
  const protocol::ItemMsg spent = DevItem(itemId, -need);
  acc.game.Apply(spent);
  protocol::UpdataItemMsgSC items;
  items.itemList = {spent};
  const protocol::Card card = DevGiveCreature(acc.game, msg.cardModelId, server.creatureTables());
  return server.Reply(acc, ScriptFrame::Ok(req.id),
                      {Frame(E_UPDATE_BACKPACK_7002, items), Cards({card}, true)});
}

// Four distinct owned creatures in, one of the configured species out.
ScriptReply Ordinary(DevServer& server, DevAccount& acc, const ReceivedRequest& req, const protocol::ordinaryExchangeCS& msg) {
  if (msg.petIds.size() != 4) return Refuse(req, "bad request");
  for (size_t i = 0; i < msg.petIds.size(); ++i) {
    if (!Owned(acc.game, msg.petIds[i])) return Refuse(req, "You have no such creature.");
    // Comparing with the earlier ids alone is enough to find a duplicate, since each pair comes up
    // once.
    for (size_t j = 0; j < i; ++j)
      if (msg.petIds[i] == msg.petIds[j]) return Refuse(req, "One creature cannot be given twice.");
  }
  // Has to stand before the drops: with no species configured, the four creatures would be gone
  // for nothing.
  if (acc.exchange.ordinaryGives == 0) return Refuse(req, "Nothing to exchange for.");
  for (int64_t id : msg.petIds) Drop(acc.game, id);
  const protocol::Card got = DevGiveCreature(acc.game, acc.exchange.ordinaryGives, server.creatureTables());
  protocol::ordinaryExchangeSC reply;
  reply.getPetId = got.id;
  // An ordinary exchange reports the breedings left but does not use one up.
  reply.shiningLeftTimes = acc.exchange.info.shiningLeftTimes;
  return server.Reply(acc, Frame(req.id, reply), {Cards({got}, true)});
}

ScriptReply Breed(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ordinaryExchangeCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req, "bad request");
  if (msg.type == 1) return Ordinary(server, acc, req, msg);
  if (msg.type != 2 || msg.petIds.size() != 2) return Refuse(req, "bad request");
  // Recorded ahead of the ownership and pair checks, so refused pairs show up in `breedings` too.
  acc.exchange.breedings.push_back(msg.petIds);
  protocol::Card* a = Owned(acc.game, msg.petIds[0]);
  protocol::Card* b = Owned(acc.game, msg.petIds[1]);
  if (!a || !b) return Refuse(req, "You have no such creature.");
  // Same species and different gender. This also refuses one id sent twice, as a creature's gender
  // equals itself.
  if (a->cardId != b->cardId || a->gender == b->gender) return Refuse(req, "These two cannot breed.");
  if (acc.exchange.info.shiningLeftTimes <= 0) return Refuse(req, "No breedings left today.");
  // Copied out now, because the drops below invalidate `a` and `b`.
  const int32_t species = a->cardId;
  Drop(acc.game, msg.petIds[0]);
  Drop(acc.game, msg.petIds[1]);
  const protocol::Card child = DevGiveCreature(acc.game, species, server.creatureTables());
  protocol::ordinaryExchangeSC reply;
  reply.getPetId = child.id;
  // Counts down before the value is sent: with 3 left, the reply says 2.
  reply.shiningLeftTimes = --acc.exchange.info.shiningLeftTimes;
  return server.Reply(acc, Frame(req.id, reply), {Cards({child}, true)});
}

ScriptReply ResetExchange(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::staticExchangeCS msg;
  if (!protocol::Decode(req.body, msg) || msg.petIds.size() != 3) return Refuse(req, "bad request");
  for (size_t i = 0; i < 3; ++i) {
    if (!Owned(acc.game, msg.petIds[i])) return Refuse(req, "You have no such creature.");
    for (size_t j = 0; j < i; ++j)
      if (msg.petIds[i] == msg.petIds[j]) return Refuse(req, "One creature cannot stand in two places.");
  }
  // Nothing is spent yet. The three creatures wait for Confirm, and a new request replaces an
  // unanswered one.
  acc.exchange.pendingReset = msg.petIds;
  // The proposed personality is stored with them, so changing `nextPersonalityId` in the meantime
  // does not alter what the player was shown.
  acc.exchange.pendingPersonalityId = acc.exchange.nextPersonalityId;
  protocol::staticExchangeSC reply;
  reply.getPetId = msg.petIds[0];
  reply.newPersonalityId = acc.exchange.nextPersonalityId;
  return ScriptReply::Frames({Frame(req.id, reply)});
}

ScriptReply Confirm(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::staticExchangeConfirmCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req, "bad request");
  DevExchangeState& ex = acc.exchange;
  if (ex.pendingReset.size() != 3) return Refuse(req, "No exchange is waiting.");
  protocol::Card* kept = Owned(acc.game, ex.pendingReset[0]);
  if (!kept) return Refuse(req, "You have no such creature.");
  // A zero `getPetId` leaves the old personality in place. The creatures of places 2 and 3 are
  // spent with either answer.
  if (msg.getPetId != 0) kept->personalityId = ex.pendingPersonalityId;
  // Copied before the drops, which may move the kept creature inside the vector.
  const protocol::Card changed = *kept;
  Drop(acc.game, ex.pendingReset[1]);
  Drop(acc.game, ex.pendingReset[2]);
  ex.pendingReset.clear();
  protocol::staticExchangeConfirmSC reply;
  reply.getPetId = msg.getPetId != 0 ? changed.id : 0;
  return server.Reply(acc, Frame(req.id, reply), {Cards({changed}, false)});
}

ScriptReply Refreshed(const ReceivedRequest& req, const protocol::staticExchangeItem& item) {
  protocol::staticExchangeRefreshSC reply;
  reply.cardTypeItems.emplace(item);
  reply.typeId = item.type;
  return ScriptReply::Frames({Frame(req.id, reply)});
}

ScriptReply Refresh(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::staticExchangeRefreshCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req, "bad request");
  auto* offer = Offer(acc.exchange.info, msg.typeId);
  if (!offer || !*offer) return Refuse(req, "No such offer.");
  protocol::staticExchangeItem& item = **offer;
  // Type 2 changes one place of the offer; any other type changes its target.
  if (msg.type == 2) {
    const size_t place = static_cast<size_t>(msg.singleTypeId);
    // Place 0 cannot be refreshed singly. A negative place becomes a huge `size_t` in the cast and
    // is refused by the upper bound.
    if (place < 1 || place >= item.cardIds.size()) return Refuse(req, "No such place.");
    item.cardIds[place] = NextTarget(acc.exchange, item.cardIds[place]);
  } else if (msg.replaceCardId != 0) {
    item.targetId = msg.replaceCardId;  // the full-energy choice spends the energy
    item.staticChangeEnergy = 0;
  } else {
    // A plain refresh takes the next target and gains energy: with the default of 1, three of them
    // add 3.
    item.targetId = NextTarget(acc.exchange, item.targetId);
    item.staticChangeEnergy += acc.exchange.energyPerRefresh;
  }
  return Refreshed(req, item);
}

ScriptReply Pray(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PraystaticExRefreshCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req, "bad request");
  auto* offer = Offer(acc.exchange.info, msg.typeId);
  if (!offer || !*offer) return Refuse(req, "No such offer.");
  if (acc.game.Count(kSupplication) < acc.exchange.prayCost) return Refuse(req, "Not enough supplication points.");
  const protocol::ItemMsg spent = DevItem(kSupplication, -acc.exchange.prayCost);
  acc.game.Apply(spent);
  protocol::UpdataItemMsgSC items;
  items.itemList = {spent};
  (*offer)->targetId = msg.replaceCardId;
  ScriptReply own = Refreshed(req, **offer);
  // Refreshed builds a single frame; it is taken out here so that the backpack change can go along
  // with it.
  return server.Reply(acc, own.frames.front(), {Frame(E_UPDATE_BACKPACK_7002, items)});
}

ScriptReply ShiningList(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  // Kept raw and undecoded, so the exact bytes of each request can be looked at later.
  acc.exchange.shiningListBodies.push_back(req.body);
  protocol::BlinkExchangeListSC reply;
  reply.blinks = acc.exchange.blinks;
  return ScriptReply::Frames({Frame(req.id, reply)});
}

ScriptReply Shining(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::BlinkExchangeCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req, "bad request");
  auto offer = std::find_if(acc.exchange.blinks.begin(), acc.exchange.blinks.end(),
                            [&](const protocol::BlinkExchangeItem& b) { return b.blinkCardId == msg.blinkCardId; });
  if (offer == acc.exchange.blinks.end()) return Refuse(req, "No such offer.");
  const protocol::Card* a = Owned(acc.game, msg.petId1);
  const protocol::Card* b = Owned(acc.game, msg.petId2);
  if (!a || !b || msg.petId1 == msg.petId2) return Refuse(req, "You have no such creature.");
  // The order counts: `petId1` must be the first source species and `petId2` the second.
  if (a->cardId != offer->sourceCardId1 || b->cardId != offer->sourceCardId2) return Refuse(req, "Wrong materials.");
  Drop(acc.game, msg.petId1);
  Drop(acc.game, msg.petId2);
  const protocol::Card shining = DevGiveCreature(acc.game, msg.blinkCardId, server.creatureTables());
  protocol::BlinkExchangeSC reply;
  reply.getPetId = shining.id;
  return server.Reply(acc, Frame(req.id, reply), {Cards({shining}, true)});
}

}  // namespace

void InstallDevExchange(DevServer& server) {
  server.SetHandler(E_CHARACTER_SUMMON_1408, Summon);
  server.SetHandler(E_ORDINARY_EXCHANGE_2101, Breed);
  server.SetHandler(E_RESET_EXCHANGE_2102, ResetExchange);
  server.SetHandler(E_REFRESH_EXCHANGE_2103, Refresh);
  server.SetHandler(E_SUPPLICATION_2104, Pray);
  server.SetHandler(E_EXCHANGE_CONFIRM_2105, Confirm);
  server.SetHandler(E_SHINNING_EXC_DATA_2110, ShiningList);
  server.SetHandler(E_SHINNING_EXC_DO_EXC_2111, Shining);
  // The login data brings the exchange record (the breedings left, the offers).
  DevServer::Handler login = server.HandlerOf(E_READ_PLAYER_ALL_DATA_1005);
  // `login` is captured by value because the local variable is gone when the handler runs. If no
  // login handler was set, a bare Ok takes its place in front of the 2100 frame.
  server.SetHandler(E_READ_PLAYER_ALL_DATA_1005,
                    [login](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
                      ScriptReply reply = login ? login(s, acc, req) : ScriptReply::Frames({ScriptFrame::Ok(req.id)});
                      reply.frames.push_back(Frame(E_GET_EXCHANGE_INFO_2100, acc.exchange.info));
                      return reply;
                    });
}

}  // namespace testkit
