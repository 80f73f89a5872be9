#pragma once
// How the shop area reaches the areas above it (the main city, the activity
// windows and their pop-up queue), and the start-up that installs the shop:
// its managers under their UI names, the UI system's shop hooks and the
// reply routes of the mall, first pay, stamina and recharge tips. Unset
// hooks are logged and do nothing. Main thread only.

#include <functional>
#include <map>

#include "platform/engine/game_object.h"

struct QVShopCityHooks {
  // The main city screen exists.
  std::function<bool()> cityExists;
  // The city's refresh after a first-pay state (7108): rebuilds or opens the
  // first-recharge window.
  std::function<void()> showUpdateRechargePanel;
  // The city's stamina countdown.
  std::function<void()> countTiredTime;
  // The activity pop-up queue opens its next panel.
  std::function<void()> openNextActivityPanel;
  // The open activity windows refresh after a recharge (their VIP data and
  // raid or star information).
  std::function<void()> refreshActivityWindows;
  // The ongoing-activities manager's red-mark objects by entry key.
  std::function<std::map<int, engine::Handle<engine::GameObject>>&()> activityRedTips;
};

class QVShopHooks {
 public:
  static QVShopCityHooks& City();

  // Registers the shop's managers and routes and fills the UI system's shop hooks.
  static void Install();
  static void Uninstall();
  // The item shops: the refreshing-shop table's loader and the go-to styles.
  static void InstallItemShops();

  static void OpenNextActivityPanel();
  // After a recharge: asks for the ongoing activities (6506) and refreshes
  // the open activity windows.
  static void RefreshActivities();
  // Removes the red mark of `key` from the ongoing activities and, when none
  // is left, the activities' red mark and the city's red point.
  static void TakeDownVipRewardMark(int key);
  // The red marks while the activities area has not installed its own.
  static std::map<int, engine::Handle<engine::GameObject>>& RedTips();
};
