/*
 * Passes each call of the common window interface on to the static functions of the window class
 * concerned and keeps no state of its own. Only the preloading of the tips builds something here.
 */
#include "client/ui/qv_ui_window_services.h"

#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_waiting_window.h"

void QVUIWindowServices::ShowWaitingWindow(float btnAppearTime) { QVWaitingWindow::ShowWaitingWindow(btnAppearTime); }

void QVUIWindowServices::HideWaitingWindow() { QVWaitingWindow::HideWaitingWindow(); }

void QVUIWindowServices::WaitingRequestSent(float appearTime) { QVWaitingWindow::OnWaitingRequestSent(appearTime); }

void QVUIWindowServices::WaitingRequestDone() { QVWaitingWindow::OnWaitingRequestDone(); }

void QVUIWindowServices::WaitingRequestFailed(bool offerRetry) { QVWaitingWindow::OnWaitingRequestFailed(offerRetry); }

void QVUIWindowServices::ShowPopup(const std::string& text) { QVPopupWindow::ShowPopupWindow(text); }

// Unpacks the request into positional arguments, so their order must match the parameters of
// ShowQueryWindow.
void QVUIWindowServices::ShowQuery(const QVQueryRequest& q) {
  QVQueryWindow::ShowQueryWindow(q.title, q.text, q.okText, q.cancelText, q.onOk, q.onCancel, q.oneButton);
}

void QVUIWindowServices::AddComeUpTip(const std::string& text) { QVComeUpTipsWindow::AddTipContent(text); }

void QVUIWindowServices::PreloadComeUpTips() {
  // An existing instance makes a repeated call do nothing.
  if (QVComeUpTipsWindow::GetInstance()) return;
  engine::GameObject* root = qvui::CreateOverlay(QVComeUpTipsWindow::kAsset, {0, 0, 0});
  if (!root) return;
  // The asset may already carry the component; a second one must not be added.
  if (!root->GetComponent<QVComeUpTipsWindow>()) root->AddComponent<QVComeUpTipsWindow>();
  // Built but left off, so preloading shows nothing.
  root->SetActive(false);
}

// Made on the first call and shared by all callers.
QVUIWindowServices& QVUIWindowServices::Instance() {
  static QVUIWindowServices services;
  return services;
}
