// Map actions against the dev server on a loaded map: talking to NPCs and
// blocking NPCs through the buttons and the speech bubble, the creature
// centre's doors and healing, other players from the position poll, the
// following creature, and fishing.
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_utils.h"
#include "client/core/qv_macro.h"
#include "client/world/vx_grass_animation.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_creature_collection_view.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/world/qv_map_touch.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/player/qv_player_data_routes.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/player/qv_personality_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/social/interaction/qv_emoticon_panel.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_hunt_panel.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_nav_mesh_tip_panel.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/qv_statue_controller_entity.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/localization.h"
#include "testkit/fake_providers.h"
#include "testkit/dev_stock_accounts.h"
#include "client/world/qv_other_controller_entity.h"
#include "client/world/qv_pet_controller_entity.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/qv_top_dialog.h"
#include "client/world/qv_world_hooks.h"
#include "client/world/qv_world_map_view.h"
#include "client/world/world_test_support.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/nav_mesh.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/http/http_client.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_sprite_animation.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/dev_server.h"

// Needed as the pointer type in the CST_FINISHED_TUTORIAL event's signature, for which a
// declaration is enough. It stands outside the unnamed namespace: declared inside, it would be a
// different type from the client's, and the listener's argument type would not be the one the
// client broadcasts.
class QVTutorialInfo;

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using State = QVSceneDataMgr::PlayerState;
using Kind = QVInteractionBase::InteractionType;

// Area ids of the sample scene table. They also appear as text: a portal object is named from two
// of them, as in 110000001_to_110000005, and the born point of an area is looked up by its id as a
// string.
constexpr int32_t kField = 110000001;
constexpr int32_t kTown = 110000005;
constexpr int32_t kGuildCourt = 110010000;

engine::BoxCollider* MapActions_Trigger(engine::GameObject* parent, const std::string& name, const std::string& tag,
                                       engine::Vector3 at) {
  // SetPosition works in the same space as position(), so a caller can pass the place where
  // another object stands even when the new trigger is made a child of that object.
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->set_tag(tag);
  go->transform().SetPosition(at);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  return box;
}

// Runs the client's map against a dev server. SetUp prepares the data folder, texts and event
// counters; Enter starts the server, logs in and waits for the map. A test then acts through
// touches or by calling OnTriggerEnter on the trainer, lets engine time pass, and reads the result
// from QVSceneDataMgr's static state, the recorded events and the requests the server kept. Tables
// that decide how the trainer arrives are changed before Enter.
class MapActions : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Copied and not read in place, because fixtures derived from this one write their own model
    // bundles into the same Characters folder.
    for (const char* dir : {"AssetBundles/VxMaps/Bundles", "AssetBundles/Characters"})
      std::filesystem::copy(std::string(QV_SAMPLE_DATA_DIR) + "/" + dir, data_ / dir,
                            std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data_ / "Xml/RC2");
    std::filesystem::copy_file(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/storyChat.pb", data_ / "Xml/RC2/storyChat.pb");
    // The data path and the copied story file must both be in place before the chat data is loaded
    // on the next line.
    QVAppManager::mStaDataPath = data_.string();
    QVStoryChatDataMgr::SharedInstance()->LoadLocalQuestData();
    // The player reads words, not keys: a few of the game's texts, and the
    // level from which followers show.
    uikit::Localization::Set("test", {{"Dialog_ApCondition", "You are too tired to go on."},
                                      {"CANT_PRIVATE_FIGHT_TIP", "Friendly fights open at level 12."},
                                      {"Dialog_Not_Healing", "Your creatures are all well already."},
                                      {"DIALOG_SP_CONDITION_FISHING", "You need a rod to fish here."},
                                      {"NO_CATCHING_ANYTHING", "Nothing bit."},
                                      {"NEW_TIP_LV3", "1"},
                                      {"INTERACTION_TYPE_1", "Talk"}});
    uikit::Localization::set_language("test");
    QVProtocol::Reset();
    QVAppManager::m_staHadLogined = true;
    // A fixed seed makes the engine's random choices repeat from one run to the next.
    engine::Random::InitState(7);
    for (auto m : {QVMacro::DIALOG_START, QVMacro::DIALOG_FINISH}) {
      // The map's operator[] creates a zero on first use, so a test may also read the count of an
      // event that was not sent. The macro is captured by value because the loop variable ends
      // with the loop.
      events::Messenger::AddListener<>(m, this, [this, m] { ++events[m]; });
    }
    events::Messenger::AddListener<engine::Transform*, QVSceneDataMgr::TargetType>(
        QVMacro::CST_ROLE_CREATE, this, [this](engine::Transform*, QVSceneDataMgr::TargetType t) {
          // The event carries the kind of walker that was made; counting one kind keeps the
          // trainer's own creation out of the number.
          if (t == QVSceneDataMgr::TargetType::OtherPlayer) ++otherCreated;
        });
    events::Messenger::AddListener<engine::Transform*, std::int32_t>(
        QVMacro::CST_ROLE_DESTROY, this, [this](engine::Transform*, std::int32_t id) { destroyed.push_back(id); });
    events::Messenger::AddListener<QVSceneDataMgr::BuildingCategory, bool>(
        QVMacro::SCENE_ENTER_ROOM, this,
        [this](QVSceneDataMgr::BuildingCategory, bool entering) { roomEvents.push_back(entering); });
  }
  void TearDown() override {
    // These statics outlive a test, so they are put back for the next one. The base teardown comes
    // last, after the client state that was built on top of it is gone.
    QVMapView::Install(nullptr);
    QVAppManager::m_staHadLogined = false;
    QVSceneDataMgr::currentNoRemind = false;
    QVProtocol::Reset();
    QVPlayer::Destroy();
    WorldTest::TearDown();
  }

  // Logs in into the scene and waits until the map stands with its trainer.
  void Enter(int32_t scene, const std::function<void(testkit::DevAccount&)>& edit = nullptr) {
    testkit::DevAccount wren{"wren", "not-a-real-pw-4", 0, 0, 7002, "Wren", 20, 1, {1001}};
    wren.world.sceneId = scene;
    // The edit comes after the defaults and before the account goes to the server, so a test can
    // set neighbours, mounts or pickups that the first scene reply already carries. A failed
    // assertion in Enter ends Enter alone and not the test that called it.
    if (edit) edit(wren);
    dev.AddAccount(wren);
    ASSERT_TRUE(dev.Start());
    HttpMgr::SetCmdUrl(dev.GameUrl());
    engine::SceneManager::RegisterScene("Login", [] {
      engine::GameObject* http = engine::GameObject::Create("HttpMgr");
      // The request manager is made by the login scene and has to live on through the change to
      // the map scene, so it is kept across scene loads; without it the map could send nothing.
      http->AddComponent<HttpMgr>();
      engine::DontDestroyOnLoad(http);
    });
    engine::SceneManager::LoadScene("Login");
    // The hooks and the map view go in before the scene frame is broadcast below, because that
    // broadcast is what starts the change to the map.
    QVWorldHooks::Install();
    QVMapView::Install(&QVWorldMapView::Instance());
    QVSceneDataMgr::SharedInstance();
    const auto sceneFrame = LogInTrainer(dev, "wren", "not-a-real-pw-4");
    ASSERT_TRUE(sceneFrame);
    events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, *sceneFrame);
    // Ready means three things at once: the loading window is gone, the trainer exists and the
    // scene manager is set. The wait gives up after ten seconds of engine time.
    ASSERT_TRUE(engine::Engine::RunUntil(
        [] { return AsyncLoadingScene::m_instance == nullptr && Trainer() && QVSceneMgr::Instance; }, 10.0));
    engine::Engine::RunFor(1.0);
    // Forced, whatever state the arrival left, so that tests start alike. A test that needs
    // another state, as the fishing ones do, sets it after Enter.
    QVSceneDataMgr::playerState = State::Normal;
  }
  void SetTeam(int n, bool healthy) {
    // Gives the trainer n creatures with the ids 500, 501 and so on and puts them in the formation
    // of type 1. For n = 3 the string becomes 500,501,502,0,0,0: the first loop writes the ids
    // with a comma after each, the second fills up to six entries and leaves the comma off the
    // last one. The callers use 1 and 3.
    QVCharacterDataMgr::CardList cards;
    std::string info;
    for (int i = 0; i < n; ++i) {
      auto card = QVCharacterDataMgr::SharedInstance()->GetPbCharacter(500 + i);
      // A later call finds the stored card of that id and edits it, so a new one is made just for
      // an id the store does not know.
      if (!card) card = std::make_shared<protocol::Card>(testkit::DevStarterCard(1001));
      card->id = 500 + i;
      // Starts each card at 1 HP, so a team counts as hurt unless healthy is asked for; then the
      // recovery below fills the cards once they are in the store.
      card->hp = 1;
      cards.push_back(card);
      info += std::to_string(card->id) + ",";
    }
    for (int i = n; i < 6; ++i) info += i == 5 ? "0" : "0,";
    QVCharacterDataMgr::SharedInstance()->AddPbCard(cards);
    if (healthy)
      for (const auto& card : cards) QVCharacterDataMgr::SharedInstance()->SetPbCardRecover(*card);
    protocol::GetFormationsSC teams;
    teams.formations.emplace_back().type = 1;
    teams.formations[0].info = info;
    QVTeamsData::SharedInstance()->SetTeams(teams);
  }
  static QVPlayerControllerEntity* Trainer() { return QVPlayerControllerEntity::SharedInstance(); }
  static QVNpc* Npc(int32_t id) {
    // NPC objects carry their id as their name under the map root. Null comes back both when there
    // is no such object and when the object has no QVNpc.
    engine::GameObject* go = QVSceneMgr::Instance->m_tileMapRoot->FindDeep(std::to_string(id));
    return go ? go->GetComponent<QVNpc>() : nullptr;
  }
  static engine::GameObject* ShownButton(QVInteractionBase* c, Kind kind) {
    // Null is accepted so that a wait loop can ask before the controller exists. A button counts
    // when it is active in the hierarchy and has the wanted kind at this moment, since a button's
    // kind is not fixed to its index.
    if (!c) return nullptr;
    for (int i = 0; i < 3; ++i)
      if (c->Button(i)->activeInHierarchy() && c->ButtonType(i) == kind) return c->Button(i);
    return nullptr;
  }
  static void Press(engine::GameObject* go, const char* what) {
    ASSERT_NE(go, nullptr) << what;
    // Press gives back the object that took the touch; a different one means that something lies
    // over the button. A failed assertion leaves only this helper, so the test itself goes on.
    ASSERT_EQ(uikit::TouchDriver::Press(go), go) << what;
  }
  static engine::GameObject* Catcher() { return engine::GameObject::FindInScene("Main/DilogTouchScreenUIRoot/Camera/BgCollider"); }
  // Taps through the bubble until it closes; the taps it took.
  int TapThroughBubble() {
    // A line still being typed takes two taps, one to complete it and one to move on, with a frame
    // between, so two fresh lines give 4. A result of -1 means that a tap missed the catcher, and
    // 20 taps put an end to a bubble that does not close.
    int taps = 0;
    while (QVTopDialog::Instance() && QVTopDialog::Instance()->isShown() && taps < 20) {
      if (uikit::TouchDriver::Press(Catcher()) != Catcher()) return -1;
      ++taps;
      engine::Engine::RunFrame();
    }
    return taps;
  }
  size_t Sent(int32_t id) {
    // Counts over all requests since the server started, so a test either takes the number before
    // an action and compares, or expects the full total.
    size_t n = 0;
    for (const auto& r : dev.http().Requests()) n += r.id == id;
    return n;
  }
  std::vector<protocol::GetScenePlayerInfoCS> DetailRequests() {
    // Each matching body is decoded straight into a new entry, so the list keeps the order in
    // which the requests came.
    std::vector<protocol::GetScenePlayerInfoCS> out;
    for (const auto& r : dev.http().Requests())
      if (r.id == ToInt(ProtocolId::E_GetScenePlayerInfoCS_2002)) protocol::Decode(r.body, out.emplace_back());
    return out;
  }
  static engine::BoxCollider* Trigger(engine::GameObject* parent, const std::string& name, const std::string& tag,
                                      engine::Vector3 at) {
    return MapActions_Trigger(parent, name, tag, at);
  }

  testkit::DevServer dev;
  std::map<QVMacro, int> events;
  int otherCreated = 0;
  std::vector<std::int32_t> destroyed;
  std::vector<bool> roomEvents;
};

TEST_F(MapActions, SeekingTheProfessorTalksByTheButtonAndTapsTheLinesThrough) {
  Enter(kField);
  ASSERT_NE(Npc(20001), nullptr);
  ASSERT_NE(QVInteractionController::Instance(), nullptr);
  // SeekNpc sets off the walk and no more. The talk button has to come from reaching the NPC's
  // trigger, and the conversation from the button, which is why DIALOG_START is still 0 when the
  // button shows.
  ASSERT_TRUE(QVSceneDataMgr::SeekNpc(20001));
  EXPECT_EQ(QVSceneDataMgr::m_CurrentTransmitName, "target") << "a walk to an NPC passes every portal by";
  ASSERT_TRUE(engine::Engine::RunUntil([] { return ShownButton(QVInteractionController::Instance(), Kind::Dialog); }, 10.0))
      << "the walk reaches the professor's trigger";
  EXPECT_EQ(events[QVMacro::DIALOG_START], 0) << "no conversation before the button";
  EXPECT_EQ(Npc(20001)->CurrentState(), QVNpc::StateKind::Dialog);
  EXPECT_TRUE(uikit::ShowsText(ShownButton(QVInteractionController::Instance(), Kind::Dialog), "Talk"))
      << "the talk button says what it does";
  Press(ShownButton(QVInteractionController::Instance(), Kind::Dialog), "the talk button");
  QVTopDialog* bubble = QVTopDialog::Instance();
  ASSERT_TRUE(bubble && bubble->isShown());
  EXPECT_EQ(bubble->shownLine(), "Your partner looks well.");
  auto* catcher = engine::GameObject::FindInScene("Main/DilogTouchScreenUIRoot")->GetComponent<QVTopDialogTouchScreen>();
  EXPECT_TRUE(catcher->IsCatching());
  // Faster than the typewriter: the first tap completes, the second advances.
  Press(Catcher(), "the bubble");
  EXPECT_TRUE(bubble->m_IsFinishEff);
  EXPECT_EQ(bubble->shownLine(), "Your partner looks well.");
  Press(Catcher(), "the bubble");
  EXPECT_EQ(bubble->shownLine(), "The vale has more to show you. Go and see it!");
  // Slower than the typewriter: one tap per line.
  engine::Engine::RunFor(5.0);
  // Five seconds let the typewriter finish the second line by itself, so the next tap moves on at
  // once. As it was the last line, the bubble closes, and the helper finds nothing left to tap and
  // returns 0.
  EXPECT_TRUE(bubble->m_IsFinishEff);
  Press(Catcher(), "the bubble");
  EXPECT_EQ(TapThroughBubble(), 0) << "the last words close the bubble: no empty line follows";
  EXPECT_FALSE(bubble->isShown());
  EXPECT_EQ(events[QVMacro::DIALOG_START], 1);
  EXPECT_EQ(events[QVMacro::DIALOG_FINISH], 1);
  EXPECT_FALSE(catcher->IsCatching());
  EXPECT_EQ(QVSceneDataMgr::m_CurrentTransmitName, "") << "the speech bubble ends the walk";
}

// A walk to an NPC ends when a window opens (the trainer stops where it is
// and never talks) or when the stick is pushed (the stick takes over); the
// settings' control switch stops the trainer as it shows the stick, hides it
// again without a stop, and is ignored while the trainer is pushed back.
// A tap on the map sends one touch; a press held past a tenth of a second
// sends one long press every frame until it lifts, and each re-targets the
// running trainer at the point the finger is over now.
TEST_F(MapActions, AHeldPressRetargetsTheRunningTrainerEveryFrameUntilItLifts) {
  Enter(kField);
  std::vector<bool> touches;
  // The vector's address serves as the listener's key, and the lambda writes to that vector, so
  // the listener has to be removed at the end, before the local goes out of scope.
  events::Messenger::AddListener<engine::Vector3, bool>(QVMacro::CST_PLAYER_ON_TOUCH_SCREEN, &touches,
                                                        [&](engine::Vector3, bool longPress) { touches.push_back(longPress); });
  engine::GameObject* map = engine::GameObject::FindInScene("TouchScreen/BgCollider");
  ASSERT_NE(map, nullptr);
  const uikit::Vector2 mid = uikit::TouchDriver::ScreenPointOf(map);
  const uikit::Vector2 right{mid.x + 150, mid.y}, left{mid.x - 150, mid.y};
  ASSERT_EQ(uikit::TouchDriver::Raycast(right), map);
  ASSERT_EQ(uikit::TouchDriver::Raycast(left), map);

  ASSERT_EQ(uikit::TouchDriver::Tap(right), map);
  EXPECT_EQ(touches, std::vector<bool>{false});
  engine::Engine::RunFrame();
  ASSERT_TRUE(Trainer()->isRun());
  const engine::Vector3 at = Trainer()->transform().position();
  // Just the sign matters later. Which way world x runs for a tap on the right depends on the
  // camera, so the test compares the two sides with each other and fixes no direction.
  const float toRight = Trainer()->agent()->destination().x - at.x;
  ASSERT_NE(toRight, 0.0f);

  touches.clear();
  uikit::TouchDriver::TouchDown(right);
  // 0.05 s lies below the tenth of a second and 0.05 + 0.1 = 0.15 s above it, which puts the start
  // of the long presses between the two checks.
  engine::Engine::RunFor(0.05);
  EXPECT_TRUE(touches.empty()) << "no long press before a tenth of a second";
  engine::Engine::RunFor(0.1);
  const size_t held = touches.size();
  ASSERT_GT(held, 0u);
  for (int frame = 1; frame <= 3; ++frame) {
    engine::Engine::RunFrame();
    EXPECT_EQ(touches.size(), held + frame) << "one long press a frame";
  }
  EXPECT_TRUE(std::all_of(touches.begin(), touches.end(), [](bool longPress) { return longPress; }));

  // The finger moves across the trainer: the next frame turns the run.
  uikit::TouchDriver::TouchMove(left);
  engine::Engine::RunFrame();
  const float toLeft = Trainer()->agent()->destination().x - Trainer()->transform().position().x;
  // A negative product means that the two offsets have opposite signs, so the destination now lies
  // on the trainer's other side.
  EXPECT_LT(toLeft * toRight, 0.0f) << "the destination crossed to the other side";
  EXPECT_TRUE(Trainer()->isRun());

  uikit::TouchDriver::TouchUp(left);
  const size_t lifted = touches.size();
  engine::Engine::RunFor(0.3);
  EXPECT_EQ(touches.size(), lifted) << "nothing after the finger lifts";
  events::Messenger::RemoveListener<engine::Vector3, bool>(QVMacro::CST_PLAYER_ON_TOUCH_SCREEN, &touches);
}

