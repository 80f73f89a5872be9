// The instance half of QVAndroidSdkMgr: the SDK's callbacks, the paid-order
// flow on the game server, the stored purchase records and the push key.

#include <string>
#include <utility>
#include <vector>

#include "client/core/qv_app_state.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_utils.h"
#include "client/core/qv_window_services.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_call_params.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/protocol/codec.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

QVAndroidSdkMgr* QVAndroidSdkMgr::m_self = nullptr;

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

// Every piece, empty ones kept ("a|" gives "a" and "").
std::vector<std::string> SplitAtBar(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

std::string Localize(std::string_view key) { return uikit::Localization::Get(key); }

// The back keys: Escape, and Home on devices that report it.
bool BackKeyWentDown() {
  return engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Input::GetKeyDown(engine::KeyCode::Home);
}

void ShowPopup(const std::string& text) {
  QVWindowServices::Get().ShowPopup(text);
}

void SendEncoded(int32_t msgId, std::string body, bool needNetWait) {
  if (!HttpMgr::m_self) {
    engine::Debug::LogError("QVAndroidSdkMgr: no HTTP manager; request " + std::to_string(msgId) + " is dropped");
    return;
  }
  HttpMgr::m_self->_HttpRequest(HttpMgr::CmdUrl(), &HttpMgr::HttpCmdResponse,
                                QVProtocol::PackEncoded(msgId, QVProtocol::SessionId(), std::move(body)),
                                needNetWait, 0.0f, msgId);
}

bool IsYingYongBao() { return QVPlatformDataMgr::SharedInstance()->GetID() == PlatformID::E_YING_YONG_BAO; }

// The start-up runs before any scene is loaded: its scene has no name.
bool IsStartUpScene(const std::string& scene) { return scene.empty(); }

bool AtLoginScene() {
  return engine::SceneManager::activeSceneName() == QVAppState::GetLoginWindowSceneName() &&
         !QVLoginWindow::m_staIsInCreatePlayerPanel;
}

constexpr int32_t kCreatePlayer = static_cast<int32_t>(ProtocolId::E_CREATE_PLAYER_1002);
constexpr int32_t kSendPushKey = static_cast<int32_t>(ProtocolId::E_SEND_PUSH_KEY_1003);
constexpr int32_t kGetOrderId = static_cast<int32_t>(ProtocolId::E_CHARGING_GET_ORDER_ID_1801);
constexpr int32_t kAuthReq = static_cast<int32_t>(ProtocolId::E_CHARGING_AUTH_REQ_1803);

}  // namespace


void QVAndroidSdkMgr::Awake() {
  m_self = this;
  engine::DontDestroyOnLoad(gameObject());
  BindMethod("CheckPurchaseRecord", &QVAndroidSdkMgr::CheckPurchaseRecord);
  BindMethod("SendPushKey", &QVAndroidSdkMgr::SendPushKey);
  SdkInit();
  events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
      QVMacro::CST_NETWORK_CMD, this, [this](const QVProtocol::RspMsgCntx& rsp) { NetworkProc(rsp); });
}

void QVAndroidSdkMgr::OnDestroy() {
  events::Messenger::RemoveListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, this);
  if (m_self == this) m_self = nullptr;
}

void QVAndroidSdkMgr::Update() {
  if (IsOnDevice() && BackKeyWentDown()) CallSdk("ExitSDK");
}

bool QVAndroidSdkMgr::OnSdkCallback(std::string_view method, const std::string& arg) {
  if (method == "LoginNotify") {
    LoginNotify(arg);
  } else if (method == "LogoutNotify") {
    LogoutNotify(arg);
  } else if (method == "ChargingNotify") {
    ChargingNotify(arg);
  } else if (method == "ResVersionNotify") {
    ResVersionNotify(arg);
  } else if (method == "GetPushKeyNotify") {
    GetPushKeyNotify(arg);
  } else {
    return false;
  }
  return true;
}

void QVAndroidSdkMgr::ResVersionNotify(const std::string& resVerType) {
  m_initFin = true;
  const bool review = resVerType == "0";
  m_isResNeedSwitch = review;
  QVAppState::SetForApCheck(review);
}

