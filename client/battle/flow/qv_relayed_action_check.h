#pragma once
// What the battle's input (QVBattleInput) asks of the acting creature of a
// relayed skill, and how a creature is reported in an action message. All
// clients hold the same battle state, so a check decides alike on every
// client.

#include <cstdint>

#include "client/battle/rules/qv_battle_decision.h"
#include "generated/protocol/messages.h"

class QVCharacterEntity;

namespace QVRelayedActionCheck {

// Skill ids with a meaning of their own in an action.
inline constexpr std::int32_t kAutoOrSwitchInTurn = QVDecisionWire::kAutoOrSwitchInTurn;
inline constexpr std::int32_t kSkipTurn = QVDecisionWire::kSkipTurn;

// A skill the acting creature may use: one it knows, one of its special
// skills, or any id while a status effect forces its skill.
bool CreatureMayUse(const QVCharacterEntity& actor, std::int32_t skillId);
// Card id, HP, level and an unused berry of one creature.
protocol::PVPRoundState RoundStateOf(const QVCharacterEntity& creature);

}  // namespace QVRelayedActionCheck