// The professor stands on open ground: the trainer can walk up to him and
// stand a step from him without treading a grass tuft.
TEST_F(MapActions, TheProfessorStandsClearOfTheGrass) {
  Enter(kField);
  QVNpc* professor = Npc(20001);
  ASSERT_NE(professor, nullptr);
  std::vector<engine::Bounds3> his;
  // He may have more than one collider, so the boxes of his object and its children are gathered
  // and each tuft is held against them in turn.
  for (const engine::Collider* c : professor->gameObject()->GetComponentsInChildren<engine::Collider>()) his.push_back(c->bounds());
  ASSERT_FALSE(his.empty());
  int tufts = 0;
  for (const engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
    if (c->gameObject()->tag() != QVTagLayer::GrassTag) continue;
    ++tufts;
    const engine::Bounds3 g = c->bounds();
    for (const engine::Bounds3& b : his) {
      // Overlap of two boxes on the ground plane, the professor's grown by one unit on its four
      // sides; height is left out. With his box from x 2 to 3, a tuft from 3.5 to 4.5 overlaps in
      // x, since 3.5 < 4 and 4.5 > 1, and it is near if z overlaps as well.
      const bool near = g.min.x < b.max.x + 1 && g.max.x > b.min.x - 1 && g.min.z < b.max.z + 1 && g.max.z > b.min.z - 1;
      EXPECT_FALSE(near) << "a tuft at (" << g.center().x << ", " << g.center().z << ") within a step of the professor, x "
                         << b.min.x << " to " << b.max.x;
    }
  }
  // Without this count the test would also pass on a map that has no grass at all.
  EXPECT_GT(tufts, 0) << "the field has its grass";
}

TEST_F(MapActions, AWindowOrTheStickEndsAWalkToAnNpcAndTheControlSwitchShowsTheStick) {
  Enter(kField);
  QVNpc* professor = Npc(20001);
  ASSERT_NE(professor, nullptr);
  const engine::Vector3 start = Trainer()->transform().position();
  auto walkThere = [&] {
    // Puts the trainer back at the same start, stopped and in Normal, so the walks of this test
    // are alike. The assertions end only the lambda, hence the check for a fatal failure after
    // each call.
    Trainer()->StopMove();
    Trainer()->transform().SetPosition(start);
    QVSceneDataMgr::playerState = State::Normal;
    ASSERT_TRUE(QVSceneDataMgr::SeekNpc(20001));
    engine::Engine::RunFrame();
    ASSERT_EQ(QVSceneDataMgr::playerState, State::TaskPathfinding);
    ASSERT_TRUE(Trainer()->isRun());
  };
  auto away = [&](const engine::Vector3& from) {
    const engine::Vector3 at = Trainer()->transform().position();
    return std::hypot(at.x - from.x, at.z - from.z);
  };

  walkThere();
  if (HasFatalFailure()) return;
  QVQueryWindow::ShowQueryWindow("Tip", "A question", "OK", "Cancel", nullptr, nullptr);
  engine::Engine::RunFrame();
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
  EXPECT_FALSE(Trainer()->isRun());
  const engine::Vector3 stopped = Trainer()->transform().position();
  engine::Engine::RunFor(3.0);
  EXPECT_LT(away(stopped), 0.01) << "it walks no farther";
  EXPECT_NE(professor->CurrentState(), QVNpc::StateKind::Dialog);
  // The window is taken away before the next walk, since an open window is what ended this one.
  if (QVQueryWindow::m_self) engine::DestroyImmediate(QVQueryWindow::m_self->gameObject());
  engine::Engine::RunFrame();

  walkThere();
  if (HasFatalFailure()) return;
  engine::GameObject* stick = engine::GameObject::FindInScene(QVPlayerControllerEntity::kJoystickPath);
  ASSERT_NE(stick, nullptr);
  stick->SetActive(true);
  const uikit::Vector2 centre = uikit::TouchDriver::ScreenPointOf(stick);
  uikit::TouchDriver::TouchDown(centre);
  // Forty units beside the stick's centre count as a push. The trainer goes on running, but by the
  // stick: the state falls back to Normal and the NPC target is cleared to 0.
  uikit::TouchDriver::TouchMove({centre.x - 40, centre.y});
  engine::Engine::RunFrame();
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
  EXPECT_EQ(QVSceneDataMgr::npcId, 0) << "the NPC walk is cancelled";
  EXPECT_TRUE(Trainer()->isRun()) << "the stick runs the trainer";
  uikit::TouchDriver::TouchUp({centre.x - 40, centre.y});
  engine::Engine::RunFrame();
  EXPECT_FALSE(Trainer()->isRun());

  // The settings' control switch.
  QVSceneDataMgr::setIsJoystick(false);
  stick->SetActive(false);
  walkThere();
  if (HasFatalFailure()) return;
  // The walk goes on while the state is set back by hand, so the stop seen below comes from the
  // control switch and not from the end of an NPC walk.
  QVSceneDataMgr::playerState = State::Normal;
  Trainer()->SwitchControllerMode();
  EXPECT_TRUE(QVSceneDataMgr::isJoystick());
  EXPECT_TRUE(stick->activeSelf());
  EXPECT_FALSE(Trainer()->isRun()) << "showing the stick stops the trainer";
  Trainer()->MoveToTarget(professor->transform().position(), nullptr);
  engine::Engine::RunFrame();
  ASSERT_TRUE(Trainer()->isRun());
  Trainer()->SwitchControllerMode();
  EXPECT_FALSE(QVSceneDataMgr::isJoystick());
  EXPECT_FALSE(stick->activeSelf());
  EXPECT_TRUE(Trainer()->isRun()) << "hiding it does not stop the trainer";
  // The stick was just hidden, so a switch that took effect would turn the setting to true;
  // finding it false shows that the call did nothing.
  QVSceneDataMgr::playerState = State::Backing;
  Trainer()->SwitchControllerMode();
  EXPECT_FALSE(QVSceneDataMgr::isJoystick()) << "ignored while pushed back";
  QVSceneDataMgr::playerState = State::Normal;
}

// A portal: nothing while the trainer is being placed; with two rows of its
// name in the area's list, the last row gives the target and its arrival.
TEST_F(MapActions, APortalWaitsWhileTheTrainerIsPlacedAndTheLastRowOfItsNameLeads) {
  // The table in use is shared, so a changed copy takes its place, and it does so before Enter.
  // The added row has the portal's name but leads to the guild court, so the two rows disagree and
  // the target tells which one was used.
  auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
  for (auto& area : scene->m_VXAreaInfoList)
    if (area.m_id == kField) {
      auto& twin = area.m_AreaPortalList.emplace_back();
      twin.m_portalName = "110000001_to_110000005";
      twin.m_areaId = kGuildCourt;
    }
  QVConfigTables::Instance().scene = scene;
  Enter(kField);
  engine::GameObject* portal = QVSceneMgr::Instance->m_tileMapRoot->FindChild("110000001_to_110000005");
  ASSERT_NE(portal, nullptr);
  auto* box = portal->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);

  const size_t before = Sent(2005);
  QVSceneDataMgr::playerState = State::Birth;
  // Calling the handler directly stands for walking into the portal and fixes the moment at which
  // the state is looked at.
  Trainer()->OnTriggerEnter(*box);
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Sent(2005), before) << "a trainer being placed takes no portal";
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Birth);

  QVSceneDataMgr::playerState = State::Normal;
  Trainer()->OnTriggerEnter(*box);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Transmit);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Sent(2005) > before; }, 5.0));
  protocol::EnterSceneCS enter;
  // A later match overwrites an earlier one, so after the loop the variable holds the latest
  // request to enter a scene.
  for (const auto& r : dev.http().Requests())
    if (r.id == 2005) { ASSERT_TRUE(protocol::Decode(r.body, enter)); }
  EXPECT_EQ(enter.sceneId, kGuildCourt) << "the last row of the name";
  EXPECT_EQ(enter.buildingCategory, 0);
}

TEST_F(MapActions, TheGuildCourtsNpcsOpenTheGuildsOwnWindowsForAMember) {
  Enter(kGuildCourt);
  testkit::FakeGuildView guild;
  QVUISystem* ui = QVUISystem::Instance();
  struct Case {
    int32_t npc;
    const char* window;
    int32_t guild;  // the player's guild; 0: none
  };
  // The first four rows tie an NPC to the window it opens. The last one repeats the first NPC for
  // a player with no guild, where the popup must come and the window must not.
  const Case cases[] = {{110303801, "QVGuildFruittree", 6001}, {110303803, "QVGuildPutPet", 6001},
                        {110303804, "QVGuildGxRank", 6001},    {110303805, "QVGuildTask", 6001},
                        {110303801, "QVGuildFruittree", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.npc) + (c.guild ? " in a guild" : " without a guild"));
    guild.guild.allianceId = c.guild;
    // A popup left from an earlier row would satisfy the wait below at once, so it is hidden
    // before the walk begins.
    QVPopupWindow::HidePopupWindow();
    ASSERT_NE(Npc(c.npc), nullptr);
    // Sought out, an NPC with a function opens it once the walk arrives.
    ASSERT_TRUE(QVSceneDataMgr::SeekNpc(c.npc));
    const auto popup = [] {
      QVPopupWindow* p = QVPopupWindow::m_self;
      return p && p->m_contentLabel && p->gameObject()->activeInHierarchy() ? p->m_contentLabel->text() : std::string();
    };
    // Waits for either outcome, so a wrong one ends the wait too and is then named by the checks
    // below, in place of a bare timeout.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return ui->IsOpening(c.window) || !popup().empty(); }, 10.0))
        << "the walk reaches the NPC";
    EXPECT_EQ(ui->IsOpening(c.window), c.guild != 0);
    if (c.guild == 0) { EXPECT_EQ(popup(), uikit::Localization::Get("ACTIVITY_TITLE_392")); }
    // The window is closed and the state set back to Normal, since the next row starts its walk
    // from here.
    ui->DelUI(c.window);
    QVSceneDataMgr::playerState = State::Normal;
    engine::Engine::RunFor(0.5);
  }
}

// The long-time player's guild court asks for its statues: the guild's
// leader stands on his pedestal under his name, and a worship is answered.
TEST_F(MapActions, TheLongTimePlayersGuildCourtShowsItsLeadersStatue) {
  Enter(kGuildCourt, [](testkit::DevAccount& a) { a.worldMap.guildStatues = testkit::DevLongTimePlayer().worldMap.guildStatues; });
  // A reference to the controllers' static list, which fills once the scene's request is answered.
  // Clearing it at the end keeps this statue out of the tests that follow.
  auto& kept = QVStatueControllerEntity::Temps();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !kept.empty() && kept[0].Get(); }, 5.0)) << "the scene asks for them";
  QVStatueControllerEntity* statue = kept[0].Get();
  ASSERT_NE(statue->pedestal(), nullptr);
  EXPECT_FLOAT_EQ(statue->pedestal()->parent()->transform().localPosition.z, 12);
  std::string plate;
  // The plate is a separate object that is known by its name, so the name plates in the scene are
  // searched for it.
  for (QVShowNameController* c : engine::FindObjectsOfType<QVShowNameController>())
    if (c->gameObject()->name() == "880101" && c->m_NameLabel) plate = c->m_NameLabel->text();
  EXPECT_EQ(plate, "Hesk Dunmore");
  const size_t before = dev.Account("wren")->worldMap.likes.size();
  statue->MakePoint();
  // Sent alone is not enough: the wait also asks for no pending request, so the server has
  // answered before its list of likes is compared with the count taken earlier.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Sent(9021) > 0 && HttpMgr::m_self->PendingCount() == 0; }, 5.0));
  EXPECT_EQ(dev.Account("wren")->worldMap.likes.size(), before + 1);
  kept.clear();
}

TEST_F(MapActions, TheBubbleRunsItsCallbackOnceAndAnEmptyListAtOnce) {
  Enter(kField);
  QVTopDialog* bubble = QVTopDialog::Instance();
  int calls = 0;
  // With no lines there is nothing to tap, so the callback has to run inside this call; calls goes
  // from 0 to 1 before the next line reads it.
  bubble->ShowTopDialogPanel({}, Npc(20001)->ShowPoint(), [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(events[QVMacro::DIALOG_START], 0) << "an empty conversation sends no start";
  // Without a current NPC nothing shows and the catcher stays off.
  bubble->ShowTopDialogPanel({"a line"}, Npc(20001)->ShowPoint(), [&] { ++calls; });
  EXPECT_FALSE(bubble->isShown());
  EXPECT_EQ(events[QVMacro::DIALOG_START], 0);

  // The current NPC is what the bubble needs in order to open. The call just above, made without
  // one, showed nothing and left its callback unrun, so calls is still 1 here and reaches 2 after
  // the next conversation.
  QVSceneDataMgr::currentInteraction = Npc(20001);
  QVSceneDataMgr::isAfterDialog = true;
  std::vector<std::string> order;
  events::Messenger::AddListener<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, this,
                                                        [&](const QVTutorialInfo*) { order.push_back("tutorial"); });
  bubble->ShowTopDialogPanel({"one", "two"}, Npc(20001)->ShowPoint(), [&] {
    ++calls;
    order.push_back("callback");
  });
  // The healing bubble's taps do nothing to a conversation's callback.
  EXPECT_EQ(TapThroughBubble(), 4);
  EXPECT_EQ(calls, 2);
  // The order is part of the rule: listeners of the finished tutorial hear of it before the
  // conversation's own follow-up runs.
  EXPECT_EQ(order, (std::vector<std::string>{"tutorial", "callback"}));
  EXPECT_FALSE(QVSceneDataMgr::isAfterDialog);
  EXPECT_EQ(TapThroughBubble(), 0);
  EXPECT_EQ(calls, 2) << "the callback runs once";
}

// ap is what SetAp gives the trainer before the meeting, and battle says whether it comes to a
// fight with that much.
struct BlockCase {
  int32_t ap;
  bool battle;
};

// Runs one test body for both outcomes, since the meeting is the same until the bubble shows.
// After it the fight is lost or refused, and both ways lead to the push-back.
class MapBlocker : public MapActions, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(MapBlocker, TheBlockerComesAndAfterALossOrRefusalTheTrainerIsPushedBack) {
  const BlockCase c = GetParam();
  Enter(kField);
  SetTeam(1, false);
  QVPlayer::sharedInstance()->SetAp(c.ap);
  testkit::FakeScreens screens;
  // A reference and not a copy, so the later checks read the count as it stands at that time.
  const int& buyOffers = screens.buyAp;
  QVNpc* npc = Npc(20002);
  ASSERT_NE(npc, nullptr);
  ASSERT_NE(npc->BlockTrigger(), nullptr);
  EXPECT_TRUE(npc->BlockTrigger()->enabled());
  EXPECT_FALSE(npc->SelfTrigger()->enabled()) << "an unbeaten battle NPC is not talked to";
  // The trainer stands beside the blocking trigger and steps into it.
  const engine::Vector3 block = npc->BlockTrigger()->transform().position();
  // The trainer is put 3 units beside the trigger and the contacts are refreshed for the new
  // place, so the entry that counts is the direct call on the next lines.
  Trainer()->transform().SetPosition({block.x - 3, 0, block.z});
  engine::Physics::RefreshContacts(Trainer()->gameObject());
  Trainer()->OnTriggerEnter(*npc->BlockTrigger());
  EXPECT_EQ(QVSceneDataMgr::playerState, State::EnterBattle);
  ASSERT_NE(QVLockScreenWindow::m_self, nullptr);
  EXPECT_FLOAT_EQ(QVLockScreenWindow::m_self->m_lockTime, 30.0f);
  // Looked at just short of the full second: the NPC still stands in Dialog. Afterwards it walks
  // up, and the bubble opens once it is within 1.5 units of the trainer, with a thousandth allowed
  // for rounding.
  engine::Engine::RunFor(0.9);
  EXPECT_EQ(npc->CurrentState(), QVNpc::StateKind::Dialog) << "it waits a second";
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVTopDialog::Instance()->isShown(); }, 10.0));
  const engine::Vector3 t = Trainer()->transform().position(), n = npc->transform().position();
  EXPECT_LE(std::hypot(t.x - n.x, t.z - n.z), 1.5f + 1e-3f);
  if (!c.battle) {
    EXPECT_EQ(QVTopDialog::Instance()->shownLine(), "You are too tired to go on.");
  }
  // Taken while the bubble is open, because the push-back begins during the taps when the fight is
  // refused, or at the broadcast below when it is lost.
  const engine::Vector3 before = Trainer()->transform().position();
  EXPECT_GT(TapThroughBubble(), 0);
  if (c.battle) {
    // Lost: the trainer backs off.
    QVBattleDataMgr::SharedInstance()->m_battleIsWin = false;
    // The lost result is set before this event goes out, because the listeners that react to the
    // closed battle need to find it there.
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  }
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Backing);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneDataMgr::playerState == State::Normal; }, 10.0));
  const engine::Vector3 after = Trainer()->transform().position();
  EXPECT_NEAR(before.x - after.x, 2.0f, 0.3f) << "two units to the left, the NPC's back direction";
  EXPECT_EQ(buyOffers, c.battle ? 0 : 1);
  // A repeated offer would come with a delay, so two more seconds pass before the count is looked
  // at again.
  engine::Engine::RunFor(2.0);
  EXPECT_EQ(buyOffers, c.battle ? 0 : 1) << "the push-back's follow-up runs once";
  // The NPC may stop a little short of its post, so less than 0.06 units on the ground counts as
  // home.
  ASSERT_TRUE(engine::Engine::RunUntil(
      [npc] {
        const engine::Vector3 p = npc->transform().position();
        return std::hypot(p.x - npc->m_BasePos.x, p.z - npc->m_BasePos.z) < 0.06f;
      },
      10.0))
      << "the NPC walks home";
}

