// The UI system's tweens, scroll views, textures, models, recharge requests
// and feature managers.

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "client/core/qv_app_state.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/ui_test_support.h"
#include "platform/engine/file_answers.h"
#include "platform/tween/tween.h"
#include "testkit/loopback_http_server.h"
#include "testkit/fake_providers.h"

using ::testing::ElementsAre;

namespace {

namespace fs = std::filesystem;

// Starts each test with a window root and the UI system already initialised, so the placeholders
// are in place before the test body runs.
class UIHelpersTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    mgr = MakeWindowRoot();
    ui = QVUISystem::Instance();
  }
  QVUIWindowMgr* mgr = nullptr;
  QVUISystem* ui = nullptr;
};

TEST_F(UIHelpersTest, InitPutsAStandInUnderEveryMissingFeatureUntilTheFeatureRegisters) {
  const char* const names[] = {"QVShop",      "QVLotteryResult", "QVRegn",        "QVLightTower", "QVMailbox",
                               "QVLightTemple", "QVActivity",    "QVActivityIng", "QVArena",      "QVArenaChart",
                               "ElfCenter",   "QVFourkings",     "QVEnterGameUI", "QVArenaReward", "QVGuild",
                               "QVGuildRank", "QVluckWheel",     "QVShowElf",     "QVGuildApplication"};
  // The names are written out here rather than taken from the table, so a row that is dropped or
  // renamed there fails this loop.
  for (const char* name : names) EXPECT_TRUE(ui->IsPlaceholderMgr(name)) << name;
  // Together with the loop above, this shows that nothing beyond the 19 features is registered at
  // the start.
  EXPECT_EQ(ui->uiMgrs.size(), 19u);
  // The first and the last row of the table stand for the field sync as a whole.
  EXPECT_EQ(ui->m_QVShopMgr, ui->GetUIMgr("QVShop"));
  EXPECT_EQ(ui->m_QVGuildApplicationMgr, ui->GetUIMgr("QVGuildApplication"));

  // A stand-in opens and closes its UI like any manager.
  ui->ShowUI("QVArena");
  EXPECT_TRUE(ui->IsOpening("QVArena"));
  ui->DelUI("QVArena");
  EXPECT_FALSE(ui->IsOpened("QVArena"));

  // The feature's own manager takes the stand-in's place, and only once.
  auto* shop = ui->CreateUIMgr<QVBaseUIMgr>("QVShop");
  ASSERT_NE(shop, nullptr);
  // Registering must also move the named field to the new manager, not just the registry entry.
  EXPECT_EQ(ui->m_QVShopMgr, shop);
  EXPECT_FALSE(ui->IsPlaceholderMgr("QVShop"));
  engine::LogCapture log;
  // Now that a real manager holds the name, a second one is refused with null, and the next check
  // shows that the first is still in its field.
  EXPECT_EQ(ui->CreateUIMgr<QVBaseUIMgr>("QVShop"), nullptr);
  EXPECT_EQ(ui->m_QVShopMgr, shop);
  // A second start-up keeps the feature's manager.
  QVUISystem::Instance()->Init(mgr->gameObject()->Find("Camera/ChildRoot"));
  EXPECT_EQ(ui->m_QVShopMgr, shop);
}

