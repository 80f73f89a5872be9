#pragma once
// The client's bootstrap component and its class-wide state. One instance
// lives on an object of the first scene, kept across scene loads: it
// classifies the screen, reads the stored settings, runs the start-up (waits
// for the channel SDK, loads the platform configuration, asks which
// functions are switched off where the platform wants it, registers the
// device once per device, loads the login scene), and watches every reply
// for the session: login state and heartbeat, session expiry, server
// shut-down, the switched-off functions, device registration, and the player
// data the server pushes (handed to the data managers through
// QVReplyRoutes). Requests go out through the HTTP manager; the areas
// above hear the launch through QVClientEvents.
//
// The data folders, review mode and the process-wide state are class-wide
// (QVAppState, in the core), used by every part of the client before the
// manager exists. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/core/qv_app_state.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_utils.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

// Build settings of the start-up manager.
struct QVAppSettings {
  // Shared with the account server: the device registration's digest ends
  // with it. Thirteen characters. A secret: never logged.
  std::string deviceRegistrationKey = "QVDevReg#2017";
  // The package's platform configuration, read at start-up off the phone;
  // empty: none is read.
  std::filesystem::path platformConfigFile;
};

class QVAppManager : public engine::Component, public QVAppState {
 public:
  static constexpr const char* CST_GAME_VERSION = "2.2.2";
  static constexpr float kHeartBeatSeconds = 10.0f;
  // Statistics heartbeats are reported at most this often (ms of the local clock).
  static constexpr int64_t kStatisticsHeartbeatMs = 180000;

  static QVAppSettings& Settings();

  // The data folders, review mode and the process-wide state are QVAppState's.
  // Every reply id whose success the manager hands to QVReplyRoutes.
  static std::vector<int32_t> RoutedReplyIds();
  // Review mode's ball: every mesh and then skinned-mesh material under `go`
  // (hidden ones too) whose name holds "Qiu" or "Ball" takes the packaged
  // review ball texture; nothing when that texture is missing.
  static constexpr const char* kReviewBallTexture = "Texture/Character/VX_Other_ZumiBall_01";
  static void SetBallTexForReview(engine::GameObject* go);

  static QVAppManager* v_Instance;
  // Back to the values at process start, the instance too (tests); leaves
  // the data folders alone.
  static void ResetAppStateForTests();

  // ---- class-wide operations ----
  static void GobackToLoginWindowAndLogoutSDK();
  static void SetScreenResolution(bool fullScr);
  // The class of a screen of that size, and the height scale it gets (1.0
  // when unchanged) and whether the letterbox bars show.
  static ScreenAspect ClassifyScreen(int width, int height, float* heightScale = nullptr, bool* showBars = nullptr);
  static void SetCameraViewportRect(engine::Camera* camera, float defaultY);
  static void SetCameraViewportRect(const std::vector<engine::Camera*>* cameraArr);
  static void SetCameraViewportRect(engine::GameObject* cameraParentRoot, bool includeHiden);
  static void ReleaseUnusedMem();
  // The local clock's ticks: 100 ns since 0001-01-01 of the local calendar.
  static int64_t LocalClockTicks();

  // ---- the instance ----
  void DelayToSubmitData();
  engine::Routine CheckIfCanStart();
  void DoCheckingFuncSwitchReq(engine::GameObject* go);
  void ActiveRetryCheckingFuncSwitchBtn();
  void SendDeviceActiveMsg();
  engine::Routine LoadPlatformInfoProc();

  // Global reply handling.
  void GlobalNetworkProc(const QVReplyFrame& msgCntx);
  void SystemModeProc(const QVReplyFrame& msgCntx);
  void SendHeartBeat();
  void StartServerCountDown();
  // Player data routing, in the order GlobalNetworkProc runs them.
  void PlayerDataProc(const QVReplyFrame& msgCntx);
  void CharacterDataProc(const QVReplyFrame& msgCntx);
  void BackpackDataProc(const QVReplyFrame& msgCntx);
  void InstanceDataProc(const QVReplyFrame& msgCntx);
  void CityDataProc(const QVReplyFrame& msgCntx);
  void BattleDataProc(const QVReplyFrame& msgCntx);
  void FriendDataProc(const QVReplyFrame& msgCntx);

  bool m_isShutDownStart = false;
  int m_shutDownCountDown = 0;
  // Start-up cover: children "Camera/CoverTexture" and "Camera/RetryButton".
  engine::Handle<engine::GameObject> m_coverUIRoot;
  engine::Handle<engine::GameObject> updownBarTrans;
  bool isFirstEnterGame = true;
  int64_t prevTime = 0;
  // The start-up went on to the login scene (or the web view); it does so
  // once, however many function-switch replies come back.
  bool m_startUpContinued = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadLoginBackground();
  void ContinueStartUp();
  void ApplyShieldList(const std::vector<int>& shieldSys);
  void RestartHeartBeat();
  void StartShutDown(const QVReplyFrame& msgCntx);
};
