/*
 * Pins the wire bytes of the city, building and statue records. Each table row names a record
 * type, gives the bytes as hex and passes a setter that fills the record; an empty setter shows
 * what goes out at the defaults. Two further tests go the other way, decoding hand-written bytes
 * and checking the values that land in the records. The last one hands the two requests without
 * fields to a shared helper.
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

// Read each key byte as field number times 8 plus wire type: 08 is field 1 as a varint, 12 is
// field 2 length-delimited, 25 is field 4 as fixed32. After a length-delimited key comes the byte
// count of its payload.
TEST(MainCitySchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<GetMainCityCS>("city request of the plunder panel keeps playerId 0", "08 00", [](auto&) {}),
      Make<GetMainCityCS>("multi-byte player id", "08 C0 C4 07", [](auto& m) { m.playerId = 123456; }),
      Make<MainCitySC>("empty city", "", [](auto&) {}),
      Make<MainCitySC>("city with building, team, creature and profile",
                       "0A 04 08 07 10 03 "
                       "12 06 08 02 12 02 61 62 "
                       "1A 12 08 80 80 80 80 10 10 00 18 00 20 00 30 00 38 00 40 00 "
                       "22 0D 08 09 12 01 6E 18 00 20 00 30 00 38 00",
                       [](auto& m) {
                         auto& b = m.buildings.emplace_back();
                         b.id = 7;
                         b.level = 3;
                         m.PVEFormation.emplace();
                         m.PVEFormation->type = 2;
                         m.PVEFormation->info = "ab";
                         // 2^32 needs five varint bytes, 80 80 80 80 10, because the fifth byte
                         // starts at bit 28 and 0x10 there is bit 32. Cutting the id to 32 bits
                         // would turn it into 0.
                         m.PVECards.emplace_back().id = int64_t{1} << 32;
                         m.playerInfo.emplace();
                         m.playerInfo->id = 9;
                         m.playerInfo->name = "n";
                       }),
      Make<Building>("building 3 at level 0", "08 03 10 00", [](auto& m) { m.id = 3; }),
      Make<Building>("negative recover time",
                     "08 01 10 02 20 FF FF FF FF FF FF FF FF FF 01",
                     [](auto& m) {
                       m.id = 1;
                       m.level = 2;
                       // A negative number is sign-extended to 64 bits, so -1 takes ten bytes:
                       // nine FF and a final 01.
                       m.remainingRecoverTime = -1;
                     }),
      Make<GetBuildingsSC>("two buildings in order", "0A 04 08 01 10 00 0A 06 08 02 10 05 18 01",
                           [](auto& m) {
                             // Level 0 is written (10 00) but state 0 is not, so this building
                             // takes 4 bytes and the next one, with state 1, takes 6.
                             m.buildings.emplace_back().id = 1;
                             auto& b = m.buildings.emplace_back();
                             b.id = 2;
                             b.level = 5;
                             b.state = 1;
                           }),
      Make<BuildingUpgradeCS>("upgrade writes id 0", "08 00", [](auto&) {}),
      Make<RecoverBuildingCS>("recover building 4", "08 04", [](auto& m) { m.buildingId = 4; }),
      Make<BuildingUpgradeSC>("no building", "", [](auto&) {}),
      Make<BuildingUpgradeSC>("upgraded building", "0A 04 08 02 10 01",
                              [](auto& m) {
                                m.building.emplace();
                                m.building->id = 2;
                                m.building->level = 1;
                              }),
      Make<StatueInfo>("statue of type 9", "08 09", [](auto& m) { m.type = 9; }),
      Make<StatueInfo>("creature on the positive side", "08 00 38 01", [](auto& m) { m.dir = 1; }),
      Make<StatueInfo>("full statue",
                       "08 0A "
                       "12 08 08 04 12 00 18 00 20 00 "
                       "1A 0F 08 00 10 00 1A 01 61 20 00 30 00 38 00 40 00 "
                       "25 00 00 80 3F 2D 00 00 00 BF 38 02 "
                       "48 FD FF FF FF FF FF FF FF FF 01",
                       [](auto& m) {
                         m.type = 10;
                         m.playerSceneInfo.emplace();
                         m.playerSceneInfo->id = 4;
                         // A name set to the empty string is written as 12 00; a name left unset
                         // writes nothing, as the default StatueInfo target fields elsewhere show
                         // by their absence.
                         m.playerSceneInfo->name = "";
                         m.target.emplace();
                         m.target->name = "a";
                         m.x = 1.0f;
                         m.y = -0.5f;
                         // Minus zero compares equal to zero although its sign bit is set, so a
                         // bitwise test for zero would add five bytes here.
                         m.z = -0.0f;  // not written
                         m.dir = 2;
                         m.titleId = -3;
                       }),
      Make<GetTempleInfoSC>("temple writes both zeros", "08 00 10 00", [](auto&) {}),
  });
}

TEST(MainCitySchema, StatuesKeepOrderAndValues) {
  GetStatuesSC m;
  // The first statue holds just its type in 2 bytes. The second has 9: type 9, x as fixed32 and
  // titleId under field 9.
  ASSERT_TRUE(Decode(Bytes("0A 02 08 0A 0A 09 08 09 25 00 00 80 3F 48 05"), m));
  ASSERT_EQ(m.infos.size(), 2u);
  EXPECT_EQ(m.infos[0].type, 10);
  EXPECT_FALSE(m.infos[0].playerSceneInfo);
  EXPECT_EQ(m.infos[1].type, 9);
  EXPECT_EQ(m.infos[1].x, 1.0f);
  EXPECT_EQ(m.infos[1].titleId, 5);
}

TEST(MainCitySchema, CityDecodesNestedRecords) {
  MainCitySC m;
  // These are the bytes of the full city row without the leading building, which is why the
  // building list must come out empty.
  ASSERT_TRUE(Decode(Bytes("12 06 08 02 12 02 61 62 "
                           "1A 12 08 80 80 80 80 10 10 00 18 00 20 00 30 00 38 00 40 00 "
                           "22 0D 08 09 12 01 6E 18 00 20 00 30 00 38 00"),
                     m));
  ASSERT_TRUE(m.PVEFormation);
  EXPECT_EQ(m.PVEFormation->info, "ab");
  ASSERT_EQ(m.PVECards.size(), 1u);
  EXPECT_EQ(m.PVECards[0].id, int64_t{1} << 32);
  ASSERT_TRUE(m.playerInfo);
  EXPECT_EQ(m.playerInfo->id, 9);
  EXPECT_EQ(m.playerInfo->name, "n");
  EXPECT_TRUE(m.buildings.empty());
}

TEST(MainCitySchema, FieldlessRecordsKeepUnknownFields) {
  ExpectEmptyKeepsUnknown<GetBuildingsCS, GetTempleInfoCS>();
}

}  // namespace