TEST_F(UIHelpersTest, TweenHelpersReplaceTheirKindAndIgnoreOtherKinds) {
  engine::GameObject* go = engine::GameObject::Create("Box");
  auto* sprite = go->AddComponent<uikit::UISprite>();

  QVUISystem::AddTweenSprint("TweenColor", go, 0.2f);  // the wrong kind: nothing
  // Checked while the object has had no scale tween yet, so a tween added by mistake could not
  // hide behind an earlier one.
  EXPECT_EQ(go->GetComponent<tween::TweenScale>(), nullptr);
  QVUISystem::AddTweenScale("TweenScale", go, 1);
  QVUISystem::AddTweenSprint("TweenScale", go, 0.2f);  // replaces the 1.5 -> 1 tween
  // Two scale helpers have run on the object, but one component is left.
  EXPECT_EQ(go->GetComponents<tween::TweenScale>().size(), 1u);
  // No frame has run yet. Zero is the start of the second tween; the replaced one would have left
  // 1.5.
  EXPECT_EQ(go->transform().localScale, (engine::Vector3{0, 0, 0}));
  engine::Engine::RunFor(0.1);
  // Half of the 0.2 seconds has passed, so the scale is about 0.5, with some room for frame steps.
  EXPECT_NEAR(go->transform().localScale.x, 0.5f, 0.05f);
  engine::Engine::RunFor(0.2);
  // 0.3 seconds in total is past the end, and the scale rests on exactly one without overshooting.
  EXPECT_EQ(go->transform().localScale, engine::Vector3::one());

  QVUISystem::AddTweenSprintHeight("TweenHeight", go, 140, 1);
  engine::Engine::RunFor(1.1);
  // Run a little past the full second, so the last step from 40 to 140 is certain to have landed.
  EXPECT_EQ(sprite->height, 140);

  // The colour form of the height helper breathes between 1 and 0.5 alpha every 2 s.
  QVUISystem::AddTweenSprintHeight("TweenColor", go, 0, 99);
  engine::Engine::RunFor(2);
  // The end of the first leg. Two more seconds bring the alpha back to 1, which a single run would
  // not do.
  EXPECT_NEAR(sprite->color.a, 0.5f, 0.03f);
  engine::Engine::RunFor(2);
  EXPECT_NEAR(sprite->color.a, 1.0f, 0.03f);
  QVUISystem::AddNewTweenSprint("TweenColor", go, 0.5f);  // a fade-out in its place
  // The endless pulse has to be gone, or it would go on driving the alpha against the fade.
  EXPECT_EQ(go->GetComponents<tween::TweenColor>().size(), 1u);
  engine::Engine::RunFor(0.6);
  EXPECT_EQ(sprite->color.a, 0);

  QVUISystem::AddTweenSprintPos(go, {0, 0, 0}, {0, 100, 0}, 0.5f);
  engine::Engine::RunFor(0.6);
  EXPECT_EQ(go->transform().localPosition, (engine::Vector3{0, 100, 0}));
  // This helper takes no kind, so the null object is the one thing it has to turn away.
  QVUISystem::AddTweenSprintNew(nullptr, 1, {}, {});  // no object: nothing
}

TEST_F(UIHelpersTest, ATipBoxPopsInOverAFifthOfASecond) {
  mgr->gameObject()->SetActive(true);
  ui->SetTip("hello");
  engine::GameObject* bg = ui->TipObj.at(0)->FindChild("Bg1");
  // Read before any time has passed: the box has to start at nothing, or it would flash at full
  // size for a frame.
  EXPECT_EQ(bg->transform().localScale.x, 0);
  // 0.25 seconds is just past the fifth of a second the pop takes.
  engine::Engine::RunFor(0.25);
  EXPECT_EQ(bg->transform().localScale, engine::Vector3::one());
}

// Uses different numbers for position, clip, grid and cell size, so that two swapped arguments
// would be noticed.
TEST_F(UIHelpersTest, ScrollViewsAndTablesComeFromTheirTemplatesWithTheGivenLayout) {
  engine::GameObject* parent = engine::GameObject::Create("Page");
  QVUISystem::ObjectMap views;
  engine::GameObject* view =
      ui->AddScrollView(3, parent, {5, 6, 0}, {0, 0, 400, 300}, {-150, 100, 0}, 4, 90, 110, views, 7);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parent(), parent);
  EXPECT_EQ(views.at(7).Get(), view);
  EXPECT_EQ(view->transform().localPosition, (engine::Vector3{5, 6, 0}));
  EXPECT_EQ(view->GetComponent<uikit::UIPanel>()->baseClipRegion, (uikit::ClipRegion{0, 0, 400, 300}));
  engine::GameObject* gridObj = view->FindChild("Grid");
  EXPECT_EQ(gridObj->transform().localPosition, (engine::Vector3{-150, 100, 0}));
  auto* grid = gridObj->GetComponent<uikit::UIGrid>();
  EXPECT_EQ(grid->maxPerLine, 4);
  EXPECT_EQ(grid->cellWidth, 90);
  EXPECT_EQ(grid->cellHeight, 110);
  engine::GameObject* label = view->FindChild("Label");
  EXPECT_EQ(label->GetComponent<uikit::UILabel>()->height, 300);
  // Ten times the clip height of 300, while the label above keeps the plain 300.
  EXPECT_EQ(label->GetComponent<uikit::BoxCollider>()->size, (engine::Vector3{400, 3000, 0}));

  ui->AddScrollView(2, parent, {}, {0, 0, 100, 100}, {}, 1, 10, 10, views);
  // The overload without a slot number files its view under key 0, next to the one under 7.
  EXPECT_NE(views.at(0).Get(), nullptr);
  std::vector<engine::Handle<engine::GameObject>> list;
  ui->AddScrollView_new(1, parent, {}, {0, 0, 100, 100}, {}, 1, 10, 10, list);
  EXPECT_EQ(list.size(), 1u);

  engine::LogCapture log;
  EXPECT_EQ(ui->AddScrollView(4, parent, {}, {}, {}, 1, 1, 1, views, 9), nullptr);
  // A lookup with operator[] before the style check would have left an empty entry here.
  EXPECT_FALSE(views.contains(9));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "style 4"));

  engine::GameObject* table = ui->AddUITable(1, parent, {1, 2, 0}, {0, 0, 50, 60}, {3, 4, 0});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->FindChild("Table")->transform().localPosition, (engine::Vector3{3, 4, 0}));
  EXPECT_EQ(table->GetComponent<uikit::UIPanel>()->baseClipRegion, (uikit::ClipRegion{0, 0, 50, 60}));
  // Style 2 is valid for scroll views but not for tables.
  EXPECT_EQ(ui->AddUITable(2, parent, {}, {}, {}), nullptr);
}

