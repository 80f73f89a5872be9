/*
 * Forwards the static access points of QVWindowServices to a provider slot that pairs the
 * interface with a neutral implementation. Callers can therefore use Get() before the UI has
 * installed anything: their requests turn into log lines.
 */
#include "client/core/qv_window_services.h"

#include "client/core/qv_provider.h"

namespace {

void Note(const std::string& what) { engine::Debug::Log("window services: none installed; " + what + " is not shown"); }

class NeutralWindowServices final : public QVWindowServices {
 public:
  void ShowWaitingWindow(float) override { Note("the waiting window"); }
  // Silent, like WaitingRequestDone and PreloadComeUpTips: none of these would have put anything
  // on the screen, so no message is lost.
  void HideWaitingWindow() override {}
  void WaitingRequestSent(float) override { Note("the waiting window"); }
  void WaitingRequestDone() override {}
  void WaitingRequestFailed(bool) override { Note("the network failure dialog"); }
  void ShowPopup(const std::string& text) override { Note("the popup \"" + text + "\""); }
  void ShowQuery(const QVQueryRequest& query) override { Note("the dialog \"" + query.text + "\""); }
  void AddComeUpTip(const std::string& text) override { Note("the tip \"" + text + "\""); }
  void PreloadComeUpTips() override {}
};

using Slot = QVProviderSlot<QVWindowServices, NeutralWindowServices>;

}  // namespace

QVWindowServices& QVWindowServices::Get() { return Slot::Get(); }
void QVWindowServices::Install(QVWindowServices* services) { Slot::Install(services); }
bool QVWindowServices::Installed() { return Slot::Installed(); }
