#pragma once
// What the extra-resource download needs from the platform configuration and
// the account server (the dialogs and the player's level are the window
// services' and the player view's; statistics events go to the SDK bridge). The layer that owns each installs its hook;
// an unset hook does nothing and answers its default. Main thread only.

#include <functional>
#include <string>

namespace protocol {
class VersionSmallWCS;
}

struct QVResHooks {
  std::function<bool()> isSmallPackage;
  std::function<std::string()> platformName;
  std::function<std::string()> gameVersion;
  std::function<std::string()> osName;
  // Sends the extra-resource version check (16002) to the account server,
  // with the waiting window.
  std::function<void(const protocol::VersionSmallWCS&)> sendVersionSmall;

  static QVResHooks& Get();
  static void Reset();  // tests
};
