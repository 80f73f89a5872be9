// The store's queries over the sides of the battle: sides, creatures on the
// field and in reserve, wave pools, abilities and held items on the field,
// the idle checks of the turn loop, telegrams and the creature factory.

#include <algorithm>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_live_sides.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_common_range_entity.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_entity_messaging.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace {

using EntityList = QVBattleDataMgr::EntityList;
using PoolList = QVBattleDataMgr::PoolList;

// The skill class of status moves.
constexpr std::int32_t kSkillClassStatus = 3;

void Append(EntityList& out, const EntityList& more) { out.insert(out.end(), more.begin(), more.end()); }

// Matches by address, so two creatures with equal data still count as different ones.
bool Contains(const EntityList& list, const QVCharacterEntity* c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// The list borrows raw pointers from the side's pools and owns nothing, so it must not outlive
// them. A null side gives an empty list, and pools keep the side's order, which the first-usable
// and last-usable searches depend on.
PoolList PoolsOf(const QVBattlePlayerEntity* side) {
  PoolList out;
  if (!side) return out;
  out.reserve(side->m_wavePoolList.size());
  for (const auto& pool : side->m_wavePoolList) out.push_back(pool.get());
  return out;
}

// A pool that can send its wave in.
bool IsUsable(const QVBattleWavesPool* pool) { return pool && pool->m_state == QVBattleWavesPool::State::E_IDLE; }

// FindUsableWavePool(PoolsOf(side)), read in place.
QVBattleWavesPool* FirstUsablePool(const QVBattlePlayerEntity* side) {
  if (!side) return nullptr;
  for (const auto& pool : side->m_wavePoolList) {
    if (IsUsable(pool.get())) return pool.get();
  }
  return nullptr;
}

// Being about to attack still counts as idle here. The pointer is read unchecked, so callers test
// for null first, as AllIdle does.
bool IsIdleState(const QVCharacterEntity* c) {
  const QVEntityBattleState s = c->GetBattleState();
  return s == QVEntityBattleState::E_IDLE || s == QVEntityBattleState::E_PREPARE_TO_ATTACK;
}

// A missing side, an empty field and empty slots all count as idle, so none of them can hold up a
// wait on this check. The begin and end iterators come from two separate calls, which works only
// while GetCurrEntityList returns a reference to one list.
bool AllIdle(const QVBattlePlayerEntity* side) {
  if (!side) return true;
  return std::all_of(side->GetCurrEntityList().begin(), side->GetCurrEntityList().end(),
                     [](const QVCharacterEntity* c) { return !c || IsIdleState(c); });
}

// Receivers are addressed by id rather than by pointer. Only creatures on the field get the
// message; those in reserve pools do not.
void SendToField(const QVBattlePlayerEntity* side, std::int64_t sender, std::int32_t msgId, const std::any& userData) {
  if (!side) return;
  for (QVCharacterEntity* c : side->GetCurrEntityList()) {
    if (c) MyStateMachine::EntityMessageManager::SendMsg(sender, c->GetId(), msgId, userData);
  }
}

}  // namespace

// ---- sides ----

bool QVBattleDataMgr::AddAndSortPlayerEntity(QVBattlePlayerEntity* side) {
  // Returns false, with the list unchanged, for a null side or one already registered, so a side
  // is never entered twice through here.
  if (!side) return false;
  for (const auto& handle : m_playerEntityList) {
    if (handle.Get() == side) return false;
  }
  m_playerEntityList.emplace_back(side);
  // Keeps the sides in battle index order, which decides who comes first in the lookups that
  // return the first match: adding index 1 to sides 0 and 2 gives 0, 1, 2. Being stable, the sort
  // leaves sides with equal indexes in the order they joined.
  std::stable_sort(m_playerEntityList.begin(), m_playerEntityList.end(), [](const auto& a, const auto& b) {
    // A handle whose side is gone sorts as index 0 instead of being read through, which keeps the
    // comparison consistent for the sort.
    const std::int32_t ia = a ? a->GetBattleIndex() : 0;
    const std::int32_t ib = b ? b->GetBattleIndex() : 0;
    return ia < ib;
  });
  return true;
}

