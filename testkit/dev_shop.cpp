// The dev server's shop: the goods list, paid orders (credited only by
// CompletePayment, the channel's confirmation), gold, VIP gifts and level
// rewards, month cards, first-pay tiers, gold and stamina purchases, the
// rankings and the rebate wheel.
#include <algorithm>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "testkit/dev_activity_ing.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// The page decides how goods are paid for and delivered: BuyMoney sells the gold page for
// crystals, while CreditOrderLocked gives crystals for the crystal page and treats goods from the
// other pages as cards.
constexpr int32_t kPageCrystal = 2;
constexpr int32_t kPageGold = 3;
constexpr int32_t kPageCard = 5;
// 30 is the day count a bought card is raised to. 600 is a figure for the client, reported by
// NormalCardDays and not counted down; the lifetime card itself is a flag.
constexpr int32_t kMonthCardDays = 30, kLifetimeCardDays = 600;

// The recharge ranking shows the money paid (cents) since it began: the
// player's own line and his row go up together, and the rows keep their
// order by amount.
protocol::RechargeRankingInfoSC RankingAnswer(const DevShopState& s, int64_t playerId) {
  // Works on a copy, because the paid sum is taken from the ledger again at each request. Adding
  // it to the stored ranking would count the same purchases once more every time.
  protocol::RechargeRankingInfoSC ranking = s.rechargeRanking;
  const int64_t paid = s.ledger.Cents(s.rechargeRankingSinceMs);
  // With nothing paid since the ranking began, the rows go out just as stored, neither sorted nor
  // renumbered.
  if (paid == 0) return ranking;
  ranking.myRecharge += static_cast<float>(paid);
  if (!ranking.rankingInfo) return ranking;
  std::vector<protocol::RechargeRankingItem>& rows = ranking.rankingInfo->items;
  for (protocol::RechargeRankingItem& r : rows)
    if (r.playerId == playerId) r.recharge = ranking.myRecharge;
  // A stable sort leaves rows with equal amounts in their former order. The ranks are then written
  // anew from 1: if the player's stored 100 grows by 250 paid, his row shows 350 and moves ahead
  // of a row with 300.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.recharge > b.recharge; });
  for (size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int32_t>(i) + 1;
  return ranking;
}

protocol::MallPageModel Goods(int32_t id, int32_t page, const char* title, int32_t cost, int32_t drop, bool twice,
                              int32_t card = 0) {
  protocol::MallPageModel g;
  g.mallGoodsId = id;
  g.orderId = id;
  g.displayPage = page;
  g.titleContent = title;
  g.bgPic = "";
  g.costType = page == 3 ? 1 : 0;
  g.costCount = cost;
  g.dropId = drop;
  g.isdouble = twice;
  g.isMonthCard = card;
  return g;
}

const protocol::MallPageModel* FindGoods(const DevShopState& s, int32_t goodsId) {
  auto it = std::find_if(s.goods.begin(), s.goods.end(), [&](const auto& g) { return g.mallGoodsId == goodsId; });
  // The pointer leads into the account's own goods list, so it holds only until that list is
  // changed; null means no goods have this id.
  return it == s.goods.end() ? nullptr : &*it;
}

// The tiers the money paid reaches become claimable.
protocol::FristPayEventSC FirstPay(DevShopState& s) {
  const int64_t paid = DevMoneyPaid(s);
  // A tier's state is 1 while out of reach, 0 when claimable and 2 once ClaimFirstPay has paid it.
  // Only 1 turns to 0 here, so calling this again is harmless and a claimed tier does not reopen.
  // With needs of 600 and 3000 and 1000 paid, the first tier becomes 0 and the second stays 1. The
  // shorter of the two lists sets the end.
  for (size_t i = 0; i < s.firstPay.size() && i < s.firstPayNeed.size(); ++i)
    if (s.firstPay[i] == 1 && paid >= s.firstPayNeed[i]) s.firstPay[i] = 0;
  protocol::FristPayEventSC msg;
  msg.fristpayMoney = static_cast<int32_t>(paid);
  msg.fristpay = s.firstPay;
  msg.fristpayNeedMoney = s.firstPayNeed;
  msg.dropList = s.firstPayDrops;
  return msg;
}

// The crystals a month card of `kind` (1 normal, 2 VIP, 3 lifetime) pays a
// day: its goods' drop in the items table.
int32_t DailyCrystals(const DevShopState& s, const LocalDataProto::QVLocalItemList* items, int32_t kind) {
  // The first goods of the kind decide, and later ones are not looked at. Other items in the drop
  // are skipped; without such goods the answer is 0, which PayMonthCardsLocked takes as nothing to
  // send.
  for (const protocol::MallPageModel& g : s.goods)
    if (g.isMonthCard == kind) {
      int32_t crystals = 0;
      for (const protocol::ItemMsg& i : DevDropItems(items, g.dropId))
        if (i.itemId == kDevCrystal) crystals += i.itemCount;
      return crystals;
    }
  return 0;
}

// The normal card's figure the client reads: above 500 while the lifetime
// card is owned.
int32_t NormalCardDays(const DevShopState& s) { return s.lifetimeCard ? kLifetimeCardDays : s.monthCard; }

protocol::MallInfoSC MallInfo(const DevShopState& s, const LocalDataProto::QVLocalItemList* items) {
  protocol::MallInfoSC msg;
  msg.pageList = s.goods;
  msg.expendList = s.expenses;
  msg.monthcard = NormalCardDays(s);
  msg.vipmonthcard = s.vipMonthCard;
  msg.monthcardnum = DailyCrystals(s, items, 1);
  msg.vipmonthcardnum = DailyCrystals(s, items, 2);
  msg.vipGift = s.vipGifts;
  msg.vipOpenLv = s.vipOpenLv;
  msg.lotteryShow = s.lotteryShows;
  msg.showItemList = s.showcase;
  return msg;
}

protocol::VipAwardSC VipRewards(const DevShopState& s) {
  protocol::VipAwardSC msg;
  for (const auto& [lv, state] : s.vipRewardState) {
    protocol::VipReward r;
    r.vipId = lv;
    r.state = state;
    // A level without listed items still gets its line with its state; its drop is then left unset
    // rather than sent as an empty list.
    if (auto it = s.vipRewardItems.find(lv); it != s.vipRewardItems.end()) r.dropItem.emplace().rewardItems = it->second;
    msg.vipReward.push_back(std::move(r));
  }
  return msg;
}

// The day's counters are the creature service's (recoveries, gold purchases).
protocol::CardDataSC CardData(const DevGameState& game) {
  protocol::CardDataSC msg;
  msg.resumeTimes = game.resumeTimes;
  msg.boughtGoldTimes = game.boughtGoldTimes;
  return msg;
}

template <class T>
bool Read(const ReceivedRequest& req, T& msg) {
  return protocol::Decode(req.body, msg);
}

ScriptReply MallData(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::MallInfoCS ask;
  if (!Read(req, ask)) return Bad(req);
  return One(Frame(ProtocolId::E_RECHARGE_SHOPDATE_MSG_7100, MallInfo(acc.shop, server.creatureTables().items.get())));
}

ScriptReply Order(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CreateOrderCS ask;
  // An undecodable body and an unknown id both end as a null pointer and share one refusal; the
  // lookup does not run on a request that failed to decode.
  const protocol::MallPageModel* goods = Read(req, ask) ? FindGoods(acc.shop, ask.goodsId) : nullptr;
  if (!goods) return Refuse(req, "No such goods.");
  protocol::CreateOrderSC order;
  order.orderId = acc.shop.nextOrderId++;
  order.ext = "pay-data-" + std::to_string(order.orderId);
  // The order keeps the price and the kind as they are now, and RecordPurchaseLocked later books
  // these figures, not those of the goods list at the time of payment. The order starts unpaid,
  // and nothing is credited until the channel confirms it.
  acc.shop.orders[order.orderId] = DevOrder{ask.goodsId, false, goods->costCount,
                                            goods->displayPage == kPageCrystal ? DevPurchaseKind::kCrystals
                                                                               : DevPurchaseKind::kMonthCard};
  return One(Frame(ProtocolId::E_CHARGING_GET_ORDER_ID_1801, order));
}

// A gold card bought for its price in crystals: it brings the gold of the
// drop its card shows, twice while its first-purchase extra is open.
ScriptReply BuyMoney(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::BuyMoneyCS ask;
  if (!Read(req, ask)) return Bad(req);
  // The page is matched as well as the id. Goods priced in money carry their price in the same
  // field, so without this check they could be bought here as if their cents were crystals.
  auto found = std::find_if(acc.shop.goods.begin(), acc.shop.goods.end(),
                            [&](const auto& g) { return g.mallGoodsId == ask.goodsId && g.displayPage == kPageGold; });
  std::vector<protocol::ItemMsg> gold = found == acc.shop.goods.end()
                                            ? std::vector<protocol::ItemMsg>{}
                                            : DevDropItems(server.creatureTables().items.get(), found->dropId);
  // An empty list covers both an unknown id and a drop that holds nothing. This return must stay
  // ahead of the next line, which reads through the iterator and would go past the end of the list
  // otherwise.
  if (gold.empty()) return Refuse(req, "No such goods.");
  protocol::MallPageModel& g = *found;
  if (DevOwned(acc.game, kDevCrystal) < g.costCount) return Refuse(req, DevShortOf(kDevCrystal));
  protocol::BuyMoneySC done;
  // The extra doubles each item of the drop, while the reply's money sums the gold alone. A drop
  // of 5000 gold would bring 10000 at the first purchase and 5000 at the next, since the flag is
  // cleared after the loop.
  for (protocol::ItemMsg& i : gold) {
    if (g.isdouble) i.itemCount *= 2;
    if (i.itemId == kDevGold) done.money += i.itemCount;
  }
  g.isdouble = false;
  // The price joins the gold as a negative count, so one backpack change carries both. The
  // balances in the reply are read after that change has been made and so show what is left.
  gold.insert(gold.begin(), DevItem(kDevCrystal, -g.costCount));
  ScriptFrame change = BackpackChange(acc.game, std::move(gold));
  done.crystal = g.costCount;
  done.nowMoney = acc.game.gold;
  done.nowCrystal = acc.game.crystal;
  return ScriptReply::Frames({std::move(change), Frame(ProtocolId::E_RECHARGE_GOLD_MSG_7102, done)});
}

ScriptReply BuyVipGift(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::BuyVipGiftCS ask;
  if (!Read(req, ask)) return Bad(req);
  auto& gifts = acc.shop.vipGifts;
  auto it = std::find_if(gifts.begin(), gifts.end(), [&](const auto& g) { return g.vipGiftOrder == ask.giftId; });
  if (it == gifts.end() || it->lastBuyTimes < 1) return Refuse(req, "This pack is sold out.");
  if (acc.vipLv < it->vipLvRequire) return Refuse(req, "Your VIP level is too low.");
  if (acc.game.crystal < it->giftAfterPrice) return Refuse(req, "Not enough crystals.");
  // The stock falls only after the checks for stock, VIP level and crystals have passed, so a
  // refused purchase does not use up one of the pack's buys.
  --it->lastBuyTimes;
  std::vector<protocol::ItemMsg> items = {DevItem(kDevCrystal, -it->giftAfterPrice)};
  if (it->dropItems) items.insert(items.end(), it->dropItems->rewardItems.begin(), it->dropItems->rewardItems.end());
  ScriptFrame change = BackpackChange(acc.game, items);
  return ScriptReply::Frames({std::move(change), ScriptFrame::Ok(req.id)});
}

ScriptReply ClaimVipReward(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::VipGetAwardCS ask;
  if (!Read(req, ask)) return Bad(req);
  auto it = acc.shop.vipRewardState.find(ask.vipId);
  // Here 0 means claimable and 1 means claimed. The first-pay tiers use other numbers, where 1 is
  // a tier not yet reached and 2 a claimed one, so the two sets must not be mixed.
  if (it == acc.shop.vipRewardState.end() || it->second != 0 || ask.vipId > acc.vipLv)
    return Refuse(req, "This reward cannot be claimed.");
  // Marked before the items are handed out; a second request for the level then finds 1 and is
  // refused.
  it->second = 1;
  protocol::VipGetAwardSC done;
  done.itemList = acc.shop.vipRewardItems[ask.vipId];
  ScriptFrame change = BackpackChange(acc.game, done.itemList);
  return ScriptReply::Frames({std::move(change), Frame(ProtocolId::E_SHOP_VIP_PACKAGE_6304, done)});
}

ScriptReply ClaimFirstPay(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::FristPayGetAwardCS ask;
  if (!Read(req, ask)) return Bad(req);
  // The index is the tier's place among the needed totals, ascending.
  DevShopState& s = acc.shop;
  // The client's index counts the totals in ascending order, but the stored lists keep their own
  // order, so the index is turned into a total and the total into a stored place. With stored
  // needs of 3000 and 600, index 0 means 600, which is place 1 in the state and drop lists.
  std::vector<int32_t> sorted = s.firstPayNeed;
  std::sort(sorted.begin(), sorted.end());
  if (ask.index < 0 || static_cast<size_t>(ask.index) >= sorted.size())
    return Refuse(req, "No such tier.");
  auto tier = std::find(s.firstPayNeed.begin(), s.firstPayNeed.end(), sorted[static_cast<size_t>(ask.index)]);
  const size_t i = static_cast<size_t>(tier - s.firstPayNeed.begin());
  // The state list may be shorter than the list of totals, so the place is checked against it
  // before it is used.
  if (i >= s.firstPay.size() || s.firstPay[i] != 0) return Refuse(req, "This tier cannot be claimed.");
  s.firstPay[i] = 2;
  protocol::FristPayGetAwardSC done;
  // A tier without a drop entry is still claimed, with an empty award. The refreshed first-pay
  // frame that follows in the answer already shows this tier as 2.
  if (i < s.firstPayDrops.size()) done.award = s.firstPayDrops[i].rewardItems;
  ScriptFrame change = BackpackChange(acc.game, done.award);
  return ScriptReply::Frames({std::move(change), Frame(ProtocolId::E_GET_RECHARGE_MSG_7109, done),
                              Frame(ProtocolId::E_FIRST_PAY_MSG_7108, FirstPay(s))});
}

// The day's n-th gold purchase: its crystals and gold by the gold price
// table, within the VIP level's allowance, as the gold window offers it.
ScriptReply BuyGold(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  const DevEconomy& e = server.economy();
  // A reference to the day's counter, so the increase further down is stored in the account. Price
  // and gold are looked up for the purchase about to be made: after two purchases, the table is
  // asked for number 3.
  int32_t& used = acc.game.boughtGoldTimes;
  const int32_t crystals = e.Vip().GetCostCryStalCount(used + 1), gold = e.Vip().GetBuyGoldNum(used + 1);
  if (used >= e.Allowance(acc.vipLv, QVVipLocalDataMgr::E_VX_BUYGOLD) || gold <= 0)
    return Refuse(req, "No gold purchase is left today.");
  // DevPay gives no frame when the crystals do not suffice. The counter goes up only after a
  // successful payment, so a refused attempt does not move the next one to another price.
  std::optional<ScriptFrame> paid = DevPay(acc.game, {{kDevCrystal, crystals}});
  if (!paid) return Refuse(req, "Not enough crystals.");
  ++used;
  return ScriptReply::Frames({std::move(*paid), BackpackChange(acc.game, {DevItem(kDevGold, gold)}),
                              Frame(ProtocolId::E_CHARACTER_DATA_1400, CardData(acc.game)),
                              Frame(ProtocolId::E_BUY_GOLD_1224, protocol::BuyGoldSC{})});
}

// Fatigue stays within its cap: an offer gives at most the points the cap
// leaves room for, and there is none at the cap.
int32_t TiredOffered(const DevAccount& acc) {
  // With a cap of 100, 80 points held and an offer of 50, this gives 20; with 120 held the room is
  // -20 and the result 0. std::clamp needs its lower bound not to exceed the upper one, so
  // tiredAdd must not be negative.
  return std::clamp(acc.shop.maxTired - acc.game.tired, 0, acc.shop.tiredAdd);
}

ScriptReply TiredInfo(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  // Full fatigue is refused here only while purchases are left. With none left the information
  // goes out as usual and shows 0 remaining.
  if (acc.shop.tiredBuysLeft >= 1 && TiredOffered(acc) < 1) return Refuse(req, "Your fatigue is full.");
  protocol::GetBuyFatigueInfoSC msg;
  msg.remainingBuyTimes = acc.shop.tiredBuysLeft;
  msg.needCrystal = acc.shop.tiredNeedCrystal;
  msg.addFatigue = TiredOffered(acc);
  return One(Frame(ProtocolId::E_GET_TIRED_INFO_9103, msg));
}

ScriptReply BuyTired(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  DevShopState& s = acc.shop;
  // The amount is fixed before the purchase and used for both the change and the reply. Asking
  // TiredOffered again afterwards would give the room left after the points were added.
  const int32_t add = TiredOffered(acc);
  if (add < 1) return Refuse(req, "Your fatigue is full.");
  if (s.tiredBuysLeft < 1) return Refuse(req, "No fatigue purchase is left today.");
  if (acc.game.crystal < s.tiredNeedCrystal) return Refuse(req, "Not enough crystals.");
  --s.tiredBuysLeft;
  // The crystals go and the fatigue (its counter item) grows.
  ScriptFrame change = BackpackChange(acc.game, {DevItem(kDevCrystal, -s.tiredNeedCrystal), DevItem(kDevTired, add)});
  protocol::BugFatigueSC msg;
  msg.addFatigue = add;
  msg.consumedCrystal = s.tiredNeedCrystal;
  msg.remainingBuyTimes = s.tiredBuysLeft;
  return ScriptReply::Frames({std::move(change), Frame(ProtocolId::E_BUY_TIRED_INFO_9104, msg)});
}

// The rebate wheel's winning place (1 to 8) by the places' weights; each
// account's draws follow a sequence of their own.
int32_t DrawRebatePlace(DevShopState& s, int32_t playerId) {
  // A new generator is seeded for each draw from the player id and the draw's number, so no
  // generator state has to be kept. The counter must go up with every draw; otherwise the same
  // seed would give the same place again.
  std::seed_seq seed{static_cast<uint32_t>(playerId), s.rebateDraws++};
  std::mt19937 draw(seed);
  std::vector<int32_t> weights = s.rebateWeights;
  for (int32_t& w : weights) w = std::max(0, w);
  // A discrete distribution needs weights that are not negative and not all zero. Negative ones
  // were raised to 0 above, and a list with nothing but zeros gives place 1 without a draw.
  if (std::all_of(weights.begin(), weights.end(), [](int32_t w) { return w == 0; })) return 1;
  std::discrete_distribution<int32_t> place(weights.begin(), weights.end());
  // The distribution counts from 0 and the wheel from 1. Weights of 0, 3 and 1 give place 2 three
  // times in four, place 3 once in four and place 1 not at all.
  return place(draw) + 1;
}

}  // namespace

