// The sides, their creatures and their wave pools as the battle's records
// hold them: lookups that read the records alone, for the flow and the
// state alike.

#include <algorithm>

#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_combatant_state.h"
#include "client/battle/state/qv_live_sides.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"

using EntityList = QVBattleDataMgr::EntityList;
using PoolList = QVBattleDataMgr::PoolList;

namespace {

// Held-item kinds that turn the weather off.
constexpr std::int32_t kEquipInvalidWeatherKnockOff = 14;
constexpr std::int32_t kEquipInvalidWeather = 25;
constexpr std::int32_t kEquipDisturbedGem = 44;

// The skill class of status moves.
constexpr std::int32_t kSkillClassStatus = 3;

// The two lists must be different objects, since a vector cannot insert a range of its own
// elements.
void Append(EntityList& out, const EntityList& more) { out.insert(out.end(), more.begin(), more.end()); }

bool Contains(const EntityList& list, QVCombatantRef c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// The pointers are borrowed: the side's m_wavePoolList goes on owning the pools, so the result is
// good only while the side keeps them. Order is kept, and a missing side gives an empty list.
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
  // List order decides: if the first pool is all dead and the next two are idle, the second is the
  // answer.
  for (const auto& pool : side->m_wavePoolList) {
    if (IsUsable(pool.get())) return pool.get();
  }
  return nullptr;
}

// Expects a creature, which AllIdle checks first. One that is preparing to attack still counts as
// idle.
bool IsIdleState(const QVCombatantState* c) {
  const QVEntityBattleState s = c->GetBattleState();
  return s == QVEntityBattleState::E_IDLE || s == QVEntityBattleState::E_PREPARE_TO_ATTACK;
}

bool AllIdle(const QVBattlePlayerEntity* side) {
  // A side that is absent, or has nobody on the field, counts as idle and so does not hold up a
  // caller waiting for it.
  if (!side) return true;
  return std::all_of(side->GetCurrEntityList().begin(), side->GetCurrEntityList().end(),
                     [](const QVCombatantRef& c) { return !c || IsIdleState(c.State()); });
}

}  // namespace

std::vector<QVBattlePlayerEntity*> QVBattleDataMgr::GetPlayerEntityList() const {
  std::vector<QVBattlePlayerEntity*> out;
  out.reserve(m_playerEntityList.size());
  for (const auto& handle : m_playerEntityList) {
    // Handles whose side is gone are left out, so a position in the result need not match one in
    // m_playerEntityList.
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
  // None for a side that is gone, which AnyFightingEntity takes as nothing to walk.
  return side ? &side->GetCurrEntityList() : nullptr;
}

// Applies no filter of its own to the sides' current lists. Callers that care about empty
// references or fainted creatures test for them, as FieldHolds does.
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

// Reads the side's current wave pool, not GetCurrEntityList, and keeps only the living. The result
// holds no empty reference, so callers may use State() without a test.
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

// ---- sides ----

bool QVBattleDataMgr::AddAndSortPlayerEntity(QVBattlePlayerEntity* side) {
  if (!side) return false;
  for (const auto& handle : m_playerEntityList) {
    if (handle.Get() == side) return false;
  }
  m_playerEntityList.emplace_back(side);
  // Lookups that answer the first match rely on this order: adding index 1 to a list holding 0 and
  // 2 gives 0, 1, 2. The stable sort keeps sides of equal index in the order they were added, and
  // a handle whose side is gone sorts as index 0.
  std::stable_sort(m_playerEntityList.begin(), m_playerEntityList.end(), [](const auto& a, const auto& b) {
    const std::int32_t ia = a ? a->GetBattleIndex() : 0;
    const std::int32_t ib = b ? b->GetBattleIndex() : 0;
    return ia < ib;
  });
  return true;
}

// Goes by m_SelfBattleIndex in every kind of battle, whereas F_GetSelfBattleIndex answers
// m_SelfPos in team PvE.
QVBattlePlayerEntity* QVBattleDataMgr::GetSelfPlayerEntity() const { return GetPlayerEntityByBattleIndex(m_SelfBattleIndex); }

[[gnu::hot]] QVBattlePlayerEntity* QVBattleDataMgr::GetEnemyPlayerEntity() const {
  const bool teamPve = IsTeamPve();
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    if (side->GetBattleIndex() == m_SelfBattleIndex) continue;
    // In team PvE another side may be a partner, so the camp has to match too. With self at 0, a
    // player-camp side at 1 and an enemy side at 2, team PvE answers 2; other kinds answer 1
    // whatever its camp.
    if (teamPve && side->GetCampType() != CampType::E_ENEMY) continue;
    return side;
  }
  return nullptr;
}

