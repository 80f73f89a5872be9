/*
 * Exercises the avatar manager on bundle files the tests write themselves, then the drag rotation
 * and the UV animator. The fixture starts each test with a new manager, a fake creature view fed
 * from species_ and a listener that collects the paths of failed models. Many checks read
 * AssetBundle::FilesOpened before and after a call, which tells whether a map, a kept blueprint or
 * the disk served it. Those readings depend on the order of the calls before them, so an added
 * CreateAvatar can shift the expected counts.
 */
#include "client/core/qv_avatar_mgr.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "client/core/qv_avatar_roation.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_test_bundles.h"
#include "client/core/qv_utils.h"
#include "client/core/resource_mgr.h"
#include "client/core/uv_animator.h"
#include "platform/engine/engine.h"
#include "platform/events/messenger.h"
#include "platform/uikit/uikit.h"
#include "testkit/fake_providers.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// Must fold case as the manager does, or the file names built from the digest would not match the
// ones it looks for.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A creature model: animation on the root, a skinned body with a texture, a
// plain mesh, and a bone chain.
std::string ModelLayout(const std::string& name, const std::string& texture) {
  // Doubled braces come out as single ones; only {0} and {1} are filled in. Body's second material
  // names no texture and Shell is not skinned, so the tests can see what the flash, layer and
  // silhouette steps leave alone.
  return fmt::format(R"({{"name": "{0}",
    "components": [{{"kind": "QVAnimation", "clips": ["idle", "speact"]}}],
    "children": [
      {{"name": "Body", "components": [{{"kind": "QVRenderer", "type": "SkinnedMesh",
        "materials": [{{"shader": "Toon/DoubleShadeWithFeather", "mainTexture": "{1}"}}, {{"shader": "Eye"}}]}}]}},
      {{"name": "Shell", "components": [{{"kind": "QVRenderer", "type": "Mesh", "materials": [{{"shader": "Plain"}}]}}]}},
      {{"name": "Bip001", "children": [{{"name": "Head"}}]}}]}})",
                     name, texture);
}

// Holds the fakes, the species rows and the failure record that the manager tests share.
class QVAvatarMgrTest : public qvtest::BundleFolders {
 protected:
  // Messenger::Reset comes before AddListener, which it would otherwise undo, and Release before
  // SharedInstance, so no template from an earlier test is left.
  void SetUp() override {
    BundleFolders::SetUp();
    events::Messenger::Reset();
    ResourceMgr::ResetForTests();
    QVAvatarMgr::Release();
    // Reads species_ at the time of the call, so a test can add rows after SetUp.
    creatures_.speciesModel = [this](int32_t id) -> std::optional<QVAvatarMgr::Species> {
      if (auto it = species_.find(id); it != species_.end()) return it->second;
      return std::nullopt;
    };
    mgr_ = QVAvatarMgr::SharedInstance();
    events::Messenger::AddListener<std::string>(QVMacro::CREATE_AVATAR_FAIL, this,
                                   [this](const std::string& path) { failures_.push_back(path); });
  }
  // The listener captures this fixture, so the messenger is reset before the fixture goes away.
  // The base class closes last, after the manager and its assets are gone.
  void TearDown() override {
    QVAvatarMgr::Release();
    ResourceMgr::ResetForTests();
    events::Messenger::Reset();
    BundleFolders::TearDown();
  }

  // The file in the data folder, the same for "Zibble" and "ZIBBLE".
  fs::path ModelFile(const std::string& name) {
    return data_ / "AssetBundles/Characters" / (QVUtils::GetMD5(Lower(name)) + ".ab");
  }
  // Writing the same name again replaces the file, which is how a test changes a model's texture.
  void WriteModel(const std::string& name, const std::string& texture = "skin") {
    WriteBundle(ModelFile(name), {{name, "layout", ModelLayout(name, texture)}});
  }
  // For "skin" the file is named by the MD5 of "skin_flash". The entry is of kind "bytes", the
  // kind the manager accepts as a texture.
  void WriteFlashTexture(const std::string& texture, const std::string& flashName) {
    WriteBundle(data_ / "AssetBundles/FlashTextures" / (QVUtils::GetMD5(Lower(texture) + "_flash") + ".ab"),
                {{flashName, "bytes", "png"}});
  }
  // Material 0 is the one with a texture; at() throws if the model came without it.
  static QVMaterial& BodyMaterial(engine::GameObject* model) {
    return model->Find("Body")->GetComponent<QVRenderer>()->materials.at(0);
  }
  // Counts log records, not occurrences: a record that holds the text twice adds one.
  static size_t Count(const engine::LogCapture& log, const std::string& needle) {
    size_t n = 0;
    for (const auto& r : log.Records()) n += r.text.find(needle) != std::string::npos;
    return n;
  }

