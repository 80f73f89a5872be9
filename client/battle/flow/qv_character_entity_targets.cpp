// The combatant's targets: enemies and partners by attack priority (the
// side's chosen targets in the team kinds, the position search otherwise),
// the skills with target rules of their own, and the probable targets the
// screen shows.

#include <algorithm>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_combatant_targets.h"

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_skill_info.h"

using SI = QVSkillInfo;
using P = QVBattlePriority;

namespace {

constexpr int32_t kElementGhost = 7;
constexpr int32_t kElementGrass = 11;
// Compared with an injury's Type in CounterTarget, where 0 stands for any class, so a class
// constant used there must not be 0.
constexpr int32_t kClassPhysical = 1;
constexpr int32_t kClassSpecial = 2;

// Royal, team PvP or team PvE: one test of the kind.
bool IsTeamKind() { return QVBattleDataMgr::SharedInstance()->IsMultyPvp(); }

// What a missing skill finds; made before any ask, so asking costs no first-use check.
const QVCombatantTargets::TargetList kNoTargets;

CampType Opposite(CampType camp) { return camp == CampType::E_PLAYER ? CampType::E_ENEMY : CampType::E_PLAYER; }

// Both the real search and the probable one branch on this test; an effect type that is neither
// buff nor healing is aimed at enemies.
bool AimsAtPartners(const SI& skill) {
  return skill.m_eEffectType == static_cast<int32_t>(SI::EffectType::E_BUFF) ||
         skill.m_eEffectType == static_cast<int32_t>(SI::EffectType::E_HEALING);
}

// The skills whose targets follow a rule of their own.
enum class OwnTargets { kNone, kLastStriker, kAllButSelf, kAll, kFront, kSameElement, kGrass, kNotGhost };

// An id not listed falls to kNone, which sends the skill on to the search by effect type and
// priority.
constexpr OwnTargets OwnTargetsOf(int32_t id) {
  switch (id) {
    case SI::Counter:
    case SI::MirrorCoat:
    case SI::MetalBurst:
      return OwnTargets::kLastStriker;
    case SI::Earthquake:
    case SI::SelfDestruct:
    case SI::Explosion:
    case SI::Magnitude:
    case SI::TeeterDance:
      return OwnTargets::kAllButSelf;
    case SI::PerishSong:
      return OwnTargets::kAll;
    case SI::PsychoShift:
      return OwnTargets::kFront;
    case SI::Synchronoise:
      return OwnTargets::kSameElement;
    case SI::Rototiller:
    case SI::FlowerShield:
      return OwnTargets::kGrass;
    case SI::FairyLock:
      return OwnTargets::kNotGhost;
    default:
      return OwnTargets::kNone;
  }
}

}  // namespace

// ---- enemies and partners ----

[[gnu::hot]] const QVCombatantTargets::TargetList& QVCombatantTargets::FindEnemies(int32_t priority) {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  // Chaos and the team kinds pick their targets by other rules, so they skip this path and take
  // the branches below.
  if (priority == P::E_FRONT && !m_isInChaos && !IsTeamKind()) {
    // The common ask, once an action: the list keeps its storage.
    const std::optional<QVCharacterEntity*> front =
        store->FindFrontCharacter(m_standPos, Opposite(m_eCamp), false, true);
    // The optional tells a search without a result from a result; once it holds a value, the list
    // gets one entry, even if the pointer inside is null.
    if (!front) {
      ClearTargetList();
    } else {
      // The spare vector is moved in when no list is present; a list already there keeps its own
      // storage, and assign replaces its contents in either case.
      if (!m_targetList) m_targetList.emplace(std::move(m_spareTargets));
      m_targetList->assign(1, *front);
    }
    // The caller gets a reference to the member, not a copy, so the next search on this combatant
    // changes what the caller sees.
    return m_targetList;
  }
  ClearTargetList();
  // Team kinds ignore the priority: a chaotic combatant gets itself, any other gets the targets
  // chosen on its player entity. Without a player entity the list is present but empty, which
  // differs from the cleared state.
  if (IsTeamKind()) {
    if (m_isInChaos)
      m_targetList = EntityList{Self()};
    else
      m_targetList = m_playerEntity ? m_playerEntity->GetTargetEntityList() : EntityList{};
  } else if (m_isInChaos) {
    // Chaos turns the search on the combatant's own camp and replaces the asked priority with
    // E_ALL_RAND.
    m_targetList = store->FindCharacterList(m_standPos, m_eCamp, P::E_ALL_RAND, false, false);
  } else {
    m_targetList = store->FindCharacterList(m_standPos, Opposite(m_eCamp), priority, true);
  }
  return m_targetList;
}

