/*
 * Checks the atlas manager in two settings. The first fixture puts ready-made atlases on the
 * in-memory shelf under "/pkg" and steers modes and language through a fake platform. The second
 * writes real bundle files into a package and a data folder, so that opening, releasing and bad
 * files are covered as well. Both drop the shared manager before and after each test, because its
 * lists and caches would otherwise carry over.
 */
#include "client/core/qv_atlas_res_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/core/qv_app_state.h"
#include "client/core/qv_test_bundles.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/engine.h"
#include "testkit/fake_providers.h"

namespace {

using uikit::UIAtlas;

class QVAtlasResMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old manager and shelf are dropped before the new manager is made, so each test starts
    // with empty lists and caches.
    engine::Engine::Reset();
    QVAtlasBundleShelf::Clear();
    QVAtlasResMgr::Release();
    engine::Application::set_streamingAssetsPath("/pkg");
    // An empty data folder makes every file name resolve under "/pkg", which is where PutAtlas
    // shelves its bundles.
    engine::Application::set_persistentDataPath("");
    mgr_ = QVAtlasResMgr::SharedInstance();
  }
  void TearDown() override {
    // Forgets the cached package folder and the review flag. DeleteAllExternalAtlases compares
    // paths with that cached folder, so a leftover value would spoil a later test that uses other
    // folders.
    QVAppState::ResetForTests();
    QVAtlasResMgr::Release();
    QVAtlasBundleShelf::Clear();
    // Release does not uninstall the sprite source, so it is taken out here by hand.
    uikit::SpriteAtlasSource::Install(nullptr);
  }

  // A bundle at the packaged path whose main asset carries an atlas.
  UIAtlas* PutAtlas(const std::string& file, const std::string& name, std::vector<std::string> sprites) {
    UIAtlas* atlas = MakeAtlas(name, sprites);
    QVAtlasBundleShelf::Put("/pkg" + file, atlas->gameObject());
    return atlas;
  }
  static UIAtlas* MakeAtlas(const std::string& name, std::vector<std::string> sprites) {
    // The object's name matters as much as the sprites, since gray copies and language variants
    // are looked up by it.
    auto* atlas = engine::GameObject::Create(name)->AddComponent<UIAtlas>();
    for (auto& s : sprites) atlas->spriteList.push_back({s, 0, 0, 32, 32});
    return atlas;
  }
  // Changes only the fake platform. Lookups read the mode on each call, so a new fake-model
  // setting or locale counts at once, while doubleModels takes effect at the next LoadAllAtlasRes.
  void Modes(bool doubleModels, bool fakeModel, std::string locale = "en_US") {
    platform_.doubleModels = doubleModels;
    platform_.fakeModel = fakeModel;
    platform_.locale = std::move(locale);
  }

  testkit::FakePlatformView platform_;
  QVAtlasResMgr* mgr_ = nullptr;
};

