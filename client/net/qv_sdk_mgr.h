#pragma once
// The facade most of the game reaches the channel SDK through. Every
// operation goes to QVAndroidSdkMgr whatever the platform, but for the two
// that answer by themselves.

#include <string>

class QVSdkMgr {
 public:
  static constexpr const char* EVENT_UNZIP_RES_START = "UnzipResStart";
  static constexpr const char* EVENT_UNZIP_RES_END = "UnzipResEnd";
  static constexpr const char* EVENT_REG_ACOUNT_START = "RegAccountStart";
  static constexpr const char* EVENT_REG_ACOUNT_SUCC = "RegAccountSucc";
  static constexpr const char* EVENT_LOGIN_ACOUNT_START = "LoginAccountStart";
  static constexpr const char* EVENT_LOGIN_ACOUNT_SUCC = "LoginAccountSucc";
  static constexpr const char* EVENT_QUICK_REG_START = "QuickRegAccountStart";
  static constexpr const char* EVENT_QUICK_REG_SUCC = "QuickRegAccountSucc";
  static constexpr const char* EVENT_UPDATE_RES_START = "UpdateResStart";
  static constexpr const char* EVENT_UPDATE_RES_END = "UpdateResEnd";
  static constexpr const char* EVENT_ENTER_SCENE = "EnterScene";
  static constexpr const char* CST_EVENT_NAME_BROWSE_MALL = "EventBrowseMall";
  static constexpr const char* CST_EVENT_NAME_GET_ACHIVEMENT = "EventGetAchivement";
  static constexpr const char* CST_EVENT_NAME_COMPLETE_TUTORIAL = "EventCompleteTutorial";
  static constexpr const char* CST_EVENT_NAME_PASS_LEVEL = "EventPassLevel";

  static void Init();
  static void Login();
  static void Logout();
  static void OpenWebview(const std::string& url);
  static void SubmitEvent(const std::string& eventName);
  static void SubmitEvent(const std::string& eventName, const std::string& eventParam);
  static void OnPurchaseSuccSubmit(int recvCrystal);
  static void EnterUserCenter();

  // The player's adult state from the SDK's login ("-1" until reported).
  static std::string m_staAdultState;

  static std::string GetUserId();
  static std::string GetToken();
  static std::string GetSubChannelId();
  static int GetSplashType() { return 0; }
  static std::string GetCoverFileName();
  static std::string GetLoadingFileName();
  static std::string GetPlatformData();
  static std::string GetImei();
  static std::string GetIdfa() { return GetImei(); }
};
