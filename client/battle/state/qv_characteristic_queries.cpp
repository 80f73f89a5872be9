/*
 * Looks abilities up by id in the ability config and answers yes-or-no questions about particular
 * ids. Argument reads share one linear search that hands out a pointer into the config table; the
 * public methods then either copy the whole list or read one entry after a bounds check. The
 * overloads that take a creature accept null and otherwise reduce to their id versions.
 */
#include "client/battle/state/qv_characteristic_queries.h"

#include <algorithm>
#include <string>

#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_combatant_state.h"
#include "client/config/qv_config_load.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

// The ability's arguments where its config row keeps them; none (logged)
// without a row.
const std::vector<float>* SpeArgsOf(std::int32_t abilityId) {
  // NONE is an ordinary answer for a creature without an ability, so it leaves before the search
  // and is not logged.
  if (abilityId == QVCharacteristicQueries::NONE) return nullptr;
  const auto& property = QVConfigTables::Instance().property;
  if (property) {
    for (const auto& ability : property->m_VxAbilityList) {
      if (ability.m_vxAbilityId == abilityId) return &ability.m_speArgs;
    }
  }
  engine::Debug::LogError("GetCharacteristicSpeArgs: no ability config for id " + std::to_string(abilityId));
  return nullptr;
}

}  // namespace

std::optional<std::vector<float>> QVCharacteristicQueries::GetCharacteristicSpeArgs(std::int32_t abilityId) {
  const std::vector<float>* args = SpeArgsOf(abilityId);
  if (!args) return std::nullopt;
  return *args;
}

float QVCharacteristicQueries::GetCharacteristicSpeArg(std::int32_t abilityId, std::size_t index, float fallback) {
  // Read in place: one argument needs no copy of the list.
  const std::vector<float>* args = SpeArgsOf(abilityId);
  // An index equal to the size is already out of range. An id without a row logs twice, once in
  // the search and once here.
  if (!args || index >= args->size()) {
    if (abilityId != NONE) {
      engine::Debug::LogError("GetCharacteristicSpeArg: ability " + std::to_string(abilityId) + " has no argument " +
                              std::to_string(index));
    }
    return fallback;
  }
  return (*args)[index];
}

bool QVCharacteristicQueries::IsUserExistMoldBreakerType(std::int32_t abilityId) {
  return abilityId == MoldBreaker || abilityId == Turboblaze || abilityId == Teravolt;
}

bool QVCharacteristicQueries::IsUserExistMoldBreakerType(const QVCombatantState* creature) {
  return creature && IsUserExistMoldBreakerType(creature->GetCharacteristicId(nullptr));
}

bool QVCharacteristicQueries::IsIgnoreBeHitterCharacteristic(std::int32_t abilityId) {
  return IsUserExistMoldBreakerType(abilityId);
}

bool QVCharacteristicQueries::IsIgnoreBeHitterCharacteristic(const QVCombatantState* creature) {
  return IsUserExistMoldBreakerType(creature);
}

float QVCharacteristicQueries::GetSkyFetterAddVal(const QVCombatantState* owner) {
  if (!owner || owner->GetCharacteristicId() != FinalFetter || !owner->GetPlayerEntity()) return 0;
  const std::int32_t dead = owner->GetPlayerEntity()->GetDeathEntityCount();
  if (dead < 1) return 0;
  // With arguments 10 and 50, three fainted creatures give min(30, 50) = 30 and six give min(60,
  // 50) = 50. A missing argument reads as 0, so without the cap a positive product also comes out
  // as 0.
  return std::min(static_cast<float>(dead) * GetCharacteristicSpeArg(FinalFetter, 0),
                  GetCharacteristicSpeArg(FinalFetter, 1));
}

std::string QVCharacteristicQueries::GetCharacteristicName(std::int32_t abilityId) {
  const auto& property = QVConfigTables::Instance().property;
  if (property) {
    for (const auto& ability : property->m_VxAbilityList) {
      if (ability.m_vxAbilityId == abilityId) return ability.m_vxAbilityName;
    }
  }
  // Unlike the argument lookup, an id without a row is not logged here.
  return uikit::Localization::Get("NONE");
}

bool QVCharacteristicQueries::IsCharacteristicTracable(std::int32_t abilityId) {
  return abilityId != Trace && abilityId != ThousandMegaThunder;
}
