#include "client/world/qv_world_area.h"

#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_world_hooks.h"

void QVWorldArea::Install() {
  QVWorldHooks::Install();
  // Entering a scene sets up the player interactions its fight rules allow.
  QVSceneDataMgr::GetHooks().initInteraction = [](bool shieldFight, bool ringFight) {
    QVInteractionDataMgr::SharedInstance()->InitData(shieldFight, ringFight);
  };
}

// The scene hooks go whole with the world's own.
void QVWorldArea::Uninstall() { QVWorldHooks::Uninstall(); }
