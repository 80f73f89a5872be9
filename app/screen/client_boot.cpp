#include "app/screen/client_boot.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "client/app/qv_app_manager.h"
#include "client/app/qv_res_unpack.h"
#include "client/config/qv_localization.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_settings.h"
#include "client/player/qv_app_bridge.h"
#include "client/startup/qv_client_startup.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "platform/digest/digest.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_notice.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/settings/settings_store.h"
#include "client/core/qv_stored_settings.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"
#include "testkit/inner_res_package.h"

namespace boot {

using QVNetworkProtocol::HttpMgr;

namespace {
bool AtLogin() { return engine::SceneManager::activeSceneName() == QVAppManager::GetLoginWindowSceneName(); }

// The tables last packed into this data folder, by their fingerprint.
constexpr const char* kPackedTablesKey = "playPackedTables";

// A fingerprint of a tables folder: every file's name and the digest of its
// bytes, in name order.
std::string TablesFingerprint(const std::filesystem::path& tables) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(tables, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  std::string listing;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    listing.append(fs::relative(f, tables).generic_string()).push_back('\0');
    listing.append(digest::Md5Hex(bytes.str())).push_back('\n');
  }
  return digest::Md5Hex(listing);
}
}  // namespace

bool OpenDataFolder(const std::filesystem::path& data, bool newDevice, const Say& say) {
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  if (ec) {
    engine::Debug::LogError("cannot create data folder " + data.string() + ": " + ec.message());
    return false;
  }
  auto& store = engine::SettingsStore::Shared();
  if (!store.Open(data)) engine::Debug::LogWarning("settings are kept in memory only this run");
  if (newDevice) store.DeleteKey(QVSettingKeys::kDeviceActiveFlag);
  say("settings in " + (data / engine::SettingsStore::kFileName).string());
  return true;
}

void PointAtServer(const std::string& accountBase, const std::string& gameUrl) {
  SdkSettings().defaultDomain = accountBase;
  HttpMgr::SetCmdUrl(gameUrl);
}

void TellPaymentsTo(const std::string& accountBase, const std::string& channelKey) {
  sdk::SendPaidOrdersTo(accountBase + testkit::kChannelNoticePath, channelKey);
}

bool StartDevServer(testkit::DevServer& dev, const Say& say) {
  if (!dev.Start()) {
    engine::Debug::LogError("cannot start the dev server");
    return false;
  }
  PointAtServer(dev.http().Url(""), dev.GameUrl());
  dev.SetCurrentGameVersion(QVPlatformDataMgr::SharedInstance()->GetGameVersion(), "", "");
  say("dev server on " + dev.LoginUrl());
  return true;
}

void SetPlayClock(int32_t minuteOfDay) { testkit::DevClockAt(minuteOfDay / 60, minuteOfDay % 60); }

bool BuildPackage(const std::filesystem::path& data, const Say& say) { return BuildPackage(data, say, QV_SAMPLE_DATA_DIR); }

bool BuildPackage(const std::filesystem::path& data, const Say& say, const std::filesystem::path& tables) {
  namespace fs = std::filesystem;
  std::string error;
  // Written beside the archive and renamed over it: a start never finds a
  // half-written package.
  const fs::path archives = data / "package" / "assets" / "ARes";
  if (!testkit::WriteInnerResPackage(tables, data / "package", "InnerRes.zip.part", "", &error)) {
    say("cannot build the application package: " + error);
    return false;
  }
  std::error_code ec;
  fs::rename(archives / "InnerRes.zip.part", archives / "InnerRes.zip", ec);
  if (ec) {
    say("cannot build the application package: " + ec.message());
    return false;
  }
  // The phone unpacks its package once a game version; a build with other
  // tables under the same version has them unpacked again, as an update would.
  const std::string packed = TablesFingerprint(tables);
  auto& store = engine::SettingsStore::Shared();
  if (store.GetString(kPackedTablesKey) != packed) {
    if (store.HasKey(QVUnzipInnerResource::kUnzipInnerResVerKey)) {
      store.DeleteKey(QVUnzipInnerResource::kUnzipInnerResVerKey);
      say("the packaged tables changed since they were unpacked: this start unpacks them again");
    }
    store.SetString(kPackedTablesKey, packed);
  }
  return true;
}

void FreshProcess(const std::filesystem::path& data, bool review, const Say& say) {
  engine::Engine::Reset();
  events::Messenger::Reset();
  engine::Application::set_persistentDataPath(data.string());
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  QVAndroidSdkMgr::ResetSdkState();
  engine::Resources::UnloadUnusedAssets();
  // The phone the client runs on: Android, English, the package beside it.
  engine::Application::set_platform(engine::RuntimePlatform::Android);
  QVAppManager::m_staInnerDataPath = (data / "package").string();
  QVAppManager::mStaDataPath = data.string();
  QVPlatformDataMgr::SharedInstance()->SetLanguageLocale("en_US");
  say("phone: Android, language en_US, package " + QVAppManager::m_staInnerDataPath);
  sdk::ChannelSdk::Shared().EditScript([review](sdk::Script& s) { s.resVersion = std::string(1, review ? '0' : '1'); });
}

bool BringUp(const Say& say) {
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
  say("application manager created; waiting for the channel SDK");
  engine::Engine::RunFor(1.0);
  say(std::string("after 1 s: SDK ready ") + (QVAndroidSdkMgr::IsInitFin() ? "yes" : "no") + ", scene \"" +
      engine::SceneManager::activeSceneName() + "\"");
  // The SDK starts with the client's SDK bridge; its answer arrives on a later frame.
  engine::GameObject::Create("SdkBridge")->AddComponent<QVSdkCallbackPump>();
  say("channel SDK initialising");
  if (!engine::Engine::RunUntil(&AtLogin, 10)) {
    say("the login scene did not load");
    return false;
  }
  return true;
}

}  // namespace boot
