// A battle from the sample tables as the terminal front end reads it: until
// a side's creature is sent out its plate is not on the screen, and the
// skill buttons come only when the player is asked for a move.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/front/screen_reader.h"
#include "client/battle_run/battle_run.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_battle_switch_window.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"
#include "client/battle/presentation/qv_battle_item_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/uikit/touch.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_overlay.h"
#include "platform/engine/engine.h"
#include "platform/events/messenger.h"
#include "client/protocol/codec.h"
#include "testkit/loopback_http_server.h"

namespace front {
namespace {

class BattleReading : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }
  void SetUp() override {
    battle_sim::Options options;
    options.levelId = LevelId();
    options.team = Team();
    options.teamSkills = TeamSkills();
    options.teamAbilities = TeamAbilities();
    options.autoPlay = false;
    options.draws = Draws();
    options.canCatch = CanCatch();
    options.transcript = false;
    options.gameServerUrl = ServerUrl();
    session_ = std::make_unique<battle_sim::Session>(options);
    ASSERT_TRUE(session_->ok());
    qvui::RegisterLayoutKinds();  // cameras too, as the client's start-up makes them
    battle_ui_test::PrepareScreen();
    ASSERT_NE(QVBattleScreen::Open(), nullptr);
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [this] { ++asked_; });
    reader_ = std::make_unique<ScreenReader>();
    session_->Start();
  }
  virtual std::vector<std::pair<std::int32_t, std::int32_t>> Team() const { return {{1001, 9}}; }
  virtual std::vector<std::vector<std::int32_t>> TeamSkills() const { return {}; }
  virtual std::vector<std::int32_t> TeamAbilities() const { return {}; }
  virtual std::int32_t LevelId() const { return 10101; }
  virtual battle_sim::Options::Draws Draws() const { return battle_sim::Options::Draws::Seeded; }
  virtual std::string ServerUrl() const { return {}; }
  virtual bool CanCatch() const { return false; }
  void TearDown() override {
    reader_.reset();
    events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this);
    QVBattleScreen::Close();
    session_.reset();
  }
  std::vector<std::string> ShownTextsNow() {
    const ScreenModel model = reader_->Read("test");
    return model.top ? model.top->texts : std::vector<std::string>{};
  }
  std::vector<std::string> Taps() {
    const ScreenModel model = reader_->Read("test");
    std::vector<std::string> out;
    if (model.top)
      for (const Tappable& t : model.top->tappables) out.push_back(t.text);
    return out;
  }

  std::unique_ptr<battle_sim::Session> session_;
  std::unique_ptr<ScreenReader> reader_;
  int asked_ = 0;
};

TEST_F(BattleReading, NoPlateOrMoveShowsBeforeTheCreaturesAreSentOut) {
  engine::Engine::RunFor(0.1);
  const ScreenModel start = reader_->Read("test");
  ASSERT_TRUE(start.battle);
  EXPECT_FALSE(start.battle->foe) << "HP " << start.battle->foe->hp << "/" << start.battle->foe->maxHp;
  EXPECT_FALSE(start.battle->mine) << "HP " << start.battle->mine->hp << "/" << start.battle->mine->maxHp;

  // The wild foe comes out of the grass and the screen comes up over it,
  // before the player's creature is sent out.
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return reader_->Read("test").top.has_value(); }, 10));
  const ScreenModel out = reader_->Read("test");
  ASSERT_TRUE(out.battle);
  EXPECT_FALSE(out.battle->mine) << "HP " << out.battle->mine->hp << "/" << out.battle->mine->maxHp;
  for (const std::string& t : Taps()) EXPECT_EQ(t.find("Move"), std::string::npos) << t;

  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  const ScreenModel asked = reader_->Read("test");
  ASSERT_TRUE(asked.battle && asked.battle->foe && asked.battle->mine);
  EXPECT_EQ(asked.battle->foe->name, "Emberkit");
  EXPECT_EQ(asked.battle->mine->name, "Emberkit");
  EXPECT_GT(asked.battle->mine->maxHp, 0);
  const std::vector<std::string> taps = Taps();
  EXPECT_TRUE(std::any_of(taps.begin(), taps.end(), [](const std::string& t) { return t.starts_with("Spark Flick"); }))
      << ::testing::PrintToString(taps);
}

// Both plates name their creature's rarity in words, as the creature
// screens do, never as its table number.
TEST_F(BattleReading, APlateNamesItsCreaturesRarityInWords) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  const std::vector<std::string> texts = ShownTextsNow();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Uncommon"), 2) << ::testing::PrintToString(texts);
  for (const std::string& t : texts) EXPECT_FALSE(t.starts_with("Rare")) << ::testing::PrintToString(texts);
}

// A creature of two moves (a Tidepup knowing Brook Jet and Shoulder Rush) at the player's first
// command: the panel's counters read by what they count, only the places
// holding a move take a tap, and the others read as empty.
class BattleReadingFewMoves : public BattleReading {
 protected:
  std::vector<std::pair<std::int32_t, std::int32_t>> Team() const override { return {{1004, 12}}; }
  std::vector<std::vector<std::int32_t>> TeamSkills() const override { return {{400100025, 400100069}}; }
};

