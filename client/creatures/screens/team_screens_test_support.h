#pragma once
// A logged-in client against the dev server on loopback for the team
// screens: the reply routes run as the application core runs them, the UI
// layouts are the package's, and the window stack stands on its root.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/poll.h"

class TeamScreensTest : public CreaturesTest {
 protected:
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;

  void SetUp() override {
    CreaturesTest::SetUp();
    QVReplyRoutes::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    QVUICharacterBaseSlot::ResetPressState();
    QVCharacterDataMgr::Install();
    RouteAndRecordReplies(this, seen_);
    MakeWindowStack();
  }
  void TearDown() override {
    dev_.Stop();
    QVReplyRoutes::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVUICharacterBaseSlot::ResetPressState();
    CreaturesTest::TearDown();
  }

  // Starts the server with the account as `edit` leaves it and reads the login data.
  void LogIn(const std::function<void(testkit::DevAccount&)>& edit) {
    dev_.EditAccount(kAccount, edit);
    ASSERT_TRUE(dev_.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev_, kAccount, "not-a-real-pw-2"));
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
  }
  bool Replied(int32_t id) { return RepliedSince(seen_.size(), id); }
  // From a place in `seen_` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) { return testkit::RepliedSince(seen_, from, id); }
  // The game requests sent since the login data.
  std::vector<int32_t> Sent() {
    std::vector<int32_t> log = dev_.GameRequestLog();
    auto at = std::find(log.begin(), log.end(), 1005);
    return at == log.end() ? log : std::vector<int32_t>(at + 1, log.end());
  }
  static void Tap(const engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    engine::GameObject* took = uikit::TouchDriver::Press(go);
    ASSERT_EQ(took, go) << go->name() << " is covered by " << (took ? took->name() : std::string("nothing"));
  }
  static void DragOnto(const engine::Component* from, const engine::Component* to) {
    const uikit::Vector2 a = uikit::TouchDriver::ScreenPointOf(from->gameObject());
    const uikit::Vector2 b = uikit::TouchDriver::ScreenPointOf(to->gameObject());
    uikit::TouchDriver::TouchDown(a);
    engine::Engine::RunFor(0.2);
    uikit::TouchDriver::TouchMove(b);
    uikit::TouchDriver::TouchUp(b);
    engine::Engine::RunFrame();
  }
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                         : "";
  }

  static constexpr const char* kAccount = "quenra";
  testkit::DevServer dev_;
  std::vector<int32_t> seen_;
};