TEST_F(QVAtlasResMgrTest, PortraitLookupByFamilyAndMode) {
  // "both" is in files 01 and 03 and "zibble" in the regular, flash and alternate sets, so each
  // result shows which list and which position answered.
  UIAtlas* p1 = PutAtlas("/AssetBundles/Atlases/CharacterPortrait_01_Atlas.assetbundle", "P1", {"zibble", "both"});
  UIAtlas* p3 = PutAtlas("/AssetBundles/Atlases/CharacterPortrait_03_Atlas.assetbundle", "P3", {"both", "mossle"});
  UIAtlas* f2 = PutAtlas("/AssetBundles/Atlases/CharacterFlashPortraitAtlas_02.assetbundle", "F2", {"zibble"});
  UIAtlas* b1 = PutAtlas("/AssetBundles/Atlases/CharacterPortrait_Bak_01_Atlas.assetbundle", "B1", {"zibble"});
  engine::LogCapture log;
  Modes(false, false);
  mgr_->LoadAllAtlasRes();
  // Four files are looked for and two are shelved, so two atlases are listed and the other two
  // logged.
  EXPECT_EQ(mgr_->m_characterPortraitAtlasList.size(), 2u);
  EXPECT_TRUE(mgr_->m_characterPortraitBakAtlasList.empty());  // double models off
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "读取角色图集失败 path=/pkg/AssetBundles/Atlases/CharacterPortrait_02_Atlas.assetbundle"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "读取闪光角色图集失败 path="));

  EXPECT_EQ(mgr_->GetCharacterPortraitAtlas("both", 0), p1);  // lower index wins
  EXPECT_EQ(mgr_->GetCharacterPortraitAtlas("mossle", 0), p3);
  EXPECT_EQ(mgr_->GetCharacterPortraitAtlas("zibble", 1), f2);
  EXPECT_EQ(mgr_->GetCharacterPortraitAtlas("zibble", 2), p1);  // only exactly 1 is flash
  EXPECT_EQ(mgr_->GetCharacterPortraitAtlas("Zibble", 0), nullptr);

  Modes(true, false);  // loaded, never searched
  mgr_->LoadAllAtlasRes();
  // The second load shows that the lists are rebuilt: the regular list stays at 2 atlases instead
  // of growing to 4.
  mgr_->LoadAllAtlasRes();
  EXPECT_EQ(mgr_->m_characterPortraitAtlasList.size(), 2u);
  EXPECT_EQ(mgr_->m_characterPortraitBakAtlasList.size(), 1u);
  EXPECT_EQ(mgr_->GetCharacterPortraitAtlas("zibble", 0), p1);
  // No reload is needed, because the alternate list is already filled and the mode is read at
  // lookup.
  Modes(true, true);
  EXPECT_EQ(mgr_->GetCharacterPortraitAtlas("zibble", 0), b1);
  // The alternate atlas has no "mossle", so the search falls back to the regular list.
  EXPECT_EQ(mgr_->GetCharacterPortraitAtlas("mossle", 0), p3);

  // The portrait helper is a template that needs just these two fields, so a small local struct
  // will do.
  struct Info {
    std::string m_modelName;
    int m_isFlash;
  };
  auto* sprite = engine::GameObject::Create("Portrait")->AddComponent<uikit::UISprite>();
  mgr_->SetCharacterPortraitSprite(sprite, Info{"mossle", 0});
  EXPECT_EQ(sprite->atlas(), p3);
  EXPECT_EQ(sprite->spriteName(), "mossle");
}

TEST_F(QVAtlasResMgrTest, ItemIconsAndTheirMissingIconError) {
  // Only file 02 exists, so it becomes the sole entry of the list and file 01 is logged as
  // missing.
  UIAtlas* i2 = PutAtlas("/AssetBundles/Atlases/ItemAtlas_02.assetbundle", "Item2", {"1001", "7"});
  engine::LogCapture log;
  mgr_->LoadAllAtlasRes();
  EXPECT_EQ(mgr_->m_itemAtlasList.size(), 1u);
  EXPECT_TRUE(log.Contains("读取道具图集失败 path=/pkg/AssetBundles/Atlases/ItemAtlas_01.assetbundle"));
  struct Item {
    int m_iconName;
  };
  EXPECT_EQ(mgr_->GetItemAtlas(Item{7}), i2);
  EXPECT_EQ(mgr_->GetItemAtlas(Item{1001}), i2);
  // Drops the load errors, so the check below sees only what the icon lookup logs.
  log.Clear();
  EXPECT_EQ(mgr_->GetItemAtlas(Item{1002}), nullptr);
  // The expected text starts at "]" because the frame number before it is not fixed by the test.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "]所有图集里面都没这张物件图片:m_iconName:1002"));
}

TEST_F(QVAtlasResMgrTest, GrayCopiesAreSharedAndReleased) {
  UIAtlas* atlas = MakeAtlas("CommonAtlas", {"btn"});
  auto* a = engine::GameObject::Create("A")->AddComponent<uikit::UISprite>();
  auto* b = engine::GameObject::Create("B")->AddComponent<uikit::UISprite>();
  // The first sprite makes the gray copy and hands it to the manager; the second finds it by name.
  // That is why one entry serves both.
  for (auto* s : {a, b}) {
    s->set_atlas(atlas);
    s->set_spriteName("btn");
    s->SetGray();
  }
  ASSERT_EQ(mgr_->m_grayAtlasList.size(), 1u);
  EXPECT_EQ(mgr_->GetGrayAtlas("CommonAtlas(Clone)"), a->atlas());
  EXPECT_EQ(b->atlas(), a->atlas());
  EXPECT_EQ(mgr_->GetGrayAtlas("CommonAtlas"), nullptr);

  mgr_->ReleaseAllGrayAtlases();
  EXPECT_EQ(mgr_->GetGrayAtlas("CommonAtlas(Clone)"), nullptr);
  // Destroyed objects go away when a frame runs, so the count is taken after one.
  engine::Engine::RunFrame();
  // The one atlas left is the coloured original, which releasing the gray copies must not touch.
  EXPECT_EQ(engine::FindObjectsOfType<UIAtlas>().size(), 1u);  // the copy is gone
  auto* c = engine::GameObject::Create("C")->AddComponent<uikit::UISprite>();
  // The list is empty after the release, so turning a sprite gray has to make and register a copy
  // again.
  c->set_atlas(atlas);
  c->SetGray();
  EXPECT_EQ(mgr_->m_grayAtlasList.size(), 1u);  // a new copy
  EXPECT_TRUE(c->isGray());
}

