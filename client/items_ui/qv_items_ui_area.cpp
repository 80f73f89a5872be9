#include "client/items_ui/qv_items_ui_area.h"

#include "client/items_ui/qv_items_ui_area_screens.h"

#include <string>
#include <vector>

#include "client/items_ui/qv_items_ui_widgets.h"
#include "platform/engine/component_registry.h"
#include "client/core/qv_install_record.h"

namespace {

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVItemsUiArea::Install() {
  QVInstallRecord& record = Record();
  // The kinds this Install added go with its Uninstall (those that stood before stay).
  std::vector<std::string> added = engine::ComponentRegistry::KindsAddedBy(&items_ui::RegisterKinds);
  record.Did([added] {
    for (const std::string& kind : added) engine::ComponentRegistry::Unregister(kind);
  });
  // The item windows, as the areas below open them.
  record.Provider<QVItemScreens>(&QVItemsUiAreaScreens::Instance());
}

void QVItemsUiArea::Uninstall() { Record().Undo(); }
