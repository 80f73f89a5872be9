#include "client/creatures/screens/qv_team_screens.h"

#include "client/core/qv_avatar_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/creatures/screens/qv_heroes_window.h"
#include "client/creatures/screens/qv_new_fetter_coming_window.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"

namespace {

void AddAvatarAnimation(engine::GameObject* model) {
  if (model && !model->GetComponent<QVUIAvatarAnimation>()) model->AddComponent<QVUIAvatarAnimation>();
}

}  // namespace

namespace QVTeamScreens {

void Install() {
  QVCreatureWidgetKinds::Register();
  if (!QVEnterGameUIMgr::Current()) QVUISystem::Instance()->CreateUIMgr<QVEnterGameUIMgr>();
  QVAvatarMgr::Environment env = QVAvatarMgr::GetEnvironment();
  env.addUiAvatarAnimation = AddAvatarAnimation;
  QVAvatarMgr::SetEnvironment(std::move(env));
}

}  // namespace QVTeamScreens
