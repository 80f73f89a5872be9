/*
 * Fills hook slots and one named action so that lower ui code can reach item data and the backpack
 * window without including them. Install writes the entries and Uninstall clears the same ones, so
 * the two must be kept in step.
 */
#include "client/items_ui/qv_items_ui_hooks.h"

#include "client/creatures/growth/qv_character_equipment_slot.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_backpack_window.h"
#include "client/items_ui/qv_item_shortcut_show_window.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/ui/qv_ui_data_hooks.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/uikit/markup.h"

void QVItemsUiHooks::Install() {
  auto& slots = QVUIItemSlotHooks::Current();
  slots.getLocalItemInfo = &QVItemDataMgr::GetLocalItemInfo;
  slots.getDropInfo = &QVItemDataMgr::GetDropInfo;
  // Table names are shown as written, never read as markup.
  slots.itemNameByQuality = [](const LocalDataProto::QVLocalItemInfo& info) {
    // The raw name is escaped first; escaping the finished text would also escape any markup that
    // GetItemNameByQuality adds.
    return QVItemDataMgr::GetItemNameByQuality(uikit::EscapeMarkup(info.m_name), info.m_qulity);
  };
  // The bag: the city's bag button, the field panel and the lucky wheel.
  QVUIDataHooks::Get().actions["QVBackpackWindow.Create"] = [](int64_t) { QVBackpackWindow::Create(); };
}

void QVItemsUiHooks::Uninstall() {
  auto& slots = QVUIItemSlotHooks::Current();
  slots.getLocalItemInfo = nullptr;
  slots.getDropInfo = nullptr;
  slots.itemNameByQuality = nullptr;
  // The key must match the one in Install letter for letter, or the action stays behind.
  QVUIDataHooks::Get().actions.erase("QVBackpackWindow.Create");
}
