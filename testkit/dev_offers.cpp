// The dev server's paid offers and lucky wheel (see dev_offers.h). Every
// state change is the server's: the client only ever learns it from a reply
// or a push.
#include "testkit/dev_offers.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "client/protocol/codec.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

// Message ids; a reply mostly carries the id of its request. 1804, 5006, 7002 and 7162 are only
// sent from here, while 1005 and 1801 may already have handlers, which InstallDevOffers wraps.
constexpr int32_t kLoginData = 1005, kOrder = 1801, kOrderDone = 1804, kBackpack = 7002, kNotices = 5006;
constexpr int32_t kGiftPacks = 7112, kGiftClaim = 7113;
constexpr int32_t kWheelInfo = 7141, kWheelBuy = 7142, kWheelClaim = 7143;
constexpr int32_t kMarket = 7144, kMarketClaim = 7145;
constexpr int32_t kNewbie = 7162, kNewbieClaim = 7164;
// The wheel notices' kind in 5006.
constexpr int32_t kWheelNotice = 101;

protocol::ItemMsg Item(int32_t id, int32_t n) {
  protocol::ItemMsg m;
  m.itemId = id;
  m.itemCount = n;
  return m;
}

std::vector<protocol::ItemMsg> Items(std::initializer_list<std::pair<int32_t, int32_t>> list) {
  std::vector<protocol::ItemMsg> out;
  for (auto [id, n] : list) out.push_back(Item(id, n));
  return out;
}

// The items handed to the trainer, as the backpack change frame.
ScriptFrame Grant(DevGameState& game, const std::vector<protocol::ItemMsg>& items) {
  protocol::UpdataItemMsgSC msg;
  for (const protocol::ItemMsg& i : items) {
    // The change is added to the message after Apply, so the frame shows it as Apply leaves it.
    protocol::ItemMsg change = DevItem(i.itemId, i.itemCount);
    game.Apply(change);
    msg.itemList.push_back(change);
  }
  return Frame(kBackpack, msg);
}

ScriptFrame WheelNotice(const DevServer& server, const std::string& winner, const std::vector<protocol::ItemMsg>& won) {
  protocol::GetNoticeSC msg;
  protocol::NoticeMsg& n = msg.noticeMsgs.emplace_back();
  n.msg = winner + "," + DevWonText(server.creatureTables().items.get(), won);
  n.msgTime = 0;
  n.msgType = kWheelNotice;
  n.loopCount = 1;
  return Frame(kNotices, msg);
}

// Gift packs, market claims and wheel tiers share these states: 0 not reached, 1 ready to claim, 2
// claimed. The starter pack's isGetReward runs the same way, with 1 meaning bought.
bool Claimable(int32_t state) { return state == 1; }

// The wheel's time left runs down with the account's timers on the server's clock.
bool WheelOpen(const DevOffersState& o) { return !o.wheel.itemAwardList.empty() && o.wheel.remainTime > 0; }

// A money offer's price: the window shows it in whole money; the channel
// charges it, and the ledger keeps it, in the smallest unit.
int32_t DevOfferCents(const protocol::PackReward& offer) { return offer.currentprice * 100; }

