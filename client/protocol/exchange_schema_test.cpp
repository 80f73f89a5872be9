/*
 * Pins the wire bytes of two groups of exchange records, the shining exchange and the creature
 * exchange, one table for each. Rows come in pairs where it matters: one leaves the record at its
 * defaults to show which fields are written at 0, the other sets values to show their numbers and
 * widths. Nested offers are checked through their length prefixes, so a field gained or lost in an
 * inner record also breaks the outer rows. The last test covers a request without fields.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

using namespace protocol;

// The two ids have different byte patterns, so a row that uses both would also reveal swapped
// fields.
constexpr std::int64_t kId32 = (std::int64_t{1} << 32) + 1;  // 81 80 80 80 10
constexpr std::int64_t kId40 = std::int64_t{1} << 40;        // 80 80 80 80 80 20

// Fields 1 to 10 at two bytes apiece make 20 bytes. Field 11, the weight, is missing because it is
// left out at 0.
constexpr const char* kDefaultBlink = "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00";

TEST(ExchangeSchema, EncodesShiningExchangeBytes) {
  // 0A is field 1 with wire type 2, and 14 is the 20-byte length of kDefaultBlink; the two must
  // change together.
  const std::string list = std::string("0A 14 ") + kDefaultBlink;
  RunTable({
      Make<BlinkExchangeItem>("weight 0 writes ten fields", kDefaultBlink, [](auto&) {}),
      Make<BlinkExchangeItem>("every field, crystal first",
                              "08 01 10 02 18 03 20 04 28 05 30 06 38 82 C2 D7 2F 40 08 48 09 50 0A 58 03",
                              [](auto& m) {
                                m.blinkCardId = 1;
                                m.sourceCardId1 = 2;
                                m.sourceCardId2 = 3;
                                m.gradeLimit = 4;
                                m.qualityLimit = 5;
                                m.starLimit = 6;
                                // Written as 82 C2 D7 2F: 2 + 66 * 128 + 87 * 16384 + 47 * 2097152
                                // = 100000002.
                                m.consumeItemId1 = 100000002;
                                m.sonsumeItemNum1 = 8;
                                m.consumeItemId2 = 9;
                                m.sonsumeItemNum2 = 10;
                                // Not zero, so field 11 appears as 58 03 after the ten fields that
                                // are always written.
                                m.weight = 3;
                              }),
      Make<BlinkExchangeListSC>("no entries", "", [](auto&) {}),
      Make<BlinkExchangeListSC>("one entry", list.c_str(), [](auto& m) { m.blinks.emplace_back(); }),
      Make<BlinkExchangeCS>("serial ids 0 still written", "08 00 10 00 18 00", [](auto&) {}),
      Make<BlinkExchangeCS>("64-bit serial ids", "08 09 10 80 80 80 80 80 20 18 81 80 80 80 10",
                            [](auto& m) {
                              m.blinkCardId = 9;
                              m.petId1 = kId40;
                              m.petId2 = kId32;
                            }),
      Make<BlinkExchangeSC>("id 0 still written", "08 00", [](auto&) {}),
  });
}

// The number of fields written at 0 differs between records that look alike, so a default row
// cannot be copied from one type to another.
TEST(ExchangeSchema, EncodesCreatureExchangeBytes) {
  RunTable({
      Make<exchangeInfo>("no offers writes field 1 only", "08 00", [](auto&) {}),
      Make<exchangeInfo>("three offers by type",
                         "08 03 12 06 10 01 18 00 20 00 "
                         "1A 18 08 0B 08 0C 08 0D 10 02 18 64 20 AC 02 28 01 30 02 38 82 C2 D7 2F 40 04 "
                         "22 06 10 03 18 00 20 00",
                         [](auto& m) {
                           m.shiningLeftTimes = 3;
                           // Setting just the type still gives a 6-byte body, 10 01 18 00 20 00,
                           // since fields 3 and 4 are written at 0 and the four costs are not.
                           m.cardType1Items.emplace();
                           m.cardType1Items->type = 1;
                           auto& o = m.cardType2Items.emplace();
                           // The ids come first, with tag 08 repeated for each. The whole offer is
                           // 6 + 2 + 2 + 3 + 2 + 2 + 5 + 2 = 24 bytes, hence 1A 18.
                           o.cardIds = {11, 12, 13};
                           o.type = 2;
                           o.staticChangeEnergy = 100;
                           o.targetId = 300;
                           o.refreshAllCostItemId = 1;
                           o.refreshAllCostNum = 2;
                           o.refreshSingleCostItemId = 100000002;
                           o.refreshSingleCostNum = 4;
                           m.cardType3Items.emplace();
                           m.cardType3Items->type = 3;
                         }),
      Make<staticExchangeItem>("costs 0 write no fields 5 to 8", "10 00 18 00 20 00", [](auto&) {}),
      Make<ordinaryExchangeCS>("no creatures", "10 00", [](auto&) {}),
      Make<ordinaryExchangeCS>("creatures then type", "08 80 80 80 80 80 20 08 02 10 01",
                               [](auto& m) {
                                 // Elements keep their order and may differ in width: the first
                                 // takes six bytes after its tag, the second one.
                                 m.petIds = {kId40, 2};
                                 m.type = 1;
                               }),
      Make<ordinaryExchangeSC>("breedings 0 left out", "08 00", [](auto&) {}),
      Make<ordinaryExchangeSC>("after a breeding", "08 81 80 80 80 10 10 02",
                               [](auto& m) {
                                 // A breeding count of 0 is left out in the row above, while this
                                 // id is sent even at 0.
                                 m.getPetId = kId32;
                                 m.shiningLeftTimes = 2;
                               }),
      Make<staticExchangeCS>("three slots", "08 01 08 02 08 03 10 03",
                             [](auto& m) {
                               m.petIds = {1, 2, 3};
                               m.itemId = 3;
                             }),
      Make<staticExchangeSC>("both written at 0", "08 00 10 00", [](auto&) {}),
      Make<staticExchangeSC>("proposed personality", "08 80 80 80 80 80 20 10 0C",
                             [](auto& m) {
                               m.getPetId = kId40;
                               m.newPersonalityId = 12;
                             }),
      Make<staticExchangeConfirmCS>("keep the old personality", "08 00 10 02", [](auto& m) { m.itemId = 2; }),
      Make<staticExchangeConfirmCS>("take the new personality", "08 81 80 80 80 10 10 02",
                                    [](auto& m) {
                                      m.getPetId = kId32;
                                      m.itemId = 2;
                                    }),
      Make<staticExchangeConfirmSC>("took the new personality", "08 80 80 80 80 80 20",
                                    [](auto& m) { m.getPetId = kId40; }),
      Make<staticExchangeRefreshCS>("both required written at 0", "08 00 10 00", [](auto&) {}),
      Make<staticExchangeRefreshCS>("one slot", "08 02 10 03 18 01",
                                    [](auto& m) {
                                      m.type = 2;
                                      m.typeId = 3;
                                      // Sets field 3 and leaves field 4 at 0, so no tag 20
                                      // follows. The next row does the reverse and skips from 10
                                      // 02 straight to 20 AC 02.
                                      m.singleTypeId = 1;
                                    }),
      Make<staticExchangeRefreshCS>("whole offer with a chosen target", "08 01 10 02 20 AC 02",
                                    [](auto& m) {
                                      m.type = 1;
                                      m.typeId = 2;
                                      m.replaceCardId = 300;
                                    }),
      Make<PraystaticExRefreshCS>("both written at 0", "08 00 10 00", [](auto&) {}),
      Make<PraystaticExRefreshCS>("target 300", "08 03 10 AC 02",
                                  [](auto& m) {
                                    // In this record the target is field 2 and is written even at
                                    // 0, unlike replaceCardId in staticExchangeRefreshCS, which is
                                    // field 4 and left out at 0.
                                    m.typeId = 3;
                                    m.replaceCardId = 300;
                                  }),
      Make<staticExchangeRefreshSC>("no offer", "10 00", [](auto&) {}),
      Make<staticExchangeRefreshSC>("offer of type 3", "0A 06 10 03 18 00 20 00 10 03",
                                    [](auto& m) {
                                      // The offer has to exist before its type is set. Its length
                                      // 06 ends the inner body, so the 10 03 after it is read as
                                      // the outer typeId and not as a second inner type.
                                      m.cardTypeItems.emplace();
                                      m.cardTypeItems->type = 3;
                                      m.typeId = 3;
                                    }),
  });
}

// Such a request has nothing to compare in a table row, so what is checked is that unknown fields
// survive.
TEST(ExchangeSchema, FieldlessRecordsKeepUnknownFields) { ExpectEmptyKeepsUnknown<BlinkExchangeListCS>(); }

}  // namespace
