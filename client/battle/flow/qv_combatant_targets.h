#pragma once
// A combatant's targets: the list of the action under way, found by attack
// priority (the side's chosen targets in the team kinds, the position search
// otherwise) or by a skill's own target rule, the probable targets the
// screen shows before a choice, and the creatures that hit it this turn.
// Built on the combatant's record; the combatant (QVCharacterEntity) is one.

#include <cstdint>
#include <optional>

#include "client/battle/state/qv_combatant_state.h"

class QVSkillInfo;

class QVCombatantTargets : public QVCombatantState {
 public:
  using EntityList = QVCombatantList;
  using TargetList = std::optional<EntityList>;

  const TargetList& FindEnemies(int32_t priority);
  const TargetList& FindPartners(int32_t priority, bool needRefindTarget);
  // The list's storage is kept for the next action's front target.
  void ClearTargetList() {
    if (m_targetList) {
      m_spareTargets = std::move(*m_targetList);
      m_spareTargets.clear();
    }
    m_targetList.reset();
  }
  void SetTargetList(TargetList list);
  const TargetList& F_GetTargetList() const { return m_targetList; }
  int32_t F_GetTargetListCount() const { return m_targetList ? static_cast<int32_t>(m_targetList->size()) : 0; }
  void F_ChangeTarget(QVCharacterEntity* oldEntity, QVCharacterEntity* newEntity);
  // A null skill answers none and leaves the list as it was. Otherwise the
  // answer is the target list itself, found anew.
  const TargetList& FindTargetList(const QVSkillInfo* skill, bool needRefindTarget);
  bool HandleSpeFindTargt(const QVSkillInfo& skill);
  TargetList FindProbablyTargetList(const QVSkillInfo& skill) const;
  TargetList FindProbablyEnemies(int32_t priority) const;
  TargetList FindProbablyPartners(int32_t priority) const;

  // The targets of the action under way, their storage kept for the next
  // (empty), and the creatures that hit it this turn.
  std::optional<EntityList> m_targetList;
  EntityList m_spareTargets;
  EntityList m_attackerList;

 protected:
  explicit QVCombatantTargets(QVCharacterEntity* self) : QVCombatantState(self) {}
};
