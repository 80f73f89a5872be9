#pragma once
// The common windows behind QVWindowServices: the waiting window and its
// request count, the popup, the query dialog and the rising tips.

#include "client/core/qv_window_services.h"

class QVUIWindowServices final : public QVWindowServices {
 public:
  void ShowWaitingWindow(float btnAppearTime) override;
  void HideWaitingWindow() override;
  void WaitingRequestSent(float appearTime) override;
  void WaitingRequestDone() override;
  void WaitingRequestFailed(bool offerRetry) override;
  void ShowPopup(const std::string& text) override;
  void ShowQuery(const QVQueryRequest& query) override;
  void AddComeUpTip(const std::string& text) override;
  void PreloadComeUpTips() override;

  static QVUIWindowServices& Instance();
};
