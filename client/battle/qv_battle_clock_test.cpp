// The battle clock, run by itself, orders a battle's events as the engine's
// frame pump orders the engine objects they stand for: the same scripts of
// starts, timed calls, routines and delayed destroys (some posting more as
// they run) give the same frames, times and order both ways.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/qv_battle_clock_engine.h"
#include "client/battle/qv_battle_timers_engine.h"
#include "client/battle/rules/qv_battle_clock.h"
#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scheduler.h"

namespace {

using P = QVBattlePhase;

// One scripted event and, as a tree, the events it posts when it runs. Runs uses the address of an
// Op as its map key and keeps pointers to it in probes and calls, so a script must stay in place,
// uncopied, until its run is over.
struct Op {
  Op(const char* n, P p, float d = 0, std::vector<Op> t = {}) : name(n), phase(p), delay(d), then(std::move(t)) {}
  const char* name;
  P phase;
  float delay;
  std::vector<Op> then;  // posted as it runs
  // A routine's next wait: the same routine waits again, in its own place.
  bool again = false;
};

// The next wait of the routine that ran `op`.
Op Again(const char* name, float delay, std::vector<Op> then = {}) {
  Op op(name, P::Routines, delay, std::move(then));
  op.again = true;
  return op;
}

struct Case {
  const char* label;
  std::vector<Op> ops;
};

// GoogleTest finds this by its name and prints the label in failure messages instead of the raw
// bytes of the case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class Runs;

// Logs and posts what follows, in the engine's hooks.
class StartProbe : public engine::Component {
 public:
  Runs* runs = nullptr;
  const Op* op = nullptr;

 protected:
  void Start() override;
};

// Stands for a timed call: PostOnEngine invokes Fire after the op's delay.
class TimedProbe : public engine::Component {
 public:
  Runs* runs = nullptr;
  const Op* op = nullptr;
  void Fire();
};

class DestroyProbe : public engine::Component {
 public:
  Runs* runs = nullptr;
  const Op* op = nullptr;
  // Set only when the script asks for the destroy, so an OnDestroy that comes from a teardown logs
  // nothing.
  bool armed = false;

 protected:
  void OnDestroy() override;
};

class RoutineHost : public engine::Component {};

// Plays one script and logs each event as it runs. The test makes two of these, one driven by
// engine probes and one by the clock, and compares their logs. Frames and times are logged
// relative to a base, so each side needs the base of its own start.
class Runs {
 public:
  Runs(int baseFrame, double baseTime) : baseFrame_(baseFrame), baseTime_(baseTime) {}
  void SetBase(int baseFrame, double baseTime) {
    baseFrame_ = baseFrame;
    baseTime_ = baseTime;
  }

  // ---- on the engine ----
  void Prepare(engine::GameObject* root, RoutineHost* host, const std::vector<Op>& ops) {
    root_ = root;
    host_ = host;
    // Timed and destroy probes are made here, before the run, so that posting one later only
    // schedules or arms an object that already exists. Start probes can't be made early, because
    // adding one is what causes its Start.
    for (const Op& op : ops) {
      if (op.phase == P::Timed) {
        auto* p = root->AddComponent<TimedProbe>();
        p->runs = this;
        p->op = &op;
        timed_[&op] = p;
      } else if (op.phase == P::EndOfFrame) {
        auto* p = engine::GameObject::Create(op.name, root)->AddComponent<DestroyProbe>();
        p->runs = this;
        p->op = &op;
        destroys_[&op] = p;
      }
      // Nested ops need their probes as well, since PostOnEngine looks them up by address when the
      // parent runs.
      Prepare(root, host, op.then);
    }
  }
  void PostOnEngine(const Op& op) {
    switch (op.phase) {
      case P::Start: {
        auto* p = root_->AddComponent<StartProbe>();
        p->runs = this;
        p->op = &op;
        break;
      }
      case P::Timed:
        timed_[&op]->Invoke("Fire", &TimedProbe::Fire, op.delay);
        break;
      case P::Routines:
        // The lambda captures nothing and takes its values as parameters, which are copied into
        // the coroutine's frame. Captures would live in the temporary closure and be gone by the
        // first resume.
        host_->StartCoroutine([](Runs* r, const Op* o) -> engine::Routine {
          // One coroutine serves an op and its chain of further waits, so the host lists it once
          // and it keeps its place among the other routines.
          while (o) {
            co_await engine::WaitForSeconds(o->delay);
            r->RanOnEngine(*o);
            o = NextWait(*o);
          }
        }(this, &op));
        break;
      case P::EndOfFrame:
        destroys_[&op]->armed = true;
        engine::Destroy(destroys_[&op], op.delay);
        break;
      default:
        FAIL() << "no engine probe for this phase";
    }
  }
  void RanOnEngine(const Op& op) {
    Note(engine::Time::frameCount(), engine::Time::timeAsDouble(), op);
    // The event is logged before its followers are posted. An op marked again is left out because
    // the running coroutine picks it up through NextWait; posting it here as well would run it
    // twice.
    for (const Op& next : op.then)
      if (!next.again) PostOnEngine(next);
  }
  // Gives the first follower marked again, so a routine has at most one next wait; null ends its
  // loop.
  static const Op* NextWait(const Op& op) {
    for (const Op& next : op.then)
      if (next.again) return &next;
    return nullptr;
  }

