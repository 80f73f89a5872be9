#pragma once
// The client as it ships: every area installed in order (its providers,
// reply routes and load steps), so that a lower area reaches the areas built
// above it through the providers.
// The headless client installs this once before it creates the application
// manager; the assembly test installs exactly the same. Main thread only.

#include "client/app/qv_app_area.h"
#include "client/player/qv_app_bridge.h"

#include <cstddef>
#include <string>
#include <vector>

class QVClientStartup {
 public:
  static void Install(const QVAppOptions& options = {});
  // Removes what Install put in place (tests).
  static void Uninstall();

  // The areas in install order, lowest first; they uninstall in reverse.
  static std::vector<std::string> AreaNames();
  // One area's Install, and the undo of exactly what it installed (the
  // component kinds it added too), the areas below it in place.
  static void InstallArea(size_t index);
  static void UninstallArea(size_t index);
};
