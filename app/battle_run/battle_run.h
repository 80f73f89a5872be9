#pragma once
// A whole PvE battle from the sample tables, run headless on the engine's
// virtual clock with auto play on both sides: the means to replay a battle
// from its seed, compare transcripts and measure speed. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

class QVBattleEntityManager;

namespace battle_sim {

struct Options {
  std::int64_t seed = 7;
  std::int32_t levelId = 10104;
  // Species and level of each creature of the player's team, in order.
  std::vector<std::pair<std::int32_t, std::int32_t>> team{{1001, 9}, {1004, 9}, {1005, 9}};
  // Length of every creature animation clip in seconds (the pacing profile);
  // 0 gives the creatures no animation at all.
  float clipSeconds = 0.8f;
  // Frames per second of the engine's pump (the turn loop and the attack
  // queue are polled once per frame).
  int frameRate = 30;
  // Where the result report goes (a game-server command URL); empty: not sent.
  std::string gameServerUrl;
  // Keep the transcript (off when only speed matters).
  bool transcript = true;
  // Abilities given in place of the species' own: the team by slot, the
  // enemies by wave (0: keep the creature's own).
  std::vector<std::int32_t> teamAbilities;
  std::vector<std::int32_t> enemyAbilities;
  // Every chance roll from the seeded generator, or scripted to always
  // succeed or always fail (each draw answers the lowest or highest value).
  enum class Draws { Seeded, AlwaysSucceed, AlwaysFail };
  Draws draws = Draws::Seeded;
  // Game seconds after which the battle counts as stalled.
  double maxGameSeconds = 3600;
  // Off: the player's creature waits for a command each turn (a test gives it).
  bool autoPlay = true;
  // The battle kind (a QVInstanceType value) and whether balls may be thrown.
  std::int32_t instanceType = 0;
  bool canCatch = false;
};

struct Result {
  bool finished = false;  // the battle reached its end
  bool won = false;
  std::int32_t turns = 0;
  double gameSeconds = 0;
  // Battle log lines, turn starts and every creature's HP at each turn end:
  // everything the rules decided, nothing of the pacing.
  std::vector<std::string> transcript;
};

// Reads the sample tables from the packed data folder once per process;
// false (logged) when they cannot be read.
bool LoadSampleData(const std::string& dataDir);

// Runs one battle to its end (or until it stalls). Resets the engine first.
Result Run(const Options& options);

// One battle set up and started (the engine reset first), for callers that
// drive it themselves; Finish collects the result and tears the scene down.
class Session {
 public:
  explicit Session(const Options& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // False (logged) when the data or the level is missing: nothing started.
  bool ok() const;
  QVBattleEntityManager* manager() const;
  const std::vector<std::string>& transcript() const;
  Result Finish(bool finished);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace battle_sim
