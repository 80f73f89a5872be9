/*
 * Makes the component types of the creature growth screens known to the engine's component
 * registry under fixed names. Register first runs the registrars for the shared layout and
 * creature widget kinds, then adds its own types one by one, with further registrars called in
 * between. Code that spawns one of these layouts has to call it beforehand, as the evolution
 * window does in its Create. Repeated calls are expected, and a name that is already present is
 * left alone.
 */
#include "client/creatures/growth/qv_character_growth_kinds.h"

#include "client/creatures/growth/qv_character_equipment_slot.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/growth/qv_ability_charts.h"
#include "client/creatures/growth/qv_character_drop_window.h"
#include "client/creatures/growth/qv_character_evolution_window.h"
#include "client/creatures/growth/qv_character_mage.h"
#include "client/creatures/growth/qv_character_popups.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/growth/qv_get_item_wind_run.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/growth/qv_ui_character_ability_change_item.h"
#include "client/creatures/growth/qv_ui_character_growth_panels.h"
#include "client/creatures/growth/qv_ui_character_reset_panel.h"
#include "client/creatures/growth/qv_ui_equipment_panel.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_character_level_kinds.h"
#include "client/creatures/growth/qv_effort_value_gain_windows.h"
#include "client/creatures/growth/qv_pet_stone_panel.h"
#include "client/creatures/growth/qv_potential_run.h"
#include "client/creatures/growth/qv_super_training_window.h"
#include "client/creatures/growth/qv_tianzi_panel.h"
#include "client/creatures/growth/qv_wastage_window.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/creatures/screens/qv_ui_character_ability_panel.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/creatures/screens/qv_ui_choose_card_item.h"
#include "client/ui/qv_overlay.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/world_kinds.h"

namespace {

// Registers T under the given name unless that name is taken. The name is a separate string that
// the compiler does not compare with T, so the two must be kept in step by hand when a class is
// renamed.
template <class T>
void Kind(const char* name) {
  // The check looks at the name only, so the first type registered under a name stays. It is also
  // what lets Register run again from several windows and tests without adding a kind twice.
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}

}  // namespace

