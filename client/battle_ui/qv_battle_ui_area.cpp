#include "client/battle_ui/qv_battle_ui_area.h"

#include "client/battle_ui/qv_battle_camera.h"
#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"

void QVBattleUiArea::Install() {
  QVBattleScreen::RegisterLayoutKinds();
  RegisterBattleCameraKinds();
  RegisterDroppingItemKinds();
  battle_ui::RegisterUseItemWindowKinds();
  QVBattleScreen::InstallInBattleScene();

  // The battle's level-ups open the creature level-up window.
  QVBattleHpBar::s_openLevelUpWindow = [](const protocol::Card& card) { return QVCharacterLevelUpWindow::Create(card); };
}

void QVBattleUiArea::Uninstall() {
  QVBattleHpBar::s_openLevelUpWindow = nullptr;
  QVBattleScreen::UninstallFromBattleScene();
}
