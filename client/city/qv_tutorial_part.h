#pragma once
// The city area's start-up of the guides: the finished lists from the server (6603), what
// guide selection reads of the player, tasks and features, the battle's
// start and end checks, the city scene's manager on every city screen, and
// the clean-up at the return to the login screen.

class QVTutorialPart {
 public:
  static void Install();
  static void Uninstall();
};
