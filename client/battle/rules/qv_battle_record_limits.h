#pragma once
// Creature records from a server or another player are bounded before any
// stat or damage formula sees them: a level, an individual or effort value
// past what the tables allow, a factor that is not a number or a stat near
// int's end would otherwise overflow the battle's integer arithmetic (and
// two clients would no longer agree). Values inside the ranges pass
// unchanged, so a sound battle plays bit for bit as before.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "generated/protocol/messages.h"

struct QVBattleAbilityStats;

struct QVBattleRecordLimits {
  // No computed stat of a real creature comes near these; the battle's
  // multipliers (stages, weather, items) stay inside int from here.
  static constexpr std::int32_t kMaxStat = 999'999;
  static constexpr std::int64_t kMaxHp = 99'999'999;
  // Rates, multipliers and bonuses a record carries.
  static constexpr float kMaxFactor = 100.0f;
  // A side fields at most a full team.
  static constexpr std::size_t kMaxTeamCards = 6;

  std::int32_t maxLevel = 100;      // the level cap
  std::int32_t maxIndividual = 31;  // the individual-value table's top
  std::int32_t maxEffort = 200;     // effort points of one stat at the table's top tier

  // Bounds the card in place; what changed is logged with `who` (the card
  // itself is named by its id). True when anything changed.
  bool Clamp(protocol::Card& card, std::string_view who) const;
  // Bounds computed statistics (a source's answer) the same way.
  bool Clamp(QVBattleAbilityStats& stats, std::string_view who) const;
};