  testkit::FakeCreatureView creatures_;
  testkit::FakePlatformView platform_;
  std::map<int, QVAvatarMgr::Species> species_;
  // A reference into creatures_, which has to be declared first. Records pushed here are seen by
  // the manager at its next lookup.
  std::vector<QVAvatarMgr::BodyEffectInfo>& effects_ = creatures_.bodyEffects;
  std::vector<std::string> failures_;
  QVAvatarMgr* mgr_ = nullptr;
};

TEST_F(QVAvatarMgrTest, ModelsAreCopiesOfCachedTemplatesPreparedForUse) {
  WriteModel("Zibble", "zibble_skin");
  WriteFlashTexture("zibble_skin", "zibble_skin_flash");
  engine::GameObject* plain = mgr_->CreateAvatar("Zibble", 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->name(), "Zibble");
  auto* animation = plain->GetComponent<QVAnimation>();
  EXPECT_EQ(animation->playing, "idle");
  EXPECT_TRUE(animation->loop);
  // One bind shows that the shader reset reached the copy exactly once.
  EXPECT_EQ(BodyMaterial(plain).shaderBinds, 1);
  EXPECT_EQ(BodyMaterial(plain).mainTexture, "zibble_skin");

  // Read after the first copy, so the model's own bundle is already counted and only the flash
  // bundle can add to it.
  const int opened = engine::AssetBundle::FilesOpened();
  engine::GameObject* flash = mgr_->CreateAvatar("Zibble", 1);
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 1);  // the flash texture only
  EXPECT_EQ(BodyMaterial(flash).mainTexture, "zibble_skin_flash");
  EXPECT_EQ(BodyMaterial(plain).mainTexture, "zibble_skin") << "each model has its own materials";
  // Flag 2 gives the normal skin: only exactly 1 means flash.
  EXPECT_EQ(BodyMaterial(mgr_->CreateAvatar("Zibble", 2)).mainTexture, "zibble_skin");
  // The second flash copy finds its texture in the map, so the file count below stays at opened +
  // 1.
  EXPECT_EQ(BodyMaterial(mgr_->CreateAvatar("Zibble", 1)).mainTexture, "zibble_skin_flash");
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 1);
  EXPECT_EQ(mgr_->GetFlashTexCount(), 1);

  // Same bundle file, another entry of the template map.
  EXPECT_EQ(mgr_->CreateAvatar("ZIBBLE", 0)->name(), "ZIBBLE");
  // "Zibble" and "ZIBBLE" are separate keys although they come from one file.
  EXPECT_EQ(mgr_->GetAvatarCount(), 2);
  EXPECT_TRUE(failures_.empty());

  // The row's flag is 1 so that the two lookups below differ: CreateAvatar(25) ignores it,
  // CreateAvatarWithEffects(25) obeys it.
  species_[25] = {"Zibble", 1};
  EXPECT_EQ(BodyMaterial(mgr_->CreateAvatar(25)).mainTexture, "zibble_skin") << "by species id: flag 0";
  EXPECT_EQ(mgr_->CreateAvatarWithEffects(26), nullptr);
  EXPECT_EQ(BodyMaterial(mgr_->CreateAvatarWithEffects(25)).mainTexture, "zibble_skin_flash");
  EXPECT_EQ(mgr_->CreateAvatarAndPlaySpeact("Zibble", 0)->GetComponent<QVAnimation>()->playing, "speact");
}

