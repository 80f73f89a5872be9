// The start-up manager against a loopback server and the scripted channel
// SDK: screen fitting, the start-up routine, the global reply handler,
// heartbeat, shut-down count-down and the player data routing.

#include "client/app/qv_app_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "client/core/qv_client_events.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_server_time.h"
#include "client/core/qv_stored_settings.h"
#include "client/core/qv_system_info.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_sdk_settings.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/protocol/codec.h"
#include "platform/engine/engine.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "testkit/fake_providers.h"
#include "testkit/loopback_http_server.h"
#include "testkit/poll.h"

namespace {

// A request as the loopback server got it: to the account server or the game server.
struct Sent {
  // True when the request's path was /home/Code; a request on another path counts as one to the
  // game server.
  bool account;
  int32_t id;
  std::string body;
};

// Two channels meet here. Requests travel over real HTTP to the loopback server and are read back
// through Arrived(), while replies skip the network: a test raises them itself with Reply(). Game
// time moves only as a test runs the engine, and the device clock moves only when a test changes
// clockMs, so periods in game seconds and periods in clock milliseconds can be tested apart.
class AppManagerTest : public testing::Test {
 protected:
  // Most of what the manager touches is class-wide and outlives a test, so it is put back here as
  // well as in TearDown. Settings() is replaced before platformConfigFile is set; the other way
  // round the path would be lost.
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVReplyRoutes::Reset();
    QVPlatformDataMgr::DestroyInstance();
    QVNetworkProtocol::QVProtocol::Reset();
    ResetSdk();
    QVAppManager::ResetForTests();
    QVAppManager::ResetAppStateForTests();
    QVAppManager::Settings() = QVAppSettings{};
    QVFunctionOpenDataMgr::Reset();
    QVSystemInfo::ResetForTests();
    engine::SettingsStore::Shared().DeleteAll();
    uikit::Localization::Reset();
    uikit::Localization::Set("test", {{"SERVER_SHUT_DOWN_TIP", "stops in {0}"}, {"TIP", "Tip"}});
    uikit::Localization::set_language("test");
    // The lambda reads the field at each call, so a test moves the clock by adding to clockMs. It
    // holds the fixture's pointer, which is why TearDown unsets it.
    QVServerTime::SetDeviceClock([this] { return clockMs; });
    engine::SceneManager::RegisterScene("LoginWindow", [] {});

    ASSERT_TRUE(server.Start());
    QVNetworkProtocol::HttpMgr::SetCmdUrl(server.Url("/game"));
    // Process id and test name make the path unique, so tests running in parallel processes do not
    // overwrite each other's configuration.
    configFile = std::filesystem::temp_directory_path() /
                 ("qv_app_platform_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    QVAppManager::Settings().platformConfigFile = configFile;
    // The statistics service counts once the device has booted there.
    QVStatisticsSdk::deviceId = 1;
    // The comparison adds 1 for a heartbeat and 0 for another action, so statsBeats counts
    // heartbeats alone.
    QVStatisticsSdk::SetTransportForTests([this](const std::string& action, const QVStatisticsSdk::Values&,
                                         const QVStatisticsSdk::CallBack&) { statsBeats += action == "heartbeat"; });
  }
  void TearDown() override {
    engine::Engine::Reset();  // the HTTP manager stops its workers before the server goes
    server.Stop();
    QVReplyRoutes::Reset();
    QVPlatformDataMgr::DestroyInstance();
    QVNetworkProtocol::QVProtocol::Reset();
    QVNetworkProtocol::HttpMgr::SetCmdUrl(std::string());
    // With an error code passed in, a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove(configFile, ec);
    QVServerTime::SetDeviceClock(nullptr);
    QVStatisticsSdk::Reset();
    ResetSdk();
    QVAppManager::ResetAppStateForTests();
    QVAppManager::ResetForTests();
    engine::SettingsStore::Shared().DeleteAll();
  }

  // Off the phone unless a test says so.
  static void ResetSdk() {
    // The whole settings object is replaced first and the platform kind set after it, since the
    // assignment overwrites every field.
    SdkSettings() = QVSdkSettings{};
    SdkSettings().platformKind = QVPlatformKind::E_OTHER;
    sdk::ChannelSdk::Shared().Reset();
    QVAndroidSdkMgr::ResetSdkState();
  }
  // The client runs on the phone: the channel SDK answers from its script.
  static void OnPhone() { SdkSettings().platformKind = QVPlatformKind::E_PHONE_SDK; }

