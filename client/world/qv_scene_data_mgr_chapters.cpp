// The chapter and creature-appearance lookups of the world state over the loaded scene table.
#include <algorithm>

#include "client/config/qv_scene_rows.h"
#include "client/world/qv_scene_data_mgr.h"

using LocalDataProto::QVLocalNpc;

// An area without battle NPCs and an absent table both give an empty list. The rows are copies, so
// callers may change them.
std::vector<QVLocalNpc> QVSceneDataMgr::GetChapterNpcList(std::int32_t areaId) const {
  std::vector<QVLocalNpc> out;
  if (const auto* table = QVSceneRows::Table())
    for (const auto& npc : table->m_NpcList)
      if (npc.m_areaId == areaId && npc.m_type == NpcType_Battle && npc.m_movieTouchNpc <= 0) out.push_back(npc);
  // SortNpc compares ids alone; the stable sort keeps rows that share an id in table order.
  std::stable_sort(out.begin(), out.end(), SortNpc);
  return out;
}

std::vector<LocalDataProto::QVLocalVXWorldInfo> QVSceneDataMgr::GetVxWorldList() const {
  const auto* table = QVSceneRows::Table();
  return table ? table->m_VXWorldInfoList : std::vector<LocalDataProto::QVLocalVXWorldInfo>{};
}

// The first row with the id wins. The result points into the table, so it must not outlive it;
// null means no such row or no table.
const LocalDataProto::QVLocalVXAreaRewardInfo* QVSceneDataMgr::GetAreaRewardInfo(std::int32_t areaRewardId) const {
  if (const auto* table = QVSceneRows::Table())
    for (const auto& reward : table->m_areaRewardList)
      if (reward.m_areaRewardId == areaRewardId) return &reward;
  return nullptr;
}

// Null means no row with that id, while a row without creatures gives a pointer to an empty list.
const std::vector<std::int32_t>* QVSceneDataMgr::GetNpcPetList(std::int32_t petListId) const {
  if (const auto* table = QVSceneRows::Table())
    for (const auto& pets : table->m_NpcPetList)
      if (pets.m_petListId == petListId) return &pets.m_pet;
  return nullptr;
}

const LocalDataProto::QVLocalVXAreaInfo* QVSceneDataMgr::GetEnemyAppearArea(std::int32_t enemyId) const {
  return QVSceneRows::EnemyAppearArea(enemyId);
}

// The current scene goes along, so the same enemies can give another time after a scene switch.
std::string QVSceneDataMgr::GetPetAppearTime(const std::vector<std::int32_t>& enemyIds) const {
  return QVSceneRows::PetAppearTime(enemyIds, m_CurrentSceneId);
}
