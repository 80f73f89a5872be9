#include "client/battle/qv_battle_area.h"

#include <string>

#include "client/battle/qv_battle_data_mgr.h"
#include "client/battle/qv_battle_entity_manager.h"
#include "client/battle/qv_battle_item_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/qv_buffer_rules.h"
#include "client/battle/qv_bullet_manager.h"
#include "client/battle/qv_characteristic_mgr.h"
#include "client/battle/qv_skill_data_mgr.h"
#include "client/battle/qv_skill_info.h"
#include "client/app/qv_app_manager.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_marquee_window.h"
#include "client/ui/qv_query_window.h"
#include "platform/uikit/localization.h"

void QVBattleArea::Install() {
  QVSkillDataMgr::InstallLoader();
  QVBattleDataMgr::InstallReplyRoutes();
  QVMarqueeWindow::InstallReplyRoutes();
}

void QVBattleArea::Uninstall() {
  QVMarqueeWindow::UninstallReplyRoutes();
  QVBattleDataMgr::UninstallReplyRoutes();
  QVSkillDataMgr::UninstallLoader();
}
