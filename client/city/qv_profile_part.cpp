/*
 * Hands the caller's install record to the maker of one manager, QVShowElfMgr, then writes a trace
 * line.
 */
#include "client/city/qv_profile_part.h"

#include "client/city/qv_show_elf.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "client/ui/qv_ui_mgr_record.h"

void QVProfilePart::Install(QVInstallRecord& record) {
  QVMakeUIMgr<QVShowElfMgr>(record);
  engine::Debug::Trace("city: the mount pages, the skin screen, the profile windows and the creature detail installed");
}
