#pragma once
// Start-up of the item windows: the item slots' lookups and windows, the
// item windows' actions, their component kinds, and the
// creature detail window's ways to the rune window and the equipment
// panel's property lines and compound panel.

class QVItemsUiArea {
 public:
  static void Install();
  static void Uninstall();
};
