/*
 * Checks the static loading calls of ResourceMgr against small bundles and packaged files that
 * each test writes itself. A test calls a loader, then looks at the object it got, at the static
 * caches and at the engine's log. Two engine counters tell the rest: FilesOpened only matters as a
 * difference from a value read earlier and shows whether a cache answered, while ReferenceCount
 * shows whether a bundle was let go. The caches outlive a test, so the fixture resets them on both
 * sides of each one.
 */
#include "client/core/resource_mgr.h"

#include <gtest/gtest.h>

#include "client/core/qv_model_parts.h"
#include "client/core/qv_test_bundles.h"
#include "client/core/qv_utils.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/uikit.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// Base fixture: abs_ is the folder the loaders read bundles from, and the helpers write bundles
// there under the names the loaders look for. It also serves as the base of the window tests.
class ResourceMgrTest : public qvtest::BundleFolders {
 protected:
  void SetUp() override {
    BundleFolders::SetUp();
    // Static caches left by an earlier test could answer a lookup without touching this test's
    // files.
    ResourceMgr::ResetForTests();
    abs_ = data_ / "AssetBundles/AllABS";
  }
  void TearDown() override {
    // Undoes the setup from the inside out: the static caches first, then the unused assets, and
    // the base fixture last.
    ResourceMgr::ResetForTests();
    engine::Resources::UnloadUnusedAssets();
    BundleFolders::TearDown();
  }

  // An effect bundle as CreateEffectByAb names it.
  void WriteEffect(const std::string& key) {
    // The file is named by the MD5 of the key while the asset inside keeps the plain key. The
    // loader lower-cases a name before hashing it, so the key has to be given in lower case here.
    WriteBundle(abs_ / QVUtils::GetMD5(key), {{key, "layout", Layout(key, Renderer())}});
  }
  // Layout text for one renderer with one material. The type matters only to the map piece test,
  // where one of the two loading forms binds "Mesh" renderers and passes over others.
  static std::string Renderer(const char* type = "Mesh") {
    return std::string(R"([{"kind": "QVRenderer", "type": ")") + type +
           R"(", "materials": [{"shader": "Standard"}]}])";
  }
  void WriteManifest(const std::string& bundles) {
    // The argument is spliced in as a JSON object that maps a bundle name to the list of bundles
    // it depends on.
    WriteBundle(abs_ / "AllABS", {{"AssetBundleManifest", "manifest", R"({"bundles": )" + bundles + "}"}});
  }
  // Counts the shader binds of the first material. Inactive children are searched too, because
  // some pieces are returned inactive; the object must have a renderer with at least one material.
  static int Binds(engine::GameObject* go) {
    return go->GetComponentInChildren<QVRenderer>(true)->materials.at(0).shaderBinds;
  }

  fs::path abs_;
};

// Three spellings of one effect share a single cache entry, yet each call makes its own object.
TEST_F(ResourceMgrTest, EffectsAreCachedByLowerCaseNameAndTheirBundleReleased) {
  WriteEffect("fx_fire");
  const int opened = engine::AssetBundle::FilesOpened();
  engine::GameObject* a = ResourceMgr::CreateEffectByAb("FX_Fire");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "fx_fire(Clone)");
  EXPECT_EQ(Binds(a), 1);
  EXPECT_EQ(engine::AssetBundle::ReferenceCount(QVUtils::GetMD5("fx_fire")), 0);  // released at once

  engine::GameObject* b = ResourceMgr::CreateEffectByAb("fx_fire");
  EXPECT_NE(b, a);
  EXPECT_EQ(b->name(), "fx_fire(Clone)");
  // Two calls have been made but the count rose by one, so the second copy came from the cached
  // template although the bundle was already released.
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 1);  // the cached template
  EXPECT_EQ(ResourceMgr::m_staEffectAbDict.size(), 1u);

  auto* parent = engine::GameObject::Create("Parent");
  engine::GameObject* placed = ResourceMgr::CreateEffectByAb(parent, {1, 2, 3}, "FX_FIRE");
  EXPECT_EQ(placed->parent(), parent);
  EXPECT_EQ(placed->transform().localPosition, (engine::Vector3{1, 2, 3}));
}

