// Map actions against the dev server on a loaded map: talking to NPCs and
// blocking NPCs through the buttons and the speech bubble, the creature
// centre's doors and healing, other players from the position poll, the
// following creature, and fishing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "client/battle/qv_battle_data_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/config/qv_localization.h"
#include "client/core/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_utils.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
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
#include "client/social/interaction/qv_emoticon_panel.h"
#include "client/social/qv_social_hooks.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/world/qv_hunt_panel.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_nav_mesh_tip_panel.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_other_controller_entity.h"
#include "client/world/qv_pet_controller_entity.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/qv_top_dialog.h"
#include "client/world/qv_world_hooks.h"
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

class QVTutorialInfo;

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using State = QVSceneDataMgr::PlayerState;
using Kind = QVInteractionBase::InteractionType;

constexpr int32_t kField = 110000001;
constexpr int32_t kTown = 110000002;

engine::BoxCollider* MapActions_Trigger(engine::GameObject* parent, const std::string& name, const std::string& tag,
                                       engine::Vector3 at) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->set_tag(tag);
  go->transform().SetPosition(at);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  return box;
}

class MapActions : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* dir : {"AssetBundles/VxMaps/Bundles", "AssetBundles/Characters"})
      std::filesystem::copy(std::string(QV_SAMPLE_DATA_DIR) + "/" + dir, data_ / dir,
                            std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data_ / "Xml/RC2");
    std::filesystem::copy_file(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/storyChat.pb", data_ / "Xml/RC2/storyChat.pb");
    QVAppManager::mStaDataPath = data_.string();
    QVStoryChatDataMgr::SharedInstance()->LoadLocalQuestData();
    QVProtocol::Reset();
    QVProtocol::SetLoginHooks(QVProtocol::DefaultLoginHooks());
    QVAppManager::m_staHadLogined = true;
    engine::Random::InitState(7);
    for (auto m : {QVMacro::DIALOG_START, QVMacro::DIALOG_FINISH}) {
      events::Messenger::AddListener<>(m, this, [this, m] { ++events[m]; });
    }
    events::Messenger::AddListener<engine::Transform*, QVSceneDataMgr::TargetType>(
        QVMacro::CST_ROLE_CREATE, this, [this](engine::Transform*, QVSceneDataMgr::TargetType t) {
          if (t == QVSceneDataMgr::TargetType::OtherPlayer) ++otherCreated;
        });
    events::Messenger::AddListener<engine::Transform*, std::int32_t>(
        QVMacro::CST_ROLE_DESTROY, this, [this](engine::Transform*, std::int32_t id) { destroyed.push_back(id); });
    events::Messenger::AddListener<QVSceneDataMgr::BuildingCategory, bool>(
        QVMacro::SCENE_ENTER_ROOM, this,
        [this](QVSceneDataMgr::BuildingCategory, bool entering) { roomEvents.push_back(entering); });
  }
  void TearDown() override {
    QVNpc::GetHooks() = {};
    AsyncLoadingScene::s_setUpMapScene = nullptr;
    QVBattleManager::s_isEnoughTiredTrigVX = nullptr;
    QVBattleManager::s_currentSceneId = nullptr;
    QVBattleManager::s_battleClosedOnMap = nullptr;
    QVAppManager::m_staHadLogined = false;
    QVSceneDataMgr::currentNoRemind = false;
    QVProtocol::Reset();
    QVProtocol::SetLoginHooks({});
    QVPlayer::Destroy();
    WorldTest::TearDown();
  }

  // Logs in into the scene and waits until the map stands with its trainer.
  void Enter(int32_t scene, const std::function<void(testkit::DevAccount&)>& edit = nullptr) {
    testkit::DevAccount wren{"wren", "not-a-real-pw-4", 0, 0, 7002, "Wren", 20, 1, {1001}};
    wren.world.sceneId = scene;
    if (edit) edit(wren);
    dev.AddAccount(wren);
    ASSERT_TRUE(dev.Start());
    HttpMgr::SetCmdUrl(dev.GameUrl());
    engine::SceneManager::RegisterScene("Login", [] {
      engine::GameObject* http = engine::GameObject::Create("HttpMgr");
      http->AddComponent<HttpMgr>();
      engine::DontDestroyOnLoad(http);
    });
    engine::SceneManager::LoadScene("Login");
    QVWorldHooks::Install();
    QVSceneDataMgr::SharedInstance();
    http::HttpClient client;
    protocol::LoginWCS account;
    account.account = "wren";
    account.password = "not-a-real-pw-4";
    auto post = [&](const std::string& url, ProtocolId id, const auto& msg) {
      http::HttpResult r = client.Post(url, QVProtocol::PackMsg(ToInt(id), QVProtocol::SessionId(), msg));
      EXPECT_TRUE(r.ok) << r.error;
      return QVProtocol::ParseRspCmd(r.body);
    };
    auto accountReply = post(dev.LoginUrl(), ProtocolId::E_LOGIN_LOGIN_SERVER_10002, account);
    ASSERT_EQ(accountReply.size(), 1u);
    protocol::LoginWSC w;
    ASSERT_TRUE(QVProtocol::PBDeserialize(w, accountReply[0].cmd));
    protocol::LoginCS login;
    login.account = w.code;
    login.srvId = w.srvList.at(0).srvId;
    auto frames = post(dev.GameUrl(), ProtocolId::E_LOGIN_GAME_SERVER_1001, login);
    ASSERT_EQ(frames.size(), 3u);
    protocol::PlayerSC player;
    ASSERT_TRUE(QVProtocol::PBDeserialize(player, frames[1].cmd));
    QVPlayer::sharedInstance()->SetPlayerData(player);
    events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, frames[2]);
    ASSERT_TRUE(engine::Engine::RunUntil(
        [] { return AsyncLoadingScene::m_instance == nullptr && Trainer() && QVSceneMgr::Instance; }, 10.0));
    engine::Engine::RunFor(1.0);
    QVSceneDataMgr::playerState = State::Normal;
  }
  void SetTeam(int n, bool healthy) {
    QVCharacterDataMgr::CardList cards;
    std::string info;
    for (int i = 0; i < n; ++i) {
      auto card = QVCharacterDataMgr::SharedInstance()->GetPbCharacter(500 + i);
      if (!card) card = std::make_shared<protocol::Card>(testkit::DevStarterCard(1001));
      card->id = 500 + i;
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
    engine::GameObject* go = QVSceneMgr::Instance->m_tileMapRoot->FindDeep(std::to_string(id));
    return go ? go->GetComponent<QVNpc>() : nullptr;
  }
  static engine::GameObject* ShownButton(QVInteractionBase* c, Kind kind) {
    if (!c) return nullptr;
    for (int i = 0; i < 3; ++i)
      if (c->Button(i)->activeInHierarchy() && c->ButtonType(i) == kind) return c->Button(i);
    return nullptr;
  }
  static void Press(engine::GameObject* go, const char* what) {
    ASSERT_NE(go, nullptr) << what;
    ASSERT_EQ(uikit::TouchDriver::Press(go), go) << what;
  }
  static engine::GameObject* Catcher() { return engine::GameObject::FindInScene("Main/DilogTouchScreenUIRoot/Camera/BgCollider"); }
  // Taps through the bubble until it closes; the taps it took.
  int TapThroughBubble() {
    int taps = 0;
    while (QVTopDialog::Instance() && QVTopDialog::Instance()->isShown() && taps < 20) {
      if (uikit::TouchDriver::Press(Catcher()) != Catcher()) return -1;
      ++taps;
      engine::Engine::RunFrame();
    }
    return taps;
  }
  size_t Sent(int32_t id) {
    size_t n = 0;
    for (const auto& r : dev.http().Requests()) n += r.id == id;
    return n;
  }
  std::vector<protocol::GetScenePlayerInfoCS> DetailRequests() {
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
  ASSERT_TRUE(QVSceneDataMgr::SeekNpc(20001));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return ShownButton(QVInteractionController::Instance(), Kind::Dialog); }, 10.0))
      << "the walk reaches the professor's trigger";
  EXPECT_EQ(events[QVMacro::DIALOG_START], 0) << "no conversation before the button";
  EXPECT_EQ(Npc(20001)->CurrentState(), QVNpc::StateKind::Dialog);
  Press(ShownButton(QVInteractionController::Instance(), Kind::Dialog), "the talk button");
  QVTopDialog* bubble = QVTopDialog::Instance();
  ASSERT_TRUE(bubble && bubble->isShown());
  EXPECT_EQ(bubble->shownLine(), "Welcome to the vale!");
  auto* catcher = engine::GameObject::FindInScene("Main/DilogTouchScreenUIRoot")->GetComponent<QVTopDialogTouchScreen>();
  EXPECT_TRUE(catcher->IsCatching());
  // Faster than the typewriter: the first tap completes, the second advances.
  Press(Catcher(), "the bubble");
  EXPECT_TRUE(bubble->m_IsFinishEff);
  EXPECT_EQ(bubble->shownLine(), "Welcome to the vale!");
  Press(Catcher(), "the bubble");
  EXPECT_EQ(bubble->shownLine(), "Choose your first partner.");
  // Slower than the typewriter: one tap per line.
  engine::Engine::RunFor(5.0);
  EXPECT_TRUE(bubble->m_IsFinishEff);
  Press(Catcher(), "the bubble");
  EXPECT_GT(TapThroughBubble(), 0);
  EXPECT_FALSE(bubble->isShown());
  EXPECT_EQ(events[QVMacro::DIALOG_START], 1);
  EXPECT_EQ(events[QVMacro::DIALOG_FINISH], 1);
  EXPECT_FALSE(catcher->IsCatching());
}

