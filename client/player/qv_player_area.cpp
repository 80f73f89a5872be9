#include "client/player/qv_player_area.h"

#include "client/core/qv_client_events.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/ui/qv_ui_data_hooks.h"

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

  QVUIDataHooks& ui = QVUIDataHooks::Get();
  ui.firstItemIdOfType = [](int type) { return QVItemDataMgr::GetFirstItemIdOfType(type); };
  ui.backpackCount = [](int itemId) { return QVItemDataMgr::SharedInstance()->GetPbItemCount(itemId); };
  QVStoryChatDataMgr::isMultiLang = [] { return QVPlatformDataMgr::SharedInstance()->IsMultiLang(); };
}

void QVPlayerArea::Uninstall() {
  QVClientEvents::Remove(&Events());
  QVStoryChatDataMgr::isMultiLang = nullptr;
  QVUIDataHooks& ui = QVUIDataHooks::Get();
  ui.firstItemIdOfType = nullptr;
  ui.backpackCount = nullptr;
}
