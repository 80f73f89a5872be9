/*
 * Checks the wire bytes of the pet training and rough-stone training messages against values
 * worked out by hand. The first test runs a table whose rows give a message type, a label, the
 * expected hex and a lambda that fills the message; an empty lambda leaves the defaults. The other
 * two tests cover fields the schema does not declare, which must survive decoding and encoding. In
 * the hex, a key byte is the field number times 8 plus the wire type, so 08, 10 and 18 open number
 * fields 1 to 3 and 0A opens a nested record in field 1.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

using namespace protocol;

// Varints carry seven bits per byte, lowest first. Bit 32 falls in the fifth byte as bit 4, hence
// 10 after 81 80 80 80. A value cut to 32 bits would come out as plain 01.
constexpr std::int64_t kId32 = (std::int64_t{1} << 32) + 1;  // 81 80 80 80 10
constexpr std::int64_t kId40 = std::int64_t{1} << 40;        // 80 80 80 80 80 20

TEST(TrainingSchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<TrainingItem>("idle slot writes fields 1 to 3", "08 00 10 00 18 00", [](auto&) {}),
      Make<TrainingItem>("exp adds field 6", "08 01 10 02 18 81 80 80 80 10 30 05",
                         [](auto& m) {
                           m.itemId = 1;
                           m.level = 2;
                           m.petId = kId32;
                           // Unlike fields 1 to 3, exp is left out at zero, which is why the idle
                           // row ends at 18 00. With 5 it adds 30 05, where 30 is 6 * 8.
                           m.exp = 5;
                         }),
      Make<GetTrainingsSC>("no slots", "", [](auto&) {}),
      Make<GetTrainingsSC>("one slot and the unread totals", "0A 06 08 01 10 00 18 00 10 03 18 81 80 80 80 10",
                           [](auto& m) {
                             // The nested slot has length 06 because its three leading fields are
                             // written even at zero, two bytes apiece.
                             m.items.emplace_back().itemId = 1;
                             m.newCardLevel = 3;
                             m.newExp = kId32;
                           }),
      Make<StartTrainingPetCS>("settle all", "08 04 10 00 18 00", [](auto& m) { m.type = 4; }),
      Make<StartTrainingPetCS>("start with a 64-bit serial id", "08 01 10 80 80 80 80 80 20 18 07",
                               [](auto& m) {
                                 m.type = 1;
                                 m.petId = kId40;
                                 m.itemId = 7;
                               }),
      Make<UpgradeTrainingCS>("slot 3", "08 03", [](auto& m) { m.itemId = 3; }),
      Make<RoughTrainingColumn>("empty column writes fields 1 to 3", "08 00 10 00 18 00", [](auto&) {}),
      Make<RoughTrainingColumn>("running column", "08 01 10 02 18 03 20 81 80 80 80 10 28 80 80 80 80 80 20",
                                [](auto& m) {
                                  // Fields 4 and 5 hold the two times and appear only when set, so
                                  // the empty column above stops after field 3.
                                  m.roughId = 1;
                                  m.itemId = 2;
                                  m.level = 3;
                                  m.trainingTime = kId32;
                                  m.nowTime = kId40;
                                }),
      Make<RoughTrainingColumnListSC>("started count 0 is left out", "", [](auto&) {}),
      Make<RoughTrainingColumnListSC>("column and started count", "0A 06 08 00 10 00 18 00 10 02",
                                      [](auto& m) {
                                        // A default column still takes six bytes inside the list;
                                        // the list is not empty just because its column is.
                                        m.columns.emplace_back();
                                        m.hasTrainingTimes = 2;
                                      }),
      Make<UnlockRoughTrainingColumnCS>("writes column 0", "08 00", [](auto&) {}),
      Make<UnlockRoughTrainingColumnSC>("one column", "0A 06 08 05 10 00 18 00",
                                        [](auto& m) { m.columns.emplace_back().roughId = 5; }),
      Make<StartRoughTrainingCS>("stone 300 in column 2", "08 AC 02 10 02",
                                 [](auto& m) {
                                   // 300 is 2 * 128 + 44, so the low byte is 44 with the
                                   // continuation bit, AC, followed by 02.
                                   m.roughId = 300;
                                   m.itemId = 2;
                                 }),
      Make<StartRoughTrainingSC>("column and started count", "0A 06 08 00 10 00 18 00 10 01",
                                 [](auto& m) {
                                   m.columns.emplace_back();
                                   m.hasTrainingTimes = 1;
                                 }),
      Make<TrainingByTakeAShortcutCS>("writes column 0", "08 00", [](auto&) {}),
      Make<TrainingByTakeAShortcutSC>("columns in order", "0A 06 08 00 10 00 18 00 0A 06 08 00 10 04 18 00",
                                      [](auto& m) {
                                        m.columns.emplace_back();
                                        // Here itemId is field 2 (10 04), while in TrainingItem it
                                        // is field 1.
                                        m.columns.emplace_back().itemId = 4;
                                      }),
      Make<GetFeatureStoneCS>("column 9", "08 09", [](auto& m) { m.itemId = 9; }),
      Make<GetFeatureStoneSC>("no stone, no field 2", "", [](auto&) {}),
      Make<GetFeatureStoneSC>("column and stone", "0A 06 08 00 10 00 18 00 10 07",
                              [](auto& m) {
                                m.columns.emplace_back();
                                m.stoneId = 7;
                              }),
      Make<BreakOffTraniningCS>("writes column 0", "08 00", [](auto&) {}),
      Make<BreakOffTraniningSC>("one column", "0A 06 08 00 10 00 18 01",
                                [](auto& m) { m.columns.emplace_back().level = 1; }),
  });
}

TEST(TrainingSchema, SlotKeepsUnusedFieldNumbers) {
  TrainingItem m;
  // The input holds number field 4 (20 09) and text field 5 (2A 01 41), which TrainingItem does
  // not declare.
  ASSERT_TRUE(Decode(Bytes("08 01 10 00 18 00 20 09 2A 01 41"), m));
  EXPECT_EQ(m.itemId, 1);
  // Field 6 is absent, so exp keeps zero and must not pick up the value 9 from field 4.
  EXPECT_EQ(m.exp, 0);
  EXPECT_EQ(Hex(Encode(m)), "08 01 10 00 18 00 20 09 2A 01 41");
}

TEST(TrainingSchema, FieldlessRecordsKeepUnknownFields) { ExpectEmptyKeepsUnknown<RoughTrainingColumnListCS>(); }

}  // namespace
