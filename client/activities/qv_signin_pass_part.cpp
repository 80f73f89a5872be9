/*
 * Registers the sign-in manager and a listener that loads its table when the UI reads its own.
 */
#include "client/activities/qv_signin_pass_part.h"

#include "client/activities/qv_regn_mgr.h"
#include "client/core/qv_client_events.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_mgr_record.h"

namespace {

// The sign-in table loads with the UI's text tables.
struct RegnTable : QVClientEvents {
  void UiTablesRead() override { QVRegnMgr::LoadRernXmlData(); }
};
RegnTable& Table() {
  // Static, so the pointer handed to the record outlives Install.
  static RegnTable listener;
  return listener;
}

}  // namespace

void QVSignInPassPart::Install(QVInstallRecord& record) {
  QVMakeUIMgr<QVRegnMgr>(record);
  record.Listener(&Table());
}
