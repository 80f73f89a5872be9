#pragma once
// Start-up of the shop area: its managers under their UI names, the item
// shops, the reply routes of the mall, first pay and stamina, and the table
// of what the recharge notices show.

class QVShopArea {
 public:
  static void Install();
  static void Uninstall();
};