// 6 leads to a fight and 5 is refused, so the pair stands on the two sides of the limit.
INSTANTIATE_TEST_SUITE_P(ApPoints, MapBlocker, ::testing::Values(BlockCase{6, true}, BlockCase{5, false}));

TEST_F(MapActions, AWonBattleShowsTheNpcsNameInTheBeatenColours) {
  Enter(kField);
  SetTeam(1, false);
  QVPlayer::sharedInstance()->SetAp(6);
  testkit::FakeScreens screens;
  QVNpc* npc = Npc(20002);
  ASSERT_NE(npc, nullptr);
  ASSERT_NE(QVShowPlayerInfo::Instance, nullptr);
  QVShowNameController* plate = QVShowPlayerInfo::Instance->FindTarget(20002);
  ASSERT_TRUE(plate && plate->m_NameLabel);
  // Read before the fight, so that the other colour found afterwards is a change and not the
  // plate's normal look. The text is kept as well, because winning must leave the name as it was.
  EXPECT_EQ(plate->m_NameLabel->color, uikit::Color::FromBytes(253, 122, 122)) << "unbeaten";
  const std::string name = plate->m_NameLabel->text();
  const engine::Vector3 block = npc->BlockTrigger()->transform().position();
  Trainer()->transform().SetPosition({block.x - 3, 0, block.z});
  engine::Physics::RefreshContacts(Trainer()->gameObject());
  Trainer()->OnTriggerEnter(*npc->BlockTrigger());
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVTopDialog::Instance()->isShown(); }, 10.0));
  // The fixture's team cannot fight: the battle closes as the bubble's last
  // line is tapped, here as a won one.
  QVBattleDataMgr::SharedInstance()->m_battleIsWin = true;
  // The result was set before the taps because the battle closes within the last of them. It lives
  // in a shared manager, so it is put back to false at the end of the test.
  EXPECT_GT(TapThroughBubble(), 0);
  EXPECT_EQ(plate->m_NameLabel->color, uikit::Color::FromBytes(253, 221, 141));
  EXPECT_EQ(plate->m_NameLabel->effectColor, uikit::Color::FromBytes(79, 55, 0));
  EXPECT_EQ(plate->m_NameLabel->text(), name);
  QVBattleDataMgr::SharedInstance()->m_battleIsWin = false;
}

protocol::PlayerSceneInfo Other(int32_t id, float x, float z) {
  // A neighbour at x, z with a follower of species 1001. The name is made from the id, so two
  // neighbours differ. Callers add a model, a badge or a mount where they need one.
  protocol::PlayerSceneInfo o;
  o.id = id;
  o.name = "Rook " + std::to_string(id);
  o.lv = 15;
  o.vipLv = 0;
  o.x = x;
  o.z = z;
  o.followingPetId = 1001;
  return o;
}

TEST_F(MapActions, ThePollShowsNewcomersAsksOnceRemovesTheMissingAndCrossesRooms) {
  Enter(kField, [](testkit::DevAccount& a) { a.world.others[kField] = {Other(801, 10, 10), Other(802, 5, 2)}; });
  QVSceneMgr* scene = QVSceneMgr::Instance;
  ASSERT_TRUE(engine::Engine::RunUntil([scene] { return scene->ScenePlayerDict().size() == 2; }, 5.0));
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return DetailRequests().size() >= 2; }, 5.0));
  // A copy, since the server goes on collecting while the poll runs. The first request names both
  // newcomers in one message; the next one still goes out, but with an empty list, because both
  // are known by then.
  const auto asks = DetailRequests();
  EXPECT_EQ(asks[0].playerId, (std::vector<int32_t>{801, 802})) << "one request, both ids in reply order";
  EXPECT_TRUE(asks[1].playerId.empty()) << "known players only: still asked, with no ids";
  EXPECT_EQ(otherCreated, 2);
  QVOtherControllerEntity* rook = scene->GetOtherPlayerForId(801);
  ASSERT_NE(rook, nullptr);
  ASSERT_TRUE(rook->playerInfo().has_value()) << "details applied";
  ASSERT_NE(rook->petObject(), nullptr);
  EXPECT_TRUE(rook->petObject()->activeSelf());

  // One goes: exactly that one is removed.
  dev.EditAccount("wren", [](testkit::DevAccount& a) { a.world.others[kField].pop_back(); });
  // The edit has taken 802, the second entry, off the server's list. The client has to notice that
  // from the poll's reply, and 801 must stay untouched.
  ASSERT_TRUE(engine::Engine::RunUntil([scene] { return scene->ScenePlayerDict().size() == 1; }, 5.0));
  EXPECT_EQ(destroyed, (std::vector<int32_t>{802}));
  EXPECT_NE(scene->GetOtherPlayerForId(801), nullptr);

  // Into a building: a teleport, the follower hidden, unmounted, markers gone.
  dev.EditAccount("wren", [](testkit::DevAccount& a) { a.world.others[kField][0] = Other(801, -200, -200); });
  // The step from (10, 10) to (-200, -200) is a change of room. The walker object itself is kept,
  // which is why rook can still be used, while the destroy event is sent for 801 as well and joins
  // that of 802 in the list.
  ASSERT_TRUE(engine::Engine::RunUntil([rook] { return rook->transform().position().x < -150; }, 5.0));
  EXPECT_FLOAT_EQ(rook->transform().position().z, -200);
  EXPECT_FALSE(rook->petObject()->activeSelf());
  EXPECT_FALSE(rook->isRide());
  EXPECT_EQ(destroyed, (std::vector<int32_t>{802, 801}));
  const int createdBefore = otherCreated;
  dev.EditAccount("wren", [](testkit::DevAccount& a) { a.world.others[kField][0] = Other(801, 10, 10); });
  ASSERT_TRUE(engine::Engine::RunUntil([rook] { return rook->transform().position().x > 0; }, 5.0));
  // Coming back into the open raises the create event once more for the same walker object, so the
  // count grows by one without a new entity.
  EXPECT_EQ(otherCreated, createdBefore + 1);
  EXPECT_TRUE(rook->petObject()->activeSelf());
}

// Another client's position far off the map, or not a number, moves nobody
// and brings nobody new.
TEST_F(MapActions, APollPositionOffTheMapIsIgnored) {
  Enter(kField, [](testkit::DevAccount& a) { a.world.others[kField] = {Other(801, 10, 10)}; });
  QVSceneMgr* scene = QVSceneMgr::Instance;
  ASSERT_TRUE(engine::Engine::RunUntil([scene] { return scene->GetOtherPlayerForId(801) != nullptr; }, 5.0));
  QVOtherControllerEntity* rook = scene->GetOtherPlayerForId(801);
  engine::Engine::RunFor(1.0);
  const engine::Vector3 at = rook->transform().position();
  // Two huge values of either sign and not-a-number. Ordered comparisons with the last one are
  // false, so a check that only asks whether a value is too small or too large would let it
  // through.
  for (float far : {1e10f, -3e9f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(far);
    // 801 is known and must not move; 803 is new and must not appear. For 803 only x is out of
    // range, which has to be enough to refuse it.
    dev.EditAccount("wren", [far](testkit::DevAccount& a) {
      a.world.others[kField] = {Other(801, far, far), Other(803, far, 4)};
    });
    const size_t before = Sent(2004);
    // Waits for two further polls: the first may have been on its way before the edit, while the
    // second is answered from the changed list.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Sent(2004) > before + 1 && HttpMgr::m_self->PendingCount() == 0; }, 5.0));
    engine::Engine::RunFor(0.5);
    ASSERT_EQ(scene->GetOtherPlayerForId(801), rook);
    EXPECT_NEAR(rook->transform().position().x, at.x, 0.01f);
    EXPECT_NEAR(rook->transform().position().z, at.z, 0.01f);
    EXPECT_EQ(scene->GetOtherPlayerForId(803), nullptr);
  }
}

// With the sample species, a mount row, one skill row and a second trainer
// model: rides and skins (the own trainer's from the mount tab's 1440 and
// the skin push 2301, other players' from the server's pushes), doors while
// riding, healing a healthy team.
class MapWithSpecies : public MapActions {
 protected:
  static std::string LowerCase(std::string s) {
    // tolower takes a value in the range of unsigned char and a plain char may be negative, hence
    // the inner cast. The lower-case name is what a bundle's file name is hashed from.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  // Must match the id that Enter gives its account, because the server's pushes say by this id
  // whose look or ride they change.
  static constexpr int32_t kOwnId = 7002;
  static constexpr int32_t kMount = 5;
  static constexpr int32_t kMountPet = 1002;  // its creature, with a model
  void SetUp() override {
    MapActions::SetUp();
    // The species file has to lie in the folder before the store loads it; the base setup has
    // created that folder and set the data path.
    std::filesystem::copy_file(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/pets.pb", data_ / "Xml/RC2/pets.pb");
    QVCharacterDataMgr::SharedInstance()->LoadLocalCharacterData();
    auto personality = std::make_shared<LocalDataProto::QVPersonalityInfo>();
    LocalDataProto::QVMountInfo& mount = personality->m_MountList.emplace_back();
    // With this row the walking speed of 6 becomes 6 x 1.5 = 9, and the ride test sees the
    // encounter rate halved while this mount is ridden.
    mount.m_petId = kMountPet;
    mount.m_moveArgs = 1.5f;
    mount.m_meetArgs = 1.5f;
    QVConfigTables::Instance().personality = personality;
    auto ui = std::make_shared<QVUIConfigTables>();
    // Skin 3 has a row but an empty model name, while an id such as 99 has no row at all. The skin
    // test uses both as cases that must leave the model alone.
    for (auto [id, res] : {std::pair{1, "VX_Hero_Male_001"}, std::pair{2, "VX_Hero_Ranger_001"}, std::pair{3, ""}}) {
      CharacterSkinXml& skin = ui->m_CharacterSkinXml[id];
      skin.m_SkinId = id;
      skin.m_SkinResource = res;
    }
    QVUIConfigTables::SetCurrent(ui);
    // The starter's moves, with their PP.
    auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
    // A team counts as healthy when its PP is full too, so the starter's moves need rows that tell
    // the full value. It is taken from the card itself, so the rows and the card agree.
    for (const protocol::Skill& known : testkit::DevStarterCard(1001).skills) {
      LocalDataProto::QVLocalActiveSkillInfo& move = skills->m_activeSkillList.emplace_back();
      move.m_id = known.skillId;
      move.m_ppVal = known.pp;
    }
    QVSkillDataMgr::SharedInstance()->UseTables(skills, std::make_shared<LocalDataProto::QVCharacterProfile>());
    // A second trainer model: skeleton, body and eye.
    auto model = [this](const std::string& name, const std::string& layout) {
      // The file is named by the MD5 of the lower-case model name with .ab after it; under another
      // name the loader would not find the model.
      WriteBundle(data_ / "AssetBundles/Characters" / (QVUtils::GetMD5(LowerCase(name)) + ".ab"), {{name, "layout", layout}});
    };
    const std::string head = R"([{"name": "Bip001", "children": [{"name": "Bip001 Head"}]}])";
    // The skeleton carries the clips and the bones Bip001 and Bip001 Head. The body's BoneInfo
    // below names the same two, so its mesh has bones to be bound to; a name changed in one place
    // has to change in the other.
    model("VX_Hero_Ranger_001_Bones",
          Layout("VX_Hero_Ranger_001_Bones", R"([{"kind": "QVAnimation", "clips": ["idle", "run", "mounts_idle"]}])", head));
    model("VX_Hero_Ranger_001",
          Layout("VX_Hero_Ranger_001", "[]",
                 R"([{"name": "Body", "components": [{"kind": "QVRenderer", "type": "SkinnedMesh", "materials": [{"shader": "Toon"}]},)"
                 R"( {"kind": "SmrBoneInfo", "BoneInfo": ["Bip001", "Bip001 Head"]}]}])"));
    model("VX_Hero_Ranger_001_Eye", Layout("VX_Hero_Ranger_001_Eye"));
  }
  void TearDown() override {
    // These tables and stores are static. Left in place, they would give the next fixture a mount,
    // skins or moves that it did not ask for.
    QVUIConfigTables::SetCurrent(nullptr);
    QVConfigTables::Instance().personality.reset();
    QVCharacterDataMgr::ResetForTests();
    QVSkillDataMgr::ResetForTests();
    QVConfigTables::Instance().skills.reset();
    QVConfigTables::Instance().commonProfile.reset();
    creatures_.reset();
    QVAvatarMgr::Release();  // its templates came from this test's folder
    MapActions::TearDown();
  }
  void EnterWithRook(int32_t scene = kField) {
    // The trainer and the neighbour start in the same model, so a later difference between them
    // comes from a push. The check at the end makes sure that a model was really built, since the
    // skin tests read its name.
    Enter(scene, [scene](testkit::DevAccount& a) {
      a.world.modelName = "VX_Hero_Male_001";
      a.world.others[scene] = {Other(801, 10, 10)};
      a.world.others[scene][0].modelName = "VX_Hero_Male_001";
      a.profiles.mountPets[kMount] = kMountPet;
    });
    ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneMgr::Instance->GetOtherPlayerForId(801); }, 5.0));
    ASSERT_NE(Trainer()->PlayerAnimation(), nullptr) << "the trainer stands in its model";
  }
  // The mount tab's request; the world acts on its reply.
  void RideThroughTheTab(int32_t mountId) {
    protocol::MountCS ask;
    ask.mountId = mountId;
    // The count is taken before the request, and the wait asks for a new request as well as for
    // none pending, so the reply is in. One more frame lets the world act on it.
    const size_t before = Sent(1440);
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_MOUNT_1440), ask, true);
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Sent(1440) > before && HttpMgr::m_self->PendingCount() == 0; }, 5.0));
    engine::Engine::RunFrame();
  }
  // A server push, delivered with the next position poll.
  template <class T>
  void PushAndPoll(int32_t id, const T& msg) {
    // The push is handed to the server before the polls are counted, so the next poll to go out
    // can bring it back. The id is the message id under which the client receives it.
    dev.Push("wren", testkit::ScriptFrame::Ok(id, protocol::Encode(msg)));
    const size_t before = Sent(2004);
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Sent(2004) > before && HttpMgr::m_self->PendingCount() == 0; }, 5.0));
    engine::Engine::RunFrame();
  }
  static protocol::SkinInfoSyncS Skin(int32_t playerId, int32_t skinId) {
    protocol::SkinInfoSyncS msg;
    msg.playerId = playerId;
    // The skin's id travels in the titleId field. skinInfo is optional, so it has to be created
    // before the field can be set.
    msg.skinInfo.emplace().titleId = skinId;
    return msg;
  }
  static std::string Shown(QVControllerBase* walker) {
    // The name of the object that holds the animation, such as VX_Hero_Male_001_Bones, tells which
    // model stands; the text is empty while there is none.
    return walker->PlayerAnimation() ? walker->PlayerAnimation()->gameObject()->name() : "";
  }
  // Logs in riding the mount with a follower out, creature models found by
  // species as the client finds them.
  void EnterRidingWithFollower(int32_t scene) {
    // Created before the login, so the view is there when the arriving follower and mount need
    // their models. A species without a row in the store gives none.
    creatures_.emplace().speciesModel = [](int32_t id) -> std::optional<QVAvatarMgr::Species> {
      const auto* row = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(id);
      if (!row) return std::nullopt;
      return QVAvatarMgr::Species{row->m_modelName, row->m_isFlash};
    };
    Enter(scene, [](testkit::DevAccount& a) {
      a.world.modelName = "VX_Hero_Male_001";
      a.world.recordedScenes = {kField, kTown};
      a.profiles.mountPets[kMount] = kMountPet;
      a.profiles.ridingPetId = kMountPet;
      protocol::Card follower = testkit::DevStarterCard(1001);
      follower.id = 900;
      // Mount and follower share the species 1002, so after the login both ids read back as the
      // same number; the card's own id, 900, keeps the follower apart from the team.
      follower.cardId = kMountPet;  // a species with a model
      follower.following = true;
      a.game.creatures.push_back(follower);
    });
  }
  std::optional<testkit::FakeCreatureView> creatures_;
  static bool HasRod() {
    const auto& parts = Trainer()->appearence()->Parts();
    // An entry can remain after its object is gone, so the rod counts when the entry is there and
    // its object still lives.
    auto it = parts.find(EquipMentPart::EquipMent_Fish);
    return it != parts.end() && it->second.PartGo.Get() != nullptr;
  }
  static void SetAreaType(int32_t type) {
    // Replaces the shared table by a changed copy. Called before Enter it decides how the trainer
    // arrives; called on a standing map, as in the ride test, it changes how the next ride message
    // is treated without a new arrival.
    auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
    for (auto& area : scene->m_VXAreaInfoList)
      if (area.m_id == kField) area.m_areaType = type;
    QVConfigTables::Instance().scene = scene;
  }
};

