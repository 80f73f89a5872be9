#pragma once
// What the PvE windows reach of areas above them (the currency bar, the
// account level-up window, the shop). Each member left empty is logged
// when used and does nothing. Main thread only.

#include <functional>

struct QVPveHooks {
  // QVCurrencyController.ShowBuyApWindow: the stamina purchase window.
  std::function<void()> showBuyApWindow;
  // QVUserAccountUpgradeWindow.Create: the account level-up window.
  std::function<void()> openAccountUpgradeWindow;
  // The shop on its diamond tab (a recharge).
  std::function<void()> gotoRechargeWindow;

  static QVPveHooks& Get();
  // Runs a hook, or logs that no area set it.
  static void Run(const std::function<void()>& hook, const char* what);
};