TEST_F(QVAvatarMgrTest, TemplateMapIsEmptiedWholesaleOverItsBound) {
  WriteModel("Zibble");
  WriteFlashTexture("skin", "skin_flash");
  mgr_->CreateAvatar("Zibble", 1);
  // operator[] adds entries with a null asset, enough to raise the count: 1 + 30 = 31, one over
  // the bound.
  for (int i = 0; i < 30; ++i) mgr_->m_avatarABList["filler" + std::to_string(i)];
  ASSERT_EQ(mgr_->GetAvatarCount(), 31);
  const int opened = engine::AssetBundle::FilesOpened();
  ASSERT_NE(mgr_->CreateAvatar("Zibble", 0), nullptr);  // cached, yet loaded again
  // One file, because the first load built a template of its own and so was not kept as a
  // blueprint that could have served this call.
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 1);
  EXPECT_EQ(mgr_->GetAvatarCount(), 1);
  // The flash map is emptied with the templates, and a copy with flag 0 does not fill it again.
  EXPECT_EQ(mgr_->GetFlashTexCount(), 0);
}

TEST_F(QVAvatarMgrTest, AKeptTemplateWhoseObjectsAreGoneIsLoadedAgain) {
  WriteModel("Zibble");
  ASSERT_NE(mgr_->CreateAvatar("Zibble", 0), nullptr);
  // A scene change destroys the template the map keeps.
  engine::GameObject* kept = mgr_->m_avatarABList.at("Zibble")->gameObject();
  ASSERT_NE(kept, nullptr);
  // The asset stays in the map without its object; CanInstantiate then fails, which sends the next
  // call back to the file.
  engine::DestroyImmediate(kept);
  ASSERT_EQ(mgr_->m_avatarABList.at("Zibble")->gameObject(), nullptr);
  const int opened = engine::AssetBundle::FilesOpened();
  engine::GameObject* again = mgr_->CreateAvatar("Zibble", 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->name(), "Zibble");
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 1);
  // The reloaded asset has replaced the dead one under the same key.
  EXPECT_NE(mgr_->m_avatarABList.at("Zibble")->gameObject(), nullptr);
}

// A battle start empties the template map; a model its bundle's kept
// blueprint serves holds no object and opens no bundle again until files
// are written.
TEST_F(QVAvatarMgrTest, BlueprintModelsOutliveTheTemplateMapUntilFilesAreWritten) {
  WriteModel("Zibble", "old_skin");
  ASSERT_NE(mgr_->CreateAvatar("Zibble", 0), nullptr);  // builds a template of its own
  mgr_->ClearAvatarABList();
  ASSERT_NE(mgr_->CreateAvatar("Zibble", 0), nullptr);  // from the blueprint the bundle keeps
  // Read after two loads, since only the second leaves a blueprint behind. From here on no file
  // should be opened.
  const int opened = engine::AssetBundle::FilesOpened();
  // Both spellings lead to one path and so to one kept blueprint, yet each copy bears the name
  // asked for.
  for (const std::string name : {"Zibble", "ZIBBLE"}) {
    mgr_->ClearAvatarABList();
    engine::GameObject* model = mgr_->CreateAvatar(name, 0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), name);
    EXPECT_EQ(BodyMaterial(model).mainTexture, "old_skin");
    EXPECT_EQ(mgr_->GetAvatarCount(), 1);
  }
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened);

  WriteModel("Zibble", "new_skin");
  // The first round opens the new file and builds a template, the second opens it for the
  // blueprint, the third opens nothing: two files in all.
  for (int i = 0; i < 3; ++i) {
    mgr_->ClearAvatarABList();
    EXPECT_EQ(BodyMaterial(mgr_->CreateAvatar("Zibble", 0)).mainTexture, "new_skin");
  }
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 2) << "its own template, then the blueprint";

  // A model whose template was asked for holds an object: it goes with the map.
  engine::Handle<engine::GameObject> made = mgr_->m_avatarABList.at("Zibble")->gameObject();
  ASSERT_TRUE(made);
  // Asking for gameObject() made the kept asset build its template, so this clears it from both
  // maps. That frees the object, and the copy below needs a third file.
  mgr_->ClearAvatarABList();
  EXPECT_FALSE(made);
  ASSERT_NE(mgr_->CreateAvatar("Zibble", 0), nullptr);
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 3);
}

