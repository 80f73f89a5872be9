#pragma once
// Row lookups in the loaded scene table (QVConfigTables::scene), shared by
// the world state and the battle entry. Areas and worlds: the first row with
// the id; NPCs and unlock conditions: the last one. None when no table is
// loaded or no row matches.

#include <cstdint>

#include "generated/config/records.h"

namespace QVSceneRows {

const LocalDataProto::QVLocalSceneInfo* Table();
const LocalDataProto::QVLocalVXAreaInfo* Area(std::int32_t areaId);
const LocalDataProto::QVLocalNpc* Npc(std::int32_t npcId);
const LocalDataProto::QVLocalUnLockCondition* UnLockCondition(std::int32_t conditionId);

}  // namespace QVSceneRows
