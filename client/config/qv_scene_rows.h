#pragma once
// Row lookups in the loaded scene table (QVConfigTables::scene), shared by
// the world state and the battle entry. Areas and worlds: the first row with
// the id; NPCs and unlock conditions: the last one. None when no table is
// loaded or no row matches.

#include <cstdint>
#include <string>
#include <vector>

#include "generated/config/records.h"

namespace QVSceneRows {

const LocalDataProto::QVLocalSceneInfo* Table();
const LocalDataProto::QVLocalVXAreaInfo* Area(std::int32_t areaId);
const LocalDataProto::QVLocalNpc* Npc(std::int32_t npcId);
const LocalDataProto::QVLocalUnLockCondition* UnLockCondition(std::int32_t conditionId);
// The area of the enemy's last appearance row; none without one, for area
// id 0 or an area without a row.
const LocalDataProto::QVLocalVXAreaInfo* EnemyAppearArea(std::int32_t enemyId);
// The first appearance time other than "0" of the area's appearance rows
// (table order) for any of the enemies; "" when there is none.
std::string PetAppearTime(const std::vector<std::int32_t>& enemyIds, std::int32_t areaId);

}  // namespace QVSceneRows