TEST_F(BattleReadingFewMoves, ThePanelsFiguresReadInWordsAndOnlyMovesAreOffered) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  const ScreenModel asked = reader_->Read("test");
  reader_->Seen();
  ASSERT_TRUE(asked.top);
  const std::vector<std::string>& texts = asked.top->texts;
  for (const char* line : {"Gold found: 0", "Items found: 0"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line << " in " << ::testing::PrintToString(texts);
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Item Set: 0"), texts.end());
  const std::vector<std::string> taps = Taps();
  EXPECT_NE(std::find(taps.begin(), taps.end(), "Speed: 1"), taps.end()) << ::testing::PrintToString(taps);
  QVCharacterEntity* hero = QVBattleEntityManager::GetCurrPlayerEntity();
  ASSERT_NE(hero, nullptr);
  const size_t moves = hero->m_activeSkillInfoList.size();
  ASSERT_EQ(moves, 2u);
  EXPECT_EQ(std::count_if(taps.begin(), taps.end(), [](const std::string& t) { return t.find("PP:") != std::string::npos; }),
            static_cast<std::ptrdiff_t>(moves))
      << ::testing::PrintToString(taps);
  for (const std::string& t : taps) EXPECT_EQ(t.rfind("None", 0), std::string::npos) << ::testing::PrintToString(taps);
  // The two places without a move say so; a bare "None" reads as nothing's name.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Empty slot"), 2) << ::testing::PrintToString(texts);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "None"), 0) << ::testing::PrintToString(texts);
}

// An Emberkit whose Cinder Fist always burns, against the riverbank's wild
// Tidepup, played to the end by its move button: the burn goes with the foe
// when it faints, and is never said to heal.
class BattleReadingBurn : public BattleReading {
 protected:
  std::int32_t LevelId() const override { return 10102; }
  std::vector<std::pair<std::int32_t, std::int32_t>> Team() const override { return {{1001, 20}}; }
  std::vector<std::vector<std::int32_t>> TeamSkills() const override { return {{400100077}}; }
  battle_sim::Options::Draws Draws() const override { return battle_sim::Options::Draws::AlwaysSucceed; }
};

TEST_F(BattleReadingBurn, AFaintedCreaturesBurnIsNotSaidToHeal) {
  std::vector<std::string> lines;
  const bool ended = engine::Engine::RunUntil(
      [&] {
        if (const ScreenModel model = reader_->Read("test"); model.battle) lines = model.battle->lines;
        const QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance();
        if (!battle || battle->m_isBattleEnded) return true;
        QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
        QVBattleSkillBtn* button = panel ? panel->Button(0) : nullptr;
        if (button && button->owner() && button->gameObject()->activeInHierarchy())
          uikit::TouchDriver::Press(button->gameObject());
        return false;
      },
      120);
  ASSERT_TRUE(ended) << ::testing::PrintToString(lines);
  const auto burned = std::find(lines.begin(), lines.end(), "Foe: Tidepup was burned!");
  const auto fainted = std::find(lines.begin(), lines.end(), "Foe: Tidepup fainted!");
  ASSERT_NE(burned, lines.end()) << ::testing::PrintToString(lines);
  ASSERT_NE(fainted, lines.end()) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Foe: Tidepup's burn healed!"), lines.end()) << ::testing::PrintToString(lines);
}

// The texts of the battle screen's badges and labels now shown.
std::vector<std::string> ShownTexts(ScreenReader& reader) {
  const ScreenModel model = reader.Read("test");
  return model.top ? model.top->texts : std::vector<std::string>{};
}

// Reads the battle's lines until one ends with `ending` or the wait is over;
// `lines` keeps the last reading for a failure's message.
std::optional<std::string> LineEndingWith(ScreenReader& reader, std::string_view ending, std::vector<std::string>& lines) {
  std::optional<std::string> found;
  engine::Engine::RunUntil(
      [&] {
        if (const ScreenModel model = reader.Read("test"); model.battle) lines = model.battle->lines;
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(ending); });
        if (it != lines.end()) found = *it;
        return found.has_value();
      },
      60);
  return found;
}

// Taps the player's move button at `index` when it is up for a command.
bool TapMoveWhenAsked(int index) {
  QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
  QVBattleSkillBtn* button = panel ? panel->Button(index) : nullptr;
  if (!button || !button->owner() || !button->gameObject()->activeInHierarchy()) return false;
  return uikit::TouchDriver::Press(button->gameObject()) == button->gameObject();
}

