#include "client/net/qv_android_sdk_mgr.h"

#include "client/core/qv_player_view.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_call_params.h"
#include "client/net/qv_sdk_settings.h"
#include "platform/engine/log.h"

std::optional<std::string> QVAndroidSdkMgr::m_staAccessToken;
bool QVAndroidSdkMgr::m_haveLogined = false;
int32_t QVAndroidSdkMgr::m_currPurchaseGoodId = 0;
int32_t QVAndroidSdkMgr::m_currPurchasePrice = 0;
std::string QVAndroidSdkMgr::m_currGoodName;
bool QVAndroidSdkMgr::m_isResNeedSwitch = false;
bool QVAndroidSdkMgr::m_initFin = false;
bool QVAndroidSdkMgr::m_orderPending = false;

namespace {

void LogFailure(std::string_view method, const std::exception& e) {
  engine::Debug::LogError("QVAndroidSdkMgr: SDK call " + std::string(method) + " failed: " + e.what());
}

template <typename Fn, typename R>
R Guarded(std::string_view method, R offDevice, Fn&& call) {
  if (!QVAndroidSdkMgr::IsOnDevice()) return offDevice;
  try {
    return call();
  } catch (const std::exception& e) {
    LogFailure(method, e);
    return offDevice;
  }
}

const std::string& Placeholder() { return SdkSettings().offDevicePlaceholder; }

}  // namespace

bool QVAndroidSdkMgr::IsOnDevice() { return SdkSettings().platformKind == QVPlatformKind::E_PHONE_SDK; }

void QVAndroidSdkMgr::CallSdk(std::string_view method, const sdk::Args& args) {
  Guarded(method, 0, [&] {
    sdk::ChannelSdk::Shared().Call(method, args);
    return 0;
  });
}

std::string QVAndroidSdkMgr::CallSdkText(std::string_view method, std::string_view offDevice, const sdk::Args& args) {
  return Guarded(method, std::string(offDevice), [&] { return sdk::ChannelSdk::Shared().CallText(method, args); });
}

int32_t QVAndroidSdkMgr::CallSdkInt(std::string_view method, int32_t offDevice, const sdk::Args& args) {
  return Guarded(method, offDevice, [&] { return sdk::ChannelSdk::Shared().CallInt(method, args); });
}

bool QVAndroidSdkMgr::CallSdkBool(std::string_view method, bool offDevice, const sdk::Args& args) {
  return Guarded(method, offDevice, [&] { return sdk::ChannelSdk::Shared().CallBool(method, args); });
}

std::optional<std::vector<uint8_t>> QVAndroidSdkMgr::CallSdkBytes(std::string_view method, const sdk::Args& args) {
  return Guarded(method, std::optional<std::vector<uint8_t>>(),
                 [&] { return sdk::ChannelSdk::Shared().CallBytes(method, args); });
}

int32_t QVAndroidSdkMgr::SdkGetSplashType() { return CallSdkInt("GetSplashType", 0); }

std::string QVAndroidSdkMgr::SdkGetCoverFileName() {
  std::string name = CallSdkText("GetGetCoverFileName", "login_bg");
  return name.find("login") != std::string::npos ? name : "login_bg";
}

std::string QVAndroidSdkMgr::SdkGetLoadingFileName() {
  std::string name = CallSdkText("GetLoadingFileName", "loading_bg");
  return name.find("loading") != std::string::npos ? name : "loading_bg";
}

std::string QVAndroidSdkMgr::SdkGetPlatformData() { return CallSdkText("GetPlatformData", ""); }
std::string QVAndroidSdkMgr::SdkGetUid() { return CallSdkText("GetUid", Placeholder()); }
std::string QVAndroidSdkMgr::SdkGetUserName() { return CallSdkText("GetUserName", Placeholder()); }
std::string QVAndroidSdkMgr::SdkGetGameKey() { return CallSdkText("GetGameKey", Placeholder()); }
std::string QVAndroidSdkMgr::SdkGetChannelId() { return CallSdkText("GetChannelId", "Quelda"); }
std::string QVAndroidSdkMgr::SdkGetSdkUid() { return CallSdkText("GetSdkUid", Placeholder()); }
std::string QVAndroidSdkMgr::SdkGetThirdPartyUid() { return CallSdkText("GetThirdPartyUid", Placeholder()); }
std::string QVAndroidSdkMgr::SdkGetToken() { return CallSdkText("GetToken", Placeholder()); }
std::string QVAndroidSdkMgr::SdkGetImei() { return CallSdkText("GetImei", Placeholder()); }
std::string QVAndroidSdkMgr::SdkGetMacAddress() { return CallSdkText("GetMacAddress", "abc..."); }
std::string QVAndroidSdkMgr::GetSubPlatform() { return CallSdkText("GetSubPlatform", "Quelda_Simu"); }
std::string QVAndroidSdkMgr::SdkGetPayInfo() { return CallSdkText("GetPayInfo", Placeholder()); }
std::string QVAndroidSdkMgr::SdkGetChargingAuthParam() { return CallSdkText("SdkGetChargingAuthParam", Placeholder()); }

std::optional<std::vector<uint8_t>> QVAndroidSdkMgr::SdkGetInnerAssetFile(const std::string& fileName) {
  return CallSdkBytes("GetInnerAssetFile", {fileName});
}

bool QVAndroidSdkMgr::IsLikeIphoneX() { return CallSdkBool("SdkIsLikeIphoneX", false); }

