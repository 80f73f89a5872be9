#include "client/ui/qv_timer_mgr.h"

#include <stdexcept>

#include "client/ui/qv_ui_system_run.h"
#include "client/ui/ui_test_support.h"

namespace {

class TimerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::GameObject::Create("Timers")->AddComponent<QVTimerMgr>();
  }
};

TEST_F(TimerTest, StartingAnIdReplacesTheRunningTimerOfThatId) {
  std::vector<std::string> fired;
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [&] { fired.push_back("first"); });
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.2f, [&] { fired.push_back("second"); });
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_2, 0.5f, [&] { fired.push_back("other"); });
  engine::Engine::RunFor(0.15);
  EXPECT_TRUE(fired.empty());
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"second", "other"}));
  EXPECT_FALSE(QVTimerMgr::IsRunning(QVTimerID::E_UNKOWN_1));
}

TEST_F(TimerTest, RepeatingAndStoppedTimers) {
  int everyFrame = 0, everyHalf = 0;
  QVTimerMgr::StartTimer(QVTimerID::E_CHECK_IF_TURN_END, 0, [&] { ++everyFrame; }, true);
  QVTimerMgr::StartTimer(QVTimerID::E_LOAD_MAP_FINISHED, 0.5f, [&] { ++everyHalf; }, true);
  for (int i = 0; i < 10; ++i) engine::Engine::RunFrame();
  EXPECT_EQ(everyFrame, 10);
  engine::Engine::RunFor(2.05);  // the clock steps every frame while timers run
  EXPECT_EQ(everyHalf, 4);
  QVTimerMgr::StopTimer(QVTimerID::E_LOAD_MAP_FINISHED);
  engine::Engine::RunFor(2);
  EXPECT_EQ(everyHalf, 4);
}

TEST_F(TimerTest, AOneShotCallbackThatRestartsItsIdKeepsTheNewTimer) {
  int runs = 0;
  std::function<void()> again = [&] {
    if (++runs < 3) QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, again);
  };
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, again);
  engine::Engine::RunFor(1);
  EXPECT_EQ(runs, 3);
}

TEST_F(TimerTest, AOneShotCallbackThatThrowsFiresOnce) {
  int runs = 0;
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [&] {
    ++runs;
    throw std::runtime_error("callback failed");
  });
  engine::Engine::RunFor(1);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(QVTimerMgr::IsRunning(QVTimerID::E_UNKOWN_1));
}

// A repeating timer whose callback throws keeps its callback and its beat.
TEST_F(TimerTest, ARepeatingCallbackThatThrowsKeepsFiring) {
  int runs = 0;
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.25f, [&] {
    ++runs;
    throw std::runtime_error("callback failed");
  }, true);
  engine::Engine::RunFor(1.1);
  EXPECT_EQ(runs, 4);
  EXPECT_TRUE(QVTimerMgr::IsRunning(QVTimerID::E_UNKOWN_1));
  QVTimerMgr::StopTimer(QVTimerID::E_UNKOWN_1);
}

std::vector<std::string>* g_plainFired = nullptr;
void PlainTick() { g_plainFired->push_back("plain"); }
void PlainRestarts() {
  g_plainFired->push_back("restarts");
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, PlainTick);
}

// A plain function is a timer's callback like any other: it fires once, a
// later start of its id replaces it or is replaced by it, and it may start
// its own id again.
TEST_F(TimerTest, APlainFunctionTimerFiresOnceAndSharesItsId) {
  struct Case {
    const char* name;
    void (*start)();
    std::vector<std::string> fired;
  };
  const Case cases[] = {
      {"alone", [] { QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, PlainTick); }, {"plain"}},
      {"replaced by a callable",
       [] {
         QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, PlainTick);
         QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.2f, [] { g_plainFired->push_back("callable"); });
       },
       {"callable"}},
      {"replacing a callable",
       [] {
         QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [] { g_plainFired->push_back("callable"); });
         QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.2f, PlainTick);
       },
       {"plain"}},
      {"starting its id again", [] { QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, PlainRestarts); },
       {"restarts", "plain"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<std::string> fired;
    g_plainFired = &fired;
    c.start();
    EXPECT_TRUE(QVTimerMgr::IsRunning(QVTimerID::E_UNKOWN_1));
    engine::Engine::RunFor(1);
    EXPECT_EQ(fired, c.fired);
    EXPECT_FALSE(QVTimerMgr::IsRunning(QVTimerID::E_UNKOWN_1));
    g_plainFired = nullptr;
  }
}