// Both sides' Emberkits use their moves: each line says whose creature acted,
// as the plates do, and the line typing out on the battle's dialog is read
// once, in the log, not again among the screen's texts.
TEST_F(BattleReading, AlikeCreaturesLinesSayWhoseCreatureActedOnce) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  std::vector<std::string> lines, texts;
  const auto said = [&lines](std::string_view start) {
    return std::any_of(lines.begin(), lines.end(), [start](const std::string& l) { return l.starts_with(start); });
  };
  engine::Engine::RunUntil(
      [&] {
        const ScreenModel model = reader_->Read("test");
        if (model.battle) lines = model.battle->lines;
        if (model.top)
          for (const std::string& t : model.top->texts)
            if (t.find(" used ") != std::string::npos || t.starts_with("What will ")) texts.push_back(t);
        TapMoveWhenAsked(0);
        return said("Mine: Emberkit used ") && said("Foe: Emberkit used ");
      },
      60);
  EXPECT_TRUE(said("Mine: Emberkit used ")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(said("Foe: Emberkit used ")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(said("Foe: A wild Emberkit appeared!")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(texts.empty()) << ::testing::PrintToString(texts);
}

// Lines the battle tells without their creature (a failed run, a lowered
// stat, a faint) are marked by the side of the creature they name, as the
// lines told with it are, though both sides field an Emberkit.
TEST_F(BattleReading, EveryLineNamingACreatureSaysWhoseItIs) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  QVBattleEntityManager::GetCurrPlayerEntity()->SetSpeed(0);  // the run's roll fails
  battle_ui_test::WaitForBarToSettle();
  int run = -1;
  const ScreenModel asked = reader_->Read("test");
  reader_->Seen();
  ASSERT_TRUE(asked.top);
  for (const Tappable& t : asked.top->tappables)
    if (t.text == "Run") run = t.number;
  std::string why;
  ASSERT_TRUE(reader_->TapNumber(run, &why)) << why << ::testing::PrintToString(Taps());
  std::set<std::string> lines;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        if (const ScreenModel model = reader_->Read("test"); model.battle)
          lines.insert(model.battle->lines.begin(), model.battle->lines.end());
        TapMoveWhenAsked(0);
        return QVBattleScreen::IsResultShown() && QVBattleScreen::ResultContinueButton() != nullptr;
      },
      900));
  for (const char* line : {"Mine: Emberkit couldn't get away!", "Mine: Emberkit's Attack fell!", "Mine: Emberkit is out of the fight!"})
    EXPECT_TRUE(lines.contains(line)) << line << ::testing::PrintToString(lines);
  for (const std::string& line : lines)
    if (line.find("Emberkit") != std::string::npos) {
      EXPECT_TRUE(line.starts_with("Mine: ") || line.starts_with("Foe: ")) << line;
    }
}

// The foe's Emberkit fainting facing the player's own Emberkit: its line is
// the foe's, never the player's.
TEST_F(BattleReading, TheFoesAlikeCreatureFaintingIsTheFoes) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  QVCharacterEntity* foe = QVBattleEntityManager::GetCurrEnemyEntity();
  ASSERT_NE(foe, nullptr);
  foe->SetCurrHp(1, false, false);
  ASSERT_TRUE(TapMoveWhenAsked(0));
  std::vector<std::string> lines;
  const std::optional<std::string> fainted = LineEndingWith(*reader_, "Emberkit fainted!", lines);
  ASSERT_TRUE(fainted) << ::testing::PrintToString(lines);
  EXPECT_EQ(*fainted, "Foe: Emberkit fainted!") << ::testing::PrintToString(lines);
}

// The player's Emberkit whose ability strengthens its resisted hits, using
// its fire move on the foe's Emberkit: the ability's line, worked out with
// the hit and told as it lands, is the player's.
class BattleReadingTintedLens : public BattleReading {
 protected:
  std::vector<std::vector<std::int32_t>> TeamSkills() const override { return {{400100016}}; }  // Spark Flick
  std::vector<std::int32_t> TeamAbilities() const override { return {QVCharacteristicIds::TintedLens}; }
};

TEST_F(BattleReadingTintedLens, TheAbilitysLineOnTheHitIsThePlayers) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  ASSERT_TRUE(TapMoveWhenAsked(0));
  std::vector<std::string> lines;
  const std::optional<std::string> told = LineEndingWith(*reader_, "weak hit strikes harder!", lines);
  ASSERT_TRUE(told) << ::testing::PrintToString(lines);
  EXPECT_EQ(*told, "Mine: Emberkit's weak hit strikes harder!") << ::testing::PrintToString(lines);
}

// A creature put to sleep is told so once, when it falls asleep.
class BattleReadingSleep : public BattleReading {
 protected:
  std::vector<std::pair<std::int32_t, std::int32_t>> Team() const override { return {{1001, 20}}; }
  std::vector<std::vector<std::int32_t>> TeamSkills() const override { return {{400100037}}; }  // Drowse Dust
  battle_sim::Options::Draws Draws() const override { return battle_sim::Options::Draws::AlwaysSucceed; }
};

TEST_F(BattleReadingSleep, FallingAsleepIsToldOnce) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  ASSERT_TRUE(TapMoveWhenAsked(0));
  const int before = asked_;
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return asked_ > before; }, 60));
  std::vector<std::string> asleep;
  const ScreenModel model = reader_->Read("test");
  ASSERT_TRUE(model.battle);
  for (const std::string& line : model.battle->lines)
    if (line.find("asleep") != std::string::npos) asleep.push_back(line);
  EXPECT_EQ(asleep, std::vector<std::string>{"Foe: Emberkit fell asleep!"});
}

// A move that lays a field effect says what it laid, in words.
struct FieldMoveRow {
  std::int32_t skill;
  const char* line;
};