  // The platform configuration of the package and of the SDK: the required
  // keys with the loopback account server, then the test's own lines.
  std::string PlatformText() const {
    // The test's own lines come last. Where one repeats a required key the later line counts: the
    // digest test sends a second name line and expects that name in the registration.
    return "name = Vellmark\nid = 1501\n3rdUserSystem = false\nshowCustomServer = true\nsetAccessToken = false\n"
           "submitDataWhenLogout = false\ndomain = " +
           server.Url("") + "\n" + config;
  }
  // The platform texts and the HTTP manager, before the application manager
  // wakes.
  void Prepare() {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the manager can read it. The text is put together now: a test has to fill config
    // before it calls Prepare or Create.
    std::ofstream(configFile, std::ios::trunc) << PlatformText();
    sdk::ChannelSdk::Shared().EditScript([this](sdk::Script& s) { s.answers["GetPlatformData"] = PlatformText(); });
    // One HTTP manager is enough: it is added when none is alive, as at the start of a test or
    // after an engine reset.
    if (!QVNetworkProtocol::HttpMgr::m_self)
      engine::GameObject::Create("HttpMgr")->AddComponent<QVNetworkProtocol::HttpMgr>();
  }
  // Adding the component to an active object wakes the manager at once, so stored settings, config
  // and the platform kind must be in place before this call.
  QVAppManager* Create() {
    Prepare();
    mgr = engine::GameObject::Create("AppManager")->AddComponent<QVAppManager>();
    return mgr;
  }
  static QVPlatformDataMgr& Platform() { return *QVPlatformDataMgr::SharedInstance(); }
  // The manager after the start-up reached the login scene.
  QVAppManager* Started() {
    sdkReady = true;
    Create();
    // EXPECT rather than ASSERT, because the fatal form needs a function that returns void. A
    // start-up that never arrives is reported and the test goes on.
    EXPECT_TRUE(engine::Engine::RunUntil([] { return engine::SceneManager::activeSceneName() == "LoginWindow"; }, 5));
    engine::Engine::RunFor(1);
    // Waits for the start-up's requests still under way before sentFrom is taken. Without it a
    // late device registration would land behind the mark and be counted as the test's own.
    Arrived();
    sentFrom = server.RequestCount();
    windows.requestWaits.clear();
    return mgr;
  }
  // One reply frame as the HTTP manager raises it.
  static void Reply(int32_t id, uint8_t code = 0, std::optional<std::string> body = std::nullopt) {
    // Raises the frame straight at the listeners, so no request has to precede it. Code 0 is
    // success, another value a failure whose body is normally an Err() text; without a body
    // argument the frame carries none.
    QVNetworkProtocol::QVProtocol::RspMsgCntx rsp;
    rsp.msgType = static_cast<QVNetworkProtocol::ProtocolId>(id);
    rsp.code = code;
    rsp.cmd = std::move(body);
    QVNetworkProtocol::HttpMgr::RaiseReply(rsp);
  }
  static std::string Err(const std::string& text) {
    protocol::ErrSC e;
    e.msg = text;
    return protocol::Encode(e);
  }
  // What reached the server since the start-up settled, once every request
  // sent so far has arrived.
  const std::vector<Sent>& Arrived() {
    using QVNetworkProtocol::HttpMgr;
    // Everything sent has arrived when as many requests are finished as were started. With no HTTP
    // manager alive there is nothing to wait for and the poll ends at once.
    EXPECT_TRUE(testkit::PollUntil(
        [] { return !HttpMgr::m_self || HttpMgr::m_self->FinishedCount() == HttpMgr::m_self->PendingCount(); }));
    // The list is rebuilt on each call, so indexes and references taken from an earlier result no
    // longer hold.
    sent.clear();
    const std::vector<testkit::ReceivedRequest> requests = server.Requests();
    for (size_t i = sentFrom; i < requests.size(); ++i)
      sent.push_back({requests[i].path == "/home/Code", requests[i].id, requests[i].body});
    return sent;
  }
  // Goes through Arrived(), so it waits for requests under way and refills sent. Tests rely on
  // that when they read sent[0] or sent.back() right after a Count.
  size_t Count(int32_t id) {
    size_t n = 0;
    for (const auto& s : Arrived()) n += s.id == id;
    return n;
  }
  // How many requests went out with the waiting window.
  size_t Waited() const { return windows.requestWaits.size(); }

