#include "client/world/qv_world_area.h"

#include <string>

#include "client/app/qv_app_hooks.h"
#include "client/core/qv_map_view.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/login/qv_login_hooks.h"
#include "client/ui/qv_ui_system.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_world_map_view.h"
#include "client/world/qv_world_hooks.h"

namespace {

// The app manager's stored shown-player count goes to the map.
void InstallShownPlayerCount() {
  QVAppHooks::Get().setPlayerDisplayCount = [](int n) { QVSceneDataMgr::playerDisplayCount = n; };
}

// The map view of the areas below, the creature windows' and the creature
// store's reads of the map, and the trainer models the login and the windows
// show.
void InstallCreatureWays() {
  QVMapView::Install(&QVWorldMapView::Instance());
  // The detail window's way back to the world map's nearest creature centre.
  QVCharacterWindowHooks::Get().transmitNearbyVxCenter = [] {
    QVSceneDataMgr::SharedInstance()->TransmitNearbyVxCenter();
  };
  QVCharacterDataSources sources = QVCharacterDataMgr::Sources();
  sources.currentSceneId = [] { return QVSceneDataMgr::SharedInstance()->currentSceneId(); };
  QVCharacterDataMgr::SetSources(std::move(sources));
  // The creation stage dresses its two heroes as the map does.
  QVLoginHooks::Get().createHeroAppearence = [](const std::string& model, bool review) -> engine::GameObject* {
    QVEntityAppearence* hero =
        review ? QVEntityAppearence::CreateAppearence(model, 0, false) : QVEntityAppearence::CreateAppearence(model);
    return hero ? hero->gameObject() : nullptr;
  };
  // Trainer models in windows come from the world map's appearance builder.
  QVUISystem::hooks().createAppearence = [](const std::string& modelName) -> engine::GameObject* {
    QVEntityAppearence* model = QVEntityAppearence::CreateAppearence(modelName);
    return model ? model->gameObject() : nullptr;
  };
}

}  // namespace

void QVWorldArea::Install() {
  QVEntityAppearence::RegisterLayoutKinds();
  QVWorldHooks::Install();
  InstallShownPlayerCount();
  QVLoginHooks& login = QVLoginHooks::Get();
  login.changeSceneNpcsToFake = [] { QVSceneDataMgr::SharedInstance()->ChangeCharacterResNameToFake(); };
  // After the backpack, the trainer's map state: the next account starts
  // without this one's walk target, portal or conversation.
  login.releasePlayerData = [before = login.releasePlayerData] {
    if (before) before();
    QVSceneDataMgr::ClearState();
  };
  InstallCreatureWays();
}

// The scene hooks go whole with the world's own; the login's release chain
// with the login hooks.
void QVWorldArea::Uninstall() {
  QVUISystem::hooks().createAppearence = nullptr;
  QVLoginHooks::Get().createHeroAppearence = nullptr;
  QVCharacterDataSources sources = QVCharacterDataMgr::Sources();
  sources.currentSceneId = nullptr;
  QVCharacterDataMgr::SetSources(std::move(sources));
  QVCharacterWindowHooks::Get().transmitNearbyVxCenter = nullptr;
  QVMapView::Install(nullptr);
  QVLoginHooks::Get().changeSceneNpcsToFake = nullptr;
  QVWorldHooks::Uninstall();
}
