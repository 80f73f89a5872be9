// A component's named flows behave the same on the engine's frame pump and
// headless on the battle clock alone: the same frames and order for starts,
// stops by name and by keeping, a child outliving its stopped waiter, a kept
// flow set aside and rejoined, and a stop of all that takes the children too.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "client/battle/qv_battle_clock_engine.h"
#include "client/battle/qv_battle_flows.h"
#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace {

class FlowHost : public engine::Component {
 public:
  QVBattleFlows flows{*this};
};

struct Script {
  std::vector<std::string> log;
  int frame = 0;  // frames since the start
  bool flag = false;
  FlowHost* host = nullptr;
  FlowHost* other = nullptr;
  QVBattleFlows::Kept kept;

  void Note(const std::string& what) { log.push_back(fmt::format("{}:{}", frame, what)); }

  QVBattleSequence Ticker(std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
      Note(fmt::format("{}{}", name, i));
      co_await QVBattleSequence::NextFrame();
    }
    Note(fmt::format("{}-end", name));
  }
  QVBattleSequence Waiter(const char* name) {
    Note(fmt::format("{}-begins", name));
    co_await Ticker(fmt::format("{}-child", name), 4);
    Note(fmt::format("{}-after-child", name));
  }
  QVBattleSequence Keeper() {
    for (;;) {
      co_await QVBattleSequence::PollUntil([this] { return flag; });
      Note("kept-saw");
      flag = false;
    }
  }
  // Runs the scene's steps at their frames, itself a flow of another host.
  QVBattleSequence Director() {
    host->flows.Start("A", Ticker("a", 3));
    host->flows.Start("B", Waiter("b"));
    kept = host->flows.Start("K", Keeper());
    co_await QVBattleSequence::NextFrame();
    host->flows.Stop("B");  // its child runs on
    flag = true;
    co_await QVBattleSequence::NextFrame();
    co_await QVBattleSequence::NextFrame();
    Note(fmt::format("aside={}", host->flows.SetAside(kept)));
    flag = true;  // not seen while set aside
    co_await QVBattleSequence::Seconds(0.2f);
    Note(fmt::format("rejoin={}", host->flows.Rejoin(kept)));
    host->flows.Start("A", Ticker("a2", 2));
    co_await QVBattleSequence::NextFrame();
    co_await QVBattleSequence::NextFrame();
    host->flows.Start("C", Waiter("c"));
    co_await QVBattleSequence::NextFrame();
    host->flows.StopAll();  // the keeper and c with its child
    Note("stopped-all");
    co_await QVBattleSequence::Seconds(0.3f);
    Note("done");
  }
};

std::vector<std::string> Play(bool headless) {
  engine::Engine::Reset();
  engine::Application::set_targetFrameRate(30);
  QVEngineBattleClock::SetHeadless(headless);
  Script s;
  engine::GameObject* root = engine::GameObject::Create("Flows");
  s.host = root->AddComponent<FlowHost>();
  s.other = root->AddComponent<FlowHost>();
  if (!headless) engine::Engine::RunFrame();
  const std::uint64_t framesBefore = engine::Engine::Counters().frames;
  s.other->flows.Start("Director", s.Director());
  for (int i = 0; i < 60 && (s.log.empty() || s.log.back().find("done") == std::string::npos); ++i) {
    ++s.frame;
    if (headless)
      QVEngineBattleClock::Clock().RunFrame(1.0 / 30);
    else
      engine::Engine::RunFrame();
  }
  if (headless) {
    EXPECT_EQ(engine::Engine::Counters().frames, framesBefore) << "a headless flow ran an engine frame";
    engine::DestroyImmediate(root);
    EXPECT_EQ(QVEngineBattleClock::Sequences().RunningCount(), 0u);
    EXPECT_EQ(QVEngineBattleClock::Clock().PendingCount(), 0u);
    QVEngineBattleClock::SetHeadless(false);
  }
  engine::Engine::Reset();
  return s.log;
}

TEST(BattleFlows, HeadlessFlowsKeepTheFramesAndOrderOfTheEnginesRoutines) {
  const std::vector<std::string> engine = Play(false);
  ASSERT_FALSE(engine.empty());
  EXPECT_EQ(engine.back().substr(engine.back().find(':')), ":done");
  // The stopped waiter's child runs on, the set-aside keeper sees nothing
  // until it rejoins, and the stop of all ends c's child too.
  const auto has = [&](const std::string& what) {
    for (const std::string& line : engine)
      if (line.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("b-child-end"));
  EXPECT_FALSE(has("b-after-child"));
  EXPECT_TRUE(has("aside=true"));
  EXPECT_TRUE(has("rejoin=true"));
  EXPECT_FALSE(has("c-child3"));
  EXPECT_EQ(Play(true), engine);
}

// An inactive component starts no flow, headless as on the engine.
TEST(BattleFlows, AnInactiveComponentStartsNone) {
  for (const bool headless : {false, true}) {
    engine::Engine::Reset();
    QVEngineBattleClock::SetHeadless(headless);
    engine::LogCapture logs;
    engine::GameObject* root = engine::GameObject::Create("Asleep");
    auto* host = root->AddComponent<FlowHost>();
    root->SetActive(false);
    bool ran = false;
    auto flow = [&]() -> QVBattleSequence {
      ran = true;
      co_return;
    };
    host->flows.Start("F", flow());
    EXPECT_FALSE(ran) << "headless=" << headless;
    EXPECT_TRUE(logs.Contains("because the game object 'Asleep' is inactive")) << "headless=" << headless;
    QVEngineBattleClock::SetHeadless(false);
    engine::Engine::Reset();
  }
}

}  // namespace
