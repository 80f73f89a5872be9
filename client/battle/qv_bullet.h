#pragma once
// A projectile of a skill. So far its record: the projectile row of the
// skill profile plus the use it belongs to (attacker, skill, target) and
// the decisions made for it when the volley was built.

#include <cstdint>
#include <memory>

#include "generated/config/records.h"

class QVCharacterEntity;
class QVSkillInfo;

class QVBullet {
 public:
  // The generated rows cannot be derived from, so the record holds its
  // projectile row; the rule values a volley sets per hit sit beside it.
  class Info {
   public:
    Info() = default;
    explicit Info(const LocalDataProto::QVCharacterProfBulletInfo& row)
        : m_record(row), m_hitRate(row.m_hitRate), m_damage(row.m_damage), m_isPhysical(row.m_isPhysical),
          m_elementType(row.m_elementType) {}

    LocalDataProto::QVCharacterProfBulletInfo m_record;
    float m_hitRate = 0;  // 0 to 1; 0 stands for no hit rate
    float m_damage = 0;
    bool m_isPhysical = false;
    std::int32_t m_elementType = 0;
    QVCharacterEntity* m_owner = nullptr;
    std::shared_ptr<QVSkillInfo> m_bulletSkillInfo;
    QVCharacterEntity* m_targetEntity = nullptr;
    std::int32_t m_skillId = 0;
    float m_skillPower = 0;
    float m_finalDamage = 0;
    bool m_isHitVitalpart = false;
    bool m_isFirstOne = false;
    bool m_isRestrained = false;
  };
};
