#pragma once
// Small enumerations every battle rule shares.

#include <cstdint>

// The side a creature fights on.
enum class CampType : std::int32_t { E_START = 0, E_PLAYER = 1, E_ENEMY = 2 };

// Hosts the target rule of a skill.
class QVBattlePriority {
 public:
  enum AttackPriority : std::int32_t {
    E_START = 0,
    E_FRONT = 1,
    E_FRONT_RAND = 2,
    E_FRONT_ALL = 3,
    E_BACK_REVERSE = 4,
    E_BACK_RAND = 5,
    E_BACK_ALL = 6,
    E_ALL_RAND = 7,
    E_ALL_RAND_TWO = 8,
    E_ALL_RAND_THREE = 9,
    E_ALL_WITHOUT_SELF = 10,
    E_ALLS = 11,
    E_SELF = 12,
    E_LESS_LIFE = 13,
    E_MOST_LIFE = 14,
    E_MAX = 15,
  };
};

// The stat a stage change is about (event E_CHARACTER_ABILITY_LEVEL_CHANGE).
enum class AbilityLevelType : std::int32_t {
  E_Ability_None = 0,
  E_Ability_Atk = 1,
  E_Ability_SpeAtk = 2,
  E_Ability_Def = 3,
  E_Ability_SpeDef = 4,
  E_Ability_Speed = 5,
};