TEST_F(MapWithSpecies, SeekingAnNpcBesideTheTrainerTalksAtOnceAndFartherWalksUnderTheTip) {
  Enter(kField, [](testkit::DevAccount& a) { a.world.modelName = "VX_Hero_Male_001"; });
  QVNpc* professor = Npc(20001);
  ASSERT_NE(professor, nullptr);
  ASSERT_NE(QVNavMeshTipPanel::Instance, nullptr);
  // The limits are strict: on foot 1.29 talks at once while 1.3 walks, and riding 1.9 talks while
  // 2.0 walks. A row begins by stopping the trainer, hiding the tip and clearing the current NPC,
  // so it does not lean on the row before it.
  struct Case {
    float away;
    bool ride, talksAtOnce;
  } cases[] = {{1.3f, false, false}, {2.0f, true, false}, {1.9f, true, true}, {1.29f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.away << (c.ride ? " riding" : " on foot"));
    Trainer()->StopMove();
    QVNavMeshTipPanel::Instance->Hide();
    QVSceneDataMgr::playerState = State::Normal;
    QVSceneDataMgr::currentInteraction = nullptr;
    if (c.ride) Trainer()->Ride(kMountPet);
    else Trainer()->UnRide();
    ASSERT_EQ(Trainer()->isRide(), c.ride);
    const engine::Vector3 at = professor->transform().position();
    Trainer()->transform().SetPosition({at.x + c.away, at.y + 5, at.z});  // height does not count
    EXPECT_TRUE(QVSceneDataMgr::SeekNpc(20001));
    EXPECT_EQ(QVSceneDataMgr::currentInteraction.Get() == professor, c.talksAtOnce) << "talking to it at once";
    EXPECT_EQ(QVNavMeshTipPanel::Instance->m_IsShow, !c.talksAtOnce);
    EXPECT_EQ(QVNavMeshTipPanel::Instance->NavPanel->activeSelf(), !c.talksAtOnce);
  }
  EXPECT_EQ(professor->CurrentState(), QVNpc::StateKind::Dialog) << "the NPC beside the trainer talks";

  // The tip's dots light one, two, three, every half second, while it shows.
  QVNavMeshTipPanel* tip = QVNavMeshTipPanel::Instance;
  tip->Show();
  auto lit = [tip] {
    int n = 0;
    for (const auto& dot : tip->pointList) n += dot->activeSelf();
    return n;
  };
  std::vector<int> seen;
  // Samples at 0, 0.5, 1.0 and 1.5 s read 1, 2, 3 and again 1: after three dots the row starts
  // over.
  for (int i = 0; i < 4; ++i) {
    seen.push_back(lit());
    engine::Engine::RunFor(0.5);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1}));
  // A tap while walking to the NPC takes the tip off.
  QVSceneDataMgr::playerState = State::TaskPathfinding;
  engine::Camera* camera = engine::GameObject::FindInScene("Camera/FollowCamera")->GetComponent<engine::Camera>();
  // A ground point 2 units away in x and z is turned into screen coordinates, so that the tap
  // falls close to the trainer wherever the camera stands.
  const engine::Vector3 ground = camera->WorldToScreenPoint(Trainer()->transform().position() + engine::Vector3{2, 0, 2});
  uikit::TouchDriver::Tap({ground.x, ground.y});
  engine::Engine::RunFrame();
  EXPECT_FALSE(tip->m_IsShow);
  EXPECT_FALSE(tip->NavPanel->activeSelf());
}

TEST_F(MapWithSpecies, TheMountTabsRideAndTheServersPushesChangeRidesAndSkins) {
  EnterWithRook();
  QVPlayer* player = QVPlayer::sharedInstance();
  QVOtherControllerEntity* rook = QVSceneMgr::Instance->GetOtherPlayerForId(801);
  // Read on foot as the base for the comparison; the value itself does not matter, just that
  // riding halves it.
  const float rate = QVSceneMgr::Instance->EncounterRate();

  RideThroughTheTab(kMount);
  EXPECT_EQ(player->GetMountPetId(), kMountPet);
  EXPECT_TRUE(Trainer()->isRide());
  EXPECT_FLOAT_EQ(Trainer()->moveSpeed(), 9.0f);
  EXPECT_FLOAT_EQ(QVSceneMgr::Instance->EncounterRate(), rate * 0.5f);
  EXPECT_FALSE(rook->isRide()) << "the own ride is the own trainer's";
  RideThroughTheTab(0);
  EXPECT_EQ(player->GetMountPetId(), 0);
  EXPECT_FALSE(Trainer()->isRide());
  EXPECT_FLOAT_EQ(Trainer()->moveSpeed(), 6.0f);

  // The same message as for the own ride, but with another player's id: that walker mounts, while
  // the own trainer stays on foot and the own record stays 0.
  protocol::MountSC rookRides;
  rookRides.playerId = 801;
  rookRides.mountingPetId = kMountPet;
  PushAndPoll(1440, rookRides);
  EXPECT_TRUE(rook->isRide());
  EXPECT_FALSE(Trainer()->isRide());
  EXPECT_EQ(player->GetMountPetId(), 0);

  // Skins: the own trainer's look and record, another player's look.
  struct Case {
    int32_t playerId, skinId;
    const char* ownShown;
    const char* rookShown;
    const char* what;
  } cases[] = {
      {kOwnId, 2, "VX_Hero_Ranger_001_Bones", "VX_Hero_Male_001_Bones", "the own trainer changes its skin"},
      {kOwnId, 3, "VX_Hero_Ranger_001_Bones", "VX_Hero_Male_001_Bones", "a skin without a model changes nothing"},
      {kOwnId, 99, "VX_Hero_Ranger_001_Bones", "VX_Hero_Male_001_Bones", "an unknown skin changes nothing"},
      {801, 2, "VX_Hero_Ranger_001_Bones", "VX_Hero_Ranger_001_Bones", "another player's skin"},
      {kOwnId, 1, "VX_Hero_Male_001_Bones", "VX_Hero_Ranger_001_Bones", "and back"},
  };
  // The rows build on each other, as each begins with the looks the one before left. Rows two and
  // three therefore show that the new model stays, and the last one brings the own trainer back
  // while the neighbour keeps its changed look.
  for (const Case& c : cases) {
    PushAndPoll(2301, Skin(c.playerId, c.skinId));
    EXPECT_EQ(Shown(Trainer()), c.ownShown) << c.what;
    // The last 6 characters, _Bones, are cut off to get the model's name: VX_Hero_Ranger_001_Bones
    // becomes VX_Hero_Ranger_001, which is what the player record must hold.
    EXPECT_EQ(player->m_avatarName, std::string(c.ownShown).substr(0, std::string(c.ownShown).size() - 6)) << c.what;
    EXPECT_EQ(Shown(rook), c.rookShown) << c.what;
  }
  EXPECT_TRUE(rook->isRide()) << "a new skin keeps its seat on the mount";

  // The same skin again keeps the model that stands.
  engine::GameObject* standing = Trainer()->PlayerAnimation()->gameObject();
  PushAndPoll(2301, Skin(kOwnId, 1));
  // A rebuilt model would have the same name, so the object itself is compared: the same pointer
  // means that nothing was built again.
  EXPECT_EQ(Trainer()->PlayerAnimation()->gameObject(), standing);

  // In a guild area the mount is stored but nobody's ride changes.
  SetAreaType(QVSceneDataMgr::SceneType_Sociaty);
  RideThroughTheTab(kMount);
  EXPECT_EQ(player->GetMountPetId(), kMountPet);
  EXPECT_FALSE(Trainer()->isRide());
  rookRides.mountingPetId = 0;
  PushAndPoll(1440, rookRides);
  EXPECT_TRUE(rook->isRide());
}

// Whether the follower is out at its place behind the trainer.
::testing::AssertionResult FollowerBehind(QVPlayerControllerEntity* trainer) {
  // Returns a result with a reason, so a failing test says which step was missing. The distance
  // leaves out height, and 0.7 gives a little room over the 0.6 units within which a follower
  // stays where it is.
  engine::GameObject* petGo = trainer->petObject();
  if (!petGo || !petGo->activeInHierarchy()) return ::testing::AssertionFailure() << "the follower is not out";
  QVPetControllerEntity* pet = QVPetControllerEntity::Of(petGo);
  if (!pet->PetFollowPos()) return ::testing::AssertionFailure() << "the follower has no place";
  const engine::Vector3 home = pet->PetFollowPos()->transform().position(), at = petGo->transform().position();
  const float off = std::hypot(at.x - home.x, at.z - home.z);
  if (off > 0.7f) return ::testing::AssertionFailure() << "the follower stands " << off << " from its place";
  return ::testing::AssertionSuccess();
}

// The scene reply names the trainer's follower and mount: after a login the
// trainer rides again and its follower waits at its place behind it.
TEST_F(MapWithSpecies, ALoggedInTrainerRidesItsMountWithItsFollowerBehindIt) {
  EnterRidingWithFollower(kField);
  QVPlayer* player = QVPlayer::sharedInstance();
  EXPECT_EQ(player->GetMountPetId(), kMountPet);
  EXPECT_EQ(player->GetFollowPetId(), kMountPet);
  EXPECT_TRUE(Trainer()->isRide());
  EXPECT_FLOAT_EQ(Trainer()->moveSpeed(), 9.0f);
  EXPECT_TRUE(FollowerBehind(Trainer()));
}

// From a fishing spot to the town: the rod goes, the trainer mounts again
// and the follower comes along to its place behind it.
TEST_F(MapWithSpecies, LeavingAFishingAreaPutsTheRodAwayRidesAgainAndBringsTheFollower) {
  SetAreaType(QVSceneDataMgr::SceneType_Fishing);
  EnterRidingWithFollower(kField);
  ASSERT_TRUE(HasRod());
  EXPECT_FALSE(Trainer()->isRide()) << "no riding while fishing";
  // Enter left the state at Normal. A trainer by the water is in FishingReady, and the journey has
  // to work from that state.
  QVSceneDataMgr::playerState = State::FishingReady;
  const auto born = VxMapDataMgr::GetBornPoint(std::to_string(kTown));
  QVSceneDataMgr::SharedInstance()->SendTransmitMessage(kTown, born, 0);
  // Waits for two things: the scene manager reports the town's id, and the loading window is gone.
  // The new manager alone could be there while the window still shows.
  ASSERT_TRUE(engine::Engine::RunUntil(
      [] { return QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == kTown && !AsyncLoadingScene::m_instance; },
      10.0));
  engine::Engine::RunFor(1.0);
  EXPECT_FALSE(HasRod());
  EXPECT_TRUE(Trainer()->isRide());
  EXPECT_TRUE(FollowerBehind(Trainer()));
}

// Arriving riding with a follower out, by the area's type: a guild court
// unrides and leaves the follower home, a special area only unrides, a
// field lets the trainer ride with the follower behind.
struct ArrivalCase {
  int32_t areaType;
  bool rides, followerShown;
};

// Takes its tables and the login from MapWithSpecies and adds the area type as the parameter. The
// type has to be set before the login, since the arrival itself is what is tested.
class MapArrival : public MapWithSpecies, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(MapArrival, TheAreasTypeDecidesTheMountAndTheFollower) {
  const ArrivalCase c = GetParam();
  SetAreaType(c.areaType);
  EnterRidingWithFollower(kField);
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Trainer()->isRide(), c.rides);
  // The follower's object is there in all three areas; what differs is whether it is shown, so its
  // active flag is compared.
  EXPECT_EQ(Trainer()->petObject()->activeSelf(), c.followerShown);
  EXPECT_FALSE(HasRod());
}

INSTANTIATE_TEST_SUITE_P(AreaTypes, MapArrival,
                         ::testing::Values(ArrivalCase{QVSceneDataMgr::SceneType_Sociaty, false, false},
                                           ArrivalCase{QVSceneDataMgr::SceneType_Special, false, true},
                                           ArrivalCase{QVSceneDataMgr::SceneType_Field, true, true}));

// Another player's walker by the area's type: a mounted player with a
// follower out rides only in a field; the guild court leaves the follower
// home, a special area shows it; a fishing area gives the rod.
struct OtherArrivalCase {
  int32_t areaType;
  bool rides;
  int followerShown;  // -1: the area leaves it as the level rule made it
  bool rod;
};

// The same question asked of a neighbour: the server reports it with a mount and a follower, and
// the area's type decides how much of that the client shows.
class MapOtherArrival : public MapWithSpecies, public ::testing::WithParamInterface<OtherArrivalCase> {};

TEST_P(MapOtherArrival, TheAreasTypeDecidesAnotherPlayersMountFollowerAndRod) {
  const OtherArrivalCase c = GetParam();
  SetAreaType(c.areaType);
  Enter(kField, [](testkit::DevAccount& a) {
    a.world.modelName = "VX_Hero_Male_001";
    a.world.others[kField] = {Other(801, 10, 10)};
    a.world.others[kField][0].modelName = "VX_Hero_Male_001";
    a.world.others[kField][0].mountingPetId = kMountPet;
  });
  QVOtherControllerEntity* rook = nullptr;
  // A walker can stand on the map before its details have arrived, so the wait asks for both; the
  // lambda also leaves the walker in rook for the checks that follow.
  ASSERT_TRUE(engine::Engine::RunUntil([&] {
    rook = QVSceneMgr::Instance->GetOtherPlayerForId(801);
    return rook && rook->playerInfo().has_value();
  }, 5.0));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(rook->isRide(), c.rides);
  ASSERT_NE(rook->petObject(), nullptr);
  if (c.followerShown >= 0) { EXPECT_EQ(rook->petObject()->activeSelf(), c.followerShown == 1); }
  const auto& parts = rook->appearence()->Parts();
  const auto rod = parts.find(EquipMentPart::EquipMent_Fish);
  EXPECT_EQ(rod != parts.end() && rod->second.PartGo.Get() != nullptr, c.rod);
}

INSTANTIATE_TEST_SUITE_P(AreaTypes, MapOtherArrival,
                         ::testing::Values(OtherArrivalCase{QVSceneDataMgr::SceneType_Fishing, false, -1, true},
                                           OtherArrivalCase{QVSceneDataMgr::SceneType_Sociaty, false, 0, false},
                                           OtherArrivalCase{QVSceneDataMgr::SceneType_Special, false, 1, false},
                                           OtherArrivalCase{QVSceneDataMgr::SceneType_Field, true, 1, false}));

TEST_F(MapWithSpecies, ANewSkinInAFishingAreaTakesTheRodAgain) {
  SetAreaType(QVSceneDataMgr::SceneType_Fishing);
  EnterWithRook();
  ASSERT_TRUE(HasRod()) << "a fishing area puts the rod on";
  // A new skin builds a new model, so a rod held by the old one does not come along by itself. It
  // has to be put on again, and the trainer must stay ready to fish.
  PushAndPoll(2301, Skin(kOwnId, 2));
  ASSERT_EQ(Shown(Trainer()), "VX_Hero_Ranger_001_Bones");
  EXPECT_TRUE(HasRod()) << "the rod of the new model's hero";
  EXPECT_EQ(QVSceneDataMgr::playerState, State::FishingReady);
}

