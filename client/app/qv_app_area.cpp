#include "client/app/qv_app_area.h"

#include <string>

#include "client/app/qv_app_hooks.h"
#include "client/app/qv_app_manager.h"
#include "client/app/qv_ext_res_download.h"
#include "client/app/qv_res_download_hooks.h"
#include "client/core/qv_system_info.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_statistics_sdk.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

QVPlatformDataMgr& PlatformData() { return *QVPlatformDataMgr::SharedInstance(); }

void Send(const std::string& url, int32_t msgId, std::string body, bool needNetWait) {
  if (!HttpMgr::m_self) {
    engine::Debug::LogError("QVAppArea: no HTTP manager; request " + std::to_string(msgId) + " is dropped");
    return;
  }
  HttpMgr::m_self->_HttpRequest(url, &HttpMgr::HttpCmdResponse,
                                QVProtocol::PackEncoded(msgId, QVProtocol::SessionId(), std::move(body)),
                                needNetWait, 0.0f, msgId);
}

QVAppPlatformView PlatformView() {
  const QVPlatformDataMgr& p = PlatformData();
  QVAppPlatformView v;
  v.name = p.GetName();
  v.gameVersion = p.GetGameVersion();
  v.goodIdPlatform = p.GetGoodIdPlatform();
  v.adPlatform = p.GetAdPlatform();
  v.adSubPlatform = p.GetAdSubPlatform();
  v.adVersion = p.GetAdVersion();
  v.innerLoginBg = p.GetInnerLoginBgName();
  v.fullScreen = p.IsFullScreen();
  v.checkServerSwitchOnLaunch = p.IsCheckServerSwitchOnLaunch();
  v.resSwitchBySDK = p.IsResSwitchBySDK();
  v.openWebviewGame = p.IsOpenWebviewGame();
  return v;
}

void InstallManagerHooks(const std::filesystem::path& configFile) {
  QVAppHooks& h = QVAppHooks::Get();
  h.sendToAccountServer = [](int32_t msgId, std::string body, bool needNetWait) {
    Send(PlatformData().GetLoginUrl(), msgId, std::move(body), needNetWait);
  };
  h.sendToGameServer = [](int32_t msgId, std::string body, bool needNetWait) {
    Send(HttpMgr::CmdUrl(), msgId, std::move(body), needNetWait);
  };

  h.loadPlatformConfig = [configFile] { PlatformData().LoadConfig(configFile); };
  h.loadPlatformInfoFromSdk = [] { PlatformData().ParseConfig(QVSdkMgr::GetPlatformData()); };
  h.platform = &PlatformView;
  h.osName = &QVPlatformDataMgr::GetOsName;
}

// Unpacking and downloads: their statistics, the platform values and the
// account server.
void InstallResourceHooks() {
  QVResHooks& res = QVResHooks::Get();
  res.isSmallPackage = [] { return PlatformData().IsSmallPackage(); };
  res.platformName = [] { return PlatformData().GetName(); };
  res.gameVersion = [] { return PlatformData().GetGameVersion(); };
  res.osName = &QVPlatformDataMgr::GetOsName;
  res.sendVersionSmall = [](const protocol::VersionSmallWCS& req) {
    HttpMgr::HttpCmdRequest(PlatformData().GetLoginUrl(), 16002, req, true);
  };
}

}  // namespace

void QVAppArea::Install(const QVAppOptions& options) {
  std::filesystem::path configFile = options.platformConfigFile;
  if (configFile.empty())
    configFile = std::filesystem::path(engine::Application::streamingAssetsPath()) / "PlatformConfig.txt";
  InstallManagerHooks(configFile);
  InstallResourceHooks();
  QVExternalResDownloadWindow::RegisterKind();

  HttpMgr::Hooks http;
  http.retryAllowed = [] { return QVAppState::m_staHadLogined || QVAppState::m_isCheckingFunctionSwitch; };
  http.onDeviceBoot = [] {
    QVStatisticsSdk::DeviceBoot(QVAndroidSdkMgr::SdkGetMacAddress(), QVSystemInfo::GetInfo(), PlatformData().GetName(),
                                PlatformData().GetGameVersion());
  };
  HttpMgr::SetHooks(std::move(http));

  QVAppState::SetReviewSources(&QVAndroidSdkMgr::IsResNeedSwitch,
                               [] { return static_cast<int>(PlatformData().GetReviewUiType()); });
  QVPlatformDataMgr::SetApCheckSource(&QVAppState::IsApCheck);
}

void QVAppArea::Uninstall() {
  QVAppHooks::Reset();
  QVResHooks::Reset();
  HttpMgr::SetHooks({});
  QVAppState::SetReviewSources(nullptr, nullptr);
  QVPlatformDataMgr::SetApCheckSource(nullptr);
}