// Takes no arguments and reports nothing, so callers can invoke it right before they load a
// layout. A new component type of these screens needs its include above and a line here. Kind
// looks at nothing but its own name, so the order among those lines does not matter to it.
void QVCharacterGrowthKinds::Register() {
  qvui::RegisterLayoutKinds();
  QVCreatureWidgetKinds::Register();
  Kind<QVCharacterWindow>("QVCharacterWindow");
  Kind<QVCharacterShowPanel>("QVCharacterShowPanel");
  Kind<QVUIChooseCardItem>("QVUIChooseCardItem");
  Kind<QVUICharacterBreakPanel>("QVUICharacterBreakPanel");
  // Cells and rows are separate component types, so they get entries of their own beside the
  // panels; registering a panel does not register the parts it is built from.
  Kind<QVUIBreakMatSlot>("QVUIBreakMatSlot");
  Kind<QVUICharacterAbilityPanel>("QVUICharacterAbilityPanel");
  Kind<QVUICharacterAbilityItem>("QVUICharacterAbilityItem");
  Kind<QVCharacterAbilityDetail>("QVCharacterAbilityDetail");
  Kind<QVCharacterSetShowWindow>("QVCharacterSetShowWindow");
  Kind<QVCharacterShowAbilityWindow>("QVCharacterShowAbilityWindow");
  Kind<QVUIEquipmentPanel>("QVUIEquipmentPanel");
  Kind<QVCharacterDropWindow>("QVCharacterDropWindow");
  // This name begins with lower-case letters, unlike its neighbours, and is spelled exactly as the
  // class is.
  Kind<qvGetItemWindRun>("qvGetItemWindRun");
  // Needed before the equipment cell's template is instantiated: the cell's test registers the
  // kinds first and then asks the new object for this component.
  Kind<QVCharacterEquipmentSlot>("QVCharacterEquipmentSlot");
  Kind<QVEquipmentTakeSlot>("QVEquipmentTakeSlot");
  QVCharacterLevelKinds::Register();
  // MeshFilter stands in for the whole group of world kinds. If that one name is present the group
  // is taken as registered and the call is skipped, since it does not go through the check in
  // Kind.
  if (!engine::ComponentRegistry::IsRegistered("MeshFilter")) engine::RegisterWorldComponentKinds();
  QVModelUtils::EnsureComponentKinds();
  Kind<QVUICharacterDrawAblityLine>("QVUICharacterDrawAblityLine");
  Kind<QVCharacterResetValueMgr>("QVCharacterResetValueMgr");
  Kind<QVCharacterRestoreValueMgr>("QVCharacterRestoreValueMgr");
  Kind<QVUICharacterResetPanel>("QVUICharacterResetPanel");
  Kind<QVCharacterCopyValue>("QVCharacterCopyValue");
  Kind<QVUICharacterTransferPanel>("QVUICharacterTransferPanel");
  Kind<QVUICharacterUpgradePanel>("QVUICharacterUpgradePanel");
  Kind<QVUICharacterAbilityChangeItem>("QVUICharacterAbilityChangeItem");
  // QVCharacterEvolutionWindow::Create looks this component up on the object it spawns. If it is
  // not found there, the evolution finishes at once without its show.
  Kind<QVCharacterEvolutionWindow>("QVCharacterEvolutionWindow");
  Kind<QVCharacterMageRun>("QVCharacterMageRun");
  Kind<QVLastEvolutionPanel>("QVLastEvolutionPanel");
  Kind<QVLastEvoM2LvPanel>("QVLastEvoM2LvPanel");
  Kind<QVGetCharacterWindow>("QVGetCharacterWindow");
  Kind<QVWastageWindow>("QVWastageWindow");
  Kind<QVSuperTrainingWindow>("QVSuperTrainingWindow");
  Kind<QVEffortValueItem>("QVEffortValueItem");
  Kind<QVEffortValueChangeItem>("QVEffortValueChangeItem");
  Kind<QVEffortValueGainTipsWindow>("QVEffortValueGainTipsWindow");
  Kind<QVGainRoadEnemyWindow>("QVGainRoadEnemyWindow");
  Kind<QVGainItem>("QVGainItem");
  Kind<QVForcePropGainWindow>("QVForcePropGainWindow");
  Kind<QVPropertyGainWindow>("QVPropertyGainWindow");
  Kind<QVTianziPanel>("QVTianziPanel");
  // This name and the next begin with "Qv", not "QV", to match their classes.
  Kind<QvTianziBaseSan>("QvTianziBaseSan");
  Kind<QvTianziSlimSan>("QvTianziSlimSan");
  Kind<QVPetStonePanel>("QVPetStonePanel");
  Kind<QVPetStonePropertyPanel>("QVPetStonePropertyPanel");
  Kind<QVPetStonePropertyItem>("QVPetStonePropertyItem");
  // The slots of these panels are distinct types, each with a name of its own, so one entry cannot
  // serve for another.
  Kind<QVPetStoneGrooveItemSlot>("QVPetStoneGrooveItemSlot");
  Kind<QVPetStoneAddItemPanel>("QVPetStoneAddItemPanel");
  Kind<QVPetStoneAddItemSlot>("QVPetStoneAddItemSlot");
  Kind<QVPetStoneSmeltPanel>("QVPetStoneSmeltPanel");
  Kind<QVPetStoneSmeltExpendSlot>("QVPetStoneSmeltExpendSlot");
  Kind<QVPetStoneSmeltItemSlot>("QVPetStoneSmeltItemSlot");
  Kind<QVPetStoneStrengthenPanel>("QVPetStoneStrengthenPanel");
  Kind<QVPetStoneStrengthenSlot>("QVPetStoneStrengthenSlot");
  Kind<QVPotentialRun>("QVPotentialRun");
  Kind<QVFunCollectWin>("QVFunCollectWin");
  Kind<QVFunTypeBtn>("QVFunTypeBtn");
  Kind<QVGetBadgeWindow>("QVGetBadgeWindow");
  Kind<QVBadgePanel>("QVBadgePanel");
}
