#pragma once
// Start-up of the shop area: its managers under their UI names, the item
// shops and the reply routes of the mall,
// first pay, stamina and recharge tips.

class QVShopArea {
 public:
  static void Install();
  static void Uninstall();
};
