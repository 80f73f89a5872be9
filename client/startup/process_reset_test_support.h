#pragma once
// What one process keeps from client to client and a test run in the same
// process must not find: the engine and its objects, the installed areas,
// the messenger's listeners, the device clock, the tables, the settings and the stores the managers
// keep for the process. A fixture calls it before it starts a client and
// after it ends one, so that a test passes whatever ran before it.

#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/app/qv_app_manager.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_server_time.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_user_account.h"
#include "client/player/qv_player.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/startup/qv_client_startup.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/engine.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/touch.h"

namespace startup_test {

inline void ResetClientProcess() {
  QVServerTime::SetDeviceClock(nullptr);
  engine::Engine::Reset();  // the HTTP workers stop before a server goes
  QVClientStartup::Uninstall();
  events::Messenger::Reset();
  uikit::TouchDriver::Reset();
  // The platform data's account server (the next client's server is
  // another), the session and the login's marks, the account records, the
  // trainer, his creatures, teams and bag, the world state.
  QVPlatformDataMgr::DestroyInstance();
  QVNetworkProtocol::QVProtocol::Reset();
  QVLoginWindow::ResetLoginState();
  QVAppManager::ResetAppStateForTests();
  QVUserAccount::DestroyInstance();
  QVPlayer::Destroy();
  QVCharacterDataMgr::SharedInstance()->ClearServerData();
  QVTeamsData::ResetForTests();
  QVItemDataMgr::SharedInstance()->ClearPbItemList();
  QVSceneDataMgr::Release();
  // The tables read and the settings of the data folder (the folder goes
  // with the test).
  QVConfigLoad::ResetForTests();
  engine::SettingsStore::Shared().Close();
  // The windows' and the events' records, the VIP tables read.
  QVUISystem::Instance()->ResetForTests();
  QVUIDataMgr::Instance()->ResetForTests();
  QVLocalActivityDataMgr::ResetForTests();
  QVVipLocalDataMgr::ResetForTests();
  QVBattleDataMgr::Release();
  // Its replies' listening mark outlives the messenger's reset: the next
  // client's start would take the replies for heard and never listen again.
  QVInteractionDataMgr::ResetForTests();
}

}  // namespace startup_test
