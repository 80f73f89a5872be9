#include "client/battle/qv_battle_area.h"

#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_battle_item_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/flow/qv_bullet_manager.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_client_events.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_marquee_window.h"
#include "client/ui/qv_query_window.h"
#include "platform/uikit/localization.h"

namespace {

// The review build's skill names.
struct SkillNameEvents : QVClientEvents {
  void UseReviewNames() override { QVSkillDataMgr::SharedInstance()->ChangeNameToFake(); }
};
SkillNameEvents& SkillEvents() {
  static SkillNameEvents listener;
  return listener;
}

}  // namespace

void QVBattleArea::Install() {
  QVClientEvents::Add(&SkillEvents());
  QVSkillDataMgr::InstallLoader();
  QVBattleDataMgr::InstallReplyRoutes();
  QVMarqueeWindow::InstallReplyRoutes();
}

void QVBattleArea::Uninstall() {
  QVMarqueeWindow::UninstallReplyRoutes();
  QVBattleDataMgr::UninstallReplyRoutes();
  QVSkillDataMgr::UninstallLoader();
  QVClientEvents::Remove(&SkillEvents());
}
