// The login scene over loopback against the dev server, driven by taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/core/qv_client_events.h"
#include "client/ui/qv_waiting_window.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/app/qv_app_area.h"
#include "client/app/qv_app_manager.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_name_random.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_avatar_mgr.h"
#include "testkit/fake_providers.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_window_services.h"
#include "client/ui/qv_typewriter_effect.h"
#include "client/login/qv_privacy_window.h"
#include "client/login/qv_server_select.h"
#include "client/login/qv_login_labels.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"
#include "client/app/qv_res_unpack.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/player/qv_app_bridge.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_area.h"
#include "platform/sdk/channel_sdk.h"
#include "testkit/inner_res_package.h"
#include "client/login/qv_login_scene.h"
#include "client/login/qv_login_servers.h"
#include "client/player/qv_app_bridge.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_user_account.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "client/core/qv_utils.h"
#include "platform/engine/camera.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_server.h"
#include "testkit/dev_server_options.h"
#include "testkit/poll.h"

namespace {

// Records the first battle the login starts.
struct FirstBattleHeard : QVClientEvents {
  FirstBattleHeard() { QVClientEvents::Add(this); }
  ~FirstBattleHeard() override { QVClientEvents::Remove(this); }
  void FirstBattleChosen(const QVFirstBattleStart& start) override { battle = start; }
  std::optional<QVFirstBattleStart> battle;
};

using QVNetworkProtocol::HttpMgr;

class LoginSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    uikit::TouchDriver::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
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
    if (!openInSetUp) return;
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    OpenScene();
  }
  // The packed sample tables as the data folder, in English.
  static void UseSampleData() {
    QVPlatformDataMgr::DestroyInstance();
    QVConfigLoad::ResetForTests();
    QVLocalization::ResetForTests();
    uikit::Localization::Reset();
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    QVFileUtils::SetTableKeys(QVTableKeys());  // the platform's locale is en_US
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
    QVUIDataMgr::Instance()->ResetForTests();
    QVUserAccount::DestroyInstance();
    QVUserAccount::SetCredentialFolder({});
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
  FirstBattleHeard heard;
  std::optional<QVFirstBattleStart>& battle = heard.battle;
  Type("Camera/LoginPanel/AccountInput", "tavik");
  Type("Camera/LoginPanel/PasswordInput", "not-a-real-pw-1");
  Tap("Camera/LoginPanel/ConfirmBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  EXPECT_FALSE(Active("Camera/LoginPanel"));
  EXPECT_FALSE(QVLoginWindow::serverName.empty());
  EXPECT_EQ(QVUserAccount::SharedInstance()->GetAccountId(), "tavik");

  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton"); }));
  EXPECT_TRUE(QVLoginWindow::m_createPlayer);
  Type("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput", "Corvell");
  Tap("Camera/PlayerCreatorPanel/Root/GirlBtn");
  Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/ConfirmButton"); }));
  engine::Engine::RunFor(0.8f);  // a ball shows its creature 0.7 s after it opens
  EXPECT_EQ(dev.Account("tavik")->gender, 0);
  // Each ball's button reads as its starter.
  EXPECT_TRUE(uikit::ShowsText(scene->Find("Camera/PlayerCreatorPanel/Root/Pet3"), "Emberkit"));
  EXPECT_FALSE(uikit::ShowsText(scene->Find("Camera/PlayerCreatorPanel/Root/Pet1"), "Emberkit"));
  Tap("Camera/PlayerCreatorPanel/Root/Pet3");  // slot 1
  engine::Engine::RunFor(0.8f);  // a ball shows its creature 0.7 s after it opens
  Tap("Camera/PlayerCreatorPanel/Root/ConfirmButton");
  ASSERT_TRUE(FramesUntil([&] { return battle.has_value(); }));
  EXPECT_EQ(battle->instanceId, QVLoginScene::kFirstBattleInstanceId);
  EXPECT_EQ(dev.Account("tavik")->starters, std::vector<int32_t>{1001});  // slot 1 of the starter table
  EXPECT_FALSE(QVLoginWindow::m_createPlayer);
}

TEST_F(LoginSceneTest, ExistingTrainerSkipsTheCreationPanel) {
  FirstBattleHeard heard;
  LogIn("quenra", "not-a-real-pw-2");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return !QVNetworkProtocol::QVProtocol::SessionId().empty() && Idle(); }));
  for (int i = 0; i < 10; ++i) engine::Engine::RunFrame();
  EXPECT_FALSE(Active("Camera/PlayerCreatorPanel"));
  EXPECT_FALSE(QVLoginWindow::m_createPlayer);
  EXPECT_FALSE(heard.battle);
  EXPECT_EQ(dev.Account("quenra")->userState, 0);
}

TEST_F(LoginSceneTest, TheWindowGoesWithTheScene) {
  // The window survives scene loads as an overlay; its buttons call the scene,
  // so once the scene is gone no button may be left to tap.
  engine::Handle<engine::GameObject> window = scene->window();
  ASSERT_TRUE(window);
  engine::Destroy(scene->gameObject());
  engine::Engine::RunFrame();
  EXPECT_FALSE(window);
  EXPECT_EQ(engine::GameObject::FindInScene("LoginWindow(Clone)"), nullptr);
}

TEST_F(LoginSceneTest, AccountErrorMinus1000ShowsNothingAndKeepsThePanel) {
  dev.FailNextAccountLogin(-1000, "logged out");
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return dev.http().RequestCount() > 0 && Idle(); }));
  for (int i = 0; i < 10; ++i) engine::Engine::RunFrame();
  EXPECT_FALSE(QueryShown());
  EXPECT_TRUE(Active("Camera/LoginPanel"));
  EXPECT_FALSE(Active("Camera/ButtonPanel"));
}

TEST_F(LoginSceneTest, AccountErrorMinus9999AsksAndQuits) {
  dev.FailNextAccountLogin(-9999, "This client is banned.");
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(QueryShows("This client is banned."));
  EXPECT_TRUE(Active("Camera/LoginPanel"));
  EXPECT_FALSE(engine::Application::isQuitting());
  ASSERT_TRUE(ConfirmQuery([] { return engine::Application::isQuitting(); }));
}

// The account server's error text shows as written: its brackets start no
// colour.
TEST_F(LoginSceneTest, AnAccountErrorTextShowsAsWritten) {
  dev.FailNextAccountLogin(3, "[ff0000]Wrong[-] password.");
  LogIn("tavik", "nope");
  EXPECT_TRUE(QueryShows("[ff0000]Wrong[-] password."));
}

TEST_F(LoginSceneTest, OtherAccountErrorsAskAndCloseWithoutQuitting) {
  dev.FailNextAccountLogin(3, "Wrong password.");
  LogIn("tavik", "nope");
  ASSERT_TRUE(QueryShows("Wrong password."));
  ASSERT_TRUE(ConfirmQuery([] { return !QueryShown(); }));
  EXPECT_FALSE(engine::Application::isQuitting());
  // The panel stays for another try, which gets through.
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
}

TEST_F(LoginSceneTest, VersionMismatchOffersTheUpdate) {
  engine::LogCapture log;
  dev.SetCurrentGameVersion("9.9.9", "https://example.com/qv-9.9.9", "Version 9.9.9 is out.");
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(QueryShows("Version 9.9.9 is out."));
  auto* query = QVQueryWindow::m_self->gameObject();
  EXPECT_TRUE(uikit::ShowsText(query, uikit::Localization::Get("TIP")));
  EXPECT_TRUE(uikit::ShowsText(query, uikit::Localization::Get("UPDATE")));
  EXPECT_FALSE(log.Contains("OpenWebview"));
  ASSERT_TRUE(ConfirmQuery([&] { return log.Contains("OpenWebview"); }));
  EXPECT_TRUE(log.Contains("OpenWebview , url = https://example.com/qv-9.9.9"));
  for (const auto& r : dev.http().Requests()) EXPECT_NE(r.id, 1001);  // no game login
}

// The standalone dev server as its command line sets it up, and a client of
// this build on its own game version: without --version the server calls
// that version current and the new trainer goes on to the creation; another
// version sends him to the update instead.
struct StandaloneCase {
  std::vector<std::string> args;
  bool offersUpdate;
};

class StandaloneServerLoginTest : public LoginSceneTest, public testing::WithParamInterface<StandaloneCase> {
 protected:
  StandaloneServerLoginTest() { openInSetUp = false; }
};