QVBattlePlayerEntity* QVBattleDataMgr::GetSelfPlayerEntity() const { return GetPlayerEntityByBattleIndex(m_SelfBattleIndex); }

QVBattlePlayerEntity* QVBattleDataMgr::GetEnemyPlayerEntity() const {
  const bool teamPve = IsTeamPve();
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    if (side->GetBattleIndex() == m_SelfBattleIndex) continue;
    // In team PvE the partner also has an index other than the local one, so the index test is not
    // enough. With self at 0, partner at 1 and an enemy at 2, the loop would otherwise stop at 1.
    if (teamPve && side->GetCampType() != CampType::E_ENEMY) continue;
    return side;
  }
  return nullptr;
}

// The camp is read from the local player's viewpoint: E_PLAYER means the side at
// m_SelfBattleIndex, and other values mean the enemy lookup. FirstSideOfCamp differs, as it goes
// by the camp type stored on the side.
QVBattlePlayerEntity* QVBattleDataMgr::GetPlayerEntityByCamp(CampType camp) const {
  return camp == CampType::E_PLAYER ? GetSelfPlayerEntity() : GetEnemyPlayerEntity();
}

// ---- creatures of a side ----

EntityList QVBattleDataMgr::GetCharacterListByCamp(CampType camp) const {
  const QVBattlePlayerEntity* side = GetPlayerEntityByCamp(camp);
  return side ? side->GetCurrEntityList() : EntityList{};
}

EntityList QVBattleDataMgr::GetHeroesList() const {
  EntityList out;
  for (QVBattleWavesPool* pool : PoolsOf(GetSelfPlayerEntity())) Append(out, pool->m_characterList);
  return out;
}

EntityList QVBattleDataMgr::GetEnemyList() const {
  EntityList out;
  for (QVBattleWavesPool* pool : PoolsOf(GetEnemyPlayerEntity())) Append(out, pool->m_characterList);
  return out;
}

// Covers the side's pools in every state, so reserves and fainted creatures are included.
// GetCharacterListByCamp is the one that returns only the field.
EntityList QVBattleDataMgr::GetInBattleEntityList(CampType camp) const {
  return camp == CampType::E_PLAYER ? GetHeroesList() : GetEnemyList();
}

// The partner is reached through the first fighting creature of the own side. With none of its own
// fighting, the result stays empty and the partner's creatures are not added.
EntityList QVBattleDataMgr::GetFightingOurSideEntityList(std::int32_t battleIndex, bool addTeammate) const {
  EntityList out = GetFightingOurList(battleIndex);
  if (!addTeammate || out.empty()) return out;
  const QVBattlePlayerEntity* side = out.front()->GetPlayerEntity();
  if (side && side->m_teamMatePlayerEntity) Append(out, GetFightingOurList(side->m_teamMatePlayerEntity->GetBattleIndex()));
  return out;
}

// Looks only at the wave now in play; creatures that fell in other pools are not reported.
EntityList QVBattleDataMgr::GetDeadOurList(std::int32_t battleIndex) const {
  EntityList out;
  const QVBattlePlayerEntity* side = GetPlayerEntityByBattleIndex(battleIndex);
  if (!side || !side->m_currWavePool) return out;
  out.reserve(side->m_currWavePool->m_characterList.size());
  for (QVCharacterEntity* c : side->m_currWavePool->m_characterList) {
    if (c && c->IsDead()) out.push_back(c);
  }
  return out;
}

