// Map files: reading from the downloaded folder only, writing back byte for
// byte, vector texts, tile placement and refused names.
#include "client/world/vx_map_data_mgr.h"

#include <gtest/gtest.h>

#include "client/config/config_codec.h"
#include "client/config/qv_encrypt.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_model_parts.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/world_test_support.h"
#include "testkit/fake_providers.h"
#include "platform/engine/log.h"
#include "platform/engine/world_kinds.h"

namespace {

using LocalDataProto::VxLocalMap;
using V3 = VxMapDataMgr::Vector3;

// Tests of the map file reader and writer call the manager's static functions on files in fresh
// folders, while the later ones write a map of their own and let the scene manager build it. Since
// each call reads the file again, a test may remove or rewrite a file between two calls and expect
// the next one to see the change. The loaded map record, the scene table and the load flag are
// static state, so the base fixture resets them around each test. Anything else a test sets must
// be put back by its own tear-down.
class MapFiles : public WorldTest {};

TEST_F(MapFiles, PackedSampleMapReadsAndWritesBackByteForByte) {
  for (const char* name : {"110000001", "110000005"}) {
    const std::string packed = ReadMapBytes(name);
    auto map = VxMapDataMgr::ReadBpMapInfo(name);
    ASSERT_TRUE(map) << name;
    // With the packed file gone, the comparison below can only pass on bytes the save wrote; a
    // save that did nothing would leave an empty text to compare.
    std::filesystem::remove(MapFile(name));
    ASSERT_TRUE(VxMapDataMgr::SaveVxMapData(name, &*map));
    EXPECT_EQ(ReadMapBytes(name), packed) << name;
  }
}

TEST_F(MapFiles, FieldsOfOtherNumbersSurviveTheRoundTrip) {
  auto map = VxMapDataMgr::ReadBpMapInfo("110000001");
  ASSERT_TRUE(map);
  // The extra fields are added to the encoded bytes before scrambling, where they read as further
  // fields of the map itself. The "ab" stands in a literal of its own because a and b are hex
  // digits and would otherwise join the escape before them.
  std::string plain = LocalDataProto::Encode(*map);
  // Field 15 (varint 7) and field 20 (text "ab"), numbers the map does not define.
  plain += std::string("\x78\x07\xA2\x01\x02" "ab", 7);
  std::string scrambled = plain;
  QVEncrypt::VxMapEncrypt(QVFileUtils::TableKeys().tableFileKey, scrambled);
  WriteMapBytes("110000001", scrambled);

  auto withUnknown = VxMapDataMgr::ReadBpMapInfo("110000001");
  ASSERT_TRUE(withUnknown);
  ASSERT_TRUE(VxMapDataMgr::SaveVxMapData("110000001", &*withUnknown));
  // Equal bytes need more than kept fields: the unknown ones must come out after the known ones,
  // in the order they were read, and scrambling the same text twice must give the same result.
  EXPECT_EQ(ReadMapBytes("110000001"), scrambled);
}

TEST_F(MapFiles, MapsCountOnlyInTheDownloadedFolder) {
  // A copy in the package is not a map.
  std::filesystem::create_directories(package_ / "AssetBundles/VxMaps/Pb");
  // The copied bytes are a good map and the name is decimal, so the folder is the only thing that
  // can make the read fail.
  std::filesystem::copy_file(MapFile("110000005"), package_ / "AssetBundles/VxMaps/Pb/110000003.pb");
  EXPECT_FALSE(VxMapDataMgr::ReadBpMapInfo("110000003"));
  EXPECT_FALSE(VxMapDataMgr::ReadBpMapInfo(""));
  EXPECT_EQ(VxMapDataMgr::GetBornPoint("110000003"), (V3{0, 0, 0}));
  // The scene id becomes the map name, so a missing file ends in the same zero point as a missing
  // portal.
  EXPECT_EQ(VxMapDataMgr::GetPortalSubPoint(110000003, "x"), (V3{0, 0, 0}));
}

TEST_F(MapFiles, AMapThatDoesNotDecodeIsLoggedAndNoMap) {
  engine::LogCapture log;
  std::string broken("\x0A\x7F\x01", 3);  // a tile claiming 127 bytes
  // The broken bytes are scrambled like a real file, so the reader gets exactly these three back
  // and fails in decoding: one byte follows a length of 127.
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
  // Each name holds at least one character that is not a digit. "110000001/.." begins with a good
  // map name and "-1" is a valid number, so neither a check of the first characters nor a number
  // parse would be enough.
  for (const char* name : {"../../keep/precious", "110000001/..", "11 0", "-1", "abc"}) {
    EXPECT_FALSE(VxMapDataMgr::SaveVxMapData(name, &map)) << name;
    EXPECT_FALSE(VxMapDataMgr::ReadBpMapInfo(name)) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(data_ / "keep/precious.pb"));
  // The name is fine here, so the null record alone causes the refusal. The empty name after it
  // has no wrong character and needs a rule of its own.
  EXPECT_FALSE(VxMapDataMgr::SaveVxMapData("110000009", nullptr));
  EXPECT_FALSE(VxMapDataMgr::SaveVxMapData("", &map));
}

TEST_F(MapFiles, ArrivalPointsCentreAndStopDirections) {
  // Three born points: the first one counts.
  EXPECT_EQ(VxMapDataMgr::GetBornPoint("110000005"), (V3{1.5f, 0, 2}));
  // The portal is looked up by its full name on the map of the given scene; the next call shows
  // that an unknown name gives zeros instead of an error.
  EXPECT_EQ(VxMapDataMgr::GetPortalSubPoint(110000001, "110000001_to_110000005"), (V3{0, 0, -11.5f}));
  EXPECT_EQ(VxMapDataMgr::GetPortalSubPoint(110000001, "no_such_portal"), (V3{0, 0, 0}));
  EXPECT_EQ(VxMapDataMgr::GetMapCenter("110000005"), (std::array<float, 2>{0, 2}));

  EXPECT_EQ(VxMapDataMgr::GetNpcStopDir(20002), 0) << "no map loaded";
  // The stop direction comes from the static record and not from a file, so the same NPC answers 0
  // before this assignment and 1 after it. NPC 4242 has no stand and stays at 0.
  VxMapDataMgr::LocalMapInfo = VxMapDataMgr::ReadBpMapInfo("110000001");
  EXPECT_EQ(VxMapDataMgr::GetNpcStopDir(20002), 1);
  EXPECT_EQ(VxMapDataMgr::GetNpcStopDir(4242), 0);
  VxMapDataMgr::UnloadBundles();
  EXPECT_FALSE(VxMapDataMgr::LocalMapInfo);
}

TEST_F(MapFiles, TilesSitOffTheRootAndVectorTextsDropEmptyParts) {
  LocalDataProto::VxLocalMapTileData tile;
  tile.m_localPostion = "512,3,498";
  // Only the horizontal axes are shifted: 512 - 500 = 12 and 498 - 500 = -2, while the height 3
  // passes through.
  EXPECT_EQ(VxMapDataMgr::TilePosition(tile), (V3{12, 3, -2}));

  struct Case { const char* text; V3 want; };
  // Empty parts are dropped before counting, so "1,,2,3" has three parts and is valid, while "1,2"
  // has two and gives zeros. A part that is no number still counts and reads as 0, which is why
  // "1,x,3" keeps its 1 and 3.
  for (const Case& c : {Case{"1,,2,3", {1, 2, 3}}, Case{"1,2", {0, 0, 0}}, Case{"", {0, 0, 0}},
                        Case{"1,x,3", {1, 0, 3}}, Case{"12.5,0,-3.25", {12.5f, 0, -3.25f}}}) {
    LocalDataProto::VxMapBornInfo born;
    born.m_localPosition = c.text;
    VxLocalMap map;
    map.m_bornList.push_back(born);
    // Every case overwrites the same map file, so the born point read next also shows that the old
    // file was replaced. The text is stored as it is and parsed only on reading.
    ASSERT_TRUE(VxMapDataMgr::SaveVxMapData("110000007", &map));
    EXPECT_EQ(VxMapDataMgr::GetBornPoint("110000007"), c.want) << c.text;
  }

  // A missing vector and one with three zeros are both empty; a single axis other than zero, 0.5
  // below, is enough to make it count.
  EXPECT_TRUE(VxMapDataMgr::PbVector3IsEmpty(std::nullopt));
  EXPECT_TRUE(VxMapDataMgr::PbVector3IsEmpty(LocalDataProto::PbVector3{}));
  EXPECT_FALSE(VxMapDataMgr::PbVector3IsEmpty(VxMapDataMgr::Vector3ToPbVector3({0, 0.5f, 0})));
  EXPECT_EQ(VxMapDataMgr::PbVector3ToVector3(VxMapDataMgr::Vector3ToPbVector3({1, 2, 3})), (V3{1, 2, 3}));
  EXPECT_EQ(VxMapDataMgr::PbVector3ToVector3(VxMapDataMgr::ParsePbVector3("1.5,,-2,3")), (V3{1.5f, -2, 3}));
  EXPECT_EQ(VxMapDataMgr::PbVector3ToVector3(VxMapDataMgr::ParsePbVector3("1,2")), (V3{0, 0, 0}));
}

// The map build of a scene, from a map file and tile bundles of the test's
// own, looked at before its static tiles are combined.
class MapBuild : public WorldTest {
 protected:
  // Not one of the sample maps the fixture copies, so a build can only find the file that Build
  // saves.
  static constexpr int32_t kMap = 190000001;
  void SetUp() override {
    WorldTest::SetUp();
    engine::RegisterWorldComponentKinds();  // the tiles' renderers
    QVModelUtils::EnsureComponentKinds();
  }
  // The application settings a test switches on are static and would carry over into the next
  // test's build.
  void TearDown() override {
    QVAppManager::ResetForTests();
    WorldTest::TearDown();
  }
  // A tile bundle: one renderer of the kind with one material of its own
  // shader "Own".
  void Tile(const std::string& name, const std::string& tag, const std::string& material,
            const std::string& kind = "Mesh") {
    // The layout is JSON joined by hand, so names go in unescaped and must not hold a quote or a
    // backslash. The material name is written twice, in the list and in the single sub-mesh, and
    // both must stay the same.
    WriteBundle(data_ / ("AssetBundles/VxMaps/Bundles/" + name + ".assetbundle"),
                {{name, "layout",
                  R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "components": [{"kind": "QVRenderer", "type": ")" +
                      kind + R"(", "materials": [{"name": ")" + material +
                      R"(", "shader": "Own"}], "subMeshes": [{"vertices": 24, "material": ")" + material +
                      R"("}]}], "children": []})"}});
  }
  // Builds the tiles (name, record position) and the NPC stands, and answers the map root.
  engine::GameObject* Build(const std::vector<std::pair<std::string, std::string>>& tiles,
                            const std::vector<int32_t>& npcs = {}) {
    LocalDataProto::VxLocalMap map;
    // A stand carries nothing but its id; whatever else the build needs to know about the NPC has
    // to come from the scene table.
    for (int32_t id : npcs) map.m_mapNpcList.emplace_back().m_npcId = id;
    for (const auto& [name, pos] : tiles) {
      LocalDataProto::VxLocalMapTileData t;
      t.m_name = name;
      t.m_localPostion = pos;
      t.m_localEulerAngle = "0,0,0";
      t.m_localScale = "1,1,1";
      map.m_mapDataList.push_back(t);
    }
    // The record goes through a real file because the scene manager takes a map id, not a record.
    // File and current scene id must both be in place before the manager is created, as the build
    // starts from them.
    EXPECT_TRUE(VxMapDataMgr::SaveVxMapData(std::to_string(kMap), &map));
    QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(kMap);
    QVSceneMgr* mgr = engine::GameObject::Create("QVSceneMgr")->AddComponent<QVSceneMgr>();
    // The build advances with the engine's frames, and step 2 is the point where the tiles stand
    // as separate objects. Combining would later strip static tiles down to object and collider,
    // or remove them, and the tests could no longer look at them.
    EXPECT_TRUE(engine::Engine::RunUntil([mgr] { return mgr->m_buildFrame == 2; }, 1.0));
    // Fetched before the manager goes, since the field cannot be read afterwards. The root
    // outlives the manager's object, so the tests can still search it.
    engine::GameObject* root = mgr->m_tileMapRoot;
    engine::DestroyImmediate(mgr->gameObject());  // the combining and the scene set-up are not looked at
    return root;
  }
};

TEST_F(MapBuild, NeverBatchedGrassGoesDynamicAndTilesSitAtTheMapsOffset) {
  // Both tiles share tag and material, which leaves the name as the only reason for them to land
  // under different parents.
  for (const char* name : {"caodi_05", "Rock_Plain_01"}) Tile(name, "Ground", "Shared_Ground_Mat");
  Tile("FangZi_04", "House", "House_Mat");
  // With the 500 offset, "600,2,480" becomes (100, 2, -20) under the parent. The -0.06 sits on the
  // static and dynamic parents and so does not show in a tile's local position.
  engine::GameObject* root = Build({{"caodi_05", "600,2,480"}, {"Rock_Plain_01", "600,2,480"}, {"FangZi_04", "500,0,500"}});
  ASSERT_NE(root, nullptr);
  const std::tuple<const char*, const char*> where[] = {
      {"dynamic/caodi_05", "a never-batched name"}, {"static/Rock_Plain_01", "the same tag, another name"},
      {"dynamic/FangZi_04", "a house"}};
  for (const auto& [path, why] : where) ASSERT_NE(root->Find(path), nullptr) << path << ": " << why;
  for (const char* part : {"static", "dynamic"})
    EXPECT_EQ(root->FindChild(part)->transform().localPosition, (engine::Vector3{0, -0.06f, 0})) << part;
  for (const char* path : {"dynamic/caodi_05", "static/Rock_Plain_01"})
    EXPECT_EQ(root->Find(path)->transform().localPosition, (engine::Vector3{100, 2, -20})) << path;
}

TEST_F(MapBuild, ReviewModeShowsTheStandInHouseAndLeavesTheGateOut) {
  // The map below names only two of these. "Fangzi_10" needs a bundle as well, because the build
  // puts it where the record says "FangZi_04".
  for (const char* name : {"FangZi_04", "Fangzi_10", "JianMenPai 1"}) Tile(name, "House", "House_Mat");
  testkit::FakePlatformView review;
  // This flag and the application's switch are both set before Build, since tiles are chosen while
  // they are being placed.
  review.resNeedSwitch = true;
  QVAppManager::SetForApCheck(true);
  engine::GameObject* root = Build({{"FangZi_04", "500,0,500"}, {"JianMenPai 1", "510,0,500"}});
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->Find("dynamic/Fangzi_10"), nullptr);
  EXPECT_EQ(root->Find("dynamic/FangZi_04"), nullptr);
  EXPECT_EQ(root->Find("dynamic/JianMenPai 1"), nullptr);
}

// The materials table row by row: skinned tiles by tag, batchable mesh tiles
// by tag, never-batched names by name; "Own" is a material that keeps its
// shader. A later tile of a material name takes the first one's material.
TEST_F(MapBuild, EachTileTakesItsRowsShaderAndAMaterialNameHasOneMaterial) {
  struct Row { const char* tile; const char* tag; const char* kind; const char* shader; };
  // Kind, tag and name all take part. "GrassGround" gives one shader on a skinned tile and another
  // on a mesh, and "caodi_1_07" differs from "Rock_Ground" though both are "Ground" meshes,
  // because a never-batched name goes before the tag.
  const Row rows[] = {
      {"Skin_Ground", "Ground", "SkinnedMesh", "VN/SimpleDiffuse"},
      {"Skin_Slope", "Slope", "SkinnedMesh", "Custom/Scene_Back_2"},
      {"Skin_Meadow", "GrassGround", "SkinnedMesh", "Custom/Scene_Back"},
      {"Skin_Rock", "Untagged", "SkinnedMesh", "Own"},
      {"Rock_Ground", "Ground", "Mesh", "VN/SimpleDiffuse"},
      {"Rock_Slope", "Slope", "Mesh", "Custom/Scene_Back_2"},
      {"Rock_Meadow", "GrassGround", "Mesh", "Custom/Scene_Back_2"},
      {"Rock_Shadow", "BuildingShadow", "Mesh", "Custom/Scene_Back_1"},
      {"Rock_Plain", "Untagged", "Mesh", "Own"},
      {"fadianzhanyinying", "Ground", "Mesh", "Custom/Scene_Back"},
      {"caodi_1_07", "Ground", "Mesh", "Custom/Scene_Back_1"},
  };
  std::vector<std::pair<std::string, std::string>> tiles;
  for (const Row& r : rows) {
    // Each row gets a material name of its own. With a shared name the first tile's shader would
    // answer for all the later rows.
    Tile(r.tile, r.tag, std::string(r.tile) + "_Mat", r.kind);
    tiles.emplace_back(r.tile, "500,0,500");
  }
  // Two tiles of one material name: the slope takes the ground's material.
  Tile("Hill_Ground", "Ground", "Hill_Mat");
  // List order decides here: the ground comes first and sets "VN/SimpleDiffuse" for "Hill_Mat". On
  // its own this slope mesh would take "Custom/Scene_Back_2", as the "Rock_Slope" row does.
  Tile("Hill_Slope", "Slope", "Hill_Mat");
  tiles.emplace_back("Hill_Ground", "500,0,500");
  tiles.emplace_back("Hill_Slope", "500,0,500");
  engine::GameObject* root = Build(tiles);
  ASSERT_NE(root, nullptr);
  // Looks under both parents, because batching decides where a tile ends up. It answers a readable
  // text when tile or material is missing, so the failing row prints the reason.
  auto shaderOf = [root](const std::string& tile) -> std::string {
    engine::GameObject* go = root->Find("static/" + tile);
    if (!go) go = root->Find("dynamic/" + tile);
    if (!go) return "(no tile)";
    const QVRenderer* r = go->GetComponentInChildren<QVRenderer>(true);
    return r && !r->materials.empty() ? r->materials[0].shader : "(no material)";
  };
  for (const Row& r : rows) EXPECT_EQ(shaderOf(r.tile), r.shader) << r.tile << " (" << r.tag << ", " << r.kind << ")";
  EXPECT_EQ(shaderOf("Hill_Slope"), "VN/SimpleDiffuse") << "one material per name";
}

// The never-batched names: every number 02 to 13 of the three grass series
// and the one shadow; their neighbours and look-alikes batch.
TEST(MapBuildNames, ExactlyTheListedGrassAndShadowNamesAreNeverBatched) {
  for (const char* prefix : {"caodi_1_", "caodi_2_", "caodi_"})
    for (int n = 2; n <= 13; ++n) {
      // Numbers are padded to two digits, so 2 gives "caodi_02" and 12 gives "caodi_12"; three
      // prefixes with twelve numbers make 36 names.
      const std::string name = prefix + std::string(n < 10 ? "0" : "") + std::to_string(n);
      EXPECT_FALSE(QVSceneMgr::IsTileNeedBatch(name)) << name;
    }
  EXPECT_FALSE(QVSceneMgr::IsTileNeedBatch("fadianzhanyinying"));
  // The list probes each edge of an exact match: numbers 01 and 14 just outside the range, an
  // unknown series, missing or extra padding, a capital letter, a suffix and the empty name.
  for (const char* name : {"caodi_01", "caodi_14", "caodi_1_01", "caodi_1_14", "caodi_2_01", "caodi_2_14", "caodi_3_05",
                           "caodi_5", "caodi_005", "Caodi_05", "fadianzhanyinying_1", "", "Rock_Plain_01"})
    EXPECT_TRUE(QVSceneMgr::IsTileNeedBatch(name)) << name;
}

// A stand of a champion NPC is not placed; other NPCs of the table are.
TEST_F(MapBuild, AChampionNpcGetsNoStand) {
  // The table is copied and the copy swapped in before Build, so the rows of the sample table stay
  // available and the shared object itself is not changed.
  auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
  for (auto [id, type] : {std::pair{190000101, 1}, std::pair{190000104, 4}}) {
    auto& npc = scene->m_NpcList.emplace_back();
    npc.m_id = id;
    npc.m_type = type;
    npc.m_areaId = kMap;
  }
  QVConfigTables::Instance().scene = scene;
  // Three stands for three outcomes: type 1 is placed, type 4 is the champion and is skipped, and
  // the last id has no row in the table. The absent ones are searched for at any depth, so a stand
  // under an unexpected parent would be found too.
  engine::GameObject* root = Build({}, {190000101, 190000104, 190000199});
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->Find("NpcItem190000101/190000101"), nullptr);
  EXPECT_EQ(root->FindDeep("190000104"), nullptr) << "a champion NPC";
  EXPECT_EQ(root->FindDeep("190000199"), nullptr) << "an NPC without a row";
}

}  // namespace