// The gift packs as the server answers them on `nowMs`: the days whose
// payments reach the daily minimum (shown in whole money, as it comes) and
// today's payments, from the ledger on top of the stock figures of the day
// it began; a pack whose day count the ledger's days reach becomes claimable.
protocol::DdGiftPackSC GiftPacks(DevAccount& acc, int64_t nowMs) {
  // packs is the stored state and out a copy for the reply. Only the collect states are written
  // back; the counts stay at their stock figures, so repeated calls do not add the ledger twice.
  protocol::DdGiftPackSC& packs = acc.offers.giftPacks;
  const DevLedger& ledger = acc.shop.ledger;
  const int64_t startDay = DevLedger::DayOf(acc.shop.ledgerSinceMs), today = DevLedger::DayOf(nowMs);
  protocol::DdGiftPackSC out = packs;
  // minAmount is whole money and the ledger counts the smallest unit, so a minimum of 6 is
  // compared as 600.
  out.rechargeCount +=
      ledger.Days(acc.offers.giftPacksSinceMs, int64_t{packs.minAmount} * 100, startDay, packs.tdRechargeNum);
  // The stock figure belongs to the start day only: with 1250 in stock and 500 paid, that day
  // shows 1750, while a later day shows just its own payments.
  out.tdRechargeNum = static_cast<int32_t>((today == startDay ? packs.tdRechargeNum : 0) + ledger.CentsOnDay(today));
  for (size_t i = 0; i < packs.packInfo.size(); ++i) {
    // The first pack needs one day, pack i needs dayTerms[i - 1]: terms {3, 5} give 1, 3 and 5
    // days. A pack without a term gets INT32_MAX and so does not open by day count.
    const int32_t days = i == 0 ? 1 : i - 1 < packs.dayTerms.size() ? packs.dayTerms[i - 1] : INT32_MAX;
    // Opens a pack only when the ledger's days carry the count over its term. With 2 stock days
    // and a term of 5, three more paying days do it. A pack whose term the stock days already meet
    // keeps the state it was given.
    if (packs.packInfo[i].collectState == 0 && packs.rechargeCount < days && out.rechargeCount >= days)
      packs.packInfo[i].collectState = 1;
    out.packInfo[i].collectState = packs.packInfo[i].collectState;
  }
  return out;
}

// The draws a wheel tier needs: the number its title names (none: never).
int32_t DrawsNeeded(const protocol::AchRewardList& row) {
  // The whole title has to be a positive number: "10" gives 10, while "10 draws", "0" and a
  // missing title give INT32_MAX.
  const std::string title = row.title.value_or("");
  int32_t draws = 0;
  const auto [end, error] = std::from_chars(title.data(), title.data() + title.size(), draws);
  return error == std::errc() && end == title.data() + title.size() && draws > 0 ? draws : INT32_MAX;
}

ScriptReply GiftClaim(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::DdGiftPackCollectCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  // Called for its effect on the stored states; the result is not used. A pack reached by a
  // payment since the last 7112 request can thus be claimed straight away.
  GiftPacks(acc, server.DateMsLocked());
  auto& packs = acc.offers.giftPacks.packInfo;
  // The negative check comes before the cast, which would otherwise turn -1 into a huge index.
  if (ask.index < 0 || static_cast<size_t>(ask.index) >= packs.size() ||
      !Claimable(packs[static_cast<size_t>(ask.index)].collectState))
    return Refuse(req, "This pack cannot be claimed.");
  protocol::DdPackInfo& pack = packs[static_cast<size_t>(ask.index)];
  // Marked as claimed in the stored pack, so a second request for the same index is refused.
  pack.collectState = 2;
  protocol::DdGiftPackCollectSC done;
  done.index = ask.index;
  done.award = pack.award;
  return ScriptReply::Frames({Grant(acc.game, pack.award), Frame(kGiftClaim, done)});
}

