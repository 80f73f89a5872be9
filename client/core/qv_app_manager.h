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
// QVReplyRoutes). What it needs from the HTTP, SDK and window layers comes
// through QVAppHooks.
//
// The data folders and review mode are class-wide operations that every part
// of the client uses before the manager exists. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/core/qv_app_hooks.h"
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
};

class QVAppManager : public engine::Component {
 public:
  static constexpr const char* CST_GAME_VERSION = "2.2.2";
  static constexpr const char* CST_SHOW_PLAYER_AMOUNT_TAG = "ShowPlayerAmount";
  static constexpr int CST_MAX_PLAYER_AMOUNT = 30;
  static constexpr float kHeartBeatSeconds = 10.0f;
  // Statistics heartbeats are reported at most this often (ms of the local clock).
  static constexpr int64_t kStatisticsHeartbeatMs = 180000;

  static QVAppSettings& Settings();

  // ---- data folders and review mode ----
  // The writable data folder (unpacked and downloaded files) and the installed
  // package's folder, read from the engine once and cached (an empty cache is
  // filled again).
  static std::string GetDataPath();
  static std::string GetInnerDataPath();

  // Review mode: on only while both the channel SDK's resource-switch flag
  // and the flag set here are true.
  static bool IsApCheck();
  static void SetForApCheck(bool yes);
  // "" outside review mode, else "_" and the platform's review UI number.
  static std::string GetPrefabReviewAffix();
  // The portrait id shown in place of the player's in review mode.
  static std::string GetReviewPortrait() { return "23"; }
  // Every reply id whose success the manager hands to QVReplyRoutes.
  static std::vector<int32_t> RoutedReplyIds();
  // Review mode's ball: every mesh and then skinned-mesh material under `go`
  // (hidden ones too) whose name holds "Qiu" or "Ball" takes the packaged
  // review ball texture; nothing when that texture is missing.
  static constexpr const char* kReviewBallTexture = "Texture/Character/VX_Other_ZumiBall_01";
  static void SetBallTexForReview(engine::GameObject* go);

  // Where the SDK's resource-switch flag and the platform's review UI number
  // come from (the SDK bridge installs these; unset reads false and 0).
  static void SetReviewSources(std::function<bool()> sdkResNeedSwitch,
                               std::function<int()> reviewUiType);
  // Forgets the cached folders and the review flag (tests).
  static void ResetForTests();

  static std::string mStaDataPath;
  static std::string m_staInnerDataPath;
  static bool m_staIsApCheck;

  // ---- process-wide state ----
  static int m_staResVersion;
  static bool m_staHadLogined;
  static bool m_isCheckingFunctionSwitch;
  static int m_musicSwitch;
  static int m_soundSwitch;
  static int m_actPushNum;
  static int m_nolPushNum;
  static float m_musicVolumeSize;
  static float m_soundVolumeSize;
  static int m_frameRankNum;
  static int m_tripleAttackShow;
  static float m_staScrHeightScale;
  static bool m_staIsFirstBattle;
  static std::string m_serviceContent;
  static QVAppManager* v_Instance;
  // Back to the values at process start (tests); leaves the data folders alone.
  static void ResetAppStateForTests();

  // ---- class-wide operations ----
  static std::string GetLoginWindowSceneName() { return "LoginWindow"; }
  static void GobackToLoginWindow();
  static void GobackToLoginWindowAndLogoutSDK();
  static void SetScreenResolution(bool fullScr);
  // The class of a screen of that size, and the height scale it gets (1.0
  // when unchanged) and whether the letterbox bars show.
  static ScreenAspect ClassifyScreen(int width, int height, float* heightScale = nullptr, bool* showBars = nullptr);
  static void SetCameraViewportRect(engine::Camera* camera, float defaultY);
  static void SetCameraViewportRect(const std::vector<engine::Camera*>* cameraArr);
  static void SetCameraViewportRect(engine::GameObject* cameraParentRoot, bool includeHiden);
  static bool IsShowtripleAttack() { return m_tripleAttackShow == 0; }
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
