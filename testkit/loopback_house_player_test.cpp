// The battle server's own seat answers each phase a player opens with a
// legal action of its own team, from what the players report.

#include "testkit/loopback_house_player.h"

#include <gtest/gtest.h>

#include "testkit/dev_game_state.h"

namespace testkit {
namespace {

// A creature of one skill, Static Nip, with `pp` points.
protocol::Card Card(int64_t id, int32_t hp, int32_t pp) {
  protocol::Card c = DevCreatureCard(1004, 5);
  c.id = id;
  c.hp = hp;
  protocol::Skill& s = c.skills.emplace_back();
  s.skillId = 400100001;
  s.pp = pp;
  s.using_ = true;
  return c;
}

protocol::PVPActionCS Cue(int32_t type, int32_t skillId = 0) {
  protocol::PVPActionCS cue;
  cue.type = type;
  cue.skillId = skillId;
  return cue;
}

protocol::PVPRoundState State(int64_t id, int32_t hp) {
  protocol::PVPRoundState s;
  s.cardId = id;
  s.hp = hp;
  return s;
}

// One-to-one: a decision gets a skill while it has PP, then "nothing to use";
// a turn end a turn end; a wave end's switch brings in the next creature
// standing only when the one on the field is down by the player's report.
TEST(HousePlayer, OneToOneAnswersFollowThePhaseAndThePlayersReport) {
  // The first creature fainted before the battle: the second goes out first.
  HousePlayer house({Card(11, 0, 2), Card(12, 50, 2), Card(13, 50, 2)});
  for (int32_t expected : {400100001, 400100001, house::kNothingToUse}) {
    const protocol::PVPActionCS a = house.AnswerOneToOne(Cue(house::kUseSkill, 400100001));
    EXPECT_EQ(a.type, house::kUseSkill);
    EXPECT_EQ(a.skillId, expected);
  }
  EXPECT_EQ(house.AnswerOneToOne(Cue(house::kTurnEnd)).type, house::kTurnEnd);

  protocol::PVPActionCS waveEnd = Cue(house::kChangeCreature, house::kWaveEndSwitch);
  waveEnd.targetState = {State(11, 0), State(12, 30), State(13, 50)};
  protocol::PVPActionCS a = house.AnswerOneToOne(waveEnd);
  EXPECT_EQ(a.type, house::kChangeCreature);
  EXPECT_EQ(a.skillId, house::kWaveEndSwitch);
  EXPECT_EQ(a.cardId, 0) << "its creature stands: the switch is declined";
  waveEnd.targetState[1].hp = 0;
  a = house.AnswerOneToOne(waveEnd);
  EXPECT_EQ(a.cardId, 13);
  // The newcomer has its own PP.
  EXPECT_EQ(house.AnswerOneToOne(Cue(house::kUseSkill)).skillId, 400100001);
  waveEnd.targetState[2].hp = 0;
  EXPECT_EQ(house.AnswerOneToOne(waveEnd).cardId, 0) << "nobody left to come in";
}

// Royal: a decision is a skill at the seat given; a turn end (or a
// do-nothing after one) brings the next creature in once the reported
// faintings take the one on the field.
TEST(HousePlayer, RoyalAnswersAimAtTheSeatAndReplaceAFaintedCreature) {
  HousePlayer house({Card(0x100000021, 50, 5), Card(22, 50, 5)});
  protocol::PVPActionCS a = house.AnswerRoyal(Cue(house::kUseSkill), {}, 3);
  EXPECT_EQ(a.type, house::kUseSkill);
  EXPECT_EQ(a.skillId, 400100001);
  EXPECT_EQ(a.targetBattleIndexes, std::vector<int32_t>{3});
  a = house.AnswerRoyal(Cue(house::kTurnEnd), {99}, 3);
  EXPECT_EQ(a.type, house::kTurnEnd);
  EXPECT_EQ(a.cardId, 0) << "another creature fainted";
  // Faintings name the card's low 32 bits.
  a = house.AnswerRoyal(Cue(house::kDoNothing), {0x21}, 3);
  EXPECT_EQ(a.type, house::kTurnEnd);
  EXPECT_EQ(a.cardId, 22);
}

}  // namespace
}  // namespace testkit