// Gives each test a texture folder of its own on disk and points the app's data path at it.
class TextureFolderTest : public UIHelpersTest {
 protected:
  void SetUp() override {
    UIHelpersTest::SetUp();
    // The random suffix keeps test runs that overlap in time out of each other's folder.
    root_ = fs::temp_directory_path() / ("qv-ui-tex-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "AssetBundles/Textures");
    QVAppState::mStaDataPath = root_.string();
  }
  void TearDown() override {
    // The path is static and would outlive the test, so it is cleared before the folder it names
    // is removed. The base fixture is taken down last, the reverse of SetUp.
    QVAppState::mStaDataPath.clear();
    fs::remove_all(root_);
    UIHelpersTest::TearDown();
  }
  // Lands as a download does: the misses kept before are dropped.
  void Picture(const std::string& name) {
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the note on the next line. The file has no extension, although SetAbTxture asks for
    // the name with ".png".
    std::ofstream(root_ / "AssetBundles/Textures" / name) << "png";
    engine::FileAnswers::NoteFilesWritten();
  }
  fs::path root_;
};

TEST_F(TextureFolderTest, APlainNameShowsItsPictureAnythingElseTheBanner) {
  auto* tex = engine::GameObject::Create("Tex")->AddComponent<uikit::UITexture>();
  engine::LogCapture log;
  QVUISystem::SetAbTxture(tex, "event_01");  // neither it nor the banner is there
  // With the banner missing as well, the widget ends up empty.
  EXPECT_EQ(tex->mainTexture, "");
  Picture("activity_banner_01");
  Picture("event_01");
  // This file really exists, so the banner shown for "../Textures/secret" comes from the folder
  // part of the name and not from a missing picture.
  Picture("secret");
  struct Case {
    const char* name;
    const char* shown;
  };
  for (Case c : {Case{"event_01", "/AssetBundles/Textures/event_01"},
                 Case{"missing", "/AssetBundles/Textures/activity_banner_01"},
                 Case{"../Textures/secret", "/AssetBundles/Textures/activity_banner_01"},
                 Case{"sub/event_01", "/AssetBundles/Textures/activity_banner_01"},
                 Case{"", "/AssetBundles/Textures/activity_banner_01"}}) {
    QVUISystem::SetAbTxture(tex, c.name);
    // The expected path is relative and has no ".png", which is the form the widget's texture name
    // takes.
    EXPECT_EQ(tex->mainTexture, c.shown) << c.name;
  }
}

TEST_F(UIHelpersTest, ACameraRendersIntoTheTextureItShows) {
  auto* tex = engine::GameObject::Create("Tex")->AddComponent<uikit::UITexture>();
  auto* cam = engine::GameObject::Create("ModelCamera")->AddComponent<engine::Camera>();
  QVUISystem::DelayShowTex(tex, cam, 512, 256);
  ASSERT_TRUE(cam->targetTexture);
  // One and the same target, not two of equal size: what the camera draws is what the widget
  // shows.
  EXPECT_EQ(tex->renderTexture, cam->targetTexture);
  EXPECT_EQ(cam->targetTexture->depth, 32);
  EXPECT_EQ(cam->targetTexture->format, engine::RenderTextureFormat::ARGB32);
  // 512 divided by 256, so the aspect follows the new target.
  EXPECT_FLOAT_EQ(cam->aspect, 2.0f);
  engine::LogCapture log;
  QVUISystem::DelayShowTex(tex, nullptr, 512, 256);
  QVUISystem::DelayShowTex(tex, cam, 0, 256);
  // Both refused calls, one without a camera and one of zero width, leave the first target in
  // place.
  EXPECT_EQ(cam->targetTexture->width, 512);
}

TEST_F(UIHelpersTest, ATrainerModelHangsUnderItsParentWithTheWindowAnimation) {
  std::vector<std::string> built;
  std::vector<engine::GameObject*> animated;
  testkit::FakeMapView map;
  // Plays the map's part in building trainers and notes each name asked for.
  map.makeTrainer = [&](const std::string& name, bool review) {
    EXPECT_FALSE(review);
    built.push_back(name);
    engine::GameObject* model = engine::GameObject::Create(name);
    // Starts the model off with a placement that is neither zero nor one, so the resets checked
    // below have something to undo.
    model->transform().localPosition = {7, 7, 7};
    model->transform().localScale = {3, 3, 3};
    return model;
  };
  testkit::FakeCreatureView creatures;
  creatures.uiAnimation = [&](engine::GameObject* model) { animated.push_back(model); };
  engine::GameObject* anchor = engine::GameObject::Create("AvatarRoot");
  // Away from the origin, so a local position of zero is not the same as the world's.
  anchor->transform().localPosition = {100, 0, 0};

  engine::GameObject* model = QVUISystem::GetPlayerAvacter("", anchor);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->parent(), anchor);
  EXPECT_EQ(model->transform().localPosition, (engine::Vector3{}));
  EXPECT_EQ(model->transform().localScale, engine::Vector3::one());
  QVUISystem::GetPlayerAvacter("avatar_ranger", anchor);
  // The empty name was turned into the default before the map was asked, and the given name went
  // through unchanged.
  EXPECT_THAT(built, ElementsAre(QVUISystem::kDefaultTrainerModel, "avatar_ranger"));
  EXPECT_EQ(animated.size(), 2u);
  EXPECT_EQ(animated[0], model);

