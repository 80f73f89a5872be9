/*
 * Checks the exact bytes of the rune messages, chiefly that 64-bit rune ids survive whole and that
 * id lists keep their order and their zeros. The table covers what the encoder writes, one field
 * per list element; a second test shows that packed lists are read as well and come out unpacked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

using namespace protocol;

// Bit 32 falls in the fifth group of seven bits as 10, and the added 1 sets the lowest bit. Cut to
// 32 bits the value would be 1, a single byte on the wire.
constexpr std::int64_t kId32 = (std::int64_t{1} << 32) + 1;  // 81 80 80 80 10
// Bit 40 is bit 5 of the sixth group, so the last byte is 20.
constexpr std::int64_t kId40 = std::int64_t{1} << 40;        // 80 80 80 80 80 20

TEST(RuneSchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<RuneListSC>("empty bag is an empty message", "", [](auto&) {}),
      Make<RuneListSC>("runes in order", "0A 0D 08 80 80 80 80 80 20 10 03 18 04 20 05 0A 08 08 00 10 00 18 00 20 00",
                       [](auto& m) {
                         // This reference must not be used after the second emplace_back below,
                         // which may move the elements. The filled record takes 1 + 6 + 3 * 2 = 13
                         // bytes, hence 0A 0D.
                         auto& r = m.runes.emplace_back();
                         r.id = kId40;
                         r.runeId = 3;
                         r.runeLevel = 4;
                         r.runeExp = 5;
                         m.runes.emplace_back();
                       }),
      Make<InlayRuneCS>("both written at 0", "08 00 10 00", [](auto&) {}),
      Make<InlayRuneCS>("64-bit rune id", "08 07 10 81 80 80 80 10",
                        [](auto& m) {
                          m.cardId = 7;
                          m.inlayRuneId = kId32;
                        }),
      Make<TakeRuneCS>("id 0 still written", "08 00", [](auto&) {}),
      Make<TakeRuneCS>("single 64-bit id", "08 80 80 80 80 80 20", [](auto& m) { m.takeRuneIds = kId40; }),
      Make<OneKeyInlayRuneCS>("creature 9", "08 09", [](auto& m) { m.cardId = 9; }),
      Make<StrengthenRuneCS>("two materials", "08 01 10 81 80 80 80 10 10 00",
                             [](auto& m) {
                               m.runeId = 1;
                               // A zero inside a list is still an element and is written as 10 00;
                               // dropping it would shorten the list.
                               m.useRuneIds = {kId32, 0};
                             }),
      Make<StrengthenRuneSC>("no rune, false still written", "10 00", [](auto&) {}),
      Make<StrengthenRuneSC>("rune and level up", "0A 08 08 00 10 00 18 00 20 00 10 01",
                             [](auto& m) {
                               m.rune.emplace();
                               m.isUpLv = true;
                             }),
      Make<FuseRuneCS>("three runes then the star", "08 01 08 02 08 03 10 04",
                       [](auto& m) {
                         m.runeId = {1, 2, 3};
                         m.runeStar = 4;
                       }),
      Make<FuseRuneCS>("star 0 still written", "10 00", [](auto&) {}),
  });
}

TEST(RuneSchema, ReadsPackedMaterialIds) {
  StrengthenRuneCS m;
  // The packed run is 6 bytes long: five for the first id and one for the zero.
  ASSERT_TRUE(Decode(Bytes("08 01 12 06 81 80 80 80 10 00"), m));
  EXPECT_EQ(m.useRuneIds, (std::vector<std::int64_t>{kId32, 0}));
  EXPECT_EQ(Hex(Encode(m)), "08 01 10 81 80 80 80 10 10 00");
}

}  // namespace
