#include "client/items_ui/qv_items_ui_hooks.h"

#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_dynamic_chest_view_window.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_item_shortcut_show_window.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/uikit/markup.h"

void QVItemsUiHooks::Install() {
  auto& slots = QVUIItemSlotHooks::Current();
  slots.getLocalItemInfo = &QVItemDataMgr::GetLocalItemInfo;
  slots.getDropInfo = &QVItemDataMgr::GetDropInfo;
  // Table names are shown as written, never read as markup.
  slots.itemNameByQuality = [](const LocalDataProto::QVLocalItemInfo& info) {
    return QVItemDataMgr::GetItemNameByQuality(uikit::EscapeMarkup(info.m_name), info.m_qulity);
  };
  slots.showItemShortcut = [](int32_t id, float x, float y) { QVItemShortcutShowWindow::Create(id, x, y); };
  slots.closeItemShortcut = [] { QVItemShortcutShowWindow::Close(); };
  slots.showItemInfo = [](QVUIItemBaseSlot* slot) { QVShowItemInfoWindow::Create(slot); };
  QVItemWindowActions::Get().openDynamicChest = [](int32_t chestId) {
    QVDynamicChestViewWindow::Create(chestId, QVDynamicChestViewWindow::E_TYPE_OPEN);
  };
  QVItemDataMgr::Player().gold = [] { return QVPlayer::sharedInstance()->GetGold(); };
  QVItemDataMgr::Player().cityOre = [] { return QVPlayer::sharedInstance()->GetCityOre(); };
}

void QVItemsUiHooks::Uninstall() {
  auto& slots = QVUIItemSlotHooks::Current();
  slots.getLocalItemInfo = nullptr;
  slots.getDropInfo = nullptr;
  slots.itemNameByQuality = nullptr;
  slots.showItemShortcut = nullptr;
  slots.closeItemShortcut = nullptr;
  slots.showItemInfo = nullptr;
  QVItemWindowActions::Get().openDynamicChest = nullptr;
  QVItemDataMgr::Player() = {};
}