std::string QVAndroidSdkMgr::SdkGetProductPrice(int32_t productId, const std::string& oldPrice) {
  std::string price = CallSdkText("GetProductPrice", oldPrice, {productId});
  return price.empty() ? oldPrice : price;
}

void QVAndroidSdkMgr::ResetSdkState() {
  m_staAccessToken.reset();
  m_haveLogined = false;
  m_currPurchaseGoodId = 0;
  m_currPurchasePrice = 0;
  m_currGoodName.clear();
  m_isResNeedSwitch = false;
  m_initFin = false;
  m_orderPending = false;
}

void QVAndroidSdkMgr::SdkInit() { CallSdk("Init", {QVPlatformDataMgr::SharedInstance()->GetGameVersion()}); }

void QVAndroidSdkMgr::SdkLogin(const std::string& userName, const std::string& password) {
  CallSdk("Login", {userName, password});
}

void QVAndroidSdkMgr::TencentLogin(bool isQQ) { CallSdk("TencentLogin", {isQQ}); }
void QVAndroidSdkMgr::SdkQuickLogin() { CallSdk("QuickLogin"); }

void QVAndroidSdkMgr::SdkSetAccessToken(const std::string& accessToken) {
  m_staAccessToken = accessToken;
  if (QVPlatformDataMgr::SharedInstance()->IsSetAccessToken()) CallSdk("AccessToken", {accessToken});
}

void QVAndroidSdkMgr::SdkSwitchAccount() { CallSdk("SwitchAccount"); }
void QVAndroidSdkMgr::SdkEnterUserCenter() { CallSdk("EnterUserCenter"); }

void QVAndroidSdkMgr::SubmitEvent(const std::string& eventName, const std::string& eventParam) {
  if (!IsOnDevice()) return;
  CallSdk("SdkSubmitEvent", {SdkFuncSubmitEvent::Create(eventName, eventParam)});
}

void QVAndroidSdkMgr::SdkLogout() {
  m_haveLogined = false;
  if (!IsOnDevice()) return;
  if (QVPlatformDataMgr::SharedInstance()->IsSubmitDataWhenLogout()) SdkSubmitExtendDataWhenLogout();
  CallSdk("Logout");
}

void QVAndroidSdkMgr::SdkAsyncRecharge(const std::string& goodId, const std::string& orderId,
                                       const std::string& price, const std::string& desc) {
  if (!IsOnDevice()) return;
  CallSdk("AsyncRecharge", {SdkFuncPurchaseParamInfo::Create(goodId, orderId, price, desc, m_currGoodName, false)});
}

void QVAndroidSdkMgr::SdkStatisticsStartLevel(const std::string& level) { CallSdk("StatisticsStartLevel", {level}); }
void QVAndroidSdkMgr::SdkStatisticsPassLevel(const std::string& level) { CallSdk("StatisticsPassLevel", {level}); }
void QVAndroidSdkMgr::SdkStatisticsFailLevel(const std::string& level) { CallSdk("StatisticsFailLevel", {level}); }

void QVAndroidSdkMgr::SdkStatisticsProfileSignIn(const std::string& channel, const std::string& userId) {
  CallSdk("StatisticsProfileSignIn", {channel, userId});
}

void QVAndroidSdkMgr::SdkStatisticsPlayerLv(int32_t level) { CallSdk("StatisticsPlayerLv", {level}); }

void QVAndroidSdkMgr::SdkStatisticsCustomEvent(const std::string& eventId, const std::string& param) {
  CallSdk("StatisticsCustomEvent", {eventId, param});
}

void QVAndroidSdkMgr::SdkLoginInfo(const std::string& account, const std::string& ext) {
  CallSdk("setLoginInfo", {account, ext});
}

void QVAndroidSdkMgr::SdkSubmitExtendData() {
  const QVPlayerView& p = QVPlayerView::Get();
  const auto& server = QVLoginWindow::m_currSelectedServerInfo;
  // What is handed to the SDK, for the developer: no fault.
  engine::Debug::Trace("SdkSubmitExtendData, playerId=" + std::to_string(p.Id()) +
                            ", name=" + p.Name() + ", lv=" + std::to_string(p.Level()) +
                            ", serverZone=" + (server ? std::to_string(server->section) : std::string()) +
                            ", serverName=" + (server ? server->srvName.value_or("") : std::string()));
  if (!IsOnDevice()) return;
  CallSdk("SendPlayerExtendData", {SdkFuncSubmitDataInfo::Create(0)});
}

void QVAndroidSdkMgr::SdkSubmitExtendDataWhenLogout() {
  if (IsOnDevice()) SdkSubmitExtendData();
}

void QVAndroidSdkMgr::SdkOnPurchaseSucc(int32_t recvCrystal) {
  if (!IsOnDevice()) return;
  CallSdk("OnPurchaseSucc", {SdkFuncSubmitDataInfo::Create(recvCrystal)});
}

void QVAndroidSdkMgr::SdkCreateRole() {
  if (!IsOnDevice()) return;
  CallSdk("CreateRole", {SdkFuncCreateRoleInfo::Create(1)});
}

void QVAndroidSdkMgr::SdkRoleLevelUp() {
  if (!IsOnDevice()) return;
  CallSdk("RoleLevelUp", {SdkFuncRoleLvUpInfo::Create()});
}

void QVAndroidSdkMgr::SdkEnterBBS() { CallSdk("EnterBBS"); }
void QVAndroidSdkMgr::OpenUrl(const std::string& url) { CallSdk("OpenUrl", {url}); }
