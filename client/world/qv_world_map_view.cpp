#include "client/world/qv_world_map_view.h"

#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"

namespace {
QVSceneDataMgr& World() { return *QVSceneDataMgr::SharedInstance(); }
}  // namespace

int32_t QVWorldMapView::CurrentSceneId() const { return World().currentSceneId(); }
bool QVWorldMapView::CheckRecordScene(int32_t areaId) const { return World().CheckRecordScene(areaId); }
bool QVWorldMapView::CheckReceiveAreaReward() const { return World().CheckReceiveAreaReward(); }

void QVWorldMapView::TransmitToTargetForSceneId(int32_t areaId, int32_t buildingCategory) {
  World().TransmitToTargetForSceneId(areaId, buildingCategory);
}

// Without a loaded map there is no area music to go back to.
void QVWorldMapView::PlayCurrentSceneBgm(bool loop) {
  if (QVSceneMgr::Instance) QVSceneMgr::Instance->PlayCurrentSceneBgmRes(loop);
}

QVWorldMapView& QVWorldMapView::Instance() {
  static QVWorldMapView view;
  return view;
}
