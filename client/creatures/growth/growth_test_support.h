#pragma once
// The growth screens' tests: the dev server on loopback, the window stack,
// the layouts of the UI data folder, the touch driver and the replies seen,
// with the helpers the tests tap and wait with.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "client/app/qv_app_manager.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/creatures_test_support.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player_data_routes.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/poll.h"
#include "testkit/fake_providers.h"

class GrowthScreenTest : public CreaturesTest {
 protected:
  testkit::FakeItemView itemView_;  // the item records the slots read
  using QVProtocol = QVNetworkProtocol::QVProtocol;
  static constexpr const char* kAccount = "quenra";

  void SetUp() override {
    CreaturesTest::SetUp();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    qvui::RegisterLayoutKinds();
    MakeWindowStack();
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this,
        [this](const QVProtocol::RspMsgCntx& rsp) { seen_.push_back(static_cast<int32_t>(rsp.msgType)); });
  }
  void TearDown() override {
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    itemView_.itemInfo = nullptr;
    uikit::Localization::Reset();
    CreaturesTest::TearDown();
  }
  // The language table of the test.
  static void UseTexts(std::map<std::string, std::string, std::less<>> texts) {
    uikit::Localization::Set("test", std::move(texts));
    uikit::Localization::set_language("test");
  }
  // Starts the dev server and logs the account in.
  void StartAndLogIn(const char* account = kAccount, const char* password = "not-a-real-pw-2") {
    ASSERT_TRUE(dev_.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev_, account, password));
  }
  // Starts, logs in and loads the player's data (1005) with the creature and
  // backpack routes in place, so replies change the stores as in the client.
  void StartAndLoadPlayer(const char* account = kAccount, const char* password = "not-a-real-pw-2") {
    StartAndLogIn(account, password);
    if (HasFatalFailure()) return;
    QVCharacterDataMgr::Install();
    QVPlayerDataRoutes::Install();
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& rsp) {
          if (rsp.code == 0)
            QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType), {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
  }
  // The sample tables as the client loads them at start-up (creature tests only
  // know where they are built); UnloadSampleTables undoes it.
  void LoadSampleTables() {
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    const QVConfigLoadResult loaded = QVConfigLoad::RunSteps();
    ASSERT_TRUE(loaded.ok) << loaded.fileName << ": " << loaded.error;
  }
  static void UnloadSampleTables() {
    QVConfigLoad::ResetForTests();
    QVAppManager::ResetForTests();
  }
  bool Replied(int32_t id) { return RepliedSince(seen_.size(), id); }
  // From a place in `seen_` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) { return testkit::RepliedSince(seen_, from, id); }
  // The requests of the id the server got so far, decoded.
  template <class T>
  std::vector<T> Sent(int32_t id) {
    return RequestsOf<T>(dev_, id);
  }
  static engine::GameObject* Tap(engine::GameObject* go) { return uikit::TouchDriver::Press(go); }
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : std::string();
  }
  // The open dialog's confirm button, once it takes taps.
  static engine::GameObject* QueryConfirm() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    if (!q || !q->gameObject()->activeSelf() || !q->canClick()) return nullptr;
    engine::GameObject* two = q->m_twoBtnRightGo.Get();
    return two && two->activeInHierarchy() ? two : q->m_oneBtnGo.Get();
  }
  // Any item id reads as a plain catalogue row.
  void AnyItemRow() {
    itemView_.itemInfo = [this](int32_t id) -> const LocalDataProto::QVLocalItemInfo* {
      itemRow_.m_id = id;
      return &itemRow_;
    };
  }

  testkit::DevServer dev_;
  std::vector<int32_t> seen_;
  LocalDataProto::QVLocalItemInfo itemRow_;
  engine::LogCapture quiet_;
};
