/*
 * Decides whether a creature may use a relayed skill id and fills the state record that reports a
 * creature; neither function changes the creature.
 */
#include "client/battle/flow/qv_relayed_action_check.h"

#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"

namespace QVRelayedActionCheck {

bool CreatureMayUse(const QVCharacterEntity& actor, std::int32_t skillId) {
  // Tested before the sign check, so the reserved ids pass whatever their value.
  if (skillId == kAutoOrSwitchInTurn || skillId == kSkipTurn) return true;
  if (skillId <= 0) return false;
  return actor.GetSkillInfoById(skillId) || actor.HasSpecialSkill(skillId) || actor.IsExistStiffBuffType();
}

protocol::PVPRoundState RoundStateOf(const QVCharacterEntity& creature) {
  protocol::PVPRoundState state;
  state.cardId = creature.m_cardInfo ? creature.m_cardInfo->id : 0;
  state.hp = static_cast<std::int32_t>(creature.GetCurrHp());
  state.level = creature.GetLv();
  // A used or absent berry leaves itemId_pos1 at its default.
  if (creature.GetBerryItemId() != 0 && !creature.IsBarriesHaveUsed()) state.itemId_pos1 = creature.GetBerryItemId();
  return state;
}

}  // namespace QVRelayedActionCheck
