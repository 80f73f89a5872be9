// The headless client. Runs the start-up as far as it is built and prints
// what happens, so a developer can follow it without a device.
//
//   qv_client [--data DIR]     DIR holds the settings database (default:
//                              ./qv-data, created when missing)

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/core/qv_stored_settings.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"

namespace {

void Say(const std::string& line) { engine::Debug::Log("[demo] " + line); }

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path data = "qv-data";
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--data" && i + 1 < argc) {
      data = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--data DIR]\n", argv[0]);
      return 2;
    }
  }

  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  if (ec) {
    engine::Debug::LogError("cannot create data folder " + data.string() + ": " + ec.message());
    return 1;
  }
  engine::Application::set_persistentDataPath(data.string());

  auto& store = engine::SettingsStore::Shared();
  if (!store.Open(data)) engine::Debug::LogWarning("settings are kept in memory only this run");

  const int memoryMb = engine::SystemInfo::systemMemorySize();
  QVLaunchSettings launch = QVStoredSettings::LoadAtLaunch(store, memoryMb);
  Say("settings read from " + (data / engine::SettingsStore::kFileName).string());
  Say("  music " + std::string(launch.musicSwitch == 0 ? "on" : "off") +
      ", sound " + std::string(launch.soundSwitch == 0 ? "on" : "off") +
      ", frame rate " + std::to_string(launch.frameRankNum) +
      ", other players shown " + std::to_string(launch.playerDisplayCount));

  engine::Application::set_targetFrameRate(launch.frameRankNum);
  engine::Screen::set_sleepTimeout(engine::SleepTimeout::NeverSleep);

  engine::SceneManager::RegisterScene("Login", [] {
    engine::GameObject::Create("LoginRoot");
  });
  engine::SceneManager::LoadScene("Login");
  engine::Engine::RunFor(1.0);
  Say("scene \"" + engine::SceneManager::activeSceneName() + "\" loaded; " +
      std::to_string(engine::Time::frameCount()) + " frames in " +
      std::to_string(engine::Time::realtimeSinceStartup()) + " s of virtual time");

  // Remember that this device has run the client once.
  store.SetInt(QVSettingKeys::kDeviceActiveFlag, 1);
  engine::Application::Quit();
  Say("start-up done; the login flow is not built yet");
  return 0;
}
