// A side's command as its acting creature makes it: the skill chosen by id,
// and the priority the choice gives the side's action.

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_battle_player_entity.h"

void QVBattlePlayerEntity::SetBattleCmdInfo(QVBattleActionType actionType, int32_t skillId,
                                            QVCombatantRef actionEnity, QVCombatantRef changeEntity,
                                            bool reselect) {
  m_currCharacterEntity = actionEnity;
  m_changeCharacterEntity = changeEntity;
  m_hadDoThisAction = false;
  m_battleActionType = actionType;
  m_isProcessingAction = false;
  m_currUseSkillId = skillId;
  m_isSetCmdInfo = true;
  if (reselect && skillId > 0 && actionEnity) actionEnity->SelectSkillById(skillId);
}

int32_t QVBattlePlayerEntity::GetCurrUseSkillPriority() const {
  return m_currCharacterEntity ? m_currCharacterEntity->GetCurrUseSkillPriority() : 0;
}
