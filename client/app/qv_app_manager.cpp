#include "client/app/qv_app_manager.h"

#include <cmath>
#include <cstdlib>

#include "client/core/qv_client_events.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_server_time.h"
#include "client/core/qv_stored_settings.h"
#include "client/core/qv_system_info.h"
#include "client/core/qv_window_services.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

QVAppManager* QVAppManager::v_Instance = nullptr;

namespace {
using QVNetworkProtocol::HttpMgr;

QVPlatformDataMgr& Platform() { return *QVPlatformDataMgr::SharedInstance(); }

constexpr int32_t E_GET_SERVER_FUNC_SWITCH_10009 = 10009;
constexpr int32_t E_DEVICE_ACTIVE_21000 = 21000;
constexpr const char* kCoverTexture = "Camera/CoverTexture";
constexpr const char* kRetryButton = "Camera/RetryButton";

// Every material of the object's meshes (hidden ones too) whose name holds
// "Qiu" or "Ball" takes the packaged texture; nothing when it is missing.
void ReplacePetball(engine::GameObject* go, const std::string& texturePath) {
  if (!go || !engine::Resources::LoadBytes(texturePath)) return;
  const std::vector<QVRenderer*> renderers = go->GetComponentsInChildren<QVRenderer>(true);
  for (QVRenderer::Type type : {QVRenderer::Type::Mesh, QVRenderer::Type::SkinnedMesh}) {
    for (QVRenderer* renderer : renderers) {
      if (renderer->type != type) continue;
      for (QVMaterial& m : renderer->materials)
        if (m.name.find("Qiu") != std::string::npos || m.name.find("Ball") != std::string::npos)
          m.mainTexture = texturePath;
    }
  }
}
}  // namespace

QVAppSettings& QVAppManager::Settings() {
  static auto* settings = new QVAppSettings();
  return *settings;
}

void QVAppManager::ResetAppStateForTests() {
  QVAppState::ResetAppStateForTests();
  v_Instance = nullptr;
}

// ---- class-wide operations ----

void QVAppManager::GobackToLoginWindowAndLogoutSDK() {
  QVAndroidSdkMgr::SdkLogout();
  QVStatisticsSdk::Logout();
  GobackToLoginWindow();
}

void QVAppManager::SetScreenResolution(bool fullScr) {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  int nw = 1280;
  int nh = 720;
  if (h >= 1080) {
    nw = 1920, nh = 1080;
  } else if (h <= 639) {
    nw = 848, nh = 480;
  } else if (w == 960 && h == 640) {
    nw = 960, nh = 542;
  } else if (h == 640) {
    nw = 1136, nh = 640;
  } else if (w == 1024 && h == 768) {
    nw = 1024, nh = 576;
  } else if (w == 1216 && h == 800) {
    nw = 1216, nh = 684;
  }
  engine::Screen::SetResolution(nw, nh, fullScr);
}

ScreenAspect QVAppManager::ClassifyScreen(int width, int height, float* heightScale, bool* showBars) {
  float scale = 1.0f;
  bool bars = false;
  ScreenAspect aspect = ScreenAspect::E_16_9;
  if (height <= 0 || width <= 0) {
    engine::Debug::LogError("QVAppManager: screen size " + std::to_string(width) + " x " + std::to_string(height) +
                            " counts as 16:9");
  } else {
    const float r = static_cast<float>(width) / static_cast<float>(height);
    if (std::fabs(r - 1.777f) < 0.01f) {
      aspect = ScreenAspect::E_16_9;
    } else if (std::fabs(r - 1.333f) < 0.01f) {
      aspect = ScreenAspect::E_4_3, scale = 0.75f, bars = true;
    } else if (std::fabs(r - 1.5f) < 0.1f) {
      aspect = ScreenAspect::E_3_2, scale = 0.846875f;
    } else if (std::fabs(r - 1.6f) < 0.1f) {
      aspect = ScreenAspect::E_16_10;
    } else if (std::fabs(r - 2.165f) < 0.1f) {
      aspect = ScreenAspect::E_19_5__9, scale = 0.9f;
    }
  }
  if (heightScale) *heightScale = scale;
  if (showBars) *showBars = bars;
  return aspect;
}

void QVAppManager::SetCameraViewportRect(engine::Camera* camera, float defaultY) {
  if (!camera || !engine::Application::isPlaying()) return;
  const ScreenAspect aspect = QVUtils::m_staScreenAspect;
  if (aspect == ScreenAspect::E_16_9) return;
  camera->aspect = 1.777778f;
  float offset = 0;
  switch (aspect) {
    case ScreenAspect::E_4_3: offset = 0.125f; break;
    case ScreenAspect::E_3_2: offset = 0.0765625f; break;
    case ScreenAspect::E_16_10: offset = 0.05f; break;
    default: return;  // 19.5:9 gets the aspect only
  }
  camera->rect.height = m_staScrHeightScale;
  camera->rect.y = m_staScrHeightScale * defaultY + offset;
}

