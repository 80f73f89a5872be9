#pragma once
// The common windows as the layers below the UI reach them: the waiting
// window, the waits of requests that block the screen, the short popup, the
// query dialog and the rising tips. The UI area installs its services; until
// then neutral ones log what would have been shown and do nothing. Main
// thread only.

#include <functional>
#include <string>

// A dialog with title, text, confirm and cancel texts (empty: the dialog's
// default), callbacks, and the one-button flag.
struct QVQueryRequest {
  std::string title{};
  std::string text{};
  std::string okText{};
  std::string cancelText{};
  std::function<void()> onOk{};
  std::function<void()> onCancel{};
  bool oneButton = false;
};

class QVWindowServices {
 public:
  virtual ~QVWindowServices() = default;

  // Blocks the screen; the content shows after a short delay, and the window
  // hides itself after `btnAppearTime` seconds when that is above 0.
  virtual void ShowWaitingWindow(float btnAppearTime) = 0;
  virtual void HideWaitingWindow() = 0;
  // A request that blocks the screen went out / came back (counted: the
  // window hides with the last one) / failed, with a retry when allowed.
  virtual void WaitingRequestSent(float appearTime) = 0;
  virtual void WaitingRequestDone() = 0;
  virtual void WaitingRequestFailed(bool offerRetry) = 0;
  virtual void ShowPopup(const std::string& text) = 0;
  virtual void ShowQuery(const QVQueryRequest& query) = 0;
  virtual void AddComeUpTip(const std::string& text) = 0;
  // Makes the rising-tips window exist (hidden) before the first tip.
  virtual void PreloadComeUpTips() = 0;

  // The installed services, or the neutral ones.
  static QVWindowServices& Get();
  // `services` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVWindowServices* services);
  static bool Installed();
};