// Market kinds: 1 claim after consuming, 2 money, 3 crystals, 4 claim after recharging.
ScriptReply MarketClaim(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetDiscountRewardCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  auto& list = acc.offers.market.list;
  if (ask.index < 0 || static_cast<size_t>(ask.index) >= list.size()) return Refuse(req, "No such offer.");
  protocol::PackReward& offer = list[static_cast<size_t>(ask.index)];
  std::vector<ScriptFrame> frames;
  // Both claim kinds are handled alike here; what sets them to 1 lies outside this handler, for
  // kind 1 in DevSettleSpending.
  if (offer.type == 1 || offer.type == 4) {
    if (!Claimable(offer.getReward)) return Refuse(req, "Nothing to claim yet.");
    offer.getReward = 2;
  } else if (offer.type == 3) {
    // Both limits are checked before DevPay, so a sold-out offer takes no crystals; the counts go
    // down only once the payment has gone through.
    if (offer.canBuyNum < 1 || offer.totalNum < 1) return Refuse(req, "Sold out.");
    std::optional<ScriptFrame> paid = DevPay(acc.game, {{kDevCrystal, offer.currentprice}});
    if (!paid) return Refuse(req, "Not enough crystals.");
    frames.push_back(std::move(*paid));
    offer.canBuyNum -= 1;
    offer.totalNum -= 1;
  } else {
    // Money offers are ordered through 1801 and their goods granted on the payment's confirmation,
    // not here.
    return Refuse(req, "This offer is bought with money.");
  }
  frames.push_back(Grant(acc.game, offer.itemAwardList));
  protocol::GetDiscountRewardSC done;
  done.getReward = offer.getReward;
  done.getRewardNum = offer.getRewardNum;
  frames.push_back(Frame(kMarketClaim, done));
  // offer refers into this market, so the frame already shows the new state and counts.
  // DevSettleSpending looks for this frame by its id and replaces it when spending changes the
  // market again.
  frames.push_back(Frame(kMarket, acc.offers.market));
  return ScriptReply::Frames(std::move(frames));
}

ScriptReply WheelBuy(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::BuyNewTurntableCS ask;
  if (!protocol::Decode(req.body, ask) || (ask.type != 1 && ask.type != 10)) return Refuse(req, "bad request");
  DevOffersState& o = acc.offers;
  if (!WheelOpen(o)) return Refuse(req, "The wheel is closed.");
  std::vector<ScriptFrame> frames;
  // Free draws cover single draws only; a ten-draw is paid in full even while free ones are left.
  const bool free = ask.type == 1 && o.wheel.countSurplus >= 1;
  if (!free) {
    // cost100 is the price charged for ten draws, 280 in the sample against 30 for one.
    std::optional<ScriptFrame> paid = DevPay(acc.game, {{kDevCrystal, ask.type == 1 ? o.wheel.cost1 : o.wheel.cost100}});
    if (!paid) return Refuse(req, "Not enough crystals.");
    frames.push_back(std::move(*paid));
  } else {
    o.wheel.countSurplus -= 1;
  }
  // One prize a draw, round the wheel in turn from the draw count.
  protocol::BuyNewTurntableSC won;
  // WheelOpen has ruled out an empty prize list, so the modulo below does not divide by zero.
  const size_t n = o.wheel.itemAwardList.size();
  const int32_t prizes = ask.type == 1 ? std::max(1, o.oneDrawPrizes) : 10;
  // With 12 prizes and 8 draws made, a ten-draw takes entries 8 to 11 and then 0 to 5. The result
  // follows from the count alone, so tests can foretell it.
  for (int32_t i = 0; i < prizes; ++i)
    won.itemMsg.push_back(o.wheel.itemAwardList[static_cast<size_t>(o.wheel.achSurplus + i) % n]);
  // Raised after the prizes are picked, and by draws rather than prizes: a single draw that gives
  // several prizes still counts as one, so the next draw starts one entry further on.
  o.wheel.achSurplus += ask.type;
  for (protocol::AchRewardList& row : o.wheel.achRewardList)
    if (row.getReward == 0 && o.wheel.achSurplus >= DrawsNeeded(row)) row.getReward = 1;
  frames.push_back(Grant(acc.game, won.itemMsg));
  frames.push_back(Frame(kWheelBuy, won));
  // The notice is queued as a push of its own and not put in the reply. It names wheelWinner when
  // that is set, otherwise the trainer.
  server.QueuePush(acc.account, WheelNotice(server, o.wheelWinner.empty() ? acc.playerName : o.wheelWinner, won.itemMsg));
  return ScriptReply::Frames(std::move(frames));
}