// ---- login and logout ----

void QVAndroidSdkMgr::LoginNotify(const std::string& param) {
  const std::vector<std::string> parts = SplitAtBar(param);
  if (parts.empty()) return;
  if (parts[0] == "Successful") {
    m_haveLogined = true;
    if (parts.size() >= 2) QVSdkMgr::m_staAdultState = parts[1];
    if (!AtLoginScene()) {
      engine::Debug::Log("当前不在登录界面, 优先返回登录界面");
      QVAppState::GobackToLoginWindow();
    }
    StopCoroutine("Login3rdPartySuccProc");
    StartCoroutine("Login3rdPartySuccProc", Login3rdPartySuccProc());
  } else if (parts[0] == "Failed") {
    events::Messenger::Broadcast<>(QVMacro::CST_3RD_PARTY_LOGIN_FAIL);
  }
}

engine::Routine QVAndroidSdkMgr::Login3rdPartySuccProc() {
  while (!AtLoginScene()) co_await engine::NextFrame();
  events::Messenger::Broadcast<>(QVMacro::CST_3RD_PARTY_LOGIN_SUCC);
}

void QVAndroidSdkMgr::LogoutNotify(const std::string& param) {
  if (param == "Successful") {
    m_haveLogined = false;
    engine::Debug::Log("登出成功回调");
    const std::string& scene = engine::SceneManager::activeSceneName();
    const bool startUp = IsStartUpScene(scene);
    if (!startUp && scene != QVAppState::GetLoginWindowSceneName()) SdkSubmitExtendDataWhenLogout();
    if (!startUp) QVAppState::GobackToLoginWindow();
  } else if (param == "Failed") {
    ShowPopup(Localize("LOGOUT_FAILED"));
    events::Messenger::Broadcast<>(QVMacro::CST_3RD_PARTY_LOGOUT_FAIL);
  }
}

// ---- paid orders ----

void QVAndroidSdkMgr::GetOrderId(int32_t goodId, int32_t price, const std::string& goodName,
                                 const std::string& /*goodIdExt*/) {
  if (m_orderPending) {
    engine::Debug::LogWarning("QVAndroidSdkMgr: an order is already being placed; goods " + std::to_string(goodId) +
                              " is not ordered again");
    return;
  }
  if (!HttpMgr::m_self) {
    engine::Debug::LogError("QVAndroidSdkMgr: no HTTP manager; goods " + std::to_string(goodId) + " is not ordered");
    return;
  }
  m_orderPending = true;
  m_currPurchaseGoodId = goodId;
  m_currPurchasePrice = price;
  m_currGoodName = goodName;
  engine::Debug::Log("GetOrderId = " + std::to_string(goodId) + ", price=" + std::to_string(price));
  const std::string& channel = QVPlatformDataMgr::SharedInstance()->GetName();
  std::string ext;
  if (channel == "tobrel" || channel == "tobrelpapa" || channel == "tobrelchongzhi")
    ext = SdkGetPayInfo() + std::to_string(QVPlayerView::Get().Id());
  else
    ext = m_staAccessToken.value_or("");
  protocol::CreateOrderCS order;
  order.goodsId = goodId;
  order.ext = std::move(ext);
  SendEncoded(kGetOrderId, protocol::Encode(order), true);
}

void QVAndroidSdkMgr::ChargingNotify(const std::string& param) {
  if (param == "Successful") {
    // The channel's word credits nothing: the purchase arrives with the game
    // server's notice, and this note says so until then.
    QVWindowServices::Get().ShowQuery(
        {Localize("TIP"), Localize(kChargingWaitTip), Localize("CONFIRM"), "", nullptr, nullptr, true});
    events::Messenger::Broadcast<>(QVMacro::CST_3RD_PARTY_CHARGING_SUCC);
    if (IsYingYongBao()) VerifyOrder(m_currOrderId, SdkGetChargingAuthParam());
  } else if (param == "Failed") {
    events::Messenger::Broadcast<>(QVMacro::CST_3RD_PARTY_CHARGING_FAIL);
  }
}