TEST_F(MapActions, SeekingAnNpcBesideTheTrainerTalksAtOnceAndFartherWalksUnderTheTip) {
  Enter(kField);
  QVNpc* professor = Npc(20001);
  ASSERT_NE(professor, nullptr);
  ASSERT_NE(QVNavMeshTipPanel::Instance, nullptr);
  auto& hooks = QVSceneDataMgr::GetHooks();
  int talks = 0;
  bool riding = false;
  hooks.triggerNpc = [&talks, real = hooks.triggerNpc](std::int32_t id) {
    ++talks;
    real(id);
  };
  hooks.trainerRides = [&riding] { return riding; };
  struct Case {
    float away;
    bool ride, talksAtOnce;
  } cases[] = {{1.3f, false, false}, {2.0f, true, false}, {1.9f, true, true}, {1.29f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.away << (c.ride ? " riding" : " on foot"));
    Trainer()->StopMove();
    QVNavMeshTipPanel::Instance->Hide();
    QVSceneDataMgr::playerState = State::Normal;
    riding = c.ride;
    const engine::Vector3 at = professor->transform().position();
    Trainer()->transform().SetPosition({at.x + c.away, at.y + 5, at.z});  // height does not count
    const int before = talks;
    EXPECT_TRUE(QVSceneDataMgr::SeekNpc(20001));
    EXPECT_EQ(talks - before, c.talksAtOnce ? 1 : 0);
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
  for (int i = 0; i < 4; ++i) {
    seen.push_back(lit());
    engine::Engine::RunFor(0.5);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1}));
  // A tap while walking to the NPC takes the tip off.
  QVSceneDataMgr::playerState = State::TaskPathfinding;
  engine::Camera* camera = engine::GameObject::FindInScene("Camera/FollowCamera")->GetComponent<engine::Camera>();
  const engine::Vector3 ground = camera->WorldToScreenPoint(Trainer()->transform().position() + engine::Vector3{2, 0, 2});
  uikit::TouchDriver::Tap({ground.x, ground.y});
  engine::Engine::RunFrame();
  EXPECT_FALSE(tip->m_IsShow);
  EXPECT_FALSE(tip->NavPanel->activeSelf());
}