// A wandering NPC of mode Field walks a 3 x 3 grid around its post; once
// off the post it stays on the ring of eight. The line modes walk three
// nodes.
TEST_F(MapActions, AFieldNpcWandersTheRingAndNeverReturnsToItsPost) {
  auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
  // The mode is changed in the table before the login, so the NPC is made with it; the modes tried
  // further down are set on the standing NPC.
  for (auto& npc : scene->m_NpcList)
    if (npc.m_id == 20001) npc.m_npcCruiseMode = static_cast<int32_t>(QVNpc::CruiseMode::Field);
  QVConfigTables::Instance().scene = scene;
  Enter(kField);
  QVNpc* npc = Npc(20001);
  ASSERT_NE(npc, nullptr);
  ASSERT_EQ(npc->CurrentCruiseMode(), QVNpc::CruiseMode::Field);
  const engine::Vector3 post = npc->m_BasePos;
  const float d = npc->m_CruiseDistance;
  auto offset = [&](const CruisePoint* p) {
    // Turns a node into whole steps from the post: with the post at x 10 and a distance of 2, a
    // node at x 12 gives 1. Rounding takes out the float noise, so cells can be compared exactly.
    return std::pair{std::lround((p->m_CruisePoint.x - post.x) / d), std::lround((p->m_CruisePoint.z - post.z) / d)};
  };
  using Cell = std::pair<long, long>;
  std::vector<Cell> nodes;
  for (const auto& p : npc->CruisePoints()) nodes.push_back(offset(p.get()));
  EXPECT_EQ(nodes, (std::vector<Cell>{{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {0, 0}}));
  for (const auto& p : npc->CruisePoints()) {
    const Cell at = offset(p.get());
    for (const CruisePoint* next : p->m_CruisePointList) {
      const Cell to = offset(next);
      // Links go to straight neighbours and none to the middle. A side cell such as (0, 1) can
      // therefore lead just to (-1, 1) and (1, 1), and a corner to the two sides next to it, so
      // the eight outer nodes form a closed ring.
      EXPECT_NE(to, (Cell{0, 0})) << "nothing leads back to the post";
      EXPECT_EQ(std::abs(to.first - at.first) + std::abs(to.second - at.second), 1) << "neighbours are one step apart";
    }
  }
  ASSERT_EQ(offset(npc->CurrentCruisePoint()), (Cell{0, 0})) << "it starts at its post";

  // Wandering on the clock: each arrival is a neighbour of the last node.
  std::vector<Cell> walked{{0, 0}};
  const CruisePoint* last = npc->CurrentCruisePoint();
  // Watches the current node and not the clock: six entries are the start and five arrivals. The
  // frame limit ends the loop if the NPC stands still for good.
  for (int frames = 0; walked.size() < 6 && frames < 20000; ++frames) {
    engine::Engine::RunFrame();
    const CruisePoint* now = npc->CurrentCruisePoint();
    if (now == last) continue;
    EXPECT_NE(std::find(last->m_CruisePointList.begin(), last->m_CruisePointList.end(), now), last->m_CruisePointList.end());
    const engine::Vector3 p = npc->transform().position();
    EXPECT_NEAR(p.x, now->m_CruisePoint.x, 1e-3) << "standing on the node";
    EXPECT_NEAR(p.z, now->m_CruisePoint.z, 1e-3);
    walked.push_back(offset(now));
    last = now;
  }
  ASSERT_EQ(walked.size(), 6u) << "five steps in the time";
  EXPECT_EQ(std::count(walked.begin(), walked.end(), Cell{0, 0}), 1) << "the post only at the start";

  struct Line {
    QVNpc::CruiseMode mode;
    Cell step;
  } lines[] = {{QVNpc::CruiseMode::Up, {0, 1}}, {QVNpc::CruiseMode::Down, {0, -1}},
               {QVNpc::CruiseMode::Left, {-1, 0}}, {QVNpc::CruiseMode::Right, {1, 0}}};
  // Up must give (0, 0), (0, 1) and (0, 2): the post and two nodes in a line. The middle node has
  // links to both ends, and setting a mode also puts the current node back at the post.
  for (const Line& l : lines) {
    npc->SetCurrentCruiseMode(l.mode);
    std::vector<Cell> got;
    for (const auto& p : npc->CruisePoints()) got.push_back(offset(p.get()));
    const Cell s = l.step;
    EXPECT_EQ(got, (std::vector<Cell>{{0, 0}, s, {2 * s.first, 2 * s.second}})) << static_cast<int>(l.mode);
    EXPECT_EQ(npc->CruisePoints()[1]->m_CruisePointList.size(), 2u);
    EXPECT_EQ(offset(npc->CurrentCruisePoint()), (Cell{0, 0}));
  }
  // Normal is the mode without a route, so the nodes of the line set before it must be gone.
  npc->SetCurrentCruiseMode(QVNpc::CruiseMode::Normal);
  EXPECT_TRUE(npc->CruisePoints().empty());
}

// In a cavern the trainer rolls for an encounter 0.5 s into a run and then
// every second while it runs; the rolls end with the run.
TEST_F(MapActions, CavernRollsComeEverySecondOfARunAndStopWithIt) {
  auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
  for (auto& area : scene->m_VXAreaInfoList)
    if (area.m_id == kField) area.m_areaType = QVSceneDataMgr::SceneType_Cavern;
  QVConfigTables::Instance().scene = scene;
  Enter(kField);
  SetTeam(1, false);
  std::vector<double> rolls;
  double start = 0;
  // Replaces the random draw: the time of a roll is noted and 1.0 makes it a miss, so no battle
  // breaks into the run. start is captured by reference, because it gets its value after the stick
  // is pushed.
  Trainer()->m_encounterRoll = [&] {
    rolls.push_back(engine::Time::timeAsDouble() - start);
    return 1.0f;  // never a hit
  };
  engine::GameObject* stick = engine::GameObject::FindInScene(QVPlayerControllerEntity::kJoystickPath);
  ASSERT_NE(stick, nullptr);
  const uikit::Vector2 centre = uikit::TouchDriver::ScreenPointOf(stick);
  uikit::TouchDriver::TouchDown(centre);
  uikit::TouchDriver::TouchMove({centre.x - 40, centre.y});
  // 2.8 s of running hold rolls at 0.5, 1.5 and 2.5 s. The next would be due at 3.5, so the three
  // idle seconds after the stop would reveal a roll that outlived the run.
  start = engine::Time::timeAsDouble();
  while (engine::Time::timeAsDouble() - start < 2.8) engine::Engine::RunFrame();
  EXPECT_TRUE(Trainer()->isRun());
  uikit::TouchDriver::TouchUp({centre.x - 40, centre.y});
  engine::Engine::RunFrame();
  EXPECT_FALSE(Trainer()->isRun());
  engine::Engine::RunFor(3.0);
  ASSERT_EQ(rolls.size(), 3u) << "none after the run";
  for (size_t i = 0; i < rolls.size(); ++i) EXPECT_NEAR(rolls[i], 0.5 + i, 0.05) << i;

  // Running again starts the rolls afresh.
  rolls.clear();
  uikit::TouchDriver::TouchDown(centre);
  uikit::TouchDriver::TouchMove({centre.x + 40, centre.y});
  // One second of running holds a single roll, at 0.5 s; a timer carried over from the first run
  // would put it at another time.
  start = engine::Time::timeAsDouble();
  while (engine::Time::timeAsDouble() - start < 1.0) engine::Engine::RunFrame();
  uikit::TouchDriver::TouchUp({centre.x + 40, centre.y});
  engine::Engine::RunFor(2.0);
  ASSERT_EQ(rolls.size(), 1u);
  EXPECT_NEAR(rolls[0], 0.5, 0.05);
}

// Walked north by the stick through the vale's grass, the trainer rolls for
// a creature at every tuft he steps into, and the wall beyond the grass
// stops him.
TEST_F(MapActions, EveryTuftOfGrassSteppedIntoRollsAndTheWallBeyondStops) {
  Enter(kField);
  SetTeam(1, false);
  std::vector<float> rolledAt;
  Trainer()->m_encounterRoll = [&] {
    rolledAt.push_back(Trainer()->transform().position().z);
    return 1.0f;  // never a hit
  };
  // The start lies south of the grass, so the rows are entered from outside one after the other.
  // The contacts are refreshed for the new place, so that the jump itself is not taken for a step
  // into something.
  Trainer()->transform().SetPosition({0.5f, 0, -4});
  engine::Physics::RefreshContacts(Trainer()->gameObject());
  engine::GameObject* stick = engine::GameObject::FindInScene(QVPlayerControllerEntity::kJoystickPath);
  ASSERT_NE(stick, nullptr);
  const uikit::Vector2 centre = uikit::TouchDriver::ScreenPointOf(stick);
  uikit::TouchDriver::TouchDown(centre);
  uikit::TouchDriver::TouchMove({centre.x, centre.y + 40});
  // At 6 units a second the 15.5 units from z -4 to the wall's face at 11.5 take under 3 s. For
  // the rest of the five he pushes against the wall, which shows whether it holds.
  engine::Engine::RunFor(5.0);
  const float stoppedAt = Trainer()->transform().position().z;
  uikit::TouchDriver::TouchUp({centre.x, centre.y + 40});
  engine::Engine::RunFrame();
  // Ten rows of tufts lie between z 1 and 11; the wall's face is at 11.5.
  EXPECT_EQ(rolledAt.size(), 10u);
  // The rows lie one unit apart. A frame of 1/30 s moves him 0.2 units, so a tuft may be noticed
  // that much late, and 0.3 leaves room for it.
  for (size_t i = 1; i < rolledAt.size(); ++i) EXPECT_NEAR(rolledAt[i] - rolledAt[i - 1], 1.0f, 0.3f) << i;
  EXPECT_GT(stoppedAt, 10.5f) << "he walks to the wall";
  EXPECT_LT(stoppedAt, 11.5f) << "and not into it";
}

TEST_F(MapActions, TheOtherPlayersMenuSendsFriendAndProfileAndNoFightBelowLevelTwelve) {
  Enter(kField, [](testkit::DevAccount& a) { a.world.others[kField] = {Other(801, 4, 0)}; });
  QVSceneMgr* scene = QVSceneMgr::Instance;
  ASSERT_TRUE(engine::Engine::RunUntil([scene] { return scene->GetOtherPlayerForId(801) != nullptr; }, 5.0));
  QVOtherControllerEntity* rook = scene->GetOtherPlayerForId(801);
  testkit::FakeScreens screens;
  // The trigger is made by hand as a child of the neighbour and at its place, with the tag
  // OtherPlayer, so the menu can be opened without walking there.
  engine::BoxCollider* trigger = Trigger(rook->gameObject(), "InteractionCollider", "OtherPlayer", rook->transform().position());
  Trainer()->OnTriggerEnter(*trigger);
  QVInteractionController* menu = QVInteractionController::Instance();
  Press(ShownButton(menu, Kind::AddFriend), "add friend");
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Sent(5203) == 1; }, 5.0));
  Press(ShownButton(menu, Kind::CheckPlayerInfo), "the profile");
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !screens.playerCards.empty(); }, 5.0));
  EXPECT_EQ(screens.playerCards.front().first.playerId, 801);
  EXPECT_FALSE(screens.playerCards.front().second) << "a player met on the map, not a statue";
  // 11 and 12 stand on the two sides of the limit: at 11 the press shows the popup, and at 12 it
  // sends the challenge.
  QVPlayer::sharedInstance()->SetLv(11);
  Press(ShownButton(menu, Kind::InteractionVs), "the friendly fight");
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), "Friendly fights open at level 12.");
  QVPlayer::sharedInstance()->SetLv(12);
  Press(ShownButton(menu, Kind::InteractionVs), "the friendly fight");
  // The second press comes while the first challenge is still open and must send nothing, so the
  // total stays 1. The flag that marks an open challenge is static, which is why it is cleared at
  // the end.
  Press(ShownButton(menu, Kind::InteractionVs), "the friendly fight again");
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Sent(5230), 1u) << "a pending challenge is not sent twice";
  QVInteractionDataMgr::isRequest = false;
}

// The overhead HUD over the players of the loaded map: the server's ranking
// titles and the badges' titles on the plates, the rename reply, emoticons,
// hidden walkers' plates, and the chat bubbles.
class MapPlates : public MapActions {
 protected:
  static constexpr int32_t kOwnId = 7002;
  static constexpr int32_t kTitle = 3001;  // has a sparkle template
  // The same number, as text, is the title resource of badge 41 below, which is how that badge
  // leads to this title.
  static constexpr int32_t kPlainTitle = 3002;
  void SetUp() override {
    MapActions::SetUp();
    QVEmoticonResMgr::ResetForTests();
    auto personality = std::make_shared<LocalDataProto::QVPersonalityInfo>();
    // Badge 41 names its title by a number and 42 by a word. The second cannot be read as a title
    // id, so it must leave a plate as it is.
    for (auto [id, res] : {std::pair{41, "3002"}, std::pair{42, "sash"}}) {
      auto& badge = personality->m_badgeInfoList.emplace_back();
      badge.m_badgeId = id;
      badge.m_titleResource = res;
    }
    QVConfigTables::Instance().personality = personality;
  }
  void TearDown() override {
    QVConfigTables::Instance().personality.reset();
    QVEmoticonResMgr::ResetForTests();
    MapActions::TearDown();
  }
  void EnterWithTwoOthers(std::vector<protocol::RankingTitle> titles) {
    // The titles are moved into the account inside the edit, which works because Enter runs the
    // edit once and before this function returns.
    Enter(kField, [&](testkit::DevAccount& a) {
      a.world.others[kField] = {Other(801, 10, 10), Other(802, 5, 2)};
      a.world.others[kField][0].badgeId = 41;
      a.world.rankingTitles = std::move(titles);
    });
    // The tests read the plates and not just the walkers, so the wait is for both plates to exist.
    ASSERT_TRUE(engine::Engine::RunUntil([] { return Plate(801) && Plate(802); }, 5.0));
  }
  static QVShowNameController* Plate(int32_t id) {
    // Null both while the HUD does not exist and for an id without a plate, so that it can be
    // polled from a wait.
    return QVShowPlayerInfo::Instance ? QVShowPlayerInfo::Instance->FindTarget(id) : nullptr;
  }
  static bool Shown(uikit::UISprite* s) { return s && s->gameObject()->activeSelf(); }
  static protocol::RankingTitle Title(int32_t playerId, int32_t titleId) {
    protocol::RankingTitle t;
    t.playerId = playerId;
    t.titleId = titleId;
    t.icon = "";
    return t;
  }
  // The server's list changes and the client asks for it again.
  void NewTitles(std::vector<protocol::RankingTitle> titles) {
    dev.EditAccount("wren", [&](testkit::DevAccount& a) { a.world.rankingTitles = std::move(titles); });
    // The edit has changed the server alone; the client learns of it through the request below.
    // The wait ends when a new request has gone out and none is pending, so the checks see the new
    // list.
    const size_t before = Sent(2203);
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RANKING_TITLE_LIST_2203), std::int32_t{0}, false);
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Sent(2203) > before && HttpMgr::m_self->PendingCount() == 0; }, 5.0));
    engine::Engine::RunFrame();
  }
};

TEST_F(MapPlates, RankingTitlesFollowTheServersListAndBadgeTitlesTheirRecords) {
  EnterWithTwoOthers({Title(801, kTitle), Title(kOwnId, kTitle)});
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Plate(801)->titleId == kTitle; }, 5.0));
  QVShowNameController* own = Plate(kOwnId);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->titleId, kTitle);
  EXPECT_EQ(own->m_TitleSprite->spriteName(), std::to_string(kTitle));
  EXPECT_TRUE(Shown(own->m_TitleSprite));
  EXPECT_TRUE(Shown(own->m_TitleEffSprite)) << "the title's sparkle template has an atlas";
  EXPECT_TRUE(own->m_TitleEffAnim->isPlaying());
  EXPECT_EQ(Plate(802)->titleId, 0) << "a shown player off the list has no title";
  EXPECT_FALSE(Shown(Plate(802)->m_TitleSprite));

  // The list moves on: 801 loses its title, 802 gains it, the own keeps its own.
  NewTitles({Title(802, kPlainTitle)});
  // The new list holds 802 alone. 801 is shown and missing from it, so its title goes along with
  // the effect; the own trainer is missing too but keeps its title, so a short list does not count
  // against him.
  EXPECT_EQ(Plate(801)->titleId, 0);
  EXPECT_FALSE(Shown(Plate(801)->m_TitleSprite));
  EXPECT_FALSE(Shown(Plate(801)->m_TitleEffSprite));
  EXPECT_EQ(Plate(802)->titleId, kPlainTitle);
  EXPECT_TRUE(Shown(Plate(802)->m_TitleSprite));
  EXPECT_FALSE(Shown(Plate(802)->m_TitleEffSprite)) << "no sparkle template: no effect";
  EXPECT_EQ(own->titleId, kTitle);
  NewTitles({Title(801, kTitle)});
  EXPECT_EQ(Plate(801)->titleId, kTitle) << "a title taken off and given again is shown again";
  EXPECT_TRUE(Shown(Plate(801)->m_TitleSprite));

  // Badges: the record's title resource as a number; 0 is the own trainer.
  QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance;
  // Badge 41 has the resource 3002, so the plate's title becomes 3002; 42, 99 and 0 lead to no
  // title and keep what the plate had, which for 801 is kTitle from the list just taken in. The
  // target 0 in the last row reaches the plate of id 7002.
  struct Case {
    int32_t badge, target, expectTarget, expectTitle;
    const char* what;
  } cases[] = {
      {41, 802, 802, kPlainTitle, "a badge's title"},
      {42, 801, 801, kTitle, "a resource that is no number leaves the title"},
      {99, 801, 801, kTitle, "an unknown badge leaves the title"},
      {0, 801, 801, kTitle, "badge 0 does nothing"},
      {41, 0, kOwnId, kPlainTitle, "0 names the own trainer"},
  };
  for (const Case& c : cases) {
    hud->ChangeShowTitle_HZ(c.badge, c.target);
    EXPECT_EQ(Plate(c.expectTarget)->titleId, c.expectTitle) << c.what;
  }
  hud->ChangeShowTitle_HZ(41, 555);  // no plate: nothing

  // Review mode shows no player title.
  testkit::FakePlatformView review;
  // The platform's switch and the client's own check are both turned on; a title given to a plate
  // then must stay hidden. The reset at the end puts the static check back.
  review.resNeedSwitch = true;
  QVAppManager::SetForApCheck(true);
  Plate(802)->ChangeTitle(kTitle);
  EXPECT_FALSE(Shown(Plate(802)->m_TitleSprite));
  QVAppManager::ResetForTests();
}