  testkit::LoopbackHttpServer server;
  std::filesystem::path configFile;
  std::string config;  // platform configuration lines of the test
  QVAppManager* mgr = nullptr;
  size_t sentFrom = 0;
  std::vector<Sent> sent;
  // The SDK bridge's own flag: the SDK reported it is ready.
  bool& sdkReady = QVAndroidSdkMgr::m_initFin;
  struct Tip {
    std::string text;
    float at;
  };
  // The windows, with each rising tip's game time.
  struct Windows : testkit::FakeWindowServices {
    // Keeps the game time beside the text, so that the count-down's rhythm can be checked and not
    // just its wording.
    void AddComeUpTip(const std::string& t) override { timed.push_back({t, engine::Time::time()}); }
    std::vector<Tip> timed;
  } windows;
  // These names are references into windows and must be declared after it.
  std::vector<std::string>& popups = windows.popups;
  std::vector<QVQueryRequest>& queries = windows.queries;
  std::vector<Tip>& tips = windows.timed;
  int statsBeats = 0;
  // Stands still while the engine runs: ten game seconds of heartbeats leave it unchanged until a
  // test adds to it.
  int64_t clockMs = 1'700'000'000'000;
};

// ---- screen ----

TEST(AppManagerScreen, ClassifiesByAspectRatio) {
  struct Case {
    int w, h;
    ScreenAspect aspect;
    float scale;
    bool bars;
  };
  // The class follows width / height. 2160 x 1080 is 2.0 and 2960 x 1440 is 2.06, both still 16:9,
  // while 2340 x 1080 at 2.17 is 19.5:9. At the other end 1.75 is 16:9 and 1.65 is 16:10. The 4:3
  // scale is 1.3333 / 1.7778 = 0.75, and 4:3 is the one class here with bars. A screen of 0 x 0
  // falls back to 16:9 unscaled.
  const Case cases[] = {
      {1920, 1080, ScreenAspect::E_16_9, 1.0f, false},   {1024, 768, ScreenAspect::E_4_3, 0.75f, true},
      {2160, 1440, ScreenAspect::E_3_2, 0.846875f, false}, {1920, 1200, ScreenAspect::E_16_10, 1.0f, false},
      {2560, 1600, ScreenAspect::E_16_10, 1.0f, false},  {2340, 1080, ScreenAspect::E_19_5__9, 0.9f, false},
      {2400, 1080, ScreenAspect::E_19_5__9, 0.9f, false}, {2160, 1080, ScreenAspect::E_16_9, 1.0f, false},
      {2960, 1440, ScreenAspect::E_16_9, 1.0f, false},   {1750, 1000, ScreenAspect::E_16_9, 1.0f, false},
      {1650, 1000, ScreenAspect::E_16_10, 1.0f, false},  {0, 0, ScreenAspect::E_16_9, 1.0f, false},
  };
  for (const Case& c : cases) {
    // Both outputs start with a value the case does not expect, so a call that leaves one
    // unwritten fails.
    float scale = -1;
    bool bars = !c.bars;
    EXPECT_EQ(QVAppManager::ClassifyScreen(c.w, c.h, &scale, &bars), c.aspect) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(bars, c.bars) << c.w << "x" << c.h;
  }
}

TEST(AppManagerScreen, ResolutionTable) {
  engine::Engine::Reset();
  struct Case {
    int w, h, nw, nh;
  };
  // Rows such as 1024 x 768 keep the width and cut the height: 1024 * 9 / 16 = 576. Others keep
  // the height and change the width: 800 x 480 becomes 848 x 480 and 1200 x 640 becomes 1136 x
  // 640. Not every result is exactly 16:9, as 960 x 542 shows, so the sizes are compared as
  // listed.
  const Case cases[] = {{2340, 1080, 1920, 1080}, {960, 640, 960, 542},   {1334, 750, 1280, 720},
                        {1280, 800, 1280, 720},   {800, 480, 848, 480},   {1024, 768, 1024, 576},
                        {1216, 800, 1216, 684},   {1200, 640, 1136, 640}};
  for (const Case& c : cases) {
    // Set windowed first, so the full-screen check below can only pass through the call under
    // test.
    engine::Screen::SetResolution(c.w, c.h, false);
    QVAppManager::SetScreenResolution(true);
    EXPECT_EQ(engine::Screen::width(), c.nw) << c.w << "x" << c.h;
    EXPECT_EQ(engine::Screen::height(), c.nh) << c.w << "x" << c.h;
    EXPECT_TRUE(engine::Screen::fullScreen());
  }
  engine::Engine::Reset();
}

TEST(AppManagerScreen, CameraFitting) {
  engine::Engine::Reset();
  auto* root = engine::GameObject::Create("Root");
  auto* cam = engine::GameObject::Create("Cam", root)->AddComponent<engine::Camera>();
  auto* hidden = engine::GameObject::Create("Hidden", root);
  auto* hiddenCam = hidden->AddComponent<engine::Camera>();
  hidden->SetActive(false);

  // Sets by hand the two values the fitting reads, so no manager is needed.
  QVUtils::m_staScreenAspect = ScreenAspect::E_4_3;
  QVAppManager::m_staScrHeightScale = 0.75f;
  QVAppManager::SetCameraViewportRect(cam, 1.0f);
  // A height of 0.75 leaves a margin of (1 - 0.75) / 2 = 0.125. With a default y of 1.0 the camera
  // lands at 1 - 0.125 = 0.875; fitted through its root it lands at 0.125.
  EXPECT_FLOAT_EQ(cam->rect.y, 0.875f);
  EXPECT_FLOAT_EQ(cam->rect.height, 0.75f);
  EXPECT_FLOAT_EQ(cam->aspect, 1.777778f);
  QVAppManager::SetCameraViewportRect(root, false);
  EXPECT_FLOAT_EQ(cam->rect.y, 0.125f);
  EXPECT_FLOAT_EQ(hiddenCam->rect.height, 1.0f);  // hidden ones only on request
  QVAppManager::SetCameraViewportRect(root, true);
  EXPECT_FLOAT_EQ(hiddenCam->rect.height, 0.75f);

  QVUtils::m_staScreenAspect = ScreenAspect::E_16_9;  // untouched
  // The height scale is still 0.75 here. The rectangle is full again so that a change would show,
  // which proves that the aspect class decides and not the scale.
  cam->rect = {0, 0, 1, 1};
  QVAppManager::SetCameraViewportRect(cam, 0.0f);
  EXPECT_FLOAT_EQ(cam->rect.height, 1.0f);
  // The cast names the camera overload. No expectation follows: the call only has to return.
  QVAppManager::SetCameraViewportRect(static_cast<engine::Camera*>(nullptr), 0.0f);
  QVAppManager::ResetAppStateForTests();
  engine::Engine::Reset();
}

// ---- start-up ----

TEST_F(AppManagerTest, SetUpReadsStoredSettings) {
  // Written before Create(), since the manager reads the store as it wakes.
  auto& store = engine::SettingsStore::Shared();
  store.SetInt(QVSettingKeys::kFramesRank, 12);  // too low: 30
  store.SetInt(QVSettingKeys::kResVersion, 7);
  store.SetInt(QVSettingKeys::kMusicOpenOrClose, 1);
  // The world map's count, as the areas above hear the launch.
  struct Launch : QVClientEvents {
    Launch() { Add(this); }
    ~Launch() override { Remove(this); }
    void Launched(const QVLaunchSettings& s) override { shown = s.playerDisplayCount; }
    int shown = -1;
  } launch;
  const int& shown = launch.shown;
  Create();
  EXPECT_EQ(QVAppManager::v_Instance, mgr);
  EXPECT_TRUE(mgr->gameObject()->isPersistent());
  EXPECT_EQ(QVAppManager::m_frameRankNum, 30);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  EXPECT_EQ(QVAppManager::m_staResVersion, 7);
  EXPECT_EQ(QVAppManager::m_musicSwitch, 1);
  // No volume was stored, so this is the default.
  EXPECT_FLOAT_EQ(QVAppManager::m_musicVolumeSize, 1.0f);
  EXPECT_EQ(shown, 15);  // 4096 MB of the stand-in device
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
}

TEST_F(AppManagerTest, StartUpWaitsForTheSdkThenRegistersAndLoadsTheLoginScene) {
  Create();
  // Thirty game seconds without the SDK's ready flag: the start-up has to hang in its wait, with
  // no scene load and no request.
  engine::Engine::RunFor(30);
  EXPECT_NE(engine::SceneManager::activeSceneName(), "LoginWindow");
  EXPECT_EQ(Platform().GetName(), "Quelda");  // the package's file is not read yet
  EXPECT_TRUE(Arrived().empty());

  sdkReady = true;
  ASSERT_TRUE(engine::Engine::RunUntil([] { return engine::SceneManager::activeSceneName() == "LoginWindow"; }, 1));
  EXPECT_EQ(Platform().GetName(), "Vellmark");
  EXPECT_TRUE(mgr->gameObject() != nullptr);  // kept across the load
  engine::Engine::RunFor(1);
  ASSERT_EQ(Count(21000), 1u);
  EXPECT_TRUE(sent[0].account);
  EXPECT_EQ(Waited(), 0u);

  // Registered: the next launch sends nothing.
  Reply(21000);
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt(QVSettingKeys::kDeviceActiveFlag), 1);
  // Plays a restart: the engine's objects go, but the settings store keeps the registration flag.
  // The login scene is registered again for the new run, and sentFrom moves up so that only the
  // second launch is counted.
  engine::Engine::Reset();
  engine::SceneManager::RegisterScene("LoginWindow", [] {});
  sentFrom = server.RequestCount();
  Create();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return engine::SceneManager::activeSceneName() == "LoginWindow"; }, 1));
  engine::Engine::RunFor(1);
  EXPECT_EQ(Count(21000), 0u);
}

