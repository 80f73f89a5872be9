#pragma once
// What the centre's page fixtures share: a trainer logged in against the dev
// server on loopback, the reply routes and the UI system with its window
// stack, taps through the touch driver and waits on the virtual clock.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player_data_routes.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

class CentreDevTest : public CreaturesTest {
 protected:
  static constexpr const char* kAccount = "quenra";

  void SetUp() override {
    CreaturesTest::SetUp();
    QVReplyRoutes::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVUIDataMgr::Instance()->ResetForTests();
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
  }
  void TearDown() override {
    QVUIConfigTables::SetCurrent(std::make_shared<QVUIConfigTables>());
    QVReplyRoutes::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVUISystem::Instance()->ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    CreaturesTest::TearDown();
  }

  // Starts the dev server, logs the trainer in and brings up the creature
  // store, the reply routes and the window stack; `beforeUi` runs just before
  // the UI system starts on the stack's root, `afterUi` just after. The
  // player data (1005) is read last.
  void StartAndLogIn(const std::function<void()>& beforeUi = {}, const std::function<void()>& afterUi = {}) {
    ASSERT_TRUE(dev.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2"));
    QVCharacterDataMgr::Install();
    QVPlayerDataRoutes::Install();
    events::Messenger::AddListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) {
          if (rsp.code == 0)
            QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType), {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
    engine::GameObject* child = MakeWindowStack();
    if (beforeUi) beforeUi();
    QVUISystem* ui = QVUISystem::Instance();
    ui->Init(child);
    ui->m_bResp = true;
    if (afterUi) afterUi();
    events::Messenger::AddListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this + 1,
        [this](const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) { seen.push_back(static_cast<int32_t>(rsp.msgType)); });
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
  }

  // Runs frames until a reply of the id comes after this call.
  bool Replied(int32_t id) { return RepliedSince(seen.size(), id); }
  // From a place in `seen` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) { return testkit::RepliedSince(seen, from, id); }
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
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : std::string();
  }
  int Count(int32_t id) {
    const std::vector<int32_t> log = dev.GameRequestLog();
    return static_cast<int>(std::count(log.begin(), log.end(), id));
  }

  testkit::DevServer dev;
  std::vector<int32_t> seen;
};
