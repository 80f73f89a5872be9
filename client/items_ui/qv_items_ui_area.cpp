#include "client/items_ui/qv_items_ui_area.h"

#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_ui_equipment_panel.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_items_ui_hooks.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/items_ui/runes/qv_window_endeavor_popup.h"

void QVItemsUiArea::Install() {
  items_ui::RegisterKinds();
  QVItemsUiHooks::Install();
  QVCharacterWindowHooks::Get().openRuneWindow = [](const protocol::Card& card) { QVWindowEndeavorPopUp::CreateWindow(card); };
  QVEquipmentPanelHooks& equipment = QVEquipmentPanelHooks::Get();
  equipment.equipmentPropertyText = &QVItemAttrShowPanel::EquipmentPropertyText;
  equipment.createCompoundPanel = [](engine::GameObject* parent, QVUIItemBaseSlot* cell) {
    QVEquipmentCompoundPanel* panel = QVEquipmentCompoundPanel::CreateEquipmentCompound(parent, cell);
    return panel ? panel->gameObject() : nullptr;
  };
}

void QVItemsUiArea::Uninstall() {
  QVEquipmentPanelHooks& equipment = QVEquipmentPanelHooks::Get();
  equipment.createCompoundPanel = nullptr;
  equipment.equipmentPropertyText = nullptr;
  QVCharacterWindowHooks::Get().openRuneWindow = nullptr;
  QVItemsUiHooks::Uninstall();
}
