#include "client/city/qv_profile_part.h"

#include "client/city/qv_show_elf.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"

void QVProfilePart::Install() {
  QVUISystem* ui = QVUISystem::Instance();
  if (!dynamic_cast<QVShowElfMgr*>(ui->GetUIMgr(QVShowElf::kUIName))) {
    if (!ui->CreateUIMgr<QVShowElfMgr>()) engine::Debug::LogError("QVProfilePart: the UI system refused the creature detail");
  }
  engine::Debug::Trace("city: the mount pages, the skin screen, the profile windows and the creature detail installed");
}
