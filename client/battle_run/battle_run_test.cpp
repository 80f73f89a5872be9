// Whole battles from the sample tables: a small fixed battle against its
// golden transcript, the same battle under another pacing, and the result
// report as the loopback game server receives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "client/battle_run/battle_run.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_skill_ids.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "testkit/loopback_http_server.h"

namespace {

const char* const kGolden = QV_BATTLE_RUN_TESTDATA "/level10101_seed7.txt";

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
  if (std::getenv("QV_UPDATE_GOLDEN")) {
    std::ofstream(kGolden, std::ios::binary) << actual;
  }
  std::ifstream in(kGolden, std::ios::binary);
  ASSERT_TRUE(in) << "no golden transcript at " << kGolden << "; run with QV_UPDATE_GOLDEN=1 to write it";
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(actual, golden.str());
}

// The sample 3-against-3 battle over many seeds, against transcripts kept
// from an earlier build: any change to how battles run (speed work, engine
// changes) must leave every rule decision, and so every line, as it was.
// The seeds file holds "seed lines fnv1a-64" per line; three seeds also
// have their whole transcript kept, to show where a change starts.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char b : text) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

// Played as the game logs them, and as the benchmark and battle_sim play
// them: info lines off, which some busy rules read to skip building a line
// or a copy kept only for one, and no clips.
struct KeptRun {
  const char* name;
  bool traceLines;
  float clipSeconds;  // < 0: battle_sim's default
  // The settings' frame rates are 30, 40 and 50: the rules decide alike at each.
  int frameRate = 30;
};

void PrintTo(const KeptRun& run, std::ostream* os) { *os << run.name; }

class KeptTranscripts : public WholeBattle, public ::testing::WithParamInterface<KeptRun> {};

TEST_P(KeptTranscripts, ManySeedsKeepTheirKeptTranscripts) {
  const KeptRun run = GetParam();
  const engine::LogLevel levelBefore = engine::Debug::Level();
  engine::Debug::SetLevel(run.traceLines ? engine::LogLevel::Trace : engine::LogLevel::Info);
  struct Restore {
    engine::LogLevel level;
    ~Restore() { engine::Debug::SetLevel(level); }
  } restore{levelBefore};
  std::ifstream seeds(QV_BATTLE_RUN_TESTDATA "/level10104_seeds.txt");
  ASSERT_TRUE(seeds) << "no seed table";
  int checked = 0;
  std::int64_t seed = 0;
  std::size_t lines = 0;
  std::string hash;
  // QV_UPDATE_GOLDEN=1 writes the table and the whole kept transcripts anew
  // (after a change of what the battle says, never of what it does).
  const bool update = std::getenv("QV_UPDATE_GOLDEN") != nullptr;
  std::string table;
  while (seeds >> seed >> lines >> hash) {
    battle_sim::Options options;  // battle_sim's own defaults: level 10104, three creatures
    options.seed = seed;
    if (run.clipSeconds >= 0) options.clipSeconds = run.clipSeconds;
    options.frameRate = run.frameRate;
    const battle_sim::Result result = battle_sim::Run(options);
    ASSERT_TRUE(result.finished) << "seed " << seed;
    const std::string actual = Joined(result.transcript);
    const std::string full = QV_BATTLE_RUN_TESTDATA "/level10104_seed" + std::to_string(seed) + ".txt";
    if (update) {
      table += fmt::format("{} {} {:016x}\n", seed, result.transcript.size(), Fnv1a(actual));
      if (std::ifstream(full)) std::ofstream(full, std::ios::binary) << actual;
      ++checked;
      continue;
    }
    if (std::ifstream in(full, std::ios::binary); in) {
      std::stringstream kept;
      kept << in.rdbuf();
      EXPECT_EQ(actual, kept.str()) << "seed " << seed;
    }
    EXPECT_EQ(result.transcript.size(), lines) << "seed " << seed;
    EXPECT_EQ(fmt::format("{:016x}", Fnv1a(actual)), hash) << "seed " << seed << "\n" << actual;
    ++checked;
  }
  if (update) std::ofstream(QV_BATTLE_RUN_TESTDATA "/level10104_seeds.txt", std::ios::binary) << table;
  EXPECT_GE(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(WholeBattle, KeptTranscripts,
                         ::testing::Values(KeptRun{"Logged", true, -1.0f}, KeptRun{"Headless", false, 0.0f},
                                           KeptRun{"HeadlessAtFortyFrames", false, 0.0f, 40},
                                           KeptRun{"HeadlessAtFiftyFrames", false, 0.0f, 50}),
                         [](const ::testing::TestParamInfo<KeptRun>& info) { return std::string(info.param.name); });

// A stat change is told right after the move that made it, before the next
// move's lines (seed 1: Froth Spray lowers speed again and again).
TEST_F(WholeBattle, AStatDropIsToldBeforeTheNextMove) {
  battle_sim::Options options;
  options.seed = 1;
  const battle_sim::Result result = battle_sim::Run(options);
  ASSERT_TRUE(result.finished);
  const std::vector<std::string>& lines = result.transcript;
  int drops = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find(" speed -1]") == std::string::npos) continue;
    ++drops;
    EXPECT_TRUE(lines[i + 1].ends_with("'s Speed fell!")) << "after line " << i << ": " << lines[i + 1];
  }
  EXPECT_GT(drops, 0);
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
  options.frameRate = 10;
  const battle_sim::Result coarse = battle_sim::Run(options);
  options.frameRate = 30;
  ASSERT_TRUE(slow.finished);
  EXPECT_EQ(slow.transcript, fast.transcript);
  EXPECT_EQ(slow.transcript, bare.transcript);
  EXPECT_EQ(slow.transcript, coarse.transcript);
  EXPECT_GT(slow.gameSeconds, fast.gameSeconds);

  options.seed = 8;
  const battle_sim::Result otherSeed = battle_sim::Run(options);
  ASSERT_TRUE(otherSeed.finished);
  EXPECT_NE(slow.transcript, otherSeed.transcript);
}

