// The dev server's zodiac shop, mystical and champion black markets and
// summons. Each refresh or black-market purchase reply carries the new list
// after it; a summon that gives a creature adds it to the trainer and sends
// it (1401) after the draw reply.
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;


// Reads the shop as it stands at the call, so a handler that changes the goods, refresh count or
// countdown has to build this list afterwards to send the new state.
protocol::ZodiacShopSC ZodiacList(const DevShopState& s) {
  protocol::ZodiacShopSC msg;
  msg.refreshTimes = s.zodiacRefreshTimes;
  msg.remainingRefreshTime = s.zodiacRemainingTime;
  msg.itmes = s.zodiacGoods;
  return msg;
}

// Works for a list message whose goods field is spelled `itmes`. Nothing here ties `id` to `List`,
// so the caller must pair them correctly.
template <class List>
ScriptFrame Goods(ProtocolId id, const std::vector<protocol::ShopItem>& goods) {
  List msg;
  msg.itmes = goods;
  return Frame(id, msg);
}

// A black-market purchase takes the entry's whole stock.
// Its price goes and its items come in one backpack change after the reply.
ScriptReply BuyEntry(DevServer& server, DevAccount& acc, const ReceivedRequest& req,
                     std::vector<protocol::ShopItem>& goods, std::vector<int32_t>& buys,
                     ScriptFrame list(const std::vector<protocol::ShopItem>&)) {
  protocol::BlackShopBuyItemCS ask;  // the champion request has the same layout
  if (!protocol::Decode(req.body, ask)) return Bad(req);
  // The match is on the entry id, not the item id, so two entries selling the same item stay
  // apart.
  auto it = std::find_if(goods.begin(), goods.end(), [&](const protocol::ShopItem& g) { return g.id == ask.id; });
  // An unknown id and an entry with no stock left get the same refusal, before anything is paid.
  if (it == goods.end() || it->num == 0) return Refuse(req, "sold out");
  std::optional<ScriptFrame> sold = DevSellSlot(acc.game, *it, DevSlotCurrency(*it));
  if (!sold) return Refuse(req, DevShortOf(DevSlotCurrency(*it)));
  // Reached only once the sale went through, so `buys` records completed purchases and not refused
  // asks.
  buys.push_back(ask.id);
  ScriptReply reply = server.Reply(acc, ScriptFrame::Ok(req.id), {std::move(*sold)});
  // The list is built after the sale, so it is read from the goods as the sale left them, and it
  // goes behind the frames the reply already holds.
  reply.frames.push_back(list(goods));
  return reply;
}

// Fixes the message type and id so that the signature fits BuyEntry's `list` parameter, which
// takes a plain function of the goods.
ScriptFrame BlackList(const std::vector<protocol::ShopItem>& g) {
  return Goods<protocol::BlackShopSC>(ProtocolId::E_MYSTICAL_SHOP_ITEMS_MSG_1222, g);
}
ScriptFrame ChampionList(const std::vector<protocol::ShopItem>& g) {
  return Goods<protocol::ChampionShopSC>(ProtocolId::E_CHAMPION_BLACK_GET_INFO_1225, g);
}

// The mall's expense position of a mode's one-draw: gold 0, diamond 2, VIP 4.
int ExpensePosition(int32_t mode) { return mode == 2 ? 0 : mode == 1 ? 2 : 4; }
// What an expense is paid in: kind 1 gold, any other crystals.
int32_t ExpenseCurrency(const protocol::MallExpendModel& e) { return e.expendType == 1 ? kDevGold : kDevCrystal; }