TEST_F(AppManagerTest, FailedRegistrationIsSentAgainNextLaunch) {
  Started();
  Reply(21000, 4, Err("busy"));
  EXPECT_EQ(popups, std::vector<std::string>{"busy"});
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt(QVSettingKeys::kDeviceActiveFlag), 0);
  mgr->SendDeviceActiveMsg();
  // One, not two: Started() moved the mark past the launch's own registration, so this is the
  // repeat, sent because the flag is still 0.
  EXPECT_EQ(Count(21000), 1u);
}

TEST_F(AppManagerTest, PhonePathRegistersAtOnce) {
  OnPhone();
  sdkReady = true;
  Create();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return engine::SceneManager::activeSceneName() == "LoginWindow"; }, 1));
  EXPECT_EQ(Platform().GetName(), "Vellmark");  // the SDK's platform text
  EXPECT_EQ(Count(21000), 1u);
  EXPECT_EQ(Count(10009), 0u);  // the list comes with the account login there
}

TEST_F(AppManagerTest, DeviceRegistrationDigestUsesTheSettingAndNeverLogsIt) {
  QVAppManager::Settings().deviceRegistrationKey = "Secret-Key-13";
  config = "name = Quelda\nadPlatform = ad\n";
  OnPhone();
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) {
    s.answers["GetImei"] = "860000000000001";
    s.answers["GetChannelId"] = "Quelda_Simu";
  });
  // Opened before the start-up, so the registration sent there is covered as well as the one
  // below.
  engine::LogCapture log;
  Started();
  mgr->SendDeviceActiveMsg();
  ASSERT_EQ(Count(21000), 1u);
  protocol::RegisterDeviceWCS msg;
  ASSERT_TRUE(protocol::Decode(sent.back().body, msg));
  EXPECT_EQ(msg.platform, "Quelda");
  EXPECT_EQ(msg.sys, QVSystemInfo::GetInfo());
  // The digest runs over the system info, the time in decimal and the key, in that order and with
  // nothing between them.
  EXPECT_EQ(msg.md5, QVUtils::GetMD5(QVSystemInfo::GetInfo() + std::to_string(msg.regTime) + "Secret-Key-13"));
  EXPECT_EQ(msg.subPlatform, "Quelda_Simu");
  EXPECT_EQ(msg.games, "Android");
  EXPECT_EQ(msg.adPlatform, "ad");
  EXPECT_EQ(msg.imei, "860000000000001");
  // 100-ns ticks since the year 1 of the local clock.
  EXPECT_EQ(msg.regTime, QVAppManager::LocalClockTicks());
  // The fixture clock's 1,700,000,000,000 ms are 17,000,000,000,000,000 ticks. Added to the
  // 621,355,968,000,000,000 of 1970 they give 638,355,968,000,000,000 before the zone offset,
  // above this bound. Ticks counted from 1970 would fall far below it.
  EXPECT_GT(msg.regTime, 630'000'000'000'000'000LL);
  EXPECT_FALSE(log.Contains("Secret-Key-13"));
  EXPECT_FALSE(log.Contains(*msg.md5));
  // Looks at a fresh settings object, not at the key this test has set.
  EXPECT_EQ(QVAppSettings{}.deviceRegistrationKey.size(), 13u);
}

