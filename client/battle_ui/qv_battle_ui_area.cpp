#include "client/battle_ui/qv_battle_ui_area.h"

#include "client/battle_ui/qv_battle_camera.h"
#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"

void QVBattleUiArea::Install() {
  QVBattleScreen::RegisterLayoutKinds();
  RegisterBattleCameraKinds();
  RegisterDroppingItemKinds();
  battle_ui::RegisterUseItemWindowKinds();
  QVBattleScreen::InstallInBattleScene();
}

void QVBattleUiArea::Uninstall() {
  QVBattleScreen::UninstallFromBattleScene();
}
