#pragma once
// The city area's start-up of the tasks: the task controller (its reply handlers live for
// the process), and the hooks through which the map's NPCs, the battle
// result, the level-up window and the go-to routing reach it.

class QVTaskPart {
 public:
  static void Install();
  static void Uninstall();
};
