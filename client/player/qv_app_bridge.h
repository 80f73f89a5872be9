#pragma once
// Connects the application manager of the core to the layers above it (the
// HTTP manager's replies and requests, the channel SDK bridge, the platform
// configuration) and gives the areas below the player view. The headless
// client installs it once before it creates the manager. Main thread only.

#include <filesystem>

#include "platform/engine/component.h"

struct QVAppBridgeOptions {
  // The platform configuration file of the package (platforms without the
  // SDK); empty: <package folder>/PlatformConfig.txt.
  std::filesystem::path platformConfigFile;
};

class QVAppBridge {
 public:
  // Installs the manager's hooks, the HTTP manager's (a failed waiting
  // request offers a retry while logged in or while the launch
  // function-switch check is pending), the review sources, the player
  // record's reply routes and its player view.
  static void Install(const QVAppBridgeOptions& options = {});
  // Removes what Install put in place (tests).
  static void Uninstall();
};

// Starts the channel SDK (through the QVAndroidSdkMgr bridge it adds to its
// object) and delivers its callbacks on the main thread, one batch per frame,
// to the bridge. The SDK's initialisation report ("ResVersionNotify") marks
// it ready and gives the review answer: "0" asks for review mode.
class QVSdkCallbackPump : public engine::Component {
 public:
  static void ResVersionNotify(const std::string& resVerType);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