TEST_F(QVAvatarMgrTest, MissingModelsFallBackUnlessTheyAreParts) {
  WriteModel(QVAvatarMgr::kFallbackModelName);
  engine::LogCapture log;
  engine::GameObject* model = mgr_->CreateAvatar("Ghost", 0);
  ASSERT_NE(model, nullptr);
  // The body is the fallback's, but the copy still answers to the missing name.
  EXPECT_EQ(model->name(), "Ghost");
  EXPECT_EQ(Count(log, "Create Avatar Failed, not existing, path=" + QVAvatarMgr::ModelBundlePath("Ghost")), 1u);
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0], QVAvatarMgr::ModelBundlePath("Ghost"));

  log.Clear();
  ASSERT_NE(mgr_->CreateAvatar("Ghost", 0), nullptr);  // served from the map
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // No second broadcast: the fallback is now kept under "Ghost", so the call does not count as a
  // miss.
  EXPECT_EQ(failures_.size(), 1u);

  // A part gets no fallback. Its path is new, so it is logged and broadcast once more.
  EXPECT_EQ(mgr_->CreateAvatar("Ghost_eye", 0), nullptr);
  EXPECT_EQ(Count(log, "Create Avatar Failed, not existing"), 1u);
  EXPECT_EQ(failures_.size(), 2u);

  // Fake-model mode asks again for a missing model (a hero model only
  // once): the second ask is answered by the kept miss, which is not logged
  // again.
  platform_.fakeModel = true;
  for (const std::string name : {"Ghost2", "VX2_Hero_07"}) {
    log.Clear();
    const int opened = engine::AssetBundle::FilesOpened();
    ASSERT_NE(mgr_->CreateAvatar(name, 0), nullptr);
    EXPECT_EQ(Count(log, "AssetBundle '" + QVAvatarMgr::ModelBundlePath(name)), 1u) << name;
    EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened + 1) << "the fallback's";
  }

  // Without the fallback: none, no crash.
  RemoveFile(ModelFile(QVAvatarMgr::kFallbackModelName));
  // Without this "Ghost" would still be copied from the map even though the file is gone.
  mgr_->ClearAvatarABList();
  EXPECT_EQ(mgr_->CreateAvatar("Ghost", 0), nullptr);
  EXPECT_EQ(mgr_->CreateAvatar(99), nullptr) << "a species without a row asks for the empty name";
  // A bundle whose main asset is no template.
  WriteBundle(ModelFile("Flat"), {{"Flat", "bytes", "?"}});
  log.Clear();
  // The bundle loads, but an entry of kind "bytes" cannot be copied, so the error is the "e=" one
  // and not the one for a missing file.
  EXPECT_EQ(mgr_->CreateAvatar("Flat", 0), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Create Avatar Failed, e="));
}

// A missing model is looked for and logged once (every ask still tells the
// listeners); one downloaded after the miss is used once it lands, and one
// deleted is missed again.
TEST_F(QVAvatarMgrTest, MissingModelsAreLookedForOnceUntilFilesAreWritten) {
  engine::LogCapture log;
  const std::string packaged = QVAvatarMgr::ModelBundlePath("Zibble");
  EXPECT_NE(packaged.find("!assets/AssetBundles/Characters/"), std::string::npos) << packaged;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(mgr_->CreateAvatar("Zibble", 0), nullptr);
    // Round i expects i copies of the path, so each of the three calls must have broadcast once.
    EXPECT_EQ(failures_, std::vector<std::string>(static_cast<size_t>(i), packaged));
  }
  EXPECT_EQ(Count(log, "Create Avatar Failed, not existing, path=" + packaged), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 3u) << "the model, its bundle and the fallback's bundle, once each:\n"
                                            << log.Dump();

  WriteModel("Zibble");  // lands as a download does
  // The folder is asked for anew on each call, so the path moves from the package to the data
  // folder as soon as the file exists.
  EXPECT_EQ(QVAvatarMgr::ModelBundlePath("Zibble"), ModelFile("Zibble").string());
  EXPECT_EQ(QVAvatarMgr::ModelBundlePath("zIBBLE"), ModelFile("Zibble").string()) << "one file whatever the case";
  // Works without clearing the maps: with no fallback either, the earlier calls returned before
  // storing anything.
  EXPECT_NE(mgr_->CreateAvatar("Zibble", 0), nullptr);
  EXPECT_EQ(failures_.size(), 3u);

  RemoveFile(ModelFile("Zibble"));
  EXPECT_EQ(QVAvatarMgr::ModelBundlePath("Zibble"), packaged);
}

