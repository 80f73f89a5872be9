// The target kind of the skill in use, as its table row gives it, but kind 1
// for a Ghost type's Curse. Read by the abilities' checks below the choice.

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"

namespace {

constexpr int32_t kElementGhost = 7;

}  // namespace

int32_t QVCombatantSkillChoice::GetCurrUseSkillTargetType(const LocalDataProto::QVLocalActiveSkillInfo* record) const {
  if (!record && m_currUseSkillInfo) record = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(m_currUseSkillInfo->m_id);
  if (!record) return 0;
  if (record->m_id == QVSkillInfo::Curse && IsContainElementType(kElementGhost)) return 1;
  return record->m_skillTargetType;
}
