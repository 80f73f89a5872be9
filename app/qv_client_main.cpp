// The headless client. Starts the dev server (account and game server on
// loopback) in this process as the account server the build names, scripts
// the channel SDK, and runs the start-up twice on the same device, printing
// what happens: the wait for the SDK's review answer, the device registration
// (sent once per device), and the login scene the start-up builds, unpacking
// the application package on the first start. Then a new player logs in on
// that scene, creates a trainer and chooses a starter and plays the first
// battle on the battle screen, turn by turn, back to the login window; then
// opens the chapter window, wins the first chapter level and collects its
// first star chest; then logs in again, walks from the town into the field
// and plays a wild battle met in the grass, back to the map; then opens the
// creature window on the team and feeds the starter a growth drop. The demo
// only drives the client: every hook and scene is the start-up's.
//
//   qv_client [--data DIR] [--review] [--new-device] [--log-level LEVEL] [--verbose]
//
//   --data DIR     holds the settings database (default: ./qv-data, created
//                  when missing)
//   --review       the SDK answers that this build is under review
//   --new-device   forget this folder's device registration first
//   --log-level    error, warning, info (the default) or trace; outranks the
//                  level kept in the settings (LogLevel)
//   --verbose      the same as --log-level trace: every battle step

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/demo_login_road.h"
#include "app/demo_world_road.h"
#include "app/demo_pve_road.h"
#include "app/demo_city_road.h"
#include "app/demo_creature_road.h"
#include "app/screen_battle_demo.h"
#include "client/config/qv_localization.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_stored_settings.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_settings.h"
#include "client/player/qv_app_bridge.h"
#include "client/startup/qv_client_startup.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_overlay.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/settings/log_level.h"
#include "platform/settings/settings_store.h"
#include "testkit/dev_server.h"
#include "testkit/inner_res_package.h"
#include "testkit/loopback_http_server.h"

namespace {

using QVNetworkProtocol::HttpMgr;

void Say(const std::string& line) { std::printf("[demo] %s\n", line.c_str()); std::fflush(stdout); }

bool AtLogin() { return engine::SceneManager::activeSceneName() == QVAppManager::GetLoginWindowSceneName(); }

void SetUpPhone(const std::filesystem::path& data);

// One start of the client, from process start to the login scene.
bool RunOnce(int number, const std::filesystem::path& data, testkit::LoopbackHttpServer& server, bool review) {
  Say("---- start " + std::to_string(number) + " ----");
  engine::Engine::Reset();  // a fresh process
  events::Messenger::Reset();
  engine::Application::set_persistentDataPath(data.string());
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  QVAndroidSdkMgr::ResetSdkState();
  engine::Resources::UnloadUnusedAssets();
  SetUpPhone(data);
  sdk::ChannelSdk::Shared().EditScript([review](sdk::Script& s) { s.resVersion = review ? "0" : "1"; });
  const size_t requestsBefore = server.RequestCount();
  const bool registeredBefore = engine::SettingsStore::Shared().GetInt(QVSettingKeys::kDeviceActiveFlag) != 0;
  Say(registeredBefore ? "this device is registered already" : "this device is not registered yet");

  QVClientStartup::Install();
  engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
  engine::GameObject::Create("AppManager")->AddComponent<QVAppManager>();
  // The localisation component of the first scene, kept across scenes: the
  // load step sets the current language on it.
  engine::GameObject::Create("Localization")->AddComponent<QVLocalization>();
  // The timers of the windows' short delays, kept across scenes.
  engine::GameObject::Create("TimerMgr")->AddComponent<QVTimerMgr>();
  // The window stack's root with its camera, kept across scenes.
  engine::GameObject* windowRoot = qvui::InstantiateAsset("CommonWindows/UIWindowRoot", "client");
  if (!windowRoot) return false;
  // Found by its name: the UI camera, and the guides' target paths.
  windowRoot->set_name("UIWindowRoot");
  Say("application manager created; waiting for the channel SDK");
  engine::Engine::RunFor(1.0);
  Say(std::string("after 1 s: SDK ready ") + (QVAndroidSdkMgr::IsInitFin() ? "yes" : "no") + ", scene \"" +
      engine::SceneManager::activeSceneName() + "\"");

  // The SDK starts with the client's SDK bridge; its answer arrives on a later frame.
  engine::GameObject::Create("SdkBridge")->AddComponent<QVSdkCallbackPump>();
  Say("channel SDK initialising");
  if (!engine::Engine::RunUntil(&AtLogin, 10)) {
    Say("the login scene did not load");
    return false;
  }
  Say(std::string("SDK answered: review mode ") + (QVAppManager::IsApCheck() ? "on" : "off"));
  Say("scene \"" + engine::SceneManager::activeSceneName() + "\" loaded at " +
      std::to_string(engine::Time::realtimeSinceStartup()) + " s of virtual time");

  engine::Engine::RunUntil(
      [&] { return HttpMgr::m_self && HttpMgr::m_self->PendingCount() == 0 && engine::Time::realtimeSinceStartup() > 2; },
      20);
  size_t registrations = 0;
  const auto requests = server.Requests();
  for (size_t i = requestsBefore; i < requests.size(); ++i) registrations += requests[i].id == 21000;
  if (registrations > 0)
    Say("device registration sent to the account server (" + std::to_string(registrations) + " request)");
  else
    Say("no device registration sent");
  Say(std::string("stored DeviceActiveFlag = ") +
      std::to_string(engine::SettingsStore::Shared().GetInt(QVSettingKeys::kDeviceActiveFlag)));
  return true;
}

// The application package whose archive holds the sample tables (unpacked on
// the first start of a game version).
bool BuildPackage(const std::filesystem::path& data) {
  std::string error;
  if (!testkit::WriteInnerResPackage(QV_SAMPLE_DATA_DIR, data / "package", "InnerRes.zip", "", &error)) {
    Say("cannot build the application package: " + error);
    return false;
  }
  return true;
}

// The phone the client runs on: Android, English, the package beside it.
void SetUpPhone(const std::filesystem::path& data) {
  engine::Application::set_platform(engine::RuntimePlatform::Android);
  QVAppManager::m_staInnerDataPath = (data / "package").string();
  QVAppManager::mStaDataPath = data.string();
  QVPlatformDataMgr::SharedInstance()->SetLanguageLocale("en_US");
  Say("phone: Android, language en_US, package " + QVAppManager::m_staInnerDataPath);
}

}  // namespace