protocol::GetVipInfoSC DevVipInfo(const DevServer& server, DevAccount& acc) {
  // The level is worked out anew before it is copied into the answer, which is why the account is
  // passed in changeable form.
  server.economy().SetVipByCrystals(acc);
  protocol::GetVipInfoSC vip;
  vip.vipLv = acc.vipLv;
  vip.vipRate = acc.shop.vipRate;
  vip.vipNeedCrystal = acc.shop.vipNeedCrystal;
  return vip;
}

std::vector<protocol::MallPageModel> DevShopState::SampleGoods() {
  // Each card's drop (items.txtpb) is what the card offers; each crystal
  // tier's first purchase brings it twice.
  return {Goods(3001, 2, "Pouch of Shards", 600, 950001, true),
          Goods(3101, 3, "Coin Purse", 20, 950003, true),
          Goods(3002, 2, "Chest of Shards", 3000, 950002, true),
          Goods(3102, 3, "Coin Sack", 98, 950004, true),
          // A card's drop: the crystals it pays on each day it runs.
          Goods(10654583, kPageCard, "Moon Pass", 2500, 950011, false, 1),
          Goods(200101025, kPageCard, "Evermoon Pass", 9800, 950011, false, 3),
          Goods(10654585, kPageCard, "Star Pass", 4900, 950012, false, 2),
          Goods(3003, 2, "Vault of Shards", 9800, 950005, true)};
}