void QVAndroidSdkMgr::VerifyOrder(int64_t orderId, const std::string& param) {
  const auto channelId = static_cast<int32_t>(QVPlatformDataMgr::SharedInstance()->GetID());
  engine::Debug::Log("VerifyOrder, channel=" + std::to_string(channelId) +
                     ", isVerifyNow=" + (m_isVerifyNow ? "true" : "false") + ", orderId=" + std::to_string(orderId));
  if (!IsYingYongBao() || m_isVerifyNow) return;
  m_currOrderId = orderId;
  (void)SdkGetChargingAuthParam();
  protocol::VerifyOrderCS verify;
  verify.orderId = orderId;
  verify.ext = param;
  SendEncoded(kAuthReq, protocol::Encode(verify), true);
  m_isVerifyNow = true;
}

void QVAndroidSdkMgr::CheckPurchaseRecord() {
  if (!m_haveLogined || !IsOnDevice()) return;
  m_currOrderInfoStr = CallSdkText("GetRecordOrderInfo", "");
  if (m_currOrderInfoStr->empty()) return;
  const auto info = MsdkOrderInfo::Parse(*m_currOrderInfoStr);
  if (!info) return;
  const std::string joined = info->openId.value_or("") + "|" + info->openKey.value_or("") + "|" +
                             info->payToken.value_or("") + "|" + info->pf.value_or("") + "|" +
                             info->pfKey.value_or("");
  VerifyOrder(QVUtils::ParseLong(info->order.value_or("")), joined);
}

void QVAndroidSdkMgr::DeletePurchaseRecord() {
  if (!m_haveLogined) return;
  CallSdk("deleteFromlocal", {std::to_string(m_currOrderId)});
}

// ---- push key ----

void QVAndroidSdkMgr::GetPushKeyNotify(const std::string& pushKey) {
  m_pushKey = pushKey;
  CancelInvoke("SendPushKey");
  InvokeRepeating("SendPushKey", 10.0f, 15.0f);
}

void QVAndroidSdkMgr::SendPushKey() {
  if (m_pushKey.empty() || !QVAppState::m_staHadLogined) return;
  protocol::UpChannelIdCS msg;
  msg.channelId = m_pushKey;
  HttpMgr::HttpCmdRequest(kSendPushKey, msg, false);
}

// ---- replies ----

void QVAndroidSdkMgr::NetworkProc(const QVProtocol::RspMsgCntx& msgCntx) {
  const auto id = static_cast<int32_t>(msgCntx.msgType);
  if (id == kCreatePlayer) {
    if (msgCntx.code == 0 && IsYingYongBao()) {
      CancelInvoke("CheckPurchaseRecord");
      InvokeRepeating("CheckPurchaseRecord", 30.0f, 20.0f);
    }
  } else if (id == kSendPushKey) {
    CancelInvoke("SendPushKey");
    if (msgCntx.code != 0) InvokeRepeating("SendPushKey", 10.0f, 30.0f);
  } else if (id == kGetOrderId) {
    m_orderPending = false;
    if (msgCntx.code != 0) {
      ShowPopup(uikit::EscapeMarkup(QVProtocol::GetErrorMsg(msgCntx)));  // the server's text, as written
      return;
    }
    protocol::CreateOrderSC reply;
    if (!QVProtocol::PBDeserialize(reply, msgCntx.cmd)) {
      engine::Debug::LogError("QVAndroidSdkMgr: the order id reply does not decode");
      return;
    }
    m_currOrderId = reply.orderId;
    // The reply's ext is payment data: not logged.
    engine::Debug::Log("QVAndroidSdkMgr, orderId=" + std::to_string(m_currOrderId) +
                       ", price=" + std::to_string(m_currPurchasePrice) + ", ext=<redacted>");
    SdkAsyncRecharge(std::to_string(m_currPurchaseGoodId), std::to_string(m_currOrderId),
                     std::to_string(m_currPurchasePrice), reply.ext.value_or(""));
    QVStatisticsSdk::PayStart(m_currPurchasePrice, m_currPurchaseGoodId);
  } else if (id == kAuthReq) {
    m_isVerifyNow = false;
    if (msgCntx.code == 0) DeletePurchaseRecord();
  }
}
