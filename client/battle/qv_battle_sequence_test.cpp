// Battle sequences step as the engine's routines do: the same scripts of
// next-frame and timed waits, children, sequences started from a step and
// waits held by the presentation give the same frames, times and order as
// plain routines, whether the sequences are carried by engine routines or
// driven by the battle clock alone.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/qv_battle_sequence_engine.h"
#include "client/battle/rules/qv_battle_sequence.h"
#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scheduler.h"

namespace {

struct Step {
  enum Kind { Note, Frame, Secs, Child, Kick, Shown };
  Kind kind;
  const char* name = "";
  float seconds = 0;
  int frames = 0;  // Shown: the frames the presentation holds it
  std::vector<Step> sub;
};

Step N(const char* name) { return {Step::Note, name}; }
Step F() { return {Step::Frame}; }
Step S(float s) { return {Step::Secs, "", s}; }
Step C(std::vector<Step> sub) { return {Step::Child, "", 0, 0, std::move(sub)}; }
Step K(std::vector<Step> sub) { return {Step::Kick, "", 0, 0, std::move(sub)}; }
Step H(const char* name, int frames) { return {Step::Shown, name, 0, frames}; }

struct Case {
  const char* label;
  std::vector<std::vector<Step>> scripts;  // started in this order
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

enum class Mode { Routines, CarriedSequences, ClockSequences };

class Host : public engine::Component {};

struct Ctx {
  Mode mode;
  Host* host = nullptr;
  QVBattleClock* clock = nullptr;
  QVBattleSequences* sequences = nullptr;
  int baseFrame = 0;
  double baseTime = 0;
  std::vector<std::string> log;

  void Note(const char* name) {
    const bool onClock = mode == Mode::ClockSequences;
    const int frame = onClock ? clock->ReadNow().frame : engine::Time::frameCount();
    const double time = onClock ? clock->ReadNow().time : engine::Time::timeAsDouble();
    log.push_back(fmt::format("{} frame {} at {:.9f}", name, frame - baseFrame, time - baseTime));
  }
};

// ---- as plain routines ----
engine::Routine ShownOnEngine(Ctx* c, const Step* step) {
  for (int i = 0; i < step->frames; ++i) co_await engine::NextFrame();
  c->Note(step->name);
}

engine::Routine AsRoutine(Ctx* c, const std::vector<Step>* steps) {
  for (const Step& st : *steps) {
    switch (st.kind) {
      case Step::Note: c->Note(st.name); break;
      case Step::Frame: co_await engine::NextFrame(); break;
      case Step::Secs: co_await engine::WaitForSeconds(st.seconds); break;
      case Step::Child: co_await AsRoutine(c, &st.sub); break;
      case Step::Kick: c->host->StartCoroutine(AsRoutine(c, &st.sub)); break;
      case Step::Shown: co_await ShownOnEngine(c, &st); break;
    }
  }
}

// ---- as sequences ----
// What the clock's presentation shows: held for some frames.
struct HeldFrames final : QVBattleShown {
  explicit HeldFrames(const Step* s) : step(s) {}
  const Step* step;
};

QVBattleSequence ShownOnClock(Ctx* c, const Step* step, QVBattleSequences::RunId held) {
  for (int i = 0; i < step->frames; ++i) co_await QVBattleSequence::NextFrame();
  c->Note(step->name);
  c->sequences->Release(held);
}

class Presenter final : public QVBattleSequences::Presentation {
 public:
  explicit Presenter(Ctx* c) : c_(c) {}
  void Show(QVBattleSequences& sequences, QVBattleSequences::RunId run, QVBattleShown& shown) override {
    sequences.Start(ShownOnClock(c_, static_cast<HeldFrames&>(shown).step, run));
  }

 private:
  Ctx* c_;
};

QVBattleSequence AsSequence(Ctx* c, const std::vector<Step>* steps);

void StartSequence(Ctx* c, const std::vector<Step>* steps) {
  if (c->mode == Mode::ClockSequences)
    c->sequences->Start(AsSequence(c, steps));
  else
    c->host->StartCoroutine(QVCarrySequence(AsSequence(c, steps)));
}

QVBattleSequence AsSequence(Ctx* c, const std::vector<Step>* steps) {
  for (const Step& st : *steps) {
    switch (st.kind) {
      case Step::Note: c->Note(st.name); break;
      case Step::Frame: co_await QVBattleSequence::NextFrame(); break;
      case Step::Secs: co_await QVBattleSequence::Seconds(st.seconds); break;
      case Step::Child: co_await AsSequence(c, &st.sub); break;
      case Step::Kick: StartSequence(c, &st.sub); break;
      case Step::Shown:
        if (c->mode == Mode::ClockSequences)
          co_await HeldFrames(&st);
        else
          co_await QVEngineShown(ShownOnEngine(c, &st));
        break;
    }
  }
}

std::size_t CountNotes(const std::vector<Step>& steps) {
  std::size_t n = 0;
  for (const Step& st : steps) n += (st.kind == Step::Note || st.kind == Step::Shown) + CountNotes(st.sub);
  return n;
}

const Case kCases[] = {
    {"timed waits keep each sequence's place",
     {{S(0.1f), N("a1"), S(0.1f), N("a2")}, {S(0.05f), N("b1"), S(0.15f), N("b2")}, {S(0.2f), N("c")}}},
    {"next frames, and a sequence started in a step runs after those before it",
     {{N("a0"), F(), N("a1"), K({F(), N("k1"), S(0.1f), N("k2")}), F(), N("a2"), S(0.1f), N("a3")},
      {F(), N("b1"), F(), N("b2"), S(0.1f), N("b3")}}},
    {"a child waits at a place of its own and its end goes on at once",
     {{N("a0"), C({S(0.1f), N("child1"), F(), N("child2")}), N("a-after"), F(), N("a-last")},
      {S(0.1f), N("b1"), F(), N("b2"), F(), N("b3")}}},
    {"a child started after another sequence runs after it in a frame",
     {{S(0.1f), N("a1"), C({S(0.1f), N("child1"), F(), N("child2")}), N("a-after")},
      {S(0.2f), N("b1"), F(), N("b2")}}},
    {"a child that ends in its first part is no wait",
     {{C({N("x")}), N("y"), F(), N("z")}, {F(), N("w")}}},
    {"nested children",
     {{C({C({S(0.2f), N("inner")}), N("middle"), F(), N("middle2")}), N("outer")}, {S(0.2f), N("other"), F(), N("o2")}}},
    {"a wait held by the presentation goes on when it is released",
     {{N("a0"), H("shown", 3), N("a-after"), F(), N("a-last")}, {F(), N("b1"), F(), N("b2"), F(), N("b3"), F(), N("b4")}}},
};

class BattleSequenceOrder : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Application::set_targetFrameRate(30);
  }
  void TearDown() override { engine::Engine::Reset(); }

