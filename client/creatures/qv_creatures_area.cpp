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

namespace {

// The creature centre, the learning machine and the exchange window, and the
// heroes window's way to the full growth view.
void InstallCreatureCentre() {
  ElfCenterMgr::Install();
  QVLearningMachine::Install();
}

}  // namespace

void QVCreaturesArea::Install() {
  QVCreatureWidgetKinds::Register();
  QVCharacterGrowthKinds::Register();
  QVCharacterLevelKinds::Register();
  QVBondKinds::Register();
  qv_property::RegisterKinds();

  QVCharacterDataMgr::Install();
  QVTeamScreens::Install();
  InstallCreatureCentre();
  // The creature windows, as the areas below open them.
  QVCreatureScreens::Install(&QVCreaturesAreaScreens::Instance());
}

void QVCreaturesArea::Uninstall() {
  QVCreatureScreens::Install(nullptr);
  QVCharacterDataMgr::Uninstall();
}