const QVCombatantTargets::TargetList& QVCombatantTargets::FindPartners(int32_t priority, bool needRefindTarget) {
  ClearTargetList();
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  if (IsTeamKind()) {
    // In team kinds E_SELF alone does not force the caster: with needRefindTarget false the
    // player's chosen targets are still used, with true the list is the caster. Chaos gives the
    // caster for every priority. Outside team kinds needRefindTarget has no effect.
    if (!m_isInChaos && (priority != P::E_SELF || !needRefindTarget))
      m_targetList = m_playerEntity ? m_playerEntity->GetTargetEntityList() : EntityList{};
    else
      m_targetList = EntityList{Self()};
  } else if (priority == P::E_SELF) {
    // Tested before chaos, so outside the team kinds a skill meant for its user stays on the user
    // even when it is chaotic.
    m_targetList = EntityList{Self()};
  } else {
    // Chaos sends the help to the other camp, but unlike FindEnemies it keeps the priority asked
    // for.
    if (m_isInChaos)
      m_targetList = store->FindCharacterList(m_standPos, Opposite(m_eCamp), priority, false);
    else
      m_targetList = store->FindCharacterList(m_standPos, m_eCamp, priority, true, false);
    // Placed after both searches so that it overrides either result, the chaotic one included: in
    // the skill preview the caster stands in for its partners.
    if (store->m_isInSkillReview) m_targetList = EntityList{Self()};
  }
  return m_targetList;
}

// Keeps two views of the targets in step: pointers on the combatant and battle indexes on its
// player entity. An absent list is stored on the player entity as an empty index list.
void QVCombatantTargets::SetTargetList(TargetList list) {
  m_targetList = std::move(list);
  if (!m_playerEntity) return;
  std::vector<int32_t> indexes;
  // A null target becomes index 0 rather than being dropped, so both lists keep the same length
  // and order.
  if (m_targetList)
    for (QVCharacterEntity* target : *m_targetList) indexes.push_back(target ? target->GetBattleIndex() : 0);
  m_playerEntity->m_targetList = std::move(indexes);
}

// Replaces each occurrence of the old target and keeps the order: [A, B, A] with A changed to C
// becomes [C, B, C]. A null old entity changes nothing, so null entries in the list are left
// alone, while a null new entity leaves null entries behind.
void QVCombatantTargets::F_ChangeTarget(QVCharacterEntity* oldEntity, QVCharacterEntity* newEntity) {
  if (!oldEntity || !m_targetList) return;
  EntityList changed;
  changed.reserve(m_targetList->size());
  for (QVCharacterEntity* target : *m_targetList) changed.push_back(target == oldEntity ? newEntity : target);
  m_targetList = std::move(changed);
}

// ---- target lists of a skill ----

[[gnu::hot]] const QVCombatantTargets::TargetList& QVCombatantTargets::FindTargetList(const QVSkillInfo* skill, bool needRefindTarget) {
  // The combatant's current list stays as it was, because the shared empty list is returned
  // instead.
  if (!skill) return kNoTargets;
  // Must come first: a skill with its own rule would otherwise be searched by its effect type and
  // priority.
  if (HandleSpeFindTargt(*skill)) return m_targetList;
  if (AimsAtPartners(*skill)) return FindPartners(skill->m_attackPriority, needRefindTarget);
  return FindEnemies(skill->m_attackPriority);
}

namespace {

// The attacker of the latest hit taken this turn among the fighting enemies,
// when its skill and class match (class 0: any class, no skill test).
QVCharacterEntity* CounterTarget(const QVCharacterEntity& self, int32_t wantedClass) {
  // Looks at the last injury alone: if that one is from another turn or of the wrong class, an
  // earlier injury that would match is not considered.
  if (self.m_injuryList.empty()) return nullptr;
  const QVCharacterEntity::Injury& last = self.m_injuryList.back();
  if (last.Round != QVBattleDataMgr::m_staTurnCount) return nullptr;
  if (wantedClass != 0 && last.Type != wantedClass) return nullptr;
  for (QVCharacterEntity* enemy : QVBattleDataMgr::SharedInstance()->GetFightingEnemyList(self.GetBattleIndex(), true)) {
    // The striker is recognised by card id, since the injury record holds no pointer to it.
    if (!enemy || !enemy->m_cardInfo || enemy->m_cardInfo->id != last.CardId) continue;
    if (wantedClass == 0) return enemy;
    const auto& history = enemy->m_historySkillList;
    // The first enemy with the right card settles the answer. If the injury came from skill 33 and
    // the enemy's last used skill is 33, it is the target; if it has since used 45, there is none
    // and the loop does not go on.
    if (!history.empty() && history.back().UseSkillId == last.SkillId) return enemy;
    return nullptr;
  }
  return nullptr;
}

}  // namespace

