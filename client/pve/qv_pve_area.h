#pragma once

// Start-up of the PvE area: the chapter list route, the battle screen's
// level reads and writes, and the level
// locks and prepare window of the item windows' ways to obtain.
class QVPveArea {
 public:
  static void Install();
  static void Uninstall();
};
