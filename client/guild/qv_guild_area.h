#pragma once
// Start-up of the guild area: the guild's hooks into the UI system, the
// player record and the city (QVGuildHooks), and the battle's turn limit of
// the guild's PvE fights.

class QVGuildArea {
 public:
  static void Install();
  static void Uninstall();
};
