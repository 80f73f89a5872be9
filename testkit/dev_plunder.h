#pragma once
// What the dev server keeps of one trainer's plunders: the targets it may
// plunder, the plunders left today, the win streak, the battle running, the
// trainer who plundered it last (its fight-back target) and each win's gold.

#include <cstdint>
#include <set>

namespace testkit {

class DevServer;

struct DevPlunderState {
  std::set<int32_t> targets;  // player ids that may be plundered
  int32_t triesLeft = 5;
  int32_t winStreak = 0;
  int32_t fighting = 0;       // the target of the plunder running; 0 none
  int32_t fightBackFrom = 0;  // who plundered this trainer last; 0 none
  int32_t goldPerWin = 300;   // before the streak's increase
};

// Plunder start (1623) and result (1624) and the fight-back start (1632).
void InstallDevPlunder(DevServer& server);

}  // namespace testkit