// Everything grows with the pack's number: pack 2 needs VIP level 2, costs 240 crystals instead of
// 400 and brings 2000 gold. Each pack can be bought twice; BuyVipGift counts lastBuyTimes down and
// leaves giftBuyTimes as it is.
std::vector<protocol::MallVipGiftModel> DevShopState::SampleVipGifts() {
  std::vector<protocol::MallVipGiftModel> gifts;
  for (int32_t order = 1; order <= 3; ++order) {
    protocol::MallVipGiftModel g;
    g.vipGiftOrder = order;
    g.vipLvRequire = order;
    g.vipGiftName = "Patron Bundle " + std::to_string(order);
    g.giftBeforePrice = 200 * order;
    g.giftAfterPrice = 120 * order;
    g.giftBuyTimes = 2;
    g.lastBuyTimes = 2;
    g.vipGiftDrop = 500 + order;
    g.dropItems.emplace().rewardItems = {DevItem(kDevGold, 1000 * order)};
    gifts.push_back(std::move(g));
  }
  return gifts;
}

std::vector<protocol::MallExpendModel> DevShopState::SampleExpenses() {
  std::vector<protocol::MallExpendModel> list;
  // Six rows that cover the combinations: the first two are of type 1 and the rest of type 2,
  // while even rows cost 100 and have free uses with a cooldown and odd rows cost 900 and have
  // none.
  for (int32_t i = 0; i < 6; ++i) {
    protocol::MallExpendModel e;
    e.operationId = 700 + i;
    e.operationDescription = "summon " + std::to_string(i);
    e.expendType = i < 2 ? 1 : 2;
    e.expendCount = i % 2 == 0 ? 100 : 900;
    e.totalFreeTimes = i % 2 == 0 ? 5 : 0;
    e.cooldownTime = i % 2 == 0 ? 600 : 0;
    e.freeCount = i % 2 == 0 ? 1 : 0;
    list.push_back(std::move(e));
  }
  return list;
}

