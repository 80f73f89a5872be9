// The login scene over loopback against the dev server, driven by taps.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/core/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/login/qv_privacy_window.h"
#include "client/login/qv_login_scene.h"
#include "client/player/qv_app_bridge.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_user_account.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_query_window.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

namespace {

using QVNetworkProtocol::HttpMgr;

class LoginSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    uikit::TouchDriver::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVNetworkProtocol::QVProtocol::SetLoginHooks(QVNetworkProtocol::QVProtocol::DefaultLoginHooks());
    QVLoginWindow::ResetLoginState();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    dir = std::filesystem::temp_directory_path() / ("qv_login_scene_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(engine::SettingsStore::Shared().Open(dir));
    // The player agreed to the privacy terms on an earlier start.
    engine::SettingsStore::Shared().SetInt(QVPrivacyWindow::kPrivacyValKey, 1);
    QVUserAccount::SetCredentialFolder(dir);
    QVUserAccount::DestroyInstance();
    UseSampleData();
    ASSERT_TRUE(dev.Start());
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    if (openInSetUp) OpenScene();
  }
  // The packed sample tables as the data folder, in English.
  static void UseSampleData() {
    QVPlatformDataMgr::DestroyInstance();
    QVConfigLoad::ResetForTests();
    QVLocalization::ResetForTests();
    uikit::Localization::Reset();
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVLocalization::SetLocaleSource([] { return std::optional<std::string>("en_US"); });
  }
  void OpenScene() {
    scene = engine::GameObject::Create("LoginWindow")->AddComponent<QVLoginScene>();
    scene->loginUrl = dev.LoginUrl();
    scene->gameVersion = testkit::DevServer::kGameVersion;
    ASSERT_TRUE(scene->Open());
  }
  void TearDown() override {
    engine::Engine::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVNetworkProtocol::QVProtocol::SetLoginHooks({});
    QVLoginScene::onFirstBattle = nullptr;
    QVLoginScene::quitApplication = nullptr;
    QVLoginScene::openUrl = nullptr;
    QVUserAccount::DestroyInstance();
    QVUserAccount::SetCredentialFolder({});
    QVPrivacyWindow::quitApplication = nullptr;
    QVConfigLoad::ResetForTests();
    QVLocalization::ResetForTests();
    QVPlatformDataMgr::DestroyInstance();
    QVAppManager::ResetForTests();
    uikit::Localization::Reset();
    engine::SettingsStore::Shared().Close();
    std::filesystem::remove_all(dir);
  }
  void Type(const std::string& path, const std::string& text) {
    scene->Find(path)->GetComponent<uikit::UIInput>()->set_value(text);
  }
  void Tap(const std::string& path) { ASSERT_TRUE(uikit::Press(scene->Find(path))) << path; }
  // Runs frames until `done` holds.
  bool FramesUntil(const std::function<bool()>& done) {
    return testkit::PollUntil([&] {
      engine::Engine::RunFrame();
      return done();
    });
  }
  bool Active(const std::string& path) { return scene->Find(path)->activeInHierarchy(); }
  bool Idle() { return HttpMgr::m_self->PendingCount() == 0; }
  void LogIn(const std::string& account, const std::string& password) {
    Type("Camera/LoginPanel/AccountInput", account);
    Type("Camera/LoginPanel/PasswordInput", password);
    Tap("Camera/LoginPanel/ConfirmBtn");
  }
  static bool QueryShown() {
    return QVQueryWindow::m_self && QVQueryWindow::m_self->gameObject()->activeInHierarchy();
  }
  // Runs frames until the query shows the text.
  bool QueryShows(const std::string& text) {
    const bool shown =
        FramesUntil([&] { return QueryShown() && uikit::ShowsText(QVQueryWindow::m_self->gameObject(), text); });
    if (!shown && QVQueryWindow::m_self) ADD_FAILURE() << uikit::DumpTree(QVQueryWindow::m_self->gameObject());
    return shown;
  }
  // Taps the query's single button until it takes the tap (it opens animated).
  bool ConfirmQuery(const std::function<bool()>& after) {
    return FramesUntil([&] {
      if (QueryShown()) uikit::Press(QVQueryWindow::m_self->gameObject()->Find("Camera/OneBtn"));
      return after();
    });
  }

