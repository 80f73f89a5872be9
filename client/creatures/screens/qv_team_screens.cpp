#include "client/creatures/screens/qv_team_screens.h"

#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/creatures/screens/qv_heroes_window.h"
#include "client/creatures/screens/qv_new_fetter_coming_window.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"

namespace QVTeamScreens {

void Install() {
  QVCreatureWidgetKinds::Register();
  if (!QVEnterGameUIMgr::Current()) QVUISystem::Instance()->CreateUIMgr<QVEnterGameUIMgr>();
}

}  // namespace QVTeamScreens
