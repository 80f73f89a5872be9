/*
 * Switches the game objects of effect entries on and off by facing side, skill, phase or name. The
 * Left and Right functions only fix the direction and forward to the general function of their
 * group, which walks the caller's list and ends in SetShown. Entries that fail a filter are
 * skipped and keep their current visibility, so successive calls add up until something hides
 * them.
 */
#include "client/battle/flow/qv_effect_property.h"

#include "client/core/resource_mgr.h"

// An entry whose instance resolves to null is passed over, so lists may hold effects without a
// live object.
void QVEffectProperty::SetShown(bool shown) const {
  if (engine::GameObject* go = m_instance.Get()) go->SetActive(shown);
}

void QVEffectProperty::ActiveEffList(List& list, bool /*active*/, DirectionType direction, int32_t skillId,
                                     bool preEffect, engine::Vector3 /*targetPos*/) {
  for (const QVEffectProperty& p : list) {
    if (!p.Faces(direction) || p.m_belongSkillId != skillId) continue;
    // Writes both ways: with preEffect true, the skill's pre-action entries appear and its others
    // on that side are hidden in the same pass.
    p.SetShown(p.m_isPreActions == preEffect);
  }
}

void QVEffectProperty::ActiveEffList(List& list, bool active, DirectionType direction, int32_t skillId) {
  ActiveEffList(list, active, direction, skillId, false, {});
}

void QVEffectProperty::ActiveEffListLeft(List& list, bool active) {
  // Skill id 0 is compared like any other, so it selects just the entries whose m_belongSkillId is
  // 0, not every skill.
  ActiveEffList(list, active, DirectionType::E_LEFT, 0);
}
void QVEffectProperty::ActiveEffListRight(List& list, bool active) {
  ActiveEffList(list, active, DirectionType::E_RIGHT, 0);
}
void QVEffectProperty::ActiveEffListLeft(List& list, bool active, int32_t skillId, bool preEffect) {
  ActiveEffList(list, active, DirectionType::E_LEFT, skillId, preEffect, {});
}
void QVEffectProperty::ActiveEffListRight(List& list, bool active, int32_t skillId, bool preEffect) {
  ActiveEffList(list, active, DirectionType::E_RIGHT, skillId, preEffect, {});
}
void QVEffectProperty::ActiveEffListLeft(List& list, bool active, int32_t skillId, bool preEffect,
                                         engine::Vector3 targetPos) {
  ActiveEffList(list, active, DirectionType::E_LEFT, skillId, preEffect, targetPos);
}
void QVEffectProperty::ActiveEffListRight(List& list, bool active, int32_t skillId, bool preEffect,
                                          engine::Vector3 targetPos) {
  ActiveEffList(list, active, DirectionType::E_RIGHT, skillId, preEffect, targetPos);
}

void QVEffectProperty::ActiveEffListByName(List& list, std::string_view name, bool active,
                                           DirectionType direction) {
  for (const QVEffectProperty& p : list) {
    // Matches a case-sensitive substring, so "fire" also finds "bigfire"; an empty name matches
    // every entry on that side.
    if (p.Faces(direction) && p.m_effectName.find(name) != std::string::npos) p.SetShown(active);
  }
}
void QVEffectProperty::ActiveEffListLeftByName(List& list, std::string_view name, bool active) {
  ActiveEffListByName(list, name, active, DirectionType::E_LEFT);
}
void QVEffectProperty::ActiveEffListRightByName(List& list, std::string_view name, bool active) {
  ActiveEffListByName(list, name, active, DirectionType::E_RIGHT);
}

void QVEffectProperty::ActivePreEffList(List& list, bool active, DirectionType direction) {
  for (const QVEffectProperty& p : list) {
    // Covers pre-action entries of all skills and leaves the others as they are.
    if (p.Faces(direction) && p.m_isPreActions) p.SetShown(active);
  }
}
void QVEffectProperty::ActivePreEffListLeft(List& list, bool active) {
  ActivePreEffList(list, active, DirectionType::E_LEFT);
}
void QVEffectProperty::ActivePreEffListRight(List& list, bool active) {
  ActivePreEffList(list, active, DirectionType::E_RIGHT);
}

void QVEffectProperty::UnactiveEffList(List& list) {
  for (const QVEffectProperty& p : list) p.SetShown(false);
}
void QVEffectProperty::UnactiveEffList(List& list, int32_t skillId) {
  for (const QVEffectProperty& p : list) {
    // Ignores direction and phase, so both sides of the skill go dark.
    if (p.m_belongSkillId == skillId) p.SetShown(false);
  }
}

engine::GameObject* QVEffectProperty::CreateUiEffect(engine::GameObject* parent, std::string_view path) {
  return ResourceMgr::CreateRes(path, parent);
}
