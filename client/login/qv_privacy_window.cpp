/*
 * Shows two login overlays, the consent window and a plain notice. Create builds the consent
 * window and loads its packaged texts, then SetInfo picks the first page from showType. Agreeing
 * either turns to the policy page or stores the consent, removes the window and runs the caller's
 * callback; quitting ends the application. The notice window displays its text until closed.
 */
#include "client/login/qv_privacy_window.h"


#include "client/core/qv_file_utils.h"
#include "client/login/qv_login_labels.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"


namespace {

void OnClick(engine::GameObject* root, const char* path, std::function<void()> fn) {
  engine::GameObject* go = root->Find(path);
  if (!go) {
    engine::Debug::LogError(std::string("missing \"") + path + "\" in " + root->name());
    return;
  }
  qvui::OnClick(go, [fn = std::move(fn)](engine::GameObject*) { fn(); });
}

}  // namespace

QVPrivacyWindow* QVPrivacyWindow::Create(std::function<void()> onAgree, int32_t showType) {
  engine::GameObject* go = qvui::CreateOverlay(kAsset, {0, 0, 0});
  if (!go) return nullptr;
  auto* window = go->AddComponent<QVPrivacyWindow>();
  // Both texts must be in place before SetInfo, which displays a page at once and may fall back on
  // them.
  window->m_texAsset = engine::Resources::LoadText(kUserAgreementAsset).value_or("");
  window->m_companyTxtAsset = engine::Resources::LoadText(kPrivacyPolicyAsset).value_or("");
  window->SetInfo(std::move(onAgree), showType);
  return window;
}

bool QVPrivacyWindow::HasAgreed() { return engine::SettingsStore::Shared().GetInt(kPrivacyValKey) == 1; }

// A showType above 1 opens on the policy, anything else on the agreement. Only 0 leads through
// both pages: 1 ends after the agreement, 2 after the policy.
void QVPrivacyWindow::SetInfo(std::function<void()> onAgree, int32_t showType) {
  m_onAgreeCb = std::move(onAgree);
  m_showType = showType;
  if (showType > 1)
    ShowPrivacyPolicy();
  else
    ShowUserAgreement();
}

void QVPrivacyWindow::ShowUserAgreement() {
  ShowText("/Xml/RC2/UserPrivacyText.rc2", "/Xml/RC2/UserPrivacyText_1.rc2", m_texAsset, "PRIVACY_USER");
}

void QVPrivacyWindow::ShowPrivacyPolicy() {
  ShowText("/Xml/RC2/PrivacyText.rc2", "/Xml/RC2/PrivacyText_1.rc2", m_companyTxtAsset, "PRIVACY");
}

void QVPrivacyWindow::ShowText(const std::string& file0, const std::string& fileOther, const std::string& fallback,
                               const char* titleKey) {
  const std::string& file = QVPlatformDataMgr::SharedInstance()->GetPrivacyType() == 0 ? file0 : fileOther;
  // Only a plain file counts (a downloaded copy); a packaged one does not.
  std::optional<std::string> text;
  if (engine::Resources::IsFile(QVFileUtils::GetFilePath(file)))
    text = QVFileUtils::ReadXmlFile(std::string_view(file), false);
  SetLabel(gameObject()->Find("Camera/Panel/ScrollView/TipsLb"), text.value_or(fallback));
  SetLabel(gameObject()->Find("Camera/Panel/TitleLb"), uikit::Localization::Get(titleKey));
  // Both pages share this scroll view, so without the reset the policy could open at the
  // agreement's scroll offset.
  if (auto* view = gameObject()->Find("Camera/Panel/ScrollView"))
    if (auto* scroll = view->GetComponent<uikit::UIScrollView>()) scroll->ResetPosition();
}

void QVPrivacyWindow::Awake() {
  OnClick(gameObject(), "Camera/Panel/QuitBtn", [] { engine::Application::Quit(); });
  OnClick(gameObject(), "Camera/Panel/AgreeBtn", [this] { OnAgreeBtnEvent(); });
}

void QVPrivacyWindow::OnAgreeBtnEvent() {
  // With showType 0 the first click only moves m_step from 0 to 1 and turns the page; the second
  // falls through to store the consent.
  if (m_step == 0 && m_showType == 0) {
    m_step = 1;
    ShowPrivacyPolicy();
    return;
  }
  // Moved into a local so that the call below does not depend on the window, which has been handed
  // to Destroy by then.
  auto onAgree = std::move(m_onAgreeCb);
  engine::SettingsStore::Shared().SetInt(kPrivacyValKey, 1);
  engine::Destroy(gameObject());
  if (onAgree) onAgree();
}

QVLoginNotice* QVLoginNotice::Create(const std::string& notice) {
  engine::GameObject* go = qvui::CreateOverlay(kAsset, {0, 0, 0});
  if (!go) return nullptr;
  go->transform().localScale = {1, 1, 1};
  auto* window = go->AddComponent<QVLoginNotice>();
  window->m_loginNoticetext = notice;
  return window;
}

void QVLoginNotice::Awake() {
  OnClick(gameObject(), "Camera/Panel/CloseBtn", [this] { engine::Destroy(gameObject()); });
}

// Filled here rather than in Awake because Create assigns the notice only after AddComponent has
// returned.
void QVLoginNotice::Start() { SetLabel(gameObject()->Find("Camera/Panel/NoticeLabel"), m_loginNoticetext); }
