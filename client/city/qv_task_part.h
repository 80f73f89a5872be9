#pragma once
// The city area's start-up of the tasks: the task controller (its reply handlers live for
// the process), and the task view (`QVTaskView`) through which the map and
// its NPCs read the current main task.

class QVTaskPart {
 public:
  static void Install();
  static void Uninstall();
};
