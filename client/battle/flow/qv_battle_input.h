#pragma once
// The one way decisions reach a lockstep battle's rules: the one-to-one and
// the royal clients hand every own choice before it is sent, and every
// command or script the server relays before it is played, to
// ApplyDecision. It checks the decision against the battle's sides (a
// record that cannot belong to this battle is logged and dropped, a skill the
// creature may not use becomes a skip, a switch whose creature cannot come
// in comes without one) and then gives it to the client that plays the
// battle: an own choice to send, a relayed one to record. Main thread only.

#include <cstdint>
#include <vector>

#include "client/battle/rules/qv_battle_decision.h"

class QVBattlePlayerEntity;
class QVCharacterEntity;

// What a lockstep client does with the decisions that pass.
class QVBattleInputHost {
 public:
  // The creature that acts for the side this turn; none when it has none.
  virtual QVCharacterEntity* ActingCreature(QVBattlePlayerEntity* side) const = 0;
  // The creature the side has on the field, which a switch cannot bring in.
  virtual QVCharacterEntity* CreatureOnField(QVBattlePlayerEntity* side) const { return ActingCreature(side); }
  // The creature of the side's team with the card, in pool order.
  virtual QVCharacterEntity* TeamCreature(QVBattlePlayerEntity* side, std::int64_t cardId) const;
  // Every relayed decision for a side that sits in the battle, before it is
  // checked (it may still be dropped).
  virtual void Opened(QVBattlePlayerEntity* /*side*/, const QVBattleDecision& /*decision*/) {}
  // A relayed decision, as the checks leave it: a skip carries the skip id,
  // a declined switch no creature to bring in.
  virtual void Record(QVBattlePlayerEntity* side, const QVBattleDecision& decision, QVCharacterEntity* actor,
                      QVCharacterEntity* incoming) = 0;
  // An own decision to send.
  virtual void Send(QVBattlePlayerEntity* side, const QVBattleDecision& decision) = 0;

 protected:
  ~QVBattleInputHost() = default;
};

class QVBattleInput {
 public:
  // A decision of the seat for the battle's current turn.
  static QVBattleDecision Decision(QVDecisionSource source, std::int32_t seat, std::int32_t actionType,
                                   std::int32_t skillId = 0, std::int64_t cardId = 0,
                                   std::vector<std::int32_t> targetSeats = {});
  // The side's recorded command as its own decision; `actionType` stands in
  // for the recorded type when given (a turn end the side sends).
  static QVBattleDecision OwnDecision(const QVBattlePlayerEntity& side, std::int32_t actionType = -1);

  // Checks the decision and hands it on; the verdict says what became of it.
  static QVDecisionVerdict ApplyDecision(const QVBattleDecision& decision, QVBattleInputHost& host);
};
