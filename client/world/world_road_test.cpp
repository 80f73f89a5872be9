// The map scene against the dev server: the field's scene frame builds the
// map over four frames behind the loading window, sets the trainer up, polls
// the other players; a tap on the grass walks a path and reports the
// position; an encounter in the grass asks for the wild creature; back from
// the battle the map takes taps again.
#include <gtest/gtest.h>

#include "client/battle/qv_battle_manager.h"
#include "client/battle/presentation/qv_skill_preview.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_map_view.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/world/qv_city_main_ui_ctrl.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/qv_world_hooks.h"
#include "client/world/qv_world_map_view.h"
#include "client/world/world_test_support.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/http/http_client.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/dev_server.h"
#include "testkit/fake_providers.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using State = QVSceneDataMgr::PlayerState;

// These tests play the map scene from login onwards by stepping engine frames against a dev server
// the fixture owns. The login's scene frame is broadcast as a network command, the scene data
// manager takes it and loads the field, and the scene manager builds the map, announces its end
// and sets up the trainer. Taps go through the map camera, so they must wait until the map stands
// and the loading window is gone. The logged-in flag is static; it decides whether positions are
// polled, and tear-down clears it.
constexpr int32_t kField = 110000001;

class WorldRoad : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The base fixture brings only the map files; a full build also loads tile bundles and
    // character models from the downloaded folder.
    for (const char* dir : {"AssetBundles/VxMaps/Bundles", "AssetBundles/Characters"})
      std::filesystem::copy(std::string(QV_SAMPLE_DATA_DIR) + "/" + dir, data_ / dir,
                            std::filesystem::copy_options::recursive);
    // Clears what an earlier test left in the protocol's static state, since the login packs the
    // current session id into its requests.
    QVProtocol::Reset();
    testkit::DevAccount wren{"wren", "not-a-real-pw-4", 0, 0, 7002, "Wren", 9, 1, {1001}};
    // The login's scene frame is to lead to the field, so the account has to stand there before it
    // is handed to the server.
    wren.world.sceneId = kField;
    dev.AddAccount(wren);
    ASSERT_TRUE(dev.Start());
    HttpMgr::SetCmdUrl(dev.GameUrl());
    // The HTTP manager is made in the login scene and marked to survive loading; otherwise the
    // change to the field would take it away and no request could be sent.
    engine::SceneManager::RegisterScene("Login", [] {
      engine::GameObject* http = engine::GameObject::Create("HttpMgr");
      http->AddComponent<HttpMgr>();
      engine::DontDestroyOnLoad(http);
    });
    engine::SceneManager::LoadScene("Login");
    QVWorldHooks::Install();
    QVSceneDataMgr::SharedInstance();  // takes the scene frames in
    // Must come after the base set-up, which resets the messenger and would drop this listener.
    // The reset in the base tear-down removes it again before the fixture it points to is gone.
    events::Messenger::AddListener<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, this,
                                                [this](const std::string& map) {
                                                  finishedMap = map;
                                                  finishedAt = engine::Time::frameCount();
                                                });
    // A fixed seed makes the random rolls repeat from run to run.
    engine::Random::InitState(7);
  }
  void TearDown() override {
    QVAppManager::m_staHadLogined = false;
    QVProtocol::Reset();
    QVPlayer::Destroy();
    WorldTest::TearDown();
  }

  // The game login: the player record, then the scene frame handed on as
  // the HTTP manager hands it.
  void LogIn() {
    const auto scene = LogInTrainer(dev, "wren", "not-a-real-pw-4");
    ASSERT_TRUE(scene);
    QVPlayer::sharedInstance()->AddTired(50);
    // Taken just before the broadcast, so a finish in a later frame shows that the build did not
    // run inside the broadcast itself.
    startFrame = engine::Time::frameCount();
    events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, *scene);
  }
  // Null until the map has set the trainer up; the tests wait for it before they use it.
  static QVPlayerControllerEntity* Trainer() { return QVPlayerControllerEntity::SharedInstance(); }
  static engine::Camera* MapCamera() {
    engine::GameObject* go = engine::GameObject::FindInScene("Camera/FollowCamera");
    return go ? go->GetComponent<engine::Camera>() : nullptr;
  }
  // Taps the map where a world point is drawn.
  static engine::GameObject* TapWorld(engine::Vector3 world) {
    // The camera is used without a check, so the map must be built before a tap. Only x and y of
    // the projected point matter to a touch, and the answer is the object it hit.
    engine::Vector3 s = MapCamera()->WorldToScreenPoint(world);
    return uikit::TouchDriver::Tap({s.x, s.y});
  }
  size_t Sent(int32_t id) {
    size_t n = 0;
    // Counts what reached the server, not what the client believes it sent; each comparison adds 0
    // or 1.
    for (const auto& r : dev.http().Requests()) n += r.id == id;
    return n;
  }
  bool WaitSent(int32_t id, size_t n) {
    // Requests arrive some frames after the client issues them, so the count is waited for, at
    // most 5 seconds, and may exceed n.
    return engine::Engine::RunUntil([this, id, n] { return Sent(id) >= n; }, 5.0);
  }

  testkit::DevServer dev;
  // Empty until a map reports its end. A test that waits for a second build must clear it first,
  // or the first report would satisfy the wait.
  std::string finishedMap;
  int finishedAt = -1;
  int startFrame = 0;
};

