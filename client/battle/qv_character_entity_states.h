/*
 * Connects the state machine's four callbacks to methods of the combatant. One macro generates
 * each state class from four expressions, and StateInstance hands out the shared object for a
 * class. Behaviour therefore belongs in the combatant's methods, and anything a state must
 * remember between callbacks belongs in the combatant's fields, since a member added to a state
 * would be shared by all creatures in it.
 */
#pragma once
// The combatant's state classes. They hold no data and only forward to the
// combatant, so one instance of each serves every combatant.

#include <string>

#include <fmt/format.h>

#include "client/battle/qv_character_entity.h"

// The creature's cry in the "shout" package: its index, at least three digits.
inline std::string QVCharacterEntityCry(const LocalDataProto::QVLocalCharacterInfo& species) {
  // Index 7 gives "007" and 25 gives "025"; 1234 stays "1234", as the width is a minimum.
  return fmt::format("{:03d}", species.m_zumiIndexId);
}

// Each S gets its own static object, created on first use and kept until the program ends.
// Repeated calls return the same address, so callers must not delete it.
template <class S>
QVCharacterEntity::EntityState* QVCharacterEntity::StateInstance() {
  static S state;
  return &state;
}

// The arguments are pasted into the method bodies, so they can use the parameter names owner and
// telegram. MessageOp must be an expression that yields a bool because it is returned; the other
// three are plain statements.
#define QV_ENTITY_STATE(Name, EnterOp, ExecuteOp, ExitOp, MessageOp)                                   \
  class QVCharacterEntity::Name : public QVCharacterEntity::EntityState {                              \
   public:                                                                                              \
    void Enter(QVCharacterEntity* owner) override { EnterOp; }                                          \
    void Execute(QVCharacterEntity* owner) override { ExecuteOp; }                                      \
    void Exit(QVCharacterEntity* owner) override { ExitOp; }                                            \
    bool OnMessage(QVCharacterEntity* owner, const Telegram& telegram) override { return MessageOp; }   \
  };

// In the uses below, (void)owner fills a callback that does nothing. The form ((void)owner,
// (void)telegram, false) needs its outer parentheses: without them the preprocessor would split it
// at the commas into extra arguments. Its value is false, the last operand, so such a state
// reports every message as not handled. Idle, Dead, Victory and FieldAppear also do nothing on
// Exit, so leaving them undoes nothing that their Enter began.
QV_ENTITY_STATE(QVCharacterEntity_GlobalState, owner->GlobalStateEnter(), owner->GlobalStateExecute(),
                owner->GlobalStateExit(), owner->GlobalStateOnMessage(telegram))
QV_ENTITY_STATE(QVCharacterEntity_IdleState, owner->IdleStateEnter(), (void)owner, (void)owner,
                ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_PrepareAttackState, owner->PrepareAttackStateEnter(), (void)owner,
                owner->PrepareAttackStateExit(), owner->PrepareAttackMessageHandler(telegram))
QV_ENTITY_STATE(QVCharacterEntity_NormalAttackState, owner->NormalAttackStateEnter(), (void)owner,
                owner->NormalAttackStateExit(), ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_CriticalAttackState, owner->CriticalAttackStateEnter(), (void)owner,
                owner->CriticalAttackStateExit(), ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_NormalSkillState, owner->NormalSkillStateEnter(), owner->NormalSkillStateExecute(),
                owner->NormalSkillStateExit(), owner->NormalSkillStateOnMessage(telegram))
QV_ENTITY_STATE(QVCharacterEntity_ActiveSkillState, owner->PreEnterActiveSkillState(),
                owner->ActiveSkillStateExecute(), owner->ActiveSkillStateExit(),
                owner->ActiveSkillStateOnMessage(telegram))
QV_ENTITY_STATE(QVCharacterEntity_SuperSkillState, owner->PreSuperSkillStateEnter(), (void)owner,
                owner->SuperSkillStateExit(), ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_BeHittedState, owner->BeHittedStateEnter(), (void)owner,
                owner->BeHittedStateExit(), ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_DeadState, owner->DeadStateEnter(), (void)owner, (void)owner,
                ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_VictoryState, owner->VictoryStateEnter(), (void)owner, (void)owner,
                ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_AppearState, owner->AppearStateEnter(), (void)owner, owner->AppearStateExit(),
                ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_FieldAppearState, owner->FieldAppearStateEnter(), (void)owner, (void)owner,
                ((void)owner, (void)telegram, false))
QV_ENTITY_STATE(QVCharacterEntity_BeCatchedState, owner->BeCatchedStateEnter(), owner->BeCatchedStateExecute(),
                owner->BeCatchedStateExit(), ((void)owner, (void)telegram, false))

#undef QV_ENTITY_STATE
