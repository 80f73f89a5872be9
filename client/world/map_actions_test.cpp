// Map actions against the dev server on a loaded map: talking to NPCs and
// blocking NPCs through the buttons and the speech bubble, the creature
// centre's doors and healing, other players from the position poll, the
// following creature, and fishing.
#include <gtest/gtest.h>

#include "client/battle/qv_battle_data_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/config/qv_localization.h"
#include "client/core/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_other_controller_entity.h"
#include "client/world/qv_pet_controller_entity.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_mgr.h"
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
      auto card = std::make_shared<protocol::Card>(testkit::DevStarterCard(1001));
      card->id = 500 + i;
      if (healthy) QVCharacterDataMgr::SharedInstance()->SetPbCardRecover(*card);
      else card->hp = 1;
      cards.push_back(card);
      info += std::to_string(card->id) + ",";
    }
    for (int i = n; i < 6; ++i) info += i == 5 ? "0" : "0,";
    QVCharacterDataMgr::SharedInstance()->AddPbCard(cards);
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
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->set_tag(tag);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    return box;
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
}

INSTANTIATE_TEST_SUITE_P(ApPoints, MapBlocker, ::testing::Values(BlockCase{6, true}, BlockCase{5, false}));

}  // namespace
