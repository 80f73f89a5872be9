// The action states the skill preview drives: each shows one skill of the
// creature's preview slots and nothing of a battle's rules (no targets,
// projectiles, PP or turn end).

#include "client/battle/flow/qv_common_range_entity.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/flow/qv_screen_news.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

void QVCommonRangeEntity::NormalAttackStateEnter() {
  StartPreviewAction(QVEntityBattleState::E_NORMAL_ATTACK, m_normalAttackInfo);
}

void QVCommonRangeEntity::CriticalAttackStateEnter() {
  StartPreviewAction(QVEntityBattleState::E_CRITICAL_ATTACK, m_criticalAttackInfo);
}

void QVCommonRangeEntity::NormalSkillStateEnter() {
  StartPreviewAction(QVEntityBattleState::E_NORMAL_SKILL_ATTACK, m_normalSkillInfo);
}

void QVCommonRangeEntity::SuperSkillStateEnter() {
  events::Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::CST_SHOW_SUPER_SKILL_ILLUSTRATION, this, true);
  StartPreviewAction(QVEntityBattleState::E_SUPER_SKILL_ATTACK, m_superSkillInfo);
}

void QVCommonRangeEntity::StartPreviewAction(QVEntityBattleState state, const Skill& skill) {
  SetBattleState(state);
  StopCoroutine("PreviewActionProc");
  StartCoroutine("PreviewActionProc", PreviewActionProc(state, skill));
}

engine::Routine QVCommonRangeEntity::PreviewActionProc(QVEntityBattleState state, Skill skill) {
  const double endsNoEarlierThan = engine::Time::timeAsDouble() + kPreviewActionTime;
  if (skill) {
    PlaySkillAnimation(skill->m_animName);
    if (state == QVEntityBattleState::E_SUPER_SKILL_ATTACK)
      AnnounceBigSkillShow(*this, m_currSkillAnimName);
    co_await WaitWhileClipPlays(m_currSkillAnimName);
  } else {
    engine::Debug::LogWarning("Preview action without a skill for " + m_characterName);
  }
  const double left = endsNoEarlierThan - engine::Time::timeAsDouble();
  if (left > 0) co_await engine::WaitForSeconds(static_cast<float>(left));
  // Another state may have taken over meanwhile; it is left alone.
  if (GetBattleState() == state) ChangeToIdleState();
}