// A creature result becomes the trainer's; its frame goes into `cards`.
protocol::LotteryMsg Give(DevAccount& acc, const DevCreatureTables& tables, protocol::LotteryMsg r,
                          protocol::GetCardsSC& cards) {
  // A cardId of 0 marks an item result. With itemId 0 as well the draw gives nothing, and the
  // result is passed back unchanged.
  if (r.cardId == 0) {
    if (r.itemId != 0) acc.game.Apply(DevItem(r.itemId, r.count));
    return r;
  }
  protocol::Card card = DevCreatureCard(r.cardId, 1);
  // The id comes from the account's running instance counter, so each creature given here gets a
  // number of its own, even when the same species is drawn twice.
  card.id = acc.game.nextInstanceId++;
  DevRaiseNewCreature(card);
  DevBornCreature(tables, card);
  // Both pushes store a copy, so the card must be complete by now: a change made to it later would
  // reach neither the trainer's creatures nor the frame sent to the client.
  acc.game.creatures.push_back(card);
  cards.cards.push_back(card);
  // `r` is a by-value copy, so the new creature's id goes into the reply while the configured draw
  // list stays as it was and can be drawn again.
  r.petId = card.id;
  return r;
}

// The draw frame comes first and all creatures of the draw share one 1401 frame behind it. When
// only items were won, that frame is left out. `cards` is changed: it gets marked as an addition.
std::vector<ScriptFrame> WithCards(ScriptFrame draw, protocol::GetCardsSC& cards) {
  std::vector<ScriptFrame> frames = {std::move(draw)};
  if (!cards.cards.empty()) {
    cards.isAdd = true;
    frames.push_back(Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, cards));
  }
  return frames;
}

}  // namespace

protocol::LotteryMsg DevShopState::SampleCreatureDraw(int32_t speciesId) {
  protocol::LotteryMsg r;
  r.cardId = speciesId;
  return r;
}

// Leaves cardId unset, as Give takes the item branch only while it is 0.
protocol::LotteryMsg DevShopState::SampleItemDraw(int32_t itemId, int32_t count) {
  protocol::LotteryMsg r;
  r.itemId = itemId;
  r.count = count;
  return r;
}

std::vector<protocol::LotteryMsg> DevShopState::SampleTenDraw(int n) {
  std::vector<protocol::LotteryMsg> list;
  // With n = 10, indexes 0 and 3 give creature 1007, and the others give items: index 1 is item
  // 40002 twice, index 6 is item 40002 seven times.
  for (int i = 0; i < n; ++i)
    list.push_back(i == 0 || i == 3 ? SampleCreatureDraw(1007 + i % 3) : SampleItemDraw(40001 + i % 5, i + 1));
  return list;
}

void DevShopState::SampleRankedWheel(DevShopState& s, int players) {
  static constexpr const char* kNames[] = {"Brisa", "Tolvan", "Quennet", "Marrow [b]Fen", "Ilsk", "Dorvay"};
  s.wheel.showRank = 1;
  s.wheel.playerRank = 2;
  // The sample wheel's bands are dropped first, so calling this again replaces the ranking instead
  // of adding to it.
  s.wheel.turntableRankAwardList.clear();
  const std::pair<int32_t, int32_t> bands[] = {{1, 1}, {2, 2}, {3, 3}, {4, 10}};
  for (const auto& [from, to] : bands) {
    protocol::TurntableRankAward& band = s.wheel.turntableRankAwardList.emplace_back();
    band.rankStart = from;
    band.rankEnd = to;
    auto& items = band.dropItemList.emplace().rewardItems;
    for (int32_t id : {40001, 40002}) {
      protocol::ItemMsg& item = items.emplace_back();
      item.itemId = id;
      // The first item shrinks with the band by integer division: 10, 5, 3 and 2 pieces for bands
      // starting at 1, 2, 3 and 4. The second item is 2 pieces in each band.
      item.itemCount = id == 40001 ? 10 / from : 2;
    }
  }
  s.wheelRanking.turntableRankList.clear();
  for (int i = 0; i < players; ++i) {
    protocol::TurntableRankInfo& p = s.wheelRanking.turntableRankList.emplace_back();
    p.playerId = 9001 + i;
    // Names repeat after the sixth player, so player 7 is called Brisa again; the player id and
    // icon still tell them apart.
    p.name = kNames[static_cast<size_t>(i) % std::size(kNames)];
    p.iconUrl = "head_" + std::to_string(i + 1);
    // Counts fall by 7 a rank, 50, 43, 36 and so on, which keeps the list in descending order.
    // They stay above zero for up to eight players.
    p.playCount = 50 - 7 * i;
  }
}

