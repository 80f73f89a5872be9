#pragma once
// Overlays that keep the player from touching the screens below: the waiting
// window (while the client waits for the server; it blocks at once and shows
// its content 0.4 s later, so quick replies never flash it) and the lock
// screen (for a given time while an effect plays). Both run on game time.
// Main thread only.

#include <functional>

#include "client/net/http_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVWaitingWindow : public engine::Component {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* kAsset = "CommonWindows/WaitingWindow_UI Root";

  static void ShowWaitingWindow(float btnAppearTime);
  // Hides itself after btnAppearTime seconds when that is above 0.
  static void ShowWaitingWindow(float btnAppearTime, Callback onCancel);
  static void HideWaitingWindow();

  // The HTTP manager's waiting requests (through the window services): the
  // window stays up while any is outstanding and hides when the last one
  // finishes; a failure shows the dialog, with a retry when allowed.
  static void OnWaitingRequestSent(float appearTime);
  static void OnWaitingRequestDone();
  static void OnWaitingRequestFailed(bool offerRetry);
  // Waiting requests counted as outstanding; forgetting them starts the count afresh.
  static int PendingRequests();
  static void ForgetPendingRequests();

  void Reset();
  void DelayToShowContent();
  void OnCancel(engine::GameObject* go);
  bool contentShown() const;

  engine::Handle<uikit::UILabel> m_contentLabel;
  engine::Handle<engine::GameObject> m_cancelBtn;
  static QVWaitingWindow* m_self;
  float m_btnAppearTime = 8;
  float m_elapsedTime = 0;
  Callback m_onCancelCB;
  engine::Handle<uikit::UIPanel> m_uiPanel;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine HideWindow();
};

class QVLockScreenWindow : public engine::Component {
 public:
  static constexpr const char* kAsset = "CommonWindows/LockScreenWindow_UI Root";

  static void Create(float lockTime);
  static void Hide();

  void StartLock(float lockTime);
  void UnactiveWindow();

  static QVLockScreenWindow* m_self;
  float m_lockTime = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
