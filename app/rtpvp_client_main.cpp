// One headless client of a real-time PvP battle: plays the battle from the
// sample tables with auto play against a battle server and writes the
// battle-state hash of each turn end, one per line, then "won", "lost" or
// "unfinished".
//   rtpvp_client --port P --token T --seed S --seat 0|1 [--turns N] [--seconds S] [--speed X] [--frame-rate FPS] --out FILE
// With --login it is a whole client in a ranked match instead (see
// app/rtpvp_match_client.h), with --royal one client of a royal battle (see
// app/rtpvp_royal_client.h).
// --turns 0 plays the battle to its end; --speed runs game time X times
// faster than real time; --log-level and --verbose set what the log writes.
// Exits 0 when the battle ended or the turns were played, 1 otherwise.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "client/battle_run/battle_run.h"
#include "client/battle_run/real_pvp_run.h"
#include "app/rtpvp_match_client.h"
#include "app/rtpvp_royal_client.h"
#include "platform/settings/log_level.h"

int main(int argc, char** argv) {
  if (!engine::TakeLogFlags(argc, argv).ok) return 2;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--login") == 0) return rtpvp::RunMatchClient(argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--royal") == 0) return rtpvp::RunRoyalClient(argc, argv);
  battle_sim::RealPvpOptions options;
  options.match.code = 0;
  options.match.host = "127.0.0.1";
  std::string out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    if (key == "--port") options.match.port = std::atoi(value);
    else if (key == "--token") options.match.token = value;
    else if (key == "--seed") options.match.randomSeed = std::strtoll(value, nullptr, 10);
    else if (key == "--seat") options.seat = std::atoi(value);
    else if (key == "--turns") options.maxTurns = std::atoi(value);
    else if (key == "--seconds") options.maxGameSeconds = std::atof(value);
    else if (key == "--speed") options.timeScale = static_cast<float>(std::atof(value));
    else if (key == "--frame-rate") options.frameRate = std::atoi(value);
    else if (key == "--out") out = value;
    else {
      std::cerr << "unknown option " << key << "\n";
      return 2;
    }
  }
  if (out.empty() || options.match.port <= 0) {
    std::cerr << "usage: rtpvp_client --port P --token T --seed S --seat 0|1 [--turns N] [--seconds S] [--speed X] [--frame-rate FPS] --out FILE\n";
    return 2;
  }
  if (!battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)) return 1;
  const battle_sim::RealPvpResult result = battle_sim::RunRealPvp(options);
  std::ofstream file(out, std::ios::trunc);
  for (std::uint64_t hash : result.turnHashes) file << hash << "\n";
  file << (!result.ended ? "unfinished" : result.won ? "won" : "lost") << "\n";
  return result.finished && file ? 0 : 1;
}
