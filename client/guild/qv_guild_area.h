#pragma once
// Start-up of the guild area: the window managers under their UI names, the
// guild components of the window assets, the guild record's hand-over to
// UnionDataLogic, and the battle's turn limit of the guild's PvE fights.

class QVGuildArea {
 public:
  static void Install();
  static void Uninstall();
};
