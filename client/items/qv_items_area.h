#pragma once
// Start-up of the item store: its table step and its reply routes (chest
// list, chapter rewards). Main thread only.

class QVItemsArea {
 public:
  static void Install();
  // The routes go with the application bridge's reset of the route table.
  static void Uninstall();
};
