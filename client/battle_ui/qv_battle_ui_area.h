#pragma once
// Start-up of the battle screen: its component kinds, its opening in the
// battle scene, the result panels' reads of the player record, and the
// battle's level-ups: the creature level-up window and, after the battle,
// the skill offers (also the creature centre's). Its Uninstall empties the
// result sources whole, after every area above has taken its members back.

class QVBattleUiArea {
 public:
  static void Install();
  static void Uninstall();
};
