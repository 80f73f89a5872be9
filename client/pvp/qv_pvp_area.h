#pragma once
// Start-up of the PvP area: the real-time data manager's table step and
// reply routes, the result panels' real-time reads, the royal facing rule and
// the royal battle scene's component kinds; the arena managers. Call once at start-up.

class QVPvpArea {
 public:
  static void Install();
  // Takes back what Install filled.
  static void Uninstall();
};