TEST_F(WorldRoad, TheFieldIsBuiltTheGrassWalkedAndAnEncounterAskedFor) {
  // Set before the login so that position polling is already allowed when the scene starts it.
  QVAppManager::m_staHadLogined = true;
  engine::LogCapture log;
  LogIn();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneMgr::Instance && QVSceneMgr::Instance->m_buildFrame == 4; }, 10.0)) << log.Dump();
  QVSceneMgr* scene = QVSceneMgr::Instance;
  EXPECT_EQ(finishedMap, std::to_string(kField));
  // Copied at once, because any later map report would overwrite the field.
  const int builtFrame = finishedAt;
  ASSERT_TRUE(engine::Engine::RunUntil([] { return AsyncLoadingScene::m_instance == nullptr; }, 10.0));
  EXPECT_TRUE(VxMapDataMgr::MapLoadOk);

  // The map as built: static and dynamic parts below the root, the grass
  // apart from the batched ground, the entities of the map file.
  ASSERT_NE(scene->m_staticParent, nullptr);
  EXPECT_FLOAT_EQ(scene->m_staticParent->transform().localPosition.y, -0.06f);
  EXPECT_NE(scene->m_dynamicParent->FindChild("Grass_Meadow_01"), nullptr);
  EXPECT_NE(scene->m_staticParent->FindChild("Ground_Meadow_01"), nullptr) << "ground keeps its collider";
  EXPECT_NE(scene->m_tileMapRoot->FindChild("110000001_to_110000005"), nullptr);
  EXPECT_NE(scene->m_tileMapRoot->FindChild("airwall"), nullptr);
  EXPECT_NE(scene->m_tileMapRoot->FindChild("PatrolPoint_1"), nullptr);
  EXPECT_FLOAT_EQ(scene->EncounterRate(), 0.08f);

  // The new trainer stands near the born point (0, 0, -4), state Normal.
  ASSERT_NE(Trainer(), nullptr) << log.Dump();
  const engine::Vector3 at = Trainer()->transform().position();
  // The trainer is placed at random around the born point, from 3 below to 4 above on each
  // horizontal axis: x from 0 - 3 to 0 + 4, z from -4 - 3 to -4 + 4.
  EXPECT_GE(at.x, -3.0f);
  EXPECT_LE(at.x, 4.0f);
  EXPECT_GE(at.z, -7.0f);
  EXPECT_LE(at.z, 0.0f);
  EXPECT_EQ(Trainer()->gameObject()->parent()->name(), "SelfPlayer(Clone)");
  // A new trainer is born: the first input frees it.
  engine::Engine::RunFor(1.0);
  // A second without input leaves the state at Birth, so it does not run out by itself; the tap
  // below is what ends it.
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Birth);
  ASSERT_NE(QVShowPlayerInfo::Instance, nullptr);
  EXPECT_NE(QVShowPlayerInfo::Instance->FindTarget(QVPlayer::sharedInstance()->GetId()), nullptr);
  EXPECT_GT(builtFrame, startFrame);

  // A tap on the grass walks a path; the run reports at 0.5 s and 1.5 s.
  const int movesBefore = Trainer()->m_movesSent;
  // One tap does three things checked next: it ends the birth state, starts the run and folds the
  // main city screen.
  ASSERT_NE(TapWorld({0, 0, 10.5}), nullptr);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
  EXPECT_TRUE(Trainer()->isRun());
  EXPECT_TRUE(QVCityMainUICtrl::GetInstance()->isFolded());
  const double tappedAt = engine::Time::timeAsDouble();
  std::vector<double> uploads;
  // Frames are run one at a time so that each report is timed to the frame it falls in. The loop
  // ends at 1.6 s, soon after the second report is due, so exactly two are expected.
  for (int last = movesBefore; engine::Time::timeAsDouble() - tappedAt < 1.6;) {
    engine::Engine::RunFrame();
    if (Trainer()->m_movesSent != last) {
      last = Trainer()->m_movesSent;
      uploads.push_back(engine::Time::timeAsDouble() - tappedAt);
    }
  }
  EXPECT_TRUE(Trainer()->isRun()) << "still on the way";
  engine::GameObject* marker = Trainer()->m_MouseClickEff;
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->activeSelf()) << "the tap marker stands at the path's end";
  // The half unit of room is for the path's end, which need not meet the tapped point exactly.
  EXPECT_NEAR(marker->transform().position().x, 0, 0.5);
  EXPECT_NEAR(marker->transform().position().z, 10.5, 0.5);
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_NEAR(uploads[0], 0.5, 0.035);
  EXPECT_NEAR(uploads[1], 1.5, 0.035);
  // The camera follows at (0, 10, -13).
  const engine::Vector3 cam = MapCamera()->transform().position() - Trainer()->transform().position();
  EXPECT_NEAR(cam.y, 10, 1e-3);
  EXPECT_NEAR(cam.z, -13, 1e-3);
}