bool DevServer::CompletePayment(int64_t orderId) {
  // CreditOrderLocked works on accounts and queued pushes without locking, so the lock is taken
  // here and held until it returns. An unknown order and one already paid both give false.
  std::lock_guard lock(mutex_);
  for (auto& [name, acc] : accounts_)
    if (acc.shop.orders.contains(orderId)) return CreditOrderLocked(name, acc, orderId);
  return false;
}

bool DevServer::ChannelPaid(const std::string& purchase) {
  // The purchase text is the channel's JSON: the order id and the role
  // (player id) as texts. Order ids count per account, so the role picks
  // among accounts holding the same id; one holder alone is the one.
  const nlohmann::json paid = nlohmann::json::parse(purchase, nullptr, false);
  int64_t orderId = 0, playerId = 0;
  try {
    // The parse above was told not to throw, so broken text becomes a discarded value, and it is
    // this access that throws for it. The same catch takes a missing id, an id that is not text
    // and one that is no number. The role may be absent; playerId then stays 0.
    orderId = std::stoll(paid.at("orderId").get<std::string>());
    if (paid.contains("roleId")) playerId = std::stoll(paid.at("roleId").get<std::string>());
  } catch (const std::exception&) {
    engine::Debug::LogWarning("dev server: the channel's notice names no order");
    return false;
  }
  std::lock_guard lock(mutex_);
  std::vector<std::pair<const std::string*, DevAccount*>> holders;
  for (auto& [name, acc] : accounts_) {
    auto order = acc.shop.orders.find(orderId);
    // Paid orders are passed over, so the holders are the accounts still waiting for payment under
    // this id.
    if (order == acc.shop.orders.end() || order->second.paid) continue;
    if (acc.playerId == playerId) return CreditOrderLocked(name, acc, orderId);
    holders.emplace_back(&name, &acc);
  }
  // If two trainers both wait on order 1 and the role matches neither, nothing is credited, since
  // either choice could be wrong. If just one of them waits, he is credited even without a
  // matching role.
  if (holders.size() != 1) {
    engine::Debug::LogWarning("dev server: the channel's notice names order " + std::to_string(orderId) +
                              ", which " + (holders.empty() ? "no" : "more than one") + " trainer awaits");
    return false;
  }
  return CreditOrderLocked(*holders[0].first, *holders[0].second, orderId);
}

// Pays what the running cards owe for today and appends the frames to the caller's list. The
// caller must hold the lock. A second call on the same server day adds nothing, because each card
// remembers the day it was last paid.
void DevServer::PayMonthCardsLocked(DevAccount& acc, std::vector<ScriptFrame>& frames) {
  DevShopState& s = acc.shop;
  const int64_t today = DevLedger::DayOf(DateMsLocked());
  auto pay = [&](int32_t& days, int64_t& paidDay, int32_t kind) {
    // Each server day that began since the last pay is one day of the card
    // gone (the lifetime card never runs out).
    if (kind != 3 && paidDay != DevLedger::kAlways && paidDay < today)
      days = static_cast<int32_t>(std::max<int64_t>(0, days - (today - paidDay)));
    // With 30 days left, last paid on day 100 and today day 103, the card drops to 27 and pays
    // once, for today; the days between are used up without pay. A fresh card skips the
    // subtraction, pays on its first day at 30 and on its thirtieth at 1, and stops when it
    // reaches 0.
    if (days <= 0 || paidDay >= today) return;
    // The day is noted even when the card's goods yield no crystals, in which case no frame is
    // added.
    paidDay = today;
    const int32_t crystals = DailyCrystals(s, creatures_.items.get(), kind);
    if (crystals > 0) frames.push_back(BackpackChange(acc.game, {DevItem(kDevCrystal, crystals)}));
  };
  pay(s.monthCard, s.monthCardPaidDay, 1);
  pay(s.vipMonthCard, s.vipMonthCardPaidDay, 2);
  // The lifetime card has no day count, so a local 1 or 0 stands in for the reference that pay
  // expects. Kind 3 is left out of the countdown, and the local is dropped afterwards.
  int32_t lifetime = s.lifetimeCard ? 1 : 0;
  pay(lifetime, s.lifetimeCardPaidDay, 3);
}

// Takes the payment channel's notice in fixed steps: read it, check its signature, look for an
// earlier credit, then credit. Nothing in the purchase text is acted on before the signature
// holds. The status tells the outcome: 400 for an unreadable notice, 403 for a wrong signature,
// 404 for no waiting order and 200 for a credited one, whether now or before.
ScriptReply DevServer::ChannelNotice(const ReceivedRequest& req) {
  auto answer = [](int status, std::string text) {
    ScriptReply reply;
    reply.httpStatus = status;
    reply.raw = std::move(text);
    return reply;
  };
  const std::optional<sdk::PaidNotice> notice = sdk::ReadNotice(req.rawBody);
  if (!notice) {
    engine::Debug::LogError("dev server: refused a channel notice: it is no signed purchase");
    return answer(400, "refused");
  }
  std::string key;
  {
    std::lock_guard lock(mutex_);
    // The key is copied under the lock, so the signature can be checked without holding up the
    // server's other work.
    key = channelKey_;
  }
  if (!sdk::PurchaseSigned(key, notice->purchase, notice->sign)) {
    engine::Debug::LogError("dev server: refused a channel notice: its signature does not hold (another key, or "
                            "not from the channel)");
    return answer(403, "refused");
  }
  // A channel sends its notice again until it is taken: an order credited
  // already is taken without a second credit.
  const nlohmann::json paid = nlohmann::json::parse(notice->purchase, nullptr, false);
  // The type checks replace exceptions here: text that is no object, or an id that is not a
  // string, gives an empty order. That equals no id written as a number, so the search below finds
  // nothing and ChannelPaid refuses the notice.
  const std::string order = paid.is_object() && paid.contains("orderId") && paid["orderId"].is_string()
                                ? paid["orderId"].get<std::string>()
                                : std::string();
  {
    // This lock must end with its block, because ChannelPaid takes the same mutex for itself.
    std::lock_guard lock(mutex_);
    for (const auto& [name, acc] : accounts_)
      for (const auto& [id, o] : acc.shop.orders)
        if (o.paid && std::to_string(id) == order) {
          engine::Debug::LogWarning("dev server: the channel's notice of order " + order + " came again; credited once");
          return answer(200, "credited already");
        }
  }
  if (ChannelPaid(notice->purchase)) return answer(200, "credited");
  engine::Debug::LogError("dev server: refused a channel notice: it names no order awaiting payment");
  return answer(404, "refused");
}