TEST_F(QVAtlasResMgrTest, LanguageVariantsOfTextAtlasesAndFonts) {
  Modes(false, false, "kr");
  UIAtlas* zh = MakeAtlas("Login_Text_zh_CN", {"title"});
  UIAtlas* kr = MakeAtlas("Login_Text_kr", {"title"});
  // Contains "kr" but does not end with it, which separates the atlas rule from the looser one for
  // fonts.
  UIAtlas* middle = MakeAtlas("Login_Text_kr_old", {"title"});
  engine::LogCapture log;
  EXPECT_EQ(mgr_->GetMultiLangTextAtlas(kr), kr);  // ends with the locale: no loading
  EXPECT_EQ(mgr_->GetMultiLangTextAtlas(zh), zh);  // bundle missing: kept, logged
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "读取多语言图集失败 path=/pkg/AssetBundles/AllABS/login_text_kr"));
  log.Clear();
  EXPECT_EQ(mgr_->GetMultiLangTextAtlas(zh), zh);  // tried again
  // The log was cleared after the first failure, so this one error comes from the second call and
  // proves that a failed load is not remembered.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

  // The path is in lower case and the asset name is not. The main asset is null, so the variant
  // can only be found by its name.
  QVAtlasBundleShelf::Put("/pkg/AssetBundles/AllABS/login_text_kr", nullptr, {{"Login_Text_kr", kr->gameObject()}});
  EXPECT_EQ(mgr_->GetMultiLangTextAtlas(zh), kr);
  EXPECT_EQ(mgr_->GetMultiLangTextAtlas(middle), kr);  // the locale only in the middle
  // With the shelf empty, only the manager's own map can still supply the variant.
  QVAtlasBundleShelf::Clear();
  EXPECT_EQ(mgr_->GetMultiLangTextAtlas(zh), kr);  // cached
  UIAtlas* plain = MakeAtlas("Plain", {});
  EXPECT_EQ(mgr_->GetMultiLangTextAtlas(plain), plain);
  EXPECT_EQ(mgr_->GetMultiLangTextAtlas(nullptr), nullptr);

  // A text sprite picks its variant when it wakes.
  auto* go = engine::GameObject::Create("Title");
  // The object is inactive while the atlas and sprite name are set, so both are in place when
  // activation wakes the sprite.
  go->SetActive(false);
  auto* sprite = go->AddComponent<uikit::UISprite>();
  sprite->set_atlas(zh);
  sprite->set_spriteName("title");
  go->SetActive(true);
  EXPECT_EQ(sprite->atlas(), kr);
  EXPECT_EQ(sprite->width, 32);  // text atlases snap to size

  auto* fontZh = engine::GameObject::Create("Main_Text_zh_CN")->AddComponent<uikit::UIFont>();
  auto* fontKr = engine::GameObject::Create("Main_Text_kr")->AddComponent<uikit::UIFont>();
  auto* fontMid = engine::GameObject::Create("Main_Text_kr_v2")->AddComponent<uikit::UIFont>();
  EXPECT_EQ(mgr_->GetMultiLangTextUIFont(fontMid), fontMid);  // contains the locale
  // No bundle has been shelved for the font yet, so the original comes back. The same call
  // succeeds after the next line because the failure was not kept.
  EXPECT_EQ(mgr_->GetMultiLangTextUIFont(fontZh), fontZh);
  // Unlike the atlas bundle above, this one keeps the key's case in its path and supplies the font
  // as its main asset.
  QVAtlasBundleShelf::Put("/pkg/AssetBundles/Atlases/Main_Text_kr.assetbundle", fontKr->gameObject());
  EXPECT_EQ(mgr_->GetMultiLangTextUIFont(fontZh), fontKr);
}

