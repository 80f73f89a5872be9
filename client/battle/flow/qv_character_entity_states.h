#pragma once
// The combatant's state classes. They hold no data and only forward to the
// combatant, so one instance of each serves every combatant.

#include <string>

#include <fmt/format.h>

#include "client/battle/flow/qv_character_entity.h"

// The creature's cry in the "shout" package: its index, at least three digits.
inline std::string QVCharacterEntityCry(const LocalDataProto::QVLocalCharacterInfo& species) {
  return fmt::format("{:03d}", species.m_zumiIndexId);
}

// SetBattleState for a state's Enter: within a change the machine tells the
// creature once Enter has returned, so the creature is asked here only when
// no change is running.
inline void SetBattleStateOnEnter(QVCharacterEntity& creature, QVEntityBattleState state) {
  creature.m_battleState = state;
  if (!creature.m_stateMachine.Entering()) creature.StateMachineChanged();
}

// One instance of each state, made before any combatant: asking for it
// needs no first-use check.
template <class S>
inline S g_entityState;

template <class S>
QVCharacterEntity::EntityState* QVCharacterEntity::StateInstance() {
  return &g_entityState<S>;
}

#define QV_ENTITY_STATE_STEPS(Name, EnterOp, ExecuteOp, ExitOp, MessageOp, StepsOp)                     \
  class QVCharacterEntity::Name : public QVCharacterEntity::EntityState {                              \
   public:                                                                                              \
    void Enter(QVCharacterEntity* owner) override { EnterOp; }                                          \
    void Execute(QVCharacterEntity* owner) override { ExecuteOp; }                                      \
    void Exit(QVCharacterEntity* owner) override { ExitOp; }                                            \
    bool OnMessage(QVCharacterEntity* owner, const Telegram& telegram) override { return MessageOp; }   \
    bool Steps(const QVCharacterEntity* owner) const override { return StepsOp; }                       \
  };
// A state whose step, a call of the owner's step hook, acts only when a kind overrides the hook.
#define QV_ENTITY_STATE(Name, EnterOp, ExecuteOp, ExitOp, MessageOp) \
  QV_ENTITY_STATE_STEPS(Name, EnterOp, ExecuteOp, ExitOp, MessageOp, owner->StateStepHooksAct())
// A state without a step.
#define QV_ENTITY_STATE_STILL(Name, EnterOp, ExitOp, MessageOp) \
  QV_ENTITY_STATE_STEPS(Name, EnterOp, (void)owner, ExitOp, MessageOp, ((void)owner, false))

// The global state's step acts on an idle combatant only (Update knows).
QV_ENTITY_STATE_STEPS(QVCharacterEntity_GlobalState, owner->GlobalStateEnter(), owner->GlobalStateExecute(),
                      owner->GlobalStateExit(), owner->GlobalStateOnMessage(telegram), ((void)owner, true))
QV_ENTITY_STATE_STILL(QVCharacterEntity_IdleState, owner->IdleStateEnter(), (void)owner,
                      ((void)owner, (void)telegram, false))
QV_ENTITY_STATE_STILL(QVCharacterEntity_PrepareAttackState, owner->PrepareAttackStateEnter(),
                      owner->PrepareAttackStateExit(), owner->PrepareAttackMessageHandler(telegram))
QV_ENTITY_STATE_STILL(QVCharacterEntity_NormalAttackState, owner->NormalAttackStateEnter(),
                      owner->NormalAttackStateExit(), ((void)owner, (void)telegram, false))
QV_ENTITY_STATE_STILL(QVCharacterEntity_CriticalAttackState, owner->CriticalAttackStateEnter(),
                      owner->CriticalAttackStateExit(), ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_NormalSkillState, owner->NormalSkillStateEnter(), owner->NormalSkillStateExecute(),
                owner->NormalSkillStateExit(), owner->NormalSkillStateOnMessage(telegram))
QV_ENTITY_STATE(QVCharacterEntity_ActiveSkillState, owner->PreEnterActiveSkillState(),
                owner->ActiveSkillStateExecute(), owner->ActiveSkillStateExit(),
                owner->ActiveSkillStateOnMessage(telegram))
QV_ENTITY_STATE_STILL(QVCharacterEntity_SuperSkillState, owner->PreSuperSkillStateEnter(),
                      owner->SuperSkillStateExit(), ((void)owner, (void)telegram, false))
QV_ENTITY_STATE_STILL(QVCharacterEntity_BeHittedState, owner->BeHittedStateEnter(), owner->BeHittedStateExit(),
                      ((void)owner, (void)telegram, false))
QV_ENTITY_STATE_STILL(QVCharacterEntity_DeadState, owner->DeadStateEnter(), (void)owner,
                      ((void)owner, (void)telegram, false))
QV_ENTITY_STATE_STILL(QVCharacterEntity_VictoryState, owner->VictoryStateEnter(), (void)owner,
                      ((void)owner, (void)telegram, false))
QV_ENTITY_STATE_STILL(QVCharacterEntity_AppearState, owner->AppearStateEnter(), owner->AppearStateExit(),
                      ((void)owner, (void)telegram, false))
QV_ENTITY_STATE_STILL(QVCharacterEntity_FieldAppearState, owner->FieldAppearStateEnter(), (void)owner,
                      ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_BeCatchedState, owner->BeCatchedStateEnter(), owner->BeCatchedStateExecute(),
                owner->BeCatchedStateExit(), owner->BeCatchedStateOnMessage(telegram))

#undef QV_ENTITY_STATE_STILL
#undef QV_ENTITY_STATE_STEPS
#undef QV_ENTITY_STATE