TEST_P(StandaloneServerLoginTest, TheClientOfThisBuildIsCurrentUnlessAnotherVersionIsGiven) {
  const std::optional<testkit::DevServerOptions> options = testkit::ReadDevServerOptions(GetParam().args);
  ASSERT_TRUE(options);
  testkit::ApplyDevServerOptions(dev, *options);
  engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
  scene = engine::GameObject::Create("LoginWindow")->AddComponent<QVLoginScene>();
  scene->loginUrl = dev.LoginUrl();  // the game version left to the client's own
  ASSERT_TRUE(scene->Open());
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  Tap("Camera/ButtonPanel/StartBtn");
  if (GetParam().offersUpdate) {
    ASSERT_TRUE(QueryShows(uikit::Localization::Get("UPDATE")));
    for (const auto& r : dev.http().Requests()) EXPECT_NE(r.id, 1001);  // no game login
  } else {
    EXPECT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton"); }))
        << (QueryShown() ? "the update is offered" : "no creation panel");
    EXPECT_FALSE(QueryShown());
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, StandaloneServerLoginTest,
                         testing::Values(StandaloneCase{{}, false}, StandaloneCase{{"--data", testkit::DevServer::DefaultDataDir()}, false},
                                         StandaloneCase{{"--version", "9.9.9"}, true}));

TEST(StandaloneServerOptions, AnUnknownOrIncompleteArgumentIsRefused) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--port", "80"}, {"--version"}, {"--data"}, {"--version", ""},
                                             {"--clock", "24:00"}, {"--clock", "13"}, {"--clock", "13:60"},
                                             {"--clock", "13:05x"}})
    EXPECT_FALSE(testkit::ReadDevServerOptions(args)) << args.front() << " " << (args.size() > 1 ? args[1] : "");
}

// A time of day reads as minutes into the day; "24:00" only as a span's end.
TEST(StandaloneServerOptions, ATimeOfDayReadsAsMinutesIntoTheDay) {
  EXPECT_EQ(testkit::ReadTimeOfDay(" 13:05 "), 13 * 60 + 5);
  EXPECT_EQ(testkit::ReadTimeOfDay("24:00", true), 24 * 60);
  for (const char* bad : {"24:00", "13:05x", "13", "7:60", "-1:00"}) EXPECT_FALSE(testkit::ReadTimeOfDay(bad)) << bad;
  EXPECT_FALSE(testkit::ReadTimeOfDay("24:01", true));
}

// The server's clock starts at the given time of its day (GMT+8, the city
// clock's zone) and runs on from there.
TEST(StandaloneServerOptions, TheClockStartsAtTheGivenTimeOfDay) {
  const auto options = testkit::ReadDevServerOptions({"--clock", "13:05"});
  ASSERT_TRUE(options);
  testkit::DevServer dev;
  const int64_t before = dev.DateMs();
  testkit::ApplyDevServerOptions(dev, *options);
  constexpr int64_t kDay = 24 * 3600 * 1000;
  const int64_t now = dev.DateMs();
  EXPECT_EQ((now - testkit::DevLedger::DayStartMs(testkit::DevLedger::DayOf(now))) / 60000, 13 * 60 + 5);
  EXPECT_GE(dev.DateMs(), before);
  EXPECT_LT(dev.DateMs() - before, kDay);
}

// With the start-up manager watching every reply, as in the client.
class LoginWithAppManagerTest : public LoginSceneTest {
 protected:
  void SetUp() override {
    LoginSceneTest::SetUp();
    QVAppManager::ResetAppStateForTests();
    QVUiArea::Install();
    QVAppArea::Install();
    QVAppBridge::Install();
    engine::SceneManager::RegisterScene("LoginWindow", [] {});
    auto* mgr = engine::GameObject::Create("AppManager")->AddComponent<QVAppManager>();
    // The scene is open already: the start-up and its waiting window are not wanted.
    mgr->StopCoroutine("CheckIfCanStart");
    QVWindowServices::Get().HideWaitingWindow();
  }
  void TearDown() override {
    LoginSceneTest::TearDown();
    QVAppBridge::Uninstall();
    QVAppArea::Uninstall();
    QVUiArea::Uninstall();
    QVAppManager::ResetAppStateForTests();
  }
  // A new trainer up to the starter choice: logged in, heartbeat running.
  void UpToTheStarter() {
    LogIn("tavik", "not-a-real-pw-1");
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
    Tap("Camera/ButtonPanel/StartBtn");
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton"); }));
    Type("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput", "Corvell");
    Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton");
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/ConfirmButton") && Idle(); }));
  engine::Engine::RunFor(0.8f);  // a ball shows its creature 0.7 s after it opens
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
  FirstBattleHeard heard;
  UpToTheStarter();
  const int loads = engine::SceneManager::loadedCount();
  dev.StopGameServer(1);
  Confirm();
  ASSERT_TRUE(FramesUntil([&] { return engine::SceneManager::loadedCount() > loads; }));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), QVAppManager::GetLoginWindowSceneName());
  EXPECT_FALSE(QVAppManager::m_staHadLogined);
  EXPECT_FALSE(heard.battle);
}

TEST_F(LoginWithAppManagerTest, SessionExpiryAsksThenReturnsToTheLoginScene) {
  FirstBattleHeard heard;
  UpToTheStarter();
  const int loads = engine::SceneManager::loadedCount();
  dev.ExpireSessions();
  Confirm();
  ASSERT_TRUE(QueryShows(uikit::Localization::Get("SESSION_EXPIRED")));
  EXPECT_FALSE(QVAppManager::m_staHadLogined);
  ASSERT_TRUE(ConfirmQuery([&] { return engine::SceneManager::loadedCount() > loads; }));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), QVAppManager::GetLoginWindowSceneName());
  EXPECT_FALSE(heard.battle);
}

TEST_F(LoginSceneTest, NamesAreMeasuredInWideAndNarrowUnits) {
  EXPECT_EQ(QVLoginScene::NameWidth("abcdefghijklmnop"), 16);
  EXPECT_EQ(QVLoginScene::NameWidth("\xe5\xa4\xa7\xe5\xa4\xa7"), 4);
}

}  // namespace

namespace {

size_t RequestsOf(testkit::DevServer& dev, int32_t id) {
  size_t n = 0;
  for (const auto& r : dev.http().Requests()) n += r.id == id;
  return n;
}

std::string LabelText(engine::GameObject* go) {
  auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
  return label ? label->text() : std::string();
}

// A phone with the channel's SDK accounts: the stand-in SDK logs the player in.
class LoginSdkTest : public LoginSceneTest {
 protected:
  void SetUp() override {
    openInSetUp = false;
    LoginSceneTest::SetUp();
    sdk::ChannelSdk::Shared().Reset();
    QVAndroidSdkMgr::ResetSdkState();
    QVSdkMgr::m_staAdultState = "-1";
    engine::Application::set_platform(engine::RuntimePlatform::Android);
    // The packaged resources of this version are unpacked already.
    engine::SettingsStore::Shared().SetString(QVUnzipInnerResource::kUnzipInnerResVerKey,
                                              testkit::DevServer::kGameVersion);
    QVPlatformDataMgr::SharedInstance()->ParseConfig(
        "name = uc\nid = 1001\n3rdUserSystem = true\nshowCustomServer = false\nsetAccessToken = false\n"
        "submitDataWhenLogout = false\ndomain = " + dev.http().Url("") + "\nshowPrivacy = false\n");
    sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) {
      s.adultState = "1";
      s.answers["GetUid"] = "u 42&x=1";  // travels URL-encoded
      s.answers["GetChannelId"] = "ch/7";
    });
    engine::SceneManager::RegisterScene("LoginWindow", [] {});
    engine::SceneManager::LoadScene("LoginWindow");
    engine::Engine::RunFrame();
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    engine::GameObject::Create("SdkBridge")->AddComponent<QVSdkCallbackPump>();
  }
  void TearDown() override {
    LoginSceneTest::TearDown();
    sdk::ChannelSdk::Shared().Reset();
    QVAndroidSdkMgr::ResetSdkState();
    QVSdkMgr::m_staAdultState = "-1";
  }
  static size_t SdkCalls(const char* method) { return sdk::ChannelSdk::Shared().CountCalls(method); }
};

