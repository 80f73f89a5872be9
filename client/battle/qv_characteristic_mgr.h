#pragma once
// Creature abilities: their ids and the queries every ability rule shares.
// The hooks that act at fixed moments of a turn join this class as the
// ability rules are built.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/battle/qv_characteristic_ids.h"

class QVCharacterEntity;
class QVBullet;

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

  // Hooks of the hit pipeline. The ability rules fill them; until then they
  // are neutral (nothing absorbed, dodged or triggered).
  // An ability of the target absorbs the hit (true ends it).
  static bool DoBeHitCharacteristicProc(QVBullet* bullet, QVCharacterEntity* target);
  // An ability of the target absorbs an effect-only hit (true ends it).
  static bool DoDebuffHitCharacteristicProc(QVBullet* bullet, QVCharacterEntity* target);
  static void DoBeHurtCharacteristicProc(QVBullet* bullet, QVCharacterEntity* target, float damage,
                                         float elementFactor);
  static void DoBeHittedMissCharacteristicProc(QVBullet* bullet, QVCharacterEntity* target);
  // The time-key ability voids this HP change.
  static bool TimeKeyCharacteristicProc(QVCharacterEntity* creature);
  static bool IsTriggerParentalBond(const QVCharacterEntity* attacker);
  static bool IsTriggerGalvanize(const QVCharacterEntity* attacker);
  static void HandleStrategicBlockadeLevelProc(QVCharacterEntity* creature);
};
