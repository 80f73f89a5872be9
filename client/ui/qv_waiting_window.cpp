/*
 * Runs two overlays, a waiting window and a timed lock screen, each built on first use and reached
 * through a static pointer that Awake sets and OnDestroy clears. A count of waiting requests
 * drives the first one: sending raises it and shows the window, finishing lowers it and hides the
 * window at zero. The window blocks at once but stays transparent for 0.4 seconds, so short waits
 * show no content. A time-out or the cancel button hides it early and sets the count to zero.
 */
#include "client/ui/qv_waiting_window.h"

#include <algorithm>

#include "client/net/http_mgr.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

QVWaitingWindow* QVWaitingWindow::m_self = nullptr;
QVLockScreenWindow* QVLockScreenWindow::m_self = nullptr;

namespace {
// Kept outside the window object, so the count exists before the window is built and survives its
// destruction.
int& Pending() {
  static int pending = 0;
  return pending;
}
}  // namespace

void QVWaitingWindow::ShowWaitingWindow(float btnAppearTime) { ShowWaitingWindow(btnAppearTime, nullptr); }

void QVWaitingWindow::ShowWaitingWindow(float btnAppearTime, Callback onCancel) {
  if (m_self) {
    // Read before SetActive: a window that was off gets its reveal from OnEnable, but one already
    // up gets no OnEnable and needs the call below.
    const bool wasActive = m_self->gameObject()->activeInHierarchy();
    m_self->gameObject()->SetActive(true);
    m_self->Reset();
    // Already up: the reset hid the content, so reveal it again after the
    // usual delay instead of leaving a blank blocker.
    if (wasActive) {
      // An older pending reveal would fire less than 0.4 seconds after this reset.
      m_self->CancelInvoke("DelayToShowContent");
      m_self->Invoke("DelayToShowContent", 0.4f);
    }
  } else {
    engine::GameObject* root = qvui::CreateOverlay(kAsset, {0, 0, -1001});
    if (!root) return;
    if (!root->GetComponent<QVWaitingWindow>()) root->AddComponent<QVWaitingWindow>();
    // Awake sets the pointer when the component comes up; without it there is no window to set up.
    if (!m_self) return;
    m_self->Reset();
  }
  // Replaced on every show, so a show without a callback drops the one given before.
  m_self->m_onCancelCB = std::move(onCancel);
  if (btnAppearTime > 0) {
    m_self->m_btnAppearTime = btnAppearTime;
    // Without the stop, the timer of an earlier show would hide the window too soon. A time of
    // zero or less starts no timer.
    m_self->StopCoroutine("HideWindow");
    m_self->StartCoroutine("HideWindow", m_self->HideWindow());
  }
}

// Leaves the request count as it is.
void QVWaitingWindow::HideWaitingWindow() {
  if (!m_self) return;
  m_self->gameObject()->SetActive(false);
  m_self->StopCoroutine("HideWindow");
}

void QVWaitingWindow::Awake() {
  m_self = this;
  BindMethod("DelayToShowContent", &QVWaitingWindow::DelayToShowContent);
  engine::GameObject* root = gameObject();
  m_uiPanel = root->GetComponentInChildren<uikit::UIPanel>(true);
  m_contentLabel = root->GetComponentInChildren<uikit::UILabel>(true);
  m_cancelBtn = root->FindDeep("CancelButton");
  if (m_cancelBtn)
    if (auto* l = uikit::UIEventListener::Get(m_cancelBtn.Get()))
      qvui::OnClick(l->gameObject(), [this](engine::GameObject* go) { OnCancel(go); });
  if (!m_uiPanel) engine::Debug::LogError("waiting window " + root->name() + ": its layout lacks a panel");
  engine::DontDestroyOnLoad(root);
}

void QVWaitingWindow::OnEnable() { Invoke("DelayToShowContent", 0.4f); }
// Keeps a reveal scheduled for this showing from firing in the next one.
void QVWaitingWindow::OnDisable() { CancelInvoke("DelayToShowContent"); }

void QVWaitingWindow::OnDestroy() {
  // An instance that is no longer the current one must not clear the pointer to its successor.
  if (m_self == this) m_self = nullptr;
}

void QVWaitingWindow::Reset() {
  m_btnAppearTime = 8;
  m_elapsedTime = 0;
  if (m_uiPanel) m_uiPanel->alpha = 0;
}

