// The check every lockstep decision passes before the battle takes it: what
// cannot belong to the battle is dropped, a relayed skill the creature may
// not use is a skip, a relayed switch whose creature cannot come in is
// declined, and the own choice is held to the own team.

#include "client/battle/rules/qv_battle_decision.h"

#include <gtest/gtest.h>

namespace {

using Outcome = QVDecisionVerdict::Outcome;
using Src = QVDecisionSource;
namespace W = QVDecisionWire;

constexpr std::int32_t kTurn = 4;
constexpr std::int32_t kKnownSkill = 400100001;

// Seat 0: an active creature (card 11) and a bench one (12). Seat 1: the
// active (21), a fainted one (23). Seat 2: everyone has fainted.
QVDecisionBattle Battle() {
  // Seat numbers match the positions in `seats` here, but the check finds a seat by its number,
  // not by its index.
  QVDecisionBattle b;
  b.turn = kTurn;
  QVDecisionSeat own{0, {{11, false}, {12, false}}, 11, [](std::int32_t id) { return id == kKnownSkill || id == -1; }};
  // Just one skill id passes for seat 1, so both 0 and 400100999 come back as skips.
  QVDecisionSeat foe{1, {{21, false}, {23, true}}, 21, [](std::int32_t id) { return id == kKnownSkill; }};
  // With its only creature fainted, IsOut holds. The empty mayUse is never reached, because a
  // skill of this side is dropped before the skill test.
  QVDecisionSeat out{2, {{31, true}}, 0, {}};
  b.seats = {own, foe, out};
  return b;
}

// The defaults give a decision for the battle's current turn that brings in no creature, so a case
// spells out only what it is about.
QVBattleDecision D(Src src, std::int32_t seat, std::int32_t type, std::int32_t skill = 0, std::int64_t card = 0,
                   std::int32_t turn = kTurn) {
  QVBattleDecision d;
  d.source = src;
  d.seat = seat;
  d.turn = turn;
  d.actionType = type;
  d.skillId = skill;
  d.cardId = card;
  return d;
}

// Each dropped case passes all the tests that come before the one it is named for, so its reason
// text shows which test stopped it. Moving a test within CheckDecision can therefore change the
// outcome or the text expected here.
TEST(BattleDecisionCheck, EachDecisionIsTakenDroppedOrChangedByWhatTheBattleHolds) {
  struct Case {
    const char* name;
    QVBattleDecision decision;
    Outcome outcome;
    // Card 12 shows how the seat matters: seat 0 may switch to it, but seat 1 holds only 21 and
    // 23, so the search finds nothing and the relayed switch is declined. Card 99 shows how the
    // source matters: the own switch to it is dropped, while a relayed turn end bringing it is
    // declined. The skill ids -1 and -2 in the switch cases are not read by the check.
    const char* reasonHas;  // part of the logged reason; "" when accepted
  } cases[] = {
      {"a relayed skill of the creature", D(Src::kRelayed, 1, W::kUseSkill, kKnownSkill), Outcome::kAccept, ""},
      {"a relayed switch to the bench", D(Src::kRelayed, 0, W::kChangeVx, -1, 12), Outcome::kAccept, ""},
      {"a wave-end decline brings nobody", D(Src::kOwn, 0, W::kChangeVx, -2, 0), Outcome::kAccept, ""},
      {"an own turn end", D(Src::kOwn, 0, W::kTurnEnd), Outcome::kAccept, ""},
      {"the server's turn end for a side that is out", D(Src::kRelayed, 2, W::kTurnEnd), Outcome::kAccept, ""},
      {"a negative seat", D(Src::kRelayed, -1, W::kUseSkill, kKnownSkill), Outcome::kDrop, "negative seat -1"},
      {"a seat nobody has", D(Src::kRelayed, 7, W::kUseSkill, kKnownSkill), Outcome::kDrop, "no side sits at seat 7"},
      {"a turn end of a seat nobody has", D(Src::kRelayed, 7, W::kTurnEnd), Outcome::kDrop, "seat 7"},
      {"an earlier turn", D(Src::kRelayed, 1, W::kUseSkill, kKnownSkill, 0, kTurn - 1), Outcome::kDrop,
       "is for turn 3 while the battle is at turn 4"},
      {"a later turn of the own", D(Src::kOwn, 0, W::kUseSkill, kKnownSkill, 0, kTurn + 1), Outcome::kDrop, "turn 5"},
      {"an unknown action type", D(Src::kRelayed, 1, 42, kKnownSkill), Outcome::kDrop, "unknown action type 42"},
      {"a skill of a side that is out", D(Src::kRelayed, 2, W::kUseSkill, kKnownSkill), Outcome::kDrop,
       "seat 2 is out"},
      {"a switch of a side that is out", D(Src::kRelayed, 2, W::kChangeVx, -1, 31), Outcome::kDrop, "seat 2 is out"},
      {"another creature's skill", D(Src::kRelayed, 1, W::kUseSkill, 400100999), Outcome::kSkip,
       "skill 400100999 is not one the creature of seat 1 can use"},
      {"skill id 0", D(Src::kRelayed, 1, W::kUseSkill, 0), Outcome::kSkip, "played as a skip"},
      {"the own skill is the player's choice", D(Src::kOwn, 0, W::kUseSkill, 400100999), Outcome::kAccept, ""},
      {"a relayed switch to a fainted one", D(Src::kRelayed, 1, W::kChangeVx, -1, 23), Outcome::kDecline,
       "card 23 of seat 1 has fainted"},
      {"a relayed switch to itself", D(Src::kRelayed, 1, W::kChangeVx, -1, 21), Outcome::kDecline,
       "is on the field"},
      {"a relayed switch to the other side's", D(Src::kRelayed, 1, W::kChangeVx, -1, 12), Outcome::kDecline,
       "card 12 is no creature of seat 1"},
      {"a relayed turn end bringing a stranger", D(Src::kRelayed, 1, W::kTurnEnd, 0, 99), Outcome::kDecline,
       "card 99"},
      {"an own switch to a stranger", D(Src::kOwn, 0, W::kChangeVx, -1, 99), Outcome::kDrop,
       "card 99 is no creature of seat 0"},
  };
  // One battle serves all cases; the check takes it by const reference, so no case can affect the
  // next.
  const QVDecisionBattle battle = Battle();
  for (const Case& c : cases) {
    // The EXPECT macros let the loop go on after a failure, so the trace names the case that
    // failed.
    SCOPED_TRACE(c.name);
    const QVDecisionVerdict v = CheckDecision(c.decision, battle);
    EXPECT_EQ(v.outcome, c.outcome);
    // Skipped and declined decisions still count as applied, in their changed form; a drop alone
    // does not.
    EXPECT_EQ(v.Applied(), c.outcome != Outcome::kDrop);
    // An empty expected text needs its own branch: find("") succeeds at position 0 of any string,
    // so it would not notice an accepted decision that carries a reason.
    if (*c.reasonHas) {
      EXPECT_NE(v.reason.find(c.reasonHas), std::string::npos) << v.reason;
    }
    else EXPECT_EQ(v.reason, "");
  }
}

// Everything that is not a skill, a switch or an item falls to kScript, the turn end included,
// which is why a side that is out can still receive one.
TEST(BattleDecisionCheck, TheKindFollowsTheActionType) {
  const std::pair<std::int32_t, QVDecisionKind> kinds[] = {
      {W::kUseSkill, QVDecisionKind::kSkill},    {W::kChangeVx, QVDecisionKind::kSwitch},
      {W::kUseItem, QVDecisionKind::kItem},      {W::kTurnEnd, QVDecisionKind::kScript},
      {W::kEnterScene, QVDecisionKind::kScript}, {W::kDoNothing, QVDecisionKind::kScript},
  };
  for (const auto& [type, kind] : kinds) {
    SCOPED_TRACE(type);
    // Kind() reads the action type alone, so the seat and source given here do not matter.
    EXPECT_EQ(D(Src::kRelayed, 0, type).Kind(), kind);
    EXPECT_TRUE(W::IsKnownActionType(type));
  }
  // 1000 is one past kDoNothing (999), the highest known type, and -3 lies below kNone (0), the
  // lowest.
  EXPECT_FALSE(W::IsKnownActionType(1000));
  EXPECT_FALSE(W::IsKnownActionType(-3));
}

}  // namespace
