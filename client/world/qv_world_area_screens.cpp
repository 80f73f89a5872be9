/*
 * Turns each request for a map window into calls on that window's class or on the scene data,
 * through one shared object made on first use.
 */
#include "client/world/qv_world_area_screens.h"

#include <memory>
#include <utility>

#include "client/world/qv_map_window.h"
#include "client/world/qv_quick_recovery_window.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_system_setting_window.h"

QVWorldAreaScreens& QVWorldAreaScreens::Instance() {
  static QVWorldAreaScreens screens;
  return screens;
}

void QVWorldAreaScreens::OpenSettingPanel() { QVSystemSettingWindow::CreateSettingPanel(); }

void QVWorldAreaScreens::OpenWorldMap() {
  QVMapWindow::Create();
  // The window is reached through Instance after Create; while that is null the set-up is skipped.
  if (QVMapWindow::Instance) QVMapWindow::Instance->SetWordMapUI();
}

void QVWorldAreaScreens::SeekNpc(int32_t npc) { QVSceneDataMgr::SeekNpc(npc); }

void QVWorldAreaScreens::OpenQuickRecovery() { QVSceneDataMgr::ShowAllVxDeadTip(); }