EntityList QVBattleDataMgr::GetFightingEnemyList(std::int32_t selfBattleIndex, bool addTeammate) const {
  // Two passes over the sides: the first adds up pool sizes as an upper bound for one allocation,
  // the second keeps those still fighting. Two pools of three creatures reserve six places even if
  // only two creatures are returned. Both passes must call EnemyPoolOf with the same arguments.
  std::size_t size = 0;
  for (const auto& handle : m_playerEntityList)
    if (const EntityList* pool = EnemyPoolOf(handle, selfBattleIndex, addTeammate)) size += pool->size();
  EntityList out;
  out.reserve(size);
  for (const auto& handle : m_playerEntityList)
    if (const EntityList* pool = EnemyPoolOf(handle, selfBattleIndex, addTeammate))
      for (QVCharacterEntity* c : *pool)
        if (IsFighting(c)) out.push_back(c);
  return out;
}

EntityList QVBattleDataMgr::GetCurrOpponentEntityList(const QVCombatantState* creature) const {
  if (!creature) return {};
  const std::int32_t battleIndex = creature->GetBattleIndex();
  if (IsRealPvp()) return GetCurrRealPvpEnemyList(battleIndex);
  // Outside real PvP, the creatures now fighting are the answer. When there are none, as between
  // two waves, the creatures of the next idle pool of each other side stand in, so the caller can
  // still see who comes next.
  EntityList out = GetFightingEnemyList(battleIndex, false);
  if (!out.empty()) return out;
  for (QVBattleWavesPool* pool : FindUsableWavePoolsWithoutSelf(creature)) Append(out, pool->m_characterList);
  return out;
}

// Starts from the fighting enemies, then adds one creature for each opposing side that is not yet
// in the list, so a side still shows up while its creature does not count as fighting.
EntityList QVBattleDataMgr::GetCurrRealPvpEnemyList(std::int32_t selfBattleIndex) const {
  EntityList out = GetFightingEnemyList(selfBattleIndex, false);
  const QVBattlePlayerEntity* self = GetPlayerEntityByBattleIndex(selfBattleIndex);
  // The value -99 marks the lack of a partner, leaving the own index as the only one the loop is
  // meant to skip.
  const std::int32_t mateIndex =
      self && self->m_teamMatePlayerEntity ? self->m_teamMatePlayerEntity->GetBattleIndex() : -99;
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    const std::int32_t index = side->GetBattleIndex();
    if (index == selfBattleIndex || index == mateIndex) continue;
    // A creature set for a change takes precedence over the current one. The Contains test keeps a
    // creature already gathered as fighting from being listed twice.
    QVCharacterEntity* c = side->m_changeCharacterEntity ? side->m_changeCharacterEntity : side->m_currCharacterEntity;
    if (c && !Contains(out, c)) out.push_back(c);
  }
  return out;
}

// A side with no current pool adds a null entry, so readers of this list must check for null, as
// GetLeftEntityListByWavePool does.
PoolList QVBattleDataMgr::GetCurrWavePoolsWithoutSelf(std::int32_t selfBattleIndex) const {
  PoolList out;
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    if (side->GetBattleIndex() != selfBattleIndex) out.push_back(side->m_currWavePool);
  }
  return out;
}

EntityList QVBattleDataMgr::GetLeftEntityListByWavePool(const PoolList& pools) {
  // Sized first: one allocation instead of one per growth step.
  std::size_t size = 0;
  for (const QVBattleWavesPool* pool : pools)
    if (pool) size += pool->m_characterList.size();
  EntityList out;
  out.reserve(size);
  for (const QVBattleWavesPool* pool : pools) {
    if (!pool) continue;
    for (QVCharacterEntity* c : pool->m_characterList) {
      // Left means HP above zero, whether on the field or in reserve. Nulls are dropped here, so
      // callers may use the entries unchecked.
      if (c && c->GetCurrHp() > 0) out.push_back(c);
    }
  }
  return out;
}

// Stops at the first live side of that camp. When two sides share a camp the second is not merged
// in; GetLeftEntityListBySide is the query that adds a partner.
EntityList QVBattleDataMgr::GetLeftEntityListByCamp(CampType camp) const {
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    if (side->GetCampType() == camp) return GetLeftEntityListByCamp(side);
  }
  return {};
}

