#pragma once
// Connects the item store to the layers below that cannot call it: the item
// slots' record and name lookups and the item windows' actions. Called once
// at start-up (and by tests).

struct QVItemsUiHooks {
  static void Install();
  static void Uninstall();
};
