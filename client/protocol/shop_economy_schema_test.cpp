// Byte tables of the shop and economy messages: shops, purchases, themed
// events, the mall and orders, VIP and recharge events, draws, wheels,
// rankings and the season pass.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

// Fields 1 to 5 at zero, 10 bytes, so a nested slot is preceded by the length 0A. Optional fields
// 6 to 9 add nothing while they are zero.
constexpr const char* kBareSlot = "08 00 10 00 18 00 20 00 28 00";
// Seven zero numbers, 14 bytes, so a nested page has the length 0E. The gap at 4 and 5 is where
// unset texts would go: assigning an empty title puts 22 00 there.
constexpr const char* kBarePage = "08 00 10 00 18 00 30 00 38 00 40 00 48 00";

// Fills both the single slot row and the slot nested in AdventurerShopSC, so a change here alters
// both hex strings. The result is 12 bytes (0C); needArenaLevel stays 0, which is why tag 30 is
// missing before 38 01.
void FillSlot(ShopItem& s) {
  s.id = 7;
  s.itemId = 100;
  s.num = 1;
  s.price = 50;
  s.discountPrice = 40;
  s.payType = 1;
}

// Two kinds of number run through these rows: some are written even at zero, others vanish at
// zero. Moving a field from one kind to the other changes the bytes although both sides would
// still read the same value.
TEST(ShopEconomySchema, ShopMessages) {
  RunTable({
      Make<ShopItem>("optional zeros: fields 1 to 5, sold out still written", kBareSlot, [](auto&) {}),
      Make<ShopItem>("gold slot", "08 07 10 64 18 01 20 32 28 28 38 01", FillSlot),
      Make<ShopItem>("every optional set", "08 01 10 02 18 03 20 04 28 05 30 06 38 02 40 08 48 09",
                     [](auto& s) {
                       // With every optional set, fields 6 to 9 follow the first five as 30 06 38
                       // 02 40 08 48 09.
                       s.id = 1;
                       s.itemId = 2;
                       s.num = 3;
                       s.price = 4;
                       s.discountPrice = 5;
                       s.needArenaLevel = 6;
                       s.payType = 2;
                       s.vipLevelRequire = 8;
                       s.needPvpLevel = 9;
                     }),
      Make<AdventurerShopSC>("slots under field 2", "12 0C 08 07 10 64 18 01 20 32 28 28 38 01",
                             [](auto& m) { FillSlot(m.itmes.emplace_back()); }),
      Make<BuyItemCS>("from a slot's dialog: count left out", "08 03", [](auto& m) { m.id = 3; }),
      Make<BuyItemCS>("from the quantity picker", "08 03 10 05",
                      [](auto& m) {
                        m.id = 3;
                        // The count is written only when it is not zero, so the row above, which
                        // leaves it alone, ends after the id.
                        m.num = 5;
                      }),
      Make<GetBlackMarketStateSC>("closed shop writes 0", "08 00", [](auto&) {}),
      Make<BlackShopBuyItemCS>("slot 0 written", "08 00", [](auto&) {}),
      Make<ChampionShopBuyItemCS>("slot 4", "08 04", [](auto& m) { m.id = 4; }),
      Make<VipShopBuyCS>("slot 2", "08 02", [](auto& m) { m.id = 2; }),
      Make<ZodiacShopBuyItemCS>("by item id", "08 64", [](auto& m) { m.itemId = 100; }),
      Make<ArenaShopBuyItemCS>("by item id", "08 64", [](auto& m) { m.itemId = 100; }),
      Make<PvpShopBuyItemCS>("by item id", "08 64", [](auto& m) { m.itemId = 100; }),
      Make<AllianceShopBuyItemCS>("by item id", "08 64", [](auto& m) { m.itemId = 100; }),
      Make<VipShopSC>("list first, then used refreshes and seconds",
                      (std::string("0A 0A ") + kBareSlot + " 10 02 18 3C").c_str(),
                      [](auto& m) {
                        // In this shop the list is field 1 and comes before the counters; 60
                        // seconds is 3C.
                        m.itmes.emplace_back();
                        m.refreshTimes = 2;
                        m.remainingTime = 60;
                      }),
      Make<BlackShopSC>("one slot", (std::string("0A 0A ") + kBareSlot).c_str(),
                        [](auto& m) { m.itmes.emplace_back(); }),
      Make<ChampionShopSC>("one slot", (std::string("0A 0A ") + kBareSlot).c_str(),
                           [](auto& m) { m.itmes.emplace_back(); }),
  });
}

// Zodiac, honour, real-time PvP and guild shops: used refreshes, seconds,
// then the list.
template <class T>
void ExpectListLast() {
  // The row names are the same for all four types, so the type name in the trace is what tells
  // which one failed.
  SCOPED_TRACE(typeid(T).name());
  RunTable({
      Make<T>("zeros", "08 00 10 00", [](auto&) {}),
      Make<T>("two refreshes, a minute, one slot", (std::string("08 02 10 3C 1A 0A ") + kBareSlot).c_str(),
              [](auto& m) {
                // The template needs these three member names on every type passed to it.
                // VipShopSC does not fit: it calls its seconds remainingTime and has the list at
                // field 1, not at field 3 (tag 1A).
                m.refreshTimes = 2;
                m.remainingRefreshTime = 60;
                m.itmes.emplace_back();
              }),
  });
}