  map.makeTrainer = nullptr;
  EXPECT_EQ(QVUISystem::GetPlayerAvacter("nobody", anchor), nullptr);
  // Still two: no animation is put on a model that could not be built.
  EXPECT_EQ(animated.size(), 2u);
}

TEST_F(UIHelpersTest, RechargeStateRequestsGoToTheServerForKindsOneToSix) {
  using QVNetworkProtocol::HttpMgr;
  using QVNetworkProtocol::ProtocolId;
  testkit::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  // The protocol state is shared by the whole process, so it is reset before and after the test.
  QVNetworkProtocol::QVProtocol::Reset();
  HttpMgr::SetCmdUrl(server.Url("/game"));
  engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();

  // Eight calls, of which 0 and 7 lie just outside the range and must send nothing. The 3 and 4
  // are arguments SetResp does not use.
  for (int kind = 0; kind <= 7; ++kind) QVUISystem::SetResp(kind, 3, 4);
  ASSERT_TRUE(server.WaitForRequests(6));
  // Done before the requests are read, so none can still be on its way when they are counted.
  engine::Engine::Reset();  // stops the workers
  std::set<int32_t> ids;
  for (const testkit::ReceivedRequest& r : server.Requests()) {
    EXPECT_TRUE(r.framed);
    // The body is a serialised zero for each kind, which shows that 3 and 4 do not reach the
    // server.
    EXPECT_EQ(r.body, QVNetworkProtocol::QVProtocol::PBSerialize(0));
    ids.insert(r.id);
  }
  EXPECT_EQ(server.RequestCount(), 6u);
  // Six requests and six different ids together mean that each id was sent exactly once.
  EXPECT_EQ(ids, (std::set<int32_t>{6301, 6506, 7401, 9007, 7120, 1241}));
  QVNetworkProtocol::QVProtocol::Reset();
}

}  // namespace
