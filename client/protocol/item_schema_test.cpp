/*
 * Pins the protobuf wire bytes of the item, backpack, selling and chest messages. A table pairs
 * each filled message with its expected hex, including which fields are written at zero and which
 * are left out. Separate tests then decode bytes that the table's encodings do not use: a repeated
 * submessage, absent versus empty texts, and packed lists. Two of them encode the result again to
 * show the form it settles into.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

using namespace protocol;

// Does not fit in 32 bits: cut to its low half it would become 1, so a narrowed id shows up in the
// bytes.
constexpr std::int64_t kId32 = (std::int64_t{1} << 32) + 1;  // 81 80 80 80 10
// Bit 40 falls in the sixth 7-bit group as bit 5, hence five 80 bytes and then 20. Its low 32 bits
// are all zero.
constexpr std::int64_t kId40 = std::int64_t{1} << 40;        // 80 80 80 80 80 20

TEST(ItemSchema, EncodesHandCheckedBytes) {
  // Each row holds a label, the expected bytes and a function that sets fields. An empty function
  // leaves the defaults in place, so those rows show what is written for an untouched message.
  RunTable({
      Make<ItemMsg>("500 gold", "08 81 C2 D7 2F 10 F4 03",
                    [](auto& m) {
                      // Varints put the low 7 bits first: 500 is 3 * 128 + 116, giving F4 (116
                      // with the continuation bit) and then 03.
                      m.itemId = 100000001;
                      m.itemCount = 500;
                    }),
      Make<ItemMsg>("defaults still write fields 1 and 2", "08 00 10 00", [](auto&) {}),
      Make<ItemMsg>("present stone of level 0", "08 00 10 00 32 00", [](auto& m) { m.stone.emplace(); }),
      Make<ItemMsg>("unique stone, spent count", "08 01 10 FD FF FF FF FF FF FF FF FF 01 20 80 80 80 80 80 20 32 02 08 02 38 01",
                    [](auto& m) {
                      m.itemId = 1;
                      // A negative count is sign-extended to 64 bits and takes ten bytes. ZigZag
                      // coding would give a single 05 instead.
                      m.itemCount = -3;
                      m.id = kId40;
                      // Presence counts apart from content: an emplaced stone with level 0 still
                      // writes 32 00, as the row above expects, while an unset one writes nothing.
                      m.stone.emplace();
                      m.stone->level = 2;
                      m.ps = true;
                    }),
      Make<GetBackpackSC>("empty backpack still writes field 2", "10 00", [](auto&) {}),
      Make<GetBackpackSC>("one stack", "0A 08 08 81 C2 D7 2F 10 F4 03 10 01",
                          [](auto& m) {
                            // The nested item takes 8 bytes, which is the length after tag 0A. The
                            // outer itemCount follows as field 2.
                            auto& i = m.itemList.emplace_back();
                            i.itemId = 100000001;
                            i.itemCount = 500;
                            m.itemCount = 1;
                          }),
      Make<UpdataItemMsgSC>("show type 0 left out", "0A 04 08 05 10 02",
                            [](auto& m) {
                              auto& i = m.itemList.emplace_back();
                              i.itemId = 5;
                              i.itemCount = 2;
                            }),
      Make<UpdataItemMsgSC>("no tips", "10 01", [](auto& m) { m.showType = 1; }),
      Make<OpenItemMsgCS>("backpack panel writes field 1 only", "08 09", [](auto& m) { m.itemId = 9; }),
      Make<OpenItemMsgCS>("skill restore on a creature", "08 09 10 02 18 80 80 80 80 80 20 20 07",
                          [](auto& m) {
                            m.itemId = 9;
                            m.itemCount = 2;
                            m.cardPId = kId40;
                            m.skillId = 7;
                          }),
      Make<OpenItem>("both written at 0", "08 00 10 00", [](auto&) {}),
      Make<OpenItemBatchCS>("entries in pick order", "0A 04 08 03 10 01 0A 04 08 05 10 02",
                            [](auto& m) {
                              // Finish filling this entry before adding the next, because growing
                              // a vector can invalidate the reference.
                              auto& a = m.openItems.emplace_back();
                              a.itemId = 3;
                              a.itemCount = 1;
                              auto& b = m.openItems.emplace_back();
                              b.itemId = 5;
                              b.itemCount = 2;
                            }),
      Make<SellItemCS>("unique item", "08 00 18 81 80 80 80 10", [](auto& m) { m.itemPids = {kId32}; }),
      Make<SellItemCS>("part of a stack", "08 09 10 02",
                       [](auto& m) {
                         // An empty itemPids writes nothing, whereas itemId is written even at 0,
                         // as in the unique item row.
                         m.itemId = 9;
                         m.itemCount = 2;
                       }),
      Make<ExtendBakcsackCS>("storage for crystal", "08 01 10 02",
                             [](auto& m) {
                               m.type = 1;
                               m.costType = 2;
                             }),
      Make<ExtendBakcsackCS>("both written at 0", "08 00 10 00", [](auto&) {}),
      Make<FragmentSynthesisCS>("writes item 0", "08 00", [](auto&) {}),
      Make<Chest2>("null texts write no fields 3 and 5", "20 00 30 00 38 00 40 00 48 00 50 00", [](auto&) {}),
      Make<Chest2>("empty texts are written", "1A 00 20 00 2A 00 30 00 38 00 40 00 48 00 50 00",
                   [](auto& m) {
                     // An empty string is a set value and costs a tag plus length 0 (1A 00),
                     // unlike the null text of the previous row.
                     m.name = "";
                     m.description = "";
                   }),
      Make<Chest2>("choice chest",
                   "0A 04 08 07 10 01 10 0A 10 00 1A 02 61 62 20 03 2A 01 63 30 E9 07 38 04 40 01 48 32 50 02",
                   [](auto& m) {
                     auto& d = m.dropItem.emplace_back();
                     d.itemId = 7;
                     d.itemCount = 1;
                     // Repeated numbers are written unpacked, one tag per element, and a 0 element
                     // is kept: 10 0A 10 00.
                     m.dropWeight = {10, 0};
                     m.name = "ab";
                     m.icon = 3;
                     m.description = "c";
                     // Assignment order does not matter; the expected bytes follow field numbers,
                     // so id comes out as field 6 (30 E9 07), after description.
                     m.id = 1001;
                     m.chestQuality = 4;
                     m.itemNum = 1;
                     m.chestPrice = 50;
                     m.chestType = 2;
                   }),
      Make<ChestListSC>("no chests", "", [](auto&) {}),
      Make<ChestListSC>("one chest", "0A 0C 20 00 30 00 38 00 40 00 48 00 50 00",
                        [](auto& m) { m.chest.emplace_back(); }),
      Make<OpenChest2CS>("one fixed chest", "08 E9 07 18 01",
                         [](auto& m) {
                           m.chestId = 1001;
                           m.num = 1;
                         }),
      Make<OpenChest2CS>("first and third entries ticked", "08 05 10 00 10 02 18 01",
                         [](auto& m) {
                           m.chestId = 5;
                           // Index 0 must survive as 10 00; dropping it like a default scalar
                           // would lose the first pick.
                           m.selectIndex = {0, 2};
                           m.num = 1;
                         }),
      Make<OpenChest2CS>("num 0 left out", "08 00", [](auto&) {}),
      Make<OpenChest2SC>("one item", "0A 04 08 01 10 02",
                         [](auto& m) {
                           auto& i = m.itemList.emplace_back();
                           i.itemId = 1;
                           i.itemCount = 2;
                         }),
  });
}

// A submessage field seen twice is merged, not replaced. The second stone is empty (32 00), so
// level stays 4 from the first, and encoding again yields a single stone.
TEST(ItemSchema, RepeatedStoneMergesIntoOne) {
  ItemMsg m;
  ASSERT_TRUE(Decode(Bytes("08 01 10 01 32 02 08 04 32 00"), m));
  // Stops the test here if no stone was read, since the next line dereferences it.
  ASSERT_TRUE(m.stone);
  EXPECT_EQ(m.stone->level, 4);
  EXPECT_EQ(Hex(Encode(m)), "08 01 10 01 32 02 08 04");
}

TEST(ItemSchema, ReadsNullAndEmptyChestTexts) {
  Chest2 null;
  // Only field 4 is present, so both texts must stay unset rather than turn into empty strings.
  ASSERT_TRUE(Decode(Bytes("20 00"), null));
  EXPECT_FALSE(null.name.has_value());
  EXPECT_FALSE(null.description.has_value());

  Chest2 empty;
  ASSERT_TRUE(Decode(Bytes("1A 00 2A 00"), empty));
  // Comparing with an engaged optional checks presence and content together; a null name would not
  // be equal.
  EXPECT_EQ(empty.name, std::optional<std::string>(""));
  EXPECT_EQ(empty.description, std::optional<std::string>(""));
}

// Number lists are also accepted in packed form, with one tag and a byte length ahead of all the
// values.
TEST(ItemSchema, ReadsPackedIndexLists) {
  OpenChest2CS open;
  // 12 02 00 02 is field 2 with two payload bytes, the indexes 0 and 2.
  ASSERT_TRUE(Decode(Bytes("08 05 12 02 00 02 18 01"), open));
  EXPECT_EQ(open.selectIndex, (std::vector<std::int32_t>{0, 2}));
  // The packed input comes back unpacked, matching the table row for the same message.
  EXPECT_EQ(Hex(Encode(open)), "08 05 10 00 10 02 18 01");

  SellItemCS sell;
  // The length 05 counts bytes, not elements: all five belong to one id.
  ASSERT_TRUE(Decode(Bytes("08 00 1A 05 81 80 80 80 10"), sell));
  EXPECT_EQ(sell.itemPids, (std::vector<std::int64_t>{kId32}));
}

}  // namespace
