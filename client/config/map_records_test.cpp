// Byte tables of the map file records (text vectors and PbVector3 sub-
// records), the older map form and the map-window sprite file; and the
// sample map file, which must come back from the packer byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using config_record_test::Case;

// A present vector holding only its first axis.
wire::Box<PbVector3> X(float x) {
  // emplace makes the box present, while y and z stay at their defaults and write no bytes. X(2)
  // is therefore the five bytes 0D 00 00 00 40, preceded by the length 05 in the strings below.
  wire::Box<PbVector3> v;
  v.emplace().x = x;
  return v;
}

// The strings are protobuf wire data: a key byte is the field number times 8 plus the wire kind (0
// varint, 2 length-prefixed text or record, 5 four-byte float). 0D is thus field 1 as a float, 12
// field 2 with a length, and 38 field 7 as a varint. Changing a number or a kind in a record
// changes these keys.
TEST(MapRecords, MapFileFieldsByNumberAndKind) {
  config_record_test::RunTable({
      Case<PbVector3>("vector 3", [](auto& r) {
        r.x = 1.0f;
        r.y = 2.0f;
        r.z = 3.0f;
      }, "0D 00 00 80 3F  15 00 00 00 40  1D 00 00 40 40"),
      Case<PbVector2>("vector 2", [](auto& r) {
        r.x = 1.5f;
        r.y = 2.5f;
      }, "0D 00 00 C0 3F  15 00 00 20 40"),
      Case<VxLocalMapTileData>("tile", [](auto& r) {
        r.m_name = "t";
        r.m_localPostion = "p";
        r.m_localScale = "q";
        r.m_localEulerAngle = "r";
        r.m_colliderCenter = "c";
        r.m_colliderSize = "s";
        r.m_isStatic = true;
      }, "0A 01 74  12 01 70  1A 01 71  22 01 72  2A 01 63  32 01 73  38 01"),
      Case<VxMapNpcInfo>("npc stand, an all-zero blocking box still written", [](auto& r) {
        r.m_npcId = 1;
        r.m_localPosition = "p";
        r.m_localScale = "q";
        r.m_localEulerAngle = "r";
        r.m_colliderCenter = "c";
        r.m_colliderSize = "s";
        r.m_subColliderCenter.emplace().y = 1.0f;
        // Present but empty gives 42 00, field 8 with length zero. A box that was never emplaced
        // writes nothing, so dropping this call would drop both bytes.
        r.m_subColliderSize.emplace();
        r.m_stopDir = 3;
      }, "08 01  12 01 70  1A 01 71  22 01 72  2A 01 63  32 01 73  3A 05 15 00 00 80 3F  42 00  48 03"),
      Case<VxMapPortalInfo>("portal", [](auto& r) {
        r.m_portalName = "n";
        r.m_localPosition = "p";
        r.m_localScale = "q";
        r.m_localEulerAngle = "r";
        r.m_colliderCenter = "c";
        r.m_colliderSize = "s";
        r.m_subLocalPostion = "u";
      }, "0A 01 6E  12 01 70  1A 01 71  22 01 72  2A 01 63  32 01 73  3A 01 75"),
      Case<VxMapBornInfo>("born point", [](auto& r) {
        r.m_localPosition = "p";
        r.m_colliderSize = "s";
      }, "0A 01 70  12 01 73"),
      Case<VxMapAirWallInfo>("air wall", [](auto& r) {
        r.m_localPosition = "p";
        // Nothing stands between position and angle here, so the angle is field 2 and not field 4
        // as in the tile, stand and portal cases.
        r.m_localEulerAngle = "r";
        r.m_colliderCenter = "c";
        r.m_colliderSize = "s";
      }, "0A 01 70  12 01 72  1A 01 63  22 01 73"),
      Case<VxMapEffectInfo>("effect", [](auto& r) {
        r.m_name = "e";
        // In this record and in the door, fishing and patrol ones, positions are PbVector3 records
        // where the cases above use text: key 12 is followed by length 05 and a float key rather
        // than by letters.
        r.m_localPosition = X(1.0f);
        r.m_localEulerAngle.emplace().z = 2.0f;
      }, "0A 01 65  12 05 0D 00 00 80 3F  1A 05 1D 00 00 00 40"),
      Case<VxMapDoorInfo>("door, size before centre", [](auto& r) {
        r.m_name = "d";
        r.m_localPosition = X(1.0f);
        r.m_localEulerAngle.emplace().y = 2.0f;
        // All three axes are set, so the length is 0F: three floats of five bytes each, key
        // included. Size takes field 4 (22) and centre field 5 (2A), while in the tile the centre
        // comes first, as 5, and the size is 6.
        auto& size = r.m_colliderSize.emplace();
        size.x = 1.0f;
        size.y = 2.0f;
        size.z = 3.0f;
        r.m_colliderCenter.emplace().y = 1.0f;
      }, "0A 01 64  12 05 0D 00 00 80 3F  1A 05 15 00 00 00 40"
         "22 0F 0D 00 00 80 3F 15 00 00 00 40 1D 00 00 40 40  2A 05 15 00 00 80 3F"),
      Case<VxMapFishInfo>("fishing spot", [](auto& r) {
        r.m_localPosition = X(1.0f);
        r.m_localEulerAngle.emplace().y = 2.0f;
        r.m_colliderSize.emplace().z = 3.0f;
        // A repeated integer is written unpacked, with a key for each element: {1, 3} gives 20 01
        // 20 03, not a single 22 key with a length.
        r.m_fishDir = {1, 3};
      }, "0A 05 0D 00 00 80 3F  12 05 15 00 00 00 40  1A 05 1D 00 00 40 40  20 01  20 03"),
      Case<VxMapPatrolPointInfo>("patrol point", [](auto& r) {
        r.m_localPosition = X(1.0f);
        r.m_colliderSize.emplace().z = 2.0f;
      }, "0A 05 0D 00 00 80 3F  12 05 1D 00 00 00 40"),
      Case<VxLocalMap>("map root", [](auto& r) {
        // One element with one field per list keeps the nested lengths easy to check by hand: 0A
        // 03 0A 01 74 is list field 1, three bytes long, and inside them the tile's name.
        r.m_mapDataList.emplace_back(VxLocalMapTileData()).m_name = "t";
        r.m_mapNpcList.emplace_back(VxMapNpcInfo()).m_npcId = 2;
        r.m_portalList.emplace_back(VxMapPortalInfo()).m_portalName = "p";
        r.m_bornList.emplace_back(VxMapBornInfo()).m_localPosition = "b";
        r.m_airWallList.emplace_back(VxMapAirWallInfo()).m_colliderSize = "w";
        r.m_effectList.emplace_back(VxMapEffectInfo()).m_name = "e";
        // The two centres are fields 7 and 8, so their bytes stand between the effects (32) and
        // the doors (4A).
        r.m_centerX = 0.5f;
        r.m_centerY = -1.5f;
        r.m_doorsList.emplace_back(VxMapDoorInfo()).m_name = "d";
        r.m_fishList.emplace_back(VxMapFishInfo()).m_fishDir = {4};
        r.m_patrolList.emplace_back(VxMapPatrolPointInfo()).m_colliderSize.emplace();
      }, "0A 03 0A 01 74  12 02 08 02  1A 03 0A 01 70  22 03 0A 01 62  2A 03 22 01 77"
         "32 03 0A 01 65  3D 00 00 00 3F  45 00 00 C0 BF  4A 03 0A 01 64  52 02 20 04  5A 02 12 00"),
  });
}

