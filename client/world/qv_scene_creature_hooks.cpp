// The world state as the creature screens see it.

#include "client/config/qv_scene_rows.h"
#include "client/creatures/qv_creature_scene_hooks.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"

// The lambdas ask SharedInstance at each call instead of capturing this, so the hooks keep working
// after Release has dropped one manager and a later call has built another.
void QVSceneDataMgr::InstallCreatureHooks() {
  QVCreatureSceneHooks& h = QVCreatureSceneHooks::Current();
  h.currentSceneId = [] { return SharedInstance()->currentSceneId(); };
  h.checkRecordScene = [](std::int32_t areaId) { return SharedInstance()->CheckRecordScene(areaId); };
  h.checkReceiveAreaReward = [] { return SharedInstance()->CheckReceiveAreaReward(); };
  h.transmitToTargetForSceneId = [](std::int32_t areaId, std::int32_t buildingCategory) {
    SharedInstance()->TransmitToTargetForSceneId(areaId, buildingCategory);
  };
  h.playCurrentSceneBgm = [](bool loop) {
    // Without a scene manager the call does nothing.
    if (QVSceneMgr::Instance) QVSceneMgr::Instance->PlayCurrentSceneBgmRes(loop);
  };
}

const LocalDataProto::QVLocalVXAreaInfo* QVSceneDataMgr::GetEnemyAppearArea(std::int32_t enemyId) const {
  return QVSceneRows::EnemyAppearArea(enemyId);
}

// The current scene id goes along with the enemy ids, so the text can differ from one area to
// another.
std::string QVSceneDataMgr::GetPetAppearTime(const std::vector<std::int32_t>& enemyIds) const {
  return QVSceneRows::PetAppearTime(enemyIds, m_CurrentSceneId);
}