QVBattlePlayerEntity* QVBattleDataMgr::GetPlayerEntityByCamp(CampType camp) const {
  // The camp is taken relative to the local player here, and any value but E_PLAYER leads to the
  // enemy side. FirstSideOfCamp compares the side's own camp type instead.
  return camp == CampType::E_PLAYER ? GetSelfPlayerEntity() : GetEnemyPlayerEntity();
}

// ---- creatures of a side ----

EntityList QVBattleDataMgr::GetCharacterListByCamp(CampType camp) const {
  const QVBattlePlayerEntity* side = GetPlayerEntityByCamp(camp);
  return side ? side->GetCurrEntityList() : EntityList{};
}

EntityList QVBattleDataMgr::GetHeroesList() const {
  EntityList out;
  // Walks every wave, not just the current one. The pools are used without a null test, so the
  // side's list must hold real pools.
  for (QVBattleWavesPool* pool : PoolsOf(GetSelfPlayerEntity())) Append(out, pool->m_characterList);
  return out;
}

EntityList QVBattleDataMgr::GetEnemyList() const {
  EntityList out;
  for (QVBattleWavesPool* pool : PoolsOf(GetEnemyPlayerEntity())) Append(out, pool->m_characterList);
  return out;
}

EntityList QVBattleDataMgr::GetInBattleEntityList(CampType camp) const {
  return camp == CampType::E_PLAYER ? GetHeroesList() : GetEnemyList();
}

EntityList QVBattleDataMgr::GetFightingOurSideEntityList(std::int32_t battleIndex, bool addTeammate) const {
  EntityList out = GetFightingOurList(battleIndex);
  // The partner is reached through the first living creature of this side. If none is standing,
  // the result stays empty even when the partner still has creatures fighting.
  if (!addTeammate || out.empty()) return out;
  const QVBattlePlayerEntity* side = out.front().State()->GetPlayerEntity();
  if (side && side->m_teamMatePlayerEntity) Append(out, GetFightingOurList(side->m_teamMatePlayerEntity->GetBattleIndex()));
  return out;
}

// The counterpart of GetFightingOurList: together they split the current wave pool into living and
// fainted. Creatures that fell in other waves are not listed.
EntityList QVBattleDataMgr::GetDeadOurList(std::int32_t battleIndex) const {
  EntityList out;
  const QVBattlePlayerEntity* side = GetPlayerEntityByBattleIndex(battleIndex);
  if (!side || !side->m_currWavePool) return out;
  out.reserve(side->m_currWavePool->m_characterList.size());
  for (const QVCombatantRef& c : side->m_currWavePool->m_characterList) {
    if (c && c.State()->IsDead()) out.push_back(c);
  }
  return out;
}

EntityList QVBattleDataMgr::GetFightingEnemyList(std::int32_t selfBattleIndex, bool addTeammate) const {
  // An upper bound, since fainted creatures are counted here and dropped in the second pass. Both
  // passes pick pools with EnemyPoolOf, as AnyFightingEnemy does, so the order is the same.
  std::size_t size = 0;
  for (const auto& handle : m_playerEntityList)
    if (const EntityList* pool = EnemyPoolOf(handle, selfBattleIndex, addTeammate)) size += pool->size();
  EntityList out;
  out.reserve(size);
  for (const auto& handle : m_playerEntityList)
    if (const EntityList* pool = EnemyPoolOf(handle, selfBattleIndex, addTeammate))
      for (const QVCombatantRef& c : *pool)
        if (IsFighting(c)) out.push_back(c);
  return out;
}

EntityList QVBattleDataMgr::GetCurrOpponentEntityList(const QVCombatantState* creature) const {
  if (!creature) return {};
  const std::int32_t battleIndex = creature->GetBattleIndex();
  // Real PvP kinds also want the creature being switched in, which the wave pools' living lists
  // may not show.
  if (IsRealPvp()) return GetCurrRealPvpEnemyList(battleIndex);
  EntityList out = GetFightingEnemyList(battleIndex, false);
  if (!out.empty()) return out;
  // With no enemy standing, the next idle pool of each other side stands in. Its creatures are
  // added unfiltered.
  for (QVBattleWavesPool* pool : FindUsableWavePoolsWithoutSelf(creature)) Append(out, pool->m_characterList);
  return out;
}

