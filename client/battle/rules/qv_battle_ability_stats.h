#pragma once
// A creature's computed statistics as the creature formulas give them: what
// every stat and damage formula of a battle starts from.

#include <cstdint>

struct QVBattleAbilityStats {
  std::int64_t m_hp = 0;
  std::int32_t m_physicalDmg = 0;
  std::int32_t m_magicalDmg = 0;
  std::int32_t m_physicalDef = 0;
  std::int32_t m_magicalDef = 0;
  std::int32_t m_speed = 0;
  float m_criticalRate = 0;
  float m_criticalDamage = 0;
  float m_dodge = 0;
  float m_block = 0;
  float m_weaknessAtkRate = 0;
  float m_penetration = 0;
  std::int32_t m_lv = 1;
};
