#pragma once
// The steps of a combatant's actions as its state machine runs them: enter,
// step, exit and message of the global, attack, skill and caught states. The
// combatant (QVCharacterEntity) closes the actions it always runs; a kind of
// combatant overrides the steps it acts in, the others do nothing.

#include "client/core/qv_telegram.h"

class QVCombatantActionSteps {
 public:
  virtual void GlobalStateEnter() {}
  virtual void GlobalStateExit() {}
  virtual bool GlobalStateOnMessage(const Telegram& telegram) = 0;
  virtual void NormalAttackStateEnter() {}
  virtual void NormalAttackStateExecute() {}
  virtual void NormalAttackStateExit() = 0;
  virtual bool AttackStateOnMessage(const Telegram& /*telegram*/) { return false; }
  virtual void CriticalAttackStateEnter() {}
  virtual void CriticalAttackStateExecute() {}
  virtual void CriticalAttackStateExit() = 0;
  virtual bool CriticalStateOnMessage(const Telegram& /*telegram*/) { return false; }
  // The active-skill action.
  virtual void NormalSkillStateEnter() {}
  virtual void NormalSkillStateExecute() {}
  virtual void NormalSkillStateExit() = 0;
  virtual bool NormalSkillStateOnMessage(const Telegram& /*telegram*/) { return false; }
  // Announces an allowed action; the ranged combatant then runs the skill.
  virtual void ActiveSkillStateEnter() = 0;
  virtual void ActiveSkillStateExecute() {}
  // Every way out of the action: after-effects, clean-up, turn-end check.
  virtual void ActiveSkillStateExit() = 0;
  virtual bool ActiveSkillStateOnMessage(const Telegram& /*telegram*/) { return false; }
  virtual void SuperSkillStateEnter() {}
  virtual void SuperSkillStateExecute() {}
  virtual void SuperSkillStateExit() = 0;
  virtual bool SuperSkillStateOnMessage(const Telegram& /*telegram*/) { return false; }
  // The caught state.
  virtual void BeCatchedStateEnter() = 0;
  virtual void BeCatchedStateExecute() {}
  virtual void BeCatchedStateExit() {}
  // A kind overriding a state step hook that acts (NormalSkillStateExecute,
  // ActiveSkillStateExecute, BeCatchedStateExecute) returns true here: else
  // the combatant leaves the update walk while in those states.
  virtual bool StateStepHooksAct() const { return false; }

 protected:
  ~QVCombatantActionSteps() = default;
};