int main(int argc, char** argv) {
  if (!engine::TakeLogFlags(argc, argv).ok) return 2;
  std::filesystem::path data = "qv-data";
  bool review = false;
  bool newDevice = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--data" && i + 1 < argc) {
      data = argv[++i];
    } else if (arg == "--review") {
      review = true;
    } else if (arg == "--new-device") {
      newDevice = true;
    } else {
      std::fprintf(stderr, "usage: %s [--data DIR] [--review] [--new-device] %s\n", argv[0], engine::kLogFlagsUsage);
      return 2;
    }
  }

  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  if (ec) {
    engine::Debug::LogError("cannot create data folder " + data.string() + ": " + ec.message());
    return 1;
  }
  auto& store = engine::SettingsStore::Shared();
  if (!store.Open(data)) engine::Debug::LogWarning("settings are kept in memory only this run");
  engine::ApplyStoredLogLevel(store);
  if (newDevice) store.DeleteKey(QVSettingKeys::kDeviceActiveFlag);
  Say("settings in " + (data / engine::SettingsStore::kFileName).string());

  // The dev server is the account and game server of every start: the
  // build's default account server, as a phone's configuration would name it.
  testkit::DevServer dev;
  if (!dev.Start()) {
    engine::Debug::LogError("cannot start the dev server");
    return 1;
  }
  SdkSettings().defaultDomain = dev.http().Url("");
  HttpMgr::SetCmdUrl(dev.GameUrl());
  // This build's game version is the one the server calls current.
  dev.SetCurrentGameVersion(QVPlatformDataMgr::SharedInstance()->GetGameVersion(), "", "");
  Say("dev server on " + dev.LoginUrl());

  bool ok = BuildPackage(data) && RunOnce(1, data, dev.http(), review) && RunOnce(2, data, dev.http(), review);
  Say(ok ? "start-up done" : "start-up failed");
  if (ok) {
    Say("---- login ----");
    std::int32_t starter = 0;
    ok = demo::RunLoginDemo(dev, "tavik", "not-a-real-pw-1", &starter) == 0;
    Say(ok ? "login done: the first battle is next" : "login failed");
    ok = ok && demo::RunFirstBattleDemo(starter, Say) == 0;
    // The chapter window opens over the login window the first battle
    // returns to; the world road then logs in again and walks the map.
    ok = ok && demo::RunPveRoadDemo(dev, "tavik", starter, Say) == 0;
    ok = ok && demo::RunWorldRoadDemo(dev, "tavik", "not-a-real-pw-1", Say) == 0;
    ok = ok && demo::RunCreatureWindowDemo(Say) == 0;
    ok = ok && demo::RunCityButtonsDemo(Say) == 0;
    engine::Engine::Reset();  // stops the HTTP workers before the dev server goes
  }
  engine::Application::Quit();
  engine::Engine::Reset();  // stops the HTTP workers before the server goes
  QVClientStartup::Uninstall();
  return ok ? 0 : 1;
}
