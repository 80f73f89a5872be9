#include "client/core/qv_window_services.h"

#include "platform/engine/log.h"

namespace {

void Note(const std::string& what) { engine::Debug::Log("window services: none installed; " + what + " is not shown"); }

class NeutralWindowServices final : public QVWindowServices {
 public:
  void ShowWaitingWindow(float) override { Note("the waiting window"); }
  void HideWaitingWindow() override {}
  void WaitingRequestSent(float) override { Note("the waiting window"); }
  void WaitingRequestDone() override {}
  void WaitingRequestFailed(bool) override { Note("the network failure dialog"); }
  void ShowPopup(const std::string& text) override { Note("the popup \"" + text + "\""); }
  void ShowQuery(const QVQueryRequest& query) override { Note("the dialog \"" + query.text + "\""); }
  void AddComeUpTip(const std::string& text) override { Note("the tip \"" + text + "\""); }
  void PreloadComeUpTips() override {}
};

QVWindowServices*& Current() {
  static QVWindowServices* services = nullptr;
  return services;
}

}  // namespace

QVWindowServices& QVWindowServices::Get() {
  static NeutralWindowServices neutral;
  return Current() ? *Current() : neutral;
}

void QVWindowServices::Install(QVWindowServices* services) { Current() = services; }

bool QVWindowServices::Installed() { return Current() != nullptr; }
