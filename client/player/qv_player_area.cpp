#include "client/player/qv_player_area.h"

#include "client/core/qv_client_events.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_story_chat_data_mgr.h"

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

}  // namespace

void QVPlayerArea::Install() {
  QVClientEvents::Add(&Events());
  QVStoryChatDataMgr::isMultiLang = [] { return QVPlatformDataMgr::SharedInstance()->IsMultiLang(); };
}

void QVPlayerArea::Uninstall() {
  QVClientEvents::Remove(&Events());
  QVStoryChatDataMgr::isMultiLang = nullptr;
}