  std::filesystem::path dir;
  testkit::DevServer dev;
  QVLoginScene* scene = nullptr;
  bool openInSetUp = true;
};

TEST_F(LoginSceneTest, NewTrainerCreatesChoosesAStarterAndIsHandedToTheFirstBattle) {
  std::optional<QVLoginScene::FirstBattle> battle;
  QVLoginScene::onFirstBattle = [&](const QVLoginScene::FirstBattle& b) { battle = b; };
  Type("Camera/LoginPanel/AccountInput", "ash");
  Type("Camera/LoginPanel/PasswordInput", "pikapika");
  Tap("Camera/LoginPanel/ConfirmBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  EXPECT_FALSE(Active("Camera/LoginPanel"));
  EXPECT_FALSE(QVLoginWindow::serverName.empty());
  EXPECT_EQ(QVUserAccount::SharedInstance()->GetAccountId(), "ash");

  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton"); }));
  EXPECT_TRUE(QVLoginWindow::m_createPlayer);
  Type("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput", "Red");
  Tap("Camera/PlayerCreatorPanel/Root/GirlBtn");
  Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/ConfirmButton"); }));
  EXPECT_EQ(dev.Account("ash")->gender, 0);
  Tap("Camera/PlayerCreatorPanel/Root/Pet3");  // slot 1
  Tap("Camera/PlayerCreatorPanel/Root/ConfirmButton");
  ASSERT_TRUE(FramesUntil([&] { return battle.has_value(); }));
  EXPECT_EQ(battle->instanceId, QVLoginScene::kFirstBattleInstanceId);
  EXPECT_EQ(dev.Account("ash")->starters, std::vector<int32_t>{1001});  // slot 1 of the starter table
  EXPECT_FALSE(QVLoginWindow::m_createPlayer);
}

TEST_F(LoginSceneTest, ExistingTrainerSkipsTheCreationPanel) {
  bool battle = false;
  QVLoginScene::onFirstBattle = [&](const QVLoginScene::FirstBattle&) { battle = true; };
  LogIn("misty", "staryu");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return !QVNetworkProtocol::QVProtocol::SessionId().empty() && Idle(); }));
  for (int i = 0; i < 10; ++i) engine::Engine::RunFrame();
  EXPECT_FALSE(Active("Camera/PlayerCreatorPanel"));
  EXPECT_FALSE(QVLoginWindow::m_createPlayer);
  EXPECT_FALSE(battle);
  EXPECT_EQ(dev.Account("misty")->userState, 0);
}

TEST_F(LoginSceneTest, AccountErrorMinus1000ShowsNothingAndKeepsThePanel) {
  dev.FailNextAccountLogin(-1000, "logged out");
  LogIn("ash", "pikapika");
  ASSERT_TRUE(FramesUntil([&] { return dev.http().RequestCount() > 0 && Idle(); }));
  for (int i = 0; i < 10; ++i) engine::Engine::RunFrame();
  EXPECT_FALSE(QueryShown());
  EXPECT_TRUE(Active("Camera/LoginPanel"));
  EXPECT_FALSE(Active("Camera/ButtonPanel"));
}

TEST_F(LoginSceneTest, AccountErrorMinus9999AsksAndQuits) {
  int quits = 0;
  QVLoginScene::quitApplication = [&] { ++quits; };
  dev.FailNextAccountLogin(-9999, "This client is banned.");
  LogIn("ash", "pikapika");
  ASSERT_TRUE(QueryShows("This client is banned."));
  EXPECT_TRUE(Active("Camera/LoginPanel"));
  ASSERT_TRUE(ConfirmQuery([&] { return quits > 0; }));
  EXPECT_EQ(quits, 1);
}

TEST_F(LoginSceneTest, OtherAccountErrorsAskAndCloseWithoutQuitting) {
  int quits = 0;
  QVLoginScene::quitApplication = [&] { ++quits; };
  dev.FailNextAccountLogin(3, "Wrong password.");
  LogIn("ash", "nope");
  ASSERT_TRUE(QueryShows("Wrong password."));
  ASSERT_TRUE(ConfirmQuery([] { return !QueryShown(); }));
  EXPECT_EQ(quits, 0);
  // The panel stays for another try, which gets through.
  LogIn("ash", "pikapika");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
}

