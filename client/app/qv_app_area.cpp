#include "client/app/qv_app_area.h"

#include <string>

#include "client/app/qv_app_manager.h"
#include "client/app/qv_ext_res_download.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "platform/engine/application.h"

void QVAppArea::Install(const QVAppOptions& options) {
  std::filesystem::path configFile = options.platformConfigFile;
  if (configFile.empty())
    configFile = std::filesystem::path(engine::Application::streamingAssetsPath()) / "PlatformConfig.txt";
  QVAppManager::Settings().platformConfigFile = configFile;
  QVExternalResDownloadWindow::RegisterKind();

  QVAppState::SetReviewSources(&QVAndroidSdkMgr::IsResNeedSwitch, [] {
    return static_cast<int>(QVPlatformDataMgr::SharedInstance()->GetReviewUiType());
  });
}

void QVAppArea::Uninstall() {
  QVAppManager::Settings().platformConfigFile.clear();
  QVAppState::SetReviewSources(nullptr, nullptr);
}
