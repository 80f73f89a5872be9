#include "client/world/qv_world_area.h"

#include "client/world/qv_world_area_screens.h"

#include <string>

#include "client/core/qv_client_events.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_name_random.h"
#include "client/core/qv_stored_settings.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_map_manager.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_world_map_view.h"
#include "client/world/qv_world_hooks.h"
#include "client/core/qv_install_record.h"

namespace {

// The world map's answers to the client's moments.
struct WorldEvents : QVClientEvents {
  // Other players shown, from the stored settings.
  void Launched(const QVLaunchSettings& settings) override {
    QVSceneDataMgr::playerDisplayCount = settings.playerDisplayCount;
  }
  // After the backpack, the trainer's map state: the next account starts
  // without this one's walk target, portal or conversation.
  void ReleasePlayerData() override { QVSceneDataMgr::ClearState(); }
  // The scene table's NPCs take their stand-in names and models.
  void UseReviewNames() override { QVSceneDataMgr::SharedInstance()->ChangeCharacterResNameToFake(); }
};
WorldEvents& Events() {
  static WorldEvents listener;
  return listener;
}

// The map view of the areas below: the creature windows' way to the map, the
// loading window, and the trainer and creature models the login and the
// windows show.
void InstallCreatureWays(QVInstallRecord& record) {
  record.Provider<QVMapView>(&QVWorldMapView::Instance());
}

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVWorldArea::Install() {
  QVEntityAppearence::RegisterLayoutKinds();
  QVMapManager::RegisterKind();
  QVInstallRecord& record = Record();
  QVWorldHooks::Install();
  record.Did(&QVWorldHooks::Uninstall);
  record.Listener(&Events());
  InstallCreatureWays(record);
  QVSceneDataMgr::InstallReplies();
  record.Did(&QVSceneDataMgr::UninstallReplies);
  // The map windows, as the areas below open them.
  record.Provider<QVWorldScreens>(&QVWorldAreaScreens::Instance());
}

// The scene hooks go whole with the world's own.
void QVWorldArea::Uninstall() { Record().Undo(); }