TEST_F(LoginSceneTest, VersionMismatchOffersTheUpdate) {
  std::string opened;
  QVLoginScene::openUrl = [&](const std::string& url) { opened = url; };
  dev.SetCurrentGameVersion("9.9.9", "https://example.com/qv-9.9.9", "Version 9.9.9 is out.");
  LogIn("ash", "pikapika");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(QueryShows("Version 9.9.9 is out."));
  auto* query = QVQueryWindow::m_self->gameObject();
  EXPECT_TRUE(uikit::ShowsText(query, uikit::Localization::Get("TIP")));
  EXPECT_TRUE(uikit::ShowsText(query, uikit::Localization::Get("UPDATE")));
  ASSERT_TRUE(ConfirmQuery([&] { return !opened.empty(); }));
  EXPECT_EQ(opened, "https://example.com/qv-9.9.9");
  for (const auto& r : dev.http().Requests()) EXPECT_NE(r.id, 1001);  // no game login
}

// With the start-up manager watching every reply, as in the client.
class LoginWithAppManagerTest : public LoginSceneTest {
 protected:
  void SetUp() override {
    LoginSceneTest::SetUp();
    QVAppManager::ResetAppStateForTests();
    QVAppBridge::Install();
    engine::SceneManager::RegisterScene("LoginWindow", [] {});
    auto* mgr = engine::GameObject::Create("AppManager")->AddComponent<QVAppManager>();
    // The scene is open already: the start-up and its waiting window are not wanted.
    mgr->StopCoroutine("CheckIfCanStart");
    QVAppHooks::Get().hideWaitingWindow();
  }
  void TearDown() override {
    LoginSceneTest::TearDown();
    QVAppBridge::Uninstall();
    QVAppManager::ResetAppStateForTests();
  }
  // A new trainer up to the starter choice: logged in, heartbeat running.
  void UpToTheStarter() {
    LogIn("ash", "pikapika");
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
    Tap("Camera/ButtonPanel/StartBtn");
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton"); }));
    Type("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput", "Red");
    Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton");
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/ConfirmButton") && Idle(); }));
    ASSERT_TRUE(QVAppManager::m_staHadLogined);
  }
  // Taps the starter's confirm once the waiting window has gone.
  void Confirm() {
    auto* button = scene->Find("Camera/PlayerCreatorPanel/Root/ConfirmButton");
    ASSERT_TRUE(
        FramesUntil([&] { return uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(button)) == button; }));
    Tap("Camera/PlayerCreatorPanel/Root/ConfirmButton");
  }
};

TEST_F(LoginWithAppManagerTest, ServerStopReturnsToTheLoginScene) {
  bool battle = false;
  QVLoginScene::onFirstBattle = [&](const QVLoginScene::FirstBattle&) { battle = true; };
  UpToTheStarter();
  const int loads = engine::SceneManager::loadedCount();
  dev.StopGameServer(1);
  Confirm();
  ASSERT_TRUE(FramesUntil([&] { return engine::SceneManager::loadedCount() > loads; }));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), QVAppManager::GetLoginWindowSceneName());
  EXPECT_FALSE(QVAppManager::m_staHadLogined);
  EXPECT_FALSE(battle);
}

TEST_F(LoginWithAppManagerTest, SessionExpiryAsksThenReturnsToTheLoginScene) {
  bool battle = false;
  QVLoginScene::onFirstBattle = [&](const QVLoginScene::FirstBattle&) { battle = true; };
  UpToTheStarter();
  const int loads = engine::SceneManager::loadedCount();
  dev.ExpireSessions();
  Confirm();
  ASSERT_TRUE(QueryShows(uikit::Localization::Get("SESSION_EXPIRED")));
  EXPECT_FALSE(QVAppManager::m_staHadLogined);
  ASSERT_TRUE(ConfirmQuery([&] { return engine::SceneManager::loadedCount() > loads; }));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), QVAppManager::GetLoginWindowSceneName());
  EXPECT_FALSE(battle);
}

TEST_F(LoginSceneTest, NamesAreMeasuredInWideAndNarrowUnits) {
  EXPECT_EQ(QVLoginScene::NameWidth("abcdefghijklmnop"), 16);
  EXPECT_EQ(QVLoginScene::NameWidth("\xe5\xa4\xa7\xe5\xa4\xa7"), 4);
}

}  // namespace
