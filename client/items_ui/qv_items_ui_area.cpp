#include "client/items_ui/qv_items_ui_area.h"

#include "client/items_ui/qv_items_ui_area_screens.h"

#include <string>
#include <vector>

#include "client/items_ui/qv_items_ui_widgets.h"
#include "platform/engine/component_registry.h"

namespace {

// The kinds this area's Install added (those that stood before stay).
std::vector<std::string>& AddedKinds() {
  static std::vector<std::string> kinds;
  return kinds;
}

}  // namespace

void QVItemsUiArea::Install() {
  AddedKinds() = engine::ComponentRegistry::KindsAddedBy(&items_ui::RegisterKinds);
  // The item windows, as the areas below open them.
  QVItemScreens::Install(&QVItemsUiAreaScreens::Instance());
}

void QVItemsUiArea::Uninstall() {
  QVItemScreens::Install(nullptr);
  for (const std::string& kind : AddedKinds()) engine::ComponentRegistry::Unregister(kind);
  AddedKinds().clear();
}
