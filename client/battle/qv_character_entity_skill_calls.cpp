// Skills that call other skills and the skill-specific checks, as the
// active-skill action asks them. Until their rules are in, they change
// nothing.

#include "client/battle/qv_character_entity.h"

// Metronome's random pick is not in yet: the current skill stays.
bool QVCharacterEntity::HandleMetronome(QVSkillInfo* /*skill*/) { return true; }

// Assist's borrowing is not in yet: the still allowed action stays allowed.
bool QVCharacterEntity::HandleAssistSkill(QVSkillInfo* /*skill*/) { return true; }

// The per-skill conditions are not in yet: the verdict stands.
void QVCharacterEntity::PreHandleSpeSkill(QVSkillInfo* /*skill*/, bool& /*verdict*/) {}
