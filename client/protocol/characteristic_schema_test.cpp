/*
 * Pins the exact wire bytes of a group of protocol records as hex text, so a changed field number,
 * wire type or treatment of zero shows up as a failed row. One table covers encoding from set
 * fields. Two more tests decode given bytes and encode the result again, where the output differs
 * from the input on purpose.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

using namespace protocol;

// A varint carries 7 bits a byte, lowest first, so bit 32 lands in the fifth byte as 1 << 4, hex
// 10.
constexpr std::int64_t kId32 = (std::int64_t{1} << 32) + 1;  // 81 80 80 80 10
constexpr std::int64_t kId40 = std::int64_t{1} << 40;        // 80 80 80 80 80 20

TEST(CharacteristicSchema, EncodesHandCheckedBytes) {
  // A tag is the field number times 8 plus the wire type: 18 is field 3 as a varint. Some classes
  // drop a zero field and others write it, so both have rows.
  RunTable({
      Make<ActivateFeatureCS>("nothing set writes nothing", "", [](auto&) {}),
      Make<ActivateFeatureCS>("second slot leaves field 2 out", "08 07 18 0C",
                              [](auto& m) {
                                m.petId = 7;
                                m.secondCharacteristicId = 12;
                              }),
      Make<ActivateFeatureCS>("first slot, 64-bit serial id", "08 80 80 80 80 80 20 10 03",
                              [](auto& m) {
                                m.petId = kId40;
                                m.featureId = 3;
                              }),
      Make<UnlockSecondCharacteristicCS>("serial id 0 is an empty body", "", [](auto&) {}),
      Make<UnlockSecondCharacteristicCS>("64-bit serial id", "08 81 80 80 80 10", [](auto& m) { m.petId = kId32; }),
      Make<DecomposeFeatureCS>("both fields written at 0", "08 00 10 00", [](auto&) {}),
      Make<DecomposeFeatureCS>("two of stone 5", "08 05 10 02",
                               [](auto& m) {
                                 m.stoneItemId = 5;
                                 m.num = 2;
                               }),
      Make<SyntheticFeaturnCS>("writes stone 0", "08 00", [](auto&) {}),
      Make<SetPStoneSC>("all three written at 0", "08 00 10 00 18 00", [](auto&) {}),
      Make<SetPStoneSC>("64-bit creature and stone ids", "08 80 80 80 80 80 20 10 81 80 80 80 10 18 02",
                        [](auto& m) {
                          m.petId = kId40;
                          m.itemId = kId32;
                          m.index = 2;
                        }),
      Make<SetPStoneCS>("state 0 is field 3", "18 00", [](auto&) {}),
      Make<MeltingPSC>("one header per stone", "08 80 80 80 80 80 20 08 00", [](auto& m) { m.itemid = {kId40, 0}; }),
      Make<StrengthenPSC>("stone 5 is field 2", "10 05", [](auto& m) { m.itemId = 5; }),
      Make<StrengthenPSC>("written at 0", "10 00", [](auto&) {}),
  });
}

TEST(CharacteristicSchema, StoneReplyKeepsFieldsOneAndTwo) {
  SetPStoneCS m;
  // state is read from field 3; the other two are carried along and come back after it.
  ASSERT_TRUE(Decode(Bytes("08 01 10 02 18 00"), m));
  EXPECT_EQ(m.state, 0);
  EXPECT_EQ(Hex(Encode(m)), "18 00 08 01 10 02");
}

TEST(CharacteristicSchema, SmeltingReadsPackedIds) {
  MeltingPSC m;
  // 0A is field 1 with a length: six bytes holding two varints.
  ASSERT_TRUE(Decode(Bytes("0A 06 81 80 80 80 10 00"), m));
  EXPECT_EQ(m.itemid, (std::vector<std::int64_t>{kId32, 0}));
  EXPECT_EQ(Hex(Encode(m)), "08 81 80 80 80 10 08 00");
}

}  // namespace
