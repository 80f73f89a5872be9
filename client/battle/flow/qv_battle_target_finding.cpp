// Target finding by attack priority among the creatures on one side's
// field. The random picks draw from the battle's pick stream so that a
// battle replays from its seed and both clients of a real-time battle pick
// the same creature.

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "platform/engine/log.h"

using EntityList = QVBattleDataMgr::EntityList;
using P = QVBattlePriority;

namespace {

// Places 1 and 2 form the front row and 3 and up the back, so a creature is in exactly one row and
// an empty row means that the other holds everybody.
bool IsFront(const QVCharacterEntity* c) { return c->m_standPos <= 2; }
bool IsBack(const QVCharacterEntity* c) { return c->m_standPos >= 3; }

// Keeps the order of the list and drops null entries before keep sees them, so the predicates may
// dereference without a check.
template <class Pred>
EntityList Filter(const EntityList& list, Pred keep) {
  EntityList out;
  for (QVCharacterEntity* c : list)
    if (c && keep(c)) out.push_back(c);
  return out;
}

EntityList PickOne(const EntityList& list) {
  if (list.empty()) return {};
  // The result indexes the list directly, so the upper bound passed to PickRange has to be
  // exclusive.
  return {list[QVGameUtils::PickRange(0, static_cast<int32_t>(list.size()))]};
}

// Points into the side's own list rather than copying it. A missing side and an empty field both
// give null, so callers may rely on at least one entry.
const EntityList* FieldOf(const QVBattleDataMgr& store, CampType camp) {
  QVBattlePlayerEntity* side = camp == CampType::E_PLAYER ? store.GetSelfPlayerEntity() : store.GetEnemyPlayerEntity();
  if (!side || side->GetCurrEntityList().empty()) return nullptr;
  return &side->GetCurrEntityList();
}

// The one creature a front attack aims at (which may be an empty place).
// Asked of the records: the combatant is read once, of the one found.
std::optional<QVCharacterEntity*> FrontRule(const EntityList& list, int32_t myPos, bool withoutSelf) {
  // Places 1 and 2 aim straight across and the back row aims at place 1. From place 4 against
  // places 3, 2, 4 nobody stands at 1, so the first entry, place 3, is the answer.
  const int32_t wanted = myPos < 3 ? myPos : 1;
  for (const QVCombatantRef& entry : list) {
    const QVCombatantState* c = entry.State();
    if (!c) continue;
    if (withoutSelf ? c->m_standPos != myPos : c->m_standPos == wanted) return entry.Get();
  }
  const QVCombatantState* first = list.front().State();
  // With withoutSelf the loop has already passed over everyone at myPos, so a first entry standing
  // there means that nobody else was found. The list must not be empty here; both front() calls
  // depend on it.
  if (withoutSelf && first && first->m_standPos == myPos) return std::nullopt;
  return list.front().Get();
}

QVCharacterEntity* Taunting(const EntityList& list) {
  for (QVCharacterEntity* c : list)
    if (c && c->IsInTaunt()) return c;
  return nullptr;
}

}  // namespace

std::optional<EntityList> QVBattleDataMgr::FindCharacterList(std::int32_t myPos, CampType camp, std::int32_t priority,
                                                             bool withoutSelf, bool isFindEnemy) const {
  const EntityList* list = FieldOf(*this, camp);
  if (!list) return std::nullopt;
  return FindCharacterListByPriority(*list, myPos, priority, withoutSelf, isFindEnemy);
}

[[gnu::hot]] std::optional<QVCharacterEntity*> QVBattleDataMgr::FindFrontCharacter(std::int32_t myPos, CampType camp,
                                                                     bool withoutSelf, bool isFindEnemy) const {
  const EntityList* list = FieldOf(*this, camp);
  if (!list) return std::nullopt;
  // Gives the same creature as FindCharacterListByPriority does for E_FRONT, without building a
  // list.
  if (isFindEnemy)
    if (QVCharacterEntity* c = Taunting(*list)) return c;
  return FrontRule(*list, myPos, withoutSelf);
}

