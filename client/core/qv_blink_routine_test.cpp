/*
 * Runs the blink loop under the engine's simulated time with a fixed random seed and checks what
 * its steps recorded. The std::function form and the callable form go through the same checks.
 * Engine and generator are global, so each test resets and seeds them before starting a routine.
 */
#include "client/core/qv_blink_routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine/engine.h"

namespace {

struct Host : engine::Component {};

// Filled by the steps through references, so it must outlive the RunFor call that drives the
// routine.
struct Watch {
  std::vector<double> closed, opened;
  int heldLooks = 0;
  bool holding = false;
};

// The times the eyes closed and opened over `seconds` of game time.
void RunBlink(engine::Routine routine, double seconds) {
  auto* host = engine::GameObject::Create("Blinker")->AddComponent<Host>();
  host->StartCoroutine(std::move(routine));
  engine::Engine::RunFor(seconds);
}

engine::Routine ByFunctions(Watch& w) {
  // The comma operator counts the look, then answers with `holding`.
  return QVBlinkRoutine([&w] { w.closed.push_back(engine::Time::timeAsDouble()); },
                        [&w] { w.opened.push_back(engine::Time::timeAsDouble()); },
                        [&w] { return ++w.heldLooks, w.holding; });
}

engine::Routine ByCallables(Watch& w) {
  return QVBlinkRoutineWith([&w] { w.closed.push_back(engine::Time::timeAsDouble()); },
                            [&w] { w.opened.push_back(engine::Time::timeAsDouble()); },
                            [&w] { return ++w.heldLooks, w.holding; });
}

TEST(QVBlinkRoutineTest, BothFormsBlinkAtTheSameSeededTimes) {
  std::vector<double> times[2];
  int form = 0;
  for (auto make : {ByFunctions, ByCallables}) {
    engine::Engine::Reset();
    engine::Random::InitState(11);
    Watch w;
    RunBlink(make(w), 20);
    // A round lasts at most 6.1 s, so the eyes close by about 6, 12.1 and 18.2 s, three times
    // within 20 s.
    ASSERT_GE(w.closed.size(), 3u) << form;
    // The run can end while the eyes are shut, leaving the last closing without its opening.
    ASSERT_GE(w.opened.size(), w.closed.size() - 1) << form;
    for (size_t i = 0; i < w.opened.size(); ++i) EXPECT_NEAR(w.opened[i] - w.closed[i], 0.1, 0.04) << form << " " << i;
    for (size_t i = 1; i < w.closed.size(); ++i) {
      EXPECT_GE(w.closed[i] - w.opened[i - 1], 3.0 - 0.04) << form << " " << i;
      EXPECT_LE(w.closed[i] - w.opened[i - 1], 6.0 + 0.04) << form << " " << i;
    }
    times[form++] = w.closed;
  }
  // Exact equality holds only if both forms draw the same waits in the same order.
  EXPECT_EQ(times[0], times[1]);
  engine::Engine::Reset();
}

TEST(QVBlinkRoutineTest, HeldWaitsFrameByFrameWithoutADraw) {
  for (auto make : {ByFunctions, ByCallables}) {
    engine::Engine::Reset();
    engine::Random::InitState(5);
    // Reads the seed's first value, then seeds again so the routine starts from the same state.
    const float first = engine::Random::value();
    engine::Random::InitState(5);
    Watch w;
    w.holding = true;
    RunBlink(make(w), 10);
    EXPECT_TRUE(w.closed.empty());
    EXPECT_GE(w.heldLooks, 1);
    EXPECT_EQ(engine::Random::value(), first);  // the generator was left alone
  }
  engine::Engine::Reset();
}

TEST(QVBlinkRoutineTest, EmptyStepsArePassedOver) {
  engine::Engine::Reset();
  engine::Random::InitState(3);
  int looks = 0;
  auto* host = engine::GameObject::Create("Blinker")->AddComponent<Host>();
  const engine::RoutineHandle counted = host->StartCoroutine(QVBlinkRoutine({}, {}, [&looks] { return ++looks, false; }));
  const engine::RoutineHandle bare = host->StartCoroutine(QVBlinkRoutine({}, {}));
  engine::Engine::RunFor(20);
  // `held` is asked once at the start of a round, so three looks mean two finished blinks.
  EXPECT_GE(looks, 3);  // came round again past both empty steps
  EXPECT_TRUE(counted.IsRunning());
  EXPECT_TRUE(bare.IsRunning());
  engine::Engine::Reset();
}

}  // namespace
