#pragma once
// Start-up of the shop area: its managers under their UI names, the UI
// system's shop hooks, the item shops and the reply routes of the mall,
// first pay, stamina and recharge tips.

class QVShopArea {
 public:
  static void Install();
  static void Uninstall();
};