TEST_F(LoginSdkTest, NewPlayerLogsInThroughTheSdkAndGetsTheStarterTable) {
  OpenScene();
  EXPECT_TRUE(Active("Camera/ButtonPanel"));  // SDK accounts: no login panel
  EXPECT_FALSE(Active("Camera/LoginPanel"));
  ASSERT_TRUE(FramesUntil([&] { return !QVLoginWindow::serverName.empty() && Idle(); }));
  EXPECT_EQ(SdkCalls("Login"), 1u);
  // The SDK's texts travel URL-encoded in ext and arrive intact.
  std::string rawExt;
  for (const auto& r : dev.http().Requests()) {
    protocol::LoginWCS req;
    if (r.id == 10002 && protocol::Decode(r.body, req)) rawExt = req.ext.value_or("");
  }
  EXPECT_EQ(rawExt, "pt=uc&sid=u%2042%26x%3D1&subPt=ch%2F7&adult=1");
  const auto ext = dev.LastLoginExt();
  EXPECT_EQ(ext.at("sid"), "u 42&x=1");
  EXPECT_EQ(ext.at("subPt"), "ch/7");
  EXPECT_TRUE(QVAndroidSdkMgr::IsLogined());
  ASSERT_TRUE(QVAndroidSdkMgr::m_staAccessToken.has_value());
  EXPECT_EQ(QVAndroidSdkMgr::m_staAccessToken->rfind("dev-token-", 0), 0u);
  // The review server is never listed outside review mode.
  for (const auto& server : QVLoginWindow::m_staServerList) EXPECT_NE(server.srvId, 10000);

  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton"); }));
  Type("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput", "Gold");
  Tap("Camera/PlayerCreatorPanel/Root/GirlBtn");
  EXPECT_EQ(scene->modelName(), QVLoginScene::Settings().girlModelName);
  Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/ConfirmButton"); }));
  engine::Engine::RunFor(0.8f);  // a ball shows its creature 0.7 s after it opens
  EXPECT_EQ(SdkCalls("CreateRole"), 1u);
  // Slot 2 opens first: the second row of the starter table.
  EXPECT_EQ(scene->chosenCard(), 1004);
  EXPECT_EQ(LabelText(scene->Find("Camera/PlayerCreatorPanel/Root/SelectPet/Des2/Title")), "Tidepup");
  EXPECT_EQ(LabelText(scene->Find("Camera/PlayerCreatorPanel/Root/SelectPet/Des2/Des")),
            "It splashes along the shore and blows bubbles to greet newcomers.");
  Tap("Camera/PlayerCreatorPanel/Root/Pet1");  // slot 3
  engine::Engine::RunFor(0.8f);  // a ball shows its creature 0.7 s after it opens
  EXPECT_EQ(scene->chosenCard(), 1005);
  EXPECT_EQ(LabelText(scene->Find("Camera/PlayerCreatorPanel/Root/SelectPet/Des2/Title")), "Sproutle");
  // Two elements: each badge carries its element's name.
  EXPECT_EQ(LabelText(scene->Find("Camera/PlayerCreatorPanel/Root/SelectPet/Des1/Texture/SxBg1/Label")), "Grass");
}

TEST_F(LoginSdkTest, ExistingPlayerOfTheChannelGoesStraightToTheGame) {
  dev.AddAccount({"uc:u 42&x=1", "", 0, 0, 0, "Silver", 20, 1, {1004}});
  OpenScene();
  ASSERT_TRUE(FramesUntil([&] { return !QVLoginWindow::serverName.empty() && Idle(); }));
  EXPECT_TRUE(QVLoginWindow::m_staIsOldAccount);
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return !QVNetworkProtocol::QVProtocol::SessionId().empty() && Idle(); }));
  for (int i = 0; i < 10; ++i) engine::Engine::RunFrame();
  EXPECT_FALSE(Active("Camera/PlayerCreatorPanel"));
}

TEST_F(LoginSdkTest, FailedSdkLoginSendsNothingAndTheStartButtonTriesAgain) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.login = sdk::LoginOutcome::Failure; });
  OpenScene();
  for (int i = 0; i < 20; ++i) engine::Engine::RunFrame();
  EXPECT_EQ(SdkCalls("Login"), 1u);
  EXPECT_EQ(RequestsOf(dev, 10002), 0u);
  EXPECT_FALSE(QVAndroidSdkMgr::IsLogined());

  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.login = sdk::LoginOutcome::Success; });
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return !QVLoginWindow::serverName.empty() && Idle(); }));
  EXPECT_EQ(SdkCalls("Login"), 2u);
  EXPECT_EQ(RequestsOf(dev, 16001), 0u);  // the tap logged in; the next one checks the version
}

// The store channel's sign-in is never started by the client: the player
// starts it with the scene's sign-in button, which goes once he is signed in.
TEST_F(LoginSdkTest, OnTheStoreChannelTheSignInButtonStartsTheSdkLogin) {
  QVPlatformDataMgr::SharedInstance()->ParseConfig(
      "name = uc\nid = 1002\n3rdUserSystem = true\nshowCustomServer = false\nsetAccessToken = false\n"
      "submitDataWhenLogout = false\ndomain = " + dev.http().Url("") + "\nshowPrivacy = false\n");
  OpenScene();
  for (int i = 0; i < 20; ++i) engine::Engine::RunFrame();
  EXPECT_EQ(SdkCalls("Login"), 0u);
  EXPECT_EQ(RequestsOf(dev, 10002), 0u);
  ASSERT_TRUE(Active("Camera/ButtonPanel/SdkLoginBtn"));
  EXPECT_EQ(LabelText(scene->Find("Camera/ButtonPanel/SdkLoginBtn/Label")), "Sign in with the store account");

  Tap("Camera/ButtonPanel/SdkLoginBtn");
  ASSERT_TRUE(FramesUntil([&] { return !QVLoginWindow::serverName.empty() && Idle(); }));
  EXPECT_EQ(SdkCalls("Login"), 1u);
  EXPECT_EQ(RequestsOf(dev, 10002), 1u);
  EXPECT_TRUE(QVAndroidSdkMgr::IsLogined());
  EXPECT_FALSE(Active("Camera/ButtonPanel/SdkLoginBtn"));
  EXPECT_TRUE(Active("Camera/ButtonPanel/StartBtn"));
}

TEST_F(LoginSdkTest, OffTheStoreChannelNoSignInButtonShows) {
  OpenScene();
  ASSERT_TRUE(FramesUntil([&] { return !QVLoginWindow::serverName.empty() && Idle(); }));
  EXPECT_FALSE(Active("Camera/ButtonPanel/SdkLoginBtn"));
}

TEST_F(LoginSdkTest, AccountErrorMinus1000LogsTheSdkOutAndReturnsToTheLoginScene) {
  dev.FailNextAccountLogin(-1000, "The channel login expired.");
  const int loads = engine::SceneManager::loadedCount();
  OpenScene();
  ASSERT_TRUE(FramesUntil([&] { return SdkCalls("Logout") == 1 && engine::SceneManager::loadedCount() > loads; }));
  EXPECT_FALSE(QVAndroidSdkMgr::IsLogined());
  EXPECT_FALSE(QueryShown());
}

