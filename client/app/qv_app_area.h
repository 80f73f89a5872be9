#pragma once
// The application layer's installer: connects the application manager and
// the resource unpacking and downloads to the HTTP manager, the channel SDK
// and the platform configuration, and gives the layers below their ways to
// it (the HTTP manager's retry rule and device boot, the review sources).
// The client's start-up installs it after the UI area. Main thread only.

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
