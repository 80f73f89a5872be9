#include "client/player/qv_player_area.h"

#include "client/core/qv_client_events.h"
#include "client/core/qv_install_record.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"

namespace {

// After the record's release, the backpack; the review build's item names.
struct BackpackEvents : QVClientEvents {
  void ReleasePlayerData() override { QVItemDataMgr::SharedInstance()->ClearPbItemList(); }
  void UseReviewNames() override { QVItemDataMgr::SharedInstance()->ChangeNameToFake(); }
};
BackpackEvents& Events() {
  static BackpackEvents listener;
  return listener;
}

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVPlayerArea::Install() { Record().Listener(&Events()); }

void QVPlayerArea::Uninstall() { Record().Undo(); }