TEST_F(WorldRoad, LeavingTheSkillPreviewRebuildsTheMapTheTrainerLeft) {
  const testkit::ProviderSwap<QVMapView> map(&QVWorldMapView::Instance());  // as the world area installs it
  QVAppManager::m_staHadLogined = true;
  LogIn();
  // Both conditions are needed: the map reports its end while the loading window may still be
  // open.
  ASSERT_TRUE(engine::Engine::RunUntil(
      [this] { return finishedMap == std::to_string(kField) && AsyncLoadingScene::m_instance == nullptr; }, 10.0));
  LocalDataProto::QVLocalCharacterInfo emberkit;
  emberkit.m_id = 1001;
  emberkit.m_name = "Emberkit";
  // Only id and name are filled in, which is enough for the preview to open its scene.
  QVSkillActionReviewMgr::OpenAsync(emberkit);
  ASSERT_TRUE(engine::Engine::RunUntil(
      [] {
        return engine::SceneManager::activeSceneName() == QVSkillActionReviewMgr::kSceneName &&
               AsyncLoadingScene::m_instance == nullptr;
      },
      10.0));
  auto* review = engine::FindObjectOfType<QVSkillActionReviewMgr>();
  ASSERT_NE(review, nullptr);
  // Without this the wait after Quit would end at once on the name left by the first build, and a
  // map that was never rebuilt would pass.
  finishedMap.clear();
  // The preview's Quit is seen and taken by a touch, worded as it is.
  engine::GameObject* quit = review->m_quitBtn.Get();
  ASSERT_NE(quit, nullptr);
  // Repeats the hit test at the button's own screen point until the button itself answers, so a
  // window still lying over it delays the press and does not swallow it.
  ASSERT_TRUE(engine::Engine::RunUntil(
      [quit] { return uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(quit)) == quit; }, 10.0))
      << "no touch reaches the preview's Quit";
  const auto* word = quit->Find("Label") ? quit->Find("Label")->GetComponent<uikit::UILabel>() : nullptr;
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->plainText(), "Quit");
  ASSERT_EQ(uikit::TouchDriver::Press(quit), quit);
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return finishedMap == std::to_string(kField); }, 10.0));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), std::to_string(kField));
  // The trainer may appear after the map's report, so it gets a wait of its own.
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Trainer() != nullptr; }, 10.0));
  // The previewed character is static and would otherwise still be set for the next test.
  QVSkillActionReviewMgr::m_staLocalCharacter.reset();
}