// The older map form: every vector a PbVector3, the one of field N holding
// x = N so that two swapped fields show.
TEST(MapRecords, OlderMapFormByNumberAndKind) {
  // With x = N a vector's own bytes name its field: 2A 05 0D 00 00 A0 40 is field 5 holding 5.0.
  // Had two vectors changed places, key and value would disagree.
  config_record_test::RunTable({
      Case<QVLocalMapTileData>("tile", [](auto& r) {
        r.m_name = "t";
        r.m_localPostion = X(2);
        r.m_localScale = X(3);
        r.m_localEulerAngle = X(4);
        r.m_colliderCenter = X(5);
        r.m_colliderSize = X(6);
        r.m_isStatic = true;
      }, "0A 01 74  12 05 0D 00 00 00 40  1A 05 0D 00 00 40 40  22 05 0D 00 00 80 40"
         "2A 05 0D 00 00 A0 40  32 05 0D 00 00 C0 40  38 01"),
      Case<QVMapNpcInfo>("npc stand", [](auto& r) {
        r.m_npcId = 1;
        r.m_localPosition = X(2);
        r.m_localScale = X(3);
        r.m_localEulerAngle = X(4);
        r.m_colliderCenter = X(5);
        r.m_colliderSize = X(6);
        r.m_subColliderCenter = X(7);
        r.m_subColliderSize = X(8);
        r.m_stopDir = 9;
      }, "08 01  12 05 0D 00 00 00 40  1A 05 0D 00 00 40 40  22 05 0D 00 00 80 40"
         "2A 05 0D 00 00 A0 40  32 05 0D 00 00 C0 40  3A 05 0D 00 00 E0 40  42 05 0D 00 00 00 41  48 09"),
      Case<QVMapPortalInfo>("portal", [](auto& r) {
        r.m_portalName = "p";
        r.m_localPosition = X(2);
        r.m_localScale = X(3);
        r.m_localEulerAngle = X(4);
        r.m_colliderCenter = X(5);
        r.m_colliderSize = X(6);
        r.m_subLocalPostion = X(7);
      }, "0A 01 70  12 05 0D 00 00 00 40  1A 05 0D 00 00 40 40  22 05 0D 00 00 80 40"
         "2A 05 0D 00 00 A0 40  32 05 0D 00 00 C0 40  3A 05 0D 00 00 E0 40"),
      Case<QVMapBornInfo>("born point", [](auto& r) {
        r.m_localPosition = X(1);
        r.m_colliderSize = X(2);
      }, "0A 05 0D 00 00 80 3F  12 05 0D 00 00 00 40"),
      Case<QVMapAirWallInfo>("air wall", [](auto& r) {
        r.m_localPosition = X(1);
        r.m_localEulerAngle = X(2);
        r.m_colliderCenter = X(3);
        r.m_colliderSize = X(4);
      }, "0A 05 0D 00 00 80 3F  12 05 0D 00 00 00 40  1A 05 0D 00 00 40 40  22 05 0D 00 00 80 40"),
      Case<QVLocalMap>("map root", [](auto& r) {
        r.m_mapDataList.emplace_back(QVLocalMapTileData()).m_name = "t";
        r.m_mapNpcList.emplace_back(QVMapNpcInfo()).m_npcId = 2;
        r.m_portalList.emplace_back(QVMapPortalInfo()).m_portalName = "p";
        r.m_bornList.emplace_back(QVMapBornInfo()).m_colliderSize.emplace();
        r.m_airWallList.emplace_back(QVMapAirWallInfo()).m_colliderSize.emplace();
        // From here on the lists take the same Vx records as VxLocalMap; only the five lists above
        // have QV element types of their own.
        r.m_effectList.emplace_back(VxMapEffectInfo()).m_name = "e";
        r.m_centerX = 0.5f;
        r.m_centerY = 1.5f;
        r.m_doorsList.emplace_back(VxMapDoorInfo()).m_name = "d";
        // A zero inside a list is still written, as 20 00, because each element counts; a lone
        // scalar left at zero writes nothing.
        r.m_fishList.emplace_back(VxMapFishInfo()).m_fishDir = {0};
        r.m_patrolList.emplace_back(VxMapPatrolPointInfo()).m_localPosition.emplace();
      }, "0A 03 0A 01 74  12 02 08 02  1A 03 0A 01 70  22 02 12 00  2A 02 22 00  32 03 0A 01 65"
         "3D 00 00 00 3F  45 00 00 C0 3F  4A 03 0A 01 64  52 02 20 00  5A 02 0A 00"),
      Case<QVLocalMapSpriteInfo>("sprite", [](auto& r) {
        r.m_goName = "g";
        r.m_atlas = "a";
        r.m_spriteName = "n";
        r.m_type = "t";
        r.m_position = "p";
        r.m_rotation = "r";
        r.m_scale = "s";
        r.m_depth = 8;
        r.m_size = "1,2";
        r.m_anchor = "Top";
      }, "0A 01 67  12 01 61  1A 01 6E  22 01 74  2A 01 70  32 01 72  3A 01 73  40 08"
         "4A 03 31 2C 32  52 03 54 6F 70"),
      Case<QVLocalMapSpriteItemInfo>("sprite with vector records", [](auto& r) {
        r.m_goName = "g";
        r.m_atlas = "a";
        r.m_spriteName = "n";
        r.m_type = "t";
        // The field numbers match the sprite above; position, rotation, scale and size change from
        // text to vector records. Both forms share wire kind 2, so the key bytes 2A, 32, 3A and 4A
        // are identical and only the contents tell them apart.
        r.m_position = X(5);
        r.m_rotation = X(6);
        r.m_scale = X(7);
        r.m_depth = 8;
        r.m_size.emplace().y = 9.0f;
        r.m_anchor = "Top";
      }, "0A 01 67  12 01 61  1A 01 6E  22 01 74  2A 05 0D 00 00 A0 40  32 05 0D 00 00 C0 40"
         "3A 05 0D 00 00 E0 40  40 08  4A 05 15 00 00 10 41  52 03 54 6F 70"),
      Case<QVLocalMapSceneInfo>("sprite map root", [](auto& r) {
        r.m_spriteList.emplace_back(QVLocalMapSpriteInfo()).m_depth = 3;
        // An element with nothing set still takes 0A 00, so the list keeps its length of two when
        // read back.
        r.m_spriteList.emplace_back();
      }, "0A 02 40 03  0A 00"),
  });
}

