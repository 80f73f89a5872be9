#pragma once
// Creature abilities: their ids and the queries every ability rule shares.
// The hooks that act at fixed moments of a turn join this class as the
// ability rules are built.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/battle/qv_characteristic_ids.h"

class QVCharacterEntity;

class QVCharacteristicMgr : public QVCharacteristicIds {
 public:
  // The tuning values of an ability from the ability config: none for NONE;
  // none (logged) for an id the config does not hold.
  static std::optional<std::vector<float>> GetCharacteristicSpeArgs(std::int32_t abilityId);
  // Argument `index` of the ability, or `fallback` when it has none there.
  static float GetCharacteristicSpeArg(std::int32_t abilityId, std::size_t index, float fallback = 0.0f);

  // MoldBreaker, Turboblaze, Teravolt: the holder ignores defenders' abilities.
  static bool IsUserExistMoldBreakerType(std::int32_t abilityId);
  static bool IsUserExistMoldBreakerType(const QVCharacterEntity* creature);
  static bool IsIgnoreBeHitterCharacteristic(std::int32_t abilityId);
  static bool IsIgnoreBeHitterCharacteristic(const QVCharacterEntity* creature);
};