void QVAppManager::SetCameraViewportRect(const std::vector<engine::Camera*>* cameraArr) {
  if (!cameraArr) return;
  for (engine::Camera* camera : *cameraArr) SetCameraViewportRect(camera, 0.0f);
}

void QVAppManager::SetCameraViewportRect(engine::GameObject* cameraParentRoot, bool includeHiden) {
  if (!cameraParentRoot) return;
  const auto cameras = cameraParentRoot->GetComponentsInChildren<engine::Camera>(includeHiden);
  SetCameraViewportRect(&cameras);
}

void QVAppManager::ReleaseUnusedMem() { engine::Resources::UnloadUnusedAssets(); }

int64_t QVAppManager::LocalClockTicks() {
  const QVDateTime local = QVServerTime::ToDateTime(QVServerTime::GetLocalTime());
  return local.Ticks() - QVDateTime::kMinTicks;
}

// ---- set-up ----

void QVAppManager::Awake() {
  BindMethod("SendDeviceActiveMsg", &QVAppManager::SendDeviceActiveMsg);
  BindMethod("ActiveRetryCheckingFuncSwitchBtn", &QVAppManager::ActiveRetryCheckingFuncSwitchBtn);
  BindMethod("SendHeartBeat", &QVAppManager::SendHeartBeat);
  BindMethod("StartServerCountDown", &QVAppManager::StartServerCountDown);
  BindRoutine("CheckIfCanStart", &QVAppManager::CheckIfCanStart);
  BindRoutine("LoadPlatformInfoProc", &QVAppManager::LoadPlatformInfoProc);

  v_Instance = this;
  events::Messenger::AddListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
      QVMacro::CST_NETWORK_CMD_GLOBAL, this, [this](const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) {
        GlobalNetworkProc(QVReplyFrame{static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
      });
  engine::DontDestroyOnLoad(gameObject());

  QVSystemInfo::GetInfo();
  GetDataPath();

  engine::Debug::Trace("Before set screen, Screen.width=" + std::to_string(engine::Screen::width()) +
                     ", height=" + std::to_string(engine::Screen::height()));
  if (updownBarTrans) updownBarTrans->SetActive(false);
  bool bars = false;
  float scale = 1.0f;
  QVUtils::m_staScreenAspect = ClassifyScreen(engine::Screen::width(), engine::Screen::height(), &scale, &bars);
  m_staScrHeightScale = scale;
  if (updownBarTrans) updownBarTrans->SetActive(bars);

  engine::Application::set_targetFrameRate(40);
  SetScreenResolution(false);
  engine::Screen::set_sleepTimeout(engine::SleepTimeout::NeverSleep);

  const QVLaunchSettings s =
      QVStoredSettings::LoadAtLaunch(engine::SettingsStore::Shared(), engine::SystemInfo::systemMemorySize());
  m_musicSwitch = s.musicSwitch;
  m_soundSwitch = s.soundSwitch;
  m_musicVolumeSize = s.musicVolumeSize;
  m_soundVolumeSize = s.soundVolumeSize;
  m_frameRankNum = s.frameRankNum;
  m_tripleAttackShow = s.tripleAttackShow;
  m_actPushNum = s.actPushNum;
  m_nolPushNum = s.nolPushNum;
  engine::Application::set_targetFrameRate(m_frameRankNum);
  if (s.resVersion >= 1) m_staResVersion = s.resVersion;

  QVWindowServices::Get().PreloadComeUpTips();
  StartCoroutine("CheckIfCanStart");
  // The shown-player count and the crystal mine are the areas' own.
  QVClientEvents::RaiseLaunched(s);
}

void QVAppManager::OnDestroy() {
  events::Messenger::RemoveListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, this);
  if (v_Instance == this) v_Instance = nullptr;
}

void QVAppManager::DelayToSubmitData() {
  QVAndroidSdkMgr::SdkSubmitExtendData();
}

void QVAppManager::LoadLoginBackground() {
  if (!m_coverUIRoot) return;
  engine::GameObject* go = m_coverUIRoot->Find(kCoverTexture);
  auto* texture = go ? go->GetComponent<uikit::UITexture>() : nullptr;
  if (!texture) return;
  const std::string file = Platform().GetInnerLoginBgName() + ".jpg";
  // A missing picture keeps the texture the scene gave the cover.
  if (engine::Resources::Locate(file)) texture->mainTexture = file;
}

// ---- start-up ----

