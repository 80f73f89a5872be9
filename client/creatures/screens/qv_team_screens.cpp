/*
 * Registers the creature widget kinds, then makes the QVEnterGameUIMgr manager and hands it the
 * caller's install record.
 */
#include "client/creatures/screens/qv_team_screens.h"

#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/creatures/screens/qv_heroes_window.h"
#include "client/creatures/screens/qv_new_fetter_coming_window.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "client/ui/qv_ui_mgr_record.h"

namespace QVTeamScreens {

void Install(QVInstallRecord& record) {
  // QVTeamsWindow::Create makes this same call on each opening, so Register runs repeatedly.
  QVCreatureWidgetKinds::Register();
  QVMakeUIMgr<QVEnterGameUIMgr>(record);
}

}  // namespace QVTeamScreens
