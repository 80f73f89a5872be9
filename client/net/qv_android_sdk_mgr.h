#pragma once
// The bridge to the channel SDK's Android side, reached by method name. On a
// phone build the calls go to the SDK (here: the stand-in of platform/sdk);
// on any other platform no call is made and each getter answers its
// off-device value. A call that fails on the SDK side is logged and answers
// the off-device value, so a missing method never takes the game down.
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/qv_protocol.h"
#include "platform/engine/component.h"
#include "platform/sdk/channel_sdk.h"

// The instance (one, on the start-up object, kept across scene loads) takes
// the SDK's callbacks and runs the order, purchase-record and push-key flows.
class QVAndroidSdkMgr : public engine::Component {
 public:
  // The text key of the note a paid order shows until the server credits it.
  static constexpr const char* kChargingWaitTip = "CHARGING_WAIT_TIP";

  static bool IsOnDevice();

  static int32_t SdkGetSplashType();
  // The SDK's answer when it contains "login", else "login_bg".
  static std::string SdkGetCoverFileName();
  // The SDK's answer when it contains "loading", else "loading_bg".
  static std::string SdkGetLoadingFileName();
  // The channel's platform configuration text; empty off-device.
  static std::string SdkGetPlatformData();
  static std::string SdkGetUid();
  static std::string SdkGetUserName();
  static std::string SdkGetGameKey();
  static std::string SdkGetChannelId();
  static std::string SdkGetSdkUid();
  static std::string SdkGetThirdPartyUid();
  static std::string SdkGetToken();
  static std::string SdkGetImei();
  static std::string SdkGetMacAddress();
  static std::string GetSubPlatform();
  static std::string SdkGetPayInfo();
  static std::string SdkGetChargingAuthParam();
  // A file packaged with the app; none off-device or when the SDK has none.
  static std::optional<std::vector<uint8_t>> SdkGetInnerAssetFile(const std::string& fileName);
  static bool IsLikeIphoneX();
  // The SDK's price when it is not empty, else oldPrice.
  static std::string SdkGetProductPrice(int32_t productId, const std::string& oldPrice);

  // Actions. Off-device each does nothing but the state change it names.
  static void SdkInit();
  static void SdkLogin(const std::string& userName = {}, const std::string& password = {});
  static void TencentLogin(bool isQQ);
  static void SdkQuickLogin();
  // The token is always stored; the SDK hears of it when the channel asks.
  static void SdkSetAccessToken(const std::string& accessToken);
  static void SdkSwitchAccount();
  static void SdkEnterUserCenter();
  static void SubmitEvent(const std::string& eventName, const std::string& eventParam);
  // Clears the logged-in flag, also off-device.
  static void SdkLogout();
  static void SdkAsyncRecharge(const std::string& goodId, const std::string& orderId, const std::string& price,
                               const std::string& desc);
  static void SdkStatisticsStartLevel(const std::string& level);
  static void SdkStatisticsPassLevel(const std::string& level);
  static void SdkStatisticsFailLevel(const std::string& level);
  static void SdkStatisticsProfileSignIn(const std::string& channel, const std::string& userId);
  static void SdkStatisticsPlayerLv(int32_t level);
  static void SdkStatisticsCustomEvent(const std::string& eventId, const std::string& param);
  static void SdkLoginInfo(const std::string& account, const std::string& ext);
  // Logs the player and server first, on every platform.
  static void SdkSubmitExtendData();
  static void SdkSubmitExtendDataWhenLogout();
  static void SdkOnPurchaseSucc(int32_t recvCrystal);
  static void SdkCreateRole();
  static void SdkRoleLevelUp();
  static void SdkEnterBBS();
  static void OpenUrl(const std::string& url);

  static bool IsInitFin() { return m_initFin; }
  static bool IsLogined() { return m_haveLogined; }
  static void SetLoginState(bool isLogined) { m_haveLogined = isLogined; }
  static bool IsResNeedSwitch() { return m_isResNeedSwitch; }

  // Process-wide SDK state. The access token is a secret: never logged.
  static std::optional<std::string> m_staAccessToken;
  static bool m_haveLogined;
  static int32_t m_currPurchaseGoodId;
  static int32_t m_currPurchasePrice;
  static std::string m_currGoodName;
  static bool m_isResNeedSwitch;
  static bool m_initFin;
  // An order request (1801) is on its way.
  static bool m_orderPending;
  // Back to the values at process start.
  static void ResetSdkState();

  // ---- callbacks from the SDK (main thread) ----
  // The live bridge, or null.
  static QVAndroidSdkMgr* Instance() { return m_self; }
  // Routes one callback by method name; false when the name is unknown.
  bool OnSdkCallback(std::string_view method, const std::string& arg);
  // Process-wide: marks the SDK ready and gives the review answer.
  static void ResVersionNotify(const std::string& resVerType);
  void LoginNotify(const std::string& param);
  void LogoutNotify(const std::string& param);
  void ChargingNotify(const std::string& param);
  void GetPushKeyNotify(const std::string& pushKey);

  // ---- paid orders, purchase records, push key ----
  // Asks the game server for an order id (1801) with the waiting window.
  // Refused (logged) while an earlier order request is unanswered, so a
  // double tap on a paid button places one order.
  static void GetOrderId(int32_t goodId, int32_t price, const std::string& goodName, const std::string& goodIdExt);
  void VerifyOrder(int64_t orderId, const std::string& param);
  void CheckPurchaseRecord();
  void DeletePurchaseRecord();
  void SendPushKey();
  void NetworkProc(const QVNetworkProtocol::QVProtocol::RspMsgCntx& msgCntx);
  engine::Routine Login3rdPartySuccProc();


  int64_t m_currOrderId = 0;
  // The last purchase record text; holds payment keys: never logged.
  std::optional<std::string> m_currOrderInfoStr;
  bool m_isVerifyNow = false;
  std::string m_pushKey;  // never logged

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static QVAndroidSdkMgr* m_self;

  // The calling convention: on device, call `method`; off-device, or when the
  // call fails (logged without arguments), the fallback.
  static void CallSdk(std::string_view method, const sdk::Args& args = {});
  static std::string CallSdkText(std::string_view method, std::string_view offDevice, const sdk::Args& args = {});
  static int32_t CallSdkInt(std::string_view method, int32_t offDevice, const sdk::Args& args = {});
  static bool CallSdkBool(std::string_view method, bool offDevice, const sdk::Args& args = {});
  static std::optional<std::vector<uint8_t>> CallSdkBytes(std::string_view method, const sdk::Args& args = {});
};