class BattleReadingFieldMove : public BattleReading, public ::testing::WithParamInterface<FieldMoveRow> {
 protected:
  std::vector<std::pair<std::int32_t, std::int32_t>> Team() const override { return {{1001, 20}}; }
  std::vector<std::vector<std::int32_t>> TeamSkills() const override { return {{GetParam().skill}}; }
  battle_sim::Options::Draws Draws() const override { return battle_sim::Options::Draws::AlwaysSucceed; }
};

TEST_P(BattleReadingFieldMove, TheFieldEffectsLineReadsInWords) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  ASSERT_TRUE(TapMoveWhenAsked(0));
  std::vector<std::string> lines;
  engine::Engine::RunUntil(
      [&] {
        if (const ScreenModel model = reader_->Read("test"); model.battle) lines = model.battle->lines;
        return std::find(lines.begin(), lines.end(), GetParam().line) != lines.end();
      },
      30);
  EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().line), lines.end()) << ::testing::PrintToString(lines);
  for (const std::string& line : lines) EXPECT_EQ(line.find("BATTLE_DLG"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BattleReadingFieldMove,
    ::testing::Values(FieldMoveRow{400100053, "A guardian veil protects the team from conditions!"},
                      FieldMoveRow{400100196, "Caltrops are scattered around the foe's side!"},
                      FieldMoveRow{400100426, "The room twists: the slowest move first!"},
                      FieldMoveRow{400110604, "An electric current runs across the ground!"}),
    [](const ::testing::TestParamInfo<FieldMoveRow>& info) { return "Skill" + std::to_string(info.param.skill); });

// The sandstorm badge's texts as a battle shows them, each once in its
// order, until it goes; the player guards with its second move each turn.
std::vector<std::string> SandstormBadges(ScreenReader& reader, bool& ended) {
  std::vector<std::string> seen;
  ended = false;
  engine::Engine::RunUntil(
      [&] {
        std::string badge;
        for (const std::string& t : ShownTexts(reader))
          if (t.starts_with("Sandstorm")) badge = t;
        if (!badge.empty() && (seen.empty() || seen.back() != badge)) seen.push_back(badge);
        if (!seen.empty() && badge.empty()) return ended = true;
        TapMoveWhenAsked(1);
        const QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance();
        return !battle || battle->m_isBattleEnded;
      },
      240);
  return seen;
}

// The badge names the weather and counts its turns down by one at every
// turn's end, from 5 to 1 in its last turn.
void ExpectCountsFiveDown(const std::vector<std::string>& seen) {
  const std::string kBadge = "Sandstorm, turns left: ";
  ASSERT_EQ(seen.size(), 5u) << ::testing::PrintToString(seen);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], kBadge + std::to_string(5 - i)) << ::testing::PrintToString(seen);
}

// A sandstorm raised by the player's move, then a guard move each turn.
class BattleReadingSandstorm : public BattleReading {
 protected:
  std::vector<std::pair<std::int32_t, std::int32_t>> Team() const override { return {{1004, 30}}; }
  std::vector<std::vector<std::int32_t>> TeamSkills() const override { return {{400100206, 400100048}}; }
  battle_sim::Options::Draws Draws() const override { return battle_sim::Options::Draws::AlwaysSucceed; }
};

TEST_F(BattleReadingSandstorm, TheBadgeCountsTheStormsTurnsDown) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  ASSERT_TRUE(TapMoveWhenAsked(0));
  bool ended = false;
  const std::vector<std::string> seen = SandstormBadges(*reader_, ended);
  ASSERT_TRUE(ended) << ::testing::PrintToString(seen);
  ExpectCountsFiveDown(seen);
}

// The storm's last hurt of a foe left at 2 HP faints it: the hurt is told
// first, then the faint it caused.
TEST_F(BattleReadingSandstorm, TheStormsHurtIsToldBeforeTheFaintItCauses) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  QVCharacterEntity* foe = QVBattleEntityManager::GetCurrEnemyEntity();
  ASSERT_NE(foe, nullptr);
  foe->SetCurrHp(2, false, false);
  ASSERT_TRUE(TapMoveWhenAsked(0));
  std::vector<std::string> lines;
  const auto at = [&lines](const char* line) { return std::find(lines.begin(), lines.end(), line); };
  engine::Engine::RunUntil(
      [&] {
        if (const ScreenModel model = reader_->Read("test"); model.battle) lines = model.battle->lines;
        return at("Foe: Emberkit fainted!") != lines.end();
      },
      60);
  const auto hurt = at("Foe: Emberkit is buffeted by the sandstorm!");
  ASSERT_NE(hurt, lines.end()) << ::testing::PrintToString(lines);
  ASSERT_NE(at("Foe: Emberkit fainted!"), lines.end()) << ::testing::PrintToString(lines);
  EXPECT_LT(hurt, at("Foe: Emberkit fainted!")) << ::testing::PrintToString(lines);
}

