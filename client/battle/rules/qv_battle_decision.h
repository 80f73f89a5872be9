#pragma once
// One decision of a lockstep battle as the rules take it: the own side's
// choice on its way to the battle server, or a side's command (or one of the
// server's scripts, such as a turn end) that the server relays. Every
// decision is checked against what the battle holds before it is applied; a
// record that cannot belong to this battle (a negative or unknown seat, a
// side that is out, another turn) is dropped, and every client of the match
// drops it alike because they all hold the same battle.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a decision does.
enum class QVDecisionKind : std::int8_t { kSkill, kSwitch, kItem, kScript };

// Where a decision comes from: the own choice goes to the server, a relayed
// one is recorded in its side.
enum class QVDecisionSource : std::int8_t { kOwn, kRelayed };

struct QVBattleDecision {
  QVDecisionSource source = QVDecisionSource::kRelayed;
  std::int32_t seat = 0;        // battle index of the deciding side
  std::int32_t turn = 0;        // the battle turn it belongs to
  std::int32_t actionType = 0;  // the action type as it travels
  std::int32_t skillId = 0;
  std::int64_t cardId = 0;  // the creature to bring in; 0 for none
  std::vector<std::int32_t> targetSeats;

  QVDecisionKind Kind() const;
};

// The action types as they travel, and the skill ids with a meaning of their
// own in a decision.
namespace QVDecisionWire {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kUseSkill = 1;
inline constexpr std::int32_t kChangeVx = 2;
inline constexpr std::int32_t kTurnEnd = 3;
inline constexpr std::int32_t kUseItem = 4;
inline constexpr std::int32_t kUseNull = 5;
inline constexpr std::int32_t kEnterScene = 6;
inline constexpr std::int32_t kDoNothing = 999;

inline constexpr std::int32_t kAutoOrSwitchInTurn = -1;
inline constexpr std::int32_t kSkipTurn = -999;

bool IsKnownActionType(std::int32_t type);
}  // namespace QVDecisionWire

// What the check reads of the battle, filled by whoever applies a decision.
struct QVDecisionCreature {
  std::int64_t cardId = 0;
  bool fainted = false;
};
struct QVDecisionSeat {
  std::int32_t seat = 0;
  std::vector<QVDecisionCreature> creatures;  // the side's whole team
  std::int64_t onFieldCard = 0;               // the creature acting for it; 0 for none
  // Whether the acting creature may use a skill id; empty without one.
  std::function<bool(std::int32_t)> mayUse;

  // Every creature of the team has fainted.
  bool IsOut() const;
};
struct QVDecisionBattle {
  std::int32_t turn = 0;
  std::vector<QVDecisionSeat> seats;

  const QVDecisionSeat* Find(std::int32_t seat) const;
};

// How a decision is taken.
struct QVDecisionVerdict {
  enum class Outcome : std::int8_t {
    kAccept,
    kSkip,     // a skill the acting creature may not use: played as a skip
    kDecline,  // a switch whose creature cannot come in: a switch without one
    kDrop,     // not this battle's: nothing is applied
  };
  Outcome outcome = Outcome::kAccept;
  std::string reason;  // why, for the log; empty when accepted

  bool Applied() const { return outcome != Outcome::kDrop; }
};

QVDecisionVerdict CheckDecision(const QVBattleDecision& decision, const QVDecisionBattle& battle);