TEST_F(QVAtlasResMgrTest, NoLocaleMeansEnUs) {
  // The fake reports an empty locale, yet the manager is expected to ask for the "en_US" variant.
  Modes(false, false, "");
  UIAtlas* en = MakeAtlas("Btn_Text_en_US", {});
  UIAtlas* zh = MakeAtlas("Btn_Text_zh_CN", {});
  QVAtlasBundleShelf::Put("/pkg/AssetBundles/AllABS/btn_text_en_us", nullptr, {{"Btn_Text_en_US", en->gameObject()}});
  EXPECT_EQ(mgr_->GetMultiLangTextAtlas(zh), en);
}

// In review mode a sprite draws the review variant of its picture (the name
// with "_" and the review UI type) where its atlas holds one; elsewhere, and
// outside review mode, the name stays.
TEST_F(QVAtlasResMgrTest, ReviewModeSpritesDrawTheirReviewVariantWhereTheAtlasHasOne) {
  QVAtlasResMgr::InstallSpriteSource();
  // "btn_start" has a "_2" variant and "btn_quit" has none, so one atlas covers both outcomes.
  UIAtlas* atlas = MakeAtlas("Start", {"btn_start", "btn_start_2", "btn_quit"});
  auto* sprite = engine::GameObject::Create("Start")->AddComponent<uikit::UISprite>();
  sprite->set_atlas(atlas);
  platform_.reviewUiType = 2;

  sprite->set_spriteName("btn_start");
  EXPECT_EQ(sprite->spriteName(), "btn_start");  // not in review mode

  // Review mode needs the platform's flag and the client's flag together, so both are set before
  // the names are assigned again.
  platform_.resNeedSwitch = true;
  QVAppState::SetForApCheck(true);
  sprite->set_spriteName("btn_quit");
  EXPECT_EQ(sprite->spriteName(), "btn_quit");  // no variant in the atlas
  sprite->set_spriteName("btn_start");
  // The name "btn_start" plus "_" and UI type 2 gives "btn_start_2", which the atlas holds.
  EXPECT_EQ(sprite->spriteName(), "btn_start_2");
}

// Uses real files, since deletion works on the disk and not on the shelf.
TEST_F(QVAtlasResMgrTest, DeletesOnlyDownloadedCopies) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(::testing::TempDir()) / "qv_atlas_delete";
  // Clears what an earlier, interrupted run may have left, so the existence checks start from a
  // known state.
  fs::remove_all(root);
  fs::create_directories(root / "data/AssetBundles/Atlases");
  fs::create_directories(root / "pkg/AssetBundles/Atlases");
  // Both folders are set before anything here asks for the package path, which is cached on first
  // use.
  engine::Application::set_persistentDataPath((root / "data").string());
  engine::Application::set_streamingAssetsPath((root / "pkg").string());
  auto touch = [](const fs::path& p) { std::ofstream(p) << "x"; };
  touch(root / "data/AssetBundles/Atlases/ItemAtlas_01.assetbundle");
  // Number 04 is the last file of an alternate family. It must go although this test never turns
  // double models on.
  touch(root / "data/AssetBundles/Atlases/CharacterFlashPortraitAtlas_Bak_04.assetbundle");
  // Lies in the same folder but fits no family's name pattern, so it has to survive.
  touch(root / "data/AssetBundles/Atlases/Other.assetbundle");
  // Has no downloaded copy, so its name resolves to the package and the deletion must pass over
  // it.
  touch(root / "pkg/AssetBundles/Atlases/ItemAtlas_02.assetbundle");

  mgr_->DeleteAllExternalAtlases();
  EXPECT_FALSE(fs::exists(root / "data/AssetBundles/Atlases/ItemAtlas_01.assetbundle"));
  EXPECT_FALSE(fs::exists(root / "data/AssetBundles/Atlases/CharacterFlashPortraitAtlas_Bak_04.assetbundle"));
  EXPECT_TRUE(fs::exists(root / "data/AssetBundles/Atlases/Other.assetbundle"));
  EXPECT_TRUE(fs::exists(root / "pkg/AssetBundles/Atlases/ItemAtlas_02.assetbundle"));
  // Every name now resolves to the package, so the second call finds nothing it may remove.
  mgr_->DeleteAllExternalAtlases();  // nothing left to delete: no error
  fs::remove_all(root);
}

// Without the shelf, real bundle files are read.
UIAtlas* MakeLooseAtlas(const std::string& name) {
  return engine::GameObject::Create(name)->AddComponent<UIAtlas>();
}