// The same storm raised by the player's creature as it comes out, before
// the first turn: the first turn is one of its five.
class BattleReadingSandstormOnEntry : public BattleReadingSandstorm {
 protected:
  void SetUp() override {}
  void Start(std::vector<std::int32_t> abilities) {
    abilities_ = std::move(abilities);
    BattleReadingSandstorm::SetUp();
  }
  std::vector<std::int32_t> TeamAbilities() const override { return abilities_; }
  std::vector<std::int32_t> abilities_;
};

TEST_F(BattleReadingSandstormOnEntry, TheBadgeCountsTheFirstTurnAsOneOfFive) {
  Start({QVCharacteristicIds::SandStream});
  if (HasFatalFailure()) return;
  bool ended = false;
  const std::vector<std::string> seen = SandstormBadges(*reader_, ended);
  ASSERT_TRUE(ended) << ::testing::PrintToString(seen);
  ExpectCountsFiveDown(seen);
}

// A battle won by its move button, its result reported to a loopback game
// server: on the result page the battle's faded controls are not offered, so
// Run, which does nothing there, is not read.
class BattleReadingResult : public BattleReadingBurn {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    protocol::PassLevelSC reply;
    reply.score = 1;
    server_.On(kPassLevel, testkit::ScriptReply::Frames({testkit::ScriptFrame::Ok(kPassLevel, protocol::Encode(reply))}));
    server_.OnAny([](const testkit::ReceivedRequest&) { return testkit::ScriptReply::Frames({}); });
    BattleReadingBurn::SetUp();
  }
  void TearDown() override {
    BattleReadingBurn::TearDown();
    server_.Stop();
  }
  std::string ServerUrl() const override { return server_.Url("/game"); }
  static constexpr std::int32_t kPassLevel = 1203;
  testkit::LoopbackHttpServer server_;
};

TEST_F(BattleReadingResult, TheResultPageOffersNoRun) {
  engine::Engine::RunUntil(
      [&] {
        TapMoveWhenAsked(0);
        return QVBattleScreen::IsResultShown() && QVBattleScreen::ResultContinueButton() != nullptr;
      },
      180);
  ASSERT_TRUE(QVBattleScreen::IsResultShown());
  engine::Engine::RunFor(1);  // the controls have faded out
  const ScreenModel model = reader_->Read("test");
  std::vector<std::string> taps;
  if (model.top)
    for (const Tappable& t : model.top->tappables) taps.push_back(t.text);
  for (const Window& w : model.behind)
    for (const Tappable& t : w.tappables) taps.push_back(t.text);
  EXPECT_FALSE(taps.empty());
  for (const std::string& t : taps) {
    EXPECT_NE(t, "Run") << ::testing::PrintToString(taps);
    EXPECT_FALSE(t.starts_with("Speed")) << ::testing::PrintToString(taps);
  }
}

// The lines read on the result page of that battle, once it stands.
std::vector<std::string> ResultPageLines(ScreenReader& reader) {
  engine::Engine::RunUntil(
      [&] {
        TapMoveWhenAsked(0);
        return QVBattleScreen::IsResultShown() && QVBattleScreen::ResultContinueButton() != nullptr;
      },
      180);
  const ScreenModel model = reader.Read("test");
  return model.battle ? model.battle->lines : std::vector<std::string>{};
}

TEST_F(BattleReadingResult, TheLastFoesFaintIsReadBeforeTheExperienceItGives) {
  const std::vector<std::string> lines = ResultPageLines(*reader_);
  ASSERT_TRUE(QVBattleScreen::IsResultShown());
  // The last foe's line, then the experience it gives, which ends the battle.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Foe: Sproutle fainted!") << ::testing::PrintToString(lines);
  EXPECT_THAT(lines.back(), ::testing::MatchesRegex("Mine: Emberkit gained [0-9]+ experience!"));
}

// A result page reads by the title it shows, won or lost, and every button
// on it in words.
void ExpectResultTitled(ScreenReader& reader, const std::string& title) {
  ResultPageLines(reader);
  ASSERT_TRUE(QVBattleScreen::IsResultShown());
  const ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top);
  EXPECT_EQ(model.top->name, title) << ::testing::PrintToString(model.top->texts);
  for (const Fallback& f : reader.fallbacks()) ADD_FAILURE() << "read as a stand-in: " << f.shown;
}

TEST_F(BattleReadingResult, TheWonPageReadsByItsTitle) { ExpectResultTitled(*reader_, "Victory!"); }

// A weak Emberkit whose every move misses, at the same riverbank.
class BattleReadingLost : public BattleReadingResult {
 protected:
  std::vector<std::pair<std::int32_t, std::int32_t>> Team() const override { return {{1001, 2}}; }
  battle_sim::Options::Draws Draws() const override { return battle_sim::Options::Draws::AlwaysFail; }
};

TEST_F(BattleReadingLost, TheLostPageReadsByItsTitle) { ExpectResultTitled(*reader_, "Defeat"); }

// The result page stands until the player leaves it: the battle's last lines
// stay readable with it, however long it is read.
TEST_F(BattleReadingResult, TheLastLinesStayWithTheResultPage) {
  ASSERT_FALSE(ResultPageLines(*reader_).empty());
  engine::Engine::RunFor(30);
  ASSERT_TRUE(QVBattleScreen::IsResultShown());
  const ScreenModel model = reader_->Read("test");
  ASSERT_TRUE(model.battle);
  EXPECT_FALSE(model.battle->mine);
  EXPECT_FALSE(model.battle->foe);
  const std::vector<std::string>& lines = model.battle->lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Foe: Sproutle fainted!"), lines.end()) << ::testing::PrintToString(lines);
  ASSERT_TRUE(model.top);
  EXPECT_FALSE(model.map);
}

