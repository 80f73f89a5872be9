/*
 * Looks up the numeric arguments of an ability in the loaded configuration and tells whether an
 * ability belongs to the mold breaker group. Both argument getters go through one search that logs
 * a missing row, and differ in handing back a whole copied list or a single value with a fallback.
 * The group tests all end in one comparison of ids.
 */
#include "client/battle/flow/qv_characteristic_mgr.h"

#include <string>

#include "client/battle/flow/qv_character_entity.h"
#include "client/config/qv_config_load.h"
#include "platform/engine/log.h"

namespace {

// The ability's arguments where its config row keeps them; none (logged)
// without a row.
const std::vector<float>* SpeArgsOf(std::int32_t abilityId) {
  // Having no ability is a normal case, so it returns null without a log entry.
  if (abilityId == QVCharacteristicMgr::NONE) return nullptr;
  const auto& property = QVConfigTables::Instance().property;
  if (property) {
    for (const auto& ability : property->m_VxAbilityList) {
      // The first row with the id wins. The pointer leads into the configuration table itself, so
      // use it at once and do not store it.
      if (ability.m_vxAbilityId == abilityId) return &ability.m_speArgs;
    }
  }
  // Reached both when the property table is absent and when no row matches.
  engine::Debug::LogError("GetCharacteristicSpeArgs: no ability config for id " + std::to_string(abilityId));
  return nullptr;
}

}  // namespace

std::optional<std::vector<float>> QVCharacteristicMgr::GetCharacteristicSpeArgs(std::int32_t abilityId) {
  const std::vector<float>* args = SpeArgsOf(abilityId);
  // Lets callers tell a missing row (nullopt) from a row whose list is empty.
  if (!args) return std::nullopt;
  return *args;
}

float QVCharacteristicMgr::GetCharacteristicSpeArg(std::int32_t abilityId, std::size_t index, float fallback) {
  // Read in place: one argument needs no copy of the list.
  const std::vector<float>* args = SpeArgsOf(abilityId);
  // With two arguments, index 1 is read and index 2 yields the fallback.
  if (!args || index >= args->size()) {
    if (abilityId != NONE) {
      engine::Debug::LogError("GetCharacteristicSpeArg: ability " + std::to_string(abilityId) + " has no argument " +
                              std::to_string(index));
    }
    return fallback;
  }
  return (*args)[index];
}

bool QVCharacteristicMgr::IsUserExistMoldBreakerType(std::int32_t abilityId) {
  return abilityId == MoldBreaker || abilityId == Turboblaze || abilityId == Teravolt;
}

bool QVCharacteristicMgr::IsUserExistMoldBreakerType(const QVCharacterEntity* creature) {
  // A null creature gives false, as the left side stops the call.
  return creature && IsUserExistMoldBreakerType(creature->GetCharacteristicId(nullptr));
}

bool QVCharacteristicMgr::IsIgnoreBeHitterCharacteristic(std::int32_t abilityId) {
  return IsUserExistMoldBreakerType(abilityId);
}

bool QVCharacteristicMgr::IsIgnoreBeHitterCharacteristic(const QVCharacterEntity* creature) {
  return IsUserExistMoldBreakerType(creature);
}