// Works on bundle files written below package_ and data_, the folders that the base fixture
// provides.
class QVAtlasResMgrBundleFiles : public qvtest::BundleFolders {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so its folders are there for as long as
    // the manager is.
    BundleFolders::SetUp();
    // An empty shelf has no answer for any path, which sends each load on to the file on disk.
    QVAtlasBundleShelf::Clear();
    QVAtlasResMgr::Release();
    mgr_ = QVAtlasResMgr::SharedInstance();
  }
  void TearDown() override {
    QVAtlasResMgr::Release();
    uikit::SpriteAtlasSource::Install(nullptr);
    BundleFolders::TearDown();
  }
  static std::string AtlasLayout(const std::string& name, const std::string& sprites) {
    // Wraps a JSON array of sprites in a layout with a single UIAtlas component. Passing [{"name":
    // "7"}] gives an atlas with one sprite named "7".
    return Layout(name, R"([{"kind": "UIAtlas", "sprites": )" + sprites + "}]");
  }
  QVAtlasResMgr* mgr_ = nullptr;
};

TEST_F(QVAtlasResMgrBundleFiles, LoadsAtlasesFromBundleFilesAndSurvivesBadOnes) {
  WriteBundle(package_ / "AssetBundles/Atlases/ItemAtlas_01.assetbundle",
              {{"ItemAtlas_01", "layout", AtlasLayout("ItemAtlas_01", R"([{"name": "1001"}, {"name": "7"}])")}});
  // The file exists but cannot be opened as a bundle, so it has to end in the same logged error as
  // a missing one.
  WriteFile(package_ / "AssetBundles/Atlases/ItemAtlas_02.assetbundle", "not a bundle");
  // The data folder's copy wins over the package's.
  WriteBundle(package_ / "AssetBundles/Atlases/CharacterPortrait_01_Atlas.assetbundle",
              {{"Old", "layout", AtlasLayout("Old", R"([{"name": "zibble"}])")}});
  WriteBundle(data_ / "AssetBundles/Atlases/CharacterPortrait_01_Atlas.assetbundle",
              {{"New", "layout", AtlasLayout("New", R"([{"name": "zibble"}])")}});
  // A main asset that carries no atlas is skipped.
  WriteBundle(package_ / "AssetBundles/Atlases/CharacterPortrait_02_Atlas.assetbundle",
              {{"Empty", "layout", Layout("Empty")}});
  engine::LogCapture log;
  mgr_->LoadAllAtlasRes();
  // A second load of the same files must succeed, which needs the bundles from the first to have
  // been released, and must not double the lists.
  mgr_->LoadAllAtlasRes();
  ASSERT_EQ(mgr_->m_itemAtlasList.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "读取道具图集失败 path=" + (package_ / "AssetBundles/Atlases/ItemAtlas_02.assetbundle").string()));
  struct Item {
    int m_iconName;
  };
  UIAtlas* items = mgr_->GetItemAtlas(Item{7});
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->gameObject()->name(), "ItemAtlas_01");
  // No bundle is open any more, yet the atlas found above still works: the loaded objects outlive
  // their bundle.
  EXPECT_EQ(engine::AssetBundle::OpenBundleNames(), std::vector<std::string>{}) << "released after loading";
  // Of the four portrait files, 01 gives an atlas, 02 opens without one, and 03 and 04 do not
  // exist.
  ASSERT_EQ(mgr_->m_characterPortraitAtlasList.size(), 1u);
  EXPECT_EQ(mgr_->GetCharacterPortraitAtlas("zibble", 0)->gameObject()->name(), "New");

  // A text atlas variant by its asset name in the build's folder.
  UIAtlas* zh = MakeLooseAtlas("Login_Text_zh_CN");
  // The bundle holds two atlases, so getting "Login_Text_en_US" shows that the asset was chosen by
  // name and not by its place in the file.
  WriteBundle(package_ / "AssetBundles/AllABS/login_text_en_us",
              {{"Other", "layout", AtlasLayout("Other", "[]")},
               {"Login_Text_en_US", "layout", AtlasLayout("Login_Text_en_US", R"([{"name": "title"}])")}});
  UIAtlas* en = mgr_->GetMultiLangTextAtlas(zh);
  ASSERT_NE(en, zh);
  EXPECT_EQ(en->gameObject()->name(), "Login_Text_en_US");
  EXPECT_NE(en->GetSprite("title"), nullptr);
}

}  // namespace