namespace {

// Item lotteries: `count` draws paid as one, ten for the price of nine; the
// prizes and the price go out as one backpack change after the reply.
std::optional<std::vector<protocol::ItemMsg>> DrawItems(DevAccount& acc, int32_t mode, int32_t count,
                                                        std::vector<ScriptFrame>& data) {
  // There are three outcomes for the caller to tell apart: nullopt for an unknown mode or no
  // configured prizes, an empty list when the price can't be paid, and otherwise exactly `count`
  // prizes.
  DevShopState& s = acc.shop;
  // With the default prices, ten gold draws cost 1000 * 9 = 9000 gold and ten crystal draws 20 * 9
  // = 180 crystals, while ten prizes are still handed out.
  const int32_t paidDraws = count == 10 ? 9 : count;
  std::pair<int32_t, int32_t> price;
  switch (mode) {
    case 1: price = {kDevGold, s.itemDrawGold * paidDraws}; break;
    case 2: price = {kDevCrystal, s.itemDrawCrystals * paidDraws}; break;
    case 3: price = {kDevGold, s.equipmentDrawGold * paidDraws}; break;
    default: return std::nullopt;
  }
  // Checked before paying, so an empty prize list costs the trainer nothing, and the modulo below
  // never divides by zero.
  if (s.itemPrizes.empty()) return std::nullopt;
  std::optional<ScriptFrame> paid = DevPay(acc.game, {price});
  if (!paid) return std::vector<protocol::ItemMsg>{};
  data.push_back(*paid);
  // `itemDraws` runs on across calls, modes and both draw sizes. With three prizes and four draws
  // already made, the next prize is index 4 % 3 = 1.
  std::vector<protocol::ItemMsg> prizes;
  for (int32_t i = 0; i < count; ++i)
    prizes.push_back(s.itemPrizes[static_cast<size_t>(s.itemDraws++) % s.itemPrizes.size()]);
  // The same prizes are applied to the account and listed in the frame below, which keeps the
  // server's backpack and the one the client is told of in step.
  for (const protocol::ItemMsg& prize : prizes) acc.game.Apply(prize);
  protocol::UpdataItemMsgSC change;
  change.itemList = prizes;
  data.push_back(Frame(ProtocolId::E_UPDATE_BACKPACK_7002, change));
  return prizes;
}

// The handler of one item lottery: `count` draws, the reply filled from the prizes.
template <class Ask, class Answer, class Fill>
DevServer::Handler ItemLottery(ProtocolId id, int32_t count, Fill fill) {
  // The captures are copies, because the handler is called long after ItemLottery has returned.
  return [id, count, fill](DevServer& srv, DevAccount& acc, const ReceivedRequest& req) {
    Ask ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    std::vector<ScriptFrame> data;
    auto prizes = DrawItems(acc, ask.mode, count, data);
    if (!prizes) return Refuse(req, "No such lottery.");
    // An empty list here means the price was not met. Modes 1 and 3 both cost gold, and other
    // modes were already refused, so testing for mode 2 is enough to pick the text.
    if (prizes->empty()) return Refuse(req, ask.mode == 2 ? "Not enough crystals." : "Not enough gold.");
    Answer reply;
    // `fill` can rely on at least one prize, which the single draw's use of front() needs.
    fill(reply, *prizes);
    return srv.Reply(acc, Frame(id, reply), std::move(data));
  };
}

}  // namespace

