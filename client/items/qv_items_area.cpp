#include "client/items/qv_items_area.h"

#include "client/core/qv_install_record.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items/qv_item_table_view.h"

namespace {

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVItemsArea::Install() {
  QVInstallRecord& record = Record();
  QVItemDataMgr::InstallLoader(record);
  QVItemDataMgr::InstallReplyRoutes();
  record.Did(&QVItemDataMgr::UninstallReplyRoutes);
  // The areas below read the item and drop tables through the item view.
  record.Provider<QVItemView>(&QVItemTableView::Instance());
}

void QVItemsArea::Uninstall() { Record().Undo(); }