EntityList QVBattleDataMgr::GetCurrRealPvpEnemyList(std::int32_t selfBattleIndex) const {
  EntityList out = GetFightingEnemyList(selfBattleIndex, false);
  const QVBattlePlayerEntity* self = GetPlayerEntityByBattleIndex(selfBattleIndex);
  // Without a partner the comparison below uses -99, so only the own side is skipped as long as no
  // side has that index.
  const std::int32_t mateIndex =
      self && self->m_teamMatePlayerEntity ? self->m_teamMatePlayerEntity->GetBattleIndex() : -99;
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    const std::int32_t index = side->GetBattleIndex();
    if (index == selfBattleIndex || index == mateIndex) continue;
    // A creature being switched in takes precedence over the current one. Neither is tested for
    // being dead, so a fainted one can be listed; Contains keeps a standing one from appearing
    // twice.
    const QVCombatantRef c = side->m_changeCharacterEntity ? side->m_changeCharacterEntity : side->m_currCharacterEntity;
    if (c && !Contains(out, c)) out.push_back(c);
  }
  return out;
}

PoolList QVBattleDataMgr::GetCurrWavePoolsWithoutSelf(std::int32_t selfBattleIndex) const {
  PoolList out;
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    // A side without a current pool adds a null entry, so users of this list must test each pool,
    // as FindUsableWavePool and GetLeftEntityListByWavePool do.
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
    for (const QVCombatantRef& c : pool->m_characterList) {
      // HP decides here, not IsDead, and the pool's state plays no part: the wave now fighting is
      // counted along with the waiting ones.
      if (c && c.State()->GetCurrHp() > 0) out.push_back(c);
    }
  }
  return out;
}

EntityList QVBattleDataMgr::GetLeftEntityListByCamp(CampType camp) const {
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    // Only the first side of the camp answers. When two sides share a camp, the creatures of the
    // one with the higher index are not included.
    if (side->GetCampType() == camp) return GetLeftEntityListByCamp(side);
  }
  return {};
}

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
  // The partner's creatures are added even when this side has none left, unlike in
  // GetFightingOurSideEntityList.
  if (side->m_teamMatePlayerEntity) Append(out, GetLeftEntityListByCamp(side->m_teamMatePlayerEntity));
  return out;
}

EntityList QVBattleDataMgr::GetLeftEntityListByCampNoExcp(const QVCombatantState* creature) const {
  EntityList out;
  for (const QVCombatantRef& c : GetLeftEntityListByCamp(creature)) {
    // The list walked has already dropped empty references and creatures without HP, so State()
    // needs no test.
    if (!c.State()->HaveExceptionBuffer()) out.push_back(c);
  }
  return out;
}

// ---- wave pools ----

const QVBattlePlayerEntity* QVBattleDataMgr::FirstSideOfCamp(CampType camp) const {
  // Sides are walked in ascending battle index, so the lowest index wins when several share the
  // camp.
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
    // Adds 1 for each creature that passes and 0 otherwise. The test must stay the same as in
    // GetLeftEntityListByWavePool, or the count and the list would disagree.
    for (const QVCombatantRef& c : pool->m_characterList) left += c && c.State()->GetCurrHp() > 0;
  }
  return left;
}

QVBattleWavesPool* QVBattleDataMgr::GetCurrWavePoolByCamp(CampType camp) const {
  // Picks the side relative to the local player, while FindUsableWavePool by camp goes by the
  // side's own camp type; the two can name different sides.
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
  // With no creature the index is taken as 0, so the side with battle index 0 is the one left out.
  const std::int32_t self = creature ? creature->GetBattleIndex() : 0;
  for (QVBattlePlayerEntity* side : LiveSides(m_playerEntityList)) {
    if (side->GetBattleIndex() == self) continue;
    // At most one pool per side, its first idle one; a side with no idle pool adds nothing.
    if (QVBattleWavesPool* pool = FirstUsablePool(side)) out.push_back(pool);
  }
  return out;
}

QVBattleWavesPool* QVBattleDataMgr::FindWavelPoolByEntity(const QVCombatantState* creature) const {
  const QVBattlePlayerEntity* side = creature ? creature->GetPlayerEntity() : nullptr;
  // GetWavePoolByEntity takes a non-const pointer, so the const is dropped just for this lookup.
  return side ? side->GetWavePoolByEntity(const_cast<QVCombatantState*>(creature)) : nullptr;
}