TEST_F(LoginSceneTest, ServerListRefreshesEvery30SecondsButNotDuringCreation) {
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  const size_t before = RequestsOf(dev, 10001);
  engine::Engine::RunFor(30);
  ASSERT_TRUE(FramesUntil([&] { return RequestsOf(dev, 10001) > before && Idle(); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton") && Idle(); }));
  const size_t during = RequestsOf(dev, 10001);
  engine::Engine::RunFor(65);
  for (int i = 0; i < 10; ++i) engine::Engine::RunFrame();
  EXPECT_EQ(RequestsOf(dev, 10001), during);
}

TEST_F(LoginSceneTest, ServerChooserShowsRolesSectionsAndRefusesAServerUnderMaintenance) {
  LogIn("quenra", "not-a-real-pw-2");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  Tap("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Sprite");
  auto* win = qvServerSelect::m_self->window();
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(uikit::ShowsText(win, "Last played: 1· Mossgate"));
  // Quenra has a role: the role list shows, with her level.
  EXPECT_TRUE(win->Find("ActivityShow/qvServerSelect/2")->activeSelf());
  EXPECT_TRUE(uikit::ShowsText(win, "Quenra"));
  EXPECT_TRUE(uikit::ShowsText(win, "Lv.12"));
  // Three sections; the last lists Brassholm, the second Flintmere.
  Tap("Camera/ButtonPanel/QVServerSelect/ActivityList/QVScrollViewVertical/Grid/3");
  EXPECT_TRUE(uikit::ShowsText(win, "Brassholm"));
  EXPECT_FALSE(uikit::ShowsText(win, "Review"));
  Tap("Camera/ButtonPanel/QVServerSelect/ActivityList/QVScrollViewVertical/Grid/2");
  Tap("Camera/ButtonPanel/QVServerSelect/ActivityShow/qvServerList/QVScrollViewVertical/Grid/2");  // Flintmere
  ASSERT_TRUE(QueryShows("Flintmere is under maintenance until 18:00."));
  EXPECT_EQ(QVLoginWindow::m_currSelectedServerInfo->srvId, 1);
  ASSERT_TRUE(ConfirmQuery([] { return !QueryShown(); }));
  Tap("Camera/ButtonPanel/QVServerSelect/ActivityShow/qvServerSelect/Pos/3");  // recommended Brassholm
  EXPECT_EQ(QVLoginWindow::m_currSelectedServerInfo->srvId, 3);
  EXPECT_EQ(QVLoginWindow::serverName, "Brassholm");
  EXPECT_FALSE(win->activeSelf());
  EXPECT_EQ(LabelText(scene->Find("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Label")), "Brassholm (popular)");
  // Opening again shows the same window; closing destroys it.
  Tap("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Sprite");
  EXPECT_EQ(qvServerSelect::m_self->window(), win);
  EXPECT_TRUE(win->activeSelf());
  Tap("Camera/ButtonPanel/QVServerSelect/CloseButton");
  EXPECT_EQ(qvServerSelect::m_self->window(), nullptr);
}

// The picker's opener says what it opens; its section tabs read as one
// choice: the section whose servers show is the one on, and a tap on
// another moves the choice there.
TEST_F(LoginSceneTest, TheServerPickersOpenerIsWordedAndOneSectionTabIsOn) {
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  EXPECT_EQ(LabelText(scene->Find("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Sprite/Label")), "Choose a server");
  Tap("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Sprite");
  const std::string tabs = "Camera/ButtonPanel/QVServerSelect/ActivityList/QVScrollViewVertical/Grid/";
  auto on = [&](const char* section) { return scene->Find(tabs + section)->GetComponent<uikit::UIToggle>()->value(); };
  // No role of his yet: the last section's servers show, and its tab is on.
  EXPECT_TRUE(uikit::ShowsText(qvServerSelect::m_self->window(), "Brassholm"));
  EXPECT_TRUE(on("3"));
  EXPECT_FALSE(on("1"));
  Tap(tabs + "1");
  EXPECT_TRUE(on("1"));
  EXPECT_FALSE(on("3"));
  Tap(tabs + "1");  // the tab on stays on
  EXPECT_TRUE(on("1"));
}

// The server the player picked stays picked through the 30 s refreshes,
// with what the refreshed list says of it: the label and the name the PvP
// boards read follow it, not the list's default.
TEST_F(LoginSceneTest, APickedServerStaysPickedThroughARefreshWithItsNewState) {
  LogIn("quenra", "not-a-real-pw-2");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  Tap("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Sprite");
  Tap("Camera/ButtonPanel/QVServerSelect/ActivityShow/qvServerSelect/Pos/3");  // recommended Brassholm
  ASSERT_EQ(QVLoginWindow::serverName, "Brassholm");
  dev.SetServerState(3, 1);
  const size_t before = RequestsOf(dev, 10001);
  engine::Engine::RunFor(30);
  ASSERT_TRUE(FramesUntil([&] { return RequestsOf(dev, 10001) > before && Idle(); }));
  ASSERT_TRUE(QVLoginWindow::m_currSelectedServerInfo);
  EXPECT_EQ(QVLoginWindow::m_currSelectedServerInfo->srvId, 3);
  EXPECT_EQ(QVLoginWindow::m_currSelectedServerInfo->state, 1);
  EXPECT_EQ(QVLoginWindow::serverName, "Brassholm");
  EXPECT_EQ(LabelText(scene->Find("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Label")), "Brassholm (open)");
}

// A registration is logged in by the account server's own reply: the client
// sends no login of its own, and keeps the registered account for next time.
TEST_F(LoginSceneTest, ARegistrationIsLoggedInByTheServersReplyAlone) {
  Tap("Camera/LoginPanel/RegisterBtn");
  Type("Camera/RegisterPanel/AccountInput", "orrin");
  Type("Camera/RegisterPanel/PasswordInput", "not-a-real-pw-9");
  Type("Camera/RegisterPanel/ConfirmInput", "not-a-real-pw-9");
  Tap("Camera/RegisterPanel/ConfirmBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(RequestsOf(dev, 10007), 1u);
  EXPECT_EQ(RequestsOf(dev, 10002), 0u);
  EXPECT_EQ(QVUserAccount::SharedInstance()->GetAccountId(), "orrin");
  EXPECT_EQ(QVLoginWindow::accountName, "orrin");
}

// A section name from the server shows as written: its brackets are no colour.
TEST_F(LoginSceneTest, ASectionNameFromTheServerShowsAsWritten) {
  LogIn("quenra", "not-a-real-pw-2");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  auto* select = scene->Find("Camera/ButtonPanel")->GetComponent<qvServerSelect>();
  ASSERT_NE(select, nullptr);
  ASSERT_FALSE(select->m_QVServerData.empty());
  select->m_QVServerData[0].name = "[ff0000]North[-]reach";
  Tap("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Sprite");
  engine::GameObject* name = scene->Find("Camera/ButtonPanel/QVServerSelect/ActivityList/QVScrollViewVertical/Grid/1/Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetComponent<uikit::UILabel>()->plainText(), "[ff0000]North[-]reach (Recommended)");
}

// The chosen server's label takes the colour of its state; a state without
// one keeps the label's own colour.
TEST(ChosenServerLabel, TakesTheColourOfTheServersState) {
  engine::Engine::Reset();
  engine::GameObject* go = engine::GameObject::Create("ServerLabel");
  auto* label = go->AddComponent<uikit::UILabel>();
  const struct {
    int32_t state;
    uikit::Color colour;
  } rows[] = {
      {1, uikit::Color::FromBytes(119, 255, 81)}, {2, uikit::Color::FromBytes(170, 170, 170)},
      {3, uikit::Color::FromBytes(119, 255, 81)}, {4, uikit::Color::FromBytes(255, 32, 63)},
      {7, uikit::Color::FromBytes(255, 32, 63)},  // unchanged from the row before
  };
  for (const auto& row : rows) {
    protocol::ServerItem server;
    server.srvId = 5;
    server.srvName = "Mossgate";
    server.state = row.state;
    ShowChosenServer(go, server, true);
    EXPECT_EQ(label->plainText().rfind("Mossgate", 0), 0u) << "state " << row.state;
    EXPECT_NEAR(label->color.r, row.colour.r, 1e-3) << "state " << row.state;
    EXPECT_NEAR(label->color.g, row.colour.g, 1e-3) << "state " << row.state;
    EXPECT_NEAR(label->color.b, row.colour.b, 1e-3) << "state " << row.state;
  }
  QVLoginWindow::ResetLoginState();
  engine::Engine::Reset();
}

// A maintenance text from the server shows as written in its dialog.
TEST_F(LoginSceneTest, AMaintenanceTextFromTheServerShowsAsWritten) {
  LogIn("quenra", "not-a-real-pw-2");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  auto* select = scene->Find("Camera/ButtonPanel")->GetComponent<qvServerSelect>();
  ASSERT_NE(select, nullptr);
  bool changed = false;
  for (protocol::ServerItem& s : select->m_QVServerSelectData)
    if (s.srvId == 2) {
      s.maintainText = "[ff0000]Back[-] at six";
      changed = true;
    }
  ASSERT_TRUE(changed) << "no server 2 in the list";
  Tap("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Sprite");
  Tap("Camera/ButtonPanel/QVServerSelect/ActivityList/QVScrollViewVertical/Grid/2");
  Tap("Camera/ButtonPanel/QVServerSelect/ActivityShow/qvServerList/QVScrollViewVertical/Grid/2");
  EXPECT_TRUE(QueryShows("[ff0000]Back[-] at six"));
}

// The register limits count characters, not the bytes of their encoding.
TEST_F(LoginSceneTest, RegisterLimitsCountCharacters) {
  auto popup = [] {
    QVPopupWindow* shown = QVPopupWindow::m_self;
    return shown && shown->gameObject()->activeInHierarchy() && shown->m_contentLabel ? shown->m_contentLabel->text()
                                                                                     : std::string();
  };
  const std::string e = "\xc3\xa9";  // one character, two bytes
  std::string tenChars;
  for (int i = 0; i < 10; ++i) tenChars += e;
  Tap("Camera/LoginPanel/RegisterBtn");
  struct Case {
    std::string account, password;
    std::string refusal;  // empty: the request goes
  };
  const Case cases[] = {
      {std::string(19, 'a'), "pw", "The account may have at most 18 characters."},
      {"orrin" + std::string(13, 'a'), std::string(17, 'p'), "The password may have at most 16 characters."},
      {tenChars, tenChars, ""},  // 20 bytes each, 10 characters
  };
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    QVPopupWindow::HidePopupWindow();
    Type("Camera/RegisterPanel/AccountInput", c.account);
    Type("Camera/RegisterPanel/PasswordInput", c.password);
    Type("Camera/RegisterPanel/ConfirmInput", c.password);
    Tap("Camera/RegisterPanel/ConfirmBtn");
    if (!c.refusal.empty()) {
      EXPECT_EQ(popup(), c.refusal);
    } else {
      ++sent;
      EXPECT_TRUE(FramesUntil([&] { return RequestsOf(dev, 10007) == sent && Idle(); }));
      EXPECT_EQ(popup().find("at most"), std::string::npos) << popup();
    }
    EXPECT_EQ(RequestsOf(dev, 10007), sent);
  }
}

TEST_F(LoginSceneTest, QuickPlayStoresNoCredentialsAndQuickRegisterFillsTheLogin) {
  Tap("Camera/LoginPanel/QuickPlayBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  EXPECT_TRUE(scene->isQuickPlay());
  EXPECT_EQ(QVUserAccount::SharedInstance()->GetAccountId(), "");
}

TEST_F(LoginSceneTest, QuickRegisterLogsInWithTheNewAccountAndAsksBeforeAnother) {
  Tap("Camera/LoginPanel/QuickRegBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  const std::string account = QVUserAccount::SharedInstance()->GetAccountId();
  EXPECT_EQ(account.rfind("tx", 0), 0u);
  EXPECT_EQ(QVUserAccount::SharedInstance()->GetPassword(), testkit::DevServer::kQuickRegPassword);
  EXPECT_TRUE(dev.Account(account).has_value());
  // The inputs hold a quick-registered account: a second quick registration asks first.
  scene->OnQuickRegisterEvent();
  ASSERT_TRUE(QueryShows(uikit::Localization::Format("QUICK_REG_TIP_03", account)));
  EXPECT_EQ(RequestsOf(dev, 10010), 1u);
  ASSERT_TRUE(ConfirmQuery([&] { return RequestsOf(dev, 10010) == 2; }));
}

TEST_F(LoginSceneTest, ConsentIsAskedUntilAgreedThenTheNoticeShows) {
  engine::SettingsStore::Shared().DeleteKey(QVPrivacyWindow::kPrivacyValKey);
  LogIn("tavik", "not-a-real-pw-1");
  auto consent = []() -> engine::GameObject* {
    auto* w = engine::FindObjectOfType<QVPrivacyWindow>();
    return w ? w->gameObject() : nullptr;
  };
  ASSERT_TRUE(FramesUntil([&] { return consent() != nullptr; }));
  EXPECT_TRUE(uikit::ShowsText(consent(), "User agreement"));
  // The login's buttons behind the consent take no tap: the game cannot
  // start before the player agreed.
  engine::GameObject* start = scene->Find("Camera/ButtonPanel/StartBtn");
  const auto startTakesATap = [&] { return uikit::TouchDriver::Press(start) == start; };
  EXPECT_FALSE(startTakesATap());
  ASSERT_TRUE(uikit::Press(consent()->Find("Camera/Panel/QuitBtn")));
  EXPECT_TRUE(engine::Application::isQuitting());
  EXPECT_FALSE(QVPrivacyWindow::HasAgreed());
  ASSERT_TRUE(uikit::Press(consent()->Find("Camera/Panel/AgreeBtn")));
  EXPECT_TRUE(uikit::ShowsText(consent(), "Privacy policy"));
  EXPECT_FALSE(QVPrivacyWindow::HasAgreed());
  ASSERT_TRUE(uikit::Press(consent()->Find("Camera/Panel/AgreeBtn")));
  EXPECT_TRUE(QVPrivacyWindow::HasAgreed());
  auto notice = []() -> engine::GameObject* {
    auto* w = engine::FindObjectOfType<QVLoginNotice>();
    return w ? w->gameObject() : nullptr;
  };
  ASSERT_TRUE(FramesUntil([&] { return notice() && uikit::ShowsText(notice(), "Welcome to the dev server."); }));
  EXPECT_EQ(RequestsOf(dev, 16001), 0u);
  ASSERT_TRUE(uikit::Press(notice()->Find("Camera/Panel/CloseBtn")));
  ASSERT_TRUE(FramesUntil([&] { return notice() == nullptr; }));
  EXPECT_TRUE(startTakesATap());
}

TEST_F(LoginSceneTest, VersionCheckSendsTheStoredResourceVersion) {
  QVAppManager::m_staResVersion = 7;
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return RequestsOf(dev, 16001) == 1 && Idle(); }));
  EXPECT_EQ(dev.LastResVersion(), "7");
  QVAppManager::m_staResVersion = 0;
}

// The first start of a game version on a phone: the packaged tables are
// unpacked into the data folder before anything is asked of the servers.
class LoginUnpackTest : public LoginSceneTest {
 protected:
  void SetUp() override {
    openInSetUp = false;
    LoginSceneTest::SetUp();
    package = dir / "package";
    std::string error;
    ASSERT_TRUE(testkit::WriteInnerResPackage(QV_SAMPLE_DATA_DIR, package, "InnerRes.zip", "", &error)) << error;
    QVAppManager::mStaDataPath = (dir / "data").string();
    QVAppManager::m_staInnerDataPath = package.string();
    engine::Application::set_platform(engine::RuntimePlatform::Android);
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
  }
  void TearDown() override {
    QVAppManager::m_staInnerDataPath.clear();
    LoginSceneTest::TearDown();
  }
  std::filesystem::path package;
};

TEST_F(LoginUnpackTest, UnpacksThenLoadsTheTablesAndShowsTheLoginInEnglish) {
  OpenScene();
  EXPECT_TRUE(Active("Camera/UnzipPanel"));
  EXPECT_FALSE(Active("Camera/LoginPanel"));
  EXPECT_FALSE(Active("Camera/BgPanel/Texture")) << "the cover is off while unpacking";
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active("Camera/LoginPanel"); }, 30));
  EXPECT_EQ(dev.http().RequestCount(), 0u);
  EXPECT_FALSE(Active("Camera/UnzipPanel"));
  EXPECT_TRUE(Active("Camera/BgPanel/Texture"));
  EXPECT_EQ(engine::SettingsStore::Shared().GetString(QVUnzipInnerResource::kUnzipInnerResVerKey),
            testkit::DevServer::kGameVersion);
  EXPECT_TRUE(std::filesystem::exists(dir / "data/Xml/RC2/pets.pb"));
  EXPECT_TRUE(QVConfigLoad::LastResult().ok) << QVConfigLoad::LastResult().error;
  EXPECT_EQ(LabelText(scene->Find("Camera/LoginPanel/ConfirmBtn/Label")), "Log in");
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
}

