// The sides and the fighting creatures as the battle's records hold them:
// lookups that read the records alone.

#include <algorithm>

#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_combatant_state.h"
#include "client/battle/state/qv_live_sides.h"

using EntityList = QVBattleDataMgr::EntityList;

namespace {

// Held-item kinds that turn the weather off.
constexpr std::int32_t kEquipInvalidWeatherKnockOff = 14;
constexpr std::int32_t kEquipInvalidWeather = 25;
constexpr std::int32_t kEquipDisturbedGem = 44;

}  // namespace

std::vector<QVBattlePlayerEntity*> QVBattleDataMgr::GetPlayerEntityList() const {
  std::vector<QVBattlePlayerEntity*> out;
  out.reserve(m_playerEntityList.size());
  for (const auto& handle : m_playerEntityList) {
    if (QVBattlePlayerEntity* side = handle.Get()) out.push_back(side);
  }
  return out;
}

QVBattlePlayerEntity* QVBattleDataMgr::GetPlayerEntityByBattleIndex(std::int32_t battleIndex) const {
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    if (side->GetBattleIndex() == battleIndex) return side;
  }
  return nullptr;
}

const EntityList* QVBattleDataMgr::FightingListOf(const engine::Handle<QVBattlePlayerEntity>& handle) {
  const QVBattlePlayerEntity* side = handle.Get();
  return side ? &side->GetCurrEntityList() : nullptr;
}

EntityList QVBattleDataMgr::GetFightingEntityList() const {
  // Sized first: one allocation instead of one per growth step.
  std::size_t size = 0;
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) size += side->GetCurrEntityList().size();
  EntityList out;
  out.reserve(size);
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    const EntityList& more = side->GetCurrEntityList();
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

EntityList QVBattleDataMgr::GetFightingOurList(std::int32_t battleIndex) const {
  EntityList out;
  const QVBattlePlayerEntity* side = GetPlayerEntityByBattleIndex(battleIndex);
  if (!side || !side->m_currWavePool) return out;
  out.reserve(side->m_currWavePool->m_characterList.size());
  for (const QVCombatantRef& c : side->m_currWavePool->m_characterList) {
    if (c && !c.State()->IsDead()) out.push_back(c);
  }
  return out;
}

bool QVBattleDataMgr::IsExistInvalidOppEqupment(const QVCombatantState* creature) const {
  if (!creature || creature->GetSecondCharacteristicId() == QVCharacteristicIds::IgnoreEmmEquipment) return false;
  // The item's own kind: asking whether it works would ask this side back.
  return AnyFightingEnemy(creature->GetBattleIndex(), false,
                          [](const QVCombatantRef& c) { return c.State()->IsExistInvalidEqItem(); });
}

bool QVBattleDataMgr::IsExistInvalidOppSecondCharacteristic(const QVCombatantState* creature) const {
  if (!creature) return false;
  return AnyFightingEnemy(creature->GetBattleIndex(), false, [](const QVCombatantRef& c) {
    return c.State()->GetSecondCharacteristicId() == QVCharacteristicIds::IgnoreEmmEquipment;
  });
}

bool QVBattleDataMgr::IsCurrFieldExistInvalidWeatherEquipment() const {
  return AnyFightingEntity([](const QVCombatantRef& c) {
    if (!c || c.State()->IsDead()) return false;
    const std::int32_t kind = c.State()->GetEquipmentType();
    return kind == kEquipInvalidWeather || kind == kEquipInvalidWeatherKnockOff || kind == kEquipDisturbedGem;
  });
}
