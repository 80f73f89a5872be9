#include "client/activities/qv_signin_pass_part.h"

#include "client/activities/qv_regn_mgr.h"
#include "client/core/qv_client_events.h"
#include "client/ui/qv_ui_system.h"

namespace {

// The sign-in table loads with the UI's text tables.
struct RegnTable : QVClientEvents {
  void UiTablesRead() override { QVRegnMgr::LoadRernXmlData(); }
};
RegnTable& Table() {
  static RegnTable listener;
  return listener;
}

}  // namespace

void QVSignInPassPart::Install() {
  QVUISystem* ui = QVUISystem::Instance();
  if (!QVRegnMgr::Instance()) ui->CreateUIMgr<QVRegnMgr>();
  QVClientEvents::Add(&Table());
}

void QVSignInPassPart::Uninstall() { QVClientEvents::Remove(&Table()); }
