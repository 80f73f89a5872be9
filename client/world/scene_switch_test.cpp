// Scene switching against the dev server: the scene-enter request, the
// server's scene frame taken in, the loading window's progress and its wait
// for the map, error replies; and the teleports' targets, refusals and the
// dialog's "do not ask again" box pressed by touch.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/core/qv_map_view.h"
#include "client/creatures/screens/qv_hand_book_panel.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_transmit_tips.h"
#include "client/world/qv_world_map_view.h"
#include "client/world/world_test_support.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/http/http_client.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/dev_server.h"
#include "testkit/fake_providers.h"
#include "platform/wire/hex_test_support.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using State = QVSceneDataMgr::PlayerState;

constexpr int32_t kField = 110000001;
constexpr int32_t kTown = 110000005;

class SceneSwitch : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    QVProtocol::Reset();
    testkit::DevAccount orrin{"orrin", "not-a-real-pw-3", 0, 0, 7001, "Orrin", 9, 1, {120001}};
    orrin.world.recordedScenes = {kTown, kField};
    dev.AddAccount(orrin);
    ASSERT_TRUE(dev.Start());
    HttpMgr::SetCmdUrl(dev.GameUrl());
    // Map scenes come from the map scene layout; the HTTP manager survives scene loads.
    engine::SceneManager::RegisterScene("Login", [] {
      engine::GameObject* http = engine::GameObject::Create("HttpMgr");
      http->AddComponent<HttpMgr>();
      engine::DontDestroyOnLoad(http);
    });
    engine::SceneManager::LoadScene("Login");
    // The maps hold their layout only: the tests finish the map build themselves.
    for (int32_t area : {kField, kTown, 110000006, 110000007, 110000008, 110000009})
      engine::SceneManager::RegisterScene(std::to_string(area), [] { AsyncLoadingScene::BuildMapLayout(); });
    events::Messenger::AddListener<>(QVMacro::CST_SWITCH_SCENE, this, [this] { ++switches; });
    QVSceneDataMgr::SharedInstance();
  }
  void TearDown() override {
    QVProtocol::Reset();
    QVPlayer::Destroy();
    WorldTest::TearDown();
  }

  // The game login of a ready trainer, its frames handed to the client as
  // the HTTP manager hands them.
  void LogIn() {
    const auto scene = LogInTrainer(dev, "orrin", "not-a-real-pw-3");
    ASSERT_TRUE(scene);
    events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, *scene);
  }

  static AsyncLoadingScene* Window() { return AsyncLoadingScene::m_instance; }
  static std::string PercentLabel() {
    auto* label = Window()->gameObject()->Find("Camera/Panel/PercentLabel")->GetComponent<uikit::UILabel>();
    return label->text();
  }
  static float Bar() {
    return Window()->gameObject()->Find("Camera/Panel/LoadingBar")->GetComponent<uikit::UIProgressBar>()->value();
  }
  // Lets the map finish and the window close.
  static void FinishMap() {
    ASSERT_TRUE(engine::Engine::RunUntil([] { return Window() && Window()->m_percent >= 1.0f; }, 5.0));
    VxMapDataMgr::MapLoadOk = true;
    ASSERT_TRUE(engine::Engine::RunUntil([] { return Window() == nullptr; }, 5.0));
  }
  bool RunUntilState(State s) {
    return engine::Engine::RunUntil([s] { return QVSceneDataMgr::playerState == s; }, 10.0);
  }
  static std::string Popup() {
    return QVPopupWindow::m_self ? QVPopupWindow::m_self->m_contentLabel->text() : std::string();
  }
  // Waits until the server has had `n` requests of the id.
  bool WaitSent(int32_t id, size_t n) {
    return engine::Engine::RunUntil([this, id, n] { return Sent(id) >= n; }, 5.0);
  }
  size_t Sent(int32_t id) {
    size_t n = 0;
    for (const auto& r : dev.http().Requests()) n += r.id == id;
    return n;
  }
  protocol::EnterSceneCS LastEnter() {
    protocol::EnterSceneCS enter;
    for (const auto& r : dev.http().Requests()) {
      if (r.id == ToInt(ProtocolId::E_EnterSceneCS_2005)) {
        EXPECT_TRUE(protocol::Decode(r.body, enter));
      }
    }
    return enter;
  }

  testkit::DevServer dev;
  int switches = 0;
};

