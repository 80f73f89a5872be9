// What the combatants' own steps ask of the entity manager, kept apart from
// the switching and wave flow that calls down into them: whether a creature
// may come in, a switch an opponent's skill forces, and the real-time wave
// end held off while a skill runs.

#include <algorithm>
#include <optional>
#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_character_entity.h"
#include "platform/uikit/localization.h"

std::optional<std::string> QVBattleEntityManager::SwitchInRefusal(QVCharacterEntity* incoming, bool duringTurn,
                                                                   bool checkOnly) {
  using L = uikit::Localization;
  if (!incoming) return L::Get("BATTLE_TIP_004");
  const QVBattlePlayerEntity* own = incoming->GetPlayerEntity();
  const bool onField = own && std::find(own->GetCurrEntityList().begin(), own->GetCurrEntityList().end(), incoming) !=
                                  own->GetCurrEntityList().end();
  if (!duringTurn) {
    if (onField) return L::Get("BATTLE_TIP_0019");
    if (incoming->IsDead()) return L::Get("BATTLE_TIP_004");
    return std::nullopt;
  }
  if (incoming->IsDead()) return L::Get("BATTLE_TIP_004");
  if (onField) return L::Get("BATTLE_TIP_001");
  QVBattleDataMgr& store = *QVBattleDataMgr::SharedInstance();
  if (QVBattleDataMgr::GetIsAutoPlay() && !store.IsRealPvp()) return L::Get("BATTLE_TIP_003");
  QVCharacterEntity* leaving = m_staCurrHeroEntity;
  const QVInstanceType kind = store.GetCurrInstanceType();
  if (kind == QVInstanceType::E_PVP_ROYAL || kind == QVInstanceType::E_PVP_MULTY ||
      kind == QVInstanceType::E_PVE_DOUBLE) {
    const QVBattlePlayerEntity* self = store.GetSelfPlayerEntity();
    leaving = self && !self->GetCurrEntityList().empty() ? self->GetCurrEntityList().front() : nullptr;
  }
  if (leaving) return leaving->CanLeaveBattle(checkOnly);
  return std::nullopt;
}

bool QVBattleEntityManager::ForceToChangeVXOfInstance(CampType camp, std::int32_t skillId) {
  QVBattleEntityManager* self = GetInstance();
  return self && (self->*self->m_forcedSwitch)(camp, skillId);
}

void QVBattleEntityManager::StopRealPvpWaveEndRoutine() { StopCoroutine("RealPvpWaveEnd"); }