TEST_F(MapPlates, RenamesEmoticonsAndHiddenWalkersReachTheirPlates) {
  EnterWithTwoOthers({Title(801, kTitle)});
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Plate(801)->titleId == kTitle; }, 5.0));
  // The rename reply renames the own plate, the name shown as typed.
  protocol::ResetNameCS rename;
  // A name that reads like the start of markup: plainText must give it back whole, with its
  // brackets.
  rename.resetName = "[b]Nova";
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CONFIRM_RENAME_MSG_6002), rename, false);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Plate(kOwnId)->m_NameLabel->plainText() == "[b]Nova"; }, 5.0));

  // Another player's emoticon, as the social area hands it on: above a title
  // at y 50, else at y 20; hidden once its frames have played.
  ASSERT_TRUE(QVMapView::Installed());
  const auto hook = [](int32_t id, const std::string& name) { QVMapView::Get().ShowTargetEmoticon(id, name); };
  for (auto [id, y] : {std::pair{801, 50.0f}, std::pair{802, 20.0f}}) {
    hook(id, "1");
    QVShowNameController* plate = Plate(id);
    EXPECT_TRUE(Shown(plate->m_ExpressionSprite)) << id;
    EXPECT_FLOAT_EQ(plate->m_ExpressionSprite->transform().localPosition.y, y) << id;
    EXPECT_FLOAT_EQ(plate->m_ExpressionSprite->transform().localScale.x, 1.5f);
    EXPECT_TRUE(plate->m_SpriteAnim->enabled());
  }
  ASSERT_TRUE(engine::Engine::RunUntil([] { return !Shown(Plate(802)->m_ExpressionSprite); }, 5.0));
  EXPECT_FALSE(Plate(802)->m_SpriteAnim->enabled());
  // An unknown name must not bring back the frames that the same plate played a moment ago, so its
  // sprite stays hidden.
  hook(802, "no-such-emoticon");
  EXPECT_FALSE(Shown(Plate(802)->m_ExpressionSprite));
  hook(555, "1");  // no plate: nothing

  // A hidden walker hides its plate; shown again, the plate comes back.
  QVOtherControllerEntity* rook = QVSceneMgr::Instance->GetOtherPlayerForId(801);
  rook->HideOtherPlayer();
  EXPECT_FALSE(Plate(801)->gameObject()->activeSelf());
  rook->ShowOtherPlayer();
  EXPECT_TRUE(Plate(801)->gameObject()->activeSelf());
}

TEST_F(MapPlates, AChatBubbleStaysFourSecondsAfterItsLastLineAndGoesWithItsPlayer) {
  EnterWithTwoOthers({});
  QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance;
  // World chat lines as the chat store receives them: the sender's figure
  // on the map says them.
  protocol::GetChatSC chat;
  // 556 has no figure on the map, so its line makes no bubble. The line of 802 does, with its
  // markup shown as typed and with its chat time kept.
  for (auto [id, text] : {std::pair{802, "[b]hello"}, std::pair{556, "far away"}}) {
    protocol::ChatMsg& line = chat.worldChatList.emplace_back();
    line.sendID = id;
    line.chatStr = text;
    line.chatTime = 5;
  }
  QVChattingDataMgr::SharedInstance()->UpdateChattingMsgList(chat);
  ASSERT_NE(hud->FindDialog(802), nullptr);
  EXPECT_EQ(hud->FindDialog(802)->dialogLabel->plainText(), "[b]hello");
  EXPECT_EQ(hud->FindDialog(802)->m_ChatTime, 5u);
  EXPECT_EQ(hud->FindDialog(556), nullptr);
  // The chat store is released at this point; the rest of the test hands its lines to the HUD
  // directly.
  QVChattingDataMgr::Release();
  hud->ShowPlayerDialog(555, "nobody", 1);
  EXPECT_EQ(hud->FindDialog(555), nullptr) << "no walker: no bubble";
  hud->ShowPlayerDialog(801, "[ff0000]over here", 10);
  QVShowPlayerDialog* bubble = hud->FindDialog(801);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->dialogLabel->plainText(), "[ff0000]over here") << "a player's line is shown as typed";
  EXPECT_TRUE(bubble->gameObject()->activeSelf());
  EXPECT_EQ(bubble->m_FollowTarget.Get(), QVSceneMgr::Instance->GetOtherPlayerForId(801)->showNamePoint());
  EXPECT_EQ(bubble->gameObject()->parent(), hud->gameObject());
  // Counted from the first line of 801: the next line comes at 3.0 s, the bubble still shows at
  // 6.5 s, when the first four seconds are long over, and it is hidden at 7.2 s, just past 3.0 +
  // 4.0 = 7.0.
  engine::Engine::RunFor(3.0);
  hud->ShowPlayerDialog(801, "still here", 11);
  EXPECT_EQ(hud->FindDialog(801), bubble) << "one bubble per player";
  EXPECT_EQ(bubble->m_ChatTime, 11u);
  engine::Engine::RunFor(3.5);
  EXPECT_TRUE(bubble->gameObject()->activeSelf()) << "a new line restarts the four seconds";
  engine::Engine::RunFor(0.7);
  EXPECT_FALSE(bubble->gameObject()->activeSelf());
  EXPECT_EQ(hud->FindDialog(801), bubble) << "hidden, not destroyed";
  hud->ShowPlayerDialog(801, "back", 12);
  EXPECT_TRUE(bubble->gameObject()->activeSelf());
  // The event is matched by the id; the transform is passed as null. Bubble and plate are both
  // taken away, whereas running out of time had just hidden the bubble.
  events::Messenger::Broadcast<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, nullptr, 801);
  EXPECT_EQ(hud->FindDialog(801), nullptr);
  EXPECT_EQ(Plate(801), nullptr);
}

TEST_F(MapPlates, TheCountDownBarGlidesDownOneCountInTenOrElevenSteps) {
  EnterWithTwoOthers({});
  QVShowTitleBarController* bar = QVShowTitleBarController::Instance;
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->barSlider, nullptr);
  EXPECT_FALSE(bar->barSlider->gameObject()->activeSelf()) << "hidden until shown";
  bar->Show(Trainer()->showNamePoint(), 10);
  EXPECT_TRUE(bar->barSlider->gameObject()->activeSelf());
  EXPECT_EQ(bar->m_CountDown, 9) << "the first count starts at once";
  // Steps of the bar (each lowers it once) per count, whatever the frame rate.
  std::vector<int> stepsPerCount;
  // Show has already begun the first count, so steps starts at 1 to take in the step made before
  // the loop begins to watch.
  int last = bar->m_CountDown, steps = 1;
  float value = bar->barSlider->value();
  const double start = engine::Time::timeAsDouble();
  // The count runs from 9 down to -1, which makes ten changes and so ten entries; the limit of 30
  // s ends a loop that hangs. A step seen in the same frame as a change belongs to the new count,
  // because steps is set to 0 before the bar's value is compared.
  while (bar->m_CountDown >= 0 && engine::Time::timeAsDouble() - start < 30) {
    engine::Engine::RunFrame();
    if (bar->m_CountDown != last) {
      stepsPerCount.push_back(steps);
      last = bar->m_CountDown;
      steps = 0;
    }
    if (bar->barSlider->value() != value) {
      value = bar->barSlider->value();
      ++steps;
    }
  }
  ASSERT_EQ(stepsPerCount.size(), 10u) << "counts 9 down to -1";
  for (size_t i = 0; i < stepsPerCount.size(); ++i)
    EXPECT_TRUE(stepsPerCount[i] == 10 || stepsPerCount[i] == 11) << "count " << i << ": " << stepsPerCount[i] << " steps";
  engine::Engine::RunFor(1.0);
  EXPECT_FLOAT_EQ(bar->barSlider->value(), 0);
  EXPECT_TRUE(bar->barSlider->gameObject()->activeSelf()) << "empty, it stays until hidden";
  bar->Hide();
  EXPECT_FALSE(bar->barSlider->gameObject()->activeSelf());
  // Hiding also takes the count from -1 back to 0 and lets go of the target, so nothing of this
  // run is left for a later Show.
  EXPECT_EQ(bar->m_CountDown, 0);
  EXPECT_EQ(bar->m_Target, 0);
}

TEST_F(MapActions, TheFollowerStaysWalksOrTeleportsAndRunsAtTheMountsSpeed) {
  Enter(kField);
  engine::GameObject* petGo = Trainer()->petObject();
  ASSERT_NE(petGo, nullptr);
  QVPetControllerEntity* pet = QVPetControllerEntity::Of(petGo);
  petGo->SetActive(true);
  pet->ResetPosition();
  const engine::Vector3 home = pet->PetFollowPos()->transform().position();
  // The distance from its place decides: at 0.6 the follower stays where it is, at 0.61 it starts
  // to run, and at 8.01 it is put back at its place and idles there.
  struct Case {
    float away;
    QVPetControllerEntity::StateKind after;
    bool atHome;
  };
  for (const Case& c : {Case{0.6f, QVPetControllerEntity::StateKind::Idle, false},
                        Case{0.61f, QVPetControllerEntity::StateKind::Run, false},
                        Case{8.01f, QVPetControllerEntity::StateKind::Idle, true}}) {
    pet->ResetPosition();
    petGo->transform().SetPosition({home.x + c.away, home.y, home.z});
    // 0.25 s lies before the follower's check at 0.3 s, and 0.25 + 0.15 = 0.4 s after it, so the
    // change of state falls between the two looks.
    engine::Engine::RunFor(0.25);
    EXPECT_EQ(pet->CurrentState(), QVPetControllerEntity::StateKind::Idle) << c.away << ": nothing before 0.3 s";
    engine::Engine::RunFor(0.15);
    EXPECT_EQ(pet->CurrentState(), c.after) << c.away;
    const engine::Vector3 p = petGo->transform().position();
    if (c.atHome) {
      EXPECT_NEAR(std::hypot(p.x - home.x, p.z - home.z), 0, 1e-3) << "teleported";
    }
  }
  // Speeds: 7 by default, int(7 x 1.2) = 8 on a mount.
  auto table = std::make_shared<LocalDataProto::QVPersonalityInfo>();
  LocalDataProto::QVMountInfo& mount = table->m_MountList.emplace_back();
  mount.m_petId = 1002;
  mount.m_moveArgs = 1.2f;
  mount.m_meetArgs = 3;
  QVConfigTables::Instance().personality = table;
  // Storing the mount's id alone leaves the speed at 7. SetRideProperty is what applies the row: 7
  // x 1.2 = 8.4, of which the whole part, 8, is used; SetUnRideProperty brings back 7.
  QVPlayer::sharedInstance()->SetMountPetId(1002);
  EXPECT_FLOAT_EQ(pet->agent()->speed, 7);
  Trainer()->SetRideProperty();
  EXPECT_FLOAT_EQ(pet->agent()->speed, 8);
  Trainer()->SetUnRideProperty();
  EXPECT_FLOAT_EQ(pet->agent()->speed, 7);
  QVConfigTables::Instance().personality.reset();
}

// The creature centre of the town's building: its doors, the nurse's balls
// and her healing spot.
struct Centre {
  engine::BoxCollider* entrance = nullptr;
  engine::BoxCollider* exit = nullptr;
  engine::BoxCollider* healing = nullptr;
  std::vector<engine::GameObject*> balls;
};

// Looks up the doors and the healing spot by name at whatever depth they lie under the map root. A
// part that is missing, or has no box, stays null, so a caller can assert on the parts it needs.
Centre FindCentre() {
  Centre c;
  engine::GameObject* root = QVSceneMgr::Instance->m_tileMapRoot;
  auto box = [root](const char* name) {
    engine::GameObject* go = root->FindDeep(name);
    return go ? go->GetComponent<engine::BoxCollider>() : nullptr;
  };
  c.entrance = box("FangZi_04_Entrance");
  c.exit = box("FangZi_04_Exit");
  c.healing = box("HealingSpot");
  c.balls = QVSceneMgr::Instance->HealingBalls();
  return c;
}

TEST_F(MapActions, TheCentreDoorPutsTheTrainerInsideAndHealingShowsTheTeamsBalls) {
  Enter(kTown);
  SetTeam(3, false);
  Centre centre = FindCentre();
  ASSERT_TRUE(centre.entrance && centre.exit && centre.healing);
  ASSERT_EQ(centre.balls.size(), 6u);
  ASSERT_NE(QVSceneMgr::Instance->GetCommonNpcInfo(QVSceneMgr::kNurseName), nullptr);
  Trainer()->petObject()->SetActive(true);
  Trainer()->OnTriggerEnter(*centre.entrance);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Transmit);
  // By 0.55 s the trainer has been moved into the room; another 0.8 s ends Transmit. Later tests
  // wait 0.55 + 0.85 s in one go for the whole entry.
  engine::Engine::RunFor(0.55);
  const engine::Vector3 inside = Trainer()->transform().position();
  // The room lies on the same map, far from the town at about -200 in x and z, so going in is a
  // jump in position and no change of scene.
  EXPECT_NEAR(inside.x, -200, 1e-3);
  EXPECT_NEAR(inside.z, -203, 1e-3) << "on the exit's point";
  QVFollowPlayer* follow = QVFollowPlayer::Of(engine::GameObject::FindInScene("Camera/FollowCamera"));
  EXPECT_TRUE(follow->IsInRoom());
  EXPECT_TRUE(follow->PosLimit().has_value());
  EXPECT_FALSE(Trainer()->petObject()->activeSelf());
  EXPECT_EQ(roomEvents, (std::vector<bool>{true}));
  EXPECT_EQ(QVSceneDataMgr::m_BuildingCategory, QVSceneDataMgr::BuildingCategory::VxCenter);
  engine::Engine::RunFor(0.8);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);

  // Healing three creatures.
  Trainer()->OnTriggerEnter(*centre.healing);
  const double touched = engine::Time::timeAsDouble();
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Healing);
  std::vector<double> shownAt(centre.balls.size(), -1);
  double unlockedAt = -1;
  // Watches for 14 s and notes when a ball first shows and when the state is Normal again; -1
  // means not yet. The release is due at about 11.7 s, so the time is also long enough to catch a
  // fourth ball that should not come.
  while (engine::Time::timeAsDouble() - touched < 14) {
    engine::Engine::RunFrame();
    for (size_t i = 0; i < centre.balls.size(); ++i)
      if (shownAt[i] < 0 && centre.balls[i]->activeSelf()) shownAt[i] = engine::Time::timeAsDouble() - touched;
    if (unlockedAt < 0 && QVSceneDataMgr::playerState == State::Normal) unlockedAt = engine::Time::timeAsDouble() - touched;
  }
  // 1.5 + 1.333 = 2.833 s come first. The first ball is due 1.333 s later, at 4.166, the next two
  // at 4.666 and 5.166, and the release at 2.833 + 7.333 + 3 x 0.5 = 11.666. The tolerance of 0.05
  // covers a frame of 1/30 s.
  const double healingVX = 1.5 + 1.333;
  ASSERT_GT(shownAt[2], 0);
  EXPECT_NEAR(shownAt[0], healingVX + 1.333, 0.05);
  EXPECT_NEAR(shownAt[1] - shownAt[0], 0.5, 0.05);
  EXPECT_NEAR(shownAt[2] - shownAt[1], 0.5, 0.05);
  EXPECT_LT(shownAt[3], 0) << "one ball per creature";
  EXPECT_EQ(Sent(1422), 1u);
  EXPECT_NEAR(unlockedAt, healingVX + 7.333 + 0.5 * 3, 0.05);
  EXPECT_FALSE(QVLockScreenWindow::m_self->gameObject()->activeSelf());

  // Out through the exit door, back onto the entrance's point.
  Trainer()->OnTriggerEnter(*centre.exit);
  // The way out needs no wait here: place, room flag and event are read right after the call. The
  // sum is 7.2, the x of the entrance's point.
  EXPECT_NEAR(Trainer()->transform().position().x, 3 + 2.6f + 1.6f, 1e-3) << "on the entrance's point";
  EXPECT_NEAR(Trainer()->transform().position().z, 8, 1e-3);
  EXPECT_FALSE(follow->IsInRoom());
  EXPECT_EQ(roomEvents, (std::vector<bool>{true, false}));
}

