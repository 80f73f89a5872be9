#pragma once
// The creature centre's pages and the characteristic windows against the dev
// server on loopback: one trainer logged in, the UI system with its window
// stack, small hand-made tables, taps through the touch driver and waits on
// the virtual clock.

#include <algorithm>
#include <string>
#include <vector>

#include "client/config/qv_config_load.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player_data_routes.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_hooks.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

class CentrePagesTest : public CreaturesTest {
 protected:
  static constexpr const char* kAccount = "quenra";
  static constexpr int32_t kSpecies = 1001;

  void SetUp() override {
    CreaturesTest::SetUp();
    QVReplyRoutes::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVNetworkProtocol::QVProtocol::SetLoginHooks(QVNetworkProtocol::QVProtocol::DefaultLoginHooks());
    QVUIDataMgr::Instance()->ResetForTests();
    QVVipLocalDataMgr::ResetForTests();
    ElfCenterHooks::Current() = {};
    uikit::Localization::Reset();
    uikit::TouchDriver::Reset();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Application::set_persistentDataPath(QV_UI_DATA_DIR "/no-data-folder");
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterLayoutKinds();
    QVCreatureWidgetKinds::Register();
    QVUISystem::Instance()->ResetForTests();
    engine::SceneManager::RegisterScene("City", [] {});
    engine::SceneManager::LoadScene("City");
    engine::Engine::RunFrame();
    species = &UseTable();
    AddSpecies(*species, kSpecies).m_name = "Emberkit";
    items = std::make_shared<LocalDataProto::QVLocalItemList>();
    property = std::make_shared<LocalDataProto::QVPropertyInfo>();
    tables = std::make_shared<QVUIConfigTables>();
  }
  void TearDown() override {
    QVUIConfigTables::SetCurrent(std::make_shared<QVUIConfigTables>());
    QVUISystem::SetHooks({});
    QVUIDataHooks::Get().firstItemIdOfType = nullptr;
    QVUIDataHooks::Get().backpackCount = nullptr;
    ElfCenterHooks::Current() = {};
    QVReplyRoutes::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVNetworkProtocol::QVProtocol::SetLoginHooks({});
    QVUISystem::Instance()->ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    QVVipLocalDataMgr::ResetForTests();
    CreaturesTest::TearDown();
  }

  void Texts(uikit::Localization::Dictionary d) {
    uikit::Localization::Set("test", d);
    uikit::Localization::set_language("test");
  }
  LocalDataProto::QVLocalItemInfo& AddItem(int32_t id, int32_t type, int32_t quality, std::string name) {
    auto& i = items->m_itemList.emplace_back();
    i.m_id = id;
    i.m_type = type;
    i.m_qulity = quality;
    i.m_name = std::move(name);
    return i;
  }
  static protocol::Card Card(int64_t id, int32_t level, int32_t exp = 0) {
    protocol::Card c = MakeCard(id, kSpecies, level);
    c.exp = exp;
    c.quality = 1;
    c.star = 1;
    return c;
  }

  // The tables made so far, then the trainer with these creatures and
  // whatever `edit` sets on the account, logged in.
  void LogIn(std::vector<protocol::Card> cards, const std::function<void(testkit::DevAccount&)>& edit = {}) {
    QVConfigTables::Instance().items = items;
    tables->m_QVPropertyInfo = property;
    QVUIConfigTables::SetCurrent(tables);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
      a.game.creatures = cards;
      a.game.crystal = 500;
      a.game.gold = 5000;
      if (edit) edit(a);
    });
    ASSERT_TRUE(dev.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2"));
    QVCharacterDataMgr::Install();
    QVPlayerDataRoutes::Install();
    events::Messenger::AddListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) {
          if (rsp.code == 0)
            QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType), {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject* cam = engine::GameObject::Create("Camera", root);
    engine::GameObject* child = engine::GameObject::Create("ChildRoot", cam);
    root->AddComponent<QVUIWindowMgr>();
    QVUISystem::Hooks hooks;
    hooks.playerGold = [] { return QVPlayer::sharedInstance()->GetGold(); };
    hooks.playerCrystal = [] { return QVPlayer::sharedInstance()->GetCrystal(); };
    QVUISystem::SetHooks(hooks);
    QVUIDataHooks::Get().firstItemIdOfType = [](int type) { return QVItemDataMgr::GetFirstItemIdOfType(type); };
    QVUIDataHooks::Get().backpackCount = [](int id) { return QVItemDataMgr::SharedInstance()->GetPbItemCount(id); };
    QVUISystem* ui = QVUISystem::Instance();
    ui->Init(child);
    ui->m_bResp = true;
    ElfCenterMgr::Install();
    mgr = ElfCenterMgr::Get();
    ASSERT_NE(mgr, nullptr);
    events::Messenger::AddListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this + 1,
        [this](const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) { seen.push_back(static_cast<int32_t>(rsp.msgType)); });
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
  }

  // Runs frames until a reply of the id comes after this call.
  bool Replied(int32_t id) {
    const size_t from = seen.size();
    return testkit::PollUntil([&] {
      engine::Engine::RunFrame();
      return std::find(seen.begin() + static_cast<long>(from), seen.end(), id) != seen.end();
    });
  }
  static void Tap(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->activeInHierarchy()) << go->name();
    engine::GameObject* hit = uikit::Press(go);
    ASSERT_EQ(hit, go) << go->name() << " hit " << (hit ? hit->name() : std::string("nothing"));
  }
  static std::string Text(const engine::GameObject* go, std::string_view child = {}) {
    const engine::GameObject* c = go && !child.empty() ? go->Find(child) : go;
    const auto* l = c ? c->GetComponent<uikit::UILabel>() : nullptr;
    return l ? l->text() : std::string("<no label>");
  }
  static bool Shown(const engine::GameObject* go, std::string_view child) {
    const engine::GameObject* c = go ? go->Find(child) : nullptr;
    return c && c->activeSelf();
  }
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : std::string();
  }
  static engine::GameObject* QueryConfirm() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    if (!q || !q->gameObject()->activeSelf()) return nullptr;
    q->CanBeClick();
    return q->m_twoBtnRightGo.Get();
  }
  static std::string QueryText() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    return q && q->gameObject()->activeSelf() && q->m_content ? q->m_content->text() : std::string();
  }
  int Count(int32_t id) {
    const std::vector<int32_t> log = dev.GameRequestLog();
    return static_cast<int>(std::count(log.begin(), log.end(), id));
  }
  // The window made under the UI root by that UI name.
  static engine::GameObject* Window(const char* name) {
    engine::GameObject* root = QVUISystem::Instance()->parentTran.Get();
    return root ? root->FindChild(name) : nullptr;
  }

  testkit::DevServer dev;
  ElfCenterMgr* mgr = nullptr;
  std::vector<int32_t> seen;
  LocalDataProto::QVLocalCharacterList* species = nullptr;
  std::shared_ptr<LocalDataProto::QVLocalItemList> items;
  std::shared_ptr<LocalDataProto::QVPropertyInfo> property;
  std::shared_ptr<QVUIConfigTables> tables;
};