TEST_F(MapActions, TheBubbleRunsItsCallbackOnceAndAnEmptyListAtOnce) {
  Enter(kField);
  QVTopDialog* bubble = QVTopDialog::Instance();
  int calls = 0;
  bubble->ShowTopDialogPanel({}, Npc(20001)->ShowPoint(), [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(events[QVMacro::DIALOG_START], 0) << "an empty conversation sends no start";
  // Without a current NPC nothing shows and the catcher stays off.
  bubble->ShowTopDialogPanel({"a line"}, Npc(20001)->ShowPoint(), [&] { ++calls; });
  EXPECT_FALSE(bubble->isShown());
  EXPECT_EQ(events[QVMacro::DIALOG_START], 0);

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
  EXPECT_EQ(order, (std::vector<std::string>{"tutorial", "callback"}));
  EXPECT_FALSE(QVSceneDataMgr::isAfterDialog);
  EXPECT_EQ(TapThroughBubble(), 0);
  EXPECT_EQ(calls, 2) << "the callback runs once";
}

struct BlockCase {
  int32_t ap;
  bool battle;
};

class MapBlocker : public MapActions, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(MapBlocker, TheBlockerComesAndAfterALossOrRefusalTheTrainerIsPushedBack) {
  const BlockCase c = GetParam();
  Enter(kField);
  SetTeam(1, false);
  QVPlayer::sharedInstance()->SetAp(c.ap);
  int buyOffers = 0;
  QVNpc::GetHooks().showBuyApWindow = [&] { ++buyOffers; };
  QVNpc* npc = Npc(20002);
  ASSERT_NE(npc, nullptr);
  ASSERT_NE(npc->BlockTrigger(), nullptr);
  EXPECT_TRUE(npc->BlockTrigger()->enabled());
  EXPECT_FALSE(npc->SelfTrigger()->enabled()) << "an unbeaten battle NPC is not talked to";
  // The trainer stands beside the blocking trigger and steps into it.
  const engine::Vector3 block = npc->BlockTrigger()->transform().position();
  Trainer()->transform().SetPosition({block.x - 3, 0, block.z});
  engine::Physics::RefreshContacts(Trainer()->gameObject());
  Trainer()->OnTriggerEnter(*npc->BlockTrigger());
  EXPECT_EQ(QVSceneDataMgr::playerState, State::EnterBattle);
  ASSERT_NE(QVLockScreenWindow::m_self, nullptr);
  EXPECT_FLOAT_EQ(QVLockScreenWindow::m_self->m_lockTime, 30.0f);
  engine::Engine::RunFor(0.9);
  EXPECT_EQ(npc->CurrentState(), QVNpc::StateKind::Dialog) << "it waits a second";
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVTopDialog::Instance()->isShown(); }, 10.0));
  const engine::Vector3 t = Trainer()->transform().position(), n = npc->transform().position();
  EXPECT_LE(std::hypot(t.x - n.x, t.z - n.z), 1.5f + 1e-3f);
  if (!c.battle) {
    EXPECT_EQ(QVTopDialog::Instance()->shownLine(), QVLocalization::GetLangText("Dialog_ApCondition"));
  }
  const engine::Vector3 before = Trainer()->transform().position();
  EXPECT_GT(TapThroughBubble(), 0);
  if (c.battle) {
    // Lost: the trainer backs off.
    QVBattleDataMgr::SharedInstance()->m_battleIsWin = false;
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  }
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Backing);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneDataMgr::playerState == State::Normal; }, 10.0));
  const engine::Vector3 after = Trainer()->transform().position();
  EXPECT_NEAR(before.x - after.x, 2.0f, 0.3f) << "two units to the left, the NPC's back direction";
  EXPECT_EQ(buyOffers, c.battle ? 0 : 1);
  engine::Engine::RunFor(2.0);
  EXPECT_EQ(buyOffers, c.battle ? 0 : 1) << "the push-back's follow-up runs once";
  ASSERT_TRUE(engine::Engine::RunUntil(
      [npc] {
        const engine::Vector3 p = npc->transform().position();
        return std::hypot(p.x - npc->m_BasePos.x, p.z - npc->m_BasePos.z) < 0.06f;
      },
      10.0))
      << "the NPC walks home";
}