// A callback may stop or replace the very timer running it; what it captured
// stays alive to its end (an ASan run would see a freed one).
TEST_F(TimerTest, ACallbackThatStopsOrReplacesItsOwnTimerRunsToItsEnd) {
  struct Case {
    const char* name;
    bool repeat;
    bool startAnother;  // of the same id, after stopping
    int runs;           // in one second, each 0.1 s
  };
  const Case cases[] = {{"repeating, stops itself", true, false, 1},
                        {"repeating, replaced by a one-shot", true, true, 2},
                        {"one-shot, stops itself", false, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int runs = 0;
    auto tail = std::make_shared<std::string>("still here");
    std::string seen;
    QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [&runs, &seen, &c, tail] {
      ++runs;
      QVTimerMgr::StopTimer(QVTimerID::E_UNKOWN_1);
      if (c.startAnother && runs == 1) QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [&runs] { ++runs; });
      seen = *tail;
    }, c.repeat);
    tail.reset();
    engine::Engine::RunFor(1);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(seen, "still here");
    EXPECT_FALSE(QVTimerMgr::IsRunning(QVTimerID::E_UNKOWN_1));
  }
}

// Timers that ran out are made again for later starts: each start gets its
// own delay, count and callback, and a run-out one holds nothing it captured.
TEST_F(TimerTest, ARunOutTimerLetsGoOfItsCallbackAndTheNextStartsAfresh) {
  std::vector<std::string> fired;
  auto token = std::make_shared<int>(0);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    fired.clear();
    QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [&fired, token] { fired.push_back("once"); });
    engine::Engine::RunFor(0.5);
    EXPECT_EQ(token.use_count(), 1);
    QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_2, 0.3f, [&] { fired.push_back("repeat"); }, true);
    engine::Engine::RunFor(0.2);
    EXPECT_EQ(fired, (std::vector<std::string>{"once"}));  // counted from its own start
    engine::Engine::RunFor(0.55);
    EXPECT_EQ(fired, (std::vector<std::string>{"once", "repeat", "repeat"}));
    EXPECT_TRUE(QVTimerMgr::IsRunning(QVTimerID::E_UNKOWN_2));
    QVTimerMgr::StopTimer(QVTimerID::E_UNKOWN_2);
  }
}

TEST_F(TimerTest, TimersRunOnGameTime) {
  int fired = 0;
  engine::Time::set_timeScale(0);
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [&] { ++fired; });
  engine::Engine::RunFor(1);
  EXPECT_EQ(fired, 0);
  engine::Time::set_timeScale(1);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(fired, 1);
}

// Has every frame run while on.
class EveryFrame : public engine::Component {
 public:
  void Awake() override { SetWantsEveryFrame(true); }
};

// A timer fires on the frame and clock value it fires on when every frame
// runs, bit for bit, while the frames in between need not run.
TEST_F(TimerTest, TimersFireOnTheFrameTheyWouldWithEveryFrameRun) {
  struct Case {
    const char* name;
    float delay;
    bool repeat;
  };
  const Case cases[] = {{"next frame", 0.01f, false}, {"a clip's length", 0.8f, false}, {"repeating", 0.25f, true}};
  struct Fired {
    std::vector<double> at;
    std::vector<int> in;
    std::uint64_t framesRun;
  };
  for (const Case& c : cases) {
    auto play = [&](bool everyFrame) {
      SetUp();
      if (everyFrame) engine::GameObject::Create("Busy")->AddComponent<EveryFrame>();
      engine::Engine::RunFrame();
      Fired fired;
      QVTimerMgr::StartTimer(QVTimerID::E_STOP_ACTIVEEFFECT, c.delay, [&] {
        fired.at.push_back(engine::Time::timeAsDouble());
        fired.in.push_back(engine::Time::frameCount());
      }, c.repeat);
      const std::uint64_t before = engine::Engine::Counters().frames;
      engine::Engine::RunFor(2.0);
      fired.framesRun = engine::Engine::Counters().frames - before;
      QVTimerMgr::StopTimer(QVTimerID::E_STOP_ACTIVEEFFECT);
      return fired;
    };
    const Fired every = play(true);
    const Fired free = play(false);
    ASSERT_FALSE(every.at.empty()) << c.name;
    EXPECT_EQ(free.at, every.at) << c.name;
    EXPECT_EQ(free.in, every.in) << c.name;
    EXPECT_LE(free.framesRun, every.framesRun) << c.name;
    if (c.delay > 0.5f) {
      EXPECT_LT(free.framesRun * 4, every.framesRun) << c.name;
    }
  }
}

