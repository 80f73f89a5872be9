#include "client/player/qv_player_area.h"

#include "client/items/qv_item_data_mgr.h"
#include "client/login/qv_login_hooks.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_story_chat_data_mgr.h"

void QVPlayerArea::Install() {
  QVLoginHooks& login = QVLoginHooks::Get();
  login.changeItemNameToFake = [] { QVItemDataMgr::SharedInstance()->ChangeNameToFake(); };
  // The player area's release (record, unlock list, red dots), then the backpack.
  login.releasePlayerData = [releasePlayer = login.releasePlayerData] {
    if (releasePlayer) releasePlayer();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
  };
  QVStoryChatDataMgr::isMultiLang = [] { return QVPlatformDataMgr::SharedInstance()->IsMultiLang(); };
}

// The release chain goes whole with the login hooks.
void QVPlayerArea::Uninstall() {
  QVStoryChatDataMgr::isMultiLang = nullptr;
  QVLoginHooks::Get().changeItemNameToFake = nullptr;
}
