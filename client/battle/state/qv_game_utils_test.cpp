// The helpers that draw from the seeded generator and the battle maths.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/rules/qv_game_random.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"

namespace {
using GameUtilsTest = BattleTest;

// `twin` starts from the same seed and repeats by hand the draws the helpers should make. Equal
// v_seed values then show that a helper took the expected draws and no more, which its return
// value alone could not.
TEST_F(GameUtilsTest, RangesAndRollsTakeOneDrawEach) {
  QVGameUtils::CreateGameRandom(9);
  QVGameRandom twin(9);
  // A range of one value still costs a draw: the span is 1, so Random(1) is called. PickRange with
  // equal bounds differs, returning without one.
  EXPECT_EQ(QVGameUtils::RandomRange(3, 3), 3);
  twin.Random(1);
  EXPECT_EQ(QVGameUtils::F_GetRandomSeed(), twin.v_seed());

  // The span is 4 - 5 + 1 = 0, so the result is 5 plus what Random(0) answers, here -1. The state
  // compared next has not moved.
  EXPECT_EQ(QVGameUtils::RandomRange(5, 4), 4);  // min - 1, no draw
  EXPECT_EQ(QVGameUtils::F_GetRandomSeed(), twin.v_seed());

  // The ends are certain whatever is rolled: r = 99 gives 1.0, which still passes 1.0, and r = 0
  // gives 0.01, which already fails 0.0. Both calls draw all the same, hence the two twin draws
  // below.
  EXPECT_TRUE(QVGameUtils::ProbabilityHappend(1.0f));
  EXPECT_FALSE(QVGameUtils::ProbabilityHappend(0.0f));
  twin.Random(100);
  twin.Random(100);
  EXPECT_EQ(QVGameUtils::F_GetRandomSeed(), twin.v_seed());

  // Level 3 hits without a draw; a level above 3 counts as 3.
  EXPECT_TRUE(QVGameUtils::IsHitVitalpart(3, nullptr));
  EXPECT_TRUE(QVGameUtils::IsHitVitalpart(7, nullptr));
  EXPECT_EQ(QVGameUtils::F_GetRandomSeed(), twin.v_seed());
}

// Each round makes four calls and `twin` makes the same four draws in the same order with the same
// bounds. Adding or moving a call on one side alone puts the two out of step and fails every check
// that depends on the later draws.
TEST_F(GameUtilsTest, RollsMapTheirDrawLikeTheTables) {
  QVGameUtils::CreateGameRandom(1234);
  QVGameRandom twin(1234);
  auto hits = [](std::int32_t r) { return r < 4 ? 2 : r < 8 ? 3 : r < 10 ? 4 : 5; };
  auto magnitude = [](std::int32_t r) {
    return r < 5 ? 10 : r < 15 ? 30 : r < 35 ? 50 : r < 65 ? 70 : r < 85 ? 90 : 150;
  };
  // The sets record which results came up, so the checks after the loop show that each branch of
  // both tables was reached in the 400 rounds.
  std::set<std::int32_t> counts;
  std::set<std::int32_t> powers;
  for (int i = 0; i < 400; ++i) {
    const std::int32_t n = QVGameUtils::GetAttackNumber();
    ASSERT_EQ(n, hits(twin.Random(12)));
    counts.insert(n);
    const std::int32_t p = QVGameUtils::GetMagnitudeSkillPower();
    ASSERT_EQ(p, magnitude(twin.Random(100)));
    powers.insert(p);
    const bool quarter = QVGameUtils::ProbabilityHappend(0.25f);
    // A roll of 24 gives 25 / 100 = 0.25, which still passes, so the roll succeeds for 0 to 24:
    // exactly 25 values of 100.
    ASSERT_EQ(quarter, twin.Random(100) <= 24);
    // Level -2 is clamped to 0 and still draws. Rolls 0 to 5 pass, since 0.06 is within 0.0625 and
    // 0.07 is not.
    const bool crit = QVGameUtils::IsHitVitalpart(-2, nullptr);  // stage 0: 1 in 16
    ASSERT_EQ(crit, static_cast<float>(twin.Random(100) + 1) / 100.0f <= 0.0625f);
  }
  EXPECT_EQ(counts, (std::set<std::int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(powers, (std::set<std::int32_t>{10, 30, 50, 70, 90, 150}));

  std::set<std::int32_t> faces;
  // Span 6 draws 0 to 5 and adds 1, so seeing both 1 and 6 shows that the ends are included.
  for (int i = 0; i < 200; ++i) faces.insert(QVGameUtils::RandomRange(1, 6));
  EXPECT_EQ(faces, (std::set<std::int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(GameUtilsTest, PickStreamFollowsTheSeedApartFromTheRuleStream) {
  // Reseeds on entry, so each run starts from the same point whatever the runs before it drew.
  auto run = [](std::int64_t seed, bool drawRules) {
    QVGameUtils::CreateGameRandom(seed);
    std::vector<std::int32_t> picks;
    for (int i = 0; i < 20; ++i) {
      // Moves the rule stream before each pick. If the two shared a generator, the picks of this
      // run would differ from those of a run without it.
      if (drawRules) QVGameUtils::Random(100);
      picks.push_back(QVGameUtils::PickRange(0, 4));
    }
    return picks;
  };
  const auto first = run(77, false);
  EXPECT_EQ(first, run(77, false));
  // Rule draws in between do not move the picks, and picks do not move rules.
  EXPECT_EQ(first, run(77, true));
  QVGameUtils::CreateGameRandom(77);
  QVGameUtils::PickRange(0, 10);
  QVGameUtils::PickValue();
  // Compared with a generator that has drawn nothing: after one PickRange and one PickValue the
  // rule stream is still at its starting state.
  EXPECT_EQ(QVGameUtils::F_GetRandomSeed(), QVGameRandom(77).v_seed());
  EXPECT_NE(first, run(78, false));

  QVGameUtils::CreateGameRandom(3);
  // Would also hold for a range taken as [5, 6): what matters is that equal bounds answer the
  // bound itself.
  EXPECT_EQ(QVGameUtils::PickRange(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    const std::int32_t v = QVGameUtils::PickRange(4, 1);  // swapped: [1, 4)
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    const float f = QVGameUtils::PickValue();
    // Both checks allow equality because PickValue can give exactly 0 and exactly 1.
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
}

// Needs both streams empty at the start; a CreateGameRandom before the draw would leave nothing
// logged.
TEST_F(GameUtilsTest, DrawingBeforeAnySeedIsLoggedAndReproducible) {
  engine::LogCapture log;
  const std::int32_t first = QVGameUtils::Random(100);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "before any battle seeded it"));
  // Pins the generator's first draw below 100, so a change to how it turns a seed into numbers
  // fails here.
  EXPECT_EQ(first, 60);  // seed 0
}

TEST(QVGameUtilsMaths, StageMultipliers) {
  struct Case {
    float stat, stage, expected;
  };
  // Worked by hand from a fixed value of 2: stage 1 gives 100 * (1 + 1 / 2) = 150, stage -2 gives
  // 100 * 2 / (2 + 2) = 50, and stage 9 is held at 6, giving 100 * 4 = 400.
  for (const Case& c : {Case{100, 9, 400}, Case{100, 6, 400}, Case{100, -2, 50}, Case{100, -6, 25},
                        Case{100, 0, 100}, Case{100, 1, 150}}) {
    EXPECT_FLOAT_EQ(QVGameUtils::StatsValueFix(c.stat, c.stage), c.expected) << c.stage;
  }
  // Net -2 gives 3 / (3 + 2) = 0.6; the next line's net of 3 gives (3 + 3) / 3 = 2.
  EXPECT_FLOAT_EQ(QVGameUtils::Accuracy(0, 2), 0.6f);
  EXPECT_FLOAT_EQ(QVGameUtils::Accuracy(4, 1), 2.0f);
  EXPECT_FLOAT_EQ(QVGameUtils::Accuracy(6, -6), 3.0f);
  EXPECT_FLOAT_EQ(QVGameUtils::Accuracy(-6, 6), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(QVGameUtils::Accuracy(0, 0), 1.0f);
}

// Every stage from -6 to +6: the stat multiplier (a stat of 120) and the
// accuracy multiplier (the net of accuracy over evasion), by hand.
TEST(QVGameUtilsMaths, EveryStageOfBothMultipliers) {
  // Entry n + 6 belongs to stage n, so index 6 is the neutral stage: 120 unchanged here and a
  // factor of 1 below.
  const float stat[13] = {30, 120.0f * 2 / 7, 40, 48, 60, 80, 120, 180, 240, 300, 360, 420, 480};
  const float accuracy[13] = {3.0f / 9, 3.0f / 8, 3.0f / 7, 3.0f / 6, 3.0f / 5, 3.0f / 4, 1,
                              4.0f / 3, 5.0f / 3, 2,        7.0f / 3, 8.0f / 3, 3};
  for (int n = -6; n <= 6; ++n) {
    SCOPED_TRACE(n);
    EXPECT_NEAR(QVGameUtils::StatsValueFix(120, static_cast<float>(n)), stat[n + 6], 1e-4);
    EXPECT_NEAR(QVGameUtils::Accuracy(n, 0), accuracy[n + 6], 1e-6);
    EXPECT_NEAR(QVGameUtils::Accuracy(0, -n), accuracy[n + 6], 1e-6);  // evasion counts against
  }
  // Past the ends the stage is held at +-6, for the net too.
  EXPECT_NEAR(QVGameUtils::StatsValueFix(120, -8), 30, 1e-4);
  // The net is 5 - (-4) = 9, held at 6, so the factor is (6 + 3) / 3 = 3.
  EXPECT_NEAR(QVGameUtils::Accuracy(5, -4), 3, 1e-6);
}

TEST(QVGameUtilsMaths, PowerByLeftHpBands) {
  struct Case {
    std::int64_t hp, max;
    std::int32_t power;
  };
  // Each case falls in a band by its 64ths: 8 of 100 is 512 / 100 = 5, the top of the 150 band,
  // while 10 of 100 is 6, the first of the 100 band. The last case has a maximum of 0 and must
  // return before the division.
  for (const Case& c : {Case{1, 100, 200}, Case{8, 100, 150}, Case{10, 100, 100}, Case{25, 100, 80},
                        Case{50, 100, 40}, Case{70, 100, 20}, Case{100, 100, 20}, Case{5, 0, 0}}) {
    EXPECT_EQ(QVGameUtils::GetPowerByLeftHp(c.hp, c.max), c.power) << c.hp << "/" << c.max;
  }
}

TEST(QVGameUtilsMaths, ResistingElement) {
  // Shows the two ways to an answer: ghost is immune to normal and is returned at once, while
  // nothing is immune to fire, so the last resisting element in chart order, dragon, is kept.
  EXPECT_EQ(QVGameUtils::FindTypeOppressive(QVVXElementType::E_NORMAL), QVVXElementType::E_GHOST);
  EXPECT_EQ(QVGameUtils::FindTypeOppressive(QVVXElementType::E_FIRE), QVVXElementType::E_DRAGON);
  engine::LogCapture log;
  EXPECT_EQ(QVGameUtils::FindTypeOppressive(18), -1);
  EXPECT_EQ(QVGameUtils::FindTypeOppressive(QVVXElementType::E_NOT_ELEMENT), -1);
  // One error for each of the two elements outside the chart; the valid lookups came before the
  // capture.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(GameUtilsTest, BattleTipsAreBroadcastWithTheirCreature) {
  std::vector<std::pair<std::string, QVCharacterEntity*>> lines;
  events::Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, this,
      [&](const std::string& text, QVCharacterEntity* who) { lines.emplace_back(text, who); });
  QVCharacterEntity* c = MakeCombatant("Zibble", QVVXElementType::E_ELECTRIC);
  QVGameUtils::ShowBattleTips("hello", c);
  QVGameUtils::ShowBattleTips("world", nullptr);
  // Read straight after the calls, so the broadcast has to reach its listeners before
  // ShowBattleTips returns.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::make_pair(std::string("hello"), c));
  EXPECT_EQ(lines[1].second, nullptr);
}

TEST_F(GameUtilsTest, HeldLinesAreToldInTheOrderHeldAndBeforeAnyLaterLine) {
  std::vector<std::string> lines;
  events::Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, this, [&](const std::string& text, QVCharacterEntity*) { lines.push_back(text); });
  const std::vector<std::string> faints = {"Ambrel fainted!", "Bosk fainted!",  "Cindle fainted!", "Dorrow fainted!",
                                           "Elvet fainted!",  "Fennick fainted!", "Grisp fainted!",  "Hollet fainted!"};
  // The address of each string serves as its owner and is read again when the line is told, so
  // `faints` must neither move nor shrink while lines are held. The lambda captures nothing, which
  // lets it convert to the plain function pointer that HoldBattleTip takes.
  for (const std::string& line : faints)
    QVGameUtils::HoldBattleTip(&line, [](const void* owner) { return *static_cast<const std::string*>(owner); });
  QVGameUtils::DropHeldBattleTips(&faints[5]);  // its owner is gone
  QVGameUtils::TellHeldBattleTip(&faints[1]);   // its own time: it and the one held before it
  EXPECT_EQ(lines, (std::vector<std::string>{faints[0], faints[1]}));
  // Five lines are still held here (2, 3, 4, 6 and 7), more than the four TellHeld copies in
  // place, so this call takes its vector path; the call for two lines above took the array path.
  QVGameUtils::ShowBattleTips("The next wave comes!", nullptr);
  // No entry is left for this owner, so nothing is broadcast and the expected list holds the line
  // once.
  QVGameUtils::TellHeldBattleTip(&faints[2]);  // told already
  EXPECT_EQ(lines, (std::vector<std::string>{faints[0], faints[1], faints[2], faints[3], faints[4], faints[6], faints[7],
                                             "The next wave comes!"}));
}

TEST_F(GameUtilsTest, ALineIsMadeOnlyWhileSomethingReadsTheBattleLog) {
  int made = 0;
  // Counts its own calls, so the test can tell a line that was made and thrown away from one that
  // was never made.
  auto make = [&made] {
    ++made;
    return std::string("line ") + std::to_string(made);
  };
  std::vector<std::string> lines;
  auto listen = [&] {
    events::Messenger::AddListener<std::string, QVCharacterEntity*>(
        QVMacro::CST_BATTLE_UPDATE_DIALOG, this, [&](const std::string& text, QVCharacterEntity*) { lines.push_back(text); });
  };
  auto stop = [&] { events::Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, this); };
  struct Step {
    const char* what;
    std::function<void()> before;
    bool read;
  };
  // The order matters: each step builds on the listener state the one before it left, and the last
  // removes what the second added.
  const std::vector<Step> steps = {
      {"nobody listens", [] {}, false},
      {"a reader listens", listen, true},
      {"the reader left", stop, false},
  };
  int expectedMade = 0;
  for (const Step& step : steps) {
    step.before();
    EXPECT_EQ(QVGameUtils::BattleTipsRead(), step.read) << step.what;
    const std::size_t before = lines.size();
    QVGameUtils::ShowBattleTipsMade(make, nullptr);
    if (step.read) ++expectedMade;
    EXPECT_EQ(made, expectedMade) << step.what;
    EXPECT_EQ(lines.size(), before + (step.read ? 1u : 0u)) << step.what;
  }
  // The number in the text shows that the read step got the first line ever made, so the unread
  // step before it made none.
  EXPECT_EQ(lines, std::vector<std::string>{"line 1"});
}

TEST(QVGameUtilsCopies, BulletCopyCarriesEveryFieldAndOwnsItsEffects) {
  LocalDataProto::QVCharacterProfBulletInfo bullet;
  bullet.m_id = 9;
  bullet.m_speed = 12.5f;
  bullet.m_shakeDelay = 0.4f;
  bullet.m_damage = 33;
  bullet.m_prefabPath = "Bullets/Fire";
  bullet.m_buffInfoList.emplace_back().m_buffType = 3001;
  LocalDataProto::QVCharacterProfBulletInfo copy = QVGameUtils::BulletClone(bullet);
  EXPECT_TRUE(copy == bullet);
  // Changing the copy's list must leave the source at 0, which shows that the two records do not
  // share their effect entries.
  copy.m_buffInfoList[0].m_buffValue = 5;
  EXPECT_EQ(bullet.m_buffInfoList[0].m_buffValue, 0);
}

}  // namespace