TEST(ShopEconomySchema, RefreshingShopsPutTheirListLast) {
  // A type added here must write both counters at zero and leave an empty list out, as the "zeros"
  // row demands.
  ExpectListLast<ZodiacShopSC>();
  ExpectListLast<ArenaShopSC>();
  ExpectListLast<PvpShopSC>();
  ExpectListLast<AllianceShopSC>();
}

TEST(ShopEconomySchema, ShopListsReadAcrossRunsAndKeepAFieldOne) {
  VipShopSC vip;
  // The two slots are separated by field 2. The decoder has to append to the list when field 1
  // returns, not start it again.
  ASSERT_TRUE(Decode(Bytes("0A 02 08 01 10 02 0A 02 08 02"), vip));
  ASSERT_EQ(vip.itmes.size(), 2u);
  EXPECT_EQ(vip.itmes[0].id, 1);
  EXPECT_EQ(vip.itmes[1].id, 2);
  EXPECT_EQ(vip.refreshTimes, 2);

  AdventurerShopSC shop;
  // Field 1 carries one byte, 41, and is not declared by this message, whose slots are under field
  // 2. It must be neither rejected nor taken for a slot.
  ASSERT_TRUE(Decode(Bytes("0A 01 41 12 0C 08 07 10 64 18 01 20 32 28 28 38 01"), shop));
  ASSERT_EQ(shop.itmes.size(), 1u);
  EXPECT_EQ(shop.itmes[0].payType, 1);
  // The undeclared field arrived first but is written after the declared ones, so the bytes change
  // order while nothing is lost.
  EXPECT_EQ(Hex(Encode(shop)), "12 0C 08 07 10 64 18 01 20 32 28 28 38 01 0A 01 41");
}

TEST(ShopEconomySchema, PurchaseAndExchangeMessages) {
  RunTable({
      Make<BugPowerSC>("no purchases left: buyCount left out", "08 05 10 0A 18 14 20 5A",
                       [](auto& m) {
                         // Four numbers occupy fields 1 to 4, with 20 as 14 and 90 as 5A. The
                         // untouched buyCount would be field 5 and is dropped at zero.
                         m.power = 5;
                         m.crystal = 10;
                         m.nowPower = 20;
                         m.nowCrystal = 90;
                       }),
      Make<BugPowerSC>("three purchases left", "08 00 10 00 18 00 20 00 28 03", [](auto& m) { m.buyCount = 3; }),
      Make<GetBugPowerInfoSC>("required zeros", "08 00 10 00 18 00", [](auto&) {}),
      Make<DiscountMallSC>("rule text never assigned", "18 00", [](auto&) {}),
      Make<DiscountMallSC>("empty rule text", "12 00 18 00", [](auto& m) { m.actDec = ""; }),
      Make<PackReward>("required zeros around the goods", "08 02 10 00 28 00 30 00 38 00 42 04 08 00 10 00 48 00 50 00",
                       [](auto& m) {
                         m.type = 2;
                         // An untouched item is four bytes, 08 00 10 00, giving 42 04. It sits
                         // between fields 7 and 9 because output follows field numbers.
                         m.itemAwardList.emplace_back();
                       }),
      Make<PackReward>("buy row with a limit", "08 03 10 00 18 05 20 02 28 01 30 00 38 00 48 1E 50 14 58 01",
                       [](auto& m) {
                         m.type = 3;
                         // The total, the remaining count and curProess (fields 3, 4 and 11) are
                         // absent from the row above and appear here because they are not zero.
                         // Prices 30 and 20 become 1E and 14.
                         m.totalNum = 5;
                         m.canBuyNum = 2;
                         m.allServer = 1;
                         m.originalPrice = 30;
                         m.currentprice = 20;
                         m.curProess = 1;
                       }),
      Make<GetDiscountRewardCS>("row 2", "08 02", [](auto& m) { m.index = 2; }),
      Make<GetDiscountRewardCS>("row 0 still written", "08 00", [](auto&) {}),
      Make<GetDiscountRewardSC>("required zeros", "08 00 10 00", [](auto&) {}),
      Make<IntegrationExchangeCS>("activity 5, row 3", "08 05 10 03",
                                  [](auto& m) {
                                    m.activityId = 5;
                                    m.awardIndex = 3;
                                  }),
      Make<IntegrationExchangeSC>("points after", "08 05 10 E8 07",
                                  [](auto& m) {
                                    m.activityId = 5;
                                    // 1000 is 7 * 128 + 104; the low group with its continuation
                                    // bit is E8, followed by 07.
                                    m.integration = 1000;
                                  }),
      Make<ExchangeCrystalCS>("required zeros", "08 00 10 00", [](auto&) {}),
  });

  // This is decoded outside the table because the list is split by field 9 and the required zeros
  // are missing. The encoder would write neither, so the re-encode step could not match.
  PackReward row;
  ASSERT_TRUE(Decode(Bytes("42 04 08 01 10 01 48 07 42 04 08 02 10 01"), row));
  ASSERT_EQ(row.itemAwardList.size(), 2u);
  // The items keep the order of arrival across the gap.
  EXPECT_EQ(row.itemAwardList[0].itemId, 1);
  EXPECT_EQ(row.itemAwardList[1].itemId, 2);
  EXPECT_EQ(row.originalPrice, 7);
}

