#pragma once
// Start-up of the PvP area: the real-time data manager's table step and
// reply routes, the result panels' real-time reads, the royal facing rule and
// the royal battle scene's component kinds; the arena manager and its hooks. Call once at start-up.

class QVPvpArea {
 public:
  static void Install();
  // Empties what Install filled that no shared hook reset covers.
  static void Uninstall();
};
