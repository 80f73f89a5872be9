/*
 * Registers the component kinds of the battle screen and its helpers, then hooks the screen into
 * the battle scene, and lets Uninstall take that hook back through a shared record.
 */
#include "client/battle_ui/qv_battle_ui_area.h"

#include "client/battle_ui/qv_battle_camera.h"
#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"
#include "client/core/qv_install_record.h"

namespace {

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVBattleUiArea::Install() {
  QVBattleScreen::RegisterLayoutKinds();
  RegisterBattleCameraKinds();
  RegisterDroppingItemKinds();
  battle_ui::RegisterUseItemWindowKinds();
  // Comes after the registrations, so the kinds are known before a battle scene can open the
  // screen.
  QVBattleScreen::InstallInBattleScene();
  Record().Did(&QVBattleScreen::UninstallFromBattleScene);
}

void QVBattleUiArea::Uninstall() { Record().Undo(); }
