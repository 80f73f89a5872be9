/*
 * Answers id lookups with linear scans over the shared scene table in QVConfigTables. The pointers
 * returned point into that table's own rows, so they are valid only as long as the loaded table
 * is.
 */
#include "client/battle/qv_scene_data_mgr.h"

#include "client/config/qv_config_load.h"

// With m_CurrentSceneId at its initial 0, this finds a row only if the table has an area whose id
// is 0.
const LocalDataProto::QVLocalVXAreaInfo* QVSceneDataMgr::GetCurrentAreaInfo() { return GetAreaInfo(m_CurrentSceneId); }

const LocalDataProto::QVLocalVXAreaInfo* QVSceneDataMgr::GetAreaInfo(std::int32_t areaId) {
  const auto& scene = QVConfigTables::Instance().scene;
  if (!scene) return nullptr;
  for (const auto& area : scene->m_VXAreaInfoList)
    if (area.m_id == areaId) return &area;
  return nullptr;
}

const LocalDataProto::QVLocalNpc* QVSceneDataMgr::GetNpcInfo(std::int32_t npcId) {
  const auto& scene = QVConfigTables::Instance().scene;
  if (!scene) return nullptr;
  for (const auto& npc : scene->m_NpcList)
    if (npc.m_id == npcId) return &npc;
  return nullptr;
}