TEST(ShopEconomySchema, ThemedEventMessages) {
  RunTable({
      Make<ActSwitchSC>("activity 34 on", "0A 04 08 22 10 01",
                        [](auto& m) {
                          // Activity 34 is 22 in hex. The switch is written whether on or off, so
                          // the nested record is four bytes either way.
                          auto& s = m.actSwitchInfo.emplace_back();
                          s.type = 34;
                          s.isOpen = true;
                        }),
      Make<ActSwitchInfo>("switched off still writes isOpen", "08 00 10 00", [](auto&) {}),
      Make<ThemespriteInfoSC>("strings unset, not finished: required float 0.0 written",
                              "08 00 10 00 2D 00 00 00 00", [](auto&) {}),
      Make<ThemespriteInfoSC>("empty strings assigned, finished",
                              "08 00 10 00 1A 00 2D 00 00 00 00 32 00 38 01",
                              [](auto& m) {
                                // Both texts track presence: assigned empty they appear as 1A 00
                                // and 32 00, and in the row above they are missing. The float of
                                // field 5 stands between them even at 0.0.
                                m.description = "";
                                m.actBanner = "";
                                m.isFinish = true;
                              }),
      Make<Themesprite>("no rewards assigned", "08 00 18 00 25 00 00 D0 40 35 00 00 00 00",
                        [](auto& m) { m.needNum = 6.5f; }),
      Make<Themesprite>("empty rewards assigned", "08 00 12 00 18 00 25 00 00 00 00 35 00 00 00 00",
                        [](auto& m) { m.dropItems.emplace(); }),
      Make<GetThemespriteCS>("by species id", "08 EF 07", [](auto& m) { m.petIndex = 1007; }),
      Make<GetThemespriteSC>("result and one creature", "08 00 12 0E 08 00 18 03 25 00 00 00 00 35 00 00 00 00",
                             [](auto& m) { m.themesprites.emplace_back().status = 3; }),
      Make<ZqflDisposerInfoSC>("strings and pack unset", "10 00 18 00 20 00 28 00 30 00 40 00", [](auto&) {}),
  });

  // Reading does not insist on the fields that writing always includes: both floats are missing
  // here and the decode succeeds.
  Themesprite sprite;
  ASSERT_TRUE(Decode(Bytes("08 01 18 02"), sprite));
  // Without field 2 the rewards stay unset, a different state from the assigned but empty record
  // that writes 12 00.
  EXPECT_FALSE(sprite.dropItems);
}

// Many rows differ only in whether a text was never set or set to an empty string. Where a member
// tracks presence, the second case costs a tag and a zero length, and both must come back as they
// were.
TEST(ShopEconomySchema, MallAndOrderMessages) {
  RunTable({
      Make<MallPageModel>("texts unset", kBarePage, [](auto&) {}),
      Make<MallPageModel>("empty title assigned", "08 00 10 00 18 00 22 00 30 00 38 00 40 00 48 00",
                          [](auto& m) { m.titleContent = ""; }),
      Make<MallInfoCS>("empty catalogue", "", [](auto&) {}),
      Make<MallInfoCS>("default catalogue", "0A 06 6E 6F 72 6D 61 6C", [](auto& m) { m.goodIdPlatform = "normal"; }),
      Make<MallInfoSC>("no card: server time and VIP level only", "18 00 58 00", [](auto&) {}),
      Make<MallExpendModel>("description unset", "08 00 18 00 20 00 28 00 30 00", [](auto&) {}),
      Make<LotteryShowModel>("banner unset", "08 01", [](auto& m) { m.lotteryId = 1; }),
      Make<MallVipGiftModel>("name and contents unset", "08 00 10 00 20 00 28 00 38 00", [](auto&) {}),
      Make<BuyMoneyCS>("goods 0 written", "08 00", [](auto&) {}),
      Make<BuyMoneySC>("required zeros", "08 00 10 00 18 00 20 00", [](auto&) {}),
      Make<BugMonthCardCS>("kind 0 is an empty body", "", [](auto&) {}),
      Make<BugMonthCardCS>("kind 1", "08 01", [](auto& m) { m.type = 1; }),
      Make<BugMonthCardSC>("VIP card with 30 days", "08 02 18 1E",
                           [](auto& m) {
                             // The day count is field 3 (18 1E); field 2 stays at zero and is left
                             // out.
                             m.monthCardType = 2;
                             m.monthCardDay = 30;
                           }),
      Make<CreateOrderSC>("order 0 still written", "08 00", [](auto&) {}),
      Make<OrderFinishSC>("price 0.0 left out", "08 09", [](auto& m) { m.orderId = 9; }),
      Make<OrderFinishSC>("price as a float", "08 09 1D 00 00 C0 40",
                          [](auto& m) {
                            m.orderId = 9;
                            // 6.0 is 40C00000, sent low byte first as 00 00 C0 40. At 0.0 the
                            // whole field disappears, as the row above shows.
                            m.price = 6.0f;
                          }),
      Make<PrepaidSC>("no field 2", "08 64 18 02 25 00 00 00 3F 28 C8 01",
                      [](auto& m) {
                        // The numbers go from field 1 straight to field 3. 200 needs two varint
                        // bytes, C8 01, because a single one holds values up to 127.
                        m.crystal = 100;
                        m.vipLv = 2;
                        m.vipRate = 0.5f;
                        m.vipNeedCrystal = 200;
                      }),
      Make<PrepaidCS>("goods 3", "08 03", [](auto& m) { m.goodsId = 3; }),
      Make<ChargeCS>("required zeros, floats as fixed32", "08 00 10 00 1D 00 00 00 00 25 00 00 00 00 28 00",
                     [](auto&) {}),
      Make<ChargeSC>("all optional", "", [](auto&) {}),
      Make<AppStorePurchaseCS>("receipt unset", "", [](auto&) {}),
      Make<AppStorePurchaseCS>("empty receipt", "0A 00", [](auto& m) { m.receiptData = ""; }),
  });
}