INSTANTIATE_TEST_SUITE_P(ApPoints, MapBlocker, ::testing::Values(BlockCase{6, true}, BlockCase{5, false}));

protocol::PlayerSceneInfo Other(int32_t id, float x, float z) {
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
  ASSERT_TRUE(engine::Engine::RunUntil([scene] { return scene->ScenePlayers().size() == 2; }, 5.0));
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return DetailRequests().size() >= 2; }, 5.0));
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
  ASSERT_TRUE(engine::Engine::RunUntil([scene] { return scene->ScenePlayers().size() == 1; }, 5.0));
  EXPECT_EQ(destroyed, (std::vector<int32_t>{802}));
  EXPECT_NE(scene->GetOtherPlayerForId(801), nullptr);

  // Into a building: a teleport, the follower hidden, unmounted, markers gone.
  dev.EditAccount("wren", [](testkit::DevAccount& a) { a.world.others[kField][0] = Other(801, -200, -200); });
  ASSERT_TRUE(engine::Engine::RunUntil([rook] { return rook->transform().position().x < -150; }, 5.0));
  EXPECT_FLOAT_EQ(rook->transform().position().z, -200);
  EXPECT_FALSE(rook->petObject()->activeSelf());
  EXPECT_FALSE(rook->isRide());
  EXPECT_EQ(destroyed, (std::vector<int32_t>{802, 801}));
  const int createdBefore = otherCreated;
  dev.EditAccount("wren", [](testkit::DevAccount& a) { a.world.others[kField][0] = Other(801, 10, 10); });
  ASSERT_TRUE(engine::Engine::RunUntil([rook] { return rook->transform().position().x > 0; }, 5.0));
  EXPECT_EQ(otherCreated, createdBefore + 1);
  EXPECT_TRUE(rook->petObject()->activeSelf());
}

