#pragma once
// A seat the loopback battle servers play themselves, so that one person
// fights every real-time mode to its end: a team, which of its creatures is
// on the field, and for each phase a player's action opens the legal answer.
// What fainted it learns from the players' own reports (the creature states
// of a one-to-one command, the faintings of a royal turn end); it computes
// no battle. Used under the battle server's lock only.

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class HousePlayer {
 public:
  // `barred`: the skills real-time battles do not allow (the player table's
  // list), which a player's client refuses and so the seat never uses.
  explicit HousePlayer(std::vector<protocol::Card> team, std::set<std::int32_t> barred = {});

  // One-to-one: a turn end answers a turn end, a wave end's switch (skill
  // -2) a switch (the next creature standing when the own one fainted, else
  // none), anything else a skill of the creature on the field.
  protocol::PVPActionCS AnswerOneToOne(const protocol::PVPActionCS& cue);
  // Royal: a turn end (or a do-nothing) answers with a turn end that brings
  // in the next creature when the one on the field is among `fainted` (card
  // ids cut to 32 bits); a decision with a skill at `targetSeat`.
  protocol::PVPActionCS AnswerRoyal(const protocol::PVPActionCS& cue, const std::set<std::int32_t>& fainted,
                                    std::int32_t targetSeat);

  const std::vector<protocol::Card>& team() const { return team_; }

 private:
  // A skill of the creature on the field with PP left, in the card's order,
  // but a barred one; -1 (the creature has nothing to use) when none is left.
  std::int32_t NextSkill();
  // The first creature in team order, but the one on the field, that stands
  // and is not among `down`; -1 when none does.
  int NextStanding(const std::set<std::int64_t>& down) const;
  // When the creature on the field is among `down`, the next standing goes
  // out: its card id; else (or with nobody left) 0.
  std::int64_t ReplaceIfDown(const std::set<std::int64_t>& down);

  std::vector<protocol::Card> team_;
  std::set<std::int32_t> barred_;
  int onField_ = 0;
  std::map<std::pair<std::int64_t, std::int32_t>, std::int32_t> used_;  // PP used, by card and skill
};

// Action types and skill ids of the real-time messages.
namespace house {
inline constexpr std::int32_t kUseSkill = 1, kChangeCreature = 2, kTurnEnd = 3, kDoNothing = 999;
inline constexpr std::int32_t kNothingToUse = -1, kWaveEndSwitch = -2;
}  // namespace house

}  // namespace testkit