// Starts the manager with the function-switch check turned on and a cover to show the retry
// button. The manager is added to an inactive object, which delays its waking until the cover, the
// configuration and the HTTP manager are ready.
class FunctionSwitchTest : public AppManagerTest {
 protected:
  void SetUp() override {
    AppManagerTest::SetUp();
    config = "CheckServerSwitchOnLaunch = true\nGameVersion = 2.2.2\n";
    sdkReady = true;
    auto* holder = engine::GameObject::Create("Holder");
    holder->SetActive(false);
    mgr = holder->AddComponent<QVAppManager>();
    cover = engine::GameObject::Create("Cover");
    auto* cam = engine::GameObject::Create("Camera", cover.Get());
    // Cover, Camera and RetryButton must nest with these names, as the manager finds the button by
    // its path.
    retry = engine::GameObject::Create("RetryButton", cam);
    retry->SetActive(false);
    mgr->m_coverUIRoot = cover;
    Prepare();
    holder->SetActive(true);  // wakes the manager with its cover set
  }
  // The cover belongs to the first scene: the login scene's load destroys it.
  engine::Handle<engine::GameObject> cover;
  // A handle, not a pointer: it turns false once the object is destroyed, so a test may still ask
  // after the scene load.
  engine::Handle<engine::GameObject> retry;
};

TEST_F(FunctionSwitchTest, RetriedCheckContinuesTheStartUpOnce) {
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Count(10009) == 1; }, 1));
  EXPECT_TRUE(QVAppManager::m_isCheckingFunctionSwitch);
  EXPECT_TRUE(sent[0].account);
  EXPECT_EQ(Waited(), 1u);
  protocol::CheckShieldSysWCS req;
  ASSERT_TRUE(protocol::Decode(sent[0].body, req));
  EXPECT_EQ(req.version, "2.2.2");
  EXPECT_EQ(req.subPlatform, "Quelda");  // the SDK bridge's channel id off the phone

  engine::Engine::RunFor(5.1);
  ASSERT_TRUE(retry->activeSelf());  // shown 5 s after launch
  uikit::UIEventListener::Get(retry.Get())->OnClick();
  EXPECT_EQ(Count(10009), 2u);

  const int loadsBefore = engine::SceneManager::loadedCount();
  protocol::CheckShieldSysWSC list;
  list.shieldSys = {6};
  // Two requests went out, so two replies come back. The first continues the start-up and the
  // second must not: one more scene load and one registration below prove it.
  Reply(10009, 0, protocol::Encode(list));
  Reply(10009, 0, protocol::Encode(list));
  EXPECT_FALSE(QVAppManager::m_isCheckingFunctionSwitch);
  engine::Engine::RunFor(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "LoginWindow");
  EXPECT_EQ(engine::SceneManager::loadedCount(), loadsBefore + 1);
  EXPECT_EQ(Count(21000), 1u);
  EXPECT_FALSE(QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_BG_DOWNLOAD));
}

