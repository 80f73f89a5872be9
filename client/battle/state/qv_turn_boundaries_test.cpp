// The turn reactions hang on the battle's broadcast turn boundaries, and the
// order they keep makes a battle replay alike.

#include "client/battle/state/qv_turn_boundaries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/status_effect_test_support.h"
#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"

namespace {

// The reactions hear the broadcaster's turn events, and hear them again
// once enrolments follow a reset of the broadcaster.
TEST(TurnBoundariesTest, ReactionsHearTheTurnEventsAlsoAfterTheBroadcasterIsReset) {
  QVTurnReactions::ResetForTests();
  QVTurnBoundaries::ResetForTests();
  std::vector<std::string> log;
  const std::string names[] = {"a", "b", "c"};
  auto enrol = [&](const std::string& name) {
    QVTurnBoundaries::Enrol(&name, [&log, &name](int32_t) { log.push_back("start " + name); },
                            [&log, &name](int32_t) { log.push_back("end " + name); });
  };
  enrol(names[0]);
  enrol(names[1]);
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_TURN_END, 1);
  events::Messenger::Reset();
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_TURN_END, 2);  // nobody listens now
  enrol(names[2]);
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_TURN_START, 3);
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_TURN_END, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"end a", "end b", "start a", "start b", "start c", "end a", "end b",
                                           "end c"}));
  QVTurnReactions::ResetForTests();
  QVTurnBoundaries::ResetForTests();
  events::Messenger::Reset();
}

// The same battle from the same seed draws the same numbers in the same
// order: the turn-end rolls of several effects on two combatants.
class TurnOrderReplayTest : public StatusEffectTest {
 protected:
  std::vector<std::string> Play() {
    m_tips.clear();
    Add(m_self, QVCharacterBuffer::Freeze, -1);
    Add(m_foe, QVCharacterBuffer::Yawn, 2, m_self);
    Add(m_foe, QVCharacterBuffer::Confused, 3);
    for (int i = 0; i < 6; ++i) FullTurn();
    std::vector<std::string> log = m_tips;
    log.push_back(std::to_string(QVGameUtils::F_GetRandomSeed()));
    return log;
  }
};

TEST_F(TurnOrderReplayTest, ReplaysIdentically) {
  const std::vector<std::string> first = Play();
  TearDown();
  SetUp();
  EXPECT_EQ(Play(), first);
}

}  // namespace
