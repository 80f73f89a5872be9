// Map files: reading from the downloaded folder only, writing back byte for
// byte, vector texts, tile placement and refused names.
#include "client/world/vx_map_data_mgr.h"

#include <gtest/gtest.h>

#include "client/config/config_codec.h"
#include "client/config/qv_encrypt.h"
#include "client/world/world_test_support.h"
#include "platform/engine/log.h"

namespace {

using LocalDataProto::VxLocalMap;
using V3 = VxMapDataMgr::Vector3;

class MapFiles : public WorldTest {};

TEST_F(MapFiles, PackedSampleMapReadsAndWritesBackByteForByte) {
  for (const char* name : {"110000001", "110000002"}) {
    const std::string packed = ReadMapBytes(name);
    auto map = VxMapDataMgr::ReadBpMapInfo(name);
    ASSERT_TRUE(map) << name;
    std::filesystem::remove(MapFile(name));
    ASSERT_TRUE(VxMapDataMgr::SaveVxMapData(name, &*map));
    EXPECT_EQ(ReadMapBytes(name), packed) << name;
  }
}

TEST_F(MapFiles, FieldsOfOtherNumbersSurviveTheRoundTrip) {
  auto map = VxMapDataMgr::ReadBpMapInfo("110000001");
  ASSERT_TRUE(map);
  std::string plain = LocalDataProto::Encode(*map);
  // Field 15 (varint 7) and field 20 (text "ab"), numbers the map does not define.
  plain += std::string("\x78\x07\xA2\x01\x02" "ab", 7);
  std::string scrambled = plain;
  QVEncrypt::VxMapEncrypt(QVFileUtils::TableKeys().tableFileKey, scrambled);
  WriteMapBytes("110000001", scrambled);

  auto withUnknown = VxMapDataMgr::ReadBpMapInfo("110000001");
  ASSERT_TRUE(withUnknown);
  ASSERT_TRUE(VxMapDataMgr::SaveVxMapData("110000001", &*withUnknown));
  EXPECT_EQ(ReadMapBytes("110000001"), scrambled);
}

TEST_F(MapFiles, MapsCountOnlyInTheDownloadedFolder) {
  // A copy in the package is not a map.
  std::filesystem::create_directories(package_ / "AssetBundles/VxMaps/Pb");
  std::filesystem::copy_file(MapFile("110000002"), package_ / "AssetBundles/VxMaps/Pb/110000003.pb");
  EXPECT_FALSE(VxMapDataMgr::ReadBpMapInfo("110000003"));
  EXPECT_FALSE(VxMapDataMgr::ReadBpMapInfo(""));
  EXPECT_EQ(VxMapDataMgr::GetBornPoint("110000003"), (V3{0, 0, 0}));
  EXPECT_EQ(VxMapDataMgr::GetPortalSubPoint(110000003, "x"), (V3{0, 0, 0}));
}

TEST_F(MapFiles, AMapThatDoesNotDecodeIsLoggedAndNoMap) {
  engine::LogCapture log;
  std::string broken("\x0A\x7F\x01", 3);  // a tile claiming 127 bytes
  QVEncrypt::VxMapEncrypt(QVFileUtils::TableKeys().tableFileKey, broken);
  WriteMapBytes("110000001", broken);
  EXPECT_FALSE(VxMapDataMgr::ReadBpMapInfo("110000001"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not decode"));
  EXPECT_EQ(VxMapDataMgr::GetBornPoint("110000001"), (V3{0, 0, 0}));
}

TEST_F(MapFiles, OnlyDecimalMapNamesAreReadOrWritten) {
  VxLocalMap map;
  std::filesystem::create_directories(data_ / "keep");
  std::ofstream(data_ / "keep/precious.pb") << "keep me";
  for (const char* name : {"../../keep/precious", "110000001/..", "11 0", "-1", "abc"}) {
    EXPECT_FALSE(VxMapDataMgr::SaveVxMapData(name, &map)) << name;
    EXPECT_FALSE(VxMapDataMgr::ReadBpMapInfo(name)) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(data_ / "keep/precious.pb"));
  EXPECT_FALSE(VxMapDataMgr::SaveVxMapData("110000009", nullptr));
  EXPECT_FALSE(VxMapDataMgr::SaveVxMapData("", &map));
}

TEST_F(MapFiles, ArrivalPointsCentreAndStopDirections) {
  // Three born points: the first one counts.
  EXPECT_EQ(VxMapDataMgr::GetBornPoint("110000002"), (V3{1.5f, 0, 2}));
  EXPECT_EQ(VxMapDataMgr::GetPortalSubPoint(110000001, "110000001_to_110000002"), (V3{0, 0, -11.5f}));
  EXPECT_EQ(VxMapDataMgr::GetPortalSubPoint(110000001, "no_such_portal"), (V3{0, 0, 0}));
  EXPECT_EQ(VxMapDataMgr::GetMapCenter("110000002"), (std::array<float, 2>{0, 2}));

  EXPECT_EQ(VxMapDataMgr::GetNpcStopDir(20002), 0) << "no map loaded";
  VxMapDataMgr::LocalMapInfo = VxMapDataMgr::ReadBpMapInfo("110000001");
  EXPECT_EQ(VxMapDataMgr::GetNpcStopDir(20002), 1);
  EXPECT_EQ(VxMapDataMgr::GetNpcStopDir(4242), 0);
  VxMapDataMgr::UnloadBundles();
  EXPECT_FALSE(VxMapDataMgr::LocalMapInfo);
}

TEST_F(MapFiles, TilesSitOffTheRootAndVectorTextsDropEmptyParts) {
  LocalDataProto::VxLocalMapTileData tile;
  tile.m_localPostion = "512,3,498";
  EXPECT_EQ(VxMapDataMgr::TilePosition(tile), (V3{12, 3, -2}));

  struct Case { const char* text; V3 want; };
  for (const Case& c : {Case{"1,,2,3", {1, 2, 3}}, Case{"1,2", {0, 0, 0}}, Case{"", {0, 0, 0}},
                        Case{"1,x,3", {1, 0, 3}}, Case{"12.5,0,-3.25", {12.5f, 0, -3.25f}}}) {
    LocalDataProto::VxMapBornInfo born;
    born.m_localPosition = c.text;
    VxLocalMap map;
    map.m_bornList.push_back(born);
    ASSERT_TRUE(VxMapDataMgr::SaveVxMapData("110000007", &map));
    EXPECT_EQ(VxMapDataMgr::GetBornPoint("110000007"), c.want) << c.text;
  }

  EXPECT_TRUE(VxMapDataMgr::PbVector3IsEmpty(std::nullopt));
  EXPECT_TRUE(VxMapDataMgr::PbVector3IsEmpty(LocalDataProto::PbVector3{}));
  EXPECT_FALSE(VxMapDataMgr::PbVector3IsEmpty(VxMapDataMgr::Vector3ToPbVector3({0, 0.5f, 0})));
  EXPECT_EQ(VxMapDataMgr::PbVector3ToVector3(VxMapDataMgr::Vector3ToPbVector3({1, 2, 3})), (V3{1, 2, 3}));
}

}  // namespace