// Does not ask whether the wheel is still open, so a tier reached in time can be claimed after the
// wheel closes.
ScriptReply WheelClaim(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetAchRewardCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  auto& rows = acc.offers.wheel.achRewardList;
  if (ask.index < 0 || static_cast<size_t>(ask.index) >= rows.size() ||
      !Claimable(rows[static_cast<size_t>(ask.index)].getReward))
    return Refuse(req, "Nothing to claim here yet.");
  protocol::AchRewardList& row = rows[static_cast<size_t>(ask.index)];
  row.getReward = 2;
  return ScriptReply::Frames({Grant(acc.game, row.itemAwardList), Frame(kWheelClaim, protocol::GetAchRewardSC{})});
}

}  // namespace

DevOffersState SampleOffers() {
  DevOffersState s;
  s.newbie.dropItems.ensure().rewardItems = Items({{40001, 2}, {40002, 5}});
  s.newbie.isGetReward = 0;
  s.newbie.goodsId = 5101;
  s.newbie.goodsName = "Starter satchel";
  // In the smallest unit, as the order takes it unchanged; the market's currentprice is whole
  // money and goes through DevOfferCents.
  s.newbie.goodsPrice = 600;
  s.newbie.activityIntro = "";

  s.giftPacks.rechargeCount = 2;
  s.giftPacks.tdRechargeNum = 1250;
  s.giftPacks.actTime = "day 1 - day 7";
  s.giftPacks.minAmount = 6;
  s.giftPacks.dayTerms = {3, 5};
  // One pack in each state: claimed, ready and not reached.
  for (int32_t state : {2, 1, 0}) {
    protocol::DdPackInfo pack;
    pack.award = Items({{40001, 1}, {40002, 2}, {40003, 3}, {40004, 4}});
    pack.collectState = state;
    s.giftPacks.packInfo.push_back(pack);
  }

  // param depends on the kind: for kind 1 it is the amount to spend, for kind 2 the goods id an
  // order names.
  auto offer = [](int32_t type, int32_t param, int32_t total, int32_t canBuy, int32_t allServer, int32_t getReward) {
    protocol::PackReward p;
    p.type = type;
    p.param = param;
    p.totalNum = total;
    p.canBuyNum = canBuy;
    p.allServer = allServer;
    p.getReward = getReward;
    p.getRewardNum = 0;
    p.itemAwardList = Items({{40001, 1}, {40002, 1}});
    p.originalPrice = 120;
    p.currentprice = 60;
    return p;
  };
  // The spending reward: 300 crystals to spend, all spent, ready to collect.
  s.market.list = {offer(1, 300, 0, 0, 0, 1), offer(3, 0, 10, 3, 1, 0), offer(2, 1001, 10, 3, 0, 0)};
  s.market.list[0].curProess = 300;
  s.market.actDec = "Offers change daily.";
  s.market.remainTime = 90061;

  // Four item ids take turns while the count rises, so each entry is distinct: the first is 40001
  // x1, the fifth 40001 x5.
  for (int32_t i = 0; i < 12; ++i) s.wheel.itemAwardList.push_back(Item(40001 + i % 4, i + 1));
  s.wheel.countSurplus = 2;
  s.wheel.achSurplus = 0;
  s.wheel.cost1 = 30;
  s.wheel.cost100 = 280;
  s.wheel.remainTime = 2 * 3600 * 1000;  // two hours left, in milliseconds
  s.wheel.actDec = "Spin the wheel.";
  s.wheel.careDec = "Prizes go to the backpack.";
  for (int32_t i = 0; i < 3; ++i) {
    protocol::AchRewardList row;
    // A bare number, "10", "20" or "30", because DrawsNeeded reads the tier's threshold from the
    // title.
    row.title = std::to_string((i + 1) * 10);
    row.itemAwardList = Items({{40001, 1}, {40002, 1}, {40003, 1}});
    row.getReward = 0;
    s.wheel.achRewardList.push_back(row);
  }
  return s;
}