TEST(ShopEconomySchema, MallNoticesKeepWhatTheyDoNotDeclare) {
  // A field 2 of the recharge notice rides along after the declared fields.
  PrepaidSC prepaid;
  ASSERT_TRUE(Decode(Bytes("08 64 10 07 18 02 25 00 00 00 3F 28 C8 01"), prepaid));
  EXPECT_EQ(prepaid.crystal, 100);
  EXPECT_EQ(prepaid.vipNeedCrystal, 200);
  // The undeclared 10 07 moves from second place to the end. Input and output differ in order, so
  // this pair cannot be a table row.
  EXPECT_EQ(Hex(Encode(prepaid)), "08 64 18 02 25 00 00 00 3F 28 C8 01 10 07");

  // The month-card reply read as the request: its kind, the rest kept.
  BugMonthCardCS card;
  // Only field 1 is declared in the request, so fields 2 and 3 of the reply end up in the
  // extension data.
  ASSERT_TRUE(Decode(Bytes("08 02 10 05 18 1E"), card));
  EXPECT_EQ(card.type, 2);
  // Must stop the test when unset, since the next line dereferences it.
  ASSERT_TRUE(card.extensionObject);
  // The kept bytes include their tags, which lets the encoder append them unchanged.
  EXPECT_EQ(Hex(card.extensionObject->data), "10 05 18 1E");
  // The kept fields already came last in the input, so here the round trip is byte for byte.
  EXPECT_EQ(Hex(Encode(card)), "08 02 10 05 18 1E");

  // The same two ids, once as a packed run and once as a field each. Either way the encoder writes
  // a field per id.
  for (const char* hex : {"0A 02 03 04", "08 03 08 04"}) {
    MallReadPointSC marks;
    ASSERT_TRUE(Decode(Bytes(hex), marks)) << hex;
    EXPECT_EQ(marks.ids, (std::vector<int32_t>{3, 4})) << hex;
    EXPECT_EQ(Hex(Encode(marks)), "08 03 08 04") << hex;
  }
}

