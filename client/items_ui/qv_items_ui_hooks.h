#pragma once
// Connects the item windows to the layers below that cannot call them: the
// item windows' actions. Called once
// at start-up (and by tests).

struct QVItemsUiHooks {
  static void Install();
  static void Uninstall();
};
