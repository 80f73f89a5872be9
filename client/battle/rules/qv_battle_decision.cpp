/*
 * Decides whether a lockstep decision can be applied to the battle it claims to belong to, and in
 * what form. CheckDecision is the entry point: it looks up the deciding seat, then tests turn,
 * action type and side in a fixed order, and the first test that fails gives the verdict and its
 * log text. A decision that names a creature to bring in ends in CheckIncoming, which treats own
 * and relayed decisions differently. Nothing here changes the battle or the decision; acting on
 * the verdict is left to the caller.
 */
#include "client/battle/rules/qv_battle_decision.h"

#include <algorithm>

namespace QVDecisionWire {

// Kind() files every type it does not list under kScript, so only this check tells a real script
// from an unknown number.
bool IsKnownActionType(std::int32_t type) {
  switch (type) {
    case kNone:
    case kUseSkill:
    case kChangeVx:
    case kTurnEnd:
    case kUseItem:
    case kUseNull:
    case kEnterScene:
    case kDoNothing:
      return true;
    default:
      return false;
  }
}

}  // namespace QVDecisionWire

QVDecisionKind QVBattleDecision::Kind() const {
  switch (actionType) {
    case QVDecisionWire::kUseSkill:
      return QVDecisionKind::kSkill;
    case QVDecisionWire::kChangeVx:
      return QVDecisionKind::kSwitch;
    case QVDecisionWire::kUseItem:
      return QVDecisionKind::kItem;
    default:
      return QVDecisionKind::kScript;
  }
}

// all_of is true for an empty range, so a side with an empty team counts as out too.
bool QVDecisionSeat::IsOut() const {
  return std::all_of(creatures.begin(), creatures.end(), [](const QVDecisionCreature& c) { return c.fainted; });
}

// The pointer reaches into `seats` and holds only while that vector is unchanged; with a seat
// listed twice the first entry wins.
const QVDecisionSeat* QVDecisionBattle::Find(std::int32_t seat) const {
  for (const QVDecisionSeat& s : seats)
    if (s.seat == seat) return &s;
  return nullptr;
}

namespace {

using Outcome = QVDecisionVerdict::Outcome;

QVDecisionVerdict Verdict(Outcome outcome, std::string reason) { return {outcome, std::move(reason)}; }

std::string SeatText(std::int32_t seat) { return "seat " + std::to_string(seat); }

// The creature a decision brings in, checked against the side's team.
QVDecisionVerdict CheckIncoming(const QVBattleDecision& d, const QVDecisionSeat& seat) {
  const auto it = std::find_if(seat.creatures.begin(), seat.creatures.end(),
                               [&d](const QVDecisionCreature& c) { return c.cardId == d.cardId; });
  const std::string card = "card " + std::to_string(d.cardId);
  // The own choice comes from the own team: a card outside it is no
  // decision of this battle. A relayed one that does not fit is declined,
  // as every client declines it.
  if (it == seat.creatures.end()) {
    if (d.source == QVDecisionSource::kOwn)
      return Verdict(Outcome::kDrop, card + " is no creature of " + SeatText(d.seat));
    return Verdict(Outcome::kDecline, card + " is no creature of " + SeatText(d.seat) + "; the switch is declined");
  }
  // For the own choice, belonging to the team is enough here; the fainted and on-field tests below
  // apply to relayed decisions alone.
  if (d.source == QVDecisionSource::kOwn) return {};
  if (it->fainted)
    return Verdict(Outcome::kDecline, card + " of " + SeatText(d.seat) + " has fainted; the switch is declined");
  // An onFieldCard of 0 never matches, since CheckDecision calls in here only with a nonzero card.
  if (d.cardId == seat.onFieldCard)
    return Verdict(Outcome::kDecline, card + " of " + SeatText(d.seat) + " is on the field; the switch is declined");
  return {};
}

}  // namespace

QVDecisionVerdict CheckDecision(const QVBattleDecision& d, const QVDecisionBattle& battle) {
  if (d.seat < 0) return Verdict(Outcome::kDrop, "the decision names the negative " + SeatText(d.seat));
  const QVDecisionSeat* seat = battle.Find(d.seat);
  if (!seat) return Verdict(Outcome::kDrop, "no side sits at " + SeatText(d.seat));
  if (d.turn != battle.turn)
    return Verdict(Outcome::kDrop, "the decision of " + SeatText(d.seat) + " is for turn " + std::to_string(d.turn) +
                                       " while the battle is at turn " + std::to_string(battle.turn));
  if (!QVDecisionWire::IsKnownActionType(d.actionType))
    return Verdict(Outcome::kDrop,
                   SeatText(d.seat) + " sent the unknown action type " + std::to_string(d.actionType));
  const QVDecisionKind kind = d.Kind();
  // The server's scripts (a turn end, an entrance) still reach a side that
  // is out; a choice of its own cannot.
  if (kind != QVDecisionKind::kScript && seat->IsOut())
    return Verdict(Outcome::kDrop, SeatText(d.seat) + " is out of the battle; its decision is not played");
  // An empty mayUse must be tested before the call, as calling an empty std::function throws;
  // without one the skill is accepted.
  if (kind == QVDecisionKind::kSkill && d.source == QVDecisionSource::kRelayed && seat->mayUse &&
      !seat->mayUse(d.skillId))
    return Verdict(Outcome::kSkip, "skill " + std::to_string(d.skillId) + " is not one the creature of " +
                                       SeatText(d.seat) + " can use; played as a skip");
  // A turn end may carry a replacement creature as well, so it takes the same card test as a
  // switch. Card 0 brings nobody in and is accepted.
  const bool bringsIn = kind == QVDecisionKind::kSwitch || d.actionType == QVDecisionWire::kTurnEnd;
  if (bringsIn && d.cardId != 0) return CheckIncoming(d, *seat);
  return {};
}