TEST_F(QVAvatarMgrTest, BodyEffectsHangOnBonesAndWindowModelsMoveSkinsToTheUiLayer) {
  WriteModel("Zibble");
  // The effect's file is named by the MD5 of the lower-cased name, so the "FX_Spark" and
  // "fx_spark" records below both lead to it.
  WriteBundle(data_ / "AssetBundles/AllABS" / QVUtils::GetMD5("fx_spark"),
              {{"fx_spark", "layout",
                Layout("fx_spark", R"([{"kind": "QVParticleSystem"}])",
                       R"([{"name": "Sub", "components": [{"kind": "QVParticleSystem"}]}])")}});
  // The layout has a "Head" bone but no "Tail", so one effect finds its place and the other does
  // not.
  effects_.push_back({"Zibble", {{0, "Head", "FX_Spark"}, {0, "Tail", "fx_spark"}}});
  species_[25] = {"Zibble", 0};
  int animated = 0;
  creatures_.uiAnimation = [&](engine::GameObject*) { ++animated; };

  engine::GameObject* model = mgr_->CreateUiAvatarWithAnimation(25);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(animated, 1);
  engine::GameObject* head = model->Find("Bip001/Head");
  // Exactly one child: the effect for the missing bone must not end up here.
  ASSERT_EQ(head->childCount(), 1u);
  engine::GameObject* onHead = head->GetChild(0);
  EXPECT_EQ(onHead->name(), "fx_spark(Clone)");
  EXPECT_EQ(onHead->transform().localPosition, engine::Vector3{});
  for (auto* particles : onHead->GetComponentsInChildren<QVParticleSystem>())
    EXPECT_EQ(particles->simulationSpace, QVParticleSystem::SimulationSpace::Local);
  // The missing bone's effect sits at the scene root.
  auto roots = engine::FindObjectsOfType<QVParticleSystem>();
  // Two effects with two particle systems each, one on the root and one on "Sub".
  EXPECT_EQ(roots.size(), 4u);
  // Only the root of the "Tail" effect has no parent; its "Sub" hangs on it, and the other pair
  // hangs on the head.
  EXPECT_EQ(std::count_if(roots.begin(), roots.end(), [](QVParticleSystem* p) { return !p->gameObject()->parent(); }),
            1);

  EXPECT_EQ(model->Find("Body")->layer(), QVModelUtils::kUILayer);
  // Shell is a plain mesh and the effect has no skinned renderer, so both stay on layer 0.
  EXPECT_EQ(model->Find("Shell")->layer(), 0);
  EXPECT_EQ(onHead->layer(), 0);
  EXPECT_EQ(model->GetComponent<QVAnimation>()->playing, "idle");
  EXPECT_TRUE(model->GetComponent<QVAnimation>()->alwaysAnimate);

  mgr_->ChangeAvatarShaderToUI(model);
  EXPECT_EQ(BodyMaterial(model).shader, "Toon/DoubleShadeWithFeather(UI)");

  // Unrelated to Species: the CreateUiAvatar template takes a type with these two fields.
  struct Row {
    std::string m_modelName;
    int m_isFlash;
  };
  EXPECT_EQ(mgr_->CreateUiAvatar(Row{"Zibble", 0})->Find("Body")->layer(), QVModelUtils::kUILayer);

  engine::GameObject* black = mgr_->CreateBlackAvatar(25);
  ASSERT_NE(black, nullptr);
  // Checks both of Body's materials, so the one without a texture must turn black as well.
  for (const QVMaterial& m : black->Find("Body")->GetComponent<QVRenderer>()->materials) {
    EXPECT_EQ(m.shader, "VN/Transparent/SimpleAlphaZon");
    EXPECT_EQ(m.mainTexture, "");
    EXPECT_EQ(m.color, (std::array<float, 4>{0, 0, 0, 1}));
  }
  // The silhouette covers skinned renderers only, so the plain mesh keeps its shader.
  EXPECT_EQ(black->Find("Shell")->GetComponent<QVRenderer>()->materials[0].shader, "Plain");
  EXPECT_EQ(mgr_->CreateBlackAvatar(26), nullptr);  // no row: the fallback is missing too
}