// The stored figure is a base to which the ledger's sum is added. A purchase is written to the
// ledger alone; adding it to the base as well would count it twice. DevMoneyPaid follows the same
// rule in cents.
int64_t DevCrystalsBought(const DevShopState& s) { return s.crystalsBought + s.ledger.Crystals(); }

int64_t DevMoneyPaid(const DevShopState& s) { return s.paidTotal + s.ledger.Cents(); }

// The crystals passed in are those bought, without a bonus, and 0 for goods that bring none; such
// a purchase still counts as money paid. The entry goes into the ledger before the VIP level is
// set, so the level can take it into account.
void DevServer::RecordPurchaseLocked(DevAccount& acc, const DevOrder& order, int32_t crystals) {
  acc.shop.ledger.purchases.push_back(DevPurchase{order.cents, crystals, DateMsLocked(), order.kind});
  economy_.SetVipByCrystals(acc);
}

// Queues what a purchase changed in the recharge displays. The caller must take the earlier
// activity states before it books the purchase; taken later, they would equal the new ones and no
// change would be found.
void DevServer::QueueRechargeFiguresLocked(const std::string& name, DevAccount& acc,
                                           const protocol::GetActivityStateSC& before) {
  std::vector<ScriptFrame>& queue = pushes_[name];
  // Told only when a tier comes within reach: the city opens the first
  // recharge's window on every such notice.
  const std::vector<int32_t> reached = acc.shop.firstPay;
  // FirstPay alters the account's tier states in place, which is why a copy was taken first.
  // Comparing with the live list would find no difference.
  if (protocol::FristPayEventSC first = FirstPay(acc.shop); first.fristpay != reached)
    queue.push_back(Frame(ProtocolId::E_FIRST_PAY_MSG_7108, first));
  const protocol::GetActivityStateSC after = DevActivityStates(acc.activityIng, acc.shop.ledger, DateMsLocked());
  for (size_t i = 0; i < after.activityState.size() && i < before.activityState.size(); ++i) {
    const protocol::ActivityState& a = after.activityState[i];
    const protocol::ActivityState& b = before.activityState[i];
    // The two lists are compared place by place, so both must list the activities in the same
    // order. Each one whose progress or award state moved gets a frame of its own; the others are
    // left out.
    if (a.progress == b.progress && a.awardState == b.awardState) continue;
    protocol::UpdateActivityStateSC update;
    update.activityState.emplace(a);
    queue.push_back(Frame(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6503, update));
  }
}

// Turns one confirmed order into its goods, its ledger entry and the pushes that tell the client.
// The caller must hold the lock. The order matters throughout: the old activity states are read
// first, the purchase is booked before any frame that shows the VIP level, and the recharge
// figures are compared last. False means nothing was credited.
bool DevServer::CreditOrderLocked(const std::string& name, DevAccount& acc, int64_t orderId) {
  DevShopState& s = acc.shop;
  auto order = s.orders.find(orderId);
  if (order == s.orders.end()) return false;
  if (order->second.paid) return false;  // one credit per order
  const protocol::GetActivityStateSC before = DevActivityStates(acc.activityIng, s.ledger, DateMsLocked());
  auto goods = std::find_if(s.goods.begin(), s.goods.end(),
                            [&](const auto& g) { return g.mallGoodsId == order->second.goodsId; });
  if (goods == s.goods.end()) {
    // Goods outside the shop's list are offered to the registered creditors in turn, and the first
    // to accept ends the search. The order is marked paid only then; if none accepts, it stays
    // open and a later notice can try again.
    for (const PaidGoods& credit : paidGoods_)
      if (credit(*this, acc, orderId, order->second.goodsId)) {
        order->second.paid = true;
        RecordPurchaseLocked(acc, order->second, 0);
        QueueRechargeFiguresLocked(name, acc, before);
        return true;
      }
    return false;
  }
  order->second.paid = true;
  std::vector<ScriptFrame>& queue = pushes_[name];
  if (goods->displayPage == kPageCrystal) {
    // A crystal card brings the crystals of the drop its card shows, twice
    // at its first purchase while the goods list offers that.
    int32_t bought = 0;
    for (const protocol::ItemMsg& i : DevDropItems(creatureTables().items.get(), goods->dropId))
      if (i.itemId == kDevCrystal) bought += i.itemCount;
    // A drop of 600 crystals gives 1200 while the double offer stands, yet 600 is what enters the
    // ledger. The offer is read here and cleared on the next line, so the order of the two must
    // stay.
    const int32_t crystals = bought * (goods->isdouble ? 2 : 1);
    goods->isdouble = false;
    // The VIP level and the recharge activities count the crystals bought,
    // not a double offer's bonus.
    RecordPurchaseLocked(acc, order->second, bought);
    queue.push_back(BackpackChange(acc.game, {DevItem(kDevCrystal, crystals)}));
    // Built after the purchase was recorded, because vipLv may have risen through it.
    protocol::PrepaidSC paid;
    paid.crystal = crystals;
    paid.vipLv = acc.vipLv;
    paid.vipRate = s.vipRate;
    paid.vipNeedCrystal = s.vipNeedCrystal;
    queue.push_back(Frame(ProtocolId::E_RECHARGE_DIAMOND_MSG_7101, paid));
    if (s.rebateWheel) {
      // The offer is filled in on a copy, so the stored wheel keeps its own figures for the next
      // recharge. Without weights the stored getIndex stands as the winning place.
      protocol::RebatingRotaryTableSC wheel = *s.rebateWheel;
      wheel.recharge = static_cast<float>(goods->costCount);  // in cents, as the price
      // The winning place is drawn with the offer: the whole percent its
      // place reads, of the crystals recharged (not a double offer's bonus),
      // is what the spin's grant pays.
      if (!s.rebateWeights.empty()) wheel.getIndex = DrawRebatePlace(s, acc.playerId);
      // A new recharge replaces the rebate of an earlier offer that was not spun, rather than
      // adding to it; a winning place with a rate of 1 or less leaves nothing due.
      s.rebateDue = 0;
      for (const protocol::RatioInfo& r : wheel.ratios)
        if (r.index == wheel.getIndex && r.rate > 1) {
          // Both steps drop fractions. A rate of 1.375 gives 37.5 and so 37 percent, and 600
          // crystals bought then give 600 * 37 / 100 = 222.
          const int32_t percent = static_cast<int32_t>((r.rate - 1.0f) * 100.0f);
          s.rebateDue = bought * percent / 100;
        }
      queue.push_back(Frame(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7156, wheel));
    }
  } else {
    RecordPurchaseLocked(acc, order->second, 0);
    // Each card is a state of its own: the reply's kind is 0 normal, 1
    // lifetime, 2 VIP; a card bought while it does not run pays from today on.
    protocol::BugMonthCardSC card;
    if (goods->isMonthCard == 3) {
      // The pay day is reset only when the card was not owned. Resetting it for an owner would let
      // today's crystals be paid a second time by the call further down.
      if (!s.lifetimeCard) s.lifetimeCardPaidDay = DevLedger::kAlways;
      s.lifetimeCard = true;
      card.monthCardType = 1;
    } else {
      const bool vip = goods->isMonthCard == 2;
      int32_t& days = vip ? s.vipMonthCard : s.monthCard;
      // This test must come before the days are raised, since afterwards the card would look as if
      // it had been running. For a running card the last pay day is kept, so buying it again does
      // not pay today twice.
      if (days <= 0) (vip ? s.vipMonthCardPaidDay : s.monthCardPaidDay) = DevLedger::kAlways;
      // A purchase fills the card up and does not add to it: 12 days left become 30, not 42.
      days = std::max(days, kMonthCardDays);
      card.monthCardType = vip ? 2 : 0;
    }
    // A buyer of the normal card who owns the lifetime card is told 600 here, not the normal
    // card's own day count.
    card.monthCardDay = card.monthCardType == 2 ? s.vipMonthCard : NormalCardDays(s);
    queue.push_back(Frame(ProtocolId::E_RECHARGE_MONTHCARD_MSG_7105, card));
    PayMonthCardsLocked(acc, queue);  // today's crystals come with the card
  }
  // The finish notice is queued behind the frames that deliver the goods, so the client learns of
  // the goods first.
  protocol::OrderFinishSC finished;
  finished.orderId = orderId;
  finished.goodsId = goods->mallGoodsId;
  queue.push_back(Frame(ProtocolId::E_PURCHASE_NOTIFY_1804, finished));
  QueueRechargeFiguresLocked(name, acc, before);
  return true;
}

