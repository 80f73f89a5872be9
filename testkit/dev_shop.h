#pragma once
// What the dev server keeps of one trainer's shop: the goods list, the VIP
// gifts and level rewards, the month cards, the first-pay tiers, the day's
// gold and stamina purchases, the orders placed and paid, the rankings and
// the rebate wheel offer.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generated/protocol/messages.h"
#include "testkit/dev_game_state.h"
#include "testkit/dev_ledger.h"

namespace testkit {

class DevServer;
struct DevAccount;

struct DevOrder {
  int32_t goodsId = 0;
  bool paid = false;
  // The money the goods cost, as the window that ordered it showed it.
  int32_t cents = 0;
  DevPurchaseKind kind = DevPurchaseKind::kCrystals;
};

struct DevShopState {
  // Goods on pages 2 (crystals), 3 (gold) and 5 (the three cards).
  static std::vector<protocol::MallPageModel> SampleGoods();
  static std::vector<protocol::MallVipGiftModel> SampleVipGifts();
  static std::vector<protocol::MallExpendModel> SampleExpenses();

  std::vector<protocol::MallPageModel> goods = SampleGoods();
  std::vector<protocol::MallVipGiftModel> vipGifts = SampleVipGifts();
  std::vector<protocol::MallExpendModel> expenses = SampleExpenses();
  // Days left on the normal and the VIP card; the lifetime card is a card of
  // its own beside the normal one (the mall reports it as the normal card's
  // days above 500).
  int32_t monthCard = 0, vipMonthCard = 0;
  bool lifetimeCard = false;
  // The server day each card last paid its day's crystals on.
  int64_t monthCardPaidDay = DevLedger::kAlways, vipMonthCardPaidDay = DevLedger::kAlways;
  int64_t lifetimeCardPaidDay = DevLedger::kAlways;
  int32_t vipOpenLv = 11;
  // The paid purchases, and the server's date at which the ledger began: the
  // stock figures below are those of that moment.
  DevLedger ledger;
  int64_t ledgerSinceMs = 0;
  // Crystals bought before the ledger, which with the ledger's put the VIP
  // level by the VIP level table, and the progress to the next level they
  // give (DevEconomy::SetVipByCrystals).
  int32_t crystalsBought = 0;
  bool vipFloorTaken = false;  // the stock level's total taken in at the first purchase
  float vipRate = 0;
  int32_t vipNeedCrystal = 0;
  // Money paid in total before the ledger (cents).
  int32_t paidTotal = 0;
  // VIP level -> reward state (0 unclaimed, 1 claimed) and its items.
  std::map<int32_t, int32_t> vipRewardState;
  std::map<int32_t, std::vector<protocol::ItemMsg>> vipRewardItems;
  // First pay: states per tier (0 claimable, 1 to reach, 2 received), needed totals (cents, as
  // the paid total) and rewards.
  std::vector<int32_t> firstPay = {1, 1, 1};
  std::vector<int32_t> firstPayNeed = {600, 3000, 9800};
  std::vector<protocol::DropItems> firstPayDrops = std::vector<protocol::DropItems>(3);
  // Gold purchases are priced and limited by the VIP tables; those used today
  // are the game state's day counter.
  // Stamina (fatigue): the day's purchases and their offer, and its recovery
  // (one point every tiredRecoverSeconds up to the player table's cap, the
  // next due in tiredCountTime).
  int32_t tiredBuysLeft = 3, tiredNeedCrystal = 50, tiredAdd = 60, tiredRecoverSeconds = 300;
  int32_t tiredCountTime = 300, maxTired = 100;
  int32_t tiredUntold = 0;  // points come back that no reply has told the client yet
  // Orders by id; the next id handed out.
  std::map<int64_t, DevOrder> orders;
  int64_t nextOrderId = 880000001;
  // Rankings (7150, 7153; the recharge ranking's own figure as the ledger
  // began) and the rebate wheel's grants (7157).
  protocol::RechargeRankingInfoSC rechargeRanking{};
  int64_t rechargeRankingSinceMs = DevLedger::kAlways;  // the payments it counts: those from here on
  protocol::ConsumeRankingInfoSC consumeRanking{};
  int32_t rebateGrants = 0;
  // Crystals the offered wheel's spin pays when its grant is asked; 0 once paid.
  int32_t rebateDue = 0;
  // The rebate wheel a crystal recharge brings (7156, its `recharge` the
  // price paid in cents), when the account has one.
  std::optional<protocol::RebatingRotaryTableSC> rebateWheel;
  // Each place's weight in the draw of the winning place, in index order;
  // empty: the wheel's own `getIndex` wins every time.
  std::vector<int32_t> rebateWeights;
  uint32_t rebateDraws = 0;
  static protocol::RebatingRotaryTableSC SampleRebateWheel(int32_t getIndex);

