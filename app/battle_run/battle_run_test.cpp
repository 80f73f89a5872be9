// Whole battles from the sample tables: a small fixed battle against its
// golden transcript, the same battle under another pacing, and the result
// report as the loopback game server receives it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/battle_run/battle_run.h"
#include "client/battle/qv_battle_data_mgr.h"
#include "client/battle/qv_character_entity.h"
#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "testkit/loopback_http_server.h"

namespace {

// Each test fills in Options, plays the battle through battle_sim::Run and judges the Result that
// comes back. The comparisons rest on the transcript, which holds what the rules decided and
// nothing of the pacing, so it can be compared line for line between runs. The sample tables are
// loaded before the first test, and Run resets the engine itself, so no battle has to clean up for
// the next. Two tests also watch from outside the Result, through an HTTP server and an event
// listener.
const char* const kGolden = QV_BATTLE_RUN_TESTDATA "/level10101_seed7.txt";

// Ends every line with a newline, the last included, so the golden file must end with one too.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class WholeBattle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }

  // One creature against the one wild creature of the first level.
  static battle_sim::Options SmallBattle() {
    battle_sim::Options options;
    options.seed = 7;
    options.levelId = 10101;
    options.team = {{1001, 5}};
    return options;
  }
  engine::LogCapture quiet_;
};

TEST_F(WholeBattle, SmallBattleMatchesItsGoldenTranscript) {
  const battle_sim::Result result = battle_sim::Run(SmallBattle());
  ASSERT_TRUE(result.finished);
  const std::string actual = Joined(result.transcript);
  // Only the variable's presence counts, so even an empty value rewrites the file. The temporary
  // stream closes at the end of its statement, so the read below sees the new text and the
  // comparison then passes.
  if (std::getenv("QV_UPDATE_GOLDEN")) {
    std::ofstream(kGolden, std::ios::binary) << actual;
  }
  std::ifstream in(kGolden, std::ios::binary);
  ASSERT_TRUE(in) << "no golden transcript at " << kGolden << "; run with QV_UPDATE_GOLDEN=1 to write it";
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(actual, golden.str());
}

TEST_F(WholeBattle, PacingAndRepetitionDoNotChangeTheRules) {
  battle_sim::Options options = SmallBattle();
  options.levelId = 10104;
  options.team = {{1001, 9}, {1004, 9}, {1005, 9}};
  const battle_sim::Result slow = battle_sim::Run(options);
  options.clipSeconds = 0.25f;
  const battle_sim::Result fast = battle_sim::Run(options);
  options.clipSeconds = 0;
  const battle_sim::Result bare = battle_sim::Run(options);
  ASSERT_TRUE(slow.finished);
  EXPECT_EQ(slow.transcript, fast.transcript);
  EXPECT_EQ(slow.transcript, bare.transcript);
  // Shows that the clip length really changed the pacing; without this, the equal transcripts
  // would prove nothing.
  EXPECT_GT(slow.gameSeconds, fast.gameSeconds);

  // The clips stay at zero length here: pacing was just shown not to matter, so a difference can
  // come only from the seed.
  options.seed = 8;
  const battle_sim::Result otherSeed = battle_sim::Run(options);
  ASSERT_TRUE(otherSeed.finished);
  EXPECT_NE(slow.transcript, otherSeed.transcript);
}

TEST_F(WholeBattle, TheGameServerReceivesTheLevelResult) {
  testkit::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  server.OnAny([](const testkit::ReceivedRequest&) { return testkit::ScriptReply::Frames({}); });
  battle_sim::Options options = SmallBattle();
  options.levelId = 10104;
  options.team = {{1001, 9}, {1004, 9}, {1005, 9}};
  options.gameServerUrl = server.Url("/game");
  const battle_sim::Result result = battle_sim::Run(options);
  ASSERT_TRUE(result.finished);

  std::vector<testkit::ReceivedRequest> reports;
  // The server answers and records every request, so the result report is picked out by its
  // protocol id.
  for (const auto& request : server.Requests())
    if (request.id == static_cast<int32_t>(QVNetworkProtocol::ProtocolId::E_BATTLE_RESULT_1203)) reports.push_back(request);
  ASSERT_EQ(reports.size(), 1u);
  protocol::PassLevelCS report;
  ASSERT_TRUE(protocol::Decode(reports[0].body, report));
  // The report counts one more than the finished turns: a battle with result.turns at 5 reports 6.
  EXPECT_EQ(report.roundCount, result.turns + 1);
  EXPECT_EQ(report.useTime, result.turns + 1);
  ASSERT_EQ(report.currCard.size(), 3u);
  for (const protocol::CurrCard& card : report.currCard) {
    EXPECT_FALSE(card.usedSkill.empty());
    // Experience may raise a level during the battle, so 9 is the lower bound.
    EXPECT_EQ(card.level >= 9, true);
  }
  if (result.won) {
    EXPECT_GE(report.remainCardNum, 0);
  } else {
    // A lost battle reports -1 in place of a count, with the whole team at zero HP.
    EXPECT_EQ(report.remainCardNum, -1);
    for (const protocol::CurrCard& card : report.currCard) EXPECT_EQ(card.hp, 0);
  }
}

TEST_F(WholeBattle, AnExperienceBarThatNeverFinishesDoesNotHoldTheBattle) {
  // A bar whose target cannot be reached (a level missing from the
  // experience table) keeps the adding flag set for good.
  const char owner = 0;
  int gains = 0;
  // The address of owner is the listener's key; the removal below must name the same key and
  // argument types.
  events::Messenger::AddListener<QVCharacterEntity*, std::int32_t, float>(
      QVMacro::CST_BATTLE_UPDATE_PET_EXP, &owner, [&gains](QVCharacterEntity*, std::int32_t, float) {
        ++gains;
        QVBattleDataMgr::SharedInstance()->m_isAddingExp = true;
      });
  engine::LogCapture log;
  battle_sim::Options options = SmallBattle();
  options.levelId = 10104;
  options.team = {{1001, 9}, {1004, 9}, {1005, 9}};
  options.maxGameSeconds = 1200;
  const battle_sim::Result result = battle_sim::Run(options);
  // Removed before the assertions, because a failing ASSERT_GT returns at once and would leave a
  // listener holding a reference to the dead local gains.
  events::Messenger::RemoveListener<QVCharacterEntity*, std::int32_t, float>(QVMacro::CST_BATTLE_UPDATE_PET_EXP,
                                                                             &owner);
  ASSERT_GT(gains, 0) << "the battle gave no experience; the case needs a cleared wave";
  EXPECT_TRUE(result.finished);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "did not finish"));
}

}  // namespace
