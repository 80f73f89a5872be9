#include "client/items_ui/qv_items_ui_area.h"

#include "client/items_ui/qv_items_ui_widgets.h"

void QVItemsUiArea::Install() { items_ui::RegisterKinds(); }

void QVItemsUiArea::Uninstall() {}