// Returns true whenever the skill has a rule, even if the rule found nobody. Counter without a
// physical hit this turn thus ends with no target instead of falling back to the priority search.
bool QVCombatantTargets::HandleSpeFindTargt(const QVSkillInfo& skill) {
  const OwnTargets rule = OwnTargetsOf(skill.m_id);
  if (rule == OwnTargets::kNone) return false;
  // Out of line: the usual skill has no rule, and its ask costs the id's compares alone.
  [this, &skill, rule] [[gnu::noinline]] () {
    QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
    auto fightingWithoutSelf = [&] {
      EntityList list = store->GetFightingEntityList();
      list.erase(std::remove(list.begin(), list.end(), Self()), list.end());
      return list;
    };
    // Drops null entries before calling keep, so the predicates may dereference their argument.
    // The combatant itself is not excluded.
    auto fightingWhere = [&](auto keep) {
      EntityList out;
      for (QVCharacterEntity* c : store->GetFightingEntityList())
        if (c && keep(c)) out.push_back(c);
      return out;
    };
    switch (rule) {
      case OwnTargets::kLastStriker: {
        // Cleared before the lookup, so a failed one leaves no targets from an earlier skill.
        ClearTargetList();
        // Counter asks for class 1, MirrorCoat for class 2, and MetalBurst for 0, which also skips
        // the skill comparison in CounterTarget.
        const int32_t wanted =
            skill.m_id == SI::Counter ? kClassPhysical : skill.m_id == SI::MirrorCoat ? kClassSpecial : 0;
        if (QVCharacterEntity* attacker = CounterTarget(*Self(), wanted)) m_targetList = EntityList{attacker};
        break;
      }
      case OwnTargets::kAllButSelf:
        m_targetList = fightingWithoutSelf();
        break;
      case OwnTargets::kAll:
        m_targetList = store->GetFightingEntityList();
        break;
      case OwnTargets::kFront:
        // Goes through FindEnemies so that chaos and the team kinds still apply; the skill's own
        // priority is not read.
        FindEnemies(P::E_FRONT);
        break;
      case OwnTargets::kSameElement: {
        EntityList list = fightingWithoutSelf();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](QVCharacterEntity* c) { return !c || !IsExistSameElementType(c); }),
                   list.end());
        // Matches go through SetTargetList, so the player entity's indexes are updated along with
        // the pointers.
        if (list.empty())
          ClearTargetList();
        else
          SetTargetList(std::move(list));
        break;
      }
      // The user counts as well if it is among the fighting and has the element. With no match the
      // list is present but empty, not cleared.
      case OwnTargets::kGrass:
        m_targetList = fightingWhere([](const QVCharacterEntity* c) { return c->IsContainElementType(kElementGrass); });
        break;
      case OwnTargets::kNotGhost:
        m_targetList =
            fightingWhere([](const QVCharacterEntity* c) { return !c->IsContainElementType(kElementGhost); });
        break;
      // Already returned above; listed so the switch names every value of the enum.
      case OwnTargets::kNone:
        break;
    }
  }();
  return true;
}

// ---- probable targets ----

QVCombatantTargets::TargetList QVCombatantTargets::FindProbablyTargetList(const QVSkillInfo& skill) const {
  // Changes no member, so it can be asked without disturbing the chosen targets. The rules of
  // HandleSpeFindTargt are not consulted here: the answer rests on effect type and priority.
  return AimsAtPartners(skill) ? FindProbablyPartners(skill.m_attackPriority) : FindProbablyEnemies(skill.m_attackPriority);
}

QVCombatantTargets::TargetList QVCombatantTargets::FindProbablyEnemies(int32_t priority) const {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  // Chaos swaps the camp but keeps the priority, where FindEnemies would switch to E_ALL_RAND.
  if (m_isInChaos) return store->FindProbablyCharacterList(m_standPos, m_eCamp, priority, true);
  return store->FindProbablyCharacterList(m_standPos, Opposite(m_eCamp), priority, false);
}

QVCombatantTargets::TargetList QVCombatantTargets::FindProbablyPartners(int32_t priority) const {
  // Answered before chaos is looked at, as a self skill has no camp to swap.
  if (priority == P::E_SELF) return EntityList{Self()};
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  if (m_isInChaos) return store->FindProbablyCharacterList(m_standPos, Opposite(m_eCamp), priority, false);
  return store->FindProbablyCharacterList(m_standPos, m_eCamp, priority, true);
}
