#pragma once
// The stat a status effect's record names (its property), and the config ids
// of the named shields and the commander's inspiration. The effect records
// carry these as plain numbers.

#include <cstdint>

namespace qvbuff {

enum class Property : std::int32_t {
  E_NONE = 0,
  E_ATTACK = 1,
  E_DEFENSE = 2,
  E_SPE_ATTACK = 3,
  E_SPE_DEFENSE = 4,
  E_HIT_RATE = 5,
  E_DODGE_CHANCE = 6,
  E_SPEED = 7,
  E_CRITICAL_RATE = 8,
  E_HIT_HEART_RATE = 9,
  E_MAX = 10,
};

enum class BuffId : std::int32_t {
  E_START = 0,
  E_WHITE_NIGHT_SHIELD = 800101,
  E_COMMANDER_INSPIRE = 800201,
  E_SLM_SHIELD = 900101,
  E_MAX = 900102,
};

constexpr std::int32_t ToInt(Property p) { return static_cast<std::int32_t>(p); }

}  // namespace qvbuff
