/*
 * Builds one side of a battle and answers questions about its combatants. A side owns its wave
 * pools, and each pool lists combatants and points back to its side. Deaths, damage, lost HP and
 * card lookups walk those pools, while speed, characteristic and idle checks look at the combatant
 * currently fielded. The shared battle store supplies the turn counter and turns target indices
 * into sides.
 */
#include "client/battle/state/qv_battle_player_entity.h"

#include <algorithm>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_held_ability.h"
#include "client/battle/state/qv_combatant_state.h"
#include "platform/engine/log.h"

namespace {

// Any camp other than the two listed is named E_START. Create uses the result in the game object's
// name.
const char* CampName(CampType camp) {
  switch (camp) {
    case CampType::E_PLAYER: return "E_PLAYER";
    case CampType::E_ENEMY: return "E_ENEMY";
    default: return "E_START";
  }
}
}  // namespace

// Does nothing until AddWavePool has set the owner.
void QVBattleWavesPool::SetCurrWavePool() {
  if (m_ownerPlayer) m_ownerPlayer->SetCurrWavePool(this);
}

// Creating an E_PLAYER side also records its index in the store as the player's own, replacing the
// earlier value. Index 3 in the enemy camp gives an object named Player_3_E_ENEMY.
QVBattlePlayerEntity* QVBattlePlayerEntity::Create(CampType campType, int32_t battleIndex,
                                                   engine::GameObject* container, const std::string& playerName,
                                                   int32_t pPosIndex) {
  if (campType == CampType::E_PLAYER) QVBattleDataMgr::SharedInstance()->F_SetSelfBattleindex(battleIndex);
  engine::GameObject* go =
      engine::GameObject::Create("Player_" + std::to_string(battleIndex) + "_" + CampName(campType), container);
  go->transform().localPosition = {};
  auto* side = go->AddComponent<QVBattlePlayerEntity>();
  side->m_battleIndex = battleIndex;
  side->m_campType = campType;
  side->m_playerName = playerName;
  // A position of -1 means none was given, and the battle index stands in for it.
  side->m_posIndex = pPosIndex == -1 ? battleIndex : pPosIndex;
  return side;
}

// If no pool holds the combatant, the current pool stays as it was and the result is false.
bool QVBattlePlayerEntity::SetCurrWavePool(QVCombatantRef entity) {
  QVBattleWavesPool* pool = GetWavePoolByEntity(entity);
  if (!pool) return false;
  m_currWavePool = pool;
  return true;
}

QVBattleWavesPool* QVBattlePlayerEntity::GetWavePoolByEntity(QVCombatantRef entity) const {
  for (const auto& pool : m_wavePoolList) {
    const auto& list = pool->m_characterList;
    if (std::find(list.begin(), list.end(), entity) != list.end()) return pool.get();
  }
  return nullptr;
}

QVBattleWavesPool* QVBattlePlayerEntity::AddWavePool() {
  auto pool = std::make_unique<QVBattleWavesPool>();
  // Taken before the push, so the index equals the pool's place in the list, starting at 0.
  pool->m_index = static_cast<int32_t>(m_wavePoolList.size());
  pool->m_ownerPlayer = this;
  m_wavePoolList.push_back(std::move(pool));
  // The pool lives on the heap, so this pointer stays valid when the list grows.
  return m_wavePoolList.back().get();
}

// Null and already listed combatants are ignored, and then no stage change is noted.
void QVBattlePlayerEntity::AddEntity(QVCombatantRef entity) {
  if (!entity || std::find(m_currEntityList.begin(), m_currEntityList.end(), entity) != m_currEntityList.end()) return;
  m_currEntityList.push_back(entity);
  NoteStageChanged();
}

void QVBattlePlayerEntity::RemoveEntity(QVCombatantRef entity) {
  // The change is noted only if something was actually removed.
  if (std::erase(m_currEntityList, entity) != 0) NoteStageChanged();
}

void QVBattlePlayerEntity::ClearCurrEntityList() {
  m_currEntityList.clear();
  NoteStageChanged();
}

// Falls back to m_changeCharacterEntity while no current combatant is set, and to 0 when neither
// exists.
int32_t QVBattlePlayerEntity::GetSpeed() const {
  if (m_currCharacterEntity) return m_currCharacterEntity.State()->GetSpeed();
  if (m_changeCharacterEntity) return m_changeCharacterEntity.State()->GetSpeed();
  return 0;
}

int32_t QVBattlePlayerEntity::GetCharacteristicId() const {
  if (m_currCharacterEntity) return m_currCharacterEntity.State()->GetCharacteristicId(nullptr);
  if (m_changeCharacterEntity) return m_changeCharacterEntity.State()->GetCharacteristicId(nullptr);
  return 0;
}