// A missing bundle file leaves no cache entry, so a later call can succeed. A bundle that opens
// but lacks the asset leaves an empty entry, which stops further attempts.
TEST_F(ResourceMgrTest, MissingEffectsGiveAnEmptyObjectAndOnlyAMissingAssetIsCached) {
  engine::LogCapture log;
  engine::GameObject* none = ResourceMgr::CreateEffectByAb("fx_late");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->name(), ResourceMgr::kEmptyEffectName);
  EXPECT_TRUE(log.Contains(LogLevel::Error, QVUtils::GetMD5("fx_late")));
  EXPECT_TRUE(ResourceMgr::m_staEffectAbDict.empty());

  WriteEffect("fx_late");  // a later call opens the bundle again
  EXPECT_EQ(ResourceMgr::CreateEffectByAb("fx_late")->name(), "fx_late(Clone)");

  // A bundle without the asset: none is cached, the bundle is not reopened.
  WriteBundle(abs_ / QVUtils::GetMD5("fx_hollow"), {{"other", "layout", Layout("other")}});
  EXPECT_EQ(ResourceMgr::CreateEffectByAb("fx_hollow")->name(), ResourceMgr::kEmptyEffectName);
  // Read after the first call, which did open the bundle; the second call must add nothing to it.
  const int opened = engine::AssetBundle::FilesOpened();
  EXPECT_EQ(ResourceMgr::CreateEffectByAb("fx_hollow")->name(), ResourceMgr::kEmptyEffectName);
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened);
  EXPECT_EQ(ResourceMgr::m_staEffectAbDict.count("fx_hollow"), 1u);

  // A corrupt bundle file is an error, not a crash.
  WriteFile(abs_ / QVUtils::GetMD5("fx_broken"), "not a zip");
  // Earlier misses in this test logged errors too, so the count below needs an empty log.
  log.Clear();
  EXPECT_EQ(ResourceMgr::CreateEffectByAb("fx_broken")->name(), ResourceMgr::kEmptyEffectName);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The direct call tolerates 80 entries and the routine 50. One more than that clears the whole
// cache before the lookup, leaving just the entry the call then adds.
TEST_F(ResourceMgrTest, EffectCachesAreEmptiedWholesaleOverTheirBound) {
  WriteEffect("fx_fire");
  // The routine looks for its bundle under the plain lower-case name, not under the MD5 the direct
  // call uses.
  WriteBundle(abs_ / "fx_ice", {{"fx_ice", "layout", Layout("fx_ice")}});
  struct Case {
    size_t entries;
    bool routine;
    size_t after;  // entries after one call
  };
  for (const Case& c : {Case{80, false, 80}, Case{81, false, 1}, Case{50, true, 50}, Case{51, true, 1}}) {
    ResourceMgr::DestroyEffectAbList();
    // Adds one filler fewer than wanted, as the next line adds the last entry: for 81, fillers 0
    // to 79 and then the effect itself.
    for (size_t i = 0; i + 1 < c.entries; ++i) ResourceMgr::m_staEffectAbDict["filler" + std::to_string(i)];
    // This empty entry tells the outcomes apart. If the cache survives, it answers with nothing
    // and no file is opened; if the cache is cleared, the entry is gone and the real bundle is
    // loaded.
    ResourceMgr::m_staEffectAbDict[c.routine ? "fx_ice" : "fx_fire"];  // cached as none
    const int opened = engine::AssetBundle::FilesOpened();
    engine::GameObject* made = nullptr;
    if (c.routine) {
      auto* host = engine::GameObject::Create("Host")->AddComponent<ResourceMgr>();
      // The callback writes to a local by reference, and the checks below read it without stepping
      // a frame, so it has to run inside StartCoroutine.
      host->StartCoroutine(ResourceMgr::CreateEffectAbByWww(
          "FX_Ice", [&](engine::GameObject* go, const std::any&) { made = go; }, {}));
    } else {
      made = ResourceMgr::CreateEffectByAb("fx_fire");
    }
    SCOPED_TRACE(c.entries);
    EXPECT_EQ(ResourceMgr::m_staEffectAbDict.size(), c.after);
    const bool emptied = c.after == 1;
    // Clearing costs exactly one open, that of the effect's own bundle.
    EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + (emptied ? 1 : 0));
    if (emptied) {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->name(), c.routine ? "fx_ice(Clone)" : "fx_fire(Clone)");
    } else if (c.routine) {
      EXPECT_EQ(made, nullptr);  // the cached none
    } else {
      EXPECT_EQ(made->name(), ResourceMgr::kEmptyEffectName);
    }
  }
}