TEST_F(QVAvatarMgrTest, DragTurnsTheModelAgainstTheHorizontalDrag) {
  uikit::TouchDriver::Reset();
  auto* anchor = engine::GameObject::Create("Anchor");
  anchor->AddComponent<uikit::BoxCollider>()->size = {400, 400, 0};
  auto* rotation = anchor->AddComponent<QVAvatarRoation>();
  auto* model = engine::GameObject::Create("Model");
  uikit::TouchDriver::Drag({0, 0}, {30, 0});  // no model yet: nothing happens
  rotation->m_avatar = model;
  uikit::TouchDriver::Drag({0, 0}, {30, 20});
  const engine::Vector3 euler = model->transform().localEulerAngles();
  // A drag of 30 to the right turns the model by -30 degrees, read back as 360 - 30 = 330. The 20
  // of vertical movement adds no tilt.
  EXPECT_NEAR(euler.y, 330, 1e-3);
  EXPECT_NEAR(euler.x, 0, 1e-3);
  EXPECT_NEAR(euler.z, 0, 1e-3);
  // Dragging back by 30 returns the angle to zero, where the quaternion's w is 1.
  uikit::TouchDriver::Drag({30, 0}, {0, 0});
  EXPECT_NEAR(model->transform().localRotation.w, 1, 1e-5);
}

TEST(UvAnimatorTest, StepsTilesOnTheGameClock) {
  engine::Engine::Reset();
  auto* strip = engine::GameObject::Create("Strip");
  strip->AddComponent<QVRenderer>()->materials.push_back({});
  strip->AddComponent<UvAnimator>();
  auto* grid = engine::GameObject::Create("Grid");
  grid->AddComponent<QVRenderer>()->materials.push_back({});
  auto* g = grid->AddComponent<UvAnimator>();
  // Four tiles at one per second, so a full round takes four seconds; the strip keeps the
  // component's own defaults.
  g->tileX = 2;
  g->tileY = 2;
  g->fps = 1;
  // An animator on an object without a renderer has to get through the same run without failing.
  engine::GameObject::Create("NoMaterial")->AddComponent<UvAnimator>();

  auto offset = [](engine::GameObject* go) {
    return go->GetComponent<QVRenderer>()->materials[0].GetTexture("_MainTex").offset;
  };
  // Checked well inside a tile: the last frames began less than 2/30 s before.
  struct Step {
    double until;
    float stripX;
    uikit::Vector2 grid;
  };
  double now = 0;
  // The strip moves ten tiles a second over 24: 2.38 s gives tile 23, 2.47 s gives 24, which wraps
  // to 0, and 3.58 s gives 35 - 24 = 11. The grid fills a row before the next one: tile 1 is at
  // (0.5, 0), tile 2 at (0, 0.5), and tile 4 is tile 0 again.
  for (const Step& s : {Step{0.08, 0, {0, 0}}, Step{1.28, 12 / 24.0f, {0.5f, 0}}, Step{2.38, 23 / 24.0f, {0, 0.5f}},
                        Step{2.47, 0, {0, 0.5f}}, Step{3.58, 11 / 24.0f, {0.5f, 0.5f}},
                        Step{4.58, 21 / 24.0f, {0, 0}}}) {
    // RunFor takes a length of time, so the time already run is subtracted: the second step runs
    // 1.28 - 0.08 = 1.2 s.
    engine::Engine::RunFor(s.until - now);
    now = s.until;
    SCOPED_TRACE(s.until);
    EXPECT_NEAR(offset(strip).x, s.stripX, 1e-6);
    EXPECT_EQ(offset(strip).y, 0);
    EXPECT_NEAR(offset(grid).x, s.grid.x, 1e-6);
    EXPECT_NEAR(offset(grid).y, s.grid.y, 1e-6);
  }
  auto scale = strip->GetComponent<QVRenderer>()->materials[0].GetTexture("_MainTex").scale;
  // Each tile is 1/24 of the texture's width and its full height, matching the offsets above.
  EXPECT_NEAR(scale.x, 1 / 24.0f, 1e-7);
  EXPECT_EQ(scale.y, 1);
}

}  // namespace
