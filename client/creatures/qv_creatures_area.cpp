#include "client/creatures/qv_creatures_area.h"

#include "client/creatures/qv_creatures_area_screens.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/flow/qv_character_entity.h"
#include "client/config/qv_config_load.h"
#include "client/creatures/bonds/qv_bond_kinds.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/centre/qv_learning_machine.h"
#include "client/creatures/centre/qv_property_common.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/growth/qv_character_level_kinds.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/creatures/screens/qv_team_screens.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/core/qv_install_record.h"

namespace {

// The creature centre, the learning machine and the exchange window, and the
// heroes window's way to the full growth view.
void InstallCreatureCentre(QVInstallRecord& record) {
  ElfCenterMgr::Install(record);
  QVLearningMachine::Install(record);
}

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVCreaturesArea::Install() {
  QVCreatureWidgetKinds::Register();
  QVCharacterGrowthKinds::Register();
  QVCharacterLevelKinds::Register();
  QVBondKinds::Register();
  qv_property::RegisterKinds();

  QVInstallRecord& record = Record();
  QVCharacterDataMgr::Install();
  record.Did(&QVCharacterDataMgr::Uninstall);
  QVTeamScreens::Install(record);
  InstallCreatureCentre(record);
  // The creature windows, as the areas below open them.
  record.Provider<QVCreatureScreens>(&QVCreaturesAreaScreens::Instance());
}

void QVCreaturesArea::Uninstall() { Record().Undo(); }