// The centre's room stands on a floor inside walls: a tap on the map below
// the trainer walks him south onto the exit door, which takes him out.
TEST_F(MapActions, ATapSouthInTheCentresRoomWalksHimOutThroughItsDoor) {
  Enter(kTown);
  Centre centre = FindCentre();
  ASSERT_TRUE(centre.entrance);
  Trainer()->OnTriggerEnter(*centre.entrance);
  // 1.4 s cover the whole entry, so the trainer is in the room and free to walk when the map is
  // tapped.
  engine::Engine::RunFor(1.4);
  ASSERT_EQ(QVSceneDataMgr::m_BuildingCategory, QVSceneDataMgr::BuildingCategory::VxCenter);
  ASSERT_EQ(QVSceneDataMgr::playerState, State::Normal);
  engine::GameObject* go = engine::GameObject::FindInScene("Camera/FollowCamera");
  auto* camera = go ? go->GetComponent<engine::Camera>() : nullptr;
  ASSERT_NE(camera, nullptr);
  const engine::Vector3 inside = Trainer()->transform().position();
  // A point 2.5 units south of the trainer is turned into screen coordinates by the follow camera,
  // which gives the place to tap; the walk towards it meets the exit door.
  const engine::Vector3 below = camera->WorldToScreenPoint(inside + engine::Vector3{0, 0, -2.5f});
  ASSERT_NE(uikit::TouchDriver::Tap({below.x, below.y}), nullptr);
  // Four seconds take in the walk, the door and the way out. An x above -150 is enough to tell the
  // town from the room, whose x is near -200.
  engine::Engine::RunFor(4.0);
  EXPECT_EQ(QVSceneDataMgr::m_BuildingCategory, QVSceneDataMgr::BuildingCategory::Scene);
  EXPECT_GT(Trainer()->transform().position().x, -150) << "back in the town";
  EXPECT_EQ(roomEvents, (std::vector<bool>{true, false}));
}

TEST_F(MapActions, APickUpIsCollectedThroughItsButton) {
  Enter(kField, [](testkit::DevAccount& a) {
    protocol::PickupItem& p = a.world.pickups[kField].emplace_back();
    p.id = 31;
    p.itemId = 100000001;
    p.itemNum = 20;
    p.x = 2;
    p.z = -2;
  });
  QVSceneMgr* scene = QVSceneMgr::Instance;
  // Counted first, because operator[] on the next line would insert an empty entry for an id that
  // is missing and so hide the cause.
  ASSERT_EQ(scene->m_PickUpDict.count(31), 1u);
  engine::GameObject* item = scene->m_PickUpDict[31].Get();
  ASSERT_NE(item, nullptr);
  Trainer()->OnTriggerEnter(*item->GetComponent<engine::BoxCollider>());
  Press(ShownButton(QVInteractionController::Instance(), Kind::PickUpItem), "the pick-up button");
  EXPECT_EQ(QVSceneDataMgr::playerState, State::PickUpItem);
  // The request waits for the clip: there is none at 0.7 s, and it follows within two more.
  // GetPickUpItemId giving 0 afterwards shows that the scene has let go of the item.
  engine::Engine::RunFor(0.7);
  EXPECT_EQ(Sent(2009), 0u) << "the pick-up clip plays first";
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Sent(2009) == 1; }, 2.0));
  EXPECT_EQ(scene->GetPickUpItemId(item), 0);
  engine::Engine::RunFor(1.05);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
  EXPECT_TRUE(dev.Account("wren")->world.pickups[kField].empty()) << "the server took it";
}

TEST_F(MapWithSpecies, DoorsUnrideTheTrainerLeavingRidesAgainAndATaskWalkPassesThem) {
  EnterWithRook(kTown);
  RideThroughTheTab(kMount);
  ASSERT_TRUE(Trainer()->isRide());
  Centre centre = FindCentre();
  ASSERT_TRUE(centre.entrance && centre.exit);

  // Walking a task, a door is passed by.
  QVSceneDataMgr::playerState = State::TaskPathfinding;
  const engine::Vector3 before = Trainer()->transform().position();
  Trainer()->OnTriggerEnter(*centre.entrance);
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::TaskPathfinding);
  EXPECT_TRUE(Trainer()->isRide());
  EXPECT_NEAR(Trainer()->transform().position().z, before.z, 1e-3);
  EXPECT_TRUE(roomEvents.empty());

  // Riding in: off the mount at the door, and on foot inside.
  QVSceneDataMgr::playerState = State::Normal;
  Trainer()->OnTriggerEnter(*centre.entrance);
  EXPECT_FALSE(Trainer()->isRide());
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Transmit);
  // The first part takes the trainer to the move and the second to the end of the entry. Back in
  // Normal he must still be on foot, since the mount has to wait until he is outside.
  engine::Engine::RunFor(0.55 + 0.85);
  EXPECT_EQ(roomEvents, (std::vector<bool>{true}));
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
  EXPECT_FALSE(Trainer()->isRide());

  // Out again: the walk, then Birth and back on the mount.
  Trainer()->OnTriggerEnter(*centre.exit);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Transmit);
  // 1.4 s and then 0.2 s more put the two looks at 1.4 and 1.6 s, on either side of the 1.5 s
  // after which he mounts again.
  engine::Engine::RunFor(1.4);
  EXPECT_FALSE(Trainer()->isRide()) << "the door closes 1.5 s after the trainer came out";
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Birth);
  EXPECT_TRUE(Trainer()->isRide());
  EXPECT_EQ(roomEvents, (std::vector<bool>{true, false}));
}

TEST_F(MapWithSpecies, AHealthyTeamOnlyHearsTheNurse) {
  EnterWithRook(kTown);
  SetTeam(3, true);
  // Holds because SetTeam has recovered the cards and the fixture has given their moves rows with
  // the full PP. Without it the nurse would start a real healing and the rest of the test would
  // fail for another reason.
  ASSERT_TRUE(QVCharacterDataMgr::SharedInstance()->IsPveStateMax()) << "full HP and PP";
  Centre centre = FindCentre();
  Trainer()->OnTriggerEnter(*centre.entrance);
  engine::Engine::RunFor(0.55 + 0.85);
  ASSERT_EQ(QVSceneDataMgr::playerState, State::Normal);

  Trainer()->OnTriggerEnter(*centre.healing);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Healing);
  QVTopDialog* bubble = QVTopDialog::Instance();
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->isShown());
  EXPECT_EQ(bubble->dialogList, (std::vector<std::string>{"Your creatures are all well already."}));
  EXPECT_TRUE(QVLockScreenWindow::m_self->gameObject()->activeSelf());
  // The looks at 1.45 and 1.55 s stand around the 1.5 s after which the nurse's line closes, the
  // lock opens and the state is Normal again.
  engine::Engine::RunFor(1.45);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Healing);
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
  EXPECT_FALSE(bubble->isShown());
  EXPECT_FALSE(QVLockScreenWindow::m_self->gameObject()->activeSelf());
  // A real healing shows its first ball about 4.2 s after the touch, so ten more seconds would
  // bring it to light.
  engine::Engine::RunFor(10);
  EXPECT_EQ(Sent(1422), 0u) << "nothing to heal";
  for (engine::GameObject* ball : centre.balls) EXPECT_FALSE(ball->activeSelf());
}

class MapFishing : public MapActions {
 protected:
  void EnterFishingArea(const std::vector<protocol::FishingSC>& catches) {
    // Turns the field into a fishing area before the login, so that rod and effects come with the
    // arrival. Enter leaves the state at Normal, so FishingReady is set after it; then the trainer
    // steps into the spot named Fish, and that brings the button.
    auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
    for (auto& area : scene->m_VXAreaInfoList)
      if (area.m_id == kField) area.m_areaType = QVSceneDataMgr::SceneType_Fishing;
    QVConfigTables::Instance().scene = scene;
    Enter(kField, [&](testkit::DevAccount& a) { a.world.fishing = catches; });
    QVSceneDataMgr::playerState = State::FishingReady;
    SetTeam(1, false);
    engine::GameObject* spot = QVSceneMgr::Instance->m_tileMapRoot->FindChild("Fish");
    ASSERT_NE(spot, nullptr);
    Trainer()->OnTriggerEnter(*spot->GetComponent<engine::BoxCollider>());
    ASSERT_NE(FishingButton(), nullptr);
    // 0.5 counts as a miss and 0.1, which the tests put in its place, as a hit.
    Trainer()->m_biteRoll = [] { return 0.5f; };  // every roll misses
  }
  static engine::GameObject* FishingButton() { return ShownButton(QVSelfInteractionContrtller::Instance(), Kind::Fishing); }
  static void CloseWindows() {
    // Destroyed and not just hidden, so that a later look at the text cannot read an old window.
    if (QVQueryWindow::m_self) engine::DestroyImmediate(QVQueryWindow::m_self->gameObject());
    if (QVPopupWindow::m_self) engine::DestroyImmediate(QVPopupWindow::m_self->gameObject());
  }
  // Goes through AddTired, so the difference to the present value is added: from 20 down to 3 that
  // is -17.
  void SetFatigue(int32_t n) { QVPlayer::sharedInstance()->AddTired(n - QVPlayer::sharedInstance()->GetTired()); }
  // Casts and waits for the catch's request; seconds from the press.
  double CastUntilBite() {
    Press(FishingButton(), "the fishing button");
    const double pressed = engine::Time::timeAsDouble();
    // The bite is seen as the moment when request 2041 goes out, so the count is taken before the
    // wait. Twenty seconds end a wait without a bite, well over the 13 s that a cast with six
    // misses takes.
    const size_t before = Sent(2041);
    barShownWhileWaiting = false;
    while (Sent(2041) == before && engine::Time::timeAsDouble() - pressed < 20) {
      engine::Engine::RunFrame();
      // Stays true once the bar was seen, because the bar is off again by the time the caller
      // asks.
      barShownWhileWaiting = barShownWhileWaiting || BarShown();
    }
    return engine::Time::timeAsDouble() - pressed;
  }
  static bool BarShown() {
    QVShowTitleBarController* bar = QVShowTitleBarController::Instance;
    return bar && bar->barSlider && bar->barSlider->gameObject()->activeSelf();
  }
  bool barShownWhileWaiting = false;
};

TEST_F(MapFishing, LowFatigueIsRefusedAndAskedOnceAndFourCastsUntilTheSixthRoll) {
  // Three replies for three casts, in this order: 50 gold, nothing, and an encounter that is
  // present but lists no enemy. The last two must end the same way.
  protocol::FishingSC gold;
  gold.itemId = QVPlayerControllerEntity::kGoldItemId;
  gold.itemN = 50;
  protocol::FishingSC noEnemy;
  noEnemy.enemyAppearedSC.emplace();
  EnterFishingArea({gold, protocol::FishingSC{}, noEnemy});
  // 3 is refused and 4, further down, is enough. A refusal shows the popup, leaves the button in
  // place and asks the server for the fatigue offer.
  SetFatigue(3);
  Press(FishingButton(), "the fishing button");
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), "You need a rod to fish here.");
  EXPECT_NE(FishingButton(), nullptr) << "offered again";
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Sent(9103) == 1; }, 5.0));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVQueryWindow::m_self != nullptr; }, 5.0)) << "the fatigue offer";
  CloseWindows();
  // With the flag set the refusal stays, but request 9103 is not sent again, so its total remains
  // 1. The flag is static, and TearDown clears it.
  QVSceneDataMgr::currentNoRemind = true;
  Press(FishingButton(), "the fishing button");
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Sent(9103), 1u) << "no reminder: no offer asked";

  CloseWindows();
  SetFatigue(4);
  const double bite = CastUntilBite();
  EXPECT_EQ(QVSceneDataMgr::playerState, State::IsFishing);
  // 1 s for the cast and 6 x 2 s for the rolls make 13 s. The rolls all miss, so the bite at the
  // sixth is given and not won.
  EXPECT_NEAR(bite, 1.0 + 12.0, 0.15) << "the cast, then six missed rolls 2 s apart";
  EXPECT_TRUE(barShownWhileWaiting) << "the count-down over the trainer while waiting for a bite";
  EXPECT_FALSE(BarShown()) << "taken off at the bite";
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneDataMgr::playerState == State::FishingReady; }, 5.0));
  auto* tips = QVComeResourceWindow::GetInstance();
  ASSERT_NE(tips, nullptr);
  ASSERT_FALSE(tips->m_tipContentList.empty());
  EXPECT_EQ(tips->m_tipContentList.back(),
            QVItemDataMgr::GetItemNameByQuality(QVPlayerControllerEntity::kGoldItemId) + " 50G");
  EXPECT_NE(FishingButton(), nullptr);

  // Nothing caught: the popup says so.
  CloseWindows();
  Trainer()->m_biteRoll = [] { return 0.1f; };
  EXPECT_NEAR(CastUntilBite(), 1.0 + 2.0, 0.15) << "a hit at the first roll";
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneDataMgr::playerState == State::FishingReady; }, 5.0));
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), "Nothing bit.");
  // An encounter without an enemy catches nothing either.
  CloseWindows();
  CastUntilBite();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneDataMgr::playerState == State::FishingReady; }, 5.0));
  // CloseWindows destroyed the last popup, so one that exists here was opened by this cast.
  ASSERT_NE(QVPopupWindow::m_self, nullptr);
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), "Nothing bit.");
}

// A caught item other than gold reads "name xN"; once the trainer has left
// the spot, the button casts nothing.
TEST_F(MapFishing, AnItemCatchShowsItsCountAndOffTheSpotNothingIsCast) {
  protocol::FishingSC detectors;
  detectors.itemId = 100900002;  // a detector of the sample items
  detectors.itemN = 3;
  EnterFishingArea({detectors});
  SetFatigue(10);
  Trainer()->m_biteRoll = [] { return 0.1f; };
  CastUntilBite();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneDataMgr::playerState == State::FishingReady; }, 5.0));
  auto* tips = QVComeResourceWindow::GetInstance();
  ASSERT_NE(tips, nullptr);
  ASSERT_FALSE(tips->m_tipContentList.empty());
  EXPECT_EQ(tips->m_tipContentList.back(), QVItemDataMgr::GetItemNameByQuality(100900002) + " x3");

  engine::GameObject* spot = QVSceneMgr::Instance->m_tileMapRoot->FindChild("Fish");
  Trainer()->OnTriggerExit(*spot->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(FishingButton(), nullptr) << "the spot's button goes with the spot";
  // Going in and out once more leaves the trainer without a spot. The handler is called directly
  // because there is no button left to press, and the total of 2041 stays at the one cast made
  // before.
  Trainer()->OnTriggerEnter(*spot->GetComponent<engine::BoxCollider>());
  Trainer()->OnTriggerExit(*spot->GetComponent<engine::BoxCollider>());
  Trainer()->OnHandleFishing();
  engine::Engine::RunFor(3.0);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::FishingReady) << "no cast without a spot";
  EXPECT_EQ(Sent(2041), 1u);
}

TEST_F(MapFishing, TheCastSplashesThenFloatsAndTheCatchSplashesTwice) {
  protocol::FishingSC gold;
  gold.itemId = QVPlayerControllerEntity::kGoldItemId;
  gold.itemN = 5;
  EnterFishingArea({gold});
  ASSERT_NE(QVSceneMgr::Instance->fishingAppearGo, nullptr) << "loaded in a fishing area";
  SetFatigue(10);
  Trainer()->m_biteRoll = [] { return 0.1f; };
  struct Shown {
    double at;
    std::string name;
  };
  std::vector<Shown> shown;
  engine::GameObject* last = nullptr;
  Press(FishingButton(), "the fishing button");
  const double pressed = engine::Time::timeAsDouble();
  const engine::Vector3 floatAt = Trainer()->FloatPoint();
  // Notes a change of the effect object together with its time. The pointer is compared and not
  // the name, because two splashes follow each other under the same name; an empty name marks the
  // end of the effects.
  while (engine::Time::timeAsDouble() - pressed < 8 && QVSceneDataMgr::playerState != State::FishingReady) {
    engine::Engine::RunFrame();
    engine::GameObject* now = Trainer()->m_FishingGo;
    if (now == last) continue;
    last = now;
    shown.push_back({engine::Time::timeAsDouble() - pressed, now ? now->name() : ""});
    if (!now) continue;
    EXPECT_NEAR(now->transform().position().x, floatAt.x, 1e-3);
    EXPECT_NEAR(now->transform().position().y, floatAt.y, 1e-3);
    EXPECT_NEAR(now->transform().position().z, floatAt.z, 1e-3);
  }
  const std::string splash = "VX_Eff_CommonEff_FishAppear(Clone)", water = "VX_Eff_CommonEff_FishWater(Clone)";
  // Five changes: the splash of the cast, the float, two splashes at the catch, and then no effect
  // at all.
  ASSERT_EQ(shown.size(), 5u);
  const std::vector<std::string> names{splash, water, splash, splash, ""};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(shown[i].name, names[i]) << i;
  // Waits end on frame steps (1/30 s).
  EXPECT_NEAR(shown[0].at, 0.8, 0.07) << "the splash as the line goes out";
  EXPECT_NEAR(shown[1].at, 1.0, 0.07) << "then the float";
  EXPECT_NEAR(shown[3].at - shown[2].at, 0.3, 0.07) << "a second splash at the catch";
  EXPECT_NEAR(shown[4].at - shown[3].at, 1.5, 0.07) << "gone with the catch";
  EXPECT_EQ(engine::GameObject::FindInScene(splash), nullptr) << "every effect destroyed before the next";
  EXPECT_EQ(engine::GameObject::FindInScene(water), nullptr);
}

