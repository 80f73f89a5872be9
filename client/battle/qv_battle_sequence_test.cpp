// Battle sequences step as the engine's routines do: the same scripts of
// next-frame and timed waits, children, sequences started from a step,
// waits held by the presentation, looks at state set by another sequence
// and timed calls give the same frames, times and order as plain routines
// and the engine's timed calls, whether the sequences are carried by engine routines or
// driven by the battle clock alone.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/qv_battle_sequence_engine.h"
#include "client/battle/qv_battle_timers_engine.h"
#include "client/battle/rules/qv_battle_sequence.h"
#include "client/battle/rules/qv_battle_timers.h"
#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scheduler.h"

namespace {

struct Step {
  enum Kind { Note, Frame, Secs, Child, Kick, Shown, Set, Look, Timer };
  Kind kind;
  const char* name = "";
  float seconds = 0;  // Look: its poll's seconds (0: each frame)
  int frames = 0;     // Shown: the frames the presentation holds it; Look: 1 from the next frame, 2 no poll
  std::vector<Step> sub;
};

Step N(const char* name) { return {Step::Note, name, 0, 0, {}}; }
Step F() { return {Step::Frame, "", 0, 0, {}}; }
Step S(float s) { return {Step::Secs, "", s, 0, {}}; }
Step C(std::vector<Step> sub) { return {Step::Child, "", 0, 0, std::move(sub)}; }
Step K(std::vector<Step> sub) { return {Step::Kick, "", 0, 0, std::move(sub)}; }
Step H(const char* name, int frames) { return {Step::Shown, name, 0, frames, {}}; }
// Sets a flag; waits until a flag is set, looking each frame or every few seconds.
Step Set(const char* flag) { return {Step::Set, flag, 0, 0, {}}; }
Step Until(const char* flag, float every = 0, bool fromNextFrame = false) {
  return {Step::Look, flag, every, fromNextFrame ? 1 : 0, {}};
}
Step WaitFor(const char* flag) { return {Step::Look, flag, 0, 2, {}}; }
// A timed call that notes `name` `s` seconds on.
Step T(const char* name, float s) { return {Step::Timer, name, s, 0, {}}; }

struct Case {
  const char* label;
  std::vector<std::vector<Step>> scripts;  // started in this order
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

enum class Mode { Routines, CarriedSequences, ClockSequences };

class Host : public engine::Component {};
class TimedNote;

struct Ctx {
  Mode mode;
  Host* host = nullptr;
  QVBattleClock* clock = nullptr;
  QVBattleSequences* sequences = nullptr;
  QVBattleTimers* timers = nullptr;
  int baseFrame = 0;
  double baseTime = 0;
  std::vector<std::string> log{};
  std::set<std::string> flags{};
  std::map<const Step*, TimedNote*> notes{};  // the plain timed calls' components, started before the run

  std::function<bool()> FlagSet(const char* flag) {
    return [this, flag] { return flags.count(flag) != 0; };
  }
  void Note(const char* name) {
    const bool onClock = mode == Mode::ClockSequences;
    const int frame = onClock ? clock->ReadNow().frame : engine::Time::frameCount();
    const double time = onClock ? clock->ReadNow().time : engine::Time::timeAsDouble();
    log.push_back(fmt::format("{} frame {} at {:.9f}", name, frame - baseFrame, time - baseTime));
  }
};

// A plain engine timed call noting its step.
class TimedNote : public engine::Component {
 public:
  Ctx* ctx = nullptr;
  const Step* step = nullptr;
  void Fire() { ctx->Note(step->name); }
};

// The battle timers' host, carrying them by its own timed calls.
class TimerHost : public engine::Component {
 public:
  QVEngineBattleTimers* timers = nullptr;
  void FireBattleTimer() { (*timers)->FireNext(); }
};

void AddTimedNotes(Ctx* c, const std::vector<Step>& steps) {
  for (const Step& st : steps) {
    if (st.kind == Step::Timer) {
      auto* note = c->host->gameObject()->AddComponent<TimedNote>();
      note->ctx = c;
      note->step = &st;
      c->notes[&st] = note;
    }
    AddTimedNotes(c, st.sub);
  }
}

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
      case Step::Set: c->flags.insert(st.name); break;
      case Step::Timer: c->notes.at(&st)->Invoke(st.name, &TimedNote::Fire, st.seconds); break;
      case Step::Look:
        if (st.seconds > 0 && st.frames)
          co_await engine::PollUntilEveryFromNextFrame(st.seconds, c->FlagSet(st.name));
        else if (st.seconds > 0)
          co_await engine::PollUntilEvery(st.seconds, c->FlagSet(st.name));
        else if (st.frames == 2)
          co_await engine::WaitUntil(c->FlagSet(st.name));
        else if (st.frames)
          co_await engine::PollUntilFromNextFrame(c->FlagSet(st.name));
        else
          co_await engine::PollUntil(c->FlagSet(st.name));
        break;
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
      case Step::Set: c->flags.insert(st.name); break;
      case Step::Timer: c->timers->After(st.name, st.seconds, [c, &st] { c->Note(st.name); }); break;
      case Step::Look:
        if (st.seconds > 0 && st.frames)
          co_await QVBattleSequence::PollUntilEveryFromNextFrame(st.seconds, c->FlagSet(st.name));
        else if (st.seconds > 0)
          co_await QVBattleSequence::PollUntilEvery(st.seconds, c->FlagSet(st.name));
        else if (st.frames == 2)
          co_await QVBattleSequence::WaitUntil(c->FlagSet(st.name));
        else if (st.frames)
          co_await QVBattleSequence::PollUntilFromNextFrame(c->FlagSet(st.name));
        else
          co_await QVBattleSequence::PollUntil(c->FlagSet(st.name));
        break;
    }
  }
}