// Eight places numbered from 1, matching what DrawRebatePlace returns. The getIndex given here is
// what a recharge offers as long as the account has no rebate weights; with weights the drawn
// place takes over.
protocol::RebatingRotaryTableSC DevShopState::SampleRebateWheel(int32_t getIndex) {
  protocol::RebatingRotaryTableSC wheel;
  wheel.num = 1;
  wheel.getIndex = getIndex;
  for (int32_t i = 1; i <= 8; ++i) {
    protocol::RatioInfo& r = wheel.ratios.emplace_back();
    r.index = i;
    r.rate = 1.0f + 0.125f * static_cast<float>(i);  // 12 % to 100 %, exact in single precision
  }
  return wheel;
}

std::vector<int64_t> DevServer::Orders(const std::string& account) const {
  std::lock_guard lock(mutex_);
  // The ids are copied while the lock is held, so the caller can use the list freely afterwards.
  // An unknown account gives an empty list.
  std::vector<int64_t> ids;
  if (auto it = accounts_.find(account); it != accounts_.end())
    for (const auto& [id, order] : it->second.shop.orders) ids.push_back(id);
  return ids;
}

// ---- item shops: adventurer and VIP ----

namespace {

protocol::ShopItem* FindSlot(std::vector<protocol::ShopItem>& goods, int32_t id) {
  auto it = std::find_if(goods.begin(), goods.end(), [&](const protocol::ShopItem& g) { return g.id == id; });
  // The pointer is changeable on purpose: the buy handlers lower or clear the slot's stock through
  // it. Null means no slot has the id.
  return it == goods.end() ? nullptr : &*it;
}

protocol::AdventurerShopSC AdventurerList(const DevShopState& s) {
  protocol::AdventurerShopSC msg;
  msg.itmes = s.adventurerGoods;
  return msg;
}

protocol::VipShopSC VipList(const DevShopState& s) {
  protocol::VipShopSC msg;
  msg.itmes = s.vipGoods;
  msg.refreshTimes = s.vipRefreshTimes;
  msg.remainingTime = s.vipRemainingTime;
  return msg;
}

protocol::PvpShopSC PvpList(const DevShopState& s) {
  protocol::PvpShopSC msg;
  msg.itmes = s.pvpGoods;
  msg.refreshTimes = s.pvpRefreshTimes;
  msg.remainingRefreshTime = s.pvpRemainingTime;
  return msg;
}

// A row buys its count of the item at the unit price its total shows (price
// times count); a cell's confirmation (no count) buys the whole slot at the
// discounted price its price label shows, and the slot is then sold out. The
// price goes and the items come in one backpack change before the reply.
ScriptReply BuyAdventurerGoods(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::BuyItemCS ask;
  if (!Read(req, ask)) return Bad(req);
  protocol::ShopItem* slot = FindSlot(acc.shop.adventurerGoods, ask.id);
  if (!slot) return Refuse(req, "No such goods.");
  if (slot->num < 1) return Refuse(req, "Sold out.");
  if (ask.num < 0 || ask.num > 99) return Refuse(req, "Choose from 1 to 99.");
  const bool wholeSlot = ask.num == 0;
  const int32_t count = wholeSlot ? slot->num : ask.num;
  // The product is formed in 64 bits, since a price of 30,000,000 times 99 does not fit into 32.
  // For a slot of 5 at price 110 and discounted price 90, a row of 3 costs 330, while the whole
  // slot costs 90.
  const int64_t price = wholeSlot ? int64_t{slot->discountPrice} : int64_t{slot->price} * count;
  const bool gold = slot->payType == 1;
  const int32_t currency = gold ? kDevGold : kDevCrystal;
  // The price is narrowed to 32 bits further down, after this test has refused a negative one and
  // one above the balance.
  if (price < 0 || (gold ? acc.game.gold : acc.game.crystal) < price)
    return Refuse(req, gold ? "Not enough gold." : "Not enough crystals.");
  // The purchase is logged as asked, so a whole slot appears with the number 0. Only that kind of
  // purchase empties the slot; a row leaves the stock as it was. The count was taken earlier and
  // is not affected by the clearing.
  acc.shop.adventurerBuys.emplace_back(ask.id, ask.num);
  if (wholeSlot) slot->num = 0;
  ScriptFrame change =
      BackpackChange(acc.game, {DevItem(currency, -static_cast<int32_t>(price)), DevItem(slot->itemId, count)});
  return server.Reply(acc, Frame(ProtocolId::E_BUY_RISKER_ITEM_MSG_1122, protocol::BuyItemSC{}), {std::move(change)});
}

// Each refresh reply carries the new list after it.
void InstallItemShopHandlers(std::map<int32_t, DevServer::Handler>& h) {
  h[ToInt(ProtocolId::E_RISKER_SHOP_MSG_1121)] = [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_RISKER_SHOP_MSG_1121, AdventurerList(acc.shop)));
  };
  h[ToInt(ProtocolId::E_BUY_RISKER_ITEM_MSG_1122)] = BuyAdventurerGoods;
  h[ToInt(ProtocolId::E_UPDATE_ADVENTURE_SHOPPING_LIST_ITEM_1123)] = [](DevServer&, DevAccount& acc,
                                                                      const ReceivedRequest&) {
    ++acc.shop.adventurerRefreshes;
    return ScriptReply::Frames(
        {Frame(ProtocolId::E_UPDATE_ADVENTURE_SHOPPING_LIST_ITEM_1123, protocol::RefreshAdventurerShopSC{}),
         Frame(ProtocolId::E_RISKER_SHOP_MSG_1121, AdventurerList(acc.shop))});
  };
  h[ToInt(ProtocolId::E_VIP_SHOP_MSG_1231)] = [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_VIP_SHOP_MSG_1231, VipList(acc.shop)));
  };
  h[ToInt(ProtocolId::E_BUY_VIP_ITEM_1232)] = [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    protocol::VipShopBuyCS ask;
    if (!Read(req, ask)) return Bad(req);
    protocol::ShopItem* slot = FindSlot(acc.shop.vipGoods, ask.id);
    if (!slot || slot->num == 0) return Refuse(req, "sold out");
    if (acc.vipLv < slot->vipLevelRequire) return Refuse(req, "VIP level too low");
    // DevSellSlot gives no frame when the trainer is short of the slot's currency. The purchase is
    // logged after that check, so vipBuys holds successful ones only.
    std::optional<ScriptFrame> sold = DevSellSlot(acc.game, *slot, DevSlotCurrency(*slot));
    if (!sold) return Refuse(req, DevShortOf(DevSlotCurrency(*slot)));
    acc.shop.vipBuys.push_back(ask.id);
    return server.Reply(acc, Frame(ProtocolId::E_BUY_VIP_ITEM_1232, protocol::VipShopBuySC{}), {std::move(*sold)});
  };
  // The renewal its own count-down has come to is free; one the player asks
  // for before costs the VIP price of its number, in crystals.
  h[ToInt(ProtocolId::E_UPDATE_VIP_SHOP_1233)] = [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    DevShopState& s = acc.shop;
    // The list is passed as a function and not as a finished frame, so it is built at the moment
    // Renew calls it and not before. The reference it captures is to the account's shop, which
    // outlives the call.
    return server.economy().Renew(
        acc, req.id,
        {s.vipRemainingTime, s.vipRefreshTimes, s.vipRemainingAfterRefresh, QVVipLocalDataMgr::E_VIPSHOP,
         QVVipLocalDataMgr::E_VIPSHOP, kDevCrystal},
        Frame(ProtocolId::E_UPDATE_VIP_SHOP_1233, protocol::VipShopRefreshSC{}),
        [&s] { return Frame(ProtocolId::E_VIP_SHOP_MSG_1231, VipList(s)); });
  };
  h[ToInt(ProtocolId::E_GET_REAL_PVP_SHOP_1612)] = [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_GET_REAL_PVP_SHOP_1612, PvpList(acc.shop)));
  };
  // Priced as the shop's dialog offers it: the zodiac column, in duel medals.
  h[ToInt(ProtocolId::E_REFRESH_SHOP_MSG_1613)] = [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    DevShopState& s = acc.shop;
    return server.economy().Renew(
        acc, req.id,
        {s.pvpRemainingTime, s.pvpRefreshTimes, 3600, QVVipLocalDataMgr::E_REAL_PVP_SHOP, QVVipLocalDataMgr::E_ZODIACSHOP,
         kDevMedals},
        ScriptFrame::Ok(req.id), [&s] { return Frame(ProtocolId::E_GET_REAL_PVP_SHOP_1612, PvpList(s)); });
  };
  h[ToInt(ProtocolId::E_BUY_ITEM_MSG_1614)] = [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    protocol::PvpShopBuyItemCS ask;
    if (!Read(req, ask)) return Bad(req);
    // The request names an item and not a slot. Empty slots are skipped in the search, so when two
    // slots hold the same item, the second is sold after the first has run out.
    auto it = std::find_if(acc.shop.pvpGoods.begin(), acc.shop.pvpGoods.end(),
                           [&](const protocol::ShopItem& g) { return g.itemId == ask.itemId && g.num > 0; });
    if (it == acc.shop.pvpGoods.end()) return Refuse(req, "sold out");
    std::optional<ScriptFrame> sold = DevSellSlot(acc.game, *it, kDevMedals);
    if (!sold) return Refuse(req, DevShortOf(kDevMedals));
    acc.shop.pvpBuys.push_back(ask.itemId);
    return server.Reply(acc, ScriptFrame::Ok(req.id), {std::move(*sold)});
  };
  h[ToInt(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7120)] = [](DevServer& s, DevAccount& acc, const ReceivedRequest&) {
    protocol::TurntableInfoSC& w = acc.shop.wheel;
    w.crystalSurplus = acc.game.crystal;  // the crystals the trainer holds, as the server keeps them
    // The running time is set at the first request and then kept: it began a day before and ends
    // wheelSecondsLeft from now. Setting it at each request would push the end away every time the
    // wheel is opened.
    if (w.overTime == 0) {
      const int64_t now = s.DateMsLocked() / 1000;
      w.startTime = static_cast<int32_t>(now - 86400);
      w.overTime = static_cast<int32_t>(now + acc.shop.wheelSecondsLeft);
    }
    // A wheel of recharges shows the money paid while it runs.
    protocol::TurntableInfoSC answer = w;
    // The money paid is added to a copy, as the ledger is summed afresh for each answer and the
    // stored total would otherwise grow with every look. The start is in seconds and the ledger
    // works in milliseconds; it is widened before the multiplication, which would overflow 32
    // bits.
    if (w.turntableType == 1 || w.turntableType == 2)
      answer.totalNum += static_cast<int32_t>(acc.shop.ledger.Cents(int64_t{w.startTime} * 1000));
    return One(Frame(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7120, answer));
  };
  h[ToInt(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7121)] = [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7121, acc.shop.wheelRanking));
  };
  h[ToInt(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7123)] = [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    protocol::TurntableInfoSC& w = acc.shop.wheel;
    if (w.countSurplus <= 0) return Refuse(req, "no spin left");
    if (acc.game.crystal < w.crystalNeed) return Refuse(req, "not enough crystals");
    --w.countSurplus;
    ++acc.shop.wheelSpins;
    // The price goes before the spin's own frame (which shows the crystals
    // left); the prize comes after it.
    ScriptFrame price = BackpackChange(acc.game, {DevItem(kDevCrystal, -w.crystalNeed)});
    // Read between the two changes, so the figure is the balance after the price and before the
    // prize. With 100 crystals held and a price of 10 the spin shows 90, even if the prize is
    // crystals too.
    w.crystalSurplus = acc.game.crystal;
    ScriptFrame prize = BackpackChange(acc.game, {acc.shop.wheelPrize});
    protocol::TurntableSC spin;
    spin.itemMsg.emplace(acc.shop.wheelPrize);
    spin.countSurplus = w.countSurplus;
    spin.crystalSurplus = w.crystalSurplus;
    return ScriptReply::Frames({std::move(price), Frame(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7123, spin), std::move(prize),
                                Frame(ProtocolId::E_MARQUEE_CONTENT_MSG_5006,
                                      DevWheelNotice(acc.playerName,
                                                     DevWonText(server.creatureTables().items.get(), {acc.shop.wheelPrize})))});
  };
}

}  // namespace