TEST_F(WorldRoad, PositionPollsOnlyWhenLoggedIn) {
  LogIn();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneMgr::Instance && QVSceneMgr::Instance->m_buildFrame == 4; }, 10.0));
  engine::Engine::RunFor(3.0);
  // Three seconds would hold three polls at the usual times, so zero shows that the flag holds
  // them back although the timer runs.
  EXPECT_EQ(QVSceneMgr::Instance->m_pollsSent, 0);

  QVAppManager::m_staHadLogined = true;
  // A second manager's set-up: a fresh scene entry of the same field.
  QVSceneMgr* scene = QVSceneMgr::Instance;
  const double setUp = engine::Time::timeAsDouble();
  // The timer from the scene's own set-up is still running at its own rhythm; left in place, its
  // polls would mix with the new ones and spoil the times.
  scene->CancelInvoke("UpdatePlayer");
  scene->InvokeRepeating("UpdatePlayer", QVSceneMgr::kPollFirstSeconds, QVSceneMgr::kPollEverySeconds);
  std::vector<double> polls;
  // Starting from 0 is right only because the check above found no poll so far. After 0.5 s a poll
  // follows every 1.2 s, giving 0.5, 1.7 and 2.9; the next would fall at 4.1, outside the 3
  // seconds.
  for (int last = 0; engine::Time::timeAsDouble() - setUp < 3.0;) {
    engine::Engine::RunFrame();
    if (scene->m_pollsSent != last) {
      last = scene->m_pollsSent;
      polls.push_back(engine::Time::timeAsDouble() - setUp);
    }
  }
  ASSERT_EQ(polls.size(), 3u);
  EXPECT_NEAR(polls[0], 0.5, 0.035);  // within a frame
  EXPECT_NEAR(polls[1], 1.7, 0.035);  // within a frame
  EXPECT_NEAR(polls[2], 2.9, 0.035);  // within a frame
  // The counter above is the client's; this waits until the server has really received the three
  // requests.
  EXPECT_TRUE(WaitSent(ToInt(ProtocolId::E_GetScenePosInfoCS_2004), 3));
}

TEST_F(WorldRoad, AForcedRollEntersBattleAsksForTheWildCreatureAndTheMapTakesTapsAfter) {
  QVAppManager::m_staHadLogined = true;
  LogIn();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return AsyncLoadingScene::m_instance == nullptr && Trainer(); }, 10.0));
  engine::Engine::RunFor(1.0);
  // A living team.
  auto card = std::make_shared<protocol::Card>(testkit::DevStarterCard(1001));
  // The fixture clears cards and teams, so the test brings both. The usable team is asserted
  // before walking, so that a wrong set-up fails here and not later as an encounter that never
  // comes.
  QVCharacterDataMgr::SharedInstance()->AddPbCard(std::vector<QVCharacterDataMgr::CardPtr>{card});
  protocol::GetFormationsSC teams;
  teams.formations.emplace_back().type = 1;
  teams.formations[0].info = "1,0,0,0,0,0";
  QVTeamsData::SharedInstance()->SetTeams(teams);
  ASSERT_TRUE(QVTeamsData::SharedInstance()->IsPveFormationUsable());

  // Forces the encounter, so the test does not hang on the field's small chance. It must be set
  // before the walk starts, and it works once: the flag is down again after the battle state is
  // reached.
  Trainer()->AbsoluteTriggerPet();
  ASSERT_NE(TapWorld({0, 0, 10.5}), nullptr);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneDataMgr::playerState == State::EnterBattle; }, 10.0));
  EXPECT_FALSE(Trainer()->m_absolute);
  EXPECT_FALSE(Trainer()->isRun());
  // The state changes on the client first; the request for the creature is waited for separately,
  // as it reaches the server later.
  ASSERT_TRUE(WaitSent(ToInt(ProtocolId::E_APPEAR_PET_2007), 1));

  // Back on the map: the cameras are on again and a tap walks.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_OPEN_SCENE);
  EXPECT_FALSE(MapCamera()->enabled());
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  // Closing takes two steps, the message and then this call; the camera and the Normal state are
  // checked after both.
  QVWorldMapView::Instance().BattleClosedOnMap();
  EXPECT_TRUE(MapCamera()->enabled());
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
  // A fresh target, away from the grass tapped before, shows that input works again after the
  // battle.
  ASSERT_NE(TapWorld({2, 0, -2}), nullptr);
  EXPECT_TRUE(Trainer()->isRun());
}

}  // namespace