  // ---- on the clock ----
  void PostOnClock(QVBattleClock& clock, const Op& op, std::uint64_t listing = 0) {
    // Zero asks for a new listing, the clock's counterpart of a newly started coroutine. The
    // callback captures the listing after this line, so a follower marked again is posted under
    // the same one and keeps the routine's place.
    if (!listing) listing = clock.NewListing();
    clock.Post(op.phase, op.delay, listing, [this, &clock, &op, listing] {
      Note(clock.ReadNow().frame, clock.ReadNow().time, op);
      for (const Op& next : op.then) PostOnClock(clock, next, next.again ? listing : 0);
    });
  }

  std::vector<std::string> log;

 private:
  void Note(int frame, double time, const Op& op) {
    // With a base of frame 10, an event in frame 12 is logged as frame 2. Nine decimals let the
    // text comparison catch very small differences in time.
    log.push_back(fmt::format("{} frame {} at {:.9f}", op.name, frame - baseFrame_, time - baseTime_));
  }

  int baseFrame_;
  double baseTime_;
  engine::GameObject* root_ = nullptr;
  RoutineHost* host_ = nullptr;
  std::map<const Op*, TimedProbe*> timed_;
  std::map<const Op*, DestroyProbe*> destroys_;
};

void StartProbe::Start() { runs->RanOnEngine(*op); }
void TimedProbe::Fire() { runs->RanOnEngine(*op); }
void DestroyProbe::OnDestroy() {
  if (armed) runs->RanOnEngine(*op);
}

// Counts nested ops too, as each one logs a line: the case of one frame's phases has 4 ops at the
// top and 3 under s, so 7.
std::size_t CountOps(const std::vector<Op>& ops) {
  std::size_t n = 0;
  for (const Op& op : ops) n += 1 + CountOps(op.then);
  return n;
}

// In the case of the routine that waits again, three waits fall due together at 0.375: 0.125 +
// 0.25 for the first, and 0.0625 + 0.3125 for both third and fourth. These delays are exact in
// binary, so the sums are equal and the listing order is what gets tested.
const Case kCases[] = {
    {"starts in posting order, the next frame", {{"a", P::Start}, {"b", P::Start}}},
    {"timed calls earliest first, then by posting",
     {{"late", P::Timed, 0.5f}, {"first", P::Timed, 0.2f}, {"second", P::Timed, 0.2f}}},
    {"routines of one frame in listing order",
     {{"x", P::Routines, 0.1f}, {"y", P::Routines, 0.1f}, {"z", P::Routines, 0.05f}, {"w", P::Routines, 0.11f}}},
    {"one frame's phases: start, timed, routines, destroys",
     {{"d", P::EndOfFrame, 0.1f}, {"r", P::Routines, 0.1f}, {"t", P::Timed, 0.1f},
      {"s", P::Start, 0, {{"s.r", P::Routines, 0}, {"s.t", P::Timed, 0}, {"s.d", P::EndOfFrame, 0}}}}},
    {"an idle clock jumps to the next due event",
     {{"far", P::Routines, 2.5f, {{"farther", P::Timed, 4.0f, {{"gone", P::EndOfFrame, 1.25f}}}}}}},
    {"posted in a phase waits for the next frame, a destroy for the frame's end",
     {{"t", P::Timed, 0, {{"t2", P::Timed, 0}}},
      {"r", P::Routines, 0, {{"r2", P::Routines, 0}, {"r.d", P::EndOfFrame, 0, {{"r.d2", P::EndOfFrame, 0}}}}}}},
    {"a routine started later runs later in its frame",
     {{"early", P::Routines, 0.3f}, {"kick", P::Timed, 0.1f, {{"later", P::Routines, 0.2f}}}}},
    {"a routine waiting again keeps its place ahead of one started after it",
     {{"first", P::Routines, 0.125f, {Again("first again", 0.25f)}},
      {"second", P::Routines, 0.0625f, {{"third", P::Routines, 0.3125f}}},
      {"kick", P::Timed, 0.0625f, {{"fourth", P::Routines, 0.3125f}}}}},
    {"a start posted by a start runs a frame on",
     {{"s", P::Start, 0, {{"s2", P::Start, 0, {{"s3", P::Routines, 0.02f}}}}}}},
};

// The engine's state is global, so it is reset on both sides of each case. The rate of 30 has to
// match the step of 1.0 / 30 given to the clock.
class BattleClockOrder : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Application::set_targetFrameRate(30);
  }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_P(BattleClockOrder, SameFramesTimesAndOrderAsTheFramePump) {
  const Case& c = GetParam();
  const std::size_t total = CountOps(c.ops);

  // The engine objects.
  engine::GameObject* root = engine::GameObject::Create("Probes");
  auto* host = root->AddComponent<RoutineHost>();
  Runs onEngine(0, 0);
  onEngine.Prepare(root, host, c.ops);
  engine::Engine::RunFrame();  // the probes start
  // Read after the warm-up frame, so that frame 0 of the log is the one in which the script is
  // posted.
  const int baseFrame = engine::Time::frameCount();
  const double baseTime = engine::Time::timeAsDouble();
  onEngine.SetBase(baseFrame, baseTime);
  for (const Op& op : c.ops) onEngine.PostOnEngine(op);
  // The limit of 400 turns an event that never runs into a failed size check instead of an endless
  // loop.
  for (int i = 0; i < 400 && onEngine.log.size() < total; ++i) engine::Engine::RunFrame();

  // The clock by itself, from the same frame and time.
  QVBattleClock clock;
  // Starting from the engine's own frame and time makes both sides add the delays to the same
  // base, so rounding can't make the logs differ.
  clock.RunFrameAt(baseFrame, baseTime);
  Runs onClock(baseFrame, baseTime);
  for (const Op& op : c.ops) onClock.PostOnClock(clock, op);
  const double step = 1.0 / 30;
  for (int i = 0; i < 400 && onClock.log.size() < total; ++i) clock.RunFrame(step);

  ASSERT_EQ(onEngine.log.size(), total);
  EXPECT_EQ(onClock.log, onEngine.log);
  EXPECT_EQ(clock.PendingCount(), 0u);
}

