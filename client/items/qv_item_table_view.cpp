/*
 * Forwards the item view's lookups to QVItemDataMgr and keeps no state of its own.
 */
#include "client/items/qv_item_table_view.h"

#include "client/items/qv_item_data_mgr.h"
#include "platform/uikit/markup.h"

const LocalDataProto::QVLocalItemInfo* QVItemTableView::ItemInfo(int32_t itemId) const {
  return QVItemDataMgr::GetLocalItemInfo(itemId);
}

const LocalDataProto::QVLocalItemDrop* QVItemTableView::DropInfo(int32_t dropId) const {
  return QVItemDataMgr::GetDropInfo(dropId);
}

std::string QVItemTableView::NameByQuality(const std::string& name, int32_t quality) const {
  // Escaping must come before colouring: done afterwards, it would also escape the colour tag.
  return QVItemDataMgr::GetItemNameByQuality(uikit::EscapeMarkup(name), quality);
}

const QVItemTableView& QVItemTableView::Instance() {
  static const QVItemTableView view;
  return view;
}