TEST_F(SceneSwitch, LoginSceneThenTheCreatureCentreBehindTheLoadingWindow) {
  LogIn();
  EXPECT_EQ(switches, 1);
  auto* world = QVSceneDataMgr::SharedInstance();
  EXPECT_EQ(world->currentSceneId(), kTown);
  EXPECT_EQ(world->RecordSceneIdList(), (std::vector<int32_t>{kTown, kField}));
  ASSERT_NE(Window(), nullptr);
  FinishMap();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), std::to_string(kTown));
  EXPECT_NE(engine::GameObject::FindInScene("Camera/FollowCamera"), nullptr);
  EXPECT_NE(engine::GameObject::FindInScene("topLeft"), nullptr);
  // The town's scene manager, as the map's set-up adds it: leaving is from its area.
  ASSERT_NE(engine::GameObject::FindInScene("QVSceneMgr"), nullptr);
  engine::GameObject::FindInScene("QVSceneMgr")->AddComponent<QVSceneMgr>();

  QVSceneDataMgr::playerState = State::Normal;
  world->TransmitNearbyVxCenter();
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Transmit);
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return switches == 2; }, 10.0));
  ASSERT_EQ(Sent(2005), 1u);
  for (const auto& r : dev.http().Requests()) {
    if (r.id == 2005) {
      EXPECT_EQ(wire_test::Hex(r.body), "08 85 EF B9 34 15 00 00 48 C3 1D CD CC CC 3D 25 00 00 48 C3 30 01");
    }
  }
  EXPECT_EQ(world->prevSceneId(), kTown);
  EXPECT_EQ(world->currentSceneId(), kTown);
  EXPECT_EQ(QVSceneDataMgr::m_BuildingCategory, QVSceneDataMgr::BuildingCategory::VxCenter);
  ASSERT_EQ(world->PlayerInfoList().size(), 1u);
  EXPECT_FLOAT_EQ(world->PlayerInfoList()[0].x, -200.0f);

  // Progress as the scene loads: whole percent, the bar never under 0.01.
  ASSERT_NE(Window(), nullptr);
  float progress = 0.0f;
  AsyncLoadingScene::s_progressForTests = [&progress] { return progress; };
  engine::Engine::RunFrame();
  EXPECT_EQ(PercentLabel(), "0%");
  EXPECT_GE(Bar(), 0.01f);
  progress = 0.456f;
  engine::Engine::RunFrame();
  EXPECT_EQ(PercentLabel(), "45%");
  progress = 1.0f;
  engine::Engine::RunFor(2.0);
  ASSERT_NE(Window(), nullptr) << "the map's tiles are not combined yet";
  EXPECT_EQ(PercentLabel(), "45%");

  VxMapDataMgr::MapLoadOk = true;
  engine::Engine::RunFrame();
  EXPECT_EQ(PercentLabel(), "100%");
  const double shownAt = engine::Time::timeAsDouble();
  engine::Engine::RunFor(0.25);
  ASSERT_NE(Window(), nullptr);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Window() == nullptr; }, 1.0));
  EXPECT_GE(engine::Time::timeAsDouble() - shownAt, 0.3);
}

// The window shows the channel's loading picture; the packaged picture
// serves when no downloaded copy exists.
TEST_F(SceneSwitch, TheLoadingWindowShowsTheChannelsPicture) {
  std::vector<std::string> asked;
  testkit::FakePlatformView platform;
  platform.packageAsset = [&asked](const std::string& name) -> std::optional<std::string> {
    asked.push_back(name);
    if (name == "loading_bg") return std::string("jpeg-bytes");
    return std::nullopt;
  };
  LogIn();
  ASSERT_NE(Window(), nullptr);
  auto* bg = Window()->gameObject()->Find("Camera/Panel/BgTexture")->GetComponent<uikit::UITexture>();
  EXPECT_EQ(bg->mainTexture, "loading_bg");
  EXPECT_NE(std::find(asked.begin(), asked.end(), "loading_bg"), asked.end());
  FinishMap();
}

TEST_F(SceneSwitch, AnErrorReplyShowsItsTextAndFreesTheTrainer) {
  LogIn();
  FinishMap();
  QVSceneDataMgr::SharedInstance()->SendTransmitMessage(424242, {1, 0, 1}, 0);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Transmit);
  ASSERT_TRUE(RunUntilState(State::Normal));
  EXPECT_EQ(Popup(), "That place cannot be reached.");
  EXPECT_EQ(QVSceneDataMgr::SharedInstance()->currentSceneId(), kTown);
  EXPECT_EQ(switches, 1);
}

