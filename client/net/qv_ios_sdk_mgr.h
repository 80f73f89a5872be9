#pragma once
// The iOS counterpart of the SDK bridge. Its SDK operations do nothing and
// its getters answer by themselves; its one working feature unpacks a zip
// archive on a thread of its own when the iOS side asks (`unzip`). Entries
// that would land outside the target folder make the whole archive refused.

#include <atomic>
#include <string>
#include <thread>

class QVIosSdkMgr {
 public:
  QVIosSdkMgr() = default;
  ~QVIosSdkMgr();  // waits for a running job
  QVIosSdkMgr(const QVIosSdkMgr&) = delete;
  QVIosSdkMgr& operator=(const QVIosSdkMgr&) = delete;

  static std::string GetUserId() { return {}; }
  static std::string GetUserName() { return {}; }
  static std::string GetToken() { return {}; }
  static std::string GetChannelId() { return {}; }
  static std::string GetGameKey() { return {}; }
  static std::string GetIdfa() { return {}; }
  static std::string GetIPV6(const std::string& ip, int /*port*/) { return ip; }
  // The platform configuration file's name.
  static std::string SdkGetPlatformFileName() { return "QVPlatform.xml"; }

  static bool IsLogined() { return m_haveLogined; }
  static void SetLoginState(bool isLogined) { m_haveLogined = isLogined; }
  static bool IsResNeedSwitch() { return m_isResNeedSwitch; }
  static bool IsInitFinished() { return m_isInitFinished; }

  static void SdkInit() {}
  static void SdkLogin() {}
  static void SubmitExtendData() {}
  static void CreateRole() {}
  static void RoleLevelUp() {}
  static void SubmitChargingData(int /*recvCrystal*/) {}
  static void OnPurchaseSucc(int /*recvCrystal*/) {}
  static void SdkInitICG(const std::string& /*mobileNum*/) {}
  static void SdkDoEnterCustomService() {}
  static void SdkDoEnterFacebookShared() {}
  static void OpenWebview(const std::string& /*url*/) {}
  static void UnzipFileSucc() {}

  // "archive,folder[,password]": starts unpacking on a new thread and
  // returns at once. The folder is the target of every entry. A job asked for
  // while one runs is refused (logged).
  void unzip(const std::string& param);
  // Waits until the running job, if any, has finished.
  void WaitForJob();

  // 0 not finished, 1 success, -1 failed while unpacking, -2 unusable archive.
  int UnzipState() const { return mUnzipState.load(); }
  static double Percent() { return mStaPercent.load(); }

  static bool m_haveLogined;
  static bool m_isResNeedSwitch;
  static bool m_isInitFinished;

 private:
  struct Job {
    std::string zipPath, folder, password;  // the password is never logged
  };
  void DoUnzipNow(const Job& job);

  static std::atomic<double> mStaPercent;

  std::string m_unzipFilePath;
  std::string m_unzipDir;
  std::string m_unzipPassword;
  std::atomic<int> mUnzipState{0};
  std::atomic<bool> m_running{false};
  std::thread m_thread;
};
