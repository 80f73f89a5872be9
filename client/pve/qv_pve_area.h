#pragma once

// Start-up of the PvE area: the chapter list route, the battle screen's
// level reads and writes, and the PvE records the areas below read (level
// locks and passes, the level and chapter rows).
class QVPveArea {
 public:
  static void Install();
  static void Uninstall();
};
