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

#include "app/screen/client_boot.h"
#include "app/demo_login_road.h"
#include "app/demo_world_road.h"
#include "app/demo_pve_road.h"
#include "app/demo_city_road.h"
#include "app/demo_creature_road.h"
#include "app/screen_battle_demo.h"
#include "client/app/qv_app_manager.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/core/qv_stored_settings.h"
#include "client/net/http_mgr.h"
#include "client/startup/qv_client_startup.h"
#include "platform/engine/engine.h"
#include "platform/settings/log_level.h"
#include "platform/settings/settings_store.h"
#include "testkit/dev_server.h"
#include "testkit/loopback_http_server.h"

namespace {

using QVNetworkProtocol::HttpMgr;

void Say(const std::string& line) { std::printf("[demo] %s\n", line.c_str()); std::fflush(stdout); }

// One start of the client, from process start to the login scene.
bool RunOnce(int number, const std::filesystem::path& data, testkit::LoopbackHttpServer& server, bool review) {
  Say("---- start " + std::to_string(number) + " ----");
  boot::FreshProcess(data, review, Say);
  const size_t requestsBefore = server.RequestCount();
  const bool registeredBefore = engine::SettingsStore::Shared().GetInt(QVSettingKeys::kDeviceActiveFlag) != 0;
  Say(registeredBefore ? "this device is registered already" : "this device is not registered yet");
  if (!boot::BringUp(Say)) return false;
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

constexpr std::int64_t kBattleSeed = 20262;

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

  if (!boot::OpenDataFolder(data, newDevice, Say)) return 1;
  engine::ApplyStoredLogLevel(engine::SettingsStore::Shared());

  // The dev server is the account and game server of every start: the
  // build's default account server, as a phone's configuration would name it.
  testkit::DevServer dev;
  if (!boot::StartDevServer(dev, Say)) return 1;

  // The demo's battles roll from a fixed seed: how many frames its logins
  // and loadings took does not decide their hits.
  QVBattleEntityManager::s_fixedSeed = kBattleSeed;
  bool ok = boot::BuildPackage(data, Say) && RunOnce(1, data, dev.http(), review) && RunOnce(2, data, dev.http(), review);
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