void QVBattleDataMgr::UpdateWavePoolState(const QVCombatantState* creature) const {
  // Call this after the creature's HP has been raised: at 0 HP or below nothing changes.
  if (!creature || creature->GetCurrHp() <= 0 || !creature->GetPlayerEntity()) return;
  for (const auto& pool : creature->GetPlayerEntity()->m_wavePoolList) {
    // Only a pool marked all dead can go back to idle, which lets the searches for a usable pool
    // offer it again. Pools in other states, such as one already idle, keep theirs.
    if (pool->m_state != QVBattleWavesPool::State::E_ALL_DEAD) continue;
    const bool holds = std::any_of(pool->m_characterList.begin(), pool->m_characterList.end(),
                                   [&](const QVCombatantRef& c) { return c == creature; });
    if (holds) pool->m_state = QVBattleWavesPool::State::E_IDLE;
  }
}

QVCharacterEntity* QVBattleDataMgr::GetTheLastUsableEnttiy(std::int32_t battleIndex) const {
  const PoolList pools = PoolsOf(GetPlayerEntityByBattleIndex(battleIndex));
  // Runs from the back, so the last idle pool answers where FirstUsablePool would take the first.
  for (auto it = pools.rbegin(); it != pools.rend(); ++it) {
    if ((*it)->m_state != QVBattleWavesPool::State::E_IDLE) continue;
    // The search ends at this pool: if it is empty the answer is none, and earlier idle pools are
    // not tried.
    return (*it)->m_characterList.empty() ? nullptr : (*it)->m_characterList.front();
  }
  return nullptr;
}

bool QVBattleDataMgr::IsAllelopathy(const QVCombatantState* source, const QVCombatantState* opponent) {
  if (!source || !opponent) return false;
  for (const auto& skill : source->m_activeSkillInfoList) {
    // Status moves are passed over, so a creature knowing nothing else is never effective here.
    if (!skill || skill->m_classType == kSkillClassStatus) continue;
    // One skill above the neutral 1.0 is enough: factors of 0.5, 1.0 and 2.0 give true at the
    // third skill, while 0.5 and 1.0 alone give false.
    if (QVVXElementCntx::GetElementFactor(skill->m_elementType, opponent->GetElement1(), opponent->GetElement2(),
                                          nullptr, nullptr, nullptr) > 1.0f)
      return true;
  }
  return false;
}

QVBattleWavesPool* QVBattleDataMgr::FindUsableAllelopathyWavePool(const PoolList& pools,
                                                                  const QVCombatantState* opponent,
                                                                  QVBattleWavesPool* currPool) {
  // A pool is judged by its first creature alone. A missing or empty pool gives none, which
  // IsAllelopathy answers with false.
  auto firstOf = [](const QVBattleWavesPool* pool) -> const QVCombatantState* {
    return pool && !pool->m_characterList.empty() ? pool->m_characterList.front().State() : nullptr;
  };
  // A current pool that is already effective stays, whatever its state, so no switch is made for
  // an equal match.
  if (currPool && IsAllelopathy(firstOf(currPool), opponent)) return currPool;
  QVBattleWavesPool* firstIdle = nullptr;
  for (QVBattleWavesPool* pool : pools) {
    if (!pool || pool->m_state != QVBattleWavesPool::State::E_IDLE) continue;
    if (!firstIdle) firstIdle = pool;
    // Without an opponent no pool can be preferred, so the first idle one found ends the search.
    if (!opponent) break;
    if (IsAllelopathy(firstOf(pool), opponent)) return pool;
  }
  // When nothing is super effective the current pool is kept. The first idle pool is used only if
  // there is no current one, and the answer is none if that is missing too.
  return currPool ? currPool : firstIdle;
}

QVBattleWavesPool* QVBattleDataMgr::FindUsableAllelopathyWavePool(std::int32_t battleIndex,
                                                                  const QVCombatantState* opponent,
                                                                  QVBattleWavesPool* currPool) const {
  return FindUsableAllelopathyWavePool(PoolsOf(GetPlayerEntityByBattleIndex(battleIndex)), opponent, currPool);
}

// ---- abilities and held items on the field ----

bool QVBattleDataMgr::FieldHolds(std::int32_t ability, const QVCombatantState* skip) const {
  return AnyFightingEntity([&](const QVCombatantRef& c) {
    // Passing a creature as skip lets it ask whether anyone else has the ability; a null skip
    // leaves out no real creature. Fainted holders do not count.
    return c && c.State() != skip && !c.State()->IsDead() && c.State()->GetCharacteristicId() == ability;
  });
}