// The sample lacks the battle's effects and some of its models. The first
// battle after the answers were dropped asks the disk and logs each missing
// asset; the next battle in the process asks the disk nothing and logs no
// missing asset again.
// Without a pacing profile no creature has a clip to play, not even those
// of the sample's stand-in models; with one, every creature has the profile's.
TEST_F(WholeBattle, OnlyAPacingProfileGivesTheCreaturesClips) {
  const struct {
    float clipSeconds;
    bool clips;
  } cases[] = {{0.0f, false}, {0.25f, true}};
  for (const auto& c : cases) {
    const char owner = 0;
    int looked = 0;
    int withClips = 0;
    events::Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, &owner, [&](std::int32_t) {
      for (QVCharacterEntity* creature : QVBattleDataMgr::SharedInstance()->GetFightingEntityList()) {
        ++looked;
        if (!creature->gameObject()->GetComponentsInChildren<QVAnimation>(true).empty()) ++withClips;
      }
    });
    battle_sim::Options options = SmallBattle();
    options.clipSeconds = c.clipSeconds;
    const battle_sim::Result result = battle_sim::Run(options);
    events::Messenger::RemoveListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, &owner);
    ASSERT_TRUE(result.finished) << c.clipSeconds;
    ASSERT_GT(looked, 0) << c.clipSeconds;
    EXPECT_EQ(withClips, c.clips ? looked : 0) << c.clipSeconds;
  }
}

TEST_F(WholeBattle, ASecondBattleAsksTheDiskNothingAndLogsNoMissingAssetAgain) {
  battle_sim::Options options = SmallBattle();
  options.levelId = 10104;
  options.team = {{1001, 9}, {1004, 9}, {1005, 9}};
  engine::Resources::ForgetLookups();
  struct Played {
    std::uint64_t diskAccesses;
    std::vector<std::string> warnings;
  };
  auto play = [&] {
    engine::LogCapture log;
    const std::uint64_t before = engine::FileAnswers::DiskAccesses();
    EXPECT_TRUE(battle_sim::Run(options).finished);
    Played played{engine::FileAnswers::DiskAccesses() - before, {}};
    for (const engine::LogRecord& r : log.Records())
      if (r.level >= engine::LogLevel::Warning) played.warnings.push_back(r.text);
    return played;
  };
  const Played first = play();
  EXPECT_GT(first.diskAccesses, 0u);
  EXPECT_TRUE(std::ranges::any_of(first.warnings,
                                  [](const std::string& line) { return line.starts_with("Faint effect missing, skipped: Effects/"); }))
      << Joined(first.warnings);
  options.seed = 8;
  const Played second = play();
  EXPECT_EQ(second.diskAccesses, 0u);
  EXPECT_EQ(Joined(second.warnings), "");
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
  for (const auto& request : server.Requests())
    if (request.id == static_cast<int32_t>(QVNetworkProtocol::ProtocolId::E_BATTLE_RESULT_1203)) reports.push_back(request);
  ASSERT_EQ(reports.size(), 1u);
  protocol::PassLevelCS report;
  ASSERT_TRUE(protocol::Decode(reports[0].body, report));
  EXPECT_EQ(report.roundCount, result.turns + 1);
  EXPECT_EQ(report.useTime, result.turns + 1);
  ASSERT_EQ(report.currCard.size(), 3u);
  for (const protocol::CurrCard& card : report.currCard) {
    EXPECT_FALSE(card.usedSkill.empty());
    EXPECT_EQ(card.level >= 9, true);
  }
  if (result.won) {
    EXPECT_GE(report.remainCardNum, 0);
  } else {
    EXPECT_EQ(report.remainCardNum, -1);
    for (const protocol::CurrCard& card : report.currCard) EXPECT_EQ(card.hp, 0);
  }
}