// No frame is stepped between the requests and the checks, so all three answers must arrive during
// the calls themselves.
TEST_F(ResourceMgrTest, EffectRoutineCallsBackBeforeItsFrameWait) {
  WriteBundle(abs_ / "fx_ice", {{"fx_ice", "layout", Layout("fx_ice", Renderer())}});
  auto* mgr = engine::GameObject::Create("ResourceMgr")->AddComponent<ResourceMgr>();
  // The static calls below need a live component to run their routine on, and adding one makes it
  // the shared instance.
  ASSERT_EQ(ResourceMgr::SharedInstance(), mgr);
  std::vector<std::pair<std::string, int>> got;
  // The cast throws unless the user data comes back as the int that was passed in, so the number
  // also ties each answer to its request.
  auto record = [&](engine::GameObject* go, const std::any& data) {
    got.emplace_back(go ? go->name() : "none", std::any_cast<int>(data));
  };
  ResourceMgr::CreateEffectPrefab("Effects/Skill/FX_Ice/", record, 1);  // the last part names it
  ResourceMgr::CreateEffectPrefab("fx_nothing", record, 2);
  // A path made only of separators has no last part to use as a name, and still gets its callback.
  ResourceMgr::CreateEffectPrefab("//", record, 3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (std::pair<std::string, int>{"fx_ice(Clone)", 1}));
  EXPECT_EQ(got[1], (std::pair<std::string, int>{"none", 2}));
  EXPECT_EQ(got[2], (std::pair<std::string, int>{"none", 3}));
  EXPECT_EQ(ResourceMgr::m_staEffectAbDict.count("fx_nothing"), 0u);

  // With its object destroyed the shared instance reads as null, which sets up the last request.
  engine::DestroyImmediate(mgr->gameObject());
  EXPECT_EQ(ResourceMgr::SharedInstance(), nullptr);
  engine::LogCapture log;
  ResourceMgr::CreateEffectPrefab("fx_ice", record, 4);  // no component: a logged none, no crash
  EXPECT_EQ(got.back(), (std::pair<std::string, int>{"none", 4}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no active ResourceMgr"));
}

// Adds a manifest and two windows that share an atlas bundle. The shop also depends on a model
// bundle and on a bundle that is never written, so one window covers a dependency that opens, one
// that is skipped and one that fails.
class ResourceMgrWindows : public ResourceMgrTest {
 protected:
  void SetUp() override {
    ResourceMgrTest::SetUp();
    WriteManifest(R"({"uishop": ["common_atlas", "vxp_monster_01", "missing_dep"], "uibag": ["common_atlas"]})");
    WriteBundle(abs_ / "common_atlas",
                {{"CommonAtlas", "layout",
                  Layout("CommonAtlas", R"([{"kind": "UIAtlas", "sprites": [{"name": "btn"}]}])")}});
    WriteBundle(abs_ / "vxp_monster_01", {{"Monster", "layout", Layout("Monster")}});
    // The sprite refers to its atlas by name alone, so it resolves only if the dependency was
    // loaded before the window was created.
    const std::string sprite = R"([{"name": "Button", "components": [{"kind": "UISprite", "atlas": "CommonAtlas",
                                    "spriteName": "btn"}]}])";
    WriteBundle(abs_ / "uishop", {{"UIShop", "layout", Layout("UIShop", Renderer(), sprite)}});
    WriteBundle(abs_ / "uibag", {{"UIBag", "layout", Layout("UIBag", "[]", sprite)}});
  }
};