void QVWaitingWindow::DelayToShowContent() {
  if (m_uiPanel) m_uiPanel->alpha = 0.8f;
}

bool QVWaitingWindow::contentShown() const {
  return gameObject()->activeInHierarchy() && m_uiPanel && m_uiPanel->alpha > 0;
}

engine::Routine QVWaitingWindow::HideWindow() {
  co_await engine::WaitForSeconds(m_btnAppearTime);
  // Replies that still come in later find zero here, and the clamp in OnWaitingRequestDone keeps
  // the count from going negative.
  Pending() = 0;  // the requests are given up on
  HideWaitingWindow();
}

void QVWaitingWindow::OnCancel(engine::GameObject* go) {
  if (!go || go != m_cancelBtn.Get()) return;
  gameObject()->SetActive(false);
  Reset();
  Pending() = 0;
  if (m_onCancelCB) {
    // Called through a copy, because the callback may show the window again and so replace the
    // member while it runs.
    Callback cb = m_onCancelCB;
    cb();
  }
}

int QVWaitingWindow::PendingRequests() { return Pending(); }

void QVWaitingWindow::OnWaitingRequestSent(float appearTime) {
  ++Pending();
  ShowWaitingWindow(appearTime);
}

void QVWaitingWindow::OnWaitingRequestDone() {
  using QVNetworkProtocol::HttpMgr;
  int left = Pending() - 1;
  // Never more than the requests the manager still holds, so a retry of a
  // request that was still running cannot leave the window up for good.
  if (HttpMgr::m_self) left = std::min(left, static_cast<int>(HttpMgr::m_self->PendingCount()));
  // With a count of 3 and one request still held, left is min(2, 1) = 1 and the window stays. A
  // late reply at count 0 gives -1, raised to 0 here.
  Pending() = std::max(left, 0);
  if (Pending() == 0) HideWaitingWindow();
}

// Only opens the dialog; the count and the waiting window are not touched. With a retry on offer,
// its button calls HttpMgr::TryAgain.
void QVWaitingWindow::OnWaitingRequestFailed(bool offerRetry) {
  using QVNetworkProtocol::HttpMgr;
  using uikit::Localization;
  if (offerRetry) {
    QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), Localization::Get("NETWORK_CONNECT_FAILED"),
                                   Localization::Get("PLEASE_TRY_AGAIN"), "", [] { HttpMgr::TryAgain(); }, nullptr,
                                   true);
  } else {
    QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), Localization::Get("NETWORK_CONNECT_FAILED"), "", "",
                                   nullptr, nullptr, true);
  }
}

// Clears the count only; a window that is up stays up.
void QVWaitingWindow::ForgetPendingRequests() { Pending() = 0; }

// ---- lock screen ----

void QVLockScreenWindow::Create(float lockTime) {
  // Such a time is ignored and leaves a running lock as it is.
  if (lockTime <= 0) return;
  if (!m_self) {
    engine::GameObject* root = qvui::CreateOverlay(kAsset, {87, -1001, -1001});
    if (!root) return;
    if (!root->GetComponent<QVLockScreenWindow>()) root->AddComponent<QVLockScreenWindow>();
    if (!m_self) return;
  }
  m_self->StartLock(lockTime);
}

void QVLockScreenWindow::Hide() {
  if (m_self) m_self->UnactiveWindow();
}

void QVLockScreenWindow::Awake() {
  m_self = this;
  BindMethod("UnactiveWindow", &QVLockScreenWindow::UnactiveWindow);
  engine::DontDestroyOnLoad(gameObject());
}

void QVLockScreenWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVLockScreenWindow::StartLock(float lockTime) {
  m_lockTime = lockTime;
  gameObject()->SetActive(true);
  // The new time replaces what was left of the old one, even if it is shorter: a lock of 5 seconds
  // followed at once by one of 1 second ends after 1.
  CancelInvoke("UnactiveWindow");
  Invoke("UnactiveWindow", lockTime);
}

void QVLockScreenWindow::UnactiveWindow() {
  // Reached from the timer and from Hide; when Hide comes first, this removes the call still
  // pending.
  CancelInvoke("UnactiveWindow");
  gameObject()->SetActive(false);
}
