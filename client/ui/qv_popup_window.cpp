/*
 * Keeps one toast object across scene loads and replays its animation for each message.
 * ShowPopupWindow cuts short whatever is showing, then reactivates the object that Awake recorded
 * in m_self or builds it from the asset, sets the text and calls DoAnim. DoAnim runs ScaleFrom and
 * FadeOut side by side; FadeOut later starts AlphaTo and at last deactivates the object.
 * Coroutines are started and stopped by name, so the strings must match.
 */
#include "client/ui/qv_popup_window.h"

#include "client/ui/qv_overlay.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

QVPopupWindow* QVPopupWindow::m_self = nullptr;

void QVPopupWindow::ShowPopupWindow(const std::string& content) {
  HidePopupWindow();
  if (m_self) {
    m_self->gameObject()->SetActive(true);
    m_self->SetContent(content);
    m_self->DoAnim();
    return;
  }
  engine::GameObject* root = qvui::CreateOverlay(kAsset, {0, 0, -1002});
  if (!root) return;
  QVPopupWindow* self = root->GetComponent<QVPopupWindow>();
  if (!self) self = root->AddComponent<QVPopupWindow>();
  self->SetContent(content);
  self->DoAnim();
}

void QVPopupWindow::HidePopupWindow() {
  if (m_self) m_self->_HidePopupWindow();
}

void QVPopupWindow::Awake() {
  m_self = this;
  engine::GameObject* root = gameObject();
  m_camera = root->FindChild("Camera");
  m_panelRootCS = root->GetComponentInChildren<uikit::UIPanel>(true);
  m_contentLabel = root->GetComponentInChildren<uikit::UILabel>(true);
  if (!m_camera || !m_panelRootCS || !m_contentLabel)
    engine::Debug::LogError("toast " + root->name() + ": its layout lacks the camera, the panel or the label");
  engine::DontDestroyOnLoad(root);
}

void QVPopupWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVPopupWindow::SetContent(const std::string& content) {
  if (m_contentLabel) m_contentLabel->set_text(content);
}

void QVPopupWindow::SetAlpha(float a) {
  if (m_panelRootCS) m_panelRootCS->alpha = a;
}

void QVPopupWindow::SetScale(float s) {
  if (m_camera) m_camera->transform().localScale = {s, s, s};
}

void QVPopupWindow::_HidePopupWindow() {
  StopCoroutine("FadeOut");
  StopCoroutine("AlphaTo");
  StopCoroutine("ScaleFrom");
  gameObject()->SetActive(false);
}

void QVPopupWindow::DoAnim() {
  // An earlier message may still be fading; left running, its FadeOut would deactivate the object
  // in the middle of the new message.
  StopCoroutine("FadeOut");
  StopCoroutine("AlphaTo");
  StopCoroutine("ScaleFrom");
  SetScale(1);
  SetAlpha(1);
  StartCoroutine("ScaleFrom", ScaleFrom(0.2f, 0.5f));
  StartCoroutine("FadeOut", FadeOut());
}

engine::Routine QVPopupWindow::ScaleFrom(float from, float seconds) {
  float t = 0;
  SetScale(from);
  while (t < seconds) {
    co_await engine::NextFrame();
    t += engine::Time::deltaTime();
    // The clamp makes the last step land exactly on the target: from 0.2 over 0.5 s, t = 0.25
    // gives 0.6 and any overshoot gives 1.
    const float k = t >= seconds ? 1.0f : t / seconds;
    SetScale(from + (1.0f - from) * k);
  }
}

engine::Routine QVPopupWindow::AlphaTo(float to, float seconds) {
  const float from = m_panelRootCS ? m_panelRootCS->alpha : 1.0f;
  float t = 0;
  while (t < seconds) {
    co_await engine::NextFrame();
    t += engine::Time::deltaTime();
    const float k = t >= seconds ? 1.0f : t / seconds;
    SetAlpha(from + (to - from) * k);
  }
}

engine::Routine QVPopupWindow::FadeOut() {
  co_await engine::WaitForSeconds(1.3f);
  StartCoroutine("AlphaTo", AlphaTo(0.0f, 1.0f));
  // AlphaTo needs 1.0 s, so this wait leaves 0.1 s to spare before it is stopped.
  co_await engine::WaitForSeconds(1.1f);
  StopCoroutine("AlphaTo");
  SetAlpha(1);
  SetScale(1);
  gameObject()->SetActive(false);
}