// Puts back the draw count, free draws, tiers and time along with the prizes. wheelWinner and
// oneDrawPrizes are kept outside the wheel and stay as set.
void DevOpenSampleWheel(DevOffersState& offers) {
  offers.wheel = SampleOffers().wheel;
}

// Books spent crystals on the market's spending rewards and on the consume ranking. frames is the
// reply being built; it gains or updates a market frame only if there is an offer of kind 1.
void DevSettleSpending(DevAccount& acc, int64_t spent, std::vector<ScriptFrame>& frames) {
  if (spent <= 0) return;
  bool moved = false;
  for (protocol::PackReward& offer : acc.offers.market.list) {
    if (offer.type != 1) continue;
    // Added in 64 bits and capped at INT32_MAX, so large spending cannot overflow the progress.
    offer.curProess = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{offer.curProess} + spent));
    // With param 300 and progress 250, spending 60 gives 310 and opens the reward. One already
    // claimed (2) keeps its state, though its progress goes on.
    if (offer.getReward == 0 && offer.curProess >= offer.param) offer.getReward = 1;
    moved = true;
  }
  if (moved) {
    // One market in the reply, as it stands after the spending.
    ScriptFrame market = Frame(kMarket, acc.offers.market);
    auto same = std::find_if(frames.begin(), frames.end(), [](const ScriptFrame& f) { return f.id == kMarket; });
    if (same != frames.end()) *same = std::move(market);
    else frames.push_back(std::move(market));
  }
  protocol::ConsumeRankingInfoSC& ranking = acc.shop.consumeRanking;
  ranking.myConsume += spent;
  // The own total above is kept even when there is no list to re-rank.
  if (!ranking.rankingInfo) return;
  // The rows carry hundredths of the plain own line.
  std::vector<protocol::RechargeRankingItem>& rows = ranking.rankingInfo->items;
  for (protocol::RechargeRankingItem& r : rows)
    if (r.playerId == acc.playerId) r.recharge = static_cast<float>(ranking.myConsume * 100);
  // The stable sort keeps equal rows in their former order; ranks are then numbered 1, 2, 3 by
  // position, so ties do not share one.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.recharge > b.recharge; });
  for (size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int32_t>(i) + 1;
}

