#include "client/player/qv_app_bridge.h"

#include <string>

#include "client/core/qv_app_hooks.h"
#include "client/core/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_system_info.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/login/qv_login_hooks.h"
#include "client/net/qv_sdk_call_params.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_personality_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_player_data_routes.h"
#include "client/player/qv_player_record_view.h"
#include "client/player/qv_red_point.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/player/qv_user_data_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_sdk.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

const char kRepliesOwner = 0;

QVPlatformDataMgr& PlatformData() { return *QVPlatformDataMgr::SharedInstance(); }

void Send(const std::string& url, int32_t msgId, std::string body, bool needNetWait) {
  if (!HttpMgr::m_self) {
    engine::Debug::LogError("QVAppBridge: no HTTP manager; request " + std::to_string(msgId) + " is dropped");
    return;
  }
  HttpMgr::m_self->_HttpRequest(url, &HttpMgr::HttpCmdResponse,
                                QVProtocol::PackEncoded(msgId, QVProtocol::SessionId(), std::move(body)),
                                needNetWait, 0.0f, msgId);
}

QVAppPlatformView PlatformView() {
  const QVPlatformDataMgr& p = PlatformData();
  QVAppPlatformView v;
  v.name = p.GetName();
  v.gameVersion = p.GetGameVersion();
  v.goodIdPlatform = p.GetGoodIdPlatform();
  v.adPlatform = p.GetAdPlatform();
  v.adSubPlatform = p.GetAdSubPlatform();
  v.adVersion = p.GetAdVersion();
  v.innerLoginBg = p.GetInnerLoginBgName();
  v.fullScreen = p.IsFullScreen();
  v.checkServerSwitchOnLaunch = p.IsCheckServerSwitchOnLaunch();
  v.resSwitchBySDK = p.IsResSwitchBySDK();
  v.openWebviewGame = p.IsOpenWebviewGame();
  return v;
}

QVPlayer& Player() { return *QVPlayer::sharedInstance(); }

// The player's record, tables and gates: their replies, their config load
// steps, the player view of the areas below and their other hooks that read
// the record.
void InstallPlayerArea() {
  QVPlayer::InstallReplyRoutes();
  QVPlayerDataRoutes::Install();
  QVFunctionOpen::InstallReplyRoutes();
  QVFunctionOpen::InstallLoader();
  QVTaskDataMgr::InstallLoader();
  QVUserDataMgr::InstallLoader();
  QVStoryChatDataMgr::InstallLoader();

  QVPlayerView::Install(&QVPlayerRecordView::Instance());

  QVLoginHooks& login = QVLoginHooks::Get();
  // The backpack's own mirror is emptied by the items area.
  login.releasePlayerData = [] {
    QVPlayer::Destroy();
    QVFunctionOpen::GetInstance()->Release();
    QVRedPoint::ReleaseTree();
  };
  login.changeStoryAndQuestToFake = [] {
    QVStoryChatDataMgr::SharedInstance()->ChangeChatContentToFake();
    QVTaskDataMgr::SharedInstance()->ChangeQuestConentToFake();
    QVPersonalityDataMgr::SharedInstance()->ChangeMountToFake();
  };
  QVBadgeDataMgr::InstallReplyRoutes();

  SdkCallParamSources::SetPlayerState([] {
    const QVPlayer& p = Player();
    SdkPlayerState s;
    s.id = p.GetId();
    s.name = p.GetName();
    s.lv = p.GetLv();
    s.vipLv = p.GetVipLv();
    s.vipExpPercent = p.GetVipExpPercent();
    s.currExp = p.GetCurrExp();
    s.gold = p.GetGold();
    s.crystal = p.GetCrystal();
    if (!p.GetGuildName().empty()) s.guildName = p.GetGuildName();
    s.createTime = p.GetCreateTime();
    return s;
  });
}

}  // namespace

