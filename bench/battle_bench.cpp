// Whole battles per second on one core: the sample 3-against-3 PvE battle
// (three player creatures against a level of three enemy waves), auto play
// on both sides, played headless on the virtual clock from set-up to the
// result. Side by side: no animation clips (the rules and the frame pump
// alone) and the short clips of the faster pacing profile, each at two frame
// rates of the pump; and the default pacing (0.8 s clips) at 30 frames per
// second, the game's own, with the live allocations left after 10,000
// battles in one process.
//
// The counters give the cost of a battle: heap allocations (the counting
// operator new of bench/heap_count.cpp), engine objects made and destroyed,
// components added, routines and timed calls started, broadcasts, frames
// run and frames the clocks moved through, log lines made, and the engine
// file layer's disk look-ups and opens (kept file answers make them zero),
// each per battle.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "client/battle_run/battle_run.h"
#include "bench/heap_count.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

const bool bench_heap::kCountBytes = false;  // allocations and live blocks suffice

namespace {

struct Totals {
  std::int64_t allocations = 0;
  engine::EngineCounters engine;
  std::uint64_t broadcasts = 0;
  std::int64_t logLines = 0;
  std::uint64_t diskAccesses = 0;
};

std::int64_t g_logLines = 0;

Totals Now() {
  return {bench_heap::Allocations(), engine::Engine::Counters(), events::Messenger::BroadcastCount(), g_logLines,
          engine::FileAnswers::DiskAccesses()};
}

void ReportPerBattle(benchmark::State& state, const Totals& a, const Totals& b, std::int64_t battles) {
  const double n = static_cast<double>(std::max<std::int64_t>(1, battles));
  auto per = [&](double v) { return benchmark::Counter(v / n); };
  state.counters["allocs"] = per(static_cast<double>(b.allocations - a.allocations));
  state.counters["objects_made"] = per(static_cast<double>(b.engine.objectsCreated - a.engine.objectsCreated));
  state.counters["objects_destroyed"] = per(static_cast<double>(b.engine.objectsDestroyed - a.engine.objectsDestroyed));
  state.counters["components"] = per(static_cast<double>(b.engine.componentsAdded - a.engine.componentsAdded));
  state.counters["routines"] = per(static_cast<double>(b.engine.routinesStarted - a.engine.routinesStarted));
  state.counters["timed_calls"] = per(static_cast<double>(b.engine.timedCalls - a.engine.timedCalls));
  state.counters["broadcasts"] = per(static_cast<double>(b.broadcasts - a.broadcasts));
  state.counters["frames"] = per(static_cast<double>(b.engine.frames - a.engine.frames));
  state.counters["frames_skipped"] = per(static_cast<double>(b.engine.framesSkipped - a.engine.framesSkipped));
  state.counters["log_lines"] = per(static_cast<double>(b.logLines - a.logLines));
  state.counters["disk_accesses"] = per(static_cast<double>(b.diskAccesses - a.diskAccesses));
}

void RunBattles(benchmark::State& state, float clipSeconds, int frameRate) {
  // Nobody reads the info and trace lines here: they are not made. Warnings and errors
  // are made and counted.
  engine::Debug::SetLevel(engine::LogLevel::Warning);
  engine::Debug::SetSink([](engine::LogLevel, std::string_view) { ++g_logLines; });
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
  // The first battles fill the process-wide caches; live allocations are
  // measured from there.
  for (int i = 0; i < 3; ++i) {
    options.seed = seed++;
    (void)battle_sim::Run(options);
  }
  const std::int64_t liveBefore = bench_heap::LiveBlocks();
  const Totals before = Now();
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
  const Totals after = Now();
  const std::int64_t iterations = std::max<std::int64_t>(1, state.iterations());
  state.SetItemsProcessed(state.iterations());
  state.counters["turns_per_battle"] = benchmark::Counter(static_cast<double>(turns) / static_cast<double>(iterations));
  state.counters["game_s_per_battle"] = benchmark::Counter(gameSeconds / static_cast<double>(iterations));
  state.counters["turns_per_s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  ReportPerBattle(state, before, after, iterations);
  state.counters["live_allocs_growth"] = benchmark::Counter(static_cast<double>(bench_heap::LiveBlocks() - liveBefore));
  engine::Debug::SetSink(nullptr);
  engine::Debug::SetLevel(engine::LogLevel::Info);
}

void BM_Battle3v3_NoClips(benchmark::State& state) { RunBattles(state, 0.0f, static_cast<int>(state.range(0))); }
void BM_Battle3v3_ShortClips(benchmark::State& state) { RunBattles(state, 0.25f, static_cast<int>(state.range(0))); }
void BM_Battle3v3_DefaultClips(benchmark::State& state) { RunBattles(state, 0.8f, static_cast<int>(state.range(0))); }

}  // namespace

// The argument is the pump's frame rate: 30 as the game runs, 10 for a
// headless run that needs no smooth frames.
BENCHMARK(BM_Battle3v3_NoClips)->Arg(30)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Battle3v3_ShortClips)->Arg(30)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Battle3v3_DefaultClips)->Arg(30)->Unit(benchmark::kMicrosecond);
// Memory over a long run: live_allocs_growth must stay near zero.
BENCHMARK(BM_Battle3v3_DefaultClips)->Name("BM_Battle3v3_10000Battles")->Arg(30)->Iterations(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
