#pragma once
// The activity windows as the areas below them reach them: the pop-up
// queue's next panel, the refresh after a recharge, the ongoing activities'
// red marks, the notices window, the open dispatch task, the entry window's
// pages and the prize wheel's notices. The activities' area installs them;
// until then neutral ones log the first request of each kind and open
// nothing. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/game_object.h"

class QVActivityScreens {
 public:
  virtual ~QVActivityScreens() = default;

  // The activity pop-up queue opens its next panel.
  virtual void OpenNextActivityPanel() = 0;
  // The open activity windows refresh after a recharge (VIP data, raid information).
  virtual void RefreshActivityWindows() = 0;
  // The ongoing-activities window's red marks by entry key; nullptr while there is none.
  virtual std::map<int, engine::Handle<engine::GameObject>>* ActivityRedMarks() = 0;
  // The NPCs' conversations: the notices window closes before one starts.
  virtual void CloseNoticesWindow() = 0;
  // The dispatch task the open dispatch window staffs; none without one.
  virtual std::optional<int32_t> DispatchTaskId() = 0;
  // The activity entry window: one of its mode pages, and its sub pages closing.
  virtual void OpenActivityPage(const std::string& title, int32_t openStyle) = 0;
  virtual void CloseActivitySubPages() = 0;
  // The prize wheel's notice list changed.
  virtual void RefreshWheelNotices() = 0;

  // The installed screens, or the neutral ones.
  static QVActivityScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVActivityScreens* screens);
  static bool Installed();
};
