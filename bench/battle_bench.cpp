// Whole battles per second on one core: the sample 3-against-3 PvE battle
// (three player creatures against a level of three enemy waves), auto play
// on both sides, played headless on the virtual clock from set-up to the
// result. Side by side: no animation clips (the rules and the frame pump
// alone) and the short clips of the faster pacing profile.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/battle_run/battle_run.h"
#include "platform/engine/log.h"

namespace {

void RunBattles(benchmark::State& state, float clipSeconds) {
  engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
  if (!battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)) {
    state.SkipWithError("sample tables not readable");
    return;
  }
  battle_sim::Options options;
  options.transcript = false;
  options.clipSeconds = clipSeconds;
  std::int64_t turns = 0;
  std::int64_t seed = 1;
  for (auto _ : state) {
    options.seed = seed++;
    const battle_sim::Result result = battle_sim::Run(options);
    if (!result.finished) {
      state.SkipWithError("a battle did not end");
      break;
    }
    turns += result.turns;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["turns_per_battle"] =
      benchmark::Counter(static_cast<double>(turns) / static_cast<double>(std::max<std::int64_t>(1, state.iterations())));
  engine::Debug::SetSink(nullptr);
}

void BM_Battle3v3_NoClips(benchmark::State& state) { RunBattles(state, 0.0f); }
void BM_Battle3v3_ShortClips(benchmark::State& state) { RunBattles(state, 0.25f); }

}  // namespace

BENCHMARK(BM_Battle3v3_NoClips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Battle3v3_ShortClips)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