  std::vector<std::string> RunOnEngine(Mode mode) {
    engine::Engine::Reset();
    engine::Application::set_targetFrameRate(30);
    Ctx c{mode};
    engine::GameObject* root = engine::GameObject::Create("Sequences");
    c.host = root->AddComponent<Host>();
    engine::Engine::RunFrame();
    c.baseFrame = engine::Time::frameCount();
    c.baseTime = engine::Time::timeAsDouble();
    for (const auto& script : GetParam().scripts) {
      if (mode == Mode::Routines)
        c.host->StartCoroutine(AsRoutine(&c, &script));
      else
        StartSequence(&c, &script);
    }
    for (int i = 0; i < 200 && c.log.size() < Total(); ++i) engine::Engine::RunFrame();
    engine::Engine::Reset();  // nothing left may reach `c`
    return c.log;
  }

  std::size_t Total() const {
    std::size_t n = 0;
    for (const auto& script : GetParam().scripts) n += CountNotes(script);
    return n;
  }
};

TEST_P(BattleSequenceOrder, SameFramesTimesAndOrderAsRoutines) {
  const std::vector<std::string> routines = RunOnEngine(Mode::Routines);
  ASSERT_EQ(routines.size(), Total());
  EXPECT_EQ(RunOnEngine(Mode::CarriedSequences), routines);

  // The clock alone, from the engine's frame and time before the starts.
  engine::Engine::Reset();
  engine::Application::set_targetFrameRate(30);
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  QVBattleClock clock;
  clock.RunFrameAt(engine::Time::frameCount(), engine::Time::timeAsDouble());
  Ctx c{Mode::ClockSequences};
  c.clock = &clock;
  Presenter presenter(&c);
  QVBattleSequences sequences(clock, &presenter);
  c.sequences = &sequences;
  c.baseFrame = clock.ReadNow().frame;
  c.baseTime = clock.ReadNow().time;
  for (const auto& script : GetParam().scripts) sequences.Start(AsSequence(&c, &script));
  for (int i = 0; i < 200 && c.log.size() < Total(); ++i) clock.RunFrame(1.0 / 30);
  EXPECT_EQ(c.log, routines);
  EXPECT_EQ(sequences.RunningCount(), 0u);
  EXPECT_EQ(clock.PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleSequenceOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Stopped where it stands: nothing of it runs again, its child runs on and
// the clock keeps nothing of it.
TEST(BattleSequences, AStoppedSequenceRunsNoMoreAndItsChildRunsOn) {
  QVBattleClock clock;
  QVBattleSequences sequences(clock);
  std::vector<std::string> log;
  auto child = [&]() -> QVBattleSequence {
    co_await QVBattleSequence::Seconds(0.2f);
    log.push_back("child");
  };
  auto parent = [&]() -> QVBattleSequence {
    co_await child();
    log.push_back("parent");
  };
  auto lone = [&]() -> QVBattleSequence {
    co_await QVBattleSequence::Seconds(0.1f);
    log.push_back("lone");
  };
  const auto p = sequences.Start(parent());
  const auto l = sequences.Start(lone());
  ASSERT_TRUE(sequences.IsRunning(p));
  sequences.Stop(p);
  sequences.Stop(l);
  for (int i = 0; i < 30; ++i) clock.RunFrame(1.0 / 30);
  EXPECT_EQ(log, std::vector<std::string>{"child"});
  EXPECT_EQ(sequences.RunningCount(), 0u);
  EXPECT_EQ(clock.PendingCount(), 0u);
}

}  // namespace

namespace {

// A step that throws ends its sequence there; the throw reaches whoever
// stepped it and the waiting parent goes on.
TEST(BattleSequences, AThrowEndsTheSequenceAndReachesItsStepper) {
  QVBattleClock clock;
  QVBattleSequences sequences(clock);
  std::vector<std::string> log;
  auto thrower = [&]() -> QVBattleSequence {
    co_await QVBattleSequence::NextFrame();
    throw std::runtime_error("bad step");
  };
  auto parent = [&]() -> QVBattleSequence {
    co_await thrower();
    log.push_back("parent went on");
  };
  sequences.Start(parent());
  EXPECT_EQ(sequences.RunningCount(), 2u);
  EXPECT_THROW(clock.RunFrame(1.0 / 30), std::runtime_error);
  EXPECT_EQ(log, std::vector<std::string>{"parent went on"});
  EXPECT_EQ(sequences.RunningCount(), 0u);
}

}  // namespace
