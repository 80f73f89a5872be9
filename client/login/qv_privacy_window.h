#pragma once
// The privacy consent window (user agreement and privacy policy, with the
// player's consent stored as "PrivacyVal") and the login notice window that
// shows the account server's notice. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVPrivacyWindow : public engine::Component {
 public:
  static constexpr const char* kAsset = "CommonWindows/PrivacyWindow_UI";
  // The built-in texts packaged with the window.
  static constexpr const char* kUserAgreementAsset = "CommonWindows/UserAgreementText";
  static constexpr const char* kPrivacyPolicyAsset = "CommonWindows/PrivacyPolicyText";
  static constexpr const char* kPrivacyValKey = "PrivacyVal";

  // Makes the window and sets it up; null (logged) when the asset is missing.
  static QVPrivacyWindow* Create(std::function<void()> onAgree, int32_t showType);
  // Whether the player has agreed before.
  static bool HasAgreed();

  void SetInfo(std::function<void()> onAgree, int32_t showType);
  void OnAgreeBtnEvent();

  std::string m_texAsset;
  std::string m_companyTxtAsset;
  std::function<void()> m_onAgreeCb;
  int32_t m_step = 0;
  int32_t m_showType = 0;

 protected:
  void Awake() override;

 private:
  void ShowUserAgreement();
  void ShowPrivacyPolicy();
  void ShowText(const std::string& file0, const std::string& fileOther, const std::string& fallback,
                const char* titleKey);
};

class QVLoginNotice : public engine::Component {
 public:
  static constexpr const char* kAsset = "CommonWindows/LoginNoticeWindow_UI Root";

  // Makes the window showing `notice`; null (logged) when the asset is missing.
  static QVLoginNotice* Create(const std::string& notice);

  std::string m_loginNoticetext;

 protected:
  void Awake() override;
  void Start() override;
};