void QVBattlePlayerEntity::SetIsLastAttack(bool val) {
  if (m_currCharacterEntity) m_currCharacterEntity.State()->m_isLastAttacker = val;
}

// Indices without a side, or whose side has no current combatant, are skipped. The result can be
// shorter than m_targetList, so positions in the two need not match.
QVCombatantList QVBattlePlayerEntity::GetTargetEntityList() const {
  QVCombatantList out;
  for (int32_t index : m_targetList) {
    QVBattlePlayerEntity* side = QVBattleDataMgr::SharedInstance()->GetPlayerEntityByBattleIndex(index);
    if (side && side->m_currCharacterEntity) out.push_back(side->m_currCharacterEntity);
  }
  return out;
}

// A side with no current combatant counts as idle.
bool QVBattlePlayerEntity::IsIdleOrDead() const {
  return !m_currCharacterEntity || m_currCharacterEntity.State()->IsIdleOrDead();
}

// Looks at this side's current combatant, then the team mate's. Unlike GetCharacteristicId, it
// does not fall back to m_changeCharacterEntity.
bool QVBattlePlayerEntity::IsOursideExistCharacteristic(int32_t characteristicId) const {
  if (!QVHeldAbility::MayBeHeld(characteristicId)) return false;
  if (m_currCharacterEntity && m_currCharacterEntity.State()->GetCharacteristicId(nullptr) == characteristicId)
    return true;
  const QVBattlePlayerEntity* mate = m_teamMatePlayerEntity;
  return mate && mate->m_currCharacterEntity &&
         mate->m_currCharacterEntity.State()->GetCharacteristicId(nullptr) == characteristicId;
}

// Both type and id must match; the first hit is returned and stays owned by the list.
QVCharacterBuffer* QVBattlePlayerEntity::FindBuffer(int32_t type, int32_t id) const {
  for (const auto& b : m_buffList)
    if (b->GetBuffType() == type && b->m_info.m_id == id) return b.get();
  return nullptr;
}

bool QVBattlePlayerEntity::IsExistBuffer(int32_t type) const {
  return std::any_of(m_buffList.begin(), m_buffList.end(), [&](const auto& b) { return b->GetBuffType() == type; });
}

void QVBattlePlayerEntity::AddDeadInfo(QVCombatantRef entity, int32_t currTurn) {
  if (entity) m_deadInfoList.push_back({entity, currTurn});
}

bool QVBattlePlayerEntity::IsCurrTurnExistDeathEntity(int32_t currTurn) const {
  return std::any_of(m_deadInfoList.begin(), m_deadInfoList.end(),
                     [&](const DeadInfo& d) { return d.m_deadTurn == currTurn; });
}

bool QVBattlePlayerEntity::IsLastTurnExistDeathEntityOurSide() const {
  // The counter is raised after a turn is announced. Once turn 3 has been announced it reads 4, so
  // deaths recorded with turn 3 match.
  int32_t last = QVBattleDataMgr::m_staTurnCount - 1;
  return IsCurrTurnExistDeathEntity(last) ||
         (m_teamMatePlayerEntity && m_teamMatePlayerEntity->IsCurrTurnExistDeathEntity(last));
}

// Searches every wave pool, not just the current one, so the dead of other waves are included.
QVCombatantList QVBattlePlayerEntity::GetDeathEntitys() const {
  QVCombatantList out;
  for (const auto& pool : m_wavePoolList)
    for (QVCombatantState* c : pool->m_characterList)
      if (c && c->IsDead()) out.push_back(c);
  return out;
}

QVCombatantRef QVBattlePlayerEntity::FindCreatureByCard(int64_t cardId) const {
  for (const auto& pool : m_wavePoolList) {
    if (!pool) continue;
    // Combatants without card info are passed over, since they have no id to compare.
    for (QVCombatantState* c : pool->m_characterList)
      if (c && c->m_cardInfo && c->m_cardInfo->id == cardId) return c;
  }
  return nullptr;
}

int32_t QVBattlePlayerEntity::GetDamageStatistics() const {
  int32_t sum = 0;
  for (const auto& pool : m_wavePoolList)
    for (QVCombatantState* c : pool->m_characterList)
      if (c) sum += c->m_damageStatistics;
  return sum;
}

int64_t QVBattlePlayerEntity::GetAllHpLost() const {
  int64_t sum = 0;
  for (const auto& pool : m_wavePoolList)
    for (QVCombatantState* c : pool->m_characterList)
      if (c) sum += c->m_hpBeforeBattle - c->GetCurrHp();
  return sum;
}