TEST_F(FunctionSwitchTest, FailedCheckStillContinuesWithTheListAsItWas) {
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Count(10009) == 1; }, 1));
  Reply(10009, 2, Err("no list"));
  EXPECT_EQ(popups, std::vector<std::string>{"no list"});
  // No value at all means no list was ever received, which differs from a received empty list.
  EXPECT_FALSE(QVFunctionOpenDataMgr::m_unopenBtnList.has_value());
  engine::Engine::RunFor(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "LoginWindow");
  EXPECT_EQ(Count(21000), 1u);
  EXPECT_FALSE(retry);
  // The button's five-second timer is still pending when the reply arrives; left running it would
  // fire after the cover is gone.
  EXPECT_FALSE(mgr->IsInvoking("ActiveRetryCheckingFuncSwitchBtn"));  // cancelled
}

TEST_F(FunctionSwitchTest, WebViewInReviewInsteadOfTheLoginScene) {
  Platform().ParseConfig("openWebviewGame = true\n");
  testkit::FakePlatformView review;
  // Review mode takes two things: this flag from the SDK and function 6 in the server's list
  // below. Together they lead to the web view.
  review.resNeedSwitch = true;
  engine::LogCapture log;
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Count(10009) == 1; }, 1));
  protocol::CheckShieldSysWSC list;
  list.shieldSys = {6};
  Reply(10009, 0, protocol::Encode(list));
  engine::Engine::RunFor(1);
  EXPECT_TRUE(log.Contains("OpenWebview , url = "));
  EXPECT_NE(engine::SceneManager::activeSceneName(), "LoginWindow");
}

// ---- review rule ----

TEST_F(AppManagerTest, ReviewRuleFollowsFunctionSix) {
  struct Case {
    bool bySdk;
    std::vector<int> list;
    bool flagBefore;
    bool flagAfter;
  };
  // With the server deciding, the flag becomes whether 6 is in the list: {1, 6} turns it on, {1,
  // 2} and an empty list turn it off. With resSwitchBySDK on, the list leaves the flag as it was,
  // whether it holds 6 or not.
  const Case cases[] = {
      {false, {1, 6}, false, true}, {false, {1, 2}, true, false}, {false, {}, true, false},
      {true, {6}, false, false},    {true, {}, true, true},
  };
  Started();
  for (const Case& c : cases) {
    Platform().ParseConfig(std::string("resSwitchBySDK = ") + (c.bySdk ? "true" : "false") + "\n");
    QVAppManager::SetForApCheck(c.flagBefore);
    protocol::LoginWSC login;
    login.shieldSys = c.list;
    Reply(10002, 0, protocol::Encode(login));
    EXPECT_EQ(QVAppManager::m_staIsApCheck, c.flagAfter) << c.bySdk << " " << c.list.size();
    // The list itself is stored in every case, an empty one too.
    EXPECT_EQ(QVFunctionOpenDataMgr::m_unopenBtnList, c.list);
  }
  // Review mode also needs the SDK's flag.
  QVAppManager::SetForApCheck(true);
  EXPECT_FALSE(QVAppManager::IsApCheck());
}

// ---- heartbeat ----

TEST_F(AppManagerTest, HeartbeatEveryTenSecondsWhileLoggedIn) {
  Started();
  Reply(1002);
  EXPECT_TRUE(QVAppManager::m_staHadLogined);
  const size_t waited = Waited();  // the data read (1005) that the login sends
  // 9.9 s and then 0.2 s bracket the tenth second, leaving room for the engine's frame steps.
  engine::Engine::RunFor(9.9);
  EXPECT_EQ(Count(1000), 0u);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(Count(1000), 1u);
  engine::Engine::RunFor(30);
  // 40.1 s after the login: beats near 10, 20, 30 and 40 s.
  EXPECT_EQ(Count(1000), 4u);
  for (const auto& s : Arrived())
    if (s.id == 1000) {
      EXPECT_FALSE(s.account);
      EXPECT_EQ(s.body, protocol::EncodeBareInteger(0));
    }
  EXPECT_EQ(Waited(), waited);  // beats go without the waiting window

  // A relogin restarts it: the next beat is 10 s after it.
  engine::Engine::RunFor(5);
  Reply(1004);
  engine::Engine::RunFor(9.9);
  // The relogin came 45.1 s after the login and it is now 55 s. A timer left running would have
  // beaten at 50 s, so still four beats means it was restarted.
  EXPECT_EQ(Count(1000), 4u);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(Count(1000), 5u);
}