// The lead of a team of three faints: the switch window that asks for the
// next reads by its title and offers the two standing creatures by name.
class BattleReadingFaint : public BattleReading {
 protected:
  std::vector<std::pair<std::int32_t, std::int32_t>> Team() const override { return {{1001, 5}, {1004, 9}, {1004, 10}}; }
  std::vector<std::vector<std::int32_t>> TeamSkills() const override {
    return {{400100048}, {400100048}, {400100048}};
  }
  battle_sim::Options::Draws Draws() const override { return battle_sim::Options::Draws::AlwaysSucceed; }
  // The lead faints on its move, and the switch window opens.
  void UpToTheSwitchWindow() {
    ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
    QVBattleEntityManager::GetCurrPlayerEntity()->SetCurrHp(1);
    ASSERT_TRUE(TapMoveWhenAsked(0));
    ASSERT_TRUE(engine::Engine::RunUntil([] { return QVUICharacterChangeWindow::Current() != nullptr; }, 60));
    engine::Engine::RunFor(1);
  }
};

TEST_F(BattleReadingFaint, TheSwitchWindowOffersTheStandingCreatures) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  QVCharacterEntity* lead = QVBattleEntityManager::GetCurrPlayerEntity();
  ASSERT_NE(lead, nullptr);
  lead->SetCurrHp(1);
  ASSERT_TRUE(TapMoveWhenAsked(0));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVUICharacterChangeWindow::Current() != nullptr; }, 60));
  engine::Engine::RunFor(1);
  const ScreenModel model = reader_->Read("test");
  ASSERT_TRUE(model.top);
  EXPECT_EQ(model.top->name, "Switch creature");
  for (const Fallback& f : reader_->fallbacks()) EXPECT_NE(f.window, "Switch creature") << f.shown;
  std::vector<std::string> taps;
  for (const Tappable& t : model.top->tappables) taps.push_back(t.text);
  EXPECT_EQ(std::count_if(taps.begin(), taps.end(), [](const std::string& t) { return t.starts_with("Tidepup"); }), 2)
      << ::testing::PrintToString(taps);
  EXPECT_NE(std::find(taps.begin(), taps.end(), "Close"), taps.end()) << ::testing::PrintToString(taps);
}

// The switch window closes by itself (as a live battle's count-down closes
// it): a tap the player aimed at one of its buttons a moment later is
// refused once, not given to what now holds that number or lay under it.
TEST_F(BattleReadingFaint, ATapJustAfterTheSwitchWindowClosedByItselfIsRefusedOnce) {
  ASSERT_NO_FATAL_FAILURE(UpToTheSwitchWindow());
  const ScreenModel open = reader_->Read("test");
  reader_->Seen();
  ASSERT_TRUE(open.top && open.top->name == "Switch creature");
  int close = 0;
  for (const Tappable& t : open.top->tappables)
    if (t.text == "Close") close = t.number;
  ASSERT_GT(close, 0) << ::testing::PrintToString(Taps());
  QVUICharacterChangeWindow::Current()->CloseWindow();
  engine::Engine::RunFor(0.1);
  const ScreenModel after = reader_->Read("test");
  reader_->Seen();
  ASSERT_FALSE(after.top && after.top->name == "Switch creature");
  std::string why;
  EXPECT_FALSE(reader_->TapTyped(close, reader_->numbering(), &why));
  EXPECT_EQ(why, "[" + std::to_string(close) + "] went with a window that closed by itself; tap again for what it is now");
  // Tapped again, the number means what the screen shows now.
  why.clear();
  const bool tapped = reader_->TapTyped(close, reader_->numbering(), &why);
  EXPECT_EQ(tapped, reader_->Numbered(close) != nullptr) << why;
  EXPECT_EQ(why.find("closed by itself"), std::string::npos) << why;
}

// In that window the fainted lead's row reads as fainted, the standing ones'
// do not, each row names its creature once, and a tap on the fainted row
// says why it cannot come out.
TEST_F(BattleReadingFaint, TheFaintedRowReadsAsFaintedAndATapSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(UpToTheSwitchWindow());
  const ScreenModel model = reader_->Read("test");
  reader_->Seen();
  ASSERT_TRUE(model.top);
  const Tappable* fainted = nullptr;
  for (const Tappable& t : model.top->tappables) {
    if (t.text.starts_with("Emberkit")) fainted = &t;
    if (t.text.starts_with("Tidepup")) {
      EXPECT_EQ(t.text.find("(Fainted)"), std::string::npos) << t.text;
    }
  }
  ASSERT_NE(fainted, nullptr) << ::testing::PrintToString(Taps());
  EXPECT_TRUE(fainted->text.ends_with("(Fainted)")) << fainted->text;
  // Its portrait, whose name is hidden, is not read as a second name, nor
  // its level as a second level.
  EXPECT_EQ(fainted->text.find("Emberkit", 1), std::string::npos) << fainted->text;
  for (const Tappable& t : model.top->tappables)
    if (const size_t lv = t.text.find("Lv."); lv != std::string::npos) {
      EXPECT_EQ(t.text.find("Lv.", lv + 1), std::string::npos) << t.text;
    }
  std::string why;
  ASSERT_TRUE(reader_->TapNumber(fainted->number, &why)) << why;
  engine::Engine::RunFor(0.3);
  const ScreenModel after = reader_->Read("test");
  EXPECT_EQ(after.toast, "That creature has fainted and cannot battle!");
  ASSERT_TRUE(after.top);
  EXPECT_EQ(after.top->name, "Switch creature");
  EXPECT_EQ(std::count_if(after.top->tappables.begin(), after.top->tappables.end(),
                          [](const Tappable& t) { return t.text.starts_with("Tidepup"); }),
            2);
}

