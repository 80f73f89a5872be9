/*
 * Builds heal payloads either from a skill's config, with its caster and skill type, or from a
 * bare effect path and amount, which leaves m_owner null and the percent 0.
 */
#include "client/battle/rules/qv_healing.h"

std::shared_ptr<QVHealing> QVHealing::Create(const LocalDataProto::QVCharacterProfHealingInfo& data,
                                             QVCharacterEntity* owner, int32_t skillType) {
  auto h = std::make_shared<QVHealing>();
  h->m_effectPath = data.m_effectPath;
  h->m_healingHp = data.m_healingHp;
  h->m_healingPercent = data.m_healingPercent;
  h->m_delay = data.m_delay;
  h->m_delayToDestroy = data.m_delayToDestroy;
  h->m_delayToShowText = data.m_delayToShowText;
  h->m_delayToIdle = data.m_delayToIdle;
  h->m_isMagicalAtkPercent = data.m_isMagicalAtkPercent;
  h->m_extraHealingHp = data.m_extraHealingHp;
  h->m_owner = owner;
  h->m_belongSkillType = skillType;
  return h;
}

std::shared_ptr<QVHealing> QVHealing::Create(const std::string& effectPath, float healingHp, float delayToShow) {
  // The same 2 that the DelayToDestroy setter stores for 0.
  return Create(effectPath, healingHp, delayToShow, 2);
}

std::shared_ptr<QVHealing> QVHealing::Create(const std::string& effectPath, float healingHp, float delayToShow,
                                             float delayToDestroy) {
  auto h = std::make_shared<QVHealing>();
  h->m_effectPath = effectPath;
  h->m_healingHp = healingHp;
  h->m_delay = delayToShow;
  // Otherwise the field stays 0, since this bypasses the setter: passing 0 gives 0 here, not 2.
  if (delayToDestroy > 0) h->m_delayToDestroy = delayToDestroy;
  return h;
}
