#pragma once
// The activities area's routes of the replies the UI system's shared table
// also takes, whether or not an activity window is open: the activity list (6502)
// and states (6506) kept in the activity store, the ongoing-activity records
// rebuilt from them (6502, 6503) with the activity button's red dot when a
// reward is due, and the dragon raid (1241) kept for the entry window.

class QVActivityRepliesPart {
 public:
  static void Install();
  static void Uninstall();
};