// A benched creature tapped on the battle's bar shows its skills: the
// panel's own button reads as the way back, apart from the window's close.
TEST_F(BattleReadingFaint, ABenchedCreaturesSkillsReadTheirWayBack) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  engine::GameObject* bench = qvui::At(QVBattleScreen::Root(), std::string(QVBattleScreen::kBottomBarPath) + "/Root/VxListPanel/Grid/slot001");
  ASSERT_NE(bench, nullptr);
  ASSERT_EQ(uikit::TouchDriver::Press(bench), bench);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVUICharacterChangeWindow::Current() != nullptr; }, 5));
  engine::Engine::RunFor(0.5);
  const ScreenModel model = reader_->Read("test");
  ASSERT_TRUE(model.top);
  std::vector<std::string> taps;
  for (const Tappable& t : model.top->tappables) taps.push_back(t.text);
  EXPECT_NE(std::find(taps.begin(), taps.end(), "Back"), taps.end()) << ::testing::PrintToString(taps);
  for (const std::string& t : taps) EXPECT_FALSE(t.starts_with("Close (")) << ::testing::PrintToString(taps);
}

// A switch takes two taps: the creature, then the button of its skills page
// that sends it out. That button reads as the switch it makes, so a player
// against a live turn's clock knows the second tap is the one that counts.
TEST_F(BattleReadingFaint, TheSkillsPagesButtonReadsAsTheSwitchItMakes) {
  ASSERT_NO_FATAL_FAILURE(UpToTheSwitchWindow());
  ScreenModel model = reader_->Read("test");
  reader_->Seen();
  ASSERT_TRUE(model.top);
  int standing = 0;
  for (const Tappable& t : model.top->tappables)
    if (t.text.starts_with("Tidepup") && standing == 0) standing = t.number;
  ASSERT_GT(standing, 0) << ::testing::PrintToString(Taps());
  std::string why;
  ASSERT_TRUE(reader_->TapNumber(standing, &why)) << why;
  engine::Engine::RunFor(0.3);
  model = reader_->Read("test");
  reader_->Seen();
  ASSERT_TRUE(model.top);
  int send = 0;
  for (const Tappable& t : model.top->tappables) {
    EXPECT_NE(t.text, "Replace") << ::testing::PrintToString(Taps());
    if (t.text == "Switch creature") send = t.number;
  }
  ASSERT_GT(send, 0) << ::testing::PrintToString(Taps());
  ASSERT_TRUE(reader_->TapNumber(send, &why)) << why;
  EXPECT_TRUE(engine::Engine::RunUntil(
      [&] {
        const ScreenModel m = reader_->Read("test");
        return m.battle && std::find(m.battle->lines.begin(), m.battle->lines.end(), "Mine: Go, Tidepup!") != m.battle->lines.end();
      },
      30));
}