// The overloads chain by pointer type: a creature leads to its side, and the side to its pools. A
// null at either step gives an empty list.
EntityList QVBattleDataMgr::GetLeftEntityListByCamp(const QVCombatantState* creature) const {
  return creature ? GetLeftEntityListByCamp(creature->GetPlayerEntity()) : EntityList{};
}

EntityList QVBattleDataMgr::GetLeftEntityListByCamp(const QVBattlePlayerEntity* side) {
  return side ? GetLeftEntityListByWavePool(PoolsOf(side)) : EntityList{};
}

EntityList QVBattleDataMgr::GetLeftEntityListBySide(const QVCombatantState* creature) const {
  if (!creature || !creature->GetPlayerEntity()) return {};
  const QVBattlePlayerEntity* side = creature->GetPlayerEntity();
  EntityList out = GetLeftEntityListByCamp(side);
  if (side->m_teamMatePlayerEntity) Append(out, GetLeftEntityListByCamp(side->m_teamMatePlayerEntity));
  return out;
}

EntityList QVBattleDataMgr::GetLeftEntityListByCampNoExcp(const QVCombatantState* creature) const {
  EntityList out;
  for (QVCharacterEntity* c : GetLeftEntityListByCamp(creature)) {
    if (!c->HaveExceptionBuffer()) out.push_back(c);
  }
  return out;
}

// ---- wave pools ----

const QVBattlePlayerEntity* QVBattleDataMgr::FirstSideOfCamp(CampType camp) const {
  for (const QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    if (side->GetCampType() == camp) return side;
  }
  return nullptr;
}

PoolList QVBattleDataMgr::GetWavesPoolListByCamp(CampType camp) const {
  const QVBattlePlayerEntity* side = FirstSideOfCamp(camp);
  return side ? PoolsOf(side) : PoolList{};
}

QVBattleWavesPool* QVBattleDataMgr::FindUsableWavePool(CampType camp) const {
  return FirstUsablePool(FirstSideOfCamp(camp));
}

std::size_t QVBattleDataMgr::CountLeftEntitiesByCamp(CampType camp) const {
  const QVBattlePlayerEntity* side = FirstSideOfCamp(camp);
  if (!side) return 0;
  std::size_t left = 0;
  for (const auto& pool : side->m_wavePoolList) {
    if (!pool) continue;
    // The condition is added as 0 or 1, so HP values of 40, 0 and 15 count as 2. This matches the
    // size of GetLeftEntityListByCamp for the same camp without building a list.
    for (const QVCharacterEntity* c : pool->m_characterList) left += c && c->GetCurrHp() > 0;
  }
  return left;
}

QVBattleWavesPool* QVBattleDataMgr::GetCurrWavePoolByCamp(CampType camp) const {
  const QVBattlePlayerEntity* side = GetPlayerEntityByCamp(camp);
  return side ? side->m_currWavePool : nullptr;
}

QVBattleWavesPool* QVBattleDataMgr::FindUsableWavePool(const PoolList& pools) {
  for (QVBattleWavesPool* pool : pools) {
    if (IsUsable(pool)) return pool;
  }
  return nullptr;
}

QVBattleWavesPool* QVBattleDataMgr::FindUsableWavePool(std::int32_t battleIndex) const {
  return FirstUsablePool(GetPlayerEntityByBattleIndex(battleIndex));
}

PoolList QVBattleDataMgr::FindUsableWavePoolsWithoutSelf(const QVCombatantState* creature) const {
  PoolList out;
  // A null creature is treated as index 0, so the side at index 0 is then the one left out.
  const std::int32_t self = creature ? creature->GetBattleIndex() : 0;
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    if (side->GetBattleIndex() == self) continue;
    // Each side gives at most one pool, its first idle one, and a side with no idle pool adds
    // nothing.
    if (QVBattleWavesPool* pool = FirstUsablePool(side)) out.push_back(pool);
  }
  return out;
}

QVBattleWavesPool* QVBattleDataMgr::FindWavelPoolByEntity(const QVCombatantState* creature) const {
  const QVBattlePlayerEntity* side = creature ? creature->GetPlayerEntity() : nullptr;
  return side ? side->GetWavePoolByEntity(creature->Self()) : nullptr;
}

