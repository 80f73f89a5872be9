#pragma once
// The whole client as start-up assembles it, against the dev server on
// loopback with the sample tables: the stores emptied, the tables loaded, a
// window stack and the application manager standing, the reply ids the
// windows got recorded in `seen`. Frames run on the virtual clock; buttons
// are pressed through the touch driver. An area's fixture fills the hooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_window_services.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player.h"
#include "client/startup/process_reset_test_support.h"
#include "client/startup/qv_client_startup.h"
#include "client/ui/qv_overlay.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"

namespace startup_test {

class WholeClientTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetClientProcess();
    ResetStores();
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    engine::Application::set_streamingAssetsPath(StreamingAssets());
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVClientStartup::Install();
    const QVConfigLoadResult loaded = QVConfigLoad::RunSteps();
    ASSERT_TRUE(loaded.ok) << loaded.fileName << ": " << loaded.error;
    PrepareServer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(dev.Start());
    PrepareScreen();
    if (HasFatalFailure()) return;
    auto* app = engine::GameObject::Create("AppManager")->AddComponent<QVAppManager>();
    app->StopCoroutine("CheckIfCanStart");
    QVWindowServices::Get().HideWaitingWindow();
    events::Messenger::AddListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this, [this](const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) {
          seen.push_back(static_cast<int32_t>(rsp.msgType));
        });
  }

  void TearDown() override {
    CloseArea();
    ResetClientProcess();
    ResetStores();
    uikit::Localization::Reset();
  }

  // The client's stores back to empty; before the install and after the uninstall.
  virtual void ResetStores() {
    QVNetworkProtocol::QVProtocol::Reset();
    QVPlayer::Destroy();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    QVConfigLoad::ResetForTests();
  }
  // Where layouts and assets are read from.
  virtual std::string StreamingAssets() const { return std::string(QV_SAMPLE_DATA_DIR) + "/no-package"; }
  // With the tables loaded, before the dev server starts.
  virtual void PrepareServer() {}
  // With the server up: the texts, the screen and the window stack.
  virtual void PrepareScreen() = 0;
  // Before the engine goes: what the area leaves open.
  virtual void CloseArea() {}

  bool FramesUntil(const std::function<bool()>& done) { return testkit::FramesUntil(done); }
  // Frames until a reply of the id has reached the windows, and the client is idle.
  bool Replied(int32_t id) { return RepliedSince(seen.size(), id); }
  // From a place in `seen` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) {
    return testkit::RepliedSince(seen, from, id,
                                 [] { return QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; });
  }
  // A press once nothing covers the object (the waiting window, a fading popup).
  bool Tap(engine::GameObject* go) {
    if (!go) return false;
    if (!FramesUntil([&] { return uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(go)) == go; }))
      return false;
    return uikit::TouchDriver::Press(go) == go;
  }
  // Requests of the id the dev server got.
  size_t Sent(int32_t id) const {
    auto log = dev.GameRequestLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), id));
  }

  testkit::DevServer dev;
  std::vector<int32_t> seen;
};

}  // namespace startup_test
