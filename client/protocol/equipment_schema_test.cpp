/*
 * Pins the wire bytes of the equipment records: wearing, exchanging, strengthening and forging.
 * One table pairs records filled by lambdas with hex worked out by hand, and a second test covers
 * the replies that declare no fields. Most rows concern presence, because some numbers are written
 * even at 0 while others vanish, and the hex is what fixes that choice per field. The two id
 * constants are shared by the rows that need values wider than 32 bits.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

using namespace protocol;

// Cut to 32 bits this id would become 1, so the row would fail rather than pass by chance; the low
// bit also shows that the first group is kept.
constexpr std::int64_t kId32 = (std::int64_t{1} << 32) + 1;  // 81 80 80 80 10
// Cut to 32 bits it would become 0. It is also one varint byte longer than kId32.
constexpr std::int64_t kId40 = std::int64_t{1} << 40;        // 80 80 80 80 80 20

TEST(EquipmentSchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<EquipmentCS>("fetch is an empty message", "", [](auto&) {}),
      Make<EquipmentCS>("put on piece 300", "08 01 10 AC 02",
                        [](auto& m) {
                          m.type = 1;
                          // 300 is 44 + 2 * 128, so the low group goes first with its continuation
                          // bit set: AC 02.
                          m.equipmentId = 300;
                        }),
      Make<EquipmentSC>("positions in order", "0A 06 08 01 10 02 18 03 0A 00",
                        [](auto& m) {
                          // p is last used before the second emplace_back, which may move the
                          // elements. That second, default position has no field to write, so it
                          // appears as 0A 00.
                          auto& p = m.equipments.emplace_back();
                          p.pos = 1;
                          p.equipmentId = 2;
                          p.posGrade = 3;
                          m.equipments.emplace_back();
                        }),
      Make<PlayerEquipment>("grade 0 writes no field 3", "08 02 10 05",
                            [](auto& m) {
                              m.pos = 2;
                              m.equipmentId = 5;
                            }),
      Make<EquipmentExchangeCS>("three pieces of one id", "08 07 08 07 08 07",
                                [](auto& m) { m.equipmentIds = {7, 7, 7}; }),
      Make<EquipmentExchangeSC>("piece 300", "08 AC 02", [](auto& m) { m.equipmentId = 300; }),
      Make<EquipmentExchangeSC>("nothing obtained", "", [](auto&) {}),
      Make<ItemExchangeCS>("four items", "08 01 08 02 08 03 08 04", [](auto& m) { m.itemIds = {1, 2, 3, 4}; }),
      Make<ItemExchangeSC>("item 5", "08 05", [](auto& m) { m.itemId = 5; }),
      Make<ItemRequestExchangeCS>("nothing set writes nothing", "", [](auto&) {}),
      Make<ItemRequestExchangeCS>("all fields", "08 01 10 02 18 01",
                                  [](auto& m) {
                                    m.sItemId = 1;
                                    m.tItemId = 2;
                                    m.isAll = true;
                                  }),
      Make<PutOnEquipmentCS>("all three written at 0", "08 00 10 00 18 00", [](auto&) {}),
      Make<PutOnEquipmentCS>("carried item on a 64-bit serial id", "08 80 80 80 80 80 20 10 0B 18 02",
                             [](auto& m) {
                               m.cardId = kId40;
                               m.itemId = 11;
                               m.pos = 2;
                             }),
      Make<PutOnEquipmentsCS>("null info writes no field 2", "08 00", [](auto&) {}),
      Make<PutOnEquipmentsCS>("empty info is written", "08 00 12 00", [](auto& m) { m.info = ""; }),
      Make<PutOnEquipmentsCS>("slots 2 and 4", "08 07 12 0D 30 2C 31 31 2C 30 2C 31 32 2C 30 2C 30",
                              [](auto& m) {
                                m.cardId = 7;
                                // The text is 13 characters long, which gives the length 0D; the
                                // hex spells out its digits and commas as ASCII.
                                m.info = "0,11,0,12,0,0";
                              }),
      Make<EquipmentStrengthenCS>("all three written at 0", "08 00 10 00 18 00", [](auto&) {}),
      Make<EquipmentStrengthenCS>("64-bit serial id", "08 81 80 80 80 10 10 0B 18 03",
                                  [](auto& m) {
                                    m.cardId = kId32;
                                    m.itemId = 11;
                                    m.pos = 3;
                                  }),
      Make<EquipmentStrengthenSC>("false still written", "08 00", [](auto&) {}),
      Make<EquipmentStrengthenSC>("critical", "08 01", [](auto& m) { m.isCrit = true; }),
      Make<EquipmentOneKeyStrengthenCS>("64-bit serial id", "08 81 80 80 80 10", [](auto& m) { m.cardId = kId32; }),
      Make<StartForgingCS>("item 0 still written", "08 00", [](auto&) {}),
  });
}

TEST(EquipmentSchema, FieldlessRecordsKeepUnknownFields) {
  // The replies are template arguments, so a further record without fields is covered by adding
  // its type here.
  ExpectEmptyKeepsUnknown<PutOnEquipmentSC, PutOnEquipmentsSC, EquipmentOneKeyStrengthenSC, StartForgingSC>();
}

}  // namespace