// The map's own requests (statues, the position poll, player details,
// ranking titles, the beast report) have no window of their own: a failure
// shows the server's text.
TEST_F(SceneSwitch, AFailedMapRequestShowsTheServersText) {
  LogIn();
  FinishMap();
  for (ProtocolId id : {ProtocolId::E_STATUE_INFO_2014, ProtocolId::E_SOCIATY_STATUE_9022,
                        ProtocolId::E_GetScenePosInfoCS_2004, ProtocolId::E_GetScenePlayerInfoCS_2002,
                        ProtocolId::E_RANKING_TITLE_LIST_2203, ProtocolId::E_SceneEnemyUpdateSC_2012}) {
    protocol::ErrSC err;
    err.msg = "The lanterns are out (" + std::to_string(ToInt(id)) + ")";
    QVProtocol::RspMsgCntx rsp;
    rsp.msgType = id;
    rsp.code = 3;
    rsp.cmd = protocol::Encode(err);
    events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
    engine::Engine::RunFrame();
    EXPECT_EQ(Popup(), *err.msg) << ToInt(id);
  }
}

TEST_F(SceneSwitch, AMapThatNeverFinishesClosesTheWindowAfterTheLimit) {
  engine::LogCapture log;
  AsyncLoadingScene::s_mapLoadTimeoutSeconds = 2.0f;
  LogIn();
  QVSceneDataMgr::playerState = State::Transmit;
  engine::Engine::RunFor(1.5);
  ASSERT_NE(Window(), nullptr);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Window() == nullptr; }, 3.0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "did not finish loading"));
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
}

// On a 4:3 phone the loading window's camera is letterboxed like the other
// full-screen windows.
TEST_F(SceneSwitch, TheLoadingWindowsCameraTakesTheScreenClassesViewport) {
  const ScreenAspect aspect = QVUtils::m_staScreenAspect;
  const float scale = QVAppManager::m_staScrHeightScale;
  QVUtils::m_staScreenAspect = ScreenAspect::E_4_3;
  QVAppManager::m_staScrHeightScale = 0.75f;
  LogIn();
  ASSERT_NE(Window(), nullptr);
  auto* cam = Window()->gameObject()->GetComponentInChildren<engine::Camera>(true);
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->rect.y, 0.125f);
  EXPECT_FLOAT_EQ(cam->rect.height, 0.75f);
  FinishMap();
  QVUtils::m_staScreenAspect = aspect;
  QVAppManager::m_staScrHeightScale = scale;
}

TEST_F(SceneSwitch, ASceneAskedForWhileLoadingIsLoadedWhenTheWindowCloses) {
  LogIn();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(AsyncLoadingScene::LoadingScene(std::to_string(kField), true), nullptr);
  EXPECT_EQ(AsyncLoadingScene::m_staSceneName, std::to_string(kTown));
  ASSERT_TRUE(engine::Engine::RunUntil(
      [] { return engine::SceneManager::activeSceneName() == std::to_string(kTown); }, 5.0));
  VxMapDataMgr::MapLoadOk = true;
  // The kept request opens the next window as this one closes.
  ASSERT_TRUE(engine::Engine::RunUntil(
      [] { return AsyncLoadingScene::m_staSceneName == std::to_string(kField); }, 5.0));
  ASSERT_NE(Window(), nullptr);
  FinishMap();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), std::to_string(kField));
}

// Teleport targets: an own small table where area 110000009 (unrecorded)
// has a first portal to another unrecorded area and a second to the field.
class Teleports : public SceneSwitch {
 protected:
  void SetUp() override {
    SceneSwitch::SetUp();
    auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
    auto& far = scene->m_VXAreaInfoList.emplace_back();
    far.m_id = 110000009;
    far.m_areaType = 2;
    far.m_AreaPortalList.emplace_back().m_areaId = 110000008;
    far.m_AreaPortalList.emplace_back().m_areaId = kField;
    auto& lone = scene->m_VXAreaInfoList.emplace_back();
    lone.m_id = 110000008;
    lone.m_areaType = 2;
    lone.m_AreaPortalList.emplace_back().m_areaId = 110000007;
    auto& guild = scene->m_VXAreaInfoList.emplace_back();
    guild.m_id = 110000006;
    guild.m_areaType = 7;
    QVConfigTables::Instance().scene = scene;
    LogIn();
    FinishMap();
    QVSceneDataMgr::playerState = State::Normal;
  }
};

