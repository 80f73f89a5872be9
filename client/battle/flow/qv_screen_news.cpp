/*
 * Works out how long a big skill's show lasts and broadcasts it with a fixed start delay; the
 * Z-skill variant filters by skill type, then forwards.
 */
#include "client/battle/flow/qv_screen_news.h"

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/core/qv_model_parts.h"

void AnnounceBigSkill(const QVCharacterEntity& user, const QVSkillInfo& skill,
                                                const std::string& clip) {
  if (skill.m_skillType != static_cast<std::int32_t>(QVSkillInfo::SkillType1::E_Z_SKILL)) return;
  AnnounceBigSkillShow(user, clip);
}

void AnnounceBigSkillShow(const QVCharacterEntity& user, const std::string& clip) {
  float time = kBigSkillShowTime;
  if (const QVAnimation* animation = user.m_animation.Get()) {
    // A missing or zero-length clip keeps the 2 s default, while a 3.5 s clip gives 3.5.
    if (animation->HasClip(clip) && animation->ClipLength(clip) > 0) time = animation->ClipLength(clip);
  }
  events::Messenger::Broadcast<float, float>(QVMacro::CST_BATTLE_BIG_SKILL_SHOW, kBigSkillShowDelay, time);
}