// The scene opened by each test, after it has set up what the scene finds.
class LoginLateOpenTest : public LoginSceneTest {
 protected:
  void SetUp() override {
    openInSetUp = false;
    LoginSceneTest::SetUp();
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
  }
};

TEST_F(LoginLateOpenTest, ArrivingAgainEmptiesThePreviousSessionUnlessTheFirstBattleReturns) {
  for (const bool firstBattle : {false, true}) {
    SCOPED_TRACE(firstBattle ? "back from the first battle" : "a new session");
    // The stores above, as they hear the return to the login screen.
    struct Stores : QVClientEvents {
      Stores() { Add(this); }
      ~Stores() override { Remove(this); }
      void ClearServerData() override { ++creatureClears; }
      void ReleasePlayerData() override { ++playerReleases; }
      int creatureClears = 0, playerReleases = 0;
    } stores;
    const int& creatureClears = stores.creatureClears;
    const int& playerReleases = stores.playerReleases;
    QVAppManager::m_staIsFirstBattle = firstBattle;
    QVAppManager::m_staHadLogined = true;
    QVUISystem::Instance()->m_isRedActivity = true;
    auto* run = engine::GameObject::Create("UISystemRun")->AddComponent<QVUISystemRun>();
    run->m_BackAttack_1 = 3;
    engine::GameObject::Create("SelfPlayer(Clone)");
    QVExternalResDownloadDataMgr::SharedInstance()->SetWasChecked(true);
    // A template the last session's windows loaded and nothing uses now.
    qvui::RegisterLayoutKinds();
    engine::Handle<engine::GameObject> earlier(engine::Resources::Load("Windows/QVRedTip"));
    ASSERT_TRUE(earlier);
    OpenScene();
    engine::Engine::RunFrame();
    EXPECT_FALSE(earlier) << "the login keeps what the last session loaded";
    EXPECT_EQ(engine::GameObject::FindInScene("SelfPlayer(Clone)"), nullptr);
    EXPECT_FALSE(QVExternalResDownloadDataMgr::SharedInstance()->WasChecked());  // released in both cases
    EXPECT_EQ(creatureClears, firstBattle ? 0 : 1);
    EXPECT_EQ(playerReleases, firstBattle ? 0 : 1);
    EXPECT_EQ(QVAppManager::m_staHadLogined, firstBattle);
    EXPECT_EQ(run->m_BackAttack_1, firstBattle ? 3 : 0);
    EXPECT_EQ(QVUISystem::Instance()->m_isRedActivity, firstBattle);
    engine::Destroy(scene->gameObject());
    engine::Destroy(run->gameObject());
    engine::Engine::RunFrame();
  }
  QVAppManager::m_staIsFirstBattle = false;
}

