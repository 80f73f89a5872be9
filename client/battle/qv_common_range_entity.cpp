/*
 * Passes setup and the active-skill state callbacks straight to QVCharacterEntity, so
 * QVCommonRangeEntity adds no behaviour of its own at these points.
 */
#include "client/battle/qv_common_range_entity.h"

void QVCommonRangeEntity::Init() { QVCharacterEntity::Init(); }
void QVCommonRangeEntity::ActiveSkillStateEnter() { QVCharacterEntity::ActiveSkillStateEnter(); }
void QVCommonRangeEntity::ActiveSkillStateExecute() { QVCharacterEntity::ActiveSkillStateExecute(); }
void QVCommonRangeEntity::ActiveSkillStateExit() { QVCharacterEntity::ActiveSkillStateExit(); }
bool QVCommonRangeEntity::ActiveSkillStateOnMessage(const Telegram& telegram) {
  return QVCharacterEntity::ActiveSkillStateOnMessage(telegram);
}