TEST_F(MapActions, TheOtherPlayersMenuSendsFriendAndProfileAndNoFightBelowLevelTwelve) {
  Enter(kField, [](testkit::DevAccount& a) { a.world.others[kField] = {Other(801, 4, 0)}; });
  QVSceneMgr* scene = QVSceneMgr::Instance;
  ASSERT_TRUE(engine::Engine::RunUntil([scene] { return scene->GetOtherPlayerForId(801) != nullptr; }, 5.0));
  QVOtherControllerEntity* rook = scene->GetOtherPlayerForId(801);
  std::optional<protocol::ChallengeTarget> shown;
  QVOtherControllerEntity::GetHooks().showPlayerInfoWindow = [&](const protocol::ChallengeTarget& t, bool) { shown = t; };
  engine::BoxCollider* trigger = Trigger(rook->gameObject(), "InteractionCollider", "OtherPlayer", rook->transform().position());
  Trainer()->OnTriggerEnter(*trigger);
  QVInteractionController* menu = QVInteractionController::Instance();
  Press(ShownButton(menu, Kind::AddFriend), "add friend");
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Sent(5203) == 1; }, 5.0));
  Press(ShownButton(menu, Kind::CheckPlayerInfo), "the profile");
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return shown.has_value(); }, 5.0));
  EXPECT_EQ(shown->playerId, 801);
  QVPlayer::sharedInstance()->SetLv(11);
  Press(ShownButton(menu, Kind::InteractionVs), "the friendly fight");
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), QVLocalization::GetLangText("CANT_PRIVATE_FIGHT_TIP"));
  QVPlayer::sharedInstance()->SetLv(12);
  Press(ShownButton(menu, Kind::InteractionVs), "the friendly fight");
  Press(ShownButton(menu, Kind::InteractionVs), "the friendly fight again");
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Sent(5230), 1u) << "a pending challenge is not sent twice";
  QVInteractionDataMgr::isRequest = false;
  QVOtherControllerEntity::GetHooks() = {};
}