TEST_F(WholeBattle, AnExperienceBarThatNeverFinishesDoesNotHoldTheBattle) {
  // A bar whose target cannot be reached (a level missing from the
  // experience table) keeps the adding flag set for good.
  const char owner = 0;
  int gains = 0;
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
  events::Messenger::RemoveListener<QVCharacterEntity*, std::int32_t, float>(QVMacro::CST_BATTLE_UPDATE_PET_EXP,
                                                                             &owner);
  ASSERT_GT(gains, 0) << "the battle gave no experience; the case needs a cleared wave";
  EXPECT_TRUE(result.finished);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "did not finish"));
}

}  // namespace

// ---- abilities through whole battles ----

namespace {

struct AbilityCase {
  const char* name;
  std::int32_t ability;
  battle_sim::Options::Draws draws;
  std::vector<std::string> expected;  // lines the transcript must hold
  std::vector<std::string> absent;    // lines it must not hold
};

void PrintTo(const AbilityCase& c, std::ostream* os) { *os << c.name; }

class AbilityInBattle : public WholeBattle, public ::testing::WithParamInterface<AbilityCase> {};

bool Holds(const std::vector<std::string>& transcript, const std::string& line) {
  return std::find(transcript.begin(), transcript.end(), line) != transcript.end();
}

TEST_P(AbilityInBattle, ActsAtItsHookInARealBattle) {
  const AbilityCase& c = GetParam();
  battle_sim::Options options;
  options.seed = 11;
  options.levelId = 10104;
  options.team = {{1001, 9}, {1004, 9}, {1005, 9}};
  options.teamAbilities = {c.ability, c.ability, c.ability};
  options.draws = c.draws;
  const battle_sim::Result result = battle_sim::Run(options);
  ASSERT_TRUE(result.finished);
  for (const std::string& line : c.expected) EXPECT_TRUE(Holds(result.transcript, line)) << line << "\n" << Joined(result.transcript);
  for (const std::string& line : c.absent) EXPECT_FALSE(Holds(result.transcript, line)) << line;
}

}  // namespace