// On a 4:3 phone the login is letterboxed as the other screens are.
TEST_F(LoginLateOpenTest, OnAFourByThreePhoneTheLoginCameraIsLetterboxed) {
  QVUtils::m_staScreenAspect = ScreenAspect::E_4_3;
  QVAppManager::m_staScrHeightScale = 0.75f;
  OpenScene();
  QVUtils::m_staScreenAspect = ScreenAspect::E_16_9;
  const auto* cam = scene->Find("Camera")->GetComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(cam->rect.y, 0.125f);
  EXPECT_FLOAT_EQ(cam->rect.height, 0.75f);
  QVAppManager::m_staScrHeightScale = 1.0f;
}

// One age-rating button shows, for the age the platform names; it opens the
// package's text in the large dialog.
TEST_F(LoginLateOpenTest, TheAgeRatingButtonOpensThePackagedTextOfThePlatformsAge) {
  for (const bool over16 : {false, true}) {
    SCOPED_TRACE(over16 ? "16 and over" : "all ages");
    QVPlatformDataMgr::SharedInstance()->ParseConfig(over16 ? "isAgeTip16 = true\n" : "isAgeTip16 = false\n");
    OpenScene();
    EXPECT_EQ(Active("Camera/PrivacyPanel/AgeTip16Btn"), over16);
    EXPECT_EQ(Active("Camera/PrivacyPanel/AgeTipBtn"), !over16);
    EXPECT_EQ(LabelText(scene->Find(over16 ? "Camera/PrivacyPanel/AgeTip16Btn/Label" : "Camera/PrivacyPanel/AgeTipBtn/Label")),
              over16 ? "Age rating 16+" : "Age rating");
    Tap(over16 ? "Camera/PrivacyPanel/AgeTip16Btn" : "Camera/PrivacyPanel/AgeTipBtn");
    engine::Engine::RunFor(0.5);
    ASSERT_NE(QVBigQueryWindow::m_self, nullptr);
    EXPECT_EQ(QVBigQueryWindow::m_self->m_content->text(),
              over16 ? "This game suits players aged 16 and over.\nIt has trading between players and paid goods.\n"
                       "Play for a while, then rest your eyes."
                     : "This game suits players aged 8 and over.\nIt has cartoon battles between creatures and no blood.\n"
                       "Play for a while, then rest your eyes.");
    QVBigQueryWindow::HideWindowProc();
    engine::Destroy(scene->gameObject());
    engine::Engine::RunFrame();
  }
}

// The channel's cover stands over the platform's packaged login background;
// in review mode only the packaged one shows.
TEST_F(LoginLateOpenTest, TheBackgroundShowsTheChannelsCoverOverThePackagedPicture) {
  testkit::FakePlatformView platform;
  platform.packageAsset = [](const std::string& name) -> std::optional<std::string> {
    if (name == "login_bg" || name == "inner_login_bg") return std::string("jpeg-bytes");
    return std::nullopt;
  };
  for (const bool review : {false, true}) {
    SCOPED_TRACE(review ? "review mode" : "a player's start");
    platform.resNeedSwitch = review;
    QVAppManager::SetForApCheck(review);
    OpenScene();
    auto texture = [&](const char* path) { return scene->Find(path)->GetComponent<uikit::UITexture>()->mainTexture; };
    EXPECT_EQ(texture("Camera/BgPanel/Texture"), "login_bg");
    EXPECT_EQ(texture("Camera/BgPanel/EmptyBgTexture"), "inner_login_bg");
    EXPECT_EQ(Active("Camera/BgPanel/Texture"), !review);
    EXPECT_TRUE(Active("Camera/BgPanel/EmptyBgTexture"));
    engine::Destroy(scene->gameObject());
    engine::Engine::RunFrame();
  }
  QVAppManager::SetForApCheck(false);
}

// A password shows as masks wherever the player could read it: remembered
// from an earlier start, typed into the register panel, moved into the login
// panel after the registration. The code still sends it as typed (the logins
// get through), and no log line holds it.
TEST_F(LoginLateOpenTest, NoPasswordShowsOnTheScreenOrInTheLog) {
  engine::LogCapture log;
  const std::string remembered = "not-a-real-pw-1", fresh = "moss-key-58";
  QVUserAccount::SharedInstance()->SetAccountId("tavik");
  QVUserAccount::SharedInstance()->SetPassword(remembered);
  OpenScene();
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/LoginPanel"); }));
  auto shows = [&](const char* input) { return scene->Find(std::string(input) + "/Label")->GetComponent<uikit::UILabel>()->plainText(); };
  auto readable = [&](const std::string& password) {
    for (const std::string& t : uikit::VisibleTexts(scene->window()))
      EXPECT_EQ(t.find(password), std::string::npos) << "the screen shows \"" << t << "\"";
  };
  EXPECT_EQ(shows("Camera/LoginPanel/PasswordInput"), std::string(remembered.size(), '*'));
  EXPECT_TRUE(uikit::ShowsText(scene->window(), "tavik")) << "the remembered account is not filled in";
  readable(remembered);

  Tap("Camera/LoginPanel/RegisterBtn");
  Type("Camera/RegisterPanel/AccountInput", "brindlewick");
  for (const char* input : {"Camera/RegisterPanel/PasswordInput", "Camera/RegisterPanel/ConfirmInput"}) {
    Type(input, fresh);
    EXPECT_EQ(shows(input), std::string(fresh.size(), '*')) << input;
  }
  readable(fresh);
  Tap("Camera/RegisterPanel/ConfirmBtn");
  // Registered and logged in with what was typed.
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  ASSERT_TRUE(dev.Account("brindlewick").has_value());
  EXPECT_EQ(dev.Account("brindlewick")->password, fresh);
  EXPECT_EQ(QVUserAccount::SharedInstance()->GetPassword(), fresh);
  readable(fresh);
  for (const std::string& password : {remembered, fresh})
    EXPECT_FALSE(log.Contains(password)) << "a log line holds the password:\n" << log.Dump();
}

TEST_F(LoginSceneTest, TheAreasReadTheLastServerListReceived) {
  std::vector<protocol::ServerItem>& kept = QVLoginServers::Instance().m_ServerItem;
  testkit::ProviderSwap<QVServerListView> installed(&QVLoginServers::Instance());  // as the login area's start-up does
  kept.emplace_back().srvId = 777;
  LogIn("quenra", "not-a-real-pw-2");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  auto read = [] {
    std::vector<int32_t> out;
    for (const auto& s : QVServerListView::Get().Servers()) out.push_back(s.srvId);
    return out;
  };
  std::vector<int32_t> received;
  for (const auto& s : QVLoginWindow::m_staServerList) received.push_back(s.srvId);
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(read(), received);  // the old list is gone
  // The 30 s refresh replaces it again.
  kept.clear();
  const size_t before = RequestsOf(dev, 10001);
  engine::Engine::RunFor(30);
  ASSERT_TRUE(FramesUntil([&] { return RequestsOf(dev, 10001) > before && Idle(); }));
  EXPECT_EQ(read(), received);
}

