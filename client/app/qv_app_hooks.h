#pragma once
// What the application manager needs from the HTTP manager, the platform
// configuration and the areas above it (the world map, the crystal mine).
// The client's start-up code installs them; an unset hook does nothing and
// answers its default. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/core/qv_reply_routes.h"


// The platform configuration values the start-up reads.
struct QVAppPlatformView {
  std::string name;
  std::string gameVersion;
  std::string goodIdPlatform;
  std::string adPlatform;
  std::string adSubPlatform;
  std::string adVersion;
  std::string innerLoginBg = "inner_login_bg";
  bool fullScreen = false;
  bool checkServerSwitchOnLaunch = false;
  bool resSwitchBySDK = false;
  bool openWebviewGame = false;
};

struct QVAppHooks {
  // Requests, bodies already encoded: to the account server's address and to
  // the game server.
  std::function<void(int32_t msgId, std::string body, bool needNetWait)> sendToAccountServer;
  std::function<void(int32_t msgId, std::string body, bool needNetWait)> sendToGameServer;

  // Platform configuration: loaded from the package file (other platforms)
  // or from the SDK's text (Android), then read.
  std::function<void()> loadPlatformConfig;
  std::function<void()> loadPlatformInfoFromSdk;
  std::function<QVAppPlatformView()> platform;
  std::function<std::string()> osName;

  // Other players the world map shows, from the stored settings.
  std::function<void(int count)> setPlayerDisplayCount;
  // The crystal-mine manager's set-up at creation.
  std::function<void()> initCrystalMine;

  static QVAppHooks& Get();
  static void Reset();  // tests
};
