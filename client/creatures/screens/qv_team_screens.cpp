#include "client/creatures/screens/qv_team_screens.h"

#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/ui/qv_ui_system.h"

namespace QVTeamScreens {

void Install() {
  QVCreatureWidgetKinds::Register();
  if (!QVEnterGameUIMgr::Current()) QVUISystem::Instance()->CreateUIMgr<QVEnterGameUIMgr>();
}

}  // namespace QVTeamScreens