TEST(MapRecords, SampleMapFileRoundTripsThroughThePacker) {
  VxLocalMap map;
  config_record_test::ReadSampleTable("/AssetBundles/VxMaps/Pb/110000001.pb", map);
  // ASSERT ends the test here if the size is wrong, which keeps the indexing below within the
  // list.
  ASSERT_EQ(map.m_mapDataList.size(), 64u);  // the ground, sixty tufts of grass, the ground under them, a tree and the lab
  EXPECT_EQ(map.m_mapDataList[0].m_localPostion, "500,0,500");
  EXPECT_TRUE(map.m_mapDataList[0].m_isStatic);
  ASSERT_EQ(map.m_mapNpcList.size(), 2u);
  EXPECT_EQ(map.m_mapNpcList[0].m_npcId, 20001);
  EXPECT_FALSE(map.m_mapNpcList[0].m_subColliderSize);
  // The box must be present before the next line dereferences it; the first stand, by contrast,
  // has none.
  ASSERT_TRUE(map.m_mapNpcList[1].m_subColliderSize);
  EXPECT_FLOAT_EQ(map.m_mapNpcList[1].m_subColliderSize->z, 4.0f);
  ASSERT_EQ(map.m_bornList.size(), 1u);
  EXPECT_EQ(map.m_bornList[0].m_localPosition, "0,0,-4");
  ASSERT_EQ(map.m_fishList.size(), 1u);
  EXPECT_TRUE(map.m_fishList[0].m_localEulerAngle);  // present though all zero
  EXPECT_EQ(map.m_fishList[0].m_fishDir, std::vector<std::int32_t>{3});
  EXPECT_EQ(map.m_patrolList.size(), 2u);
}

}  // namespace
}  // namespace LocalDataProto