TEST_F(Teleports, UnrecordedTargetsGoThroughARecordedNeighbourOrAreRefused) {
  auto* world = QVSceneDataMgr::SharedInstance();
  const size_t before = Sent(2005);
  world->TransmitToTargetForSceneId(110000009, 0);
  ASSERT_TRUE(WaitSent(2005, before + 1));
  EXPECT_EQ(LastEnter().sceneId, kField);
  EXPECT_FLOAT_EQ(LastEnter().z, -4.0f) << "the field's born point";
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return switches == 2; }, 10.0));
  FinishMap();

  QVSceneDataMgr::playerState = State::Normal;
  world->TransmitToTargetForSceneId(110000008, 0);
  EXPECT_EQ(Popup(), "MAP_NOT_OPEN");
  EXPECT_EQ(Sent(2005), before + 1);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);

  QVSceneDataMgr::playerState = State::IsFishing;
  world->TransmitToTargetForSceneId(kTown, 0);
  EXPECT_EQ(Popup(), "FISHING_NOT_TRANSMIT");
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Sent(2005), before + 1) << "nothing sent on a refusal";

  // A guild area needs no record.
  QVSceneDataMgr::playerState = State::Normal;
  world->TransmitToTargetForSceneId(110000006, 0);
  ASSERT_TRUE(WaitSent(2005, before + 2));
  EXPECT_EQ(LastEnter().sceneId, 110000006);
}

TEST_F(Teleports, TheBoxTickedByTouchTeleportsWithoutAskingAfterARestart) {
  // The professor stands in the field; no map scene walks there from here.
  EXPECT_FALSE(QVSceneDataMgr::SeekNpc(20001));
  engine::Engine::RunFor(0.5);
  QVQueryWindow* dialog = QVQueryWindow::m_self;
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->m_CheckBoxGo->activeSelf());
  EXPECT_EQ(dialog->m_checkBoxLabel->text(), "NEXT_TIME_NO_MORE");
  const size_t before = Sent(2005);
  uikit::TouchDriver::Press(dialog->m_CheckBoxGo.Get());
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt("TransmitTips"), 1);
  uikit::TouchDriver::Press(dialog->m_twoBtnLeftGo.Get());  // cancel
  EXPECT_EQ(QVSceneDataMgr::npcId, 0);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Sent(2005), before);

  // A restart: the world state made anew reads the choice; the next login
  // brings the recorded scenes again.
  QVSceneDataMgr::Release();
  EXPECT_FALSE(QVSceneDataMgr::SharedInstance()->IsShowTransmitTips());
  LogIn();
  FinishMap();
  QVSceneDataMgr::playerState = State::Normal;
  EXPECT_FALSE(QVSceneDataMgr::SeekNpc(20001));
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Transmit);
  ASSERT_TRUE(WaitSent(2005, before + 1));
  EXPECT_EQ(LastEnter().sceneId, kField);
  EXPECT_EQ(QVSceneDataMgr::npcId, 20001);
}

// A seek during a cast asks and frees the trainer; the dialog's confirm
// takes a task's pending area before the NPC, once, and closes the guild's
// windows; with no area pending it goes to the NPC's area.
TEST_F(Teleports, TheConfirmGoesToAPendingAreaFirstAndASeekDuringACastFreesTheTrainer) {
  QVSceneDataMgr::playerState = State::IsFishing;
  EXPECT_FALSE(QVSceneDataMgr::SeekNpc(20001));
  engine::Engine::RunFor(0.5);
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "TRANSMIT_TO_TARGET");
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
  EXPECT_EQ(QVSceneDataMgr::npcId, 20001);

  QVUISystem* ui = QVUISystem::Instance();
  ASSERT_NE(ui, nullptr);
  ui->ShowUI("QVGuild");
  ASSERT_TRUE(ui->IsOpening("QVGuild"));
  QVSceneDataMgr::targetSceneId = 110000006;
  const size_t before = Sent(2005);
  uikit::TouchDriver::Press(QVQueryWindow::m_self->m_twoBtnRightGo.Get());  // confirm
  ASSERT_TRUE(WaitSent(2005, before + 1));
  EXPECT_EQ(LastEnter().sceneId, 110000006) << "the pending area, not the professor's field";
  EXPECT_EQ(QVSceneDataMgr::targetSceneId, 0);
  EXPECT_FALSE(ui->IsOpening("QVGuild"));

  // Nothing pending: the NPC's own area.
  QVSceneDataMgr::playerState = State::Normal;
  QVSceneDataMgr::SharedInstance()->TransmitToTarget();
  ASSERT_TRUE(WaitSent(2005, before + 2));
  EXPECT_EQ(LastEnter().sceneId, kField);
}

