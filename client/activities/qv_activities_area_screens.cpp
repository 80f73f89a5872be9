/*
 * Passes requests for the activity windows on to the managers and windows that carry them out. The
 * one shared instance adds no data of its own: targets are looked up when a call runs, and where a
 * lookup is tested for null the request is dropped or answered with an empty value.
 */
#include "client/activities/qv_activities_area_screens.h"

#include <memory>
#include <utility>

#include "client/activities/qv_activity_ing_mgr.h"
#include "client/activities/qv_activity_mgr.h"
#include "client/activities/qv_notices_window.h"
#include "client/activities/qv_popup_chain.h"
#include "client/activities/qv_send_task.h"
#include "client/activities/qv_wheel_mg.h"
#include "client/ui/qv_ui_system.h"

QVActivitiesAreaScreens& QVActivitiesAreaScreens::Instance() {
  static QVActivitiesAreaScreens screens;
  return screens;
}

void QVActivitiesAreaScreens::OpenNextActivityPanel() { QVCheckActivityPanelMgr::GetInstance()->OpenNextActivityPanel(); }

// After a diamond purchase the VIP level may have risen: the open entry
// window recounts and asks for the raid info again.
void QVActivitiesAreaScreens::RefreshActivityWindows() {
  QVActivityMgr* entry = QVActivityMgr::Instance();
  // The manager can exist while its window is closed; then nothing is recounted or requested.
  if (!entry || !QVUISystem::Instance()->IsOpened(QVActivityMgr::kUIName)) return;
  entry->InitVipData();
  entry->InitDateHttp();
}

std::map<int, engine::Handle<engine::GameObject>>* QVActivitiesAreaScreens::ActivityRedMarks() {
  // This is the manager's own map, not a copy: a caller's changes reach the manager, and the
  // pointer is good only while the manager lives.
  QVActivityIngMgr* mgr = QVActivityIngMgr::Instance();
  return mgr ? &mgr->m_DicCardRedTipList : nullptr;
}

void QVActivitiesAreaScreens::CloseNoticesWindow() { QVNoticesWindow::CloseNitoceWindow(); }

std::optional<int32_t> QVActivitiesAreaScreens::DispatchTaskId() {
  qvSendTaskMain* main = qvSendTaskMain::SharedInstance();
  // No value means there is no task window object, which differs from a task id of 0.
  if (!main) return std::nullopt;
  return main->m_sendTaskinfo.sendTaskId;
}

void QVActivitiesAreaScreens::OpenActivityPage(const std::string& title, int32_t openStyle) {
  if (QVActivityMgr* entry = QVActivityMgr::Instance()) entry->GoPveGame(title, openStyle);
}

void QVActivitiesAreaScreens::CloseActivitySubPages() {
  if (QVActivityMgr* entry = QVActivityMgr::Instance()) entry->CloseBzUi();
}

void QVActivitiesAreaScreens::RefreshWheelNotices() {
  if (QVWheelMG* wheel = QVWheelMG::SharedInstance()) wheel->UpdataMesg();
}