TEST_F(AppManagerTest, SessionErrorStopsTheHeartbeat) {
  Started();
  Reply(1002);
  engine::Engine::RunFor(10.1);
  ASSERT_EQ(Count(1000), 1u);
  Reply(101);
  EXPECT_FALSE(QVAppManager::m_staHadLogined);
  EXPECT_FALSE(mgr->IsInvoking("SendHeartBeat"));
  ASSERT_EQ(queries.size(), 1u);
  engine::Engine::RunFor(60);
  EXPECT_EQ(Count(1000), 1u);

  // Confirming goes back to the login scene after logging out.
  QVAndroidSdkMgr::SetLoginState(true);
  int closes = 0;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE_WITHOUT_CHECKING, &closes, [&] { ++closes; });
  // The login scene is active already, so its name could not show the reload; the load count can.
  const int loads = engine::SceneManager::loadedCount();
  EXPECT_TRUE(queries[0].oneButton);
  queries[0].onOk();
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(QVAndroidSdkMgr::IsLogined());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(engine::SceneManager::loadedCount(), loads + 1);
}

TEST_F(AppManagerTest, HeartbeatIdleAfterTheLoginScreenReleasesThePlayer) {
  Started();
  Reply(1002);
  // Only the flag changes and no reply comes to stop the timer, so the beat itself has to look at
  // the login state.
  QVAppManager::m_staHadLogined = false;
  engine::Engine::RunFor(30);
  EXPECT_EQ(Count(1000), 0u);
}

TEST_F(AppManagerTest, StatisticsHeartbeatOnFirstBeatThenEveryThreeMinutes) {
  Started();
  Reply(1002);
  engine::Engine::RunFor(10.1);
  EXPECT_EQ(statsBeats, 1);
  // The second beat finds a difference of 180,000 ms, which is not more than the limit. It must
  // also leave the last report's time alone: with one more millisecond the third beat sees 180,001
  // and reports.
  clockMs += 180'000;  // exactly 180 s: not more
  engine::Engine::RunFor(10);
  EXPECT_EQ(statsBeats, 1);
  clockMs += 1;
  engine::Engine::RunFor(10);
  EXPECT_EQ(statsBeats, 2);
}

// ---- shut-down ----

TEST_F(AppManagerTest, ShutDownCountsDownAndReturnsToLogin) {
  Started();
  Reply(1002);
  const int loads = engine::SceneManager::loadedCount();
  const float t0 = engine::Time::time();
  protocol::ServerStopSC stop;
  stop.count_down = 3;
  Reply(9201, 0, protocol::Encode(stop));
  engine::Engine::RunFor(1.5);
  stop.count_down = 30;
  Reply(9201, 0, protocol::Encode(stop));  // ignored while counting
  engine::Engine::RunFor(5);
  // A count of 3 shows tips at 0, 1 and 2 s and ends a second later. Had the second message, sent
  // at 1.5 s, been taken, tips counting from 30 would appear here.
  ASSERT_EQ(tips.size(), 3u);
  const char* texts[] = {"stops in 3", "stops in 2", "stops in 1"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(tips[i].text, texts[i]);
    EXPECT_NEAR(tips[i].at - t0, static_cast<float>(i), 0.1f);
  }
  EXPECT_FALSE(QVAppManager::m_staHadLogined);
  EXPECT_FALSE(mgr->m_isShutDownStart);
  EXPECT_EQ(engine::SceneManager::loadedCount(), loads + 1);
  EXPECT_EQ(Count(1000), 0u);  // the heartbeat never ran
}

TEST_F(AppManagerTest, ShutDownOfZeroOrLessEndsAtOnce) {
  for (int count : {0, -5}) {
    Started();
    tips.clear();
    const int loads = engine::SceneManager::loadedCount();
    protocol::ServerStopSC stop;
    stop.count_down = count;
    Reply(9201, 3, protocol::Encode(stop));  // the code is not looked at
    engine::Engine::RunFor(5);
    ASSERT_EQ(tips.size(), 1u) << count;
    // -5 shows as 0 too: a negative count is not printed as it came.
    EXPECT_EQ(tips[0].text, "stops in 0");
    EXPECT_FALSE(mgr->m_isShutDownStart);
    EXPECT_FALSE(mgr->IsInvoking("StartServerCountDown"));
    EXPECT_EQ(engine::SceneManager::loadedCount(), loads + 1);
    // Readies the next round, whose Started() builds a new manager and needs the login scene
    // registered again.
    engine::Engine::Reset();
    engine::SceneManager::RegisterScene("LoginWindow", [] {});
  }
}

// ---- player data routing ----

TEST_F(AppManagerTest, CreatePlayerSucceedsThenReadsAllData) {
  Started();
  std::vector<int32_t> routed;
  QVReplyRoutes::Add(1002, this, [&](const QVReplyFrame& f) { routed.push_back(f.msgType); });
  Reply(1002, 0, "record");
  EXPECT_EQ(routed, std::vector<int32_t>{1002});
  ASSERT_EQ(Count(1005), 1u);
  EXPECT_FALSE(sent.back().account);
  EXPECT_EQ(Waited(), 1u);
  EXPECT_EQ(sent.back().body, protocol::EncodeBareInteger(0));
}

