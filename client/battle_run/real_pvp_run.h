#pragma once
// One client of a real-time PvP battle from the sample tables, run headless
// with auto play against a battle server: logs in with the match reply's
// token, plays the relayed rounds and records a hash of the battle state at
// every turn end. Two processes running this against one server play the
// same battle in lockstep. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generated/protocol/messages.h"

class QVCharacterEntity;

namespace battle_sim {

struct RealPvpOptions {
  protocol::PVPMatchResultSC match;  // host, port, token and the shared seed
  std::int32_t seat = 0;             // the own battle index; the opponent has the other
  // Both teams by seat: species and level of each creature, in order.
  std::vector<std::pair<std::int32_t, std::int32_t>> teams[2] = {{{1001, 9}, {1004, 9}}, {{1004, 9}, {1001, 9}}};
  int maxTurns = 6;             // stop after this many turn ends (0: play the battle to its end)
  double maxGameSeconds = 120;  // counts as stalled after this (real time runs at wall speed)
  float timeScale = 1;          // game seconds per real second: the battle's speed
  int frameRate = 30;           // the settings' 30, 40 or 50: each player's own
};

struct RealPvpResult {
  bool finished = false;  // the battle ended, or maxTurns turn ends were played
  bool ended = false;     // the battle ended and its result went out
  bool won = false;       // ... as a win of this seat
  // One hash per turn end: turn count, then HP, stat stages and status
  // effects of every creature of both teams, in card id order.
  std::vector<std::uint64_t> turnHashes;
};

// The turn count, then HP, stat stages and status effects of the creatures,
// in card id order.
std::uint64_t HashCreatures(std::vector<QVCharacterEntity*> creatures);

// The timers and the real-time channel a headless client needs, its login
// carrying the match token.
void InstallRealTimeChannel();

// Card ids of a seat's creatures: seat 0 from 1, seat 1 from 101.
std::int64_t RealPvpCardSerial(std::int32_t seat, std::size_t slot);

RealPvpResult RunRealPvp(const RealPvpOptions& options);

}  // namespace battle_sim
