#pragma once
// What the application manager needs from the layers above the core (the
// HTTP manager, the channel SDK, the platform configuration and the loading
// window; the common windows are the window services').
// The client's start-up code installs them; an unset hook does nothing and
// answers its default. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// One reply frame as the manager's handlers see it (a copy of the HTTP
// layer's frame): message id, result code (0 is success) and body.
struct QVReplyFrame {
  int32_t msgType = 0;
  uint8_t code = 0;
  std::optional<std::string> cmd;
};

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
  using ReplyHandler = std::function<void(const QVReplyFrame&)>;

  // Replies: the manager's listener of every frame's first broadcast.
  std::function<void(ReplyHandler)> subscribeGlobalReplies;
  std::function<void()> unsubscribeGlobalReplies;
  // Requests, bodies already encoded: to the account server's address and to
  // the game server.
  std::function<void(int32_t msgId, std::string body, bool needNetWait)> sendToAccountServer;
  std::function<void(int32_t msgId, std::string body, bool needNetWait)> sendToGameServer;

  // Channel SDK.
  std::function<bool()> isSdkInitFin;
  std::function<bool()> isPhoneSdk;  // the Android path of the start-up
  std::function<std::string()> subChannelId;
  std::function<std::string()> idfa;
  std::function<std::string()> imei;
  std::function<void(const std::string& url)> openWebview;
  std::function<void()> sdkLogout;
  std::function<void()> submitExtendData;
  std::function<void()> statisticsLogout;
  std::function<void()> statisticsHeartbeat;

  // Platform configuration: loaded from the package file (other platforms)
  // or from the SDK's text (Android), then read.
  std::function<void()> loadPlatformConfig;
  std::function<void()> loadPlatformInfoFromSdk;
  std::function<QVAppPlatformView()> platform;
  std::function<std::string()> loginUrl;
  std::function<std::string()> osName;

  // Loads a scene through the loading window; unset: the engine loads it.
  std::function<void(const std::string& scene, bool isLoadTileMap)> loadingScene;
  // Other players the world map shows, from the stored settings.
  std::function<void(int count)> setPlayerDisplayCount;
  // The crystal-mine manager's set-up at creation.
  std::function<void()> initCrystalMine;

  static QVAppHooks& Get();
  static void Reset();  // tests
};
