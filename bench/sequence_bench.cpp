// Battle sequences side by side: the same flows carried by engine routines
// on the frame pump, and driven by the battle clock alone. Each flow steps
// as a battle's do: a frame, a wait of game seconds, a look each frame at a
// flag that a timed call sets a few frames on. The counters give the steps
// run and the heap allocations, per step.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/heap_count.h"
#include "client/battle/qv_battle_sequence_engine.h"
#include "client/battle/rules/qv_battle_clock.h"
#include "client/battle/rules/qv_battle_sequence.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"

const bool bench_heap::kCountBytes = false;

namespace {

constexpr int kFlows = 24;
constexpr int kRounds = 20;
constexpr double kFrame = 1.0 / 30;

struct Flags {
  std::vector<int> raised = std::vector<int>(kFlows, 0);
  long steps = 0;
};

QVBattleSequence Flow(Flags& flags, int i) {
  for (int round = 0; round < kRounds; ++round) {
    ++flags.steps;
    co_await QVBattleSequence::NextFrame();
    ++flags.steps;
    co_await QVBattleSequence::Seconds(0.1f + 0.01f * static_cast<float>(i % 5));
    ++flags.steps;
    const int want = round + 1;
    co_await QVBattleSequence::PollUntil([&flags, i, want] { return flags.raised[i] >= want; });
  }
}

class FlowHost final : public engine::Component {};

// What raises the flags: every flow's flag, every fourth frame.
bool RaiseEveryFourth(Flags& flags, int frame) {
  if (frame % 4 != 0) return false;
  for (int& f : flags.raised) ++f;
  return true;
}

void Report(benchmark::State& state, long steps, std::int64_t allocations) {
  const double n = static_cast<double>(std::max(1L, steps));
  state.SetItemsProcessed(steps);
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / n);
}

void BM_Sequences_EngineRoutines(benchmark::State& state) {
  long steps = 0;
  std::int64_t allocations = 0;
  for (auto _ : state) {
    engine::Engine::Reset();
    Flags flags;
    auto* host = engine::GameObject::Create("flows")->AddComponent<FlowHost>();
    const std::int64_t before = bench_heap::Allocations();
    for (int i = 0; i < kFlows; ++i) host->StartCoroutine(QVCarrySequence(Flow(flags, i)));
    for (int frame = 1; flags.steps < long{kFlows} * kRounds * 3 && frame < 100000; ++frame) {
      if (RaiseEveryFourth(flags, frame)) engine::Engine::NoteActivity();
      engine::Engine::RunFrame();
    }
    allocations += bench_heap::Allocations() - before;
    steps += flags.steps;
  }
  engine::Engine::Reset();
  Report(state, steps, allocations);
}

void BM_Sequences_BattleClock(benchmark::State& state) {
  long steps = 0;
  std::int64_t allocations = 0;
  for (auto _ : state) {
    QVBattleClock clock;
    Flags flags;
    const std::int64_t before = bench_heap::Allocations();
    {
      QVBattleSequences sequences(clock);
      for (int i = 0; i < kFlows; ++i) (void)sequences.Start(Flow(flags, i));
      for (int frame = 1; flags.steps < long{kFlows} * kRounds * 3 && frame < 100000; ++frame) {
        if (RaiseEveryFourth(flags, frame)) clock.NoteActivity();
        clock.RunFrame(kFrame);
      }
    }
    allocations += bench_heap::Allocations() - before;
    steps += flags.steps;
  }
  Report(state, steps, allocations);
}

}  // namespace

BENCHMARK(BM_Sequences_EngineRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sequences_BattleClock)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
