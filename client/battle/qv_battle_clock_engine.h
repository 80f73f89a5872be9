#pragma once
// The battle's clock as the engine runs it: its time is the engine's game
// clock and frame count, so pacing and time-outs stay the engine's.

#include "client/battle/rules/qv_battle_clock.h"

class QVEngineBattleClock final : public QVBattleClock::Source {
 public:
  // The clock of the battle, read from the engine's game clock.
  static QVBattleClock& Clock();

  QVBattleClock::Now Read() const override;
};
