#pragma once
// The application layer's installer: names the platform configuration file
// the start-up reads and registers the extra-resource window. The client's
// start-up installs it after the UI area. Main thread only.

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