void QVAppBridge::Install(const QVAppBridgeOptions& options) {
  std::filesystem::path configFile = options.platformConfigFile;
  if (configFile.empty())
    configFile = std::filesystem::path(engine::Application::streamingAssetsPath()) / "PlatformConfig.txt";

  QVAppHooks& h = QVAppHooks::Get();
  h.subscribeGlobalReplies = [](QVAppHooks::ReplyHandler handler) {
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, &kRepliesOwner,
        [handler = std::move(handler)](const QVProtocol::RspMsgCntx& rsp) {
          handler(QVReplyFrame{static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
  };
  h.unsubscribeGlobalReplies = [] {
    events::Messenger::RemoveListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, &kRepliesOwner);
  };
  h.sendToAccountServer = [](int32_t msgId, std::string body, bool needNetWait) {
    Send(PlatformData().GetLoginUrl(), msgId, std::move(body), needNetWait);
  };
  h.sendToGameServer = [](int32_t msgId, std::string body, bool needNetWait) {
    Send(HttpMgr::CmdUrl(), msgId, std::move(body), needNetWait);
  };

  h.isSdkInitFin = &QVAndroidSdkMgr::IsInitFin;
  h.isPhoneSdk = &QVAndroidSdkMgr::IsOnDevice;
  h.subChannelId = &QVSdkMgr::GetSubChannelId;
  h.idfa = &QVSdkMgr::GetIdfa;
  h.imei = &QVSdkMgr::GetImei;
  h.openWebview = [](const std::string& url) { QVSdkMgr::OpenWebview(url); };
  h.sdkLogout = &QVAndroidSdkMgr::SdkLogout;
  h.submitExtendData = &QVAndroidSdkMgr::SdkSubmitExtendData;
  h.statisticsLogout = &QVStatisticsSdk::Logout;
  h.statisticsHeartbeat = [] { QVStatisticsSdk::Heartbeat(); };

  h.loadPlatformConfig = [configFile] { PlatformData().LoadConfig(configFile); };
  h.loadPlatformInfoFromSdk = [] { PlatformData().ParseConfig(QVSdkMgr::GetPlatformData()); };
  h.platform = &PlatformView;
  h.loginUrl = [] { return PlatformData().GetLoginUrl(); };
  h.osName = &QVPlatformDataMgr::GetOsName;

  HttpMgr::Hooks http;
  http.retryAllowed = [] { return QVAppManager::m_staHadLogined || QVAppManager::m_isCheckingFunctionSwitch; };
  http.onDeviceBoot = [] {
    QVStatisticsSdk::DeviceBoot(QVAndroidSdkMgr::SdkGetMacAddress(), QVSystemInfo::GetInfo(), PlatformData().GetName(),
                                PlatformData().GetGameVersion());
  };
  HttpMgr::SetHooks(std::move(http));

  QVAppManager::SetReviewSources(&QVAndroidSdkMgr::IsResNeedSwitch,
                                 [] { return static_cast<int>(PlatformData().GetReviewUiType()); });
  QVPlatformDataMgr::SetApCheckSource(&QVAppManager::IsApCheck);
  InstallPlayerArea();
}

void QVAppBridge::Uninstall() {
  QVAppHooks::Reset();
  HttpMgr::SetHooks({});
  QVAppManager::SetReviewSources(nullptr, nullptr);
  QVPlatformDataMgr::SetApCheckSource(nullptr);
  QVReplyRoutes::Reset();
  QVPlayerView::Install(nullptr);
  QVLoginHooks::Get().releasePlayerData = nullptr;
  QVLoginHooks::Get().changeStoryAndQuestToFake = nullptr;
  SdkCallParamSources::SetPlayerState(nullptr);
}

// ---- channel SDK callbacks ----

void QVSdkCallbackPump::ResVersionNotify(const std::string& resVerType) {
  QVAndroidSdkMgr::ResVersionNotify(resVerType);
}

void QVSdkCallbackPump::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  sdk::ChannelSdk::Shared().SetReceiver([](std::string_view method, const std::string& arg) {
    if (method == "ResVersionNotify") {
      ResVersionNotify(arg);
    } else if (QVAndroidSdkMgr* bridge = QVAndroidSdkMgr::Instance();
               !bridge || !bridge->OnSdkCallback(method, arg)) {
      engine::Debug::Log("QVSdkCallbackPump: callback " + std::string(method) + " has no handler");
    }
  });
  // The bridge starts the SDK at its creation.
  if (!QVAndroidSdkMgr::Instance()) gameObject()->AddComponent<QVAndroidSdkMgr>();
}

void QVSdkCallbackPump::Update() { sdk::ChannelSdk::Shared().DeliverPending(); }

void QVSdkCallbackPump::OnDestroy() { sdk::ChannelSdk::Shared().SetReceiver(nullptr); }