// The handlers hold no shop state of their own. Each works on the account it is called with, so
// one installation serves several trainers.
void InstallDevShopMore(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_GOOD_ONE_MSG_7301),
                    ItemLottery<protocol::ItemLotteryCS, protocol::ItemLotterySC>(
                        ProtocolId::E_RECHARGE_GOOD_ONE_MSG_7301, 1, [](auto& reply, const auto& prizes) {
                          reply.itemId = prizes.front().itemId;
                          reply.itemCount = prizes.front().itemCount;
                        }));
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_GOOD_TEN_MSG_7302),
                    ItemLottery<protocol::ItemLotteryTenCS, protocol::ItemLotteryTenSC>(
                        ProtocolId::E_RECHARGE_GOOD_TEN_MSG_7302, 10,
                        [](auto& reply, const auto& prizes) { reply.itemList = prizes; }));
  server.SetHandler(ToInt(ProtocolId::E_GET_TWELVESTARTSHOP_1271), [](DevServer&, DevAccount& acc,
                                                                       const ReceivedRequest&) {
    return One(Frame(ProtocolId::E_GET_TWELVESTARTSHOP_1271, ZodiacList(acc.shop)));
  });
  // A renewal asked for before the shop's own is due costs its VIP price in star coins.
  server.SetHandler(ToInt(ProtocolId::E_REFRESH_MSG_1272), [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    DevShopState& s = acc.shop;
    // The list is handed over as a callback, not as a ready frame, so it is read from the shop
    // when Renew calls it and not before the renewal.
    return server.economy().Renew(
        acc, req.id,
        {s.zodiacRemainingTime, s.zodiacRefreshTimes, 3600, QVVipLocalDataMgr::E_ZODIACSHOP,
         QVVipLocalDataMgr::E_ZODIACSHOP, kDevStars},
        ScriptFrame::Ok(req.id), [&s] { return Frame(ProtocolId::E_GET_TWELVESTARTSHOP_1271, ZodiacList(s)); });
  });
  server.SetHandler(ToInt(ProtocolId::E_BUY_STARTITEM_MSG_1273), [](DevServer& server, DevAccount& acc,
                                                                     const ReceivedRequest& req) {
    protocol::ZodiacShopBuyItemCS ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    auto& goods = acc.shop.zodiacGoods;
    // The request names an item, not an entry, so the stock test is part of the search: a sold-out
    // slot is passed over and a later slot with the same item can still sell.
    auto it = std::find_if(goods.begin(), goods.end(),
                           [&](const protocol::ShopItem& g) { return g.itemId == ask.itemId && g.num > 0; });
    if (it == goods.end()) return Refuse(req, "sold out");
    std::optional<ScriptFrame> sold = DevSellSlot(acc.game, *it, kDevStars);
    if (!sold) return Refuse(req, DevShortOf(kDevStars));
    acc.shop.zodiacBuys.push_back(ask.itemId);
    return server.Reply(acc, ScriptFrame::Ok(req.id), {std::move(*sold)});
  });
  server.SetHandler(ToInt(ProtocolId::E_MYSTICAL_SHOP_ITEMS_MSG_1222), [](DevServer&, DevAccount& acc,
                                                                          const ReceivedRequest&) {
    return One(BlackList(acc.shop.blackGoods));
  });
  server.SetHandler(ToInt(ProtocolId::E_MYSTICAL_SHOP_BUY_MSG_1223), [](DevServer& server, DevAccount& acc,
                                                                        const ReceivedRequest& req) {
    return BuyEntry(server, acc, req, acc.shop.blackGoods, acc.shop.blackBuys, &BlackList);
  });
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_BLACK_GET_INFO_1225), [](DevServer&, DevAccount& acc,
                                                                          const ReceivedRequest&) {
    return One(ChampionList(acc.shop.championGoods));
  });
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_BLACK_BUY_ITEM_1226), [](DevServer& server, DevAccount& acc,
                                                                          const ReceivedRequest& req) {
    return BuyEntry(server, acc, req, acc.shop.championGoods, acc.shop.championBuys, &ChampionList);
  });
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_HERO_ONE_MSG_7201), [](DevServer& server, DevAccount& acc,
                                                                        const ReceivedRequest& req) {
    protocol::SummonHeroCS ask;
    if (!protocol::Decode(req.body, ask) || ask.mode < 1 || ask.mode > 3)
      return Bad(req);
    DevShopState& s = acc.shop;
    // Must come before the payment and before `turn`, where size() - 1 on an empty list would wrap
    // around to a huge index.
    if (s.oneDraws.empty()) return Refuse(req, "nothing to draw");
    const size_t pos = static_cast<size_t>(ExpensePosition(ask.mode));
    // Free while a free draw is left and its cool-down is over; else the
    // price the temple shows.
    bool free = false;
    std::optional<ScriptFrame> paid;
    // When the expense list has no entry at this position there is no price to take: the draw goes
    // ahead with `paid` empty, and the reply's free-draw fields are not filled.
    if (pos < s.expenses.size()) {
      const protocol::MallExpendModel& e = s.expenses[pos];
      // The cool-down is in seconds and the clock in milliseconds: a cooldownTime of 300 needs
      // 300000 ms since the last free draw. The 64-bit factor keeps long cool-downs from
      // overflowing, as 30 days is already 2592000000 ms.
      free = e.freeCount > 0 && server.DateMsLocked() - e.prevTime >= int64_t{e.cooldownTime} * 1000;
      if (!free) {
        paid = DevPay(acc.game, {{ExpenseCurrency(e), e.expendCount}});
        if (!paid) return Refuse(req, DevShortOf(ExpenseCurrency(e)));
      }
    }
    // Taken before this draw is recorded, so the first summon uses index 0. With three results
    // configured the indexes run 0, 1, 2, 2, 2. A ten-draw adds one record too and so moves the
    // turn on by one.
    const size_t turn = std::min(s.summons.size(), s.oneDraws.size() - 1);
    s.summons.emplace_back(req.id, ask.mode);
    protocol::GetCardsSC cards;
    protocol::SummonHeroSC reply;
    reply.lottery.emplace(Give(acc, server.creatureTables(), s.oneDraws[turn], cards));
    if (pos < s.expenses.size()) {
      protocol::MallExpendModel& e = s.expenses[pos];
      // Only a free draw uses up the count and restarts the cool-down; a paid one leaves both
      // alone, so paying never delays the next free draw.
      if (free) {
        --e.freeCount;
        e.prevTime = server.DateMsLocked();
      }
      e.lastCount = e.freeCount;
      reply.operationId = e.operationId;
      reply.freeCount = e.freeCount;
      reply.prevTime = e.prevTime;
      reply.lastCount = e.lastCount;
    }
    reply.petId = static_cast<int32_t>(reply.lottery->petId);
    std::vector<ScriptFrame> frames = WithCards(Frame(ProtocolId::E_RECHARGE_HERO_ONE_MSG_7201, reply), cards);
    // The price frame goes in front, so the client gets the payment, then the draw result, then
    // the new creatures.
    if (paid) frames.insert(frames.begin(), std::move(*paid));
    return ScriptReply::Frames(std::move(frames));
  });
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_HERO_TEN_MSG_7202), [](DevServer& server, DevAccount& acc,
                                                                        const ReceivedRequest& req) {
    protocol::SummonHeroTenCS ask;
    if (!protocol::Decode(req.body, ask) || ask.mode < 1 || ask.mode > 3)
      return Bad(req);
    // Ten draws are never free: the price of the pool's ten-draw entry.
    std::optional<ScriptFrame> paid;
    // The ten-draw entry sits right behind the one-draw entry of its mode: position 1 for mode 2,
    // 3 for mode 1 and 5 for mode 3.
    const size_t pos = static_cast<size_t>(ExpensePosition(ask.mode)) + 1;
    if (pos < acc.shop.expenses.size()) {
      const protocol::MallExpendModel& e = acc.shop.expenses[pos];
      paid = DevPay(acc.game, {{ExpenseCurrency(e), e.expendCount}});
      if (!paid) return Refuse(req, DevShortOf(ExpenseCurrency(e)));
    }
    acc.shop.summons.emplace_back(req.id, ask.mode);
    protocol::GetCardsSC cards;
    protocol::SummonHeroTenSC reply;
    // One `cards` message collects the creatures of all results, so the default ten-draw with its
    // two creatures sends a single 1401 frame holding both.
    for (const protocol::LotteryMsg& r : acc.shop.tenDraws) reply.lotterys.push_back(Give(acc, server.creatureTables(), r, cards));
    std::vector<ScriptFrame> frames = WithCards(Frame(ProtocolId::E_RECHARGE_HERO_TEN_MSG_7202, reply), cards);
    if (paid) frames.insert(frames.begin(), std::move(*paid));
    return ScriptReply::Frames(std::move(frames));
  });
}

}  // namespace testkit
