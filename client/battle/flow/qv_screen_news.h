#pragma once
// News the battle screen listens for. Without a listener (a battle with no
// screen) the news is for the pump alone, as the broadcast would have been:
// the caller sends the broadcast only when this says someone listens.

#include <string>

#include "client/core/qv_macro.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

inline bool ScreenListens(QVMacro id) {
  if (events::Messenger::HasListeners(id)) return true;
  engine::Engine::NoteActivity();
  return false;
}

class QVCharacterEntity;
class QVSkillInfo;

// When a big skill's show starts after the announcement, and how long it lasts
// when the user's clip gives no length.
inline constexpr float kBigSkillShowDelay = 0.3f;
inline constexpr float kBigSkillShowTime = 2.0f;

// Announces CST_BATTLE_BIG_SKILL_SHOW for a use of the user's Z-skill
// (nothing for any other skill); the time follows the playing clip.
void AnnounceBigSkill(const QVCharacterEntity& user, const QVSkillInfo& skill, const std::string& clip);
// The same for any big skill the user shows (the skill preview's super skill).
void AnnounceBigSkillShow(const QVCharacterEntity& user, const std::string& clip);
