#pragma once
// The application layer's installer: connects the application manager and
// the resource unpacking and downloads to the HTTP manager, the channel SDK,
// the platform configuration and the windows, and gives the layers below the
// UI their ways to it (the SDK bridge's popups, the HTTP manager's waiting
// window, the review sources). The headless client installs it once before
// it creates the manager. Main thread only.

#include <filesystem>

struct QVAppOptions {
  // The platform configuration file of the package (platforms without the
  // SDK); empty: <package folder>/PlatformConfig.txt.
  std::filesystem::path platformConfigFile;
};

class QVAppArea {
 public:
  static void Install(const QVAppOptions& options = {});
  // Undoes all of Install (tests).
  static void Uninstall();
};