namespace {

using Draws = battle_sim::Options::Draws;

// One row per hook: the ability, how the rolls go, and what the battle log
// must (or must not) show. Every team creature has the ability.
INSTANTIATE_TEST_SUITE_P(
    Hooks, AbilityInBattle,
    ::testing::Values(
        AbilityCase{"EnteringTheFieldIntimidateLowersTheOpponentsAttack", QVCharacteristicIds::Intimidate, Draws::Seeded,
                    {"  Tidepup glares, and its foes shrink back!", "  [E:Tidepup attack -1]"}, {}},
        AbilityCase{"TurnEndSpeedBoostRaisesSpeed", QVCharacteristicIds::SpeedBoost, Draws::Seeded,
                    {"  Emberkit's Speed rose!", "  [P:Emberkit speed +1]"}, {}},
        AbilityCase{"BeforeAStatusInsomniaBlocksSleep", QVCharacteristicIds::Insomnia, Draws::AlwaysSucceed, {"  Sproutle cannot fall asleep!"},
                    {"  Sproutle could not use Shoulder Rush!"}},
        AbilityCase{"WhenHitWaterAbsorbCancelsWaterSkills", QVCharacteristicIds::WaterAbsorb, Draws::Seeded, {"  The water is soaked up and heals!"}, {}},
        AbilityCase{"WhenDamagedBraveShieldAnswersEveryHit", QVCharacteristicIds::BraveShield, Draws::Seeded, {"  Emberkit's shield strikes back!"}, {}},
        AbilityCase{"AroundASkillUseTechnicianPowersWeakSkills", QVCharacteristicIds::Technician, Draws::Seeded, {"  Emberkit's weak move hits harder!"}, {}}),
    [](const ::testing::TestParamInfo<AbilityCase>& info) { return std::string(info.param.name); });

std::ptrdiff_t CountOf(const std::vector<std::string>& transcript, const std::string& line) {
  return std::count(transcript.begin(), transcript.end(), line);
}

// A skill given to the team is the one it fights with (battle_sim --skill):
// the fixed 40 damage of the burst knocks the wild Emberkit (34 HP) out at
// its first hit.
TEST_F(WholeBattle, AGivenSkillIsTheOneTheTeamUses) {
  battle_sim::Options options = SmallBattle();
  options.teamSkills = {{QVSkillIds::DragonRage}};
  const battle_sim::Result result = battle_sim::Run(options);
  ASSERT_TRUE(result.finished);
  EXPECT_TRUE(result.won);
  EXPECT_EQ(CountOf(result.transcript, "  Emberkit used Wyrmfire Burst!"), 1) << Joined(result.transcript);
  EXPECT_EQ(CountOf(result.transcript, "  Emberkit used Shoulder Rush!"), 0);
}

// A turn-end roll of Shed Skin: when every roll succeeds a sleeping creature
// wakes after one turn; when every roll fails it sleeps on.
TEST_F(WholeBattle, ShedSkinCuresOnlyWhenItsRollSucceeds) {
  battle_sim::Options options;
  options.seed = 11;
  options.levelId = 10104;
  options.team = {{1001, 9}, {1004, 9}, {1005, 9}};
  options.teamAbilities = {QVCharacteristicIds::ShedSkin, QVCharacteristicIds::ShedSkin, QVCharacteristicIds::ShedSkin};
  options.draws = Draws::AlwaysSucceed;
  const battle_sim::Result cured = battle_sim::Run(options);
  options.draws = Draws::AlwaysFail;
  const battle_sim::Result asleep = battle_sim::Run(options);
  ASSERT_TRUE(cured.finished);
  ASSERT_TRUE(asleep.finished);
  EXPECT_LT(CountOf(cured.transcript, "  Sproutle could not use Shoulder Rush!"),
            CountOf(asleep.transcript, "  Sproutle could not use Shoulder Rush!"));
}

// A foe's ability acts as the player's creature's does, told in the same
// lines: the chapter's trainer charges the field as its creature comes out.
TEST_F(WholeBattle, AFoesOwnAbilityIsToldAsItComesOut) {
  battle_sim::Options options;
  options.levelId = 10103;
  options.team = {{1001, 15}};
  const battle_sim::Result result = battle_sim::Run(options);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(CountOf(result.transcript, "  Voltmouse charges the field and wakes its foes!"), 1) << Joined(result.transcript);
}

// A burn's lines say what it does: its turn-end line comes with the lost
// eighth of the creature's HP, and its end says it healed. Seed 1 burns the
// Tidepup (28 HP) at 24 HP in the last turn; the battle's end heals the burn.
TEST_F(WholeBattle, ABurnsLinesComeWithTheHpItTakes) {
  testkit::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  server.OnAny([](const testkit::ReceivedRequest&) { return testkit::ScriptReply::Frames({}); });
  battle_sim::Options options;
  options.seed = 1;
  options.levelId = 10101;
  options.gameServerUrl = server.Url("/game");
  const battle_sim::Result result = battle_sim::Run(options);
  ASSERT_TRUE(result.finished);
  const std::vector<std::string>& t = result.transcript;
  const std::string all = Joined(t);
  const auto hurt = std::find(t.begin(), t.end(), "  Tidepup is hurt by its burn!");
  ASSERT_NE(hurt, t.end()) << all;
  EXPECT_LT(hurt, std::find(t.begin(), t.end(), "  Tidepup's burn healed!")) << all;
  EXPECT_EQ(CountOf(t, "  Tidepup is fast asleep."), 0) << "a burned creature is not asleep\n" << all;
  protocol::PassLevelCS report;
  for (const auto& request : server.Requests())
    if (request.id == static_cast<int32_t>(QVNetworkProtocol::ProtocolId::E_BATTLE_RESULT_1203)) {
      ASSERT_TRUE(protocol::Decode(request.body, report));
    }
  ASSERT_EQ(report.currCard.size(), 3u) << all;
  EXPECT_EQ(report.currCard[1].hp, 21) << "24 - 28 / 8, taken by the burn\n" << all;
}

}  // namespace