// The overhead HUD over the players of the loaded map: the server's ranking
// titles and the badges' titles on the plates, the rename reply, emoticons,
// hidden walkers' plates, and the chat bubbles.
class MapPlates : public MapActions {
 protected:
  static constexpr int32_t kOwnId = 7002;
  static constexpr int32_t kTitle = 3001;  // has a sparkle template
  static constexpr int32_t kPlainTitle = 3002;
  void SetUp() override {
    MapActions::SetUp();
    QVEmoticonResMgr::ResetForTests();
    auto personality = std::make_shared<LocalDataProto::QVPersonalityInfo>();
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
    Enter(kField, [&](testkit::DevAccount& a) {
      a.world.others[kField] = {Other(801, 10, 10), Other(802, 5, 2)};
      a.world.others[kField][0].badgeId = 41;
      a.world.rankingTitles = std::move(titles);
    });
    ASSERT_TRUE(engine::Engine::RunUntil([] { return Plate(801) && Plate(802); }, 5.0));
  }
  static QVShowNameController* Plate(int32_t id) {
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
  QVAppManager::SetReviewSources([] { return true; }, [] { return 0; });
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
  rename.resetName = "[b]Nova";
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CONFIRM_RENAME_MSG_6002), rename, false);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Plate(kOwnId)->m_NameLabel->plainText() == "[b]Nova"; }, 5.0));

  // Another player's emoticon, as the social area hands it on: above a title
  // at y 50, else at y 20; hidden once its frames have played.
  const auto& hook = QVSocialHooks::Current().showTargetEmoticon;
  ASSERT_TRUE(hook);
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
  hud->ShowPlayerDialog(555, "nobody", 1);
  EXPECT_EQ(hud->FindDialog(555), nullptr) << "no walker: no bubble";
  hud->ShowPlayerDialog(801, "[ff0000]over here", 10);
  QVShowPlayerDialog* bubble = hud->FindDialog(801);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->dialogLabel->plainText(), "[ff0000]over here") << "a player's line is shown as typed";
  EXPECT_TRUE(bubble->gameObject()->activeSelf());
  EXPECT_EQ(bubble->m_FollowTarget.Get(), QVSceneMgr::Instance->GetOtherPlayerForId(801)->showNamePoint());
  EXPECT_EQ(bubble->gameObject()->parent(), hud->gameObject());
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
  int last = bar->m_CountDown, steps = 1;
  float value = bar->barSlider->value();
  const double start = engine::Time::timeAsDouble();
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
  engine::Engine::RunFor(0.55);
  const engine::Vector3 inside = Trainer()->transform().position();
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
  while (engine::Time::timeAsDouble() - touched < 14) {
    engine::Engine::RunFrame();
    for (size_t i = 0; i < centre.balls.size(); ++i)
      if (shownAt[i] < 0 && centre.balls[i]->activeSelf()) shownAt[i] = engine::Time::timeAsDouble() - touched;
    if (unlockedAt < 0 && QVSceneDataMgr::playerState == State::Normal) unlockedAt = engine::Time::timeAsDouble() - touched;
  }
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
  EXPECT_NEAR(Trainer()->transform().position().x, 3 + 2.6f + 1.6f, 1e-3) << "on the entrance's point";
  EXPECT_NEAR(Trainer()->transform().position().z, 8, 1e-3);
  EXPECT_FALSE(follow->IsInRoom());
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
  ASSERT_EQ(scene->m_PickUpDict.count(31), 1u);
  engine::GameObject* item = scene->m_PickUpDict[31].Get();
  ASSERT_NE(item, nullptr);
  Trainer()->OnTriggerEnter(*item->GetComponent<engine::BoxCollider>());
  Press(ShownButton(QVInteractionController::Instance(), Kind::PickUpItem), "the pick-up button");
  EXPECT_EQ(QVSceneDataMgr::playerState, State::PickUpItem);
  engine::Engine::RunFor(0.7);
  EXPECT_EQ(Sent(2009), 0u) << "the pick-up clip plays first";
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Sent(2009) == 1; }, 2.0));
  EXPECT_EQ(scene->GetPickUpItemId(item), 0);
  engine::Engine::RunFor(1.05);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::Normal);
  EXPECT_TRUE(dev.Account("wren")->world.pickups[kField].empty()) << "the server took it";
}