QVCharacterEntity* QVBattleDataMgr::OpponentHolding(std::int32_t ability, std::int32_t battleIndex) const {
  // Mostly nobody holds it: the side's partner is looked up only for a holder.
  const QVBattlePlayerEntity* mate = nullptr;
  bool mateKnown = false;
  QVCharacterEntity* found = nullptr;
  // Passing true makes the walk cover every other side, the partner's included, which is why the
  // partner's creatures are turned down inside. The walk has already dropped empty references and
  // the dead.
  AnyFightingEnemy(battleIndex, true, [&](const QVCombatantRef& c) {
    if (c.State()->GetCharacteristicId() != ability) return false;
    // A flag of its own is needed because having no partner is also a valid result; testing mate
    // alone would repeat the lookup for each holder.
    if (!mateKnown) {
      const QVBattlePlayerEntity* self = GetPlayerEntityByBattleIndex(battleIndex);
      mate = self ? self->m_teamMatePlayerEntity : nullptr;
      mateKnown = true;
    }
    if (mate && c.State()->GetPlayerEntity() == mate) return false;
    // Returning true stops the walk, so the holder on the side with the lowest battle index wins.
    found = c.Get();
    return true;
  });
  return found;
}

bool QVBattleDataMgr::IsOurSideExistCharacteristc(std::int32_t ability, std::int32_t battleIndex) const {
  // Includes the partner's creatures only while this side has one standing, as
  // GetFightingOurSideEntityList works.
  const EntityList ours = GetFightingOurSideEntityList(battleIndex, true);
  return std::any_of(ours.begin(), ours.end(),
                     [ability](const QVCombatantRef& c) { return c.State()->GetCharacteristicId() == ability; });
}

EntityList QVBattleDataMgr::GetEntityListByCharacteristic(std::int32_t ability) const {
  // Walked in place: most asks find nobody, and then nothing is allocated.
  EntityList out;
  if (!QVHeldAbility::MayBeHeld(ability)) return out;
  AnyFightingEntity([&](const QVCombatantRef& c) {
    // Being dead is not tested here, unlike in FieldHolds, so a fainted creature still in a
    // current list is returned.
    if (c && c.State()->GetCharacteristicId() == ability) out.push_back(c);
    // False means not found yet, which keeps the walk going through every creature instead of
    // ending at the first holder.
    return false;
  });
  return out;
}

bool QVBattleDataMgr::IsExistInvalidOppEqupment(const QVCombatantState* creature) const {
  // A creature with this second ability gets false at once, whatever its enemies hold.
  if (!creature || creature->GetSecondCharacteristicId() == QVCharacteristicIds::IgnoreEmmEquipment) return false;
  // The item's own kind: asking whether it works would ask this side back.
  return AnyFightingEnemy(creature->GetBattleIndex(), false,
                          [](const QVCombatantRef& c) { return c.State()->IsExistInvalidEqItem(); });
}

bool QVBattleDataMgr::IsExistInvalidOppSecondCharacteristic(const QVCombatantState* creature) const {
  if (!creature) return false;
  // With false passed, a partner's creatures do not count as opponents, and only living creatures
  // reach the test.
  return AnyFightingEnemy(creature->GetBattleIndex(), false, [](const QVCombatantRef& c) {
    return c.State()->GetSecondCharacteristicId() == QVCharacteristicIds::IgnoreEmmEquipment;
  });
}

bool QVBattleDataMgr::IsCurrFieldExistInvalidWeatherEquipment() const {
  return AnyFightingEntity([](const QVCombatantRef& c) {
    // The holder has to be standing; a fainted creature's item no longer affects the weather.
    // Either camp's holder will do.
    if (!c || c.State()->IsDead()) return false;
    const std::int32_t kind = c.State()->GetEquipmentType();
    return kind == kEquipInvalidWeather || kind == kEquipInvalidWeatherKnockOff || kind == kEquipDisturbedGem;
  });
}

// ---- idle checks ----

bool QVBattleDataMgr::AllHeroAreIdle() const { return AllIdle(GetSelfPlayerEntity()); }

// Looks at the one side GetEnemyPlayerEntity picks, so further enemy sides are not waited for;
// AllPlayerAreIdleOrDead covers every side.
bool QVBattleDataMgr::AllEnemyAreIdle() const { return AllIdle(GetEnemyPlayerEntity()); }

bool QVBattleDataMgr::AllPlayerAreIdleOrDead() const {
  const std::vector<QVBattlePlayerEntity*> sides = GetPlayerEntityList();
  // The copied list holds no null side, so each can be asked directly. With no sides registered
  // the answer is true.
  return std::all_of(sides.begin(), sides.end(), [](const QVBattlePlayerEntity* s) { return s->IsIdleOrDead(); });
}