engine::Routine QVAppManager::CheckIfCanStart() {
  if (m_coverUIRoot) m_coverUIRoot->SetActive(true);
  LoadLoginBackground();
  QVWindowServices::Get().ShowWaitingWindow(0);

  engine::Debug::Trace("QVAppManager: waiting for the channel SDK");
  while (!QVAndroidSdkMgr::IsInitFin()) co_await engine::NextFrame();
  engine::Debug::Trace(std::string("QVAppManager: the channel SDK is ready; review mode ") +
                     (IsApCheck() ? "on" : "off"));

  QVWindowServices::Get().HideWaitingWindow();

  if (QVAndroidSdkMgr::IsOnDevice()) {
    StartCoroutine("LoadPlatformInfoProc");
    co_return;
  }

  Platform().LoadConfig(Settings().platformConfigFile);
  LoadLoginBackground();
  if (Platform().IsFullScreen()) SetScreenResolution(true);

  if (Platform().IsCheckServerSwitchOnLaunch()) {
    if (m_coverUIRoot) {
      if (engine::GameObject* retry = m_coverUIRoot->Find(kRetryButton)) {
        engine::Handle<QVAppManager> self(this);
        qvui::OnClick(retry, [self](engine::GameObject* go) {
          if (self) self->DoCheckingFuncSwitchReq(go);
        });
      }
    }
    Invoke("ActiveRetryCheckingFuncSwitchBtn", 5.0f);
    co_await engine::NextFrame();
    m_isCheckingFunctionSwitch = true;
    DoCheckingFuncSwitchReq(nullptr);
    co_return;
  }

  m_startUpContinued = true;
  Invoke("SendDeviceActiveMsg", 0.1f);
  engine::SceneManager::LoadScene(GetLoginWindowSceneName());
}

engine::Routine QVAppManager::LoadPlatformInfoProc() {
  Platform().ParseConfig(QVSdkMgr::GetPlatformData());
  if (Platform().IsFullScreen()) SetScreenResolution(true);
  m_startUpContinued = true;
  SendDeviceActiveMsg();
  engine::SceneManager::LoadScene(GetLoginWindowSceneName());
  co_await engine::NextFrame();
}

void QVAppManager::DoCheckingFuncSwitchReq(engine::GameObject*) {
  protocol::CheckShieldSysWCS req;
  req.version = Platform().GetGameVersion();
  req.subPlatform = QVSdkMgr::GetSubChannelId();
  engine::Debug::Trace("QVAppManager: asking for the switched-off functions");
  HttpMgr::HttpCmdRequest(Platform().GetLoginUrl(), E_GET_SERVER_FUNC_SWITCH_10009, req, true);
}

void QVAppManager::ActiveRetryCheckingFuncSwitchBtn() {
  if (!m_coverUIRoot) return;
  if (engine::GameObject* retry = m_coverUIRoot->Find(kRetryButton)) retry->SetActive(true);
}

void QVAppManager::ContinueStartUp() {
  if (m_startUpContinued) {
    engine::Debug::Trace("QVAppManager: the start-up has already gone on; this function-switch reply only updates the list");
    return;
  }
  m_startUpContinued = true;
  Invoke("SendDeviceActiveMsg", 0.1f);
  CancelInvoke("ActiveRetryCheckingFuncSwitchBtn");
  if (Platform().IsOpenWebviewGame() && IsApCheck()) {
    QVSdkMgr::OpenWebview("");
    return;
  }
  engine::SceneManager::LoadScene(GetLoginWindowSceneName());
}

void QVAppManager::SendDeviceActiveMsg() {
  if (engine::SettingsStore::Shared().GetInt(QVSettingKeys::kDeviceActiveFlag) != 0) return;
  const QVPlatformDataMgr& platform = Platform();
  protocol::RegisterDeviceWCS msg;
  msg.platform = platform.GetName();
  msg.regTime = LocalClockTicks();
  const std::string sys = QVSystemInfo::GetInfo();
  msg.sys = sys;
  msg.md5 = QVUtils::GetMD5(sys + std::to_string(msg.regTime) + Settings().deviceRegistrationKey);
  msg.subPlatform = QVSdkMgr::GetSubChannelId();
  msg.games = QVPlatformDataMgr::GetOsName();
  msg.adPlatform = platform.GetAdPlatform();
  msg.adSubPlatform = platform.GetAdSubPlatform();
  msg.adVersion = platform.GetAdVersion();
  msg.idfa = QVSdkMgr::GetIdfa();
  msg.imei = QVSdkMgr::GetImei();
  engine::Debug::Trace("QVAppManager: registering this device");
  HttpMgr::HttpCmdRequest(platform.GetLoginUrl(), E_DEVICE_ACTIVE_21000, msg, false);
}

void QVAppManager::SetBallTexForReview(engine::GameObject* go) { ReplacePetball(go, kReviewBallTexture); }
