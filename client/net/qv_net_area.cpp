#include "client/net/qv_net_area.h"

#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_platform_view.h"
#include "client/net/qv_net_platform_view.h"

void QVNetArea::Install() {
  // The platform configuration's and the channel SDK's facts for the areas below.
  QVPlatformView::Install(&QVNetPlatformView::Instance());
  // Sprites take the review variants while the game runs under review or with substitute models.
  QVAtlasResMgr::InstallSpriteSource();
}

void QVNetArea::Uninstall() {
  QVAtlasResMgr::UninstallSpriteSource();
  QVPlatformView::Install(nullptr);
}
