/*
 * Prepares what item window layouts need before they can be built: component kinds registered by
 * name, and slot data put together from the catalogue and the backpack. InstantiateUnder registers
 * the kinds and then builds the template, so its callers need no registration of their own.
 * ItemDataOf joins the fixed catalogue side of an item with the held side in one record.
 */
#include "client/items_ui/qv_items_ui_widgets.h"

#include "client/creatures/growth/qv_character_level_kinds.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/ui/qv_window_asset.h"

#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_choose_equipment_window.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/items_ui/qv_equipment_run.h"
#include "client/items_ui/qv_study_he_show.h"
#include "client/items_ui/qv_ui_back_use_item_window.h"
#include "client/items_ui/qv_item_show_detail_panel.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace items_ui {

namespace {
// Registers T under the name unless the name is taken, so RegisterKinds can run before each
// template and the first registration stands.
template <class T>
void Kind(const char* name) {
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterKinds() {
  qvui::RegisterWidgetKinds();
  QVCreatureWidgetKinds::Register();
  QVCharacterLevelKinds::Register();  // the potion rows of the backpack's experience panel
  Kind<QVEquipmentCompoundSlot>("QVEquipmentCompoundSlot");
  Kind<QVMateralCompoundSlot>("QVMateralCompoundSlot");
  Kind<QVMateralForgingSlot>("QVMateralForgingSlot");
  Kind<QVStartForgingSlot>("QVStartForgingSlot");
  Kind<QVCompoundStageShortcutItem>("QVCompoundStageShortcutItem");
  Kind<QVEquipmentCompoundPanel>("QVEquipmentCompoundPanel");
  Kind<QVShowInfoItem>("QVShowInfoItem");
  Kind<QVShowItemInfoWindow>("QVShowItemInfoWindow");
  Kind<QVItemShowDetailPanel>("QVItemShowDetailPanel");
  Kind<qvEquipmentRun>("qvEquipmentRun");
  Kind<QVStudyHeShow>("QVStudyHeShow");
  Kind<QVTakeItemSlot>("QVTakeItemSlot");
  Kind<QVChooseEquipmentWindow>("QVChooseEquipmentWindow");
  Kind<QVBackCardUseItem>("QVBackCardUseItem");
  Kind<QVUseItemShowPetSkillPanel>("QVUseItemShowPetSkillPanel");
  Kind<QVUIBackUseItemWindow>("QVUIBackUseItemWindow");
  Kind<QVUIBackpackUseExpPanel>("QVUIBackpackUseExpPanel");
}

std::shared_ptr<QVUIItemBaseItem> ItemDataOf(int32_t itemId, std::shared_ptr<protocol::ItemMsg> held) {
  const auto* info = QVItemDataMgr::GetLocalItemInfo(itemId);
  if (!info) {
    engine::Debug::LogError("item windows: no item record for " + std::to_string(itemId));
    return nullptr;
  }
  if (!held) held = QVItemDataMgr::SharedInstance()->GetPbItemInfo(itemId);
  if (!held) {
    // An item the player does not hold still gets a record, so m_pbItem is not null in the
    // returned data. For id 50001 with none held it reads itemId 50001, itemCount 0.
    held = std::make_shared<protocol::ItemMsg>();
    held->itemId = itemId;
    held->itemCount = 0;
  }
  auto data = std::make_shared<QVUIItemBaseItem>();
  data->m_id = itemId;
  data->m_pbItem = std::move(held);
  // The catalogue record is copied, so the slot data owns what it points to and does not depend on
  // the table's pointer.
  data->m_localItem = std::make_shared<const LocalDataProto::QVLocalItemInfo>(*info);
  return data;
}

engine::GameObject* InstantiateUnder(const char* asset, engine::GameObject* parent) {
  RegisterKinds();
  return qvui::InstantiateUnder(asset, "item windows", parent);
}

}  // namespace items_ui