void InstallDevOffers(DevServer& server) {
  // The pack and the market ride on the login data's reply.
  DevServer::Handler login = server.HandlerOf(kLoginData);
  // The earlier login handler is captured at install time, so it has to be registered before this
  // runs. Without one, a plain OK stands in and the offers still follow it.
  server.SetHandler(kLoginData, [login](DevServer& srv, DevAccount& acc, const ReceivedRequest& req) {
    ScriptReply reply = login ? login(srv, acc, req) : One(ScriptFrame::Ok(req.id));
    if (acc.offers.newbie.goodsId != 0) reply.frames.push_back(Frame(kNewbie, acc.offers.newbie));
    if (!acc.offers.market.list.empty()) reply.frames.push_back(Frame(kMarket, acc.offers.market));
    return reply;
  });
  server.SetHandler(kNewbieClaim, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ZqflDisposerInfoSC& pack = acc.offers.newbie;
    if (pack.goodsId == 0 || pack.isGetReward != 1) return Refuse(req, "The pack is not bought.");
    pack.isGetReward = 2;
    // A pack without drop items is still marked as claimed and answered, with an empty backpack
    // change.
    const auto items = pack.dropItems ? pack.dropItems->rewardItems : std::vector<protocol::ItemMsg>{};
    return ScriptReply::Frames({Grant(acc.game, items), ScriptFrame::Ok(req.id)});
  });
  server.SetHandler(kGiftPacks, [](DevServer& s, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(kGiftPacks, GiftPacks(acc, s.DateMsLocked())));
  });
  server.SetHandler(kGiftClaim, GiftClaim);
  server.SetHandler(kMarket, [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(kMarket, acc.offers.market));
  });
  server.SetHandler(kMarketClaim, MarketClaim);
  // A trainer the wheel does not run for hears that it is closed.
  server.SetHandler(kWheelInfo, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    if (!WheelOpen(acc.offers)) return Refuse(req, "The wheel is closed.");
    return One(Frame(kWheelInfo, acc.offers.wheel));
  });
  server.SetHandler(kWheelBuy, WheelBuy);
  server.SetHandler(kWheelClaim, WheelClaim);

  // The pack's and the money offers' goods are ordered here; others go on.
  DevServer::Handler shopOrder = server.HandlerOf(kOrder);
  // Takes only orders for the starter pack or a money offer. Other goods, and requests that do not
  // decode, go to the handler found at install time, or are refused if there was none.
  server.SetHandler(kOrder, [shopOrder](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::CreateOrderCS ask;
    if (protocol::Decode(req.body, ask)) {
      DevOffersState& o = acc.offers;
      // The check for 0 keeps an account without a pack from matching a request for goods id 0.
      const bool newbie = o.newbie.goodsId != 0 && ask.goodsId == o.newbie.goodsId;
      auto offer = std::find_if(o.market.list.begin(), o.market.list.end(), [&](const protocol::PackReward& p) {
        return p.type == 2 && p.param == ask.goodsId;
      });
      const bool market = offer != o.market.list.end();
      if (newbie || market) {
        protocol::CreateOrderSC order;
        // Numbers come from the shop's own counter, so these orders do not share an id with others
        // drawn from it. The id also goes into newbieOrders or marketOrders, by which the
        // confirmation below recognizes it.
        order.orderId = acc.shop.nextOrderId++;
        order.ext = "pay-data-" + std::to_string(order.orderId);
        acc.shop.orders[order.orderId] =
            newbie ? DevOrder{ask.goodsId, false, o.newbie.goodsPrice, DevPurchaseKind::kPack}
                   : DevOrder{ask.goodsId, false, DevOfferCents(*offer), DevPurchaseKind::kOffer};
        (newbie ? o.newbieOrders : o.marketOrders).insert(order.orderId);
        return One(Frame(kOrder, order));
      }
    }
    return shopOrder ? shopOrder(s, acc, req) : Refuse(req, "No such goods.");
  });
  // The channel's confirmation of those orders (DevServer::CompletePayment).
  server.AddPaidGoods([](DevServer& s, DevAccount& acc, int64_t orderId, int32_t goodsId) {
    DevOffersState& o = acc.offers;
    std::vector<ScriptFrame> pushes;
    // Paying for the pack only makes it claimable; its items come with 7164. A money offer's goods
    // are granted here at once.
    if (o.newbieOrders.count(orderId)) {
      if (o.newbie.isGetReward == 0) o.newbie.isGetReward = 1;
    } else if (o.marketOrders.count(orderId)) {
      for (protocol::PackReward& p : o.market.list)
        if (p.type == 2 && p.param == goodsId) {
          // Held at zero, since the counts are not checked when the order is made and several
          // orders may be open together.
          p.canBuyNum = std::max(0, p.canBuyNum - 1);
          p.totalNum = std::max(0, p.totalNum - 1);
          pushes.push_back(Grant(acc.game, p.itemAwardList));
          break;
        }
    } else {
      // Neither set knows the order, so it is left alone and nothing is pushed.
      return false;
    }
    protocol::OrderFinishSC finished;
    finished.orderId = orderId;
    finished.goodsId = goodsId;
    // Pushed in this order: the order's completion, any goods, then the pack or market as it
    // stands after the purchase.
    s.QueuePush(acc.account, Frame(kOrderDone, finished));
    for (ScriptFrame& f : pushes) s.QueuePush(acc.account, std::move(f));
    s.QueuePush(acc.account, o.newbieOrders.count(orderId) ? Frame(kNewbie, o.newbie) : Frame(kMarket, o.market));
    return true;
  });
}

}  // namespace testkit