std::vector<protocol::ShopItem> DevShopState::SampleItemGoods(int32_t firstId, int n) {
  std::vector<protocol::ShopItem> goods;
  // The values cycle so that a short list shows every case: row 8 holds item 40002 at 180,
  // discounted to 160, paid in gold and open from VIP level 0, while row 9 is paid in crystals.
  for (int i = 0; i < n; ++i) {
    protocol::ShopItem g;
    g.id = firstId + i;
    g.itemId = 40001 + i % 7;
    g.num = 5;
    g.price = 100 + 10 * i;
    g.discountPrice = 80 + 10 * i;
    g.payType = i % 2 == 0 ? 1 : 2;
    g.vipLevelRequire = i % 4;
    goods.push_back(g);
  }
  return goods;
}

protocol::TurntableInfoSC DevShopState::SampleWheel(int slots) {
  protocol::TurntableInfoSC w;
  w.countSurplus = 3;
  w.crystalSurplus = 100;
  w.crystalNeed = 10;
  // Even places hold gold and odd ones medicine: the first four are 100 gold, one of item 40002,
  // 300 gold and two of item 40004.
  for (int i = 0; i < slots; ++i) {
    protocol::ItemMsg prize;
    prize.itemId = i % 2 == 0 ? kDevGold : 40001 + i % 7;  // the sample has seven medicines
    prize.itemCount = i % 2 == 0 ? 100 * (i + 1) : (i + 1) / 2;  // gold by the hundred, medicines a few
    w.itemAwardList.push_back(prize);
  }
  w.turntableType = 1;
  w.showRank = 0;
  w.totalNum = 500;
  w.turntableRule = "Spin to win.\\nOne prize a spin.";
  w.playerRank = 0;
  return w;
}