TEST_F(LoginSceneTest, TheStarterCardShowsTheStatsOfTheCreatureFormulas) {
  std::vector<protocol::Card> asked;
  testkit::FakeCreatureView creatures;
  creatures.abilityOf = [&](const protocol::Card& card, LocalDataProto::QVLocalAbilityInfo& a) {
    asked.push_back(card);
    if (card.cardId == 1005) return false;  // a creature the formulas do not know
    a.m_hp = card.cardId + 1;
    a.m_physicalDmg = 2;
    a.m_physicalDef = 3;
    a.m_magicalDmg = 4;
    a.m_magicalDef = 5;
    a.m_speed = 6;
    return true;
  };
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton"); }));
  Type("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput", "Corvell");
  Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/ConfirmButton"); }));
  engine::Engine::RunFor(0.8f);  // a ball shows its creature 0.7 s after it opens

  // Slot 2 opens first: a card of the starter at its default level, quality 1 and star 1.
  ASSERT_EQ(asked.size(), 1u);
  int32_t defaultLv = 0;
  for (const auto& [row, entry] : QVConfigTables::Instance().makePlayer)
    if (entry.vxId == 1004) defaultLv = entry.defaultLv;
  EXPECT_EQ(asked[0].cardId, 1004);
  EXPECT_EQ(asked[0].level, defaultLv);
  EXPECT_EQ(asked[0].quality, 1);
  EXPECT_EQ(asked[0].star, 1);
  const std::string virtue = "Camera/PlayerCreatorPanel/Root/SelectPet/Des1/virtue/";
  const std::string gap(13, ' ');
  EXPECT_EQ(LabelText(scene->Find(virtue + "Title")), "Base stats");
  const std::pair<const char*, std::string> rows[] = {
      {"Virtue1", "HP" + gap + "1005"},       {"Virtue2", "Attack" + gap + "2"},
      {"Virtue3", "Defence" + gap + "3"},     {"Virtue4", "Sp. Attack" + gap + "4"},
      {"Virtue5", "Sp. Defence" + gap + "5"}, {"Virtue6", "Speed" + gap + "6"}};
  for (const auto& [label, text] : rows) EXPECT_EQ(LabelText(scene->Find(virtue + label)), text) << label;

  // Without stats the card shows its creature and no numbers of the one before.
  Tap("Camera/PlayerCreatorPanel/Root/Pet1");  // slot 3
  engine::Engine::RunFor(0.8f);  // a ball shows its creature 0.7 s after it opens
  EXPECT_EQ(LabelText(scene->Find("Camera/PlayerCreatorPanel/Root/SelectPet/Des2/Title")), "Sproutle");
  EXPECT_EQ(scene->chosenCard(), 1005);
  for (const auto& [label, text] : rows) EXPECT_EQ(LabelText(scene->Find(virtue + label)), "") << label;
}

TEST_F(LoginLateOpenTest, FakeModelModeSwapsTheCreatureNamesAfterTheLoginOfANewAccountOnly) {
  QVPlatformDataMgr::SharedInstance()->ParseConfig("isDoubleModels = true\n");
  struct Tables : QVClientEvents {
    Tables() { Add(this); }
    ~Tables() override { Remove(this); }
    void UseReviewNames() override { ++swaps; }
    int swaps = 0;
  } tables;
  int& swaps = tables.swaps;
  OpenScene();
  const struct {
    const char* account;
    const char* password;
    int swaps;
  } cases[] = {{"quenra", "not-a-real-pw-2", 0}, {"tavik", "not-a-real-pw-1", 1}};  // quenra's account is an old one
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account);
    swaps = 0;
    LogIn(c.account, c.password);
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
    EXPECT_EQ(swaps, c.swaps);
    scene->Find("Camera/LoginPanel")->SetActive(true);
  }
}

}  // namespace