TEST_F(ResourceMgrWindows, DependenciesOpenOnceStayOpenAndSkipModelBundles) {
  engine::LogCapture log;
  engine::GameObject* shop = ResourceMgr::CreateUiPrefab("UIShop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->name(), "UIShop(Clone)");
  EXPECT_EQ(Binds(shop), 1);
  // The window's sprite found its atlas in the dependency, which stays open.
  auto* button = shop->Find("Button")->GetComponent<uikit::UISprite>();
  ASSERT_NE(button->atlas(), nullptr);
  EXPECT_EQ(button->atlas()->gameObject()->name(), "CommonAtlas");
  EXPECT_EQ(engine::AssetBundle::ReferenceCount("common_atlas"), 1);
  EXPECT_EQ(engine::AssetBundle::ReferenceCount("uishop"), 0);
  // The model bundle exists on disk but is absent from this list, which shows it was skipped and
  // not merely closed again.
  EXPECT_EQ(engine::AssetBundle::OpenBundleNames(), std::vector<std::string>{"common_atlas"});
  EXPECT_EQ(log.Count(LogLevel::Error), 2u) << log.Dump();  // the engine's, then ours
  EXPECT_TRUE(log.Contains(LogLevel::Error, "依赖对象bundle出错"));
  // Only the dependency that opened is recorded; the failed one is left out and can therefore be
  // tried again.
  EXPECT_EQ(ResourceMgr::m_staUiAssetDepencesList.size(), 1u);

  // A shared dependency is not opened again; a failed one is tried again.
  const int opened = engine::AssetBundle::FilesOpened();
  ASSERT_NE(ResourceMgr::CreateUiPrefab("UIBag"), nullptr);
  // The one new file is the bag's own bundle, since the atlas was still open.
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 1);
  log.Clear();
  ASSERT_NE(ResourceMgr::CreateUiPrefab("UIShop"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "依赖对象bundle出错"));
  // Creating the shop again opens its own bundle once more. The retried dependency has no file, so
  // it adds an error but no open.
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 2);
  // The bundle is the lower-cased name, the asset the name as given.
  EXPECT_EQ(ResourceMgr::CreateUiPrefab("uishop"), nullptr);
  // The bundle file was found and opened; only the asset lookup failed, because the asset is
  // stored as "UIShop".
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 3);
}

TEST_F(ResourceMgrWindows, MissingWindowsAndTheCallbackForm) {
  engine::LogCapture log;
  EXPECT_EQ(ResourceMgr::CreateUiPrefab("UINowhere"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "uinowhere"));
  WriteFile(abs_ / "uibroken", "garbage");
  // A file that is no bundle gives null just as an absent one does.
  EXPECT_EQ(ResourceMgr::CreateUiPrefab("UIBroken"), nullptr);

  auto* mgr = engine::GameObject::Create("ResourceMgr")->AddComponent<ResourceMgr>();
  engine::GameObject* made = nullptr;
  int index = 0;
  CreateUiUserData data;
  data.m_extIntVal = 7;
  // The callback form hands the user data back inside std::any, and the cast needs exactly the
  // type that was passed in.
  ResourceMgr::CreateUiPrefab(
      "UIBag",
      [&](engine::GameObject* go, const std::any& userData) {
        made = go;
        index = std::any_cast<CreateUiUserData>(userData).m_extIntVal;
      },
      data);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "UIBag(Clone)");
  EXPECT_EQ(index, 7);
  (void)mgr;
}

