#include "client/app/qv_app_area.h"

#include <string>

#include "client/app/qv_app_manager.h"
#include "client/app/qv_ext_res_download.h"
#include "platform/engine/application.h"

void QVAppArea::Install(const QVAppOptions& options) {
  std::filesystem::path configFile = options.platformConfigFile;
  if (configFile.empty())
    configFile = std::filesystem::path(engine::Application::streamingAssetsPath()) / "PlatformConfig.txt";
  QVAppManager::Settings().platformConfigFile = configFile;
  QVExternalResDownloadWindow::RegisterKind();
}

void QVAppArea::Uninstall() {
  QVAppManager::Settings().platformConfigFile.clear();
}