namespace {

TEST_F(LoginSceneTest, CreationDrawsRandomNamesGoesBackAndAStarterOfTwoElementsShowsBoth) {
  QVNameRandom::ResetForTests();
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton"); }));
  // Opening the panel puts a name from the name table in the input; the button draws another.
  auto name = [&] {
    return scene->Find("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput")->GetComponent<uikit::UIInput>()->value();
  };
  const std::string first = name();
  EXPECT_FALSE(first.empty());
  Tap("Camera/PlayerCreatorPanel/Root/RandBtn");
  EXPECT_FALSE(name().empty());
  EXPECT_NE(name(), first);
  // Back to the start panel and in again.
  Tap("Camera/PlayerCreatorPanel/Root/BackBtn");
  EXPECT_TRUE(Active("Camera/ButtonPanel"));
  EXPECT_FALSE(Active("Camera/PlayerCreatorPanel"));

  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton") && Idle(); }));
  Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/ConfirmButton") && Idle(); }));
  engine::Engine::RunFor(0.8f);  // a ball shows its creature 0.7 s after it opens
  const std::string badges = "Camera/PlayerCreatorPanel/Root/SelectPet/Des1/Texture/";
  // Slot 2 opens first: a creature of one element.
  EXPECT_TRUE(Active(badges + "SxBg"));
  EXPECT_FALSE(Active(badges + "SxBg1"));
  EXPECT_TRUE(Active("Camera/PlayerCreatorPanel/Root/SelectPet/Des1/Label"));
  // Slot 3 ("Pet1") holds a creature of two elements: both badges, each named.
  Tap("Camera/PlayerCreatorPanel/Root/Pet1");
  engine::Engine::RunFor(0.8f);  // a ball shows its creature 0.7 s after it opens
  EXPECT_FALSE(Active(badges + "SxBg"));
  ASSERT_TRUE(Active(badges + "SxBg1") && Active(badges + "SxBg2"));
  EXPECT_FALSE(Active("Camera/PlayerCreatorPanel/Root/SelectPet/Des1/Label"));
  EXPECT_EQ(scene->Find(badges + "SxBg1")->GetComponent<uikit::UISprite>()->spriteName(), "element_type_11");
  EXPECT_EQ(scene->Find(badges + "SxBg2")->GetComponent<uikit::UISprite>()->spriteName(), "element_type_3");
  EXPECT_EQ(scene->Find(badges + "SxBg1/Label")->GetComponent<uikit::UILabel>()->plainText(),
            uikit::Localization::Get("ELEMENT_TYPE_EX_11"));
  EXPECT_EQ(scene->Find(badges + "SxBg2/Label")->GetComponent<uikit::UILabel>()->plainText(),
            uikit::Localization::Get("ELEMENT_TYPE_EX_3"));
  QVNameRandom::ResetForTests();
}

// Every creature row names the sample model that has the window clips.
struct SampleCreatureModels {
  SampleCreatureModels() {
    QVAvatarMgr::Release();
    creatures.speciesModel = [](int32_t) { return std::optional<QVAvatarMgr::Species>({"VX_Hero_Female_001", 0}); };
  }
  ~SampleCreatureModels() { QVAvatarMgr::Release(); }
  testkit::FakeCreatureView creatures;
};

QVTypewriterEffect* Typewriter(QVLoginScene* scene) {
  return scene->Find("Camera/OpenAnimationTake/Root/Content/ContentLabel")->GetComponent<QVTypewriterEffect>();
}

TEST_F(LoginSceneTest, TheOpeningSpeaksThrowsShowsTheMascotAndFadesIntoTheCreation) {
  SampleCreatureModels models;
  // The mascot's faces with the time each was set, and its blinking.
  struct MascotMap : testkit::FakeMapView {
    void SetModelFace(engine::GameObject*, int face) override { timedFaces.emplace_back(engine::Time::time(), face); }
    std::vector<std::pair<float, int>> timedFaces;
  } map;
  map.makeTrainer = [](const std::string& model, bool) { return QVAvatarMgr::SharedInstance()->CreateAvatar(model, 0); };
  const std::vector<std::pair<float, int>>& faces = map.timedFaces;
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/OpenAnimationTake"); }));
  const std::string line = "Camera/OpenAnimationTake/Root/Content/ContentLabel";
  auto key = [](int n) { return uikit::Localization::Get("ACTIVITY_TITLE_21" + std::to_string(n)); };
  EXPECT_FALSE(Active("Camera/PlayerCreatorPanel"));
  EXPECT_EQ(LabelText(scene->Find(line)), key(0));
  EXPECT_TRUE(Typewriter(scene)->isActive());

  // A tap on a line being typed completes it; the next tap moves on.
  Tap("Camera/OpenAnimationTake");
  EXPECT_FALSE(Typewriter(scene)->isActive());
  EXPECT_EQ(scene->taskNum(), 0);
  Tap("Camera/OpenAnimationTake");
  EXPECT_EQ(scene->taskNum(), 1);
  EXPECT_EQ(LabelText(scene->Find(line)), key(1));

  // Line 1 stays 4 s, then the professor throws: the ball opens 1.7 s later
  // and the mascot appears 0.5 s after that, with line 3.
  engine::Engine::RunFor(4.05f);
  EXPECT_EQ(scene->taskNum(), 2);
  engine::Engine::RunFor(1.6f);
  EXPECT_FALSE(Active("OpenAnimation/Pet/Effect"));
  engine::Engine::RunFor(0.15f);
  EXPECT_TRUE(Active("OpenAnimation/Pet/Effect"));
  EXPECT_FALSE(Active("OpenAnimation/Pet/pet"));
  engine::Engine::RunFor(0.5f);
  EXPECT_TRUE(Active("OpenAnimation/Pet/pet"));
  EXPECT_EQ(scene->taskNum(), 3);
  EXPECT_EQ(LabelText(scene->Find(line)), key(3));

  // The lines 3 to 7 follow, 4 s each, and the fade opens the creation stage.
  std::vector<std::string> shown{key(3)};
  ASSERT_TRUE(FramesUntil([&] {
    const std::string text = LabelText(scene->Find(line));
    if (Active("Camera/OpenAnimationTake") && text != shown.back()) shown.push_back(text);
    return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton");
  }));
  EXPECT_EQ(shown, (std::vector<std::string>{key(3), key(4), key(5), key(6), key(7)}));
  EXPECT_FALSE(Active("OpenAnimation"));
  EXPECT_FALSE(Active("Camera/OpenAnimationTake"));
  EXPECT_TRUE(Active("MakePlayer/Boy/boy"));
  EXPECT_FALSE(Active("MakePlayer/Girl/girl"));
  engine::Engine::RunFor(0.6f);
  auto* black = scene->Find("MakePlayer/BlackPanel2")->GetComponent<QVRenderer>();
  EXPECT_EQ(black->material()->color[3], 0.0f);

  // The mascot opened and closed its mouth six times, with blinking stopped meanwhile.
  std::vector<bool> blinking;
  for (const auto& [model, on] : map.blinks) blinking.push_back(on);
  EXPECT_EQ(blinking, (std::vector<bool>{false, true}));
  // How long each face stays (a wait ends on the first frame after it is due).
  const float lasts[] = {0.15f, 0.15f, 0.15f, 0.15f, 0.15f, 0.30f, 0.15f, 0.15f, 0.15f, 0.15f, 0.50f};
  ASSERT_EQ(faces.size(), std::size(lasts) + 1);
  for (size_t i = 0; i < faces.size(); ++i) EXPECT_EQ(faces[i].second, i % 2 == 0 ? 7 : 0) << i;
  for (size_t i = 0; i < std::size(lasts); ++i) {
    const float held = faces[i + 1].first - faces[i].first;
    EXPECT_GE(held, lasts[i] - 0.001f) << i;
    EXPECT_LE(held, lasts[i] + 1.0f / 30 + 0.001f) << i;
  }
}

// A hero model with the two clips the creation plays.
engine::GameObject* MakeHero(const std::string& name) {
  QVModelUtils::EnsureComponentKinds();
  auto* hero = engine::GameObject::Create(name);
  auto* animation = hero->AddComponent<QVAnimation>();
  animation->clips = {"idle", "speact"};
  animation->SetClipLengths({{"speact", 1.0f}});
  return hero;
}

QVAnimation* HeroAt(QVLoginScene* scene, const std::string& anchor) {
  engine::GameObject* a = scene->Find(anchor);
  return a && !a->children().empty() ? a->children().front()->GetComponent<QVAnimation>() : nullptr;
}

TEST_F(LoginSceneTest, ChosenHeroesActBallsDropAndOpenAndTheStarterTurnsWithADrag) {
  SampleCreatureModels models;
  std::vector<std::string> made;
  testkit::FakeMapView map;
  map.makeTrainer = [&](const std::string& model, bool) {
    made.push_back(model);
    return MakeHero(model);
  };
  LogIn("tavik", "not-a-real-pw-1");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel") && Idle(); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton") && Idle(); }));
  EXPECT_EQ(made, (std::vector<std::string>{QVLoginScene::Settings().boyModelName,
                                            QVLoginScene::Settings().girlModelName}));
  QVAnimation* boy = HeroAt(scene, "MakePlayer/Boy/boy");
  QVAnimation* girl = HeroAt(scene, "MakePlayer/Girl/girl");
  ASSERT_TRUE(boy && girl);

  // The chosen hero acts once and idles again; the other one idles.
  Tap("Camera/PlayerCreatorPanel/Root/GirlBtn");
  EXPECT_EQ(girl->playing, "speact");
  EXPECT_EQ(boy->playing, "idle");
  EXPECT_TRUE(Active("MakePlayer/Girl/girl"));
  EXPECT_FALSE(Active("MakePlayer/Boy/boy"));
  EXPECT_EQ(scene->gender(), 0);
  engine::Engine::RunFor(1.1f);
  EXPECT_EQ(girl->playing, "idle");
  EXPECT_TRUE(girl->loop);

  // The starter choice: ball 2, then 1, then 3 drop half a second apart.
  Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton");
  auto ball = [&](int slot) {
    return scene->Find("MakePlayer/SelectPet/Pos" + std::to_string(slot) + "/Ball");
  };
  ASSERT_TRUE(FramesUntil([&] { return ball(2)->activeInHierarchy(); }));
  EXPECT_FALSE(ball(1)->activeInHierarchy());
  EXPECT_EQ(ball(2)->GetComponent<QVAnimation>()->playing, "Drop");
  engine::Engine::RunFor(0.5f);
  EXPECT_TRUE(ball(1)->activeInHierarchy());
  EXPECT_FALSE(ball(3)->activeInHierarchy());
  engine::Engine::RunFor(0.5f);
  EXPECT_TRUE(ball(3)->activeInHierarchy());
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/ConfirmButton"); }));
  engine::Engine::RunFor(0.8f);
  EXPECT_EQ(scene->openSlot(), 2);
  const std::string title = "Camera/PlayerCreatorPanel/Root/SelectPet/Des2/Title";
  EXPECT_EQ(LabelText(scene->Find(title)), "Tidepup");

  // The open ball again: nothing. Another: the old closes, the new opens,
  // and its creature shows 0.7 s later.
  const int plays = ball(2)->GetComponent<QVAnimation>()->plays;
  Tap("Camera/PlayerCreatorPanel/Root/Pet2");
  EXPECT_EQ(ball(2)->GetComponent<QVAnimation>()->plays, plays);
  Tap("Camera/PlayerCreatorPanel/Root/Pet1");  // slot 3
  EXPECT_EQ(ball(2)->GetComponent<QVAnimation>()->playing, "Close");
  EXPECT_EQ(ball(3)->GetComponent<QVAnimation>()->playing, "Open");
  engine::Engine::RunFor(0.6f);
  EXPECT_EQ(LabelText(scene->Find(title)), "Tidepup");
  engine::Engine::RunFor(0.15f);
  EXPECT_EQ(LabelText(scene->Find(title)), "Sproutle");

  // A drag turns the creature about its vertical axis by minus the drag.
  engine::GameObject* starter = scene->shownStarter();
  ASSERT_NE(starter, nullptr);
  engine::GameObject* pad = scene->Find("Camera/PlayerCreatorPanel/Root/SelectPet/PetDrag");
  const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(pad);
  uikit::TouchDriver::Drag(from, {from.x + 40, from.y}, 4);
  EXPECT_NEAR(starter->transform().localEulerAngles().y, 320.0f, 0.01f);

  // A slot the starter table has no row for shows no creature and keeps the card chosen before.
  const int32_t chosen = scene->chosenCard();
  std::erase_if(QVConfigTables::Instance().makePlayer, [](const auto& row) { return row.second.orederId == 1; });
  Tap("Camera/PlayerCreatorPanel/Root/Pet3");  // slot 1
  engine::Engine::RunFor(0.8f);
  EXPECT_EQ(scene->openSlot(), 1);
  EXPECT_EQ(scene->shownStarter(), nullptr);
  EXPECT_EQ(scene->chosenCard(), chosen);
}

TEST(LoginNameUnits, WideAndNarrowCodeUnitsAreCountedApart) {
  const struct {
    const char* text;
    int han, abc;
  } cases[] = {{"", 0, 0},
               {"Corvell", 0, 7},
               {"\xe5\xa4\xa7" "a" "\xe5\xa4\xa7", 2, 1},
               {"\xf0\x9f\x90\x89x", 2, 1},  // a surrogate pair is two units
               {"\xc3\xa9t\xc3\xa9", 2, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(QVLoginScene::GetHanNumFromString(c.text), c.han) << c.text;
    EXPECT_EQ(QVLoginScene::GetABCNumFromString(c.text), c.abc) << c.text;
    EXPECT_EQ(QVLoginScene::NameWidth(c.text), c.abc + 2 * c.han) << c.text;
  }
}

}  // namespace
