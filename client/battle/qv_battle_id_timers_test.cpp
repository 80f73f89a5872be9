// The battle's timers kept by id: headless, on the battle clock alone, they
// fire in the same frames and order as the timer manager fires them shown.

#include "client/battle/qv_battle_id_timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/qv_battle_clock_engine.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"

namespace {

using Id = QVTimerID;

// What fired, in which frame from the start.
struct Fired {
  std::vector<std::string> log;
  int baseFrame = 0;
  void Note(const char* what, int frame) { log.push_back(std::string(what) + "@" + std::to_string(frame - baseFrame)); }
};

Fired* g_fired = nullptr;
int (*g_frame)() = nullptr;
void TurnEndCheck() { g_fired->Note("turn end check", g_frame()); }

// Timers that replace each other by id and are started from a firing one.
void StartTimers() {
  QVBattleIdTimers::Start(Id::E_CHECK_IF_TURN_END, 0.5f, TurnEndCheck);
  QVBattleIdTimers::Start(Id::E_DELAY_SKIP_THIS_TURN, 0.2f, [] {
    g_fired->Note("skip", g_frame());
    // Replaces the running check; and one of no delay, counted in this pass.
    QVBattleIdTimers::Start(Id::E_CHECK_IF_TURN_END, 0.35f, TurnEndCheck);
    QVBattleIdTimers::Start(Id::E_STOP_ACTIVEEFFECT, 0, [] {
      g_fired->Note("effect off", g_frame());
      // Takes the place of the fired skip; half a second of frame steps.
      QVBattleIdTimers::Start(Id::E_DELAY_SKIP_THIS_TURN, 0.5f, [] { g_fired->Note("skip again", g_frame()); });
    });
  });
}

class BattleIdTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Application::set_targetFrameRate(30);
    g_fired = &fired_;
  }
  void TearDown() override {
    engine::Engine::Reset();
    QVEngineBattleClock::SetHeadless(false);
    g_fired = nullptr;
  }
  Fired fired_;
};

TEST_F(BattleIdTimers, HeadlessFireInTheFramesAndOrderOfTheTimerManager) {
  // Shown: the timer manager's.
  engine::GameObject::Create("TimerMgr")->AddComponent<QVTimerMgr>();
  engine::Engine::RunFrame();
  g_frame = [] { return engine::Time::frameCount(); };
  fired_.baseFrame = engine::Time::frameCount();
  StartTimers();
  for (int i = 0; i < 60 && fired_.log.size() < 4; ++i) engine::Engine::RunFrame();
  const std::vector<std::string> shown = fired_.log;
  // The manager counts one started in its pass in that pass (a frame's step
  // each, 0.2 s = 6 frames); a replaced check counts from its restart.
  ASSERT_EQ(shown, (std::vector<std::string>{"skip@6", "effect off@6", "turn end check@17", "skip again@21"}));

  // Headless: the battle clock's alone, from a frame of its own.
  engine::Engine::Reset();
  QVEngineBattleClock::SetHeadless(true);
  QVBattleClock& clock = QVEngineBattleClock::Clock();
  clock.RunFrame(1.0 / 30);
  g_frame = [] { return QVEngineBattleClock::FrameCount(); };
  fired_ = {};
  fired_.baseFrame = QVEngineBattleClock::FrameCount();
  const std::uint64_t engineFrames = engine::Engine::Counters().frames;
  StartTimers();
  for (int i = 0; i < 60 && fired_.log.size() < 4; ++i) clock.RunFrame(1.0 / 30);
  EXPECT_EQ(fired_.log, shown);
  EXPECT_EQ(engine::Engine::Counters().frames, engineFrames);
  // Nothing left running: the clock goes quiet.
  EXPECT_EQ(clock.PendingCount(), 0u);
}

}  // namespace