// Starts a timer from its Update in the frame it is told to.
class StartsInUpdate : public engine::Component {
 public:
  int atFrame = -1;
  std::vector<int>* fired = nullptr;

 protected:
  void Awake() override { SetWantsEveryFrame(true); }
  void Update() override {
    if (engine::Time::frameCount() != atFrame) return;
    QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_2, 0, [this] { fired->push_back(engine::Time::frameCount()); });
  }
};

// A timer started by another component's Update is counted in that frame
// when the manager updates after it, else from the next frame; an idle
// manager keeps its place in the update order.
TEST(TimerFromAnUpdate, CountsFromTheFrameTheManagerUpdatesNext) {
  struct Case {
    const char* name;
    bool starterFirst;
    int firedIn;
  };
  const Case cases[] = {{"starter before the manager", true, 3}, {"starter after the manager", false, 4}};
  for (const Case& c : cases) {
    engine::Engine::Reset();
    std::vector<int> fired;
    StartsInUpdate* starter = nullptr;
    auto makeStarter = [&] {
      starter = engine::GameObject::Create("Starter")->AddComponent<StartsInUpdate>();
      starter->atFrame = 3;
      starter->fired = &fired;
    };
    if (c.starterFirst) makeStarter();
    engine::GameObject::Create("Timers")->AddComponent<QVTimerMgr>();
    if (!c.starterFirst) makeStarter();
    for (int i = 0; i < 6; ++i) engine::Engine::RunFrame();
    EXPECT_EQ(fired, std::vector<int>{c.firedIn}) << c.name;
  }
  engine::Engine::Reset();
}

TEST(TimerWithoutManager, LogsAndDoesNothing) {
  engine::Engine::Reset();
  engine::LogCapture log;
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [] {});
  QVTimerMgr::StopTimer(QVTimerID::E_UNKOWN_1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No timer manager"));
}

TEST_F(TimerTest, CountdownText) {
  QVUISystemRun* run = QVUISystemRun::Instance();
  const std::pair<int, const char*> cases[] = {
      {0, "00:00:00"}, {45, "00:00:45"}, {3599, "00:59:59"}, {3600, "01:00:00"}, {360000, "100:00:00"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(run->GetDJS(seconds), text) << seconds;
  EXPECT_EQ(run->GetDJS(-1), std::nullopt);
  EXPECT_EQ(run->m_AllHours, "100");
}

TEST_F(TimerTest, TheRunnerHoldsTheReplyGateWhileSwitchedOn) {
  QVUISystemRun* run = QVUISystemRun::Instance();
  EXPECT_TRUE(QVUISystem::Instance()->m_bResp);
  run->gameObject()->SetActive(false);
  EXPECT_FALSE(QVUISystem::Instance()->m_bResp);
  run->gameObject()->SetActive(true);
  EXPECT_TRUE(QVUISystem::Instance()->m_bResp);

  run->AddMegLister();
  events::Messenger::Broadcast<int>(QVMacro::CST_ACTIVITYMGR_DATA, 105);
  EXPECT_TRUE(run->m_bStar);
  run->AddMegListerBackAttack();
  events::Messenger::Broadcast<int>(QVMacro::CST_BACKATTACK_DATA, 202);
  EXPECT_EQ(run->m_BackAttack_1, 1);
  EXPECT_EQ(events::Messenger::ListenerCount(QVMacro::CST_BACKATTACK_DATA), 0u);
}

}  // namespace