// Puts a pool back in use after one of its creatures regains HP. If a creature of an E_ALL_DEAD
// pool is restored to 30 HP, the pool turns E_IDLE and FindUsableWavePool can return it again.
// Call it after the HP is set, since at zero HP it does nothing.
void QVBattleDataMgr::UpdateWavePoolState(const QVCombatantState* creature) const {
  if (!creature || creature->GetCurrHp() <= 0 || !creature->GetPlayerEntity()) return;
  for (const auto& pool : creature->GetPlayerEntity()->m_wavePoolList) {
    // Pools in other states are left alone, so a pool is not reset to idle merely because it holds
    // a living creature.
    if (pool->m_state != QVBattleWavesPool::State::E_ALL_DEAD) continue;
    const bool holds = std::any_of(pool->m_characterList.begin(), pool->m_characterList.end(),
                                   [&](const QVCharacterEntity* c) { return c && c == creature->Self(); });
    if (holds) pool->m_state = QVBattleWavesPool::State::E_IDLE;
  }
}

QVCharacterEntity* QVBattleDataMgr::GetTheLastUsableEnttiy(std::int32_t battleIndex) const {
  const PoolList pools = PoolsOf(GetPlayerEntityByBattleIndex(battleIndex));
  // Searches from the back. With pools idle, idle, all dead, the second one is chosen and its
  // front creature returned. The first idle pool met ends the search, so if it is empty the result
  // is null even when an earlier pool has creatures.
  for (auto it = pools.rbegin(); it != pools.rend(); ++it) {
    if ((*it)->m_state != QVBattleWavesPool::State::E_IDLE) continue;
    return (*it)->m_characterList.empty() ? nullptr : (*it)->m_characterList.front();
  }
  return nullptr;
}

// True when at least one damaging skill of the source has an element factor above 1 against the
// opponent's two elements. Factors of 0.5 and 1.0 do not count; a 2.0 does. The null test lets
// callers pass the front creature of an empty pool.
bool QVBattleDataMgr::IsAllelopathy(const QVCombatantState* source, const QVCombatantState* opponent) {
  if (!source || !opponent) return false;
  for (const auto& skill : source->m_activeSkillInfoList) {
    if (!skill || skill->m_classType == kSkillClassStatus) continue;
    if (QVVXElementCntx::GetElementFactor(skill->m_elementType, opponent->GetElement1(), opponent->GetElement2(),
                                          nullptr, nullptr, nullptr) > 1.0f)
      return true;
  }
  return false;
}

QVBattleWavesPool* QVBattleDataMgr::FindUsableAllelopathyWavePool(const PoolList& pools,
                                                                  const QVCombatantState* opponent,
                                                                  QVBattleWavesPool* currPool) {
  // A pool is judged by its front creature alone; the others in the wave do not affect the choice.
  auto firstOf = [](const QVBattleWavesPool* pool) -> const QVCharacterEntity* {
    return pool && !pool->m_characterList.empty() ? pool->m_characterList.front() : nullptr;
  };
  // The current pool is tried first and without a state check, so it wins over an equally suited
  // idle pool.
  if (currPool && IsAllelopathy(firstOf(currPool), opponent)) return currPool;
  QVBattleWavesPool* firstIdle = nullptr;
  for (QVBattleWavesPool* pool : pools) {
    if (!pool || pool->m_state != QVBattleWavesPool::State::E_IDLE) continue;
    // Remembers the first idle pool as a fallback. With A idle but no match, B all dead and C idle
    // with a match, C is returned; if C did not match, the result would be the current pool, or A
    // when there is none.
    if (!firstIdle) firstIdle = pool;
    // Without an opponent no pool can match, so the walk ends once the fallback is known.
    if (!opponent) break;
    if (IsAllelopathy(firstOf(pool), opponent)) return pool;
  }
  return currPool ? currPool : firstIdle;
}

