#include "client/net/qv_net_area.h"

#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_install_record.h"
#include "client/core/qv_platform_view.h"
#include "client/net/qv_net_platform_view.h"

namespace {

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVNetArea::Install() {
  QVInstallRecord& record = Record();
  // The platform configuration's and the channel SDK's facts for the areas below.
  record.Provider<QVPlatformView>(&QVNetPlatformView::Instance());
  // Sprites take the review variants while the game runs under review or with substitute models.
  QVAtlasResMgr::InstallSpriteSource();
  record.Did(&QVAtlasResMgr::UninstallSpriteSource);
}

void QVNetArea::Uninstall() { Record().Undo(); }
