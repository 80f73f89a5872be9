#pragma once
// Start-up of the battle rules: the skill table's step and its errors, the
// abilities' hooks, the battle's reply routes, the stored attacks of delayed
// moves, what the battle reads of the player (stamina, fatigue) and of the
// review build, and who asks whether a battle runs (marquee, badges).

class QVBattleArea {
 public:
  static void Install();
  static void Uninstall();
};
