#include "client/app/qv_app_area.h"

#include <string>

#include "client/app/qv_app_manager.h"
#include "client/app/qv_ext_res_download.h"
#include "platform/engine/application.h"
#include "client/core/qv_install_record.h"

namespace {

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVAppArea::Install(const QVAppOptions& options) {
  std::filesystem::path configFile = options.platformConfigFile;
  if (configFile.empty())
    configFile = std::filesystem::path(engine::Application::streamingAssetsPath()) / "PlatformConfig.txt";
  QVAppManager::Settings().platformConfigFile = configFile;
  Record().Did([] { QVAppManager::Settings().platformConfigFile.clear(); });
  QVExternalResDownloadWindow::RegisterKind();
}

void QVAppArea::Uninstall() { Record().Undo(); }
