#pragma once
// One heal carried from a healing skill to one of its targets, sent as the
// payload of the E_BT_HEALING_ONCE telegram.

#include <cstdint>
#include <memory>
#include <string>

#include "generated/config/records.h"

class QVCharacterEntity;

class QVHealing {
 public:
  // The healing config of a skill, copied.
  std::string m_effectPath;  // empty: no effect shown on the receiver
  float m_healingHp = 0;
  float m_healingPercent = 0;
  float m_delay = 0;
  float m_delayToDestroy = 0;
  float m_delayToShowText = 0;
  float m_delayToIdle = 0;
  bool m_isMagicalAtkPercent = false;
  int32_t m_extraHealingHp = 0;

  QVCharacterEntity* m_owner = nullptr;  // the caster
  int32_t m_belongSkillType = 0;        // a QVSkillInfo::SkillType value; 4 for the active healing skills

  static std::shared_ptr<QVHealing> Create(const LocalDataProto::QVCharacterProfHealingInfo& data,
                                           QVCharacterEntity* owner, int32_t skillType);
  static std::shared_ptr<QVHealing> Create(const std::string& effectPath, float healingHp, float delayToShow);
  // The destroy delay is kept only when above 0.
  static std::shared_ptr<QVHealing> Create(const std::string& effectPath, float healingHp, float delayToShow,
                                           float delayToDestroy);

  std::shared_ptr<QVHealing> Clone() const { return std::make_shared<QVHealing>(*this); }

  float DelayToDestroy() const { return m_delayToDestroy; }
  // Writing 0 stores 2.
  void DelayToDestroy(float value) { m_delayToDestroy = value == 0 ? 2.0f : value; }
};
