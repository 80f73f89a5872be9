#pragma once
// A whole PvE battle from the sample tables, run headless on the engine's
// virtual clock with auto play on both sides: the means to replay a battle
// from its seed, compare transcripts and measure speed. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <memory>

#include "generated/protocol/messages.h"

class QVBattleEntityManager;
namespace engine {
class GameObject;
}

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
  // Second abilities given to the team by slot (0: none).
  std::vector<std::int32_t> teamSecondAbilities;
  // Skills given in place of the first four of the species' grow list, the
  // team by slot (an empty list, or a slot past the end: the grow list's).
  std::vector<std::vector<std::int32_t>> teamSkills;
  // Every chance roll from the seeded generator, or scripted to always
  // succeed or always fail (each draw answers the lowest or highest value).
  enum class Draws { Seeded, AlwaysSucceed, AlwaysFail };
  Draws draws = Draws::Seeded;
  // Game seconds after which the battle counts as stalled.
  double maxGameSeconds = 3600;
  // Off: the turn loop waits for the player's choice (a screen or a test
  // makes it).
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

// A creature of the sample species at full HP with the first four skills
// of its grow list, or the skills given; `serial` is its card id.
protocol::Card TeamCard(std::int64_t serial, std::int32_t speciesId, std::int32_t level,
                        const std::vector<std::int32_t>& skills = {});
// Resets the engine and every battle-wide state, as Run does first.
void ResetForBattle();

// Runs one battle to its end (or until it stalls). Resets the engine first.
Result Run(const Options& options);

class Recorder;

// One battle set up but not yet started, for callers that drive the clock
// themselves (a battle screen on top, a test tapping its buttons). The
// constructor resets the engine; objects made after it and before Start
// see the battle from its first event.
class Session {
 public:
  explicit Session(const Options& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // False (logged) when the sample data or the level is missing.
  bool ok() const { return manager_ != nullptr; }
  QVBattleEntityManager* manager() const { return manager_; }
  void Start();
  // Pumps the clock until the battle ends or stalls.
  bool RunToEnd();
  bool Ended() const;
  // The outcome so far (the transcript moves out).
  Result TakeResult();

 private:
  const Options options_;
  std::unique_ptr<Recorder> recorder_;
  engine::GameObject* scene_ = nullptr;
  QVBattleEntityManager* manager_ = nullptr;
  bool finished_ = false;
};

}  // namespace battle_sim