protocol::GetNoticeSC DevWheelNotice(const std::string& name, const std::string& text) {
  protocol::GetNoticeSC msg;
  protocol::NoticeMsg& n = msg.noticeMsgs.emplace_back();
  n.msg = name + "," + text;
  n.msgTime = 0;
  n.msgType = 100;
  n.loopCount = 1;
  return msg;
}

void DevServer::InstallShopHandlers() {
  // Later registrations under the same number replace earlier ones, so a handler set directly
  // below wins over one these two calls installed.
  InstallItemShopHandlers(handlers_);
  InstallDevShopMore(*this);
  handlers_[ToInt(ProtocolId::E_RECHARGE_SHOPDATE_MSG_7100)] = MallData;
  handlers_[ToInt(ProtocolId::E_RECHARGE_Vip_MSG_7401)] = [](DevServer& server, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_RECHARGE_Vip_MSG_7401, DevVipInfo(server, acc)));
  };
  handlers_[ToInt(ProtocolId::E_CHARGING_GET_ORDER_ID_1801)] = Order;
  // Verifying an order credits nothing: it succeeds only once the channel has
  // confirmed the payment (CompletePayment, ChannelPaid).
  handlers_[ToInt(ProtocolId::E_CHARGING_AUTH_REQ_1803)] = [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::VerifyOrderCS ask;
    if (!Read(req, ask)) return Refuse(req, "No such order.");
    auto order = acc.shop.orders.find(ask.orderId);
    if (order == acc.shop.orders.end()) return Refuse(req, "No such order.");
    // The order stays as it is in either case, so the client may ask again until the payment has
    // been confirmed.
    if (!order->second.paid) return Refuse(req, "The payment is not confirmed yet.");
    return One(ScriptFrame::Ok(req.id));
  };
  handlers_[ToInt(ProtocolId::E_RECHARGE_GOLD_MSG_7102)] = BuyMoney;
  handlers_[ToInt(ProtocolId::E_RECHARGE_MONTHCARD_MSG_7105)] = [](DevServer&, DevAccount& acc,
                                                                   const ReceivedRequest& req) {
    protocol::BugMonthCardCS ask;
    Read(req, ask);
    protocol::BugMonthCardSC card;
    card.monthCardType = ask.type;
    // This request only reports the days a card has; CreditOrderLocked is what starts or refills
    // one.
    card.monthCardDay = ask.type == 2 ? acc.shop.vipMonthCard : NormalCardDays(acc.shop);
    return One(Frame(ProtocolId::E_RECHARGE_MONTHCARD_MSG_7105, card));
  };
  handlers_[ToInt(ProtocolId::E_SHOP_VIP_BUYPACKAGE_7402)] = BuyVipGift;
  handlers_[ToInt(ProtocolId::E_SHOP_VIP_PACKAGE_6303)] = [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_SHOP_VIP_PACKAGE_6303, VipRewards(acc.shop)));
  };
  handlers_[ToInt(ProtocolId::E_SHOP_VIP_PACKAGE_6304)] = ClaimVipReward;
  handlers_[ToInt(ProtocolId::E_FIRST_PAY_MSG_7108)] = [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_FIRST_PAY_MSG_7108, FirstPay(acc.shop)));
  };
  handlers_[ToInt(ProtocolId::E_GET_RECHARGE_MSG_7109)] = ClaimFirstPay;
  // The first-pay state, and the VIP level gifts when the account has any,
  // come unasked after the login data.
  Handler login = handlers_[ToInt(ProtocolId::E_READ_PLAYER_ALL_DATA_1005)];
  handlers_[ToInt(ProtocolId::E_READ_PLAYER_ALL_DATA_1005)] = [login](DevServer& server, DevAccount& acc,
                                                                      const ReceivedRequest& req) {
    ScriptReply reply = login ? login(server, acc, req) : One(ScriptFrame::Ok(req.id));
    reply.frames.push_back(Frame(ProtocolId::E_FIRST_PAY_MSG_7108, FirstPay(acc.shop)));
    if (!acc.shop.vipRewardState.empty())
      reply.frames.push_back(Frame(ProtocolId::E_SHOP_VIP_PACKAGE_6303, VipRewards(acc.shop)));
    return reply;
  };
  handlers_[ToInt(ProtocolId::E_BUY_GOLD_1224)] = BuyGold;
  handlers_[ToInt(ProtocolId::E_CHARACTER_DATA_1400)] = [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_CHARACTER_DATA_1400, CardData(acc.game)));
  };
  handlers_[ToInt(ProtocolId::E_GET_TIRED_DATA_9102)] = [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    // Seconds to the next fatigue point on the server's clock; none at the cap.
    protocol::RecoverFatigueSC msg;
    msg.remainingRecoverTime = acc.game.tired < acc.shop.maxTired ? acc.shop.tiredCountTime : 0;
    return One(Frame(ProtocolId::E_GET_TIRED_DATA_9102, msg));
  };
  handlers_[ToInt(ProtocolId::E_GET_TIRED_INFO_9103)] = TiredInfo;
  handlers_[ToInt(ProtocolId::E_BUY_TIRED_INFO_9104)] = BuyTired;
  handlers_[ToInt(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7150)] = [](DevServer&, DevAccount& acc,
                                                                      const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7150, RankingAnswer(acc.shop, acc.playerId)));
  };
  handlers_[ToInt(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7153)] = [](DevServer&, DevAccount& acc,
                                                                      const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7153, acc.shop.consumeRanking));
  };
  handlers_[ToInt(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7157)] = [](DevServer&, DevAccount& acc,
                                                                      const ReceivedRequest& req) {
    protocol::TurnRebatingRotaryTableCS ask;
    if (!Read(req, ask)) return Bad(req);
    ++acc.shop.rebateGrants;
    // The rebate of the offered spin, paid once, in the same answer.
    std::vector<ScriptFrame> frames;
    // The amount was fixed when the recharge was credited, so the spin draws nothing itself. It is
    // cleared right after, and a repeated request is still answered and counted but brings no
    // crystals.
    if (acc.shop.rebateDue > 0) frames.push_back(BackpackChange(acc.game, {DevItem(kDevCrystal, acc.shop.rebateDue)}));
    acc.shop.rebateDue = 0;
    frames.push_back(Frame(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7157, protocol::TurnRebatingRotaryTableSC{}));
    return ScriptReply::Frames(std::move(frames));
  };
}

}  // namespace testkit
