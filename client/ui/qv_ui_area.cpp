#include "client/ui/qv_ui_area.h"

#include "client/core/qv_window_services.h"
#include "client/ui/qv_ui_window_services.h"
#include "client/ui/qv_waiting_window.h"

void QVUIArea::Install() {
  QVWaitingWindow::ForgetPendingRequests();
  QVWindowServices::Install(&QVUIWindowServices::Instance());
}

void QVUIArea::Uninstall() {
  QVWindowServices::Install(nullptr);
  QVWaitingWindow::ForgetPendingRequests();
}
