#include "client/world/qv_world_hooks.h"

#include "client/battle/qv_battle_manager.h"
#include "client/battle/qv_skill_preview.h"
#include "client/core/qv_app_hooks.h"
#include "client/ui/qv_ui_data_hooks.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_scene_data_mgr.h"

namespace QVWorldHooks {

void Install() {
  using State = QVSceneDataMgr::PlayerState;
  QVBattleManager::s_currentSceneId = [] { return QVSceneDataMgr::SharedInstance()->currentSceneId(); };
  QVBattleManager::s_battleClosedOnMap = [] {
    // A blocking NPC still walks back to its post after its battle.
    if (QVSceneDataMgr::playerState != State::Backing) QVSceneDataMgr::playerState = State::Normal;
  };
  QVUIDataHooks::Get().actions["QVSceneDataMgr.SeekNpc"] = [](int64_t npc) {
    QVSceneDataMgr::SeekNpc(static_cast<std::int32_t>(npc));
  };
  auto load = [](const std::string& scene, bool isLoadTileMap) { AsyncLoadingScene::LoadingScene(scene, isLoadTileMap); };
  QVAppHooks::Get().loadingScene = load;
  QVSkillActionReviewMgr::s_loadingScene = load;
}

}  // namespace QVWorldHooks
