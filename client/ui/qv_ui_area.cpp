#include "client/ui/qv_ui_area.h"

#include <functional>
#include <string>

#include "client/config/qv_config_load.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_window_services.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_services.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/world_kinds.h"
#include "client/core/qv_install_record.h"

namespace {

constexpr int kUiTablesStep = 9;

// The config layer's own step 9 fills its copies of the UI text tables.
const std::function<void()>& ConfigTablesStep() {
  static const std::function<void()> configTables = QVConfigLoad::Steps()[kUiTablesStep - 1].run;
  return configTables;
}


// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVUiArea::Install() {
  QVInstallRecord& record = Record();
  // The common windows serve the layers below as their window services.
  QVWaitingWindow::ForgetPendingRequests();
  record.Did(&QVWaitingWindow::ForgetPendingRequests);
  record.Provider<QVWindowServices>(&QVUIWindowServices::Instance());

  // Every component kind a window layout names, registered before any window
  // opens rather than by the first window of each area.
  qvui::RegisterLayoutKinds();
  engine::RegisterWorldComponentKinds();
  QVModelUtils::EnsureComponentKinds();

  // Load step 9 fills the config layer's copies of the UI text tables; the UI
  // system then reads its own tables and runs the loads the feature areas hook
  // in (sign-in, activities, the creature centre), as the step's name says.
  ConfigTablesStep();  // taken before the step is replaced
  QVConfigLoad::SetLoader(record, kUiTablesStep, [] {
    ConfigTablesStep()();
    if (QVUISystem* ui = QVUISystem::Instance()) ui->LoadXmlData();
  });
}

void QVUiArea::Uninstall() { Record().Undo(); }
