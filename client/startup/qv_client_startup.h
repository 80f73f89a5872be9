#pragma once
// The client as it ships: every area's hooks, seams and reply routes filled
// at start-up, so that a lower area calls up into the areas built above it.
// The headless client installs this once before it creates the application
// manager; the assembly test installs exactly the same. Main thread only.

#include "client/app/qv_app_area.h"
#include "client/player/qv_app_bridge.h"

class QVClientStartup {
 public:
  static void Install(const QVAppOptions& options = {});
  // Removes what Install put in place (tests).
  static void Uninstall();
};