  // Item shops. Goods of n slots from item 40001 on, ids from `firstId`.
  static std::vector<protocol::ShopItem> SampleItemGoods(int32_t firstId, int n);
  // The adventurer shop, and each purchase as {id, num}.
  std::vector<protocol::ShopItem> adventurerGoods = SampleItemGoods(1, 3);
  std::vector<std::pair<int32_t, int32_t>> adventurerBuys;
  int32_t adventurerRefreshes = 0;
  // The VIP shop: goods, refreshes used today, seconds to its own refresh.
  std::vector<protocol::ShopItem> vipGoods = SampleItemGoods(101, 16);
  int32_t vipRefreshTimes = 0, vipRemainingTime = 3600;
  int32_t vipRemainingAfterRefresh = 3600;  // what a refresh sets the countdown to
  std::vector<int32_t> vipBuys;
  // The real-PvP shop (bought by item id).
  std::vector<protocol::ShopItem> pvpGoods = SampleItemGoods(201, 8);
  int32_t pvpRefreshTimes = 0, pvpRemainingTime = 3600;
  std::vector<int32_t> pvpBuys;
  // The luck wheel: its information (7120), ranking (7121) and the prize the
  // next spin wins (7123), which also sends the winner's record notice (5006).
  // A wheel without its times takes them from the server's date at the first
  // ask: started a day before, ending `wheelSecondsLeft` after.
  static protocol::TurntableInfoSC SampleWheel(int slots);
  protocol::TurntableInfoSC wheel = SampleWheel(8);
  int64_t wheelSecondsLeft = 4 * 86400 + 23 * 3600 + 30 * 60;
  protocol::TurntableRankSC wheelRanking{};
  protocol::ItemMsg wheelPrize = wheel.itemAwardList.at(2);
  int32_t wheelSpins = 0;
  // A wheel with a ranking: `players` ranked players (7121) and rank bands
  // of ones for the first three places, then 4-10.
  static void SampleRankedWheel(DevShopState& s, int players);

  // The zodiac shop (1271-1273, bought by item id) and the mystical and
  // champion black markets (1222/1223, 1225/1226, bought by entry id, the
  // whole stock).
  std::vector<protocol::ShopItem> zodiacGoods = SampleItemGoods(301, 16);
  int32_t zodiacRefreshTimes = 0, zodiacRemainingTime = 3600;
  std::vector<int32_t> zodiacBuys;
  std::vector<protocol::ShopItem> blackGoods = SampleItemGoods(401, 16);
  std::vector<protocol::ShopItem> championGoods = SampleItemGoods(501, 8);
  std::vector<int32_t> blackBuys, championBuys;
  // Summons: the banners and showcase of the mall data, the result of the
  // next one-draws (in turn, the last repeating) and of a ten-draw. A
  // creature result (cardId not 0) becomes a new creature, sent in 1401
  // after the draw reply. Each draw as {id, mode}; a free draw stamps the
  // server's date clock.
  std::vector<protocol::LotteryShowModel> lotteryShows;
  std::vector<protocol::ShowItemListModel> showcase;
  std::vector<protocol::LotteryMsg> oneDraws = {SampleCreatureDraw(1006)};
  std::vector<protocol::LotteryMsg> tenDraws = SampleTenDraw(10);
  std::vector<std::pair<int32_t, int32_t>> summons;
  // Item lotteries (7301, 7302): the prizes drawn in turn, each lottery's
  // price per draw (mode 1 gold, 2 crystals, 3 the equipment lottery's gold),
  // and the draws made so far.
  std::vector<protocol::ItemMsg> itemPrizes = {DevItem(20001, 2), DevItem(40001, 1), DevItem(20001, 1)};
  int32_t itemDrawGold = 1000, itemDrawCrystals = 20, equipmentDrawGold = 2000;
  int32_t itemDraws = 0;
  static protocol::LotteryMsg SampleCreatureDraw(int32_t speciesId);
  static protocol::LotteryMsg SampleItemDraw(int32_t itemId, int32_t count);
  // n results: creatures at places 1 and 4, items elsewhere.
  static std::vector<protocol::LotteryMsg> SampleTenDraw(int n);
};

// Crystals bought and money paid in all, the stock figures and the ledger's.
int64_t DevCrystalsBought(const DevShopState& s);
int64_t DevMoneyPaid(const DevShopState& s);
// The trainer's VIP record: the level and the progress to the next that the
// crystals bought give by the VIP level table.
protocol::GetVipInfoSC DevVipInfo(const DevServer& server, DevAccount& acc);
// The zodiac, mystical and summon handlers (dev_shop_more.cpp).
void InstallDevShopMore(DevServer& server);
// A record notice (5006, kind 100) of a win: "<name>,<text>".
protocol::GetNoticeSC DevWheelNotice(const std::string& name, const std::string& text);

}  // namespace testkit
