#include "client/net/qv_sdk_mgr.h"

#include "client/net/qv_android_sdk_mgr.h"
#include "platform/engine/log.h"

std::string QVSdkMgr::m_staAdultState = "-1";

std::string QVSdkMgr::GetUserId() { return QVAndroidSdkMgr::SdkGetSdkUid(); }
std::string QVSdkMgr::GetToken() { return QVAndroidSdkMgr::SdkGetToken(); }
std::string QVSdkMgr::GetSubChannelId() { return QVAndroidSdkMgr::SdkGetChannelId(); }
std::string QVSdkMgr::GetCoverFileName() { return QVAndroidSdkMgr::SdkGetCoverFileName(); }
std::string QVSdkMgr::GetLoadingFileName() { return QVAndroidSdkMgr::SdkGetLoadingFileName(); }
std::string QVSdkMgr::GetPlatformData() { return QVAndroidSdkMgr::SdkGetPlatformData(); }
std::string QVSdkMgr::GetImei() { return QVAndroidSdkMgr::SdkGetImei(); }

void QVSdkMgr::Init() { QVAndroidSdkMgr::SdkInit(); }
void QVSdkMgr::Login() { QVAndroidSdkMgr::SdkLogin(); }
void QVSdkMgr::Logout() { QVAndroidSdkMgr::SdkLogout(); }
void QVSdkMgr::OpenWebview(const std::string& url) { engine::Debug::Trace("OpenWebview , url = " + url); }
void QVSdkMgr::SubmitEvent(const std::string& eventName) { SubmitEvent(eventName, std::string()); }
void QVSdkMgr::SubmitEvent(const std::string& eventName, const std::string& eventParam) {
  QVAndroidSdkMgr::SubmitEvent(eventName, eventParam);
}
void QVSdkMgr::OnPurchaseSuccSubmit(int recvCrystal) { QVAndroidSdkMgr::SdkOnPurchaseSucc(recvCrystal); }
void QVSdkMgr::EnterUserCenter() { QVAndroidSdkMgr::SdkEnterUserCenter(); }
