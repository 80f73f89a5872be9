#include "client/config/qv_scene_rows.h"

#include "client/config/qv_config_load.h"

namespace QVSceneRows {

namespace {
template <class List>
auto First(const List& rows, std::int32_t id) -> decltype(&rows.front()) {
  for (const auto& row : rows)
    if (row.m_id == id) return &row;
  return nullptr;
}
template <class List>
auto Last(const List& rows, std::int32_t id) -> decltype(&rows.front()) {
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (it->m_id == id) return &*it;
  return nullptr;
}
}  // namespace

const LocalDataProto::QVLocalSceneInfo* Table() { return QVConfigTables::Instance().scene.get(); }

const LocalDataProto::QVLocalVXAreaInfo* Area(std::int32_t areaId) {
  const auto* table = Table();
  return table ? First(table->m_VXAreaInfoList, areaId) : nullptr;
}

const LocalDataProto::QVLocalNpc* Npc(std::int32_t npcId) {
  const auto* table = Table();
  return table ? Last(table->m_NpcList, npcId) : nullptr;
}

const LocalDataProto::QVLocalUnLockCondition* UnLockCondition(std::int32_t conditionId) {
  const auto* table = Table();
  return table ? Last(table->m_UnLockConditionList, conditionId) : nullptr;
}

}  // namespace QVSceneRows