TEST_F(MapFishing, AnEnemyStartsTheBattleAndTheAttemptEndsWhenItClosesOrAtOnceWhenIgnored) {
  protocol::FishingSC bite;
  protocol::Enemy& e = bite.enemyAppearedSC.emplace().enemy.emplace_back();
  e.id = 1;
  e.enemyId = 9001;
  e.petId = 1001;
  e.level = 3;
  QVCharacterDataMgr::Install();  // the battle reads the creatures of the store
  // Both casts bring the same enemy, so the two halves of the test differ in one flag: whether a
  // screen transition is already running.
  EnterFishingArea({bite, bite});
  SetFatigue(10);
  Trainer()->m_biteRoll = [] { return 0.1f; };
  // A transition already running: the bite is ignored and no close event comes.
  QVBattleManager::GetInstance()->m_isStartFlashScreen = true;
  int closes = 0;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [&] { ++closes; });
  CastUntilBite();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneDataMgr::playerState == State::FishingReady; }, 5.0))
      << "ended without a close event";
  EXPECT_EQ(closes, 0);
  EXPECT_NE(FishingButton(), nullptr);
  // Cleared before the second cast, because the wait below takes this same flag turning true as
  // the sign that the battle has begun.
  QVBattleManager::GetInstance()->m_isStartFlashScreen = false;

  // Otherwise the battle starts and the attempt ends when it closes.
  CastUntilBite();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleManager::GetInstance()->m_isStartFlashScreen; }, 5.0))
      << "the fishing battle starts";
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::IsFishing) << "the attempt waits for the battle";
  // The close event ends the attempt within the broadcast itself: the state is read with no frame
  // in between.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::FishingReady);
  EXPECT_EQ(Trainer()->m_FishingState, 0);
  // The listener writes to the local counter, so it is removed before the function ends.
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
}

// The hunting zone: the panel stands in a zone's map, a detector reveals
// the first beast of the report, catching walks the trainer to the stage
// where the hunting battle starts, and leaving asks while a beast stands.
constexpr int32_t kHunt = 110001099;
constexpr int32_t kDetector = HuntPanel::kMiddleItem;

// A minimal enemy: id is what reports and battles refer to, and petId is the species by which its
// model is chosen.
protocol::Enemy Beast(int32_t id, int32_t petId) {
  protocol::Enemy e;
  e.id = id;
  e.enemyId = 9001;
  e.petId = petId;
  e.level = 5;
  return e;
}

// The store's creatures as the client reads them, with the test's own models of species.
class StoreWithModels final : public QVCreatureView {
 public:
  using Models = std::function<std::optional<QVAvatarMgr::Species>(int32_t speciesId)>;
  // The lookup is taken by value and moved in, so the view does not depend on the caller keeping
  // it alive.
  explicit StoreWithModels(Models models) : models_(std::move(models)) {}
  const protocol::Card* Card(int64_t serialId) const override { return Store().Card(serialId); }
  const protocol::Card* FindCard(const std::function<bool(const protocol::Card&)>& match) const override {
    return Store().FindCard(match);
  }
  std::optional<int32_t> Rarity(int64_t serialId) const override { return Store().Rarity(serialId); }
  const LocalDataProto::QVLocalCharacterInfo* Species(int32_t speciesId) const override {
    return Store().Species(speciesId);
  }
  bool BaseAbility(const protocol::Card& card, LocalDataProto::QVLocalAbilityInfo& out) const override {
    return Store().BaseAbility(card, out);
  }
  int32_t PveTeamCombatPower() const override { return Store().PveTeamCombatPower(); }
  bool TeamHasImprovement() const override { return Store().TeamHasImprovement(); }
  // The species' model comes from the test's own lookup, while cards, rarity and strength are
  // passed on to the store. The three answers below give no model, no effects and no animation.
  std::optional<QVAvatarMgr::Species> SpeciesModel(int32_t speciesId) const override { return models_(speciesId); }
  std::optional<QVAvatarMgr::Species> OwnedModel(int64_t) const override { return std::nullopt; }
  const std::vector<QVAvatarMgr::BodyEffectInfo>* BodyEffects() const override { return nullptr; }
  void AddUiAvatarAnimation(engine::GameObject*) const override {}
  bool InTraining(int64_t serialId) const override { return Store().InTraining(serialId); }
  bool InBond(int64_t serialId) const override { return Store().InBond(serialId); }

 private:
  // Asked for on each call and not kept in a member, so the view holds no reference of its own to
  // the store.
  static const QVCreatureView& Store() { return QVCreatureCollectionView::Instance(); }
  Models models_;
};

// Sets up the hunting zone: models for two species and for the fallback, the routes that carry
// replies to the stores, and detectors in the bag. EnterZone logs in and then puts a creature view
// with the test's models over the real store. The tests work the panel through Tap and read the
// stage through Standing, and compare both with the requests the server received.
class HuntingZone : public MapActions {
 protected:
  void SetUp() override {
    MapActions::SetUp();
    // Models of two species and of the stand-in creature.
    creatures_.speciesModel = Models;
    for (const auto& [species, model] : kModels) {
      // The bundle's file is named from the lower-case model name, while the name inside the
      // layout keeps its capitals; that is the one Standing gives back. The idle clip in the
      // layout is what the idle test looks for.
      std::string lower = model;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      WriteBundle(data_ / "AssetBundles/Characters" / (QVUtils::GetMD5(lower) + ".ab"),
                  {{model, "layout",
                    std::string(R"({"name": ")") + model +
                        R"(", "components": [{"kind": "QVAnimation", "clips": ["idle", "speact"]}]})"}});
    }
    QVPlayerDataRoutes::Install();
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& r) {
      // Replies with code 0 are passed on to the routes; a refused one is dropped here and changes
      // no store.
      if (r.code == 0) QVReplyRoutes::Run(static_cast<int32_t>(r.msgType), {static_cast<int32_t>(r.msgType), r.code, r.cmd});
    });
  }
  void TearDown() override {
    HuntPanel::SceneEnemyUpdateSC.reset();
    QVReplyRoutes::Reset();
    // The view installed by EnterZone is a member handed over by its address, so it is taken out
    // before the fixture and its members are destroyed.
    QVCreatureView::Install(nullptr);
    QVAvatarMgr::Release();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    MapActions::TearDown();
  }
  // Into the zone with four detectors and these beasts behind them.
  void EnterZone(std::vector<protocol::Enemy> finds) {
    // The bag is filled on both sides: here in the client's store before the panel is made, and
    // below on the account, so that the server has detectors to use up as well.
    QVItemDataMgr::SharedInstance()->ReplacePbItemList({testkit::DevItem(kDetector, 4)});
    Enter(kHunt, [&](testkit::DevAccount& a) {
      a.game.backpack.push_back(testkit::DevItem(kDetector, 4));
      a.worldMap.huntFinds = finds;
    });
    ASSERT_NE(Panel(), nullptr) << "the zone's panel";
    SetTeam(1, true);
    QVCharacterDataMgr::Install();  // the battle reads the creatures of the store
    // Put in after the login: from here on the species' models come from kModels and the
    // creatures' data from the store that SetTeam has filled.
    QVCreatureView::Install(&storeWithModels_);
  }
  // Goes through the short list of models. An unlisted species gives none, and the panel then
  // shows the entry of kFallbackModel. It is static, so that its address can be handed to the view
  // below as a plain function.
  static std::optional<QVAvatarMgr::Species> Models(int32_t id) {
    for (const auto& [species, model] : kModels)
      if (species == id) return QVAvatarMgr::Species{model, 0};
    return std::nullopt;
  }
  testkit::FakeCreatureView creatures_;
  StoreWithModels storeWithModels_{&Models};
  static HuntPanel* Panel() { return HuntPanel::Instance(); }
  static std::string Label(engine::GameObject* go) { return go->GetComponent<uikit::UILabel>()->text(); }
  static std::string Standing() {
    engine::GameObject* model = Panel()->model();
    return model ? model->name() : "";
  }
  bool Tap(engine::GameObject* go) {
    // True means that the touch reached the object and no more. The wait for a request has a limit
    // of 2 s and its result is dropped, so a tap that sends nothing, such as a catch on an empty
    // stage, also returns true once the time is up.
    const size_t before = dev.http().Requests().size();
    if (uikit::TouchDriver::Press(go) != go) return false;
    engine::Engine::RunUntil([&] { return dev.http().Requests().size() > before && HttpMgr::m_self->PendingCount() == 0; }, 2.0);
    return true;
  }
  std::vector<protocol::EnterSceneCS> Enters() {
    std::vector<protocol::EnterSceneCS> out;
    for (const auto& r : dev.http().Requests())
      if (r.id == 2005) {
        EXPECT_TRUE(protocol::Decode(r.body, out.emplace_back()));
      }
    return out;
  }
  static inline const std::vector<std::pair<int, std::string>> kModels = {
      {1004, "VX_Pet_Reedling_01"}, {1006, "VX_Pet_Sparkmole_01"}, {HuntPanel::kFallbackModel, "VX_Pet_StandIn_01"}};
};

// Each detector button shows its kind's icon at the button's icon size, not
// the layout's picture.
TEST_F(HuntingZone, EachDetectorButtonShowsItsKindsIcon) {
  EnterZone({Beast(31, 1004)});
  struct Case {
    DetectItem* button;
    const char* sprite;
  };
  for (const Case& c : {Case{Panel()->PrimaryBtn, "100900002"}, Case{Panel()->MiddleBtn, "100900003"},
                        Case{Panel()->AdvanceBtn, "100900004"}}) {
    SCOPED_TRACE(c.sprite);
    ASSERT_NE(c.button, nullptr);
    auto* icon = c.button->Icon->GetComponent<uikit::UISprite>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->spriteName(), c.sprite);
    EXPECT_EQ(icon->width, 92);
    EXPECT_EQ(icon->height, 105);
  }
}

TEST_F(HuntingZone, ADetectorRevealsTheFirstBeastAndCatchingStartsItsBattle) {
  EnterZone({Beast(31, 1004), Beast(32, 1006)});
  // Half a second after the map the trainer stands on its spot; after a
  // battle it is put back there and held.
  auto onSpot = [] {
    // Exact comparison of floats works here because the trainer is placed on the spot and does not
    // walk to it.
    const engine::Vector3 at = Trainer()->transform().position();
    return at.x == -5.5f && at.z == -17.0f;
  };
  EXPECT_TRUE(onSpot());
  // Moved away first, so that standing on the spot after the battle proves that he was put back.
  Trainer()->transform().SetPosition({0, 0, 0});
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_OPEN_SCENE);
  EXPECT_FALSE(Panel()->ChildRoot->activeSelf());
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  EXPECT_TRUE(Panel()->ChildRoot->activeSelf());
  engine::Engine::RunFor(0.1);
  EXPECT_TRUE(onSpot());
  EXPECT_EQ(QVSceneDataMgr::playerState, State::EnterBattle);
  // The two labels differ in form: a stock is written X4, while none left reads X 0 with a blank.
  EXPECT_EQ(Label(Panel()->MiddleBtn->LbNum), "X4");
  EXPECT_EQ(Label(Panel()->PrimaryBtn->LbNum), "X 0");

  // Catching with nothing on the stage sends nothing.
  ASSERT_TRUE(Tap(Panel()->CatchBtn));
  EXPECT_EQ(Sent(2022), 0u);

  ASSERT_TRUE(Tap(Panel()->MiddleBtn->gameObject()));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return !Standing().empty(); }, 2.0));
  EXPECT_EQ(Standing(), "VX_Pet_Reedling_01") << "only the first beast of the report";
  EXPECT_EQ(Panel()->enemy()->id, 31);
  EXPECT_FALSE(Panel()->findBeast()->gameObject()->activeSelf()) << "its hunter row asks for no popup";
  // One detector was used, 4 - 1 = 3, and the label of the button that was pressed is the one that
  // follows.
  EXPECT_EQ(Label(Panel()->MiddleBtn->LbNum), "X3");
  EXPECT_EQ(Label(Panel()->AdvanceBtn->LbNum), "X 0") << "other detectors keep their labels";

  // Catch: the trainer walks to the stage's point and the battle starts there.
  ASSERT_TRUE(Tap(Panel()->CatchBtn));
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Sent(2022) == 1; }, 10.0));
  const auto battles = dev.Account("wren")->worldMap.huntBattles;
  EXPECT_EQ(battles, std::vector<int32_t>{31});
  const engine::Vector3 point = Panel()->Point->transform().position();
  const engine::Vector3 now = Trainer()->transform().position();
  // Within one unit on x and z, since the walk may end near the point and not exactly on it.
  EXPECT_NEAR(now.x, point.x, 1.0);
  EXPECT_NEAR(now.z, point.z, 1.0);
}

// The revealed beast stands in its idle loop from its first showing, and
// again each time it is shown after being hidden.
TEST_F(HuntingZone, TheRevealedBeastIdlesEachTimeItShows) {
  EnterZone({Beast(31, 1004)});
  ASSERT_TRUE(Tap(Panel()->MiddleBtn->gameObject()));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return !Standing().empty(); }, 2.0));
  QVAnimation* clips = Panel()->model()->GetComponentInChildren<QVAnimation>(true);
  ASSERT_NE(clips, nullptr);
  EXPECT_EQ(clips->playing, "idle");
  EXPECT_TRUE(clips->loop);
  EXPECT_FLOAT_EQ(clips->crossFadeTime, 0.2f);
  engine::GameObject* beast = Panel()->model();
  // Hiding the model and stopping its player leave no clip behind. The idle clip found right after
  // showing it again, with no frame in between, must therefore have been started by the showing
  // itself.
  beast->SetActive(false);
  clips->Stop();  // a hidden model's player forgets its clip
  beast->SetActive(true);
  EXPECT_EQ(clips->playing, "idle");
  EXPECT_TRUE(clips->loop);
}

TEST_F(HuntingZone, LeavingAsksOnlyWhileABeastStands) {
  // A beast of unknown model shows the stand-in; its hunter row opens the popup.
  EnterZone({Beast(41, 4242)});
  ASSERT_TRUE(Tap(Panel()->MiddleBtn->gameObject()));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return !Standing().empty(); }, 2.0));
  // Species 4242 has no entry in kModels, so the name on the stage has to be that of the fallback.
  EXPECT_EQ(Standing(), "VX_Pet_StandIn_01");

  ASSERT_TRUE(Tap(Panel()->ExitSceneBtn));
  QVQueryWindow* ask = QVQueryWindow::m_self;
  ASSERT_TRUE(ask && ask->gameObject()->activeSelf()) << "a beast stands: the exit asks";
  EXPECT_TRUE(Enters().empty());
  // Cancel keeps the trainer in the zone.
  ASSERT_NE(uikit::TouchDriver::Press(ask->m_twoBtnLeftGo.Get()), nullptr);
  engine::Engine::RunFor(1.0);
  EXPECT_TRUE(Enters().empty());

  // A report that only removes beasts empties the stage; leaving then goes at once.
  protocol::SceneEnemyUpdateSC gone;
  // The report is handed to the panel directly. It holds a removed id and no new beast, so the
  // stage is emptied and the holder of the model is left without children.
  gone.removedEnemyIds = {41};
  Panel()->CreateDetectModel(gone);
  EXPECT_EQ(Standing(), "");
  EXPECT_TRUE(Panel()->ModelHang->children().empty());
  ASSERT_TRUE(Tap(Panel()->ExitSceneBtn));
  ASSERT_EQ(Enters().size(), 1u);
  // Leaving is sent as a request to enter scene 0; it is the first such request since the login,
  // as the cancelled question sent none.
  EXPECT_EQ(Enters()[0].sceneId, 0);
}

TEST_F(HuntingZone, ABeastWithATipOpensThePreviewWhoseCatchWalksToo) {
  EnterZone({Beast(51, 1006)});
  ASSERT_TRUE(Tap(Panel()->MiddleBtn->gameObject()));
  FindBeast* popup = Panel()->findBeast();
  ASSERT_TRUE(engine::Engine::RunUntil([popup] { return popup->gameObject()->activeSelf(); }, 2.0));
  ASSERT_NE(popup->model(), nullptr);
  EXPECT_FLOAT_EQ(popup->model()->transform().localScale.x, 130.0f);
  // A finger dragged across the model turns it against the drag, about the
  // vertical axis only; dragging back faces it front again.
  engine::GameObject* turn = popup->gameObject()->FindDeep("AvatarCollider");
  ASSERT_NE(turn, nullptr);
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(turn);
  // 40 to the right turns the model by -40 degrees, which reads as 360 - 40 = 320. The 10 on the
  // other axis are ignored, so x and z stay at 0.
  uikit::TouchDriver::Drag(at, {at.x + 40, at.y + 10});
  const engine::Vector3 turned = popup->model()->transform().localEulerAngles();
  EXPECT_NEAR(turned.y, 320, 1e-3);
  EXPECT_NEAR(turned.x, 0, 1e-3);
  EXPECT_NEAR(turned.z, 0, 1e-3);
  uikit::TouchDriver::Drag({at.x + 40, at.y}, at);
  // A quaternion and its negative stand for the same rotation, so the absolute value of w is
  // compared; 1 means not turned at all.
  EXPECT_NEAR(std::fabs(popup->model()->transform().localRotation.w), 1, 1e-5);  // facing front
  // The popup's button closes the popup and then takes the same way as the panel's: the walk to
  // the stage first, and request 2022 on arrival.
  ASSERT_TRUE(Tap(popup->CatchBtn));
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Sent(2022) == 1; }, 10.0));
}

}  // namespace

