#include "client/activities/qv_signin_pass_part.h"

#include "client/activities/qv_regn_mgr.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_system.h"

namespace {

void SetLoadRegnTable(std::function<void()> load) {
  QVUIConfigTables::Hooks hooks = QVUIConfigTables::GetHooks();
  hooks.loadRegnTable = std::move(load);
  QVUIConfigTables::SetHooks(std::move(hooks));
}

}  // namespace

void QVSignInPassPart::Install() {
  QVUISystem* ui = QVUISystem::Instance();
  if (!QVRegnMgr::Instance()) ui->CreateUIMgr<QVRegnMgr>();
  SetLoadRegnTable([] { QVRegnMgr::LoadRernXmlData(); });
}

void QVSignInPassPart::Uninstall() {
  SetLoadRegnTable(nullptr);
}
