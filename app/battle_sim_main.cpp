// battle_sim: plays a PvE battle from the sample tables with auto play on
// both sides, prints the turn-by-turn log and the result, and reports the
// result to an in-process loopback game server.
//
//   battle_sim [--seed N] [--level ID] [--data DIR] [--ability ID] [--skill ID] [--draws seeded|succeed|fail]
//              [--check] [--log-level LEVEL] [--verbose]
//
// --ability gives every team creature that ability; --skill makes that skill
// the one every team creature knows (it uses it while it has PP); --draws scripts every
// chance roll to succeed or to fail instead of the seeded generator.
// --check plays the battle twice under each of two pacing profiles
// (different animation clip lengths) and fails unless all four rule
// transcripts are identical and the battle ended. The log's lines show only
// when asked for: --log-level names the least level shown, --verbose shows
// every line down to the battle's traces.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/battle_run/battle_run.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "platform/settings/log_level.h"
#include "testkit/loopback_http_server.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: battle_sim [--seed N] [--level ID] [--data DIR] [--ability ID] [--skill ID] "
               "[--draws seeded|succeed|fail] [--check] %s\n",
               engine::kLogFlagsUsage);
  return 2;
}

bool ParseInt(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end && *end == '\0' && end != text;
}

struct Played {
  battle_sim::Result result;
  std::optional<protocol::PassLevelCS> report;
};

Played Play(battle_sim::Options options) {
  testkit::LoopbackHttpServer server;
  Played played;
  if (!server.Start()) {
    std::fprintf(stderr, "battle_sim: loopback game server did not start; result not reported\n");
  } else {
    server.OnAny([](const testkit::ReceivedRequest&) { return testkit::ScriptReply::Frames({}); });
    options.gameServerUrl = server.Url("/game");
  }
  played.result = battle_sim::Run(options);
  for (const testkit::ReceivedRequest& request : server.Requests()) {
    if (request.id != static_cast<int32_t>(QVNetworkProtocol::ProtocolId::E_BATTLE_RESULT_1203)) continue;
    protocol::PassLevelCS report;
    if (protocol::Decode(request.body, report)) played.report = report;
  }
  server.Stop();
  return played;
}

std::string Describe(const protocol::PassLevelCS& r) {
  std::string text = fmt::format("PassLevelCS remainCardNum={} roundCount={} damageCount={}", r.remainCardNum,
                                 r.roundCount, r.damageCount);
  for (const protocol::CurrCard& card : r.currCard)
    text += fmt::format("\n  card {} hp={} level={} exp={}", card.cardId, card.hp, card.level,
                        card.exp);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const engine::LogFlags logFlags = engine::TakeLogFlags(argc, argv);
  if (!logFlags.ok) return Usage();
  battle_sim::Options options;
  std::string dataDir = QV_SAMPLE_DATA_DIR;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    long long value = 0;
    if (arg == "--check") {
      check = true;
    } else if (arg == "--seed" && i + 1 < argc && ParseInt(argv[i + 1], value)) {
      options.seed = value;
      ++i;
    } else if (arg == "--level" && i + 1 < argc && ParseInt(argv[i + 1], value)) {
      options.levelId = static_cast<std::int32_t>(value);
      ++i;
    } else if (arg == "--ability" && i + 1 < argc && ParseInt(argv[i + 1], value)) {
      options.teamAbilities.assign(options.team.size(), static_cast<std::int32_t>(value));
      ++i;
    } else if (arg == "--skill" && i + 1 < argc && ParseInt(argv[i + 1], value)) {
      options.teamSkills.assign(options.team.size(), {static_cast<std::int32_t>(value)});
      ++i;
    } else if (arg == "--draws" && i + 1 < argc) {
      const std::string mode = argv[++i];
      if (mode == "succeed") options.draws = battle_sim::Options::Draws::AlwaysSucceed;
      else if (mode == "fail") options.draws = battle_sim::Options::Draws::AlwaysFail;
      else if (mode != "seeded") return Usage();
    } else if (arg == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else {
      return Usage();
    }
  }
  // The headless battle has no models or screens, so the engine logs a lot
  // about them; only the log flags show it, warnings and errors are counted
  // either way.
  int warnings = 0, errors = 0;
  const std::optional<engine::LogLevel> shown = logFlags.level;
  engine::Debug::SetLevel(std::min(shown.value_or(engine::LogLevel::Warning), engine::LogLevel::Warning));
  engine::Debug::SetSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Warning) ++warnings;
    if (level == engine::LogLevel::Error) ++errors;
    if (shown && level >= *shown) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  });
  if (!battle_sim::LoadSampleData(dataDir)) {
    std::fprintf(stderr, "battle_sim: the sample tables in %s could not be read\n", dataDir.c_str());
    return 1;
  }

  const Played first = Play(options);
  for (const std::string& line : first.result.transcript) std::printf("%s\n", line.c_str());
  if (first.report) std::printf("%s\n", Describe(*first.report).c_str());
  if (!first.result.finished) {
    std::fprintf(stderr, "battle_sim: the battle did not end\n");
    return 1;
  }
  if (!first.report) {
    std::fprintf(stderr, "battle_sim: the game server received no result\n");
    return 1;
  }
  std::fprintf(stderr, "battle_sim: %d warnings and %d errors logged (--log-level warning shows them)\n", warnings, errors);
  if (!check) return 0;

  const float profiles[] = {options.clipSeconds, 0.25f};
  int run = 1;
  for (float clip : profiles) {
    for (int repeat = 0; repeat < 2; ++repeat) {
      if (clip == options.clipSeconds && repeat == 0) continue;  // the first run above
      battle_sim::Options again = options;
      again.clipSeconds = clip;
      const Played other = Play(again);
      ++run;
      if (!other.result.finished || other.result.transcript != first.result.transcript) {
        const auto& a = first.result.transcript;
        const auto& b = other.result.transcript;
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        std::fprintf(stderr, "battle_sim --check: run %d (clips %.2f s) differs at line %zu:\n  first: %s\n  this:  %s\n",
                     run, clip, i + 1, i < a.size() ? a[i].c_str() : "(end)", i < b.size() ? b[i].c_str() : "(end)");
        return 1;
      }
    }
  }
  std::printf("check: %d runs under two pacing profiles gave the same transcript\n", run);
  return 0;
}