std::optional<EntityList> QVBattleDataMgr::FindCharacterListByPriority(const EntityList& list, std::int32_t myPos,
                                                                       std::int32_t priority, bool withoutSelf,
                                                                       bool isFindEnemy) {
  if (list.empty()) return std::nullopt;
  // E_BACK_REVERSE has no case in the switch below, so it finds a taunting enemy or nothing at
  // all.
  if (isFindEnemy && (priority == P::E_FRONT || priority == P::E_BACK_REVERSE || priority == P::E_BACK_RAND ||
                      priority == P::E_ALL_RAND)) {
    if (QVCharacterEntity* c = Taunting(list)) return EntityList{c};
  }
  switch (priority) {
    case P::E_FRONT: {
      const std::optional<QVCharacterEntity*> found = FrontRule(list, myPos, withoutSelf);
      // No value means that there is no target, while a null pointer inside the optional is an
      // answer and goes into the list as it is.
      if (!found) return std::nullopt;
      return EntityList{*found};
    }
    case P::E_FRONT_RAND: {
      EntityList front = Filter(list, IsFront);
      // Falls back to the whole list when the front row is empty, so from a non-empty list one
      // entry is drawn in either case.
      return PickOne(front.empty() ? list : front);
    }
    case P::E_FRONT_ALL: {
      EntityList front = Filter(list, IsFront);
      return front.empty() ? Filter(list, IsBack) : front;
    }
    case P::E_BACK_RAND: {
      EntityList back = Filter(list, IsBack);
      return PickOne(back.empty() ? list : back);
    }
    case P::E_BACK_ALL: {
      EntityList back = Filter(list, IsBack);
      return back.empty() ? Filter(list, IsFront) : back;
    }
    case P::E_ALL_RAND: {
      EntityList candidates =
          withoutSelf ? Filter(list, [&](const QVCharacterEntity* c) { return c->m_standPos != myPos; }) : list;
      // Once the user is set aside the pool can be empty. The caller then gets an empty list,
      // which is not the same as no result.
      return PickOne(candidates);
    }
    case P::E_ALL_RAND_TWO:
    case P::E_ALL_RAND_THREE: {
      // Drawing from a copy and erasing each pick keeps a creature from coming up twice. Three
      // picks from two creatures stop after two. withoutSelf plays no part here, so the user can
      // be drawn.
      EntityList pool = list;
      EntityList out;
      const int32_t times = priority == P::E_ALL_RAND_TWO ? 2 : 3;
      for (int32_t i = 0; i < times && !pool.empty(); ++i) {
        const int32_t index = QVGameUtils::PickRange(0, static_cast<int32_t>(pool.size()));
        out.push_back(pool[index]);
        pool.erase(pool.begin() + index);
      }
      return out;
    }
    case P::E_ALL_WITHOUT_SELF:
      return Filter(list, [&](const QVCharacterEntity* c) { return c->m_standPos != myPos; });
    case P::E_ALLS:
      return list;
    case P::E_LESS_LIFE: {
      QVCharacterEntity* c = FindTheLessHpRateCharacter(list);
      return c ? EntityList{c} : EntityList{};
    }
    default:
      return std::nullopt;
  }
}

std::optional<EntityList> QVBattleDataMgr::FindProbablyCharacterList(std::int32_t myPos, CampType camp,
                                                                     std::int32_t priority, bool withoutSelf) const {
  const EntityList* list = FieldOf(*this, camp);
  if (!list) return std::nullopt;
  // Only the front rule can be foretold without a draw; a prediction that drew would shift the
  // pick stream for the real search.
  if (priority != P::E_FRONT) {
    engine::Debug::LogError("FindProbablyCharacterList: no prediction for priority " + std::to_string(priority));
    return std::nullopt;
  }
  // Taunting is not consulted here, unlike in FindFrontCharacter when it searches for an enemy.
  const std::optional<QVCharacterEntity*> found = FrontRule(*list, myPos, withoutSelf);
  if (!found) return std::nullopt;
  return EntityList{*found};
}

QVCharacterEntity* QVBattleDataMgr::FindTheLessHpRateCharacter(const EntityList& list) {
  QVCharacterEntity* choice = nullptr;
  // Starting at 1.0 and comparing with <= lets a creature at full HP be chosen. The same
  // comparison gives a tie to the later entry: shares of 0.4, 0.8, 0.4 and 1.0 choose the third.
  double best = 1.0;
  for (QVCharacterEntity* c : list) {
    // Skipping a default HP of zero or less also keeps the division below from dividing by zero.
    // If every entry is skipped the result is null, which E_LESS_LIFE turns into an empty list.
    if (!c || c->GetDefaultHp() <= 0) continue;
    const double ratio = static_cast<double>(c->GetCurrHp()) / static_cast<double>(c->GetDefaultHp());
    if (ratio <= best) {
      choice = c;
      best = ratio;
    }
  }
  return choice;
}