TEST(ShopEconomySchema, VipAndRechargeEventMessages) {
  RunTable({
      Make<GetVipInfoSC>("progress 0.0 still written", "08 00 15 00 00 00 00 18 00", [](auto&) {}),
      Make<BuyVipGiftCS>("pack 0 written", "08 00", [](auto&) {}),
      Make<VipReward>("unclaimed, no gift", "08 03", [](auto& m) { m.vipId = 3; }),
      Make<VipAwardSC>("one level claimed", "0A 06 08 01 12 00 18 01",
                       [](auto& m) {
                         // The nested level is 08 01, 12 00 and 18 01, six bytes. The emplaced but
                         // empty reward accounts for the 12 00; an unclaimed level without a gift
                         // is just its id, as in the row above.
                         auto& r = m.vipReward.emplace_back();
                         r.vipId = 1;
                         r.dropItem.emplace();
                         r.state = 1;
                       }),
      Make<VipGetAwardCS>("level 4", "08 04", [](auto& m) { m.vipId = 4; }),
      Make<FristPayGetAwardCS>("tier 0 is an empty body", "", [](auto&) {}),
      Make<FristPayGetAwardCS>("tier 2", "08 02", [](auto& m) { m.index = 2; }),
      Make<AccPayGetAwardCS>("tier 0 is an empty body", "", [](auto&) {}),
      Make<DdGiftPackCollectCS>("pack 0 still written", "08 00", [](auto&) {}),
      Make<DdGiftPackCollectSC>("pack 0 still written", "08 00", [](auto&) {}),
      Make<AccPaGetEventSC>("lists only, rewards under field 4", "10 00 18 D8 04 22 00",
                            [](auto& m) {
                              // A single zero still counts as a list element and gives 10 00,
                              // while the plain amount in field 1 is dropped at zero. 600 is 4 *
                              // 128 + 88, written D8 04.
                              m.accpay = {0};
                              m.accpayNeedMoney = {600};
                              m.dropList.emplace_back();
                            }),
      Make<AccPaGetEventSC>("every field", "08 05 10 01 18 0A 22 06 0A 04 08 00 10 00 2A 01 62 30 3C 38 01",
                            [](auto& m) {
                              m.accpayMoney = 5;
                              m.accpay = {1};
                              m.accpayNeedMoney = {10};
                              // One reward list holding one untouched item: the item is four
                              // bytes, its tag and length bring the list to six, hence 22 06 0A
                              // 04.
                              m.dropList.emplace_back().rewardItems.emplace_back();
                              m.icon = "b";
                              m.lastTime = 60;
                              m.hasData = true;
                            }),
      Make<FristPayEventSC>("tiers with rewards", "10 00 10 01 18 0A 18 14 22 00 22 00",
                            [](auto& m) {
                              // The lists are written one after another, not tier by tier: both
                              // states, then both amounts, then both reward lists. Matching
                              // entries are tied together only by their position.
                              m.fristpay = {0, 1};
                              m.fristpayNeedMoney = {10, 20};
                              // Growing the list adds two untouched entries, and each one is
                              // written as 22 00.
                              m.dropList.resize(2);
                            }),
      Make<DdGiftPackSC>("period unset", "08 00 10 00 30 00", [](auto&) {}),
      Make<DdGiftPackSC>("empty period", "08 00 10 00 2A 00 30 00", [](auto& m) { m.actTime = ""; }),
      Make<DdPackInfo>("ready to collect", "10 01", [](auto& m) { m.collectState = 1; }),
      Make<GetCzLoopSC>("required float and round", "0D 00 00 00 00 10 00", [](auto&) {}),
  });
}

