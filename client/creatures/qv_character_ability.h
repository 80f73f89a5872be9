#pragma once
// The computed stats of one creature: a snapshot made new by each
// computation and owned by the caller.

#include <cstdint>

#include "generated/config/records.h"

class QVCharacterAbility {
 public:
  int32_t m_hp = 0;
  int32_t m_physicalDmg = 0;
  int32_t m_magicalDmg = 0;
  int32_t m_physicalDef = 0;
  int32_t m_magicalDef = 0;
  int32_t m_speed = 0;
  // Filled only from an enemy row's growth; the creature formula leaves them 0.
  float m_criticalRate = 0;
  float m_criticalDmg = 0;
  float m_dodge = 0;
  float m_block = 0;
  float m_weaknessAtkRate = 0;
  float m_penetration = 0;
  int32_t m_lv = 1;
  int32_t m_starLv = 1;
  int32_t m_qualityLv = 1;

  // Stats of an enemy row at its level: base plus increment per level above 1.
  void SetData(const LocalDataProto::QVLocalEnemyInfo& enemy);

  // The sum of the six stats.
  int32_t Total() const;
};
