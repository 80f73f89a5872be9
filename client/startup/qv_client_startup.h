#pragma once
// The client as it ships: every area installed in order (its providers,
// reply routes and load steps), so that a lower area reaches the areas built
// above it through the providers.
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