// The server's number lists may arrive packed, one field per number, or mixed. These bodies are
// only decoded, since the encoder writes the one-per-field form.
TEST(ShopEconomySchema, VipEventNumberListsReadPackedAndUnpacked) {
  const std::vector<int32_t> want = {0, 1, 20};
  // The first body packs both lists. The second starts field 2 with a lone zero and continues it
  // with a packed run, then sends field 3 number by number; all must end as 0, 1, 20.
  for (const char* hex : {"12 03 00 01 14 1A 03 00 01 14", "10 00 12 02 01 14 18 00 18 01 18 14"}) {
    SCOPED_TRACE(hex);
    FristPayEventSC first;
    ASSERT_TRUE(Decode(Bytes(hex), first));
    EXPECT_EQ(first.fristpay, want);
    EXPECT_EQ(first.fristpayNeedMoney, want);
    // Both messages keep their two lists under fields 2 and 3, so the same bytes serve for each.
    AccPaGetEventSC acc;
    ASSERT_TRUE(Decode(Bytes(hex), acc));
    EXPECT_EQ(acc.accpay, want);
    EXPECT_EQ(acc.accpayNeedMoney, want);
  }
  // The first body splits field 7 into two packed runs of one number each, which must be joined
  // and not replace one another.
  for (const char* hex : {"1A 02 03 04 3A 01 05 3A 01 07", "18 03 18 04 38 05 38 07"}) {
    SCOPED_TRACE(hex);
    DdGiftPackSC days;
    ASSERT_TRUE(Decode(Bytes(hex), days));
    EXPECT_EQ(days.rechargeDays, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(days.dayTerms, (std::vector<int32_t>{5, 7}));
  }
  GetCzLoopSC loop;
  // A packed run of two is followed by a single value under the same field 4, and the value is
  // appended.
  ASSERT_TRUE(Decode(Bytes("22 02 02 03 20 04"), loop));
  EXPECT_EQ(loop.itemNum, (std::vector<int32_t>{2, 3, 4}));
}

TEST(ShopEconomySchema, DrawMessages) {
  RunTable({
      Make<LotteryMsg>("creature: species and a 64-bit instance id", "08 EF 07 20 80 80 80 80 20",
                       [](auto& m) {
                         m.cardId = 1007;
                         // Bit 33 lands in the fifth group of seven bits as 20, so the id takes
                         // five bytes; a 32-bit member would lose it. 1007 is 7 * 128 + 111,
                         // written EF 07.
                         m.petId = int64_t{1} << 33;
                       }),
      Make<LotteryMsg>("item stack", "10 05 18 03",
                       [](auto& m) {
                         // An item result uses fields 2 and 3 and leaves the creature fields at
                         // zero, so they add no bytes.
                         m.itemId = 5;
                         m.count = 3;
                       }),
      Make<LotteryMsg>("all zero", "", [](auto&) {}),
      Make<SummonHeroCS>("VIP pool", "08 03", [](auto& m) { m.mode = 3; }),
      Make<SummonHeroTenCS>("VIP pool", "08 03", [](auto& m) { m.mode = 3; }),
      Make<SummonHeroCS>("mode 0 still written", "08 00", [](auto&) {}),
      Make<SummonHeroTenCS>("mode 0 still written", "08 00", [](auto&) {}),
      Make<SummonHeroSC>("free-draw state without a result", "10 04 18 01 20 E8 07",
                         [](auto& m) {
                           // The result in field 1 is never set, so the body begins at field 2.
                           m.operationId = 4;
                           m.freeCount = 1;
                           m.prevTime = 1000;
                         }),
      Make<SummonHeroTenSC>("two results in draw order", "0A 02 08 01 0A 02 10 02",
                            [](auto& m) {
                              // Each draw is its own nested record of two bytes, and the order of
                              // adding is the order on the wire. The first names a creature, the
                              // second an item, told apart only by which field is present.
                              m.lotterys.emplace_back().cardId = 1;
                              m.lotterys.emplace_back().itemId = 2;
                            }),
      Make<ItemLotteryCS>("equipment lottery", "08 03", [](auto& m) { m.mode = 3; }),
      Make<ItemLotteryTenCS>("mode 0 still written", "08 00", [](auto&) {}),
      Make<ItemLotterySC>("stack size is field 5", "08 05 28 02",
                          [](auto& m) {
                            m.itemId = 5;
                            // The count sits at field 5 (tag 28), after three numbers that are
                            // dropped at zero.
                            m.itemCount = 2;
                          }),
      Make<ItemLotterySC>("field-number order", "08 05 10 04 18 01 20 0A 28 02 30 01",
                          [](auto& m) {
                            m.itemId = 5;
                            m.operationId = 4;
                            m.freeCount = 1;
                            m.prevTime = 10;
                            m.itemCount = 2;
                            // With all six set, the fields run from 1 to 6 without a gap.
                            m.lastCount = 1;
                          }),
      Make<ItemLotteryTenSC>("one stack", "0A 04 08 05 10 01",
                             [](auto& m) {
                               auto& i = m.itemList.emplace_back();
                               i.itemId = 5;
                               i.itemCount = 1;
                             }),
      Make<SummonActivityInfoSC>("empty texts left out, an empty banner kept", "28 02 5A 00",
                                 [](auto& m) {
                                   m.moneyOnceScore = 2;
                                   // An empty string in a list is still an element and is written
                                   // as 5A 00, while the message's empty single texts are left
                                   // out.
                                   m.banners = {""};
                                 }),
  });
  // The two members share a name but not a width. Small values encode alike in both, so the table
  // could not reveal a changed type; these checks stop the build instead.
  static_assert(std::is_same_v<decltype(SummonHeroSC::petId), int32_t>);
  static_assert(std::is_same_v<decltype(LotteryMsg::petId), int64_t>);

  SummonHeroSC none;
  ASSERT_TRUE(Decode(Bytes("10 04"), none));
  // Without field 1 the result must stay unset, not become an empty record.
  EXPECT_FALSE(none.lottery);
  EXPECT_EQ(none.operationId, 4);
}

// Texts in these records track presence, while an empty message in a list is kept as an element.
// Required floats take four zero bytes even at 0.0.
TEST(ShopEconomySchema, WheelMessages) {
  RunTable({
      Make<TurntableInfoSC>("nine required numbers, rule unset",
                            "08 00 10 00 18 00 20 00 28 00 40 00 48 00 50 00 60 00", [](auto&) {}),
      Make<TurntableInfoSC>("empty rule assigned",
                            "08 00 10 00 18 00 20 00 28 00 40 00 48 00 50 00 5A 00 60 00",
                            [](auto& m) { m.turntableRule = ""; }),
      Make<TurntableRankAward>("band without reward", "08 01 10 03",
                               [](auto& m) {
                                 m.rankStart = 1;
                                 m.rankEnd = 3;
                               }),
      Make<TurntableRankSC>("one row, texts unset", "0A 04 08 00 20 00",
                            [](auto& m) { m.turntableRankList.emplace_back(); }),
      Make<TurntableRankInfo>("name and icon", "08 00 12 01 61 1A 00 20 07",
                              [](auto& m) {
                                m.name = "a";
                                // Assigning an empty icon is enough to write 1A 00; the list row
                                // above leaves both texts unset and goes from field 1 to field 4.
                                m.iconUrl = "";
                                m.playCount = 7;
                              }),
      Make<TurntableSC>("no prize", "10 00 18 00", [](auto&) {}),
      Make<TurntableMsgSC>("an empty text is an element", "0A 00 0A 01 61",
                           [](auto& m) { m.msgList = {"", "a"}; }),
      Make<BuyNewTurntableCS>("ten spins", "08 0A", [](auto& m) { m.type = 10; }),
      Make<BuyNewTurntableSC>("one prize", "0A 04 08 00 10 00", [](auto& m) { m.itemMsg.emplace_back(); }),
      Make<NewTurntableInfoSC>("texts unset", "10 00 18 00 20 00 28 00 30 00", [](auto&) {}),
      Make<RebatingRotaryTableSC>("recharge 0.0: four zero bytes under field 1", "0D 00 00 00 00 10 00",
                                  [](auto&) {}),
      Make<RatioInfo>("rate little-endian", "08 01 15 00 00 C0 3F",
                      [](auto& m) {
                        m.index = 1;
                        // 1.5 is 3FC00000, so the bytes after tag 15 are 00 00 C0 3F.
                        m.rate = 1.5f;
                      }),
      Make<TurnRebatingRotaryTableCS>("offer's recharge", "0D 00 00 48 41", [](auto& m) { m.recharge = 12.5f; }),
      Make<TurnRebatingRotaryTableSC>("following offer present", "0A 07 0D 00 00 00 00 10 00",
                                      [](auto& m) { m.next.emplace(); }),
      Make<TurnRebatingRotaryTableSC>("no following offer", "", [](auto&) {}),
  });

  // The cumulative rewards (field 8) are read as records and written in
  // field order, before the care text.
  NewTurntableInfoSC lucky;
  // The input is out of order: 4A 00 is the care text, present but empty, and 42 02 18 02 is one
  // reward record with its field 3 set to 2.
  ASSERT_TRUE(Decode(Bytes("4A 00 42 02 18 02"), lucky));
  ASSERT_TRUE(lucky.careDec);
  ASSERT_EQ(lucky.achRewardList.size(), 1u);
  EXPECT_EQ(lucky.achRewardList[0].getReward, 2);
  // Output is sorted by field number, and the five required numbers, fields 2 to 6, appear as
  // zeros although the input lacked them.
  EXPECT_EQ(Hex(Encode(lucky)), "10 00 18 00 20 00 28 00 30 00 42 02 18 02 4A 00");
}

TEST(ShopEconomySchema, RankingMessages) {
  RunTable({
      Make<RechargeRankingInfoCS>("both flags false", "", [](auto&) {}),
      Make<RechargeRankingInfoCS>("all servers", "08 01", [](auto& m) { m.isAllServerCharge = true; }),
      Make<RechargeRankingInfoSC>("own amount 0.0 left out, time always", "18 00", [](auto&) {}),
      Make<RechargeRankingInfoSC>("own amount as a float", "0A 00 15 00 00 C0 3F 18 E8 07",
                                  [](auto& m) {
                                    // The emplaced but empty info gives 0A 00. The amount is
                                    // written because it is not zero, while the time would be
                                    // written at zero too.
                                    m.rankingInfo.emplace();
                                    m.myRecharge = 1.5f;
                                    m.surplusTime = 1000;
                                  }),
      Make<ConsumeRankingInfoSC>("spent amount beyond 32 bits", "10 80 BC C1 96 0B 18 00",
                                 [](auto& m) { m.myConsume = 3'000'000'000; }),
      Make<RechargeRankingInfo>("texts unset", "", [](auto&) {}),
      Make<RechargeRankingInfo>("empty texts assigned", "12 00 1A 00",
                                [](auto& m) {
                                  // Assigned empty texts give 12 00 and 1A 00; the row above
                                  // leaves them unset and has no bytes at all.
                                  m.serverIds = "";
                                  m.activityDesc = "";
                                }),
      Make<RechargeRankingItem>("name unset", "08 00 1D 00 00 00 00 20 00 28 00", [](auto&) {}),
      Make<RechargeRankingAwardItem>("band 1 to 3 with a stack", "08 03 10 01 1A 04 08 05 10 01",
                                     [](auto& m) {
                                       // Field 1 is lowerRank and holds the larger number, 3;
                                       // uperRank follows with 1. Swapping the two would give 08
                                       // 01 10 03.
                                       m.lowerRank = 3;
                                       m.uperRank = 1;
                                       auto& i = m.dropItem.emplace_back();
                                       i.itemId = 5;
                                       i.itemCount = 1;
                                     }),
      Make<CrRankSC>("not ranked: -1 as a ten-byte varint", "08 00 10 FF FF FF FF FF FF FF FF FF 01",
                     [](auto& m) { m.myRanking = -1; }),
      Make<CrInfoSC>("empty help text left out", "08 00 10 00 18 00 38 00", [](auto&) {}),
      Make<CrInfoSC>("ranking inside", "08 00 10 00 18 00 22 04 08 00 10 02 2A 01 61 38 00",
                     [](auto& m) {
                       // emplace returns the new record, so its rank can be set at once. The
                       // nested body is 08 00 10 02, four bytes, and the points before the rank
                       // are written even at zero.
                       m.crRankSC.emplace().myRanking = 2;
                       m.actDec = "a";
                     }),
      Make<RankInfo>("texts unset", "08 00 20 00", [](auto&) {}),
      Make<RankReward>("band without reward", "08 00 10 00", [](auto&) {}),
      Make<CrPointsGainSC>("one way", "0A 04 08 02 10 05",
                           [](auto& m) {
                             // The nested entry has the same four bytes as the CrPointsInfo row
                             // below, preceded by 0A 04.
                             auto& p = m.crPointsInfo.emplace_back();
                             p.type = 2;
                             p.count = 5;
                           }),
      Make<CrPointsInfo>("optional zeros and empty text left out", "08 02 10 05",
                         [](auto& m) {
                           m.type = 2;
                           m.count = 5;
                         }),
  });
}

// Flags and counters in most of these records are written even when false or zero. The item, the
// pass info and the tips appear only once they have been set.
TEST(ShopEconomySchema, BattlePassMessages) {
  RunTable({
      Make<BattlePassInfo>("false and zeros still written", "08 00 10 00 18 00", [](auto&) {}),
      Make<BattlePassReward>("no item: fields 1, 2 and 4", "08 03 10 01 20 01",
                             [](auto& m) {
                               m.level = 3;
                               m.index = 1;
                               // The state is field 4, so without an item the tags go from 10 to
                               // 20.
                               m.state = 1;
                             }),
      Make<BattlePassReward>("with item", "08 03 10 01 1A 04 08 05 10 01 20 01",
                             [](auto& m) {
                               m.level = 3;
                               m.index = 1;
                               // The item moves in as field 3 between index and state, whatever
                               // the order of the assignments.
                               auto& i = m.item.emplace();
                               i.itemId = 5;
                               i.itemCount = 1;
                               m.state = 1;
                             }),
      Make<BattlePassInfoSC>("no pass, tips unset", "18 00 20 00 28 00 30 00", [](auto&) {}),
      Make<BattlePassInfoSC>("empty tips assigned", "0A 06 08 01 10 00 18 00 12 02 08 02 18 00 20 00 28 00 30 00 3A 00",
                             [](auto& m) {
                               // Setting one flag in the new pass info still writes its two zero
                               // numbers, making six bytes. The task stage has no tasks and is
                               // just 08 02.
                               m.info.emplace().isBuyPass = true;
                               m.taskInfos.emplace_back().missionDate = 2;
                               // An assigned empty text closes the message with 3A 00; the row
                               // above never sets it and ends at field 6.
                               m.tips = "";
                             }),
      Make<BattlePassTaskInfo>("stage 0 written", "08 00", [](auto&) {}),
      Make<BattlePassMallInfoCS>("the pass shop", "08 09", [](auto& m) { m.costType = 9; }),
      Make<BattlePassMallInfoSC>("one page", (std::string("0A 0E ") + kBarePage).c_str(),
                                 [](auto& m) { m.pageList.emplace_back(); }),
      Make<BattlePassStateSC>("false still written", "08 00", [](auto&) {}),
      Make<BattlePassRedPointSC>("false still written", "08 00", [](auto&) {}),
      Make<BattlePassRedPointSC>("something to claim", "08 01", [](auto& m) { m.show = true; }),
  });

  // A body without field 1 must leave the pass info unset. 28 is 1C in hex.
  BattlePassInfoSC pass;
  ASSERT_TRUE(Decode(Bytes("18 04 20 1C"), pass));
  EXPECT_FALSE(pass.info);
  EXPECT_EQ(pass.maxLevel, 28);

  // A stage's tasks (field 2) are task records; their required counters
  // are written even where the server left them out.
  BattlePassTaskInfo stage;
  // The task (field 2) arrives before the stage number (field 1), and carries nothing but its id.
  ASSERT_TRUE(Decode(Bytes("12 02 08 01 08 03"), stage));
  EXPECT_EQ(stage.missionDate, 3);
  ASSERT_EQ(stage.tasks.size(), 1u);
  EXPECT_EQ(stage.tasks[0].id, 1);
  // The stage number moves to the front, and the task grows from 2 to 14 bytes (0E) as its six
  // other counters are filled in with zeros.
  EXPECT_EQ(Hex(Encode(stage)), "08 03 12 0E 08 01 10 00 18 00 20 00 28 00 30 00 38 00");
}

TEST(ShopEconomySchema, FieldlessRecordsKeepUnknownFields) {
  // Each type listed must declare no fields: a default record has to encode to nothing, and a body
  // with a varint, a one-byte string and a fixed32 under fields 1 to 3 has to come back unchanged.
  // A type that gains fields belongs in a byte table instead.
  ExpectEmptyKeepsUnknown<AdventurerShopCS, BuyItemSC, RefreshAdventurerShopCS, RefreshAdventurerShopSC,
                          GetBlackShopCS, BlackShopBuyItemSC, GetChampionShopCS, ChampionShopBuyItemSC, VipShopCS,
                          VipShopBuySC, VipShopRefreshCS, VipShopRefreshSC, GetZodiacShopCS, RefreshZodiacShopCS,
                          RefreshZodiacShopSC, ZodiacShopBuyItemSC, BuyGoldCS, BuyGoldSC, DiscountMallCS,
                          ExchangeCrystalSC, NewTurntableInfoCS>();
}

}  // namespace