class MapFishing : public MapActions {
 protected:
  void EnterFishingArea(const std::vector<protocol::FishingSC>& catches) {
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
    Trainer()->m_biteRoll = [] { return 0.5f; };  // every roll misses
  }
  static engine::GameObject* FishingButton() { return ShownButton(QVSelfInteractionContrtller::Instance(), Kind::Fishing); }
  static void CloseWindows() {
    if (QVQueryWindow::m_self) engine::DestroyImmediate(QVQueryWindow::m_self->gameObject());
    if (QVPopupWindow::m_self) engine::DestroyImmediate(QVPopupWindow::m_self->gameObject());
  }
  void SetFatigue(int32_t n) { QVPlayer::sharedInstance()->AddTired(n - QVPlayer::sharedInstance()->GetTired()); }
  // Casts and waits for the catch's request; seconds from the press.
  double CastUntilBite() {
    Press(FishingButton(), "the fishing button");
    const double pressed = engine::Time::timeAsDouble();
    const size_t before = Sent(2041);
    barShownWhileWaiting = false;
    while (Sent(2041) == before && engine::Time::timeAsDouble() - pressed < 20) {
      engine::Engine::RunFrame();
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
  protocol::FishingSC gold;
  gold.itemId = QVPlayerControllerEntity::kGoldItemId;
  gold.itemN = 50;
  protocol::FishingSC noEnemy;
  noEnemy.enemyAppearedSC.emplace();
  EnterFishingArea({gold, protocol::FishingSC{}, noEnemy});
  SetFatigue(3);
  Press(FishingButton(), "the fishing button");
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), QVLocalization::GetLangText("DIALOG_SP_CONDITION_FISHING"));
  EXPECT_NE(FishingButton(), nullptr) << "offered again";
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Sent(9103) == 1; }, 5.0));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVQueryWindow::m_self != nullptr; }, 5.0)) << "the fatigue offer";
  CloseWindows();
  QVSceneDataMgr::currentNoRemind = true;
  Press(FishingButton(), "the fishing button");
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Sent(9103), 1u) << "no reminder: no offer asked";

  CloseWindows();
  SetFatigue(4);
  const double bite = CastUntilBite();
  EXPECT_EQ(QVSceneDataMgr::playerState, State::IsFishing);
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
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), QVLocalization::GetLangText("NO_CATCHING_ANYTHING"));
  // An encounter without an enemy catches nothing either.
  CloseWindows();
  CastUntilBite();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneDataMgr::playerState == State::FishingReady; }, 5.0));
  ASSERT_NE(QVPopupWindow::m_self, nullptr);
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), QVLocalization::GetLangText("NO_CATCHING_ANYTHING"));
}

TEST_F(MapFishing, AnEnemyStartsTheBattleAndTheAttemptEndsWhenItClosesOrAtOnceWhenIgnored) {
  protocol::FishingSC bite;
  protocol::Enemy& e = bite.enemyAppearedSC.emplace().enemy.emplace_back();
  e.id = 1;
  e.enemyId = 9001;
  e.petId = 1001;
  e.level = 3;
  QVCharacterDataMgr::Install();  // the battle reads the creatures of the store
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
  QVBattleManager::GetInstance()->m_isStartFlashScreen = false;

  // Otherwise the battle starts and the attempt ends when it closes.
  CastUntilBite();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleManager::GetInstance()->m_isStartFlashScreen; }, 5.0))
      << "the fishing battle starts";
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::IsFishing) << "the attempt waits for the battle";
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::FishingReady);
  EXPECT_EQ(Trainer()->m_FishingState, 0);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
}

// The hunting zone: the panel stands in a zone's map, a detector reveals
// the first beast of the report, catching walks the trainer to the stage
// where the hunting battle starts, and leaving asks while a beast stands.
constexpr int32_t kHunt = 110001099;
constexpr int32_t kDetector = HuntPanel::kMiddleItem;

protocol::Enemy Beast(int32_t id, int32_t petId) {
  protocol::Enemy e;
  e.id = id;
  e.enemyId = 9001;
  e.petId = petId;
  e.level = 5;
  return e;
}