TEST_F(AppManagerTest, FailedCreatePlayerShowsOnePopupAndChangesNothing) {
  Started();
  int routed = 0;
  QVReplyRoutes::Add(1002, this, [&](const QVReplyFrame&) { ++routed; });
  Reply(1002, 5, Err("name taken"));
  EXPECT_EQ(popups, std::vector<std::string>{"name taken"});
  EXPECT_FALSE(QVAppManager::m_staHadLogined);
  EXPECT_EQ(routed, 0);
  // Long enough for three beats, had the failed reply started the timer.
  engine::Engine::RunFor(30);
  EXPECT_TRUE(Arrived().empty());  // no heartbeat, no 1005
}

// The server's error text shows in the popup as written: its brackets start
// no colour.
TEST_F(AppManagerTest, AServerErrorTextShowsAsWrittenInThePopup) {
  Started();
  Reply(1002, 5, Err("[ff0000]name[-] taken"));
  ASSERT_EQ(popups.size(), 1u);
  // The popup's raw text is not compared, since it may carry escapes. Stripping the markup has to
  // give back the server's text with its brackets, which it would not if they had been read as
  // colour tags.
  EXPECT_EQ(uikit::StripMarkup(popups[0]), "[ff0000]name[-] taken");
}

TEST_F(AppManagerTest, DataRepliesRouteOnSuccessAndShowFailuresByTable) {
  struct Case {
    int32_t id;
    bool popupOnFailure;
    bool routedOnSuccess;
  };
  // Three kinds of reply: failure shown and success routed, failure silent but success routed, and
  // neither, as for 4242. A failed reply is not routed in any of them.
  const Case cases[] = {
      {2400, true, true},  {7101, true, true},   {7105, false, false}, {1401, true, true},  {1431, false, true},
      {1501, false, true}, {1502, true, true},   {7001, true, true},   {7002, true, true},  {7003, false, false},
      {7004, false, false}, {7005, true, true},  {1201, false, true},  {1211, true, true},  {1221, true, true},
      {1461, true, true},  {7109, false, false}, {7140, false, true},  {7420, true, true},  {9102, true, true},
      {1202, true, true},  {1911, true, true},   {5001, true, true},   {5211, false, false}, {5212, false, false},
      {5213, true, true},  {1902, false, true},  {6603, false, true},  {7144, false, true},  {4242, false, false},
      {7401, false, true}, {1400, true, true},   {2100, true, true},   {5006, true, true},  {6507, true, true},
      {6508, true, true},  {6701, true, true},   {6702, true, true},   {7108, true, true},  {7110, true, true},
      {7162, true, true},  {9101, false, true},  {5204, true, true},   {5210, true, true},
      {1241, false, true}, {6502, false, true},  {6503, false, true},  {6506, false, true}, {7100, false, true},
      {9000, false, true}, {9016, false, true}, {9028, false, true}, {6303, false, true}, {7120, false, true},
      {7156, false, true}, {1681, false, true}, {1741, false, true},
  };
  Started();
  for (const Case& c : cases) {
    int routed = 0;
    QVReplyRoutes::Add(c.id, this, [&](const QVReplyFrame&) { ++routed; });
    popups.clear();
    Reply(c.id, 1, Err("bad"));
    EXPECT_EQ(popups.size(), c.popupOnFailure ? 1u : 0u) << c.id;
    EXPECT_EQ(routed, 0) << c.id;
    Reply(c.id, 0, "ok");
    EXPECT_EQ(routed, c.routedOnSuccess ? 1 : 0) << c.id;
    // The route holds a reference to this round's counter, so it goes before the counter does.
    QVReplyRoutes::Remove(c.id, this);
  }
}

TEST_F(AppManagerTest, FirstVipReplyAfterReadingAllDataSubmitsOnce) {
  OnPhone();
  Started();
  sdk::ChannelSdk& sdk = sdk::ChannelSdk::Shared();
  // Drops the calls the start-up made, so the counts below begin at zero.
  sdk.ClearCalls();
  Reply(7401);
  EXPECT_EQ(sdk.CountCalls("SendPlayerExtendData"), 1u);  // true since construction
  Reply(7401);
  EXPECT_EQ(sdk.CountCalls("SendPlayerExtendData"), 1u);
  Reply(1005);
  // Reading all data raises the flag again; the next 7401 submits once more and lowers it.
  EXPECT_TRUE(mgr->isFirstEnterGame);
  Reply(7401);
  EXPECT_EQ(sdk.CountCalls("SendPlayerExtendData"), 2u);
}

TEST_F(AppManagerTest, BadBodiesAreLoggedAndSkipped) {
  Started();
  engine::LogCapture log;
  // A list is in place beforehand, so a body that does not decode can be seen to leave it
  // untouched rather than clear it.
  QVFunctionOpenDataMgr::m_unopenBtnList = std::vector<int>{2};
  Reply(10002, 0, std::string("\xff\xff\xff", 3));
  EXPECT_EQ(QVFunctionOpenDataMgr::m_unopenBtnList, std::vector<int>{2});
  Reply(9201, 0, std::string("\x08", 1));  // truncated: counts 0, ends at once
  engine::Engine::RunFor(2);
  EXPECT_EQ(tips.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not decode"));
}

}  // namespace
