#include "client/items_ui/qv_items_ui_area.h"

#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/uikit/markup.h"

void QVItemsUiArea::Install() {
  items_ui::RegisterKinds();
  auto& slots = QVUIItemSlotHooks::Current();
  slots.getLocalItemInfo = &QVItemDataMgr::GetLocalItemInfo;
  slots.getDropInfo = &QVItemDataMgr::GetDropInfo;
  // Table names are shown as written, never read as markup.
  slots.itemNameByQuality = [](const LocalDataProto::QVLocalItemInfo& info) {
    return QVItemDataMgr::GetItemNameByQuality(uikit::EscapeMarkup(info.m_name), info.m_qulity);
  };
}

void QVItemsUiArea::Uninstall() {
  auto& slots = QVUIItemSlotHooks::Current();
  slots.getLocalItemInfo = nullptr;
  slots.getDropInfo = nullptr;
  slots.itemNameByQuality = nullptr;
}