class HuntingZone : public MapActions {
 protected:
  void SetUp() override {
    MapActions::SetUp();
    // Models of two species and of the stand-in creature.
    QVAvatarMgr::Environment avatars;
    avatars.getLocalCharacter = [](int id) -> std::optional<QVAvatarMgr::Species> {
      for (const auto& [species, model] : kModels)
        if (species == id) return QVAvatarMgr::Species{model, 0};
      return std::nullopt;
    };
    QVAvatarMgr::SetEnvironment(avatars);
    for (const auto& [species, model] : kModels) {
      std::string lower = model;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      WriteBundle(data_ / "AssetBundles/Characters" / (QVUtils::GetMD5(lower) + ".ab"),
                  {{model, "layout", std::string(R"({"name": ")") + model + R"("})"}});
    }
    QVPlayerDataRoutes::Install();
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& r) {
      if (r.code == 0) QVReplyRoutes::Run(static_cast<int32_t>(r.msgType), {static_cast<int32_t>(r.msgType), r.code, r.cmd});
    });
  }
  void TearDown() override {
    HuntPanel::SceneEnemyUpdateSC.reset();
    QVReplyRoutes::Reset();
    QVAvatarMgr::SetEnvironment({});
    QVAvatarMgr::Release();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    MapActions::TearDown();
  }
  // Into the zone with four detectors and these beasts behind them.
  void EnterZone(std::vector<protocol::Enemy> finds) {
    QVItemDataMgr::SharedInstance()->ReplacePbItemList({testkit::DevItem(kDetector, 4)});
    Enter(kHunt, [&](testkit::DevAccount& a) {
      a.game.backpack.push_back(testkit::DevItem(kDetector, 4));
      a.worldMap.huntFinds = finds;
    });
    ASSERT_NE(Panel(), nullptr) << "the zone's panel";
    SetTeam(1, true);
    QVCharacterDataMgr::Install();  // the battle reads the creatures of the store
  }
  static HuntPanel* Panel() { return HuntPanel::Instance(); }
  static std::string Label(engine::GameObject* go) { return go->GetComponent<uikit::UILabel>()->text(); }
  static std::string Standing() {
    engine::GameObject* model = Panel()->model();
    return model ? model->name() : "";
  }
  bool Tap(engine::GameObject* go) {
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

TEST_F(HuntingZone, ADetectorRevealsTheFirstBeastAndCatchingStartsItsBattle) {
  EnterZone({Beast(31, 1004), Beast(32, 1006)});
  // Half a second after the map the trainer stands on its spot; after a
  // battle it is put back there and held.
  auto onSpot = [] {
    const engine::Vector3 at = Trainer()->transform().position();
    return at.x == -5.5f && at.z == -17.0f;
  };
  EXPECT_TRUE(onSpot());
  Trainer()->transform().SetPosition({0, 0, 0});
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_OPEN_SCENE);
  EXPECT_FALSE(Panel()->ChildRoot->activeSelf());
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  EXPECT_TRUE(Panel()->ChildRoot->activeSelf());
  engine::Engine::RunFor(0.1);
  EXPECT_TRUE(onSpot());
  EXPECT_EQ(QVSceneDataMgr::playerState, State::EnterBattle);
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
  EXPECT_EQ(Label(Panel()->MiddleBtn->LbNum), "X3");
  EXPECT_EQ(Label(Panel()->AdvanceBtn->LbNum), "X 0") << "other detectors keep their labels";

  // Catch: the trainer walks to the stage's point and the battle starts there.
  ASSERT_TRUE(Tap(Panel()->CatchBtn));
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Sent(2022) == 1; }, 10.0));
  const auto battles = dev.Account("wren")->worldMap.huntBattles;
  EXPECT_EQ(battles, std::vector<int32_t>{31});
  const engine::Vector3 point = Panel()->Point->transform().position();
  const engine::Vector3 now = Trainer()->transform().position();
  EXPECT_NEAR(now.x, point.x, 1.0);
  EXPECT_NEAR(now.z, point.z, 1.0);
}

TEST_F(HuntingZone, LeavingAsksOnlyWhileABeastStands) {
  // A beast of unknown model shows the stand-in; its hunter row opens the popup.
  EnterZone({Beast(41, 4242)});
  ASSERT_TRUE(Tap(Panel()->MiddleBtn->gameObject()));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return !Standing().empty(); }, 2.0));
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
  gone.removedEnemyIds = {41};
  Panel()->CreateDetectModel(gone);
  EXPECT_EQ(Standing(), "");
  EXPECT_TRUE(Panel()->ModelHang->children().empty());
  ASSERT_TRUE(Tap(Panel()->ExitSceneBtn));
  ASSERT_EQ(Enters().size(), 1u);
  EXPECT_EQ(Enters()[0].sceneId, 0);
}

TEST_F(HuntingZone, ABeastWithATipOpensThePreviewWhoseCatchWalksToo) {
  EnterZone({Beast(51, 1006)});
  ASSERT_TRUE(Tap(Panel()->MiddleBtn->gameObject()));
  FindBeast* popup = Panel()->findBeast();
  ASSERT_TRUE(engine::Engine::RunUntil([popup] { return popup->gameObject()->activeSelf(); }, 2.0));
  ASSERT_NE(popup->model(), nullptr);
  EXPECT_FLOAT_EQ(popup->model()->transform().localScale.x, 130.0f);
  ASSERT_TRUE(Tap(popup->CatchBtn));
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Sent(2022) == 1; }, 10.0));
}

}  // namespace

