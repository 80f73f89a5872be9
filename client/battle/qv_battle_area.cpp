/*
 * Puts the skill table's loader, the reply routes and a client event listener in place for
 * battles, and takes them out again. Install notes the undo of each step in one shared record as
 * it goes, and Uninstall only replays that record, so a new step needs its undo noted here too.
 */
#include "client/battle/qv_battle_area.h"

#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/presentation/qv_battle_item_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/flow/qv_bullet_manager.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_install_record.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_marquee_window.h"
#include "client/ui/qv_query_window.h"
#include "platform/uikit/localization.h"

namespace {

// The review build's skill names.
struct SkillNameEvents : QVClientEvents {
  void UseReviewNames() override { QVSkillDataMgr::SharedInstance()->ChangeNameToFake(); }
};
// The listener is a function static, so the address given to the record stays valid between
// Install and Uninstall.
SkillNameEvents& SkillEvents() {
  static SkillNameEvents listener;
  return listener;
}

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVBattleArea::Install() {
  QVInstallRecord& record = Record();
  record.Listener(&SkillEvents());
  QVSkillDataMgr::InstallLoader();
  // Noted right after its step, so the record holds undos only for steps that have run.
  record.Did(&QVSkillDataMgr::UninstallLoader);
  QVBattleDataMgr::InstallReplyRoutes();
  record.Did(&QVBattleDataMgr::UninstallReplyRoutes);
  QVMarqueeWindow::InstallReplyRoutes();
  record.Did(&QVMarqueeWindow::UninstallReplyRoutes);
}

void QVBattleArea::Uninstall() { Record().Undo(); }
