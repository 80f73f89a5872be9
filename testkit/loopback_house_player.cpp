/*
 * Chooses a seat's answers from its team, the creature on the field and the PP spent so far. Each
 * answer method reads the cue's type, then either takes a skill through NextSkill or turns
 * reported faintings into a set of full card ids for ReplaceIfDown. The team's own hp is never
 * updated, so the reports alone tell who has fallen since the start.
 */
#include "testkit/loopback_house_player.h"

#include <algorithm>

namespace testkit {

namespace {

// 0x100000021 becomes 0x21, the form in which royal faintings name a card.
std::int32_t Low32(std::int64_t id) { return static_cast<std::int32_t>(id & 0xffffffff); }

}  // namespace

// If nobody stands, onField_ stays 0, which is out of range for an empty team; the users of
// onField_ check for that.
HousePlayer::HousePlayer(std::vector<protocol::Card> team, std::set<std::int32_t> barred)
    : team_(std::move(team)), barred_(std::move(barred)) {
  // The first creature standing goes out first, as the clients put it out.
  for (size_t i = 0; i < team_.size(); ++i)
    if (team_[i].hp > 0) {
      onField_ = static_cast<int>(i);
      break;
    }
}

// hp here is the starting value, so `down` must hold all earlier faintings too: a fallen creature
// missing from it counts as standing again.
int HousePlayer::NextStanding(const std::set<std::int64_t>& down) const {
  for (size_t i = 0; i < team_.size(); ++i)
    if (static_cast<int>(i) != onField_ && team_[i].hp > 0 && !down.contains(team_[i].id)) return static_cast<int>(i);
  return -1;
}

// With 12 on the field and 11 and 12 down, 13 goes out and its id is returned. On a 0 result the
// field stays unchanged.
std::int64_t HousePlayer::ReplaceIfDown(const std::set<std::int64_t>& down) {
  const bool fieldDown =
      onField_ < static_cast<int>(team_.size()) && down.contains(team_[static_cast<size_t>(onField_)].id);
  const int next = fieldDown ? NextStanding(down) : -1;
  if (next < 0) return 0;
  onField_ = next;
  return team_[static_cast<size_t>(next)].id;
}

std::int32_t HousePlayer::NextSkill() {
  if (onField_ >= static_cast<int>(team_.size())) return house::kNothingToUse;
  const protocol::Card& card = team_[static_cast<size_t>(onField_)];
  std::vector<const protocol::Skill*> inUse;
  for (const protocol::Skill& s : card.skills)
    if (s.using_ && !barred_.contains(s.skillId)) inUse.push_back(&s);
  // The stable sort keeps skills of equal order in the card's own sequence.
  std::stable_sort(inUse.begin(), inUse.end(), [](const auto* a, const auto* b) { return a->order < b->order; });
  for (const protocol::Skill* s : inUse) {
    // A missing entry starts at 0, so with pp 2 the skill is given twice and then skipped. PP is
    // spent on being chosen, whatever the caller does with the answer.
    std::int32_t& used = used_[{card.id, s->skillId}];
    if (used >= s->pp) continue;
    ++used;
    return s->skillId;
  }
  return house::kNothingToUse;
}

protocol::PVPActionCS HousePlayer::AnswerOneToOne(const protocol::PVPActionCS& cue) {
  protocol::PVPActionCS answer;
  if (cue.type == house::kTurnEnd) {
    answer.type = house::kTurnEnd;
    return answer;
  }
  // A creature change with any other skill id falls through and is answered with a skill.
  if (cue.type == house::kChangeCreature && cue.skillId == house::kWaveEndSwitch) {
    // The player reports this seat's creatures as its opponents.
    std::set<std::int64_t> down;
    for (const protocol::PVPRoundState& s : cue.targetState)
      if (s.hp <= 0) down.insert(s.cardId);
    answer.type = house::kChangeCreature;
    answer.skillId = house::kWaveEndSwitch;
    answer.cardId = ReplaceIfDown(down);
    return answer;
  }
  answer.type = house::kUseSkill;
  answer.skillId = NextSkill();
  return answer;
}

protocol::PVPActionCS HousePlayer::AnswerRoyal(const protocol::PVPActionCS& cue, const std::set<std::int32_t>& fainted,
                                               std::int32_t targetSeat) {
  protocol::PVPActionCS answer;
  if (cue.type == house::kTurnEnd || cue.type == house::kDoNothing) {
    answer.type = house::kTurnEnd;
    std::set<std::int64_t> down;
    // Matching goes through the team to recover the full 64-bit ids that ReplaceIfDown compares.
    for (const protocol::Card& c : team_)
      if (fainted.contains(Low32(c.id))) down.insert(c.id);
    answer.cardId = ReplaceIfDown(down);
    return answer;
  }
  answer.type = house::kUseSkill;
  answer.skillId = NextSkill();
  answer.targetBattleIndexes = {targetSeat};
  return answer;
}

}  // namespace testkit
