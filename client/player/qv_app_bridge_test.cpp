// The headless client's start-up end to end: the scripted channel SDK, the
// HTTP manager and the loopback account server.

#include "client/player/qv_app_bridge.h"

#include <gtest/gtest.h>

#include "client/app/qv_app_area.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_stored_settings.h"
#include "client/core/qv_system_info.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_net_area.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_settings.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_area.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/settings/settings_store.h"
#include "testkit/loopback_http_server.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using testkit::ScriptFrame;
using testkit::ScriptReply;

// Plays whole launches against one loopback server that answers both as account and as game
// server. The server outlives a launch, so its request log spans a restart within a test.
class StartUpTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    ASSERT_TRUE(server.Start());
    // Set after ResetAll, which puts the SDK settings back to their defaults and would wipe this
    // address.
    SdkSettings().defaultDomain = server.Url("");
    HttpMgr::SetCmdUrl(server.Url("/game"));
    server.On(21000, ScriptReply::Frames({ScriptFrame::Ok(21000)}));
  }
  void TearDown() override {
    ResetAll();
    QVAppBridge::Uninstall();
    QVAppArea::Uninstall();
  }
  static void ResetAll() {
    // Comes first so that no component or HTTP worker is still running while the singletons below
    // are taken down.
    engine::Engine::Reset();  // stops the HTTP workers
    events::Messenger::Reset();
    QVAppBridge::Uninstall();
    QVAppArea::Uninstall();
    QVUiArea::Uninstall();
    QVNetArea::Uninstall();
    QVAppManager::ResetForTests();
    QVAppManager::ResetAppStateForTests();
    QVNetworkProtocol::QVProtocol::Reset();
    SdkSettings() = QVSdkSettings{};
    sdk::ChannelSdk::Shared().Reset();
    QVAndroidSdkMgr::ResetSdkState();
    QVPlatformDataMgr::DestroyInstance();
    QVPlayer::Destroy();
    QVSystemInfo::ResetForTests();
    engine::SettingsStore::Shared().DeleteAll();
  }

  // One launch of the client: a fresh engine, the bridge, the first scene.
  void Launch() {
    // Leaves the settings store and the server alone, unlike ResetAll. A second call therefore
    // acts as a restart on the same device, with what the first launch stored still there.
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVAndroidSdkMgr::ResetSdkState();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Application::set_persistentDataPath(QV_UI_DATA_DIR "/no-data-folder");
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterLayoutKinds();
    // The scene is a bare root object; reaching it by name is what the tests look for, not its
    // content.
    engine::SceneManager::RegisterScene("LoginWindow", [] { engine::GameObject::Create("LoginRoot"); });
    QVNetArea::Install();
    QVUiArea::Install();
    QVAppArea::Install();
    QVAppBridge::Install();
    // The components follow the installs, so reply routes and loaders are in place once they start
    // to work.
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    engine::GameObject::Create("SdkBridge")->AddComponent<QVSdkCallbackPump>();
    engine::GameObject::Create("AppManager")->AddComponent<QVAppManager>();
  }
  static bool AtLogin() { return engine::SceneManager::activeSceneName() == "LoginWindow"; }
  size_t Requests(int32_t id) const {
    size_t n = 0;
    for (const auto& r : server.Requests()) n += r.id == id;
    return n;
  }

  testkit::LoopbackHttpServer server;
};

TEST_F(StartUpTest, WaitsForTheReviewAnswerRegistersOncePerDeviceAndLoadsLogin) {
  // With no resVersion in the script the SDK does not report by itself, and start-up has to stand
  // still until the test posts the answer.
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.resVersion.reset(); });  // no answer yet
  Launch();
  engine::Engine::RunFor(5);
  EXPECT_FALSE(AtLogin());
  EXPECT_EQ(server.RequestCount(), 0u);

  sdk::ChannelSdk::Shared().Post("ResVersionNotify", "0");  // the review answer
  ASSERT_TRUE(engine::Engine::RunUntil(&AtLogin, 5));
  EXPECT_TRUE(QVAppManager::IsApCheck());
  // Waits for the stored flag rather than for the request, because the restart below depends on
  // the flag being saved.
  ASSERT_TRUE(engine::Engine::RunUntil(
      [] { return engine::SettingsStore::Shared().GetInt(QVSettingKeys::kDeviceActiveFlag) == 1; }, 20));
  ASSERT_EQ(Requests(21000), 1u);
  const auto req = server.Requests().front();
  EXPECT_EQ(req.path, "/home/Code");
  protocol::RegisterDeviceWCS msg;
  ASSERT_TRUE(protocol::Decode(req.body, msg));
  // Recomputed from the message's own fields, as the time differs from run to run. With sys "a",
  // regTime 5 and key "k" the digest would be that of "a5k".
  EXPECT_EQ(msg.md5, QVUtils::GetMD5(*msg.sys + std::to_string(msg.regTime) +
                                     QVAppManager::Settings().deviceRegistrationKey));
  EXPECT_EQ(msg.imei, "860000000000001");

  // The second start on this device registers nothing.
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.resVersion = "1"; });
  Launch();
  ASSERT_TRUE(engine::Engine::RunUntil(&AtLogin, 5));
  // Gives a stray registration time to go out. The count stays at 1 over both launches, and
  // nothing pending means none is still on its way.
  engine::Engine::RunFor(1);
  EXPECT_EQ(HttpMgr::m_self->PendingCount(), 0u);
  EXPECT_EQ(Requests(21000), 1u);
}

TEST_F(StartUpTest, FailedCreatePlayerShowsThePopupAndChangesNothing) {
  Launch();
  ASSERT_TRUE(engine::Engine::RunUntil(&AtLogin, 5));
  protocol::ErrSC err;
  err.msg = "name taken";
  // The reply is an error frame with code 3 whose body is an ErrSC, so the client must not read it
  // as a player.
  server.On(1002, ScriptReply::Frames({ScriptFrame::Error(1002, 3, protocol::Encode(err))}));
  HttpMgr::HttpCmdRequest(1002, 0, false);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVPopupWindow::m_self != nullptr; }, 20));
  EXPECT_FALSE(QVAppManager::m_staHadLogined);
  // Id 0 is that of a record no reply has filled.
  EXPECT_EQ(QVPlayer::sharedInstance()->GetId(), 0);
  // As long as the next test allows for the first heartbeat, so the missing 1000 and 1005 requests
  // are not just late.
  engine::Engine::RunFor(30);
  EXPECT_EQ(Requests(1000), 0u);
  EXPECT_EQ(Requests(1005), 0u);
}

TEST_F(StartUpTest, CreatedPlayerIsStoredAndTheHeartbeatRuns) {
  Launch();
  ASSERT_TRUE(engine::Engine::RunUntil(&AtLogin, 5));
  protocol::PlayerSC player;
  player.id = 42;
  player.name = "Tavik";
  player.level = 3;
  player.iconId = "7";
  // The script has to be set before the request is sent, or the server would have no player to
  // answer with.
  server.On(1002, ScriptReply::Frames({ScriptFrame::Ok(1002, protocol::Encode(player))}));
  HttpMgr::HttpCmdRequest(1002, 0, false);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVAppManager::m_staHadLogined; }, 20));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetId(), 42);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetName(), "Tavik");
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Requests(1000) >= 1; }, 30));
  // Request 1005 goes out a single time after the login, whereas 1000 may already have repeated.
  EXPECT_EQ(Requests(1005), 1u);
}

}  // namespace
