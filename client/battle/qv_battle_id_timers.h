#pragma once
// The battle's timers kept by id (QVTimerID): starting one replaces the
// running one of its id, whoever started it. Shown, they are the timer
// manager's, counted in its Update. Headless, the battle clock counts them
// at the same place, ahead of every battle object's update (the manager is
// made before them), summing the frames' steps and firing in the manager's
// order. Main thread only.

#include <functional>

#include "client/ui/qv_timer_mgr.h"

class QVBattleIdTimers {
 public:
  static void Start(QVTimerID id, float delaySeconds, std::function<void()> call);
  // A plain function is kept as its address, with no callable made for it.
  static void Start(QVTimerID id, float delaySeconds, void (&call)());
  // Whether a started timer will run: shown, only with a timer manager.
  static bool Available();
};