// Test names may hold only letters, digits and underscores, so the index is used and not the
// label; the first case is Case0.
INSTANTIATE_TEST_SUITE_P(Cases, BattleClockOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace

#include "client/battle/rules/qv_battle_updater.h"

namespace {

// Updaters parked and woken by each other's steps: the clock's take the
// same frames and order as the engine's components' Update. At updater
// `who`'s `step`-th step, `target` is parked (or woken).
struct ParkOp {
  int who;
  int step;
  int target;
  bool park;
};

// The same script drives both sides through two hooks, setParked and frame, which must be set
// before the first Stepped.
class UpdaterScript {
 public:
  explicit UpdaterScript(std::vector<ParkOp> ops) : ops_(std::move(ops)) {}
  std::function<void(int, bool)> setParked;
  std::function<int()> frame;
  std::vector<std::string> log;
  void Stepped(int who) {
    // The map starts each count at 0, so an updater's first step is number 1.
    const int step = ++steps_[who];
    log.push_back(fmt::format("{} frame {}", static_cast<char>('A' + who), frame()));
    for (const ParkOp& op : ops_)
      if (op.who == who && op.step == step) setParked(op.target, op.park);
  }

 private:
  std::vector<ParkOp> ops_;
  std::map<int, int> steps_;
};

class UpdateProbe : public engine::Component {
 public:
  UpdaterScript* script = nullptr;
  int who = 0;
  bool armed = false;

 protected:
  void Update() override {
    if (armed) script->Stepped(who);
  }
};

TEST(BattleUpdaters, ParkedAndWokenByEachOtherLikeTheEnginesUpdaters) {
  // A wakes B (later: this walk) and parks C (later: skipped); B wakes C and
  // A (earlier: next frame) and parks itself; C parks itself.
  const std::vector<ParkOp> ops = {{0, 2, 2, true}, {0, 3, 1, false}, {0, 3, 0, true}, {1, 1, 2, false},
                                   {1, 2, 0, false}, {1, 2, 1, true},  {2, 3, 2, true}, {0, 5, 1, false}};
  // Only B starts parked. Traced through the ops, frame 1 steps A and C, frame 2 A alone, frame 3
  // A, B and C, frame 4 B and C, frame 5 A alone, and frames 6 to 8 A and B.
  const bool parkedAtFirst[] = {false, true, false};
  engine::Engine::Reset();
  engine::Application::set_targetFrameRate(30);

  UpdaterScript onEngine(ops);
  engine::GameObject* root = engine::GameObject::Create("Updaters");
  std::vector<UpdateProbe*> probes;
  for (int i = 0; i < 3; ++i) {
    auto* p = root->AddComponent<UpdateProbe>();
    p->script = &onEngine;
    p->who = i;
    p->SetUpdatePaused(parkedAtFirst[i]);
    probes.push_back(p);
  }
  // The probes are still unarmed in this frame; a step now would call the script's empty frame
  // hook and throw.
  engine::Engine::RunFrame();
  const int baseFrame = engine::Time::frameCount();
  const double baseTime = engine::Time::timeAsDouble();
  onEngine.frame = [&] { return engine::Time::frameCount() - baseFrame; };
  onEngine.setParked = [&](int i, bool parked) { probes[i]->SetUpdatePaused(parked); };
  for (UpdateProbe* p : probes) p->armed = true;
  for (int i = 0; i < 8; ++i) engine::Engine::RunFrame();
  engine::Engine::Reset();

  QVBattleClock clock;
  clock.RunFrameAt(baseFrame, baseTime);
  UpdaterScript onClock(ops);
  std::vector<std::unique_ptr<QVBattleUpdater>> updaters;
  for (int i = 0; i < 3; ++i) {
    // Made in the order A, B, C like the components, since the script depends on who comes earlier
    // in the walk. The index is captured by value because i changes with each turn.
    updaters.push_back(std::make_unique<QVBattleUpdater>(clock, [&onClock, i] { onClock.Stepped(i); }));
    updaters.back()->SetParked(parkedAtFirst[i]);
  }
  onClock.frame = [&] { return clock.ReadNow().frame - baseFrame; };
  onClock.setParked = [&](int i, bool parked) { updaters[i]->SetParked(parked); };
  for (int i = 0; i < 8; ++i) clock.RunFrame(1.0 / 30);

  // Two empty logs would compare equal, so one is checked first.
  ASSERT_FALSE(onEngine.log.empty());
  EXPECT_EQ(onClock.log, onEngine.log);
}

// A step that throws reaches the clock's caller; the updater steps again in
// the next frame, as an engine component's Update does, until it is parked.
TEST(BattleUpdaters, AStepThatThrowsStepsAgainNextFrame) {
  QVBattleClock clock;
  int steps = 0;
  QVBattleUpdater updater(clock, [&] {
    if (++steps == 2) throw std::runtime_error("bad step");
  });
  clock.RunFrame(1.0 / 30);
  EXPECT_THROW(clock.RunFrame(1.0 / 30), std::runtime_error);
  clock.RunFrame(1.0 / 30);
  // The three steps are frame 1, the one that threw in frame 2, and frame 3.
  EXPECT_EQ(steps, 3);
  updater.SetParked(true);
  clock.RunFrame(1.0 / 30);
  EXPECT_EQ(steps, 3);
  // A parked updater leaves nothing waiting on the clock.
  EXPECT_EQ(clock.PendingCount(), 0u);
}

// A battle object's start, timed calls and destroys (of an object, of a
// component): through the engine's frames shown, on the battle clock alone
// headless, in the same frames, times and order.
class StatusProbe : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<std::string()> when;
  const char* name = "";

  void Begin() {
    QVEngineBattleClock::StartOnBattleClock(*this);
    // Show is posted before Hide but falls due after it, so the log also proves that timed calls
    // go by due time and not by posting.
    m_timers->After("Show", 0.5f, [this] { Note("shown"); });
    m_timers->After("Hide", 0.25f, [this] { Note("hidden"); });
  }

 protected:
  void Start() override { Note("started"); }
  void OnDestroy() override { Note("gone"); }

 private:
  void Note(const char* what) { log->push_back(std::string(name) + " " + what + " " + when()); }
  void FireBattleTimer() { m_timers->FireNext(); }
  QVEngineBattleTimers m_timers{*this, &StatusProbe::FireBattleTimer};
};

// Plays one scene in either mode and returns its log. Only the step function and the mode differ,
// so a difference between two logs comes from the clock in use.
std::vector<std::string> RunStatusProbes(bool headless) {
  engine::Engine::Reset();
  engine::Application::set_targetFrameRate(30);
  QVEngineBattleClock::SetHeadless(headless);
  std::vector<std::string> log;
  QVBattleClock& clock = QVEngineBattleClock::Clock();
  const auto step = [&] {
    if (headless)
      clock.RunFrame(1.0 / 30);
    else
      engine::Engine::RunFrame();
  };
  step();
  const int baseFrame = QVEngineBattleClock::FrameCount();
  const double baseTime = QVEngineBattleClock::Time();
  const auto when = [&] {
    return fmt::format("frame {} at {:.3f}", QVEngineBattleClock::FrameCount() - baseFrame,
                       QVEngineBattleClock::Time() - baseTime);
  };
  engine::GameObject* kept = engine::GameObject::Create("Kept");
  engine::GameObject* dropped = engine::GameObject::Create("Dropped");
  engine::GameObject* early = engine::GameObject::Create("Early");
  for (engine::GameObject* object : {kept, dropped, early}) {
    auto* probe = object->AddComponent<StatusProbe>();
    probe->log = &log;
    probe->when = when;
    probe->name = object->name().c_str();
    probe->Begin();
  }
  // One goes before its start, one before its show (with its calls), the
  // other's component after it.
  engine::DestroyImmediate(early);
  // At 0.3 the object has passed its Hide at 0.25 but not its Show at 0.5.
  QVEngineBattleClock::Destroy(dropped, 0.3f);
  QVEngineBattleClock::Destroy(kept->GetComponent<StatusProbe>(), 0.75f);
  const std::uint64_t frames = engine::Engine::Counters().frames;
  // Eight lines are expected: one from Early, three from Dropped and four from Kept.
  for (int i = 0; i < 200 && log.size() < 8; ++i) step();
  if (headless) {
    // Headless, the scene must finish without a single engine frame.
    EXPECT_EQ(engine::Engine::Counters().frames, frames);
    EXPECT_EQ(clock.PendingCount(), 0u);
  }
  // Done while log and the values behind when still exist, as a probe destroyed here would write
  // through them.
  engine::Engine::Reset();
  QVEngineBattleClock::SetHeadless(false);
  return log;
}

TEST(HeadlessBattle, ABattleObjectsStartTimedCallsAndDestroysAsTheFramePumpRunsThem) {
  // The shown run is checked against fixed lines first, so the two modes can't pass by being wrong
  // in the same way. Frame 2 is at 0.250 because idle time is skipped.
  const std::vector<std::string> shown = RunStatusProbes(false);
  // The early one never starts; the dropped one's show never runs: its
  // calls go with it.
  ASSERT_EQ(shown, (std::vector<std::string>{"Early gone frame 0 at 0.000", "Kept started frame 1 at 0.033",
                                             "Dropped started frame 1 at 0.033", "Kept hidden frame 2 at 0.250",
                                             "Dropped hidden frame 2 at 0.250", "Dropped gone frame 3 at 0.300",
                                             "Kept shown frame 4 at 0.500", "Kept gone frame 5 at 0.750"}));
  EXPECT_EQ(RunStatusProbes(true), shown);
}

}  // namespace
