#pragma once
// Creature abilities: their ids and the queries every ability rule shares,
// which read the ability config and a creature's record. The hooks that act
// at fixed moments of a turn are the battle flow's (QVCharacteristicMgr).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/rules/qv_characteristic_ids.h"

class QVCombatantState;

class QVCharacteristicQueries : public QVCharacteristicIds {
 public:
  // The tuning values of an ability from the ability config: none for NONE;
  // none (logged) for an id the config does not hold.
  static std::optional<std::vector<float>> GetCharacteristicSpeArgs(std::int32_t abilityId);
  // Argument `index` of the ability, or `fallback` when it has none there.
  static float GetCharacteristicSpeArg(std::int32_t abilityId, std::size_t index, float fallback = 0.0f);

  // MoldBreaker, Turboblaze, Teravolt: the holder ignores defenders' abilities.
  static bool IsUserExistMoldBreakerType(std::int32_t abilityId);
  static bool IsUserExistMoldBreakerType(const QVCombatantState* creature);
  static bool IsIgnoreBeHitterCharacteristic(std::int32_t abilityId);
  static bool IsIgnoreBeHitterCharacteristic(const QVCombatantState* creature);

  // The ability's display name; the localised "NONE" without a record.
  static std::string GetCharacteristicName(std::int32_t abilityId);
  // Trace copies anything but Trace and ThousandMegaThunder.
  static bool IsCharacteristicTracable(std::int32_t abilityId);
  // SkyFetter's share of a statistic: its side's fainted creatures times
  // argument 0, at most argument 1.
  static float GetSkyFetterAddVal(const QVCombatantState* owner);
};
