// Whole battles per second on one core: the sample 3-against-3 PvE battle
// (three player creatures against a level of three enemy waves), auto play
// on both sides, played headless on the virtual clock from set-up to the
// result. Side by side: no animation clips (the rules and the frame pump
// alone) and the short clips of the faster pacing profile, each at two frame
// rates of the pump.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/battle_run/battle_run.h"
#include "platform/engine/log.h"

namespace {

void RunBattles(benchmark::State& state, float clipSeconds, int frameRate) {
  engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
  if (!battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)) {
    state.SkipWithError("sample tables not readable");
    return;
  }
  battle_sim::Options options;
  options.transcript = false;
  options.clipSeconds = clipSeconds;
  options.frameRate = frameRate;
  std::int64_t turns = 0;
  double gameSeconds = 0;
  std::int64_t seed = 1;
  for (auto _ : state) {
    options.seed = seed++;
    const battle_sim::Result result = battle_sim::Run(options);
    if (!result.finished) {
      state.SkipWithError("a battle did not end");
      break;
    }
    turns += result.turns;
    gameSeconds += result.gameSeconds;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["turns_per_battle"] =
      benchmark::Counter(static_cast<double>(turns) / static_cast<double>(std::max<std::int64_t>(1, state.iterations())));
  state.counters["game_s_per_battle"] = benchmark::Counter(
      gameSeconds / static_cast<double>(std::max<std::int64_t>(1, state.iterations())));
  state.counters["turns_per_s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  engine::Debug::SetSink(nullptr);
}

void BM_Battle3v3_NoClips(benchmark::State& state) { RunBattles(state, 0.0f, static_cast<int>(state.range(0))); }
void BM_Battle3v3_ShortClips(benchmark::State& state) { RunBattles(state, 0.25f, static_cast<int>(state.range(0))); }

}  // namespace

// The argument is the pump's frame rate: 30 as the game runs, 10 for a
// headless run that needs no smooth frames.
BENCHMARK(BM_Battle3v3_NoClips)->Arg(30)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Battle3v3_ShortClips)->Arg(30)->Arg(10)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
