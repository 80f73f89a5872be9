#include "client/items/qv_items_area.h"

#include "client/items/qv_item_data_mgr.h"
#include "client/items/qv_item_table_view.h"

void QVItemsArea::Install() {
  QVItemDataMgr::InstallLoader();
  QVItemDataMgr::InstallReplyRoutes();
  // The areas below read the item and drop tables through the item view.
  QVItemView::Install(&QVItemTableView::Instance());
}

void QVItemsArea::Uninstall() {
  QVItemView::Install(nullptr);
  QVItemDataMgr::UninstallReplyRoutes();
}
