#include "client/items/qv_items_area.h"

#include "client/items/qv_item_data_mgr.h"

void QVItemsArea::Install() {
  QVItemDataMgr::InstallLoader();
  QVItemDataMgr::InstallReplyRoutes();
}

void QVItemsArea::Uninstall() {}
