/*
 * Pins the wire bytes of the mount, trading post and mineral records, mainly through one table of
 * record type, expected hex and setter. The rows fix which fields are written at zero and which
 * are dropped, a choice that differs from field to field. Separate tests decode bytes by hand, one
 * of them splitting a single trading item over two occurrences of its field. The last test passes
 * the records without fields to a shared helper.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

using namespace protocol;

// Multi-byte varints store the low seven bits first: 300 is 2 * 128 + 44, so it becomes AC (44
// with the continuation bit) and then 02.
TEST(MountTradingSchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<MountCS>("getting off still writes mountId 0", "08 00", [](auto&) {}),
      Make<MountCS>("ride mount 300", "08 AC 02", [](auto& m) { m.mountId = 300; }),
      Make<MountSC>("player 7 rides nothing", "08 07 10 00", [](auto& m) { m.playerId = 7; }),
      Make<MountListSC>("mount 3 at level 0", "0A 04 08 03 10 00", [](auto& m) { m.m.emplace_back().mountIds = 3; }),
      Make<MountListSC>("mounts in order", "0A 04 08 03 10 00 0A 04 08 05 10 02",
                        [](auto& m) {
                          // Despite its plural name, mountIds holds one number; several mounts are
                          // several entries of the list, each under its own 0A key.
                          m.m.emplace_back().mountIds = 3;
                          auto& b = m.m.emplace_back();
                          b.mountIds = 5;
                          b.level = 2;
                        }),
      Make<MountLevelUpCS>("upgrade mount 12", "08 0C", [](auto& m) { m.id = 12; }),
      Make<MountLevelUpSC>("mount 12 at level 0", "08 0C 10 00", [](auto& m) { m.id = 12; }),
      Make<TradingItem>("level 0 leaves field 4 out", "08 01 10 02 18 03",
                        [](auto& m) {
                          // The first three fields are written even at zero, while
                          // tradingPostLevel appears only when it is not zero, so leaving it unset
                          // must end the bytes after 18 03.
                          m.id = 1;
                          m.itemId = 2;
                          m.remainTime = 3;
                        }),
      Make<TradingItem>("any other level adds field 4", "08 01 10 02 18 03 20 04",
                        [](auto& m) {
                          m.id = 1;
                          m.itemId = 2;
                          m.remainTime = 3;
                          m.tradingPostLevel = 4;
                        }),
      Make<TradingPostInfoSC>("post with two trades",
                              "08 02 15 00 00 C0 3F "
                              "1A 10 08 01 10 AC 02 18 FF FF FF FF FF FF FF FF FF 01 "
                              "1A 06 08 00 10 00 18 00 20 3C",
                              [](auto& m) {
                                // The count is set by hand and is a field of its own, separate
                                // from the list of trades.
                                m.tradeNum = 2;
                                m.increasePercent = 1.5f;
                                auto& a = m.trades.emplace_back();
                                a.id = 1;
                                a.itemId = 300;
                                a.remainTime = -1;
                                // A default item still writes its three zeros, 08 00 10 00 18 00.
                                // Its length byte 06 ends it there, so the following 20 3C is the
                                // post's remainTime of 60 and not the item's field 4.
                                m.trades.emplace_back();
                                m.remainTime = 60;
                              }),
      Make<TradingPostInfoSC>("required float written at 0.0", "08 00 15 00 00 00 00 20 00", [](auto&) {}),
      Make<StartTradingCS>("start item 9", "08 09", [](auto& m) { m.itemId = 9; }),
      Make<StartTradingSC>("no trading item", "", [](auto&) {}),
      Make<StartTradingSC>("started trade", "0A 06 08 01 10 02 18 03",
                           [](auto& m) {
                             m.tradingItem.emplace();
                             m.tradingItem->id = 1;
                             m.tradingItem->itemId = 2;
                             m.tradingItem->remainTime = 3;
                           }),
      Make<SpeedupTradingCS>("speed up 1", "08 01", [](auto& m) { m.id = 1; }),
      Make<CancelTradingCS>("cancel 2", "08 02", [](auto& m) { m.id = 2; }),
      Make<FinishTradingCS>("finish writes id 0", "08 00", [](auto&) {}),
      Make<FinishTradingSC>("no reward, 0.0 percent", "15 00 00 00 00", [](auto&) {}),
      Make<FinishTradingSC>("reward and percent", "0A 04 08 05 10 02 15 00 00 80 3E",
                            [](auto& m) {
                              auto& r = m.reward.emplace_back();
                              r.itemId = 5;
                              r.itemCount = 2;
                              // 0.25f is 0x3E800000 and goes out low byte first as 00 00 80 3E.
                              // The percent is written at 0.0 too, unlike the floats of
                              // StatueInfo.
                              m.increasePercent = 0.25f;
                            }),
      Make<ReceiveMineralCS>("writes num 0", "08 00", [](auto&) {}),
      Make<ReceiveMineralSC>("num 5", "08 05", [](auto& m) { m.num = 5; }),
      Make<UpdateMineralSC>("negative num", "08 FE FF FF FF FF FF FF FF FF 01", [](auto& m) { m.num = -2; }),
  });
}

TEST(MountTradingSchema, RepeatedTradingItemMerges) {
  StartTradingSC m;
  // The field occurs twice: the first piece carries just the id, the second just itemId and
  // remainTime. A reader that replaced the record on the second occurrence would lose the id and
  // leave it 0.
  ASSERT_TRUE(Decode(Bytes("0A 02 08 01 0A 04 10 02 18 03"), m));
  ASSERT_TRUE(m.tradingItem);
  EXPECT_EQ(m.tradingItem->id, 1);
  EXPECT_EQ(m.tradingItem->itemId, 2);
  EXPECT_EQ(m.tradingItem->remainTime, 3);
  // Encoding joins the two pieces into one occurrence of 6 bytes.
  EXPECT_EQ(Hex(Encode(m)), "0A 06 08 01 10 02 18 03");
}

TEST(MountTradingSchema, DecodesMountsAndPercent) {
  MountListSC list;
  ASSERT_TRUE(Decode(Bytes("0A 04 08 03 10 00 0A 04 08 05 10 02"), list));
  ASSERT_EQ(list.m.size(), 2u);
  EXPECT_EQ(list.m[0].mountIds, 3);
  EXPECT_EQ(list.m[1].mountIds, 5);
  EXPECT_EQ(list.m[1].level, 2);

  MountSC ride;
  // 90 4E is 16 + 78 * 128 = 10000.
  ASSERT_TRUE(Decode(Bytes("08 07 10 90 4E"), ride));
  EXPECT_EQ(ride.playerId, 7);
  EXPECT_EQ(ride.mountingPetId, 10000);

  FinishTradingSC done;
  ASSERT_TRUE(Decode(Bytes("15 00 00 C0 3F"), done));
  // 1.5 has an exact binary form, so comparing for equality without a tolerance is sound.
  EXPECT_EQ(done.increasePercent, 1.5f);
}

TEST(MountTradingSchema, FieldlessRecordsKeepUnknownFields) {
  ExpectEmptyKeepsUnknown<MountListCS, TradingPostInfoCS, SpeedupTradingSC, CancelTradingSC, buyMineralCS>();
}

}  // namespace