// A failed load is not remembered, so a manifest that arrives later is picked up. Once loaded, it
// is kept in memory.
TEST_F(ResourceMgrTest, ManifestIsRetriedUntilItLoads) {
  EXPECT_EQ(ResourceMgr::GetMainfest(), nullptr);
  WriteManifest(R"({"piece": ["shared"]})");
  const engine::AssetBundleManifest* manifest = ResourceMgr::GetMainfest();
  ASSERT_NE(manifest, nullptr);
  EXPECT_EQ(manifest->GetAllDependencies("piece"), std::vector<std::string>{"shared"});
  // Without its file the manifest can only come from memory, so the same pointer proves nothing
  // was read again.
  fs::remove(abs_ / "AllABS");
  EXPECT_EQ(ResourceMgr::GetMainfest(), manifest);  // loaded once for good
  EXPECT_EQ(engine::AssetBundle::ReferenceCount("AllABS"), 0);
}

// Compares the two ways of loading map pieces. The direct call keeps one result per requested name
// and shares dependencies across the call; the routine returns only what it made, inactive, and
// opens dependencies anew for each piece.
TEST_F(ResourceMgrTest, MapPiecesShareDependenciesPerCallOrPerPiece) {
  // Both spellings are listed, so a lookup by either one finds the ground dependency.
  WriteManifest(R"({"Piece_A": ["ground"], "Piece_B": ["ground"], "piece_a": ["ground"], "piece_b": ["ground"]})");
  WriteBundle(abs_ / "ground", {{"Ground", "layout", Layout("Ground")}});
  // The two assets differ in spelling and in renderer type, so the name and the bind count of a
  // copy show which one was taken and how it was treated.
  WriteBundle(abs_ / "piece_a", {{"Piece_A", "layout", Layout("Piece_A", Renderer("Mesh"))},
                                 {"piece_a", "layout", Layout("piece_a", Renderer("Other"))}});
  WriteBundle(abs_ / "piece_b", {{"Piece_B", "layout", Layout("Piece_B", Renderer("Other"))},
                                 {"piece_b", "layout", Layout("piece_b", Renderer("Other"))}});

  int opened = engine::AssetBundle::FilesOpened();
  std::vector<engine::GameObject*> pieces = ResourceMgr::LoadPixelMapPrefabByBundles({"Piece_A", "Missing", "Piece_B"});
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0]->name(), "Piece_A(Clone)");  // the asset as the name is given
  // The failed name keeps its place, so results still line up with the requested names.
  EXPECT_EQ(pieces[1], nullptr);
  EXPECT_TRUE(pieces[0]->activeSelf());
  EXPECT_EQ(Binds(pieces[0]), 1);  // mesh renderers only
  EXPECT_EQ(Binds(pieces[2]), 0);
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 1 + 3);  // manifest, ground once, two pieces
  EXPECT_TRUE(engine::AssetBundle::OpenBundleNames().empty());

  auto* host = engine::GameObject::Create("Host")->AddComponent<ResourceMgr>();
  std::vector<engine::GameObject*> routinePieces;
  opened = engine::AssetBundle::FilesOpened();
  host->StartCoroutine(ResourceMgr::LoadPixelMapPrefabByBundlesProc(
      {"Piece_A", "Missing", "Piece_B"},
      [&](const std::vector<engine::GameObject*>& list, const std::any&) { routinePieces = list; }, {}));
  // The missing piece takes no slot here: three names give two entries, and positions no longer
  // match the request.
  ASSERT_EQ(routinePieces.size(), 2u);  // only the copies made
  EXPECT_EQ(routinePieces[0]->name(), "piece_a(Clone)");
  EXPECT_FALSE(routinePieces[0]->activeSelf());
  EXPECT_EQ(Binds(routinePieces[0]), 1);  // every renderer
  // The four are two pieces and the ground twice; the manifest is already in memory from the call
  // above.
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 4);  // ground once per piece
  EXPECT_TRUE(engine::AssetBundle::OpenBundleNames().empty());
}

