/*
 * Finds scene table rows by scanning the lists front to back or back to front. Each lookup fetches
 * the table again and treats a null one as no match. Pointers returned lead into the table's own
 * rows, so they must not outlive it.
 */
#include "client/config/qv_scene_rows.h"

#include <algorithm>

#include "client/config/qv_config_load.h"

namespace QVSceneRows {

namespace {
template <class List>
auto First(const List& rows, std::int32_t id) -> decltype(&rows.front()) {
  for (const auto& row : rows)
    if (row.m_id == id) return &row;
  return nullptr;
}
// For ids 5, 7, 5 a search for 5 gives the third row. &*it turns the reverse iterator into a plain
// pointer.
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

const LocalDataProto::QVLocalVXAreaInfo* EnemyAppearArea(std::int32_t enemyId) {
  const auto* table = Table();
  const auto* row = table ? Last(table->m_AppearPetList, enemyId) : nullptr;
  // A last row with area id 0 ends the lookup; the enemy's earlier rows are not tried.
  return row && row->m_areaId != 0 ? Area(row->m_areaId) : nullptr;
}

std::string PetAppearTime(const std::vector<std::int32_t>& enemyIds, std::int32_t areaId) {
  const auto* table = Table();
  if (!table) return {};
  for (const auto& row : table->m_AppearPetList) {
    if (row.m_areaId != areaId || std::ranges::find(enemyIds, row.m_id) == enemyIds.end()) continue;
    // When all times of a row are "0", the scan goes on to the next matching row.
    for (const std::string& time : row.m_appearTime)
      if (time != "0") return time;
  }
  return {};
}

}  // namespace QVSceneRows