std::size_t CountNotes(const std::vector<Step>& steps) {
  std::size_t n = 0;
  for (const Step& st : steps) n += (st.kind == Step::Note || st.kind == Step::Shown || st.kind == Step::Timer) + CountNotes(st.sub);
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
    {"a look each frame sees a flag set by a sequence listed before it that frame, by one after it the next",
     {{F(), F(), Set("early"), N("set-early")},
      {Until("early"), N("saw-early"), Until("late"), N("saw-late"), Until("late"), N("late-holds")},
      {F(), F(), F(), F(), Set("late"), N("set-late")}}},
    {"a look from the next frame waits a frame even for a flag already set",
     {{Set("x"), N("set"), Until("x", 0, true), N("saw"), Until("x"), N("holds"), F(), N("next")}}},
    {"a wait on a condition that is no poll",
     {{WaitFor("w"), N("saw-w"), WaitFor("w"), N("w-holds")}, {F(), S(0.1f), Set("w"), N("set-w")}}},
    {"timed looks: every few seconds from now, or from the next frame, each again from the frame after a miss",
     {{S(0.25f), Set("a"), N("set-a"), S(0.3f), Set("b"), N("set-b")},
      {Until("a", 0.1f), N("saw-a"), Until("b", 0.12f, true), N("saw-b")},
      {Until("b", 0.07f), N("saw-b-too")}}},
    {"a look with nothing new to see, due in a frame passed through to start another look, looks the frame after",
     {{S(0.2f), Set("p"), N("set-p"), S(0.25f), Set("q"), N("set-q")},
      {Until("p", 0.1f), N("saw-p"), Until("q", 0.11f, true), N("saw-q")},
      {Until("q", 0.06f), N("saw-q-too")}}},
    {"timed looks beside a look each frame: every frame runs",
     {{S(0.25f), Set("a"), N("set-a"), S(0.3f), Set("b"), N("set-b")},
      {Until("a", 0.1f), N("saw-a"), Until("b", 0.12f, true), N("saw-b")},
      {Until("b", 0.07f), N("saw-b-too")},
      {Until("b"), N("saw-b-each-frame")}}},
    {"timed looks beside a timed step due in the frame they would pass through: it runs",
     {{S(0.25f), Set("a"), N("set-a"), S(0.3f), Set("b"), N("set-b")},
      {Until("a", 0.1f), N("saw-a"), Until("b", 0.12f, true), N("saw-b")},
      {Until("b", 0.07f), N("saw-b-too")},
      {S(0.55f), N("timed")}}},
    {"looks after a flag set by a later-listed sequence in a timed step",
     {{Until("late2", 0.05f), N("saw-late2")}, {S(0.15f), Set("late2"), N("set-late2"), F(), N("after")}}},
    {"a timed call runs before the sequences due in its frame; one set at 0 in the next frame, before them too",
     {{S(0.1f), N("seq"), F(), N("seq-next")}, {T("timer", 0.1f), S(0.1f), T("zero", 0), N("set-zero")}}},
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
    const QVEngineBattleClock engineTime;
    QVBattleClock carrying;
    carrying.SetSource(&engineTime);
    auto* timerHost = root->AddComponent<TimerHost>();
    QVEngineBattleTimers timers(*timerHost, &TimerHost::FireBattleTimer, carrying);
    timerHost->timers = &timers;
    c.timers = &timers.Timers();
    for (const auto& script : GetParam().scripts) AddTimedNotes(&c, script);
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

  // The clock alone, from the engine's frame and time before the starts: a
  // frame a call, and the quiet frames up to each that runs something in one.
  for (const bool stretches : {false, true}) {
    SCOPED_TRACE(stretches ? "quiet frames in one go" : "a frame a call");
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
    QVBattleTimers timers(clock);
    c.timers = &timers;
    c.baseFrame = clock.ReadNow().frame;
    c.baseTime = clock.ReadNow().time;
    for (const auto& script : GetParam().scripts) sequences.Start(AsSequence(&c, &script));
    for (int i = 0; i < 200 && c.log.size() < Total(); ++i) {
      if (stretches)
        clock.RunFrames(1.0 / 30, c.baseTime + 60);
      else
        clock.RunFrame(1.0 / 30);
    }
    EXPECT_EQ(c.log, routines);
    EXPECT_EQ(sequences.RunningCount(), 0u);
    EXPECT_EQ(clock.PendingCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleSequenceOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Stopped where it stands: nothing of it runs again, its child runs on and
// the clock keeps nothing of it.
TEST(BattleSequences, AStoppedSequenceRunsNoMoreAndItsChildRunsOn) {
  QVBattleClock clock;
  QVBattleSequences sequences(clock);
  std::vector<std::string> log{};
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

// A stop by name reaches the runs under that name now, whichever runs under
// it came and went before, and only its owner's.
TEST(BattleSequences, AStopByNameFindsTheRunsUnderItNow) {
  QVBattleClock clock;
  QVBattleSequences sequences(clock);
  std::vector<std::string> log{};
  const int owner = 0, other = 0;
  auto after = [&](float seconds, std::string note) -> QVBattleSequence {
    co_await QVBattleSequence::Seconds(seconds);
    log.push_back(std::move(note));
  };
  sequences.Start(after(0.1f, "short"), &owner, "wave");
  sequences.Start(after(5.0f, "stopped"), &owner, "wave");
  clock.RunFrame(1.0 / 30);  // on to the short one's end
  ASSERT_EQ(log, std::vector<std::string>{"short"});
  sequences.Stop(&owner, "wave");
  sequences.Start(after(0.2f, "kept"), &owner, "wave");
  sequences.Stop(&other, "wave");
  sequences.Stop(&owner, "never started");
  for (int i = 0; i < 100 && sequences.RunningCount() > 0; ++i) clock.RunFrame(1.0 / 30);
  EXPECT_EQ(log, (std::vector<std::string>{"short", "kept"}));
  sequences.Start(after(0.2f, "third"), &owner, "wave");
  sequences.Stop(&owner, "wave");
  EXPECT_EQ(sequences.RunningCount(), 0u);
  EXPECT_EQ(clock.PendingCount(), 0u);
}

// A poll with nothing run since its last look would find the same: the clock
// takes it on to its next wait without asking its condition again, and asks
// once something has run. A timed call that sets the flag is seen at the
// poll's next look, each frame or on its seconds.
TEST(BattleSequences, AQuietPollIsNotAskedAgainUntilSomethingRuns) {
  struct Row {
    const char* label;
    float every;
    double seenAfter;  // seconds from the start
    int asks;          // times its condition was asked
  };
  // The flag is set 2.05 s on, at 10 frames a second. Each frame: asked at
  // its start and first look, then in the frame of the call (2.1 s), which
  // runs before the looks. Every 0.5 s: its looks at 0.5 s, then 0.6 s (the
  // pass of the next frame) + 0.5 s and so on: asked at 0.5 s and 2.3 s.
  for (const Row& row : {Row{"each frame", 0.0f, 2.1, 3}, Row{"every half second", 0.5f, 2.3, 2}}) {
    SCOPED_TRACE(row.label);
    QVBattleClock clock;
    QVBattleSequences sequences(clock);
    bool flag = false;
    int asks = 0;
    double seenAt = -1;
    auto waiter = [&]() -> QVBattleSequence {
      auto ready = [&] {
        ++asks;
        return flag;
      };
      if (row.every > 0)
        co_await QVBattleSequence::PollUntilEvery(row.every, ready);
      else
        co_await QVBattleSequence::PollUntil(ready);
      seenAt = clock.ReadNow().time;
    };
    const double start = clock.ReadNow().time;
    sequences.Start(waiter());
    clock.Post(QVBattlePhase::Timed, 2.05f, 0, [&] { flag = true; });
    for (int i = 0; i < 100 && seenAt < 0; ++i) clock.RunFrame(0.1);
    EXPECT_NEAR(seenAt - start, row.seenAfter, 1e-6);
    EXPECT_EQ(asks, row.asks);
  }
}

// Polls whose conditions are all that fall due in a frame are asked before
// its phases. The first found to hold runs in its turn without being asked
// again, and a look after it in that frame sees what its step did; a look
// found false before it is not asked again in the frame. A condition that
// throws when asked ahead throws from its own turn, once.
TEST(BattleSequences, LooksAskedAheadOfTheirFrameKeepTheirTurns) {
  struct Row {
    const char* label;
    bool aFirst;             // A's poll is listed before B's
    int asksA, asksB;        // times each condition was asked in all
    std::vector<int> seenAt;  // the frames (from the nudge) A and B went on in
  };
  for (const Row& row : {Row{"the one that holds first", true, 3, 3, {0, 0}},
                         Row{"the one that holds second", false, 3, 4, {0, 1}}}) {
    SCOPED_TRACE(row.label);
    QVBattleClock clock;
    QVBattleSequences sequences(clock);
    bool a = false, b = false;
    int asksA = 0, asksB = 0, frame = 0;
    std::vector<int> seenAt;
    // A's step makes B's condition hold.
    auto pollA = [&]() -> QVBattleSequence {
      co_await QVBattleSequence::PollUntil([&] { return ++asksA, a; });
      seenAt.push_back(frame);
      b = true;
    };
    auto pollB = [&]() -> QVBattleSequence {
      co_await QVBattleSequence::PollUntil([&] { return ++asksB, b; });
      seenAt.push_back(frame);
    };
    if (row.aFirst) {
      sequences.Start(pollA());
      sequences.Start(pollB());
    } else {
      sequences.Start(pollB());
      sequences.Start(pollA());
    }
    // Each looked when it began and in its first frame; nothing new since:
    // not asked again.
    for (int i = 0; i < 5; ++i) clock.RunFrame(0.1);
    EXPECT_EQ(asksA, 2);
    EXPECT_EQ(asksB, 2);
    // Set from outside the clock, which is told.
    a = true;
    clock.NoteActivity();
    for (frame = 0; frame < 5 && seenAt.size() < 2; ++frame) clock.RunFrame(0.1);
    EXPECT_EQ(seenAt, row.seenAt);
    EXPECT_EQ(asksA, row.asksA);
    EXPECT_EQ(asksB, row.asksB);
    EXPECT_EQ(sequences.RunningCount(), 0u);
    EXPECT_EQ(clock.PendingCount(), 0u);
  }
  {
    SCOPED_TRACE("a condition that throws");
    QVBattleClock clock;
    QVBattleSequences sequences(clock);
    bool broken = false;
    int asks = 0;
    auto poll = [&]() -> QVBattleSequence {
      co_await QVBattleSequence::PollUntil([&] {
        ++asks;
        if (broken) throw std::runtime_error("bad look");
        return false;
      });
    };
    sequences.Start(poll());
    clock.RunFrame(0.1);
    broken = true;
    clock.NoteActivity();
    EXPECT_THROW(clock.RunFrame(0.1), std::runtime_error);
    EXPECT_EQ(sequences.RunningCount(), 0u);
    EXPECT_EQ(clock.PendingCount(), 0u);
    EXPECT_EQ(asks, 4);  // when it began, in its first frame, ahead of the frame, in its turn
    clock.RunFrame(0.1);
    EXPECT_EQ(asks, 4);
  }
}

}  // namespace

namespace {

// A step that throws ends its sequence there; the throw reaches whoever
// stepped it and the waiting parent goes on.
TEST(BattleSequences, AThrowEndsTheSequenceAndReachesItsStepper) {
  QVBattleClock clock;
  QVBattleSequences sequences(clock);
  std::vector<std::string> log{};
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

namespace {

// Carried timers cancel with their engine calls and end with their host.
TEST(BattleTimers, CarriedCallsGoWithTheirEngineCallsAndTheirHost) {
  engine::Engine::Reset();
  engine::Application::set_targetFrameRate(30);
  std::vector<std::string> log{};
  const QVEngineBattleClock engineTime;
  QVBattleClock clock;
  clock.SetSource(&engineTime);
  {
    engine::GameObject* root = engine::GameObject::Create("Timers");
    auto* host = root->AddComponent<TimerHost>();
    QVEngineBattleTimers timers(*host, &TimerHost::FireBattleTimer, clock);
    host->timers = &timers;
    timers->After("gone", 0.1f, [&] { log.push_back("gone"); });
    timers->After("kept", 0.1f, [&] { log.push_back("kept"); });
    timers->Cancel("gone");
    EXPECT_FALSE(host->IsInvoking("gone"));
    EXPECT_TRUE(host->IsInvoking("kept"));
    for (int i = 0; i < 10; ++i) engine::Engine::RunFrame();
    EXPECT_EQ(log, std::vector<std::string>{"kept"});

    timers->After("late", 0.1f, [&] { log.push_back("late"); });
    engine::Destroy(root);
    for (int i = 0; i < 10; ++i) engine::Engine::RunFrame();
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
  }
  EXPECT_EQ(clock.PendingCount(), 0u);
  engine::Engine::Reset();
}

}  // namespace
