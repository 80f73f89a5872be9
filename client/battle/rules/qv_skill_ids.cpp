/*
 * Fills the id array by expanding the shared list into enumerator names.
 */
#include "client/battle/rules/qv_skill_ids.h"

#define QV_SKILL_ID(name, number) name,
const QVSkillIds::SkillId QVSkillIds::kAllSkillIds[769] = {
#include "client/battle/rules/qv_skill_id_list.inc"
};
#undef QV_SKILL_ID
