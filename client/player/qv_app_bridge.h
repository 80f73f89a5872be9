#pragma once
// The player's part of the start-up: the player record's reply routes,
// loaders, the player view of the areas below and the SDK's player state.
// The client's start-up installs it before the areas and takes it away
// after them. Main thread only.

#include <string>

#include "platform/engine/component.h"

class QVAppBridge {
 public:
  static void Install();
  // Removes what Install put in place, and every reply route (tests).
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
