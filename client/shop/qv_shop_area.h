#pragma once
// Start-up of the shop area: its managers under their UI names, the UI
// system's shop hooks and the shop's reply routes (QVShopHooks).

class QVShopArea {
 public:
  static void Install();
  static void Uninstall();
};