// The lead called back for a benched creature: the line says it comes back,
// not that it is confused, and the next one goes out.
TEST_F(BattleReadingFaint, ACalledBackCreaturesLineSaysItComesBack) {
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
  engine::GameObject* bench = qvui::At(QVBattleScreen::Root(), std::string(QVBattleScreen::kBottomBarPath) + "/Root/VxListPanel/Grid/slot001");
  ASSERT_NE(bench, nullptr);
  ASSERT_EQ(uikit::TouchDriver::Press(bench), bench);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVUICharacterChangeWindow::Current() != nullptr; }, 5));
  engine::Engine::RunFor(0.5);
  ASSERT_NE(QVUICharacterChangeWindow::Current(), nullptr);
  engine::GameObject* replace = QVUICharacterChangeWindow::Current()->m_skillPanelReplaceBtn.Get();
  ASSERT_NE(replace, nullptr);
  ASSERT_EQ(uikit::TouchDriver::Press(replace), replace);
  std::vector<std::string> lines;
  const auto said = [&lines](const char* line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  engine::Engine::RunUntil(
      [&] {
        if (const ScreenModel model = reader_->Read("test"); model.battle) lines = model.battle->lines;
        return said("Mine: Go, Tidepup!");
      },
      30);
  EXPECT_TRUE(said("Mine: Emberkit, come back!")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(said("Mine: Go, Tidepup!")) << ::testing::PrintToString(lines);
  for (const std::string& line : lines) EXPECT_EQ(line.find("confused"), std::string::npos) << line;
}

// The battle's bag opened on its potions and a potion picked: the window
// that asks on whom to use it comes up.
class BattleReadingBag : public BattleReading {
 protected:
  // With `count` of the item in the bag, at the first command: the bag's
  // `menu` page opened and the item on it tapped.
  void TapInTheBag(std::int32_t itemId, std::int32_t count, const char* menu) {
    protocol::ItemMsg item;
    item.itemId = itemId;
    item.itemCount = count;
    QVItemDataMgr::SharedInstance()->SetPbItemList({item});
    session_->manager()->gameObject()->AddComponent<QVBattleItemMgr>();
    ASSERT_TRUE(battle_ui_test::RunToCommand(asked_));
    const auto tap = [](const std::string& path) {
      engine::GameObject* go = qvui::At(QVBattleScreen::Root(), path);
      return go && uikit::TouchDriver::Press(go) == go;
    };
    ASSERT_TRUE(tap(std::string(QVBattleScreen::kBottomBarPath) + "/Root/BagTab"));
    ASSERT_TRUE(tap(std::string(QVBattleScreen::kBagPath) + "/Menu/" + menu));
    ASSERT_TRUE(tap(std::string(QVBattleScreen::kBagPath) + "/List/Grid/slot_001"));
  }
  void OpenPotionsWindow() {
    ASSERT_NO_FATAL_FAILURE(TapInTheBag(40001, 2, "HpPpBtn"));
    ASSERT_NE(QVUICharacterUseItemWindow::Current(), nullptr);
  }
  void TearDown() override {
    QVItemDataMgr::SharedInstance()->SetPbItemList({});
    BattleReading::TearDown();
  }
};

// The window reads by its title.
TEST_F(BattleReadingBag, TheBagsCreatureListReadsByItsTitle) {
  OpenPotionsWindow();
  if (HasFatalFailure()) return;
  const ScreenModel model = reader_->Read("test");
  ASSERT_TRUE(model.top);
  EXPECT_EQ(model.top->name, "Use an item");
  for (const Fallback& f : reader_->fallbacks()) EXPECT_NE(f.window, "Use an item") << f.shown;
}

// The player's Emberkit barred from items, facing the foe's Emberkit: the
// refusal the bag tells is the player's.
TEST_F(BattleReadingBag, ABarredCreaturesRefusalIsThePlayers) {
  OpenPotionsWindow();
  if (HasFatalFailure()) return;
  QVCharacterEntity* hero = QVBattleEntityManager::GetCurrPlayerEntity();
  ASSERT_NE(hero, nullptr);
  hero->AddBufferDynamic(QVUICharacterItemUsingListItem::kEmbargo, 5, QVBattleEntityManager::GetCurrEnemyEntity(), 1, 0,
                         false, true, 0);
  const std::vector<engine::GameObject*> rows = QVUICharacterUseItemWindow::Current()->Rows();
  ASSERT_FALSE(rows.empty());
  ASSERT_EQ(uikit::TouchDriver::Press(rows.front()), rows.front());
  std::vector<std::string> lines;
  engine::Engine::RunUntil(
      [&] {
        if (const ScreenModel model = reader_->Read("test"); model.battle) lines = model.battle->lines;
        return !lines.empty() && lines.back().find("cannot use items") != std::string::npos;
      },
      5);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Mine: Emberkit cannot use items now!") << ::testing::PrintToString(lines);
}


// The player's Emberkit throws a ball at the wild Emberkit and the server
// lets it catch: the catch is told as the player's.
class BattleReadingCatch : public BattleReadingBag {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    protocol::CatchPetSC verdict;
    verdict.catchRs = true;
    verdict.cardId = 777;
    server_.On(kCatchPet, testkit::ScriptReply::Frames({testkit::ScriptFrame::Ok(kCatchPet, protocol::Encode(verdict))}));
    server_.OnAny([](const testkit::ReceivedRequest&) { return testkit::ScriptReply::Frames({}); });
    BattleReadingBag::SetUp();
  }
  void TearDown() override {
    BattleReadingBag::TearDown();
    server_.Stop();
  }
  std::string ServerUrl() const override { return server_.Url("/game"); }
  bool CanCatch() const override { return true; }
  static constexpr std::int32_t kCatchPet = 2006;
  testkit::LoopbackHttpServer server_;
};

TEST_F(BattleReadingCatch, TheCatchIsToldAsThePlayers) {
  ASSERT_NO_FATAL_FAILURE(TapInTheBag(20001, 3, "BallBtn"));  // a Zumi Ball
  std::vector<std::string> lines;
  const auto told = [&] {
    return std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Got it!") != std::string::npos; });
  };
  engine::Engine::RunUntil(
      [&] {
        if (const ScreenModel model = reader_->Read("test"); model.battle) lines = model.battle->lines;
        return told() != lines.end();
      },
      30);
  ASSERT_NE(told(), lines.end()) << ::testing::PrintToString(lines);
  EXPECT_EQ(*told(), "Mine: Got it! Emberkit was caught!") << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace front