QVBattleWavesPool* QVBattleDataMgr::FindUsableAllelopathyWavePool(std::int32_t battleIndex,
                                                                  const QVCombatantState* opponent,
                                                                  QVBattleWavesPool* currPool) const {
  return FindUsableAllelopathyWavePool(PoolsOf(GetPlayerEntityByBattleIndex(battleIndex)), opponent, currPool);
}

// ---- abilities and held items on the field ----

bool QVBattleDataMgr::FieldHolds(std::int32_t ability, const QVCombatantState* skip) const {
  // The creature given as skip is left out, so a holder can ask whether anyone else has the
  // ability; null leaves nobody out. Fainted holders do not count.
  return AnyFightingEntity([&](const QVCharacterEntity* c) {
    return c && c != skip && !c->IsDead() && c->GetCharacteristicId() == ability;
  });
}

QVCharacterEntity* QVBattleDataMgr::OpponentHolding(std::int32_t ability, std::int32_t battleIndex) const {
  // Mostly nobody holds it: the side's partner is looked up only for a holder.
  const QVBattlePlayerEntity* mate = nullptr;
  // Needs its own flag because a null partner is a valid answer. Testing the pointer instead would
  // repeat the lookup for every holder when there is no partner.
  bool mateKnown = false;
  QVCharacterEntity* found = nullptr;
  AnyFightingEnemy(battleIndex, true, [&](QVCharacterEntity* c) {
    if (c->GetCharacteristicId() != ability) return false;
    if (!mateKnown) {
      const QVBattlePlayerEntity* self = GetPlayerEntityByBattleIndex(battleIndex);
      mate = self ? self->m_teamMatePlayerEntity : nullptr;
      mateKnown = true;
    }
    // The partner's creatures may come through this walk, so a holder on that side is passed over
    // and the search goes on. Returning true ends it at the first real opponent.
    if (mate && c->GetPlayerEntity() == mate) return false;
    found = c;
    return true;
  });
  return found;
}

bool QVBattleDataMgr::IsOurSideExistCharacteristc(std::int32_t ability, std::int32_t battleIndex) const {
  // Includes the partner's creatures, but by the rule of GetFightingOurSideEntityList they count
  // only while the own side has a creature fighting.
  const EntityList ours = GetFightingOurSideEntityList(battleIndex, true);
  return std::any_of(ours.begin(), ours.end(),
                     [ability](const QVCharacterEntity* c) { return c->GetCharacteristicId() == ability; });
}

EntityList QVBattleDataMgr::GetEntityListByCharacteristic(std::int32_t ability) const {
  // Walked in place: most asks find nobody, and then nothing is allocated.
  EntityList out;
  // A cheap screen: when the ability cannot be held by anyone, the field is not walked.
  if (!QVHeldAbility::MayBeHeld(ability)) return out;
  AnyFightingEntity([&](QVCharacterEntity* c) {
    if (c && c->GetCharacteristicId() == ability) out.push_back(c);
    // Returning false keeps the walk going so that all holders are gathered, where FieldHolds
    // stops at the first.
    return false;
  });
  return out;
}

// ---- idle checks ----

bool QVBattleDataMgr::AllHeroAreIdle() const { return AllIdle(GetSelfPlayerEntity()); }

bool QVBattleDataMgr::AllEnemyAreIdle() const { return AllIdle(GetEnemyPlayerEntity()); }

// Asks the sides themselves rather than their creatures on the field, and so takes in partner
// sides that the two checks above do not cover. With no sides it is true.
bool QVBattleDataMgr::AllPlayerAreIdleOrDead() const {
  const std::vector<QVBattlePlayerEntity*> sides = GetPlayerEntityList();
  return std::all_of(sides.begin(), sides.end(), [](const QVBattlePlayerEntity* s) { return s->IsIdleOrDead(); });
}

// ---- telegrams ----

void QVBattleDataMgr::BrocastMsgToHeroes(std::int64_t sender, std::int32_t msgId, std::any userData) const {
  SendToField(GetSelfPlayerEntity(), sender, msgId, userData);
}

