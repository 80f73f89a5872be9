/*
 * Forwards combatant events to hooks that other code installs, and reads the skill that an Encore
 * or Disable effect carries. The forwarders ignore a null entity and an unset hook, so a state may
 * call them before any rule is installed; among them only the attack-queue removal has a fallback
 * that does work. The hooks are static, so an installed one stays in force until it is replaced or
 * reset.
 */
#include "client/battle/qv_combatant_seams.h"

#include "client/battle/qv_behaviour_buffers.h"
#include "client/battle/qv_battle_data_mgr.h"
#include "client/battle/qv_character_entity.h"
#include "client/battle/qv_skill_data_mgr.h"
#include "platform/engine/log.h"

int32_t QVCombatantSeams::EncoreSkillId(const QVCharacterBuffer* encore) {
  if (!encore) return 0;
  // A buffer of another kind fails the cast and is answered from its effect record instead.
  if (const auto* kind = dynamic_cast<const QVEncoreBuffer*>(encore)) return kind->SkillId;
  return encore->GetInfo().m_skillId;
}

std::string QVCombatantSeams::EncoreSkillName(const QVCharacterBuffer* encore) {
  if (!encore) return {};
  // An Encore with an empty name of its own falls through to the skill table, by the id
  // EncoreSkillId resolves.
  if (const auto* kind = dynamic_cast<const QVEncoreBuffer*>(encore); kind && !kind->SkillName.empty())
    return kind->SkillName;
  const auto* row = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(EncoreSkillId(encore));
  return row ? row->m_name : std::string();
}

int32_t QVCombatantSeams::DisableLastSkillId(const QVCharacterBuffer* disable) {
  if (!disable) return 0;
  if (const auto* kind = dynamic_cast<const QVDisableBuffer*>(disable)) return kind->LastSkillId;
  return disable->GetInfo().m_skillId;
}

void QVCombatantSeams::AppearCharacteristicProc(QVCharacterEntity* entity) {
  if (entity && s_appearCharacteristicProc) s_appearCharacteristicProc(entity);
}

void QVCombatantSeams::DeadCharacteristicProc(QVCharacterEntity* entity) {
  if (entity && s_deadCharacteristicProc) s_deadCharacteristicProc(entity);
}

void QVCombatantSeams::TurnStartCharacteristicProc(QVCharacterEntity* entity, int32_t turn, bool wasFirst) {
  if (entity && s_turnStartCharacteristicProc) s_turnStartCharacteristicProc(entity, turn, wasFirst);
}

void QVCombatantSeams::TurnEndCharacteristicProc(QVCharacterEntity* entity, int32_t turn) {
  if (entity && s_turnEndCharacteristicProc) s_turnEndCharacteristicProc(entity, turn);
}

void QVCombatantSeams::RemoveAttackerQueueByEntity(QVCharacterEntity* entity) {
  if (!entity) return;
  // An installed hook replaces the store's removal; the return keeps both from running.
  if (s_removeAttackerQueueByEntity) {
    s_removeAttackerQueueByEntity(entity);
    return;
  }
  QVBattleDataMgr::SharedInstance()->RemoveAttackerQueueByEntity(entity);
}

// A hook added to the class must be cleared here too, or it leaks from one test into the next.
void QVCombatantSeams::ResetForTests() {
  s_appearCharacteristicProc = nullptr;
  s_deadCharacteristicProc = nullptr;
  s_turnStartCharacteristicProc = nullptr;
  s_turnEndCharacteristicProc = nullptr;
  s_removeAttackerQueueByEntity = nullptr;
  s_stopRealPvpWaveEndConroutine = nullptr;
  s_setBallTexForReview = nullptr;
  s_cameraPositionMode = nullptr;
}
