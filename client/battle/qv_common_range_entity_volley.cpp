/*
 * Neutral volley steps: no bullet info, the target reported alive, skills left unchanged.
 */
#include "client/battle/qv_common_range_entity.h"

std::optional<QVBullet::Info> QVCommonRangeEntity::DoBulletProc(bool& isTargetDead) {
  isTargetDead = false;
  return std::nullopt;
}

void QVCommonRangeEntity::HandleSpeSkill(QVSkillInfo& /*skill*/) {}