TEST_F(Teleports, TheAreaPanelSitsBesideThePointAndTeleportsByTouch) {
  engine::GameObject* root = qvui::CreateOverlay(QVTransmitTips::kAsset, {0, 0, 0});
  ASSERT_NE(root, nullptr);
  QVTransmitTips* tips = root->AddComponent<QVTransmitTips>();
  ASSERT_EQ(QVTransmitTips::Instance, tips);
  EXPECT_FALSE(tips->panel()->activeSelf());
  engine::GameObject* btn = root->Find("Camera/Panel/TransmitBtn");

  struct Case { float x; float want; };
  for (const Case& c : {Case{40, -190}, Case{-40, 240}, Case{0, 0}}) {
    engine::GameObject* point = engine::GameObject::Create("Point");
    point->transform().localPosition = {c.x, 10, 0};
    tips->Show(kTown, point);
    EXPECT_FLOAT_EQ(tips->panel()->transform().localPosition.x, c.want) << c.x;
  }
  EXPECT_EQ(root->Find("Camera/Panel/AreaTitle")->GetComponent<uikit::UILabel>()->text(), "Emberford");
  tips->Show(424242, nullptr);
  EXPECT_EQ(tips->m_CurrentAreaId, kTown) << "an area without a row shows nothing";

  const size_t before = Sent(2005);
  uikit::TouchDriver::Press(btn);
  EXPECT_EQ(Popup(), "UNABLE_TRANSMIT_TIPS");
  tips->Show(kField, nullptr);
  QVSceneDataMgr::npcId = 20002;
  uikit::TouchDriver::Press(btn);
  EXPECT_EQ(QVSceneDataMgr::npcId, 0);
  ASSERT_TRUE(WaitSent(2005, before + 1));
  EXPECT_EQ(LastEnter().sceneId, kField);
}

}  // namespace

namespace {

// The creature screens through the world state: the finder's travel sends the
// enter-scene request with the area's born point and the trainer's heading;
// the handbook's claim is answered with the reward and greys the button.
TEST_F(Teleports, TheCreatureScreensTravelAndClaimTheAreaRewardThroughTheWorldState) {
  QVMapView::Install(&QVWorldMapView::Instance());
  dev.EditAccount("orrin", [](testkit::DevAccount& a) {
    a.world.areaRewardItems[kTown] = {testkit::DevItem(100000001, 50)};
  });
  const int32_t goldBefore = dev.Account("orrin")->game.gold;

  // The map window's UI camera stands above the map's own.
  engine::GameObject* ui = engine::GameObject::Create("MapWindowCamera");
  ui->AddComponent<engine::Camera>()->depth = 50;
  engine::GameObject* host = QVUISystem::GetResourcesObj("Windows/QVHandBookPanel", ui);
  ASSERT_NE(host, nullptr);
  host->SetActive(false);
  auto* panel = host->AddComponent<QVHandBookPanel>();
  auto& species = panel->m_area.LocalAreaPetList.emplace_back();
  species.m_id = 1001;
  panel->m_area.AreaPetIdList = {1001};
  host->SetActive(true);
  engine::GameObject* took = uikit::Press(panel->m_RewardBtn.Get());
  ASSERT_EQ(took, panel->m_RewardBtn.Get()) << (took ? took->name() + " / " + (took->parent() ? took->parent()->name() : "") : "");
  EXPECT_EQ(panel->m_ReceiveRewardBtn->Find("Label")->GetComponent<uikit::UILabel>()->text(), "RECEIVE_REWARD");
  ASSERT_EQ(uikit::Press(panel->m_ReceiveRewardBtn.Get()), panel->m_ReceiveRewardBtn.Get());
  ASSERT_TRUE(WaitSent(2011, 1));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneDataMgr::SharedInstance()->CheckReceiveAreaReward(); }, 5.0));
  EXPECT_EQ(panel->m_ReceiveRewardBtn->Find("Label")->GetComponent<uikit::UILabel>()->text(), "HAD_RECEIVED");
  EXPECT_FALSE(panel->m_ReceiveRewardBtn->GetComponent<uikit::BoxCollider>()->enabled());
  EXPECT_EQ(dev.Account("orrin")->game.gold, goldBefore + 50);
  engine::DestroyImmediate(ui);

  QVPlayerControllerEntity* trainer = MakeTrainer(90.0f);
  const size_t before = Sent(2005);
  QVMapView::Get().TransmitToTargetForSceneId(kField, 0);
  ASSERT_TRUE(WaitSent(2005, before + 1));
  const protocol::EnterSceneCS enter = LastEnter();
  EXPECT_EQ(enter.sceneId, kField);
  EXPECT_FLOAT_EQ(enter.z, -4.0f) << "the field's born point";
  EXPECT_FLOAT_EQ(enter.dir, 90.0f);
  EXPECT_EQ(enter.buildingCategory, 0);
  engine::DestroyImmediate(trainer->gameObject()->parent());
  QVMapView::Install(nullptr);
}

}  // namespace