void QVBattleDataMgr::BrocastMsgToEnemies(std::int64_t sender, std::int32_t msgId, std::any userData) const {
  SendToField(GetEnemyPlayerEntity(), sender, msgId, userData);
}

void QVBattleDataMgr::BrocastMsgToAllEntities(std::int64_t sender, std::int32_t msgId, std::any userData) const {
  // The own side is told before the enemy side. Each call takes its own copy of userData, though a
  // pointer stored inside it still leads to the same object.
  BrocastMsgToHeroes(sender, msgId, userData);
  BrocastMsgToEnemies(sender, msgId, userData);
}

// ---- creature factory ----

QVCharacterEntity* QVBattleDataMgr::CreateCharacter(std::int32_t index, const std::string& name,
                                                    const std::string& scriptName, CampType camp, float scaleFactor,
                                                    float /*rotateY*/, engine::GameObject* parent, std::int32_t isFlash,
                                                    std::int32_t /*posIndex*/) const {
  // The container is a scene object only; without the packaged template a
  // bare object stands in.
  engine::GameObject* container = nullptr;
  if (const engine::GameObject* tpl = engine::Resources::Load("Characters/CharacterContainer")) {
    container = engine::Instantiate(tpl, parent);
  }
  // Also covers a template that loaded but could not be instantiated, so the container is set from
  // here on.
  if (!container) container = engine::GameObject::Create(name, parent);
  container->transform().localPosition = {};
  container->transform().localScale = engine::Vector3::one() * scaleFactor;
  container->set_name(name);

  // One script name is supported. For others the container is destroyed before returning null, so
  // that no stray object stays in the scene.
  if (scriptName != kRangeEntityScript) {
    engine::Debug::LogWarning("Add entity script failed, not exist, name=" + scriptName);
    engine::Destroy(container);
    return nullptr;
  }
  // Made off: it goes inactive with its container below, so an enable now
  // would only be undone there.
  QVCharacterEntity* entity = container->AddDisabledComponent<QVCommonRangeEntity>();
  if (!entity) {
    engine::Destroy(container);
    return nullptr;
  }

  engine::GameObject* model = QVAvatarMgr::SharedInstance()
                                  ? QVAvatarMgr::SharedInstance()->CreateAvatarWithEffects(name, isFlash, false)
                                  : nullptr;
  // A missing model is not a failure: the entity is still returned, with both avatar fields null,
  // so users of those fields must allow for that.
  if (model) {
    model->set_name(name);
    model->SetParent(container, false);
    model->transform().localPosition = {};
    // This scale is relative to the container, which already carries scaleFactor, so the two
    // multiply. With a factor of 1.2 the model ends at 1.44 relative to the parent, and a boss
    // that needs scaling at 1.8.
    model->transform().localScale = engine::Vector3::one() * (IsBossNeedScale(name) ? 1.5f : scaleFactor);
    // Each side faces the other.
    static const engine::Quaternion kPlayerFacing = engine::Quaternion::Euler(0.0f, -90.0f, 0.0f);
    static const engine::Quaternion kEnemyFacing = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    model->transform().localRotation = camp == CampType::E_PLAYER ? kPlayerFacing : kEnemyFacing;
  }
  entity->m_avatar = model;
  entity->m_RealAvatar = model;
  entity->m_characterName = name;
  entity->m_standPos = index;
  entity->m_prepareCombatPos = camp == CampType::E_PLAYER ? engine::Vector3{-2.5f, 0.0f, 0.0f}
                                                          : engine::Vector3{6.0f, 0.0f, 0.0f};
  // Replaces the zero position set earlier: the player camp waits at x -2.5, the other at x 6.
  container->transform().localPosition = entity->m_prepareCombatPos;
  // The container must go inactive before the entity is enabled; in the reverse order the entity
  // would be switched on and at once off again. The caller gets an inactive creature and has to
  // activate its container.
  container->SetActive(false);
  entity->set_enabled(true);  // on again with its container
  return entity;
}
