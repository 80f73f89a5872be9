// The player record filled by a login against the local dev server: the
// player reply, the login data (backpack, VIP record, module flags), a
// second backpack the server sends unasked, and a relogin.

#include <gtest/gtest.h>

#include "client/config/qv_config_load.h"
#include "client/core/qv_client_events.h"
#include "client/player/player_test_support.h"
#include "client/app/qv_app_area.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_sdk_settings.h"
#include "client/player/qv_app_bridge.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_red_point.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_area.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/settings/settings_store.h"
#include "testkit/dev_server.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

// Runs the client's login flow against a dev server that the fixture owns. Client state sits in
// singletons and statics that outlive a test object, so Reset runs on both sides of a test.
class PlayerLogin : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    ASSERT_TRUE(dev.Start());
    // The server has to be running before this point, because both addresses are taken from it.
    SdkSettings().defaultDomain = dev.http().Url("");
    HttpMgr::SetCmdUrl(dev.GameUrl());
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Application::set_persistentDataPath(QV_UI_DATA_DIR "/no-data-folder");
    qvui::RegisterLayoutKinds();
    engine::SceneManager::RegisterScene("LoginWindow", [] { engine::GameObject::Create("LoginRoot"); });
    QVUiArea::Install();
    QVAppArea::Install();
    QVAppBridge::Install();
    // The sample level table, as the login's config load reads it.
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    QVUserDataMgr::SharedInstance()->LoadLocalData();
    // The two components come last, when the addresses, data path, table keys and level table are
    // already in place.
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    engine::GameObject::Create("AppManager")->AddComponent<QVAppManager>();
  }
  void TearDown() override {
    Reset();
    // Reset does not touch the data path or the level table, so both are emptied here to keep the
    // sample data out of later tests.
    QVAppManager::mStaDataPath.clear();
    QVUserDataMgr::SharedInstance()->SetLocalData(std::make_shared<LocalDataProto::QVLocalUserData>());
  }
  static void Reset() {
    // This goes first so that no HTTP worker is still running while the singletons below are
    // dropped.
    engine::Engine::Reset();  // stops the HTTP workers
    events::Messenger::Reset();
    QVAppBridge::Uninstall();
    QVAppArea::Uninstall();
    QVUiArea::Uninstall();
    QVAppManager::ResetForTests();
    QVAppManager::ResetAppStateForTests();
    QVProtocol::Reset();
    SdkSettings() = QVSdkSettings{};
    sdk::ChannelSdk::Shared().Reset();
    QVAndroidSdkMgr::ResetSdkState();
    QVPlatformDataMgr::DestroyInstance();
    QVPlayer::Destroy();
    QVFunctionOpen::ResetForTests();
    engine::SettingsStore::Shared().DeleteAll();
  }

  size_t Requests(int32_t id) {
    size_t n = 0;
    // The comparison adds 1 for a matching request and 0 for another.
    for (const auto& r : dev.http().Requests()) n += r.id == id;
    return n;
  }
  // The argument is a running total of 1005 requests since the server started, not a number of new
  // ones, which is why the test passes 1, 2 and then 3. An empty pending queue shows the replies
  // are in, and non-zero gold shows that a backpack reached the record.
  bool WaitForPlayerData(size_t asked) {
    return engine::Engine::RunUntil(
        [&] { return Requests(1005) >= asked && HttpMgr::m_self->PendingCount() == 0 &&
                     QVPlayer::sharedInstance()->GetGold() != 0; },
        20);
  }
  // The same values must hold after each backpack: had a second one been added on top, gold would
  // read 2000 and experience 80. VIP level 0 also proves the VIP record arrived, since a fresh
  // record reports -1.
  static void ExpectServerValues() {
    const QVPlayer& p = *QVPlayer::sharedInstance();
    EXPECT_EQ(p.GetName(), "Quenra");
    EXPECT_EQ(p.GetLv(), 12);
    EXPECT_EQ(p.GetGuildName(), "Tidewardens");
    EXPECT_EQ(p.GetGold(), 1000);
    EXPECT_EQ(p.GetCrystal(), 100);
    EXPECT_EQ(p.GetCurrExp(), 40);
    EXPECT_EQ(p.GetCityOre(), 300);
    EXPECT_EQ(p.GetVipLv(), 0);
  }

  testkit::DevServer dev;
};

TEST_F(PlayerLogin, LoginDataFillsTheRecordAndASecondBackpackDoesNotAddUp) {
  protocol::GetModuleInfoSC modules;
  // A flag of 1 closes the achievement module, while the daily tasks, left unset, stay open. It is
  // set before the login because the flags arrive with the login data.
  modules.achievement = 1;
  dev.SetModules("quenra", modules);
  protocol::LoginCS login = player_test::GameLoginRequest(player_test::AccountCode(dev, "quenra", "not-a-real-pw-2"));
  HttpMgr::HttpCmdRequest(1001, login, false);
  ASSERT_TRUE(WaitForPlayerData(1));
  ExpectServerValues();
  EXPECT_FALSE(QVFunctionOpen::GetInstance()->IsFunctionOpen(QVFunctionOpen::E_ACHTASK));
  EXPECT_TRUE(QVFunctionOpen::GetInstance()->IsFunctionOpen(QVFunctionOpen::E_DAYTASK));

  // The server sends the whole backpack again.
  HttpMgr::HttpCmdRequest(1005, 0, false);
  // Gold is already non-zero here, so this wait rests on the second request and the empty queue.
  ASSERT_TRUE(WaitForPlayerData(2));
  ExpectServerValues();

  // A relogin drops the record; the player reply and the login data refill it.
  protocol::ReloginCS relogin;
  relogin.account = login.account;
  HttpMgr::HttpCmdRequest(1004, relogin, false);
  // The test itself sends no third 1005; the relogin has to cause it.
  ASSERT_TRUE(WaitForPlayerData(3));
  ExpectServerValues();

  // Back at the login window the record and the red dots are dropped; the
  // module flags wait for the next login's.
  QVRedPoint::Register("taskIcon", "taskIcon", true);
  // The list is filled by hand so that finding it empty below shows the session end cleared it.
  QVFunctionOpen::GetInstance()->m_functionIdList = {3};
  QVClientEvents::RaiseSessionEnded();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 0);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetName(), "PlayerXX");
  EXPECT_FALSE(QVRedPoint::checkEnable("taskIcon"));
  EXPECT_TRUE(QVFunctionOpen::GetInstance()->m_functionIdList.empty());
  // Still closed by the flag of the first login, which the session end leaves in place.
  EXPECT_FALSE(QVFunctionOpen::GetInstance()->IsFunctionOpen(QVFunctionOpen::E_ACHTASK));
}

}  // namespace
