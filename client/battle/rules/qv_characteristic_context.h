#pragma once
// What the ability hooks read of a projectile, the working values of one
// damage calculation that abilities change, and the combatant services the
// hooks call that other battle code supplies.

#include <cstdint>
#include <functional>
#include <string>

#include "generated/config/records.h"

class QVCharacterEntity;
class QVSkillInfo;

// One projectile as the ability rules see it. The projectile code fills it
// from its record; `m_skill` is the skill copy of this use, so a rule that
// changes the skill (WaterBubble doubling its power) changes only this use.
struct QVAbilityShot {
  QVCharacterEntity* m_owner = nullptr;  // the attacker
  QVSkillInfo* m_skill = nullptr;
  std::int32_t m_elementType = 0;  // the projectile's own element
  float m_skillPower = 0;          // the projectile's power
  std::int32_t m_skillId = 0;
  float m_damage = 0;       // the projectile's attack value
  float m_finalDamage = 0;  // the damage it deals
  bool m_isHitVitalpart = false;
  bool m_isFirstOne = false;    // the first projectile of the skill
  bool m_isRestrained = false;  // super effective
};

// The inputs of one damage calculation that abilities adjust: the attack
// value, the power factor P, the target's defence factor D and whether the
// target's defence is read without its stat stages.
struct QVAbilityDamageInputs {
  float m_damage = 0;
  float m_powerFactor = 1;
  float m_defenceFactor = 1;
  bool m_ignoreLevels = false;
};