// The cache uses the name exactly as given, unlike the effect cache with its lower-case keys.
TEST_F(ResourceMgrTest, AvatarTexturesAreCachedByNameAndMissingOnesAreNot) {
  // The second asset is there for the copy made further down: under the bundle name hero_02 it is
  // found, but as a layout.
  WriteBundle(abs_ / "hero_01", {{"Hero_01", "bytes", "png bytes"}, {"hero_02", "layout", Layout("x")}});
  ResourceMgr::Texture texture = ResourceMgr::CreateCharacterAvatarTexture("Hero_01");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->bytes(), "png bytes");
  const int opened = engine::AssetBundle::FilesOpened();
  EXPECT_EQ(ResourceMgr::CreateCharacterAvatarTexture("Hero_01"), texture);
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened);

  EXPECT_EQ(ResourceMgr::CreateCharacterAvatarTexture("Hero_09"), nullptr);
  EXPECT_EQ(ResourceMgr::m_staCharacterAvatarAbDict.count("Hero_09"), 0u);
  fs::copy_file(abs_ / "hero_01", abs_ / "hero_02");  // opens, but its asset is no texture
  EXPECT_EQ(ResourceMgr::CreateCharacterAvatarTexture("hero_02"), nullptr);
  // A bundle that opened without yielding a texture leaves an empty entry, while the absent
  // Hero_09 left none.
  EXPECT_EQ(ResourceMgr::m_staCharacterAvatarAbDict.count("hero_02"), 1u);
}

TEST_F(ResourceMgrTest, PackagedResourcesAndTheirMissingErrors) {
  WriteFile(package_ / "Resources/Effects/Common/mine.json", Layout("Mine"));
  WriteFile(package_ / "Resources/Windows/Tip.json", Layout("Tip"));
  engine::LogCapture log;
  engine::GameObject* mine = ResourceMgr::LoadCommonEffect("mine");
  ASSERT_NE(mine, nullptr);
  // The clone is named after the layout's own name, not after the file mine.json.
  EXPECT_EQ(mine->name(), "Mine(Clone)");
  EXPECT_EQ(ResourceMgr::LoadCommonEffect("gone"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "特效不存在: gone"));
  // The same name is not found here, as UI effects are not read from the common effects folder.
  EXPECT_EQ(ResourceMgr::LoadUIEffect("mine"), nullptr);

  auto* parent = engine::GameObject::Create("Parent");
  // An offset parent shows that the position passed to CreateRes is applied as a local one.
  parent->transform().localPosition = {100, 0, 0};
  engine::GameObject* tip = ResourceMgr::CreateRes("Windows/Tip", parent, {1, 2, 3}, {2, 2, 2});
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->parent(), parent);
  EXPECT_EQ(tip->transform().localPosition, (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(tip->transform().localScale, (engine::Vector3{2, 2, 2}));
  EXPECT_EQ(ResourceMgr::CreateRes("Windows/None", parent), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "资源不存在: Windows/None"));
  log.Clear();
  // This loader returns null without logging, where CreateRes reports the missing path.
  EXPECT_EQ(ResourceMgr::LoadCommonAsset("Windows/None", parent, {}, {1, 1, 1}, {}), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ResourceMgrTest, SceneParentAndDeletingDownloadedBundles) {
  ResourceMgr::Init();
  ASSERT_TRUE(ResourceMgr::m_sceneAssetParent);
  EXPECT_EQ(ResourceMgr::m_sceneAssetParent->name(), "SceneParent");
  EXPECT_EQ(ResourceMgr::m_sceneAssetParent->transform().position(), (engine::Vector3{0, 100000, 0}));
  EXPECT_TRUE(ResourceMgr::m_sceneAssetParent->isPersistent());

  engine::LogCapture log;
  // Nothing has been written yet, so the folder is absent and the call must log that; writing an
  // effect then creates it.
  ResourceMgr::DeleteOutSideBundle();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "DeleteOutSideBundle no bundle dir"));
  WriteEffect("fx_fire");
  ResourceMgr::DeleteOutSideBundle();
  EXPECT_FALSE(fs::exists(abs_));
  // Only the bundle folder is removed, and the data folder above it stays.
  EXPECT_TRUE(fs::exists(data_));
}

}  // namespace
