/*
 * Binds server replies to the static stores the pop-ups read, so data that arrives while a window
 * is closed is ready when it opens. Install registers three reply routes, a separate reply table
 * for the mythical animals info, and a listener that resets the recharge panel and notices when
 * player data is released. Uninstall removes those sources before it empties the stores, so no
 * late reply can refill them.
 */
#include "client/activities/qv_popups_part.h"

#include <memory>

#include "client/core/qv_client_events.h"
#include "client/protocol/codec.h"
#include "client/activities/qv_flicker_win.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/activities/qv_mythical_animals.h"
#include "client/activities/qv_notices_window.h"
#include "client/activities/qv_popup_chain.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

// Only the address of this constant is used: it marks the routes as this part's own, and Uninstall
// must pass the same address to Remove.
const char kRouteOwner = 0;
constexpr int kAdverts = 6507, kPaidEvent = 7110, kThemeEvent = 7420;
constexpr int kMythicalInfo = 7130;
// The event's latest info, kept for the window while it is closed. Never
// destroyed: it outlives the broadcaster at exit.
QVReplyTable& MythicalReplies() {
  static auto* table = new QVReplyTable("QVMythicalAnimalsWindow");
  return *table;
}

using Kind = QVLocalActivityDataMgr::ActivityType;

// A missing window manager counts as an empty stack, so the themed event is still accepted then.
bool StackEmpty() {
  QVUIWindowMgr* windows = QVUIWindowMgr::SharedInstance();
  return !windows || windows->IsEmpty();
}

struct PopupEvents : QVClientEvents {
  // The next login shows the recharge panel and the notices again.
  void ReleasePlayerData() override {
    QVActiveRechargeData::GetInstance()->RevertActivePanel();
    QVNoticeWindowData::GetInstance()->ReverNoticeList();
  }
};
PopupEvents& Events() {
  static PopupEvents listener;
  return listener;
}

}  // namespace

void QVPopupsPart::Install() {
  QVReplyRoutes::Add(kAdverts, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::OpenAdvertisementSC msg;
    if (QVReplyRoutes::Decode(frame, msg, "QVNoticeWindowData", "advert list"))
      QVNoticeWindowData::GetInstance()->SetNoticeList(msg.adtList);
  });
  QVReplyRoutes::Add(kPaidEvent, &kRouteOwner, [](const QVReplyFrame& frame) {
    // Held by shared pointer because s_eventInfo keeps the message after this handler returns. A
    // failed decode leaves the earlier info in place.
    auto msg = std::make_shared<protocol::AccPaGetEventSC>();
    if (!QVReplyRoutes::Decode(frame, *msg, "QVFlickerBtn", "paid event")) return;
    QVFlickerWin::s_eventInfo = msg;
    QVCheckActivityPanelMgr::GetInstance()->SetActivityIdList(Kind::E_FLASH_COMING, *msg);
  });
  QVReplyRoutes::Add(kThemeEvent, &kRouteOwner, [](const QVReplyFrame& frame) {
    // Tested before decoding: a themed event that arrives while a window is open is dropped here,
    // not queued for later.
    if (!StackEmpty()) return;
    protocol::ThemespriteInfoSC msg;
    if (QVReplyRoutes::Decode(frame, msg, "QVCheckActivityPanelMgr", "themed event"))
      QVCheckActivityPanelMgr::GetInstance()->SetActivityIdList(Kind::E_FLASH_THEME, msg);
  });

  MythicalReplies()
      .On<protocol::CrInfoSC>(
          kMythicalInfo, [](const protocol::CrInfoSC& info) { QVMythicalAnimalsWindow::s_lastInfo = info; },
          [](const QVReplyTable::Frame&) {})
      .Listen();

  QVClientEvents::Add(&Events());
}

void QVPopupsPart::Uninstall() {
  QVClientEvents::Remove(&Events());
  // The ids must match those added in Install.
  for (int id : {kAdverts, kPaidEvent, kThemeEvent}) QVReplyRoutes::Remove(id, &kRouteOwner);
  MythicalReplies().Clear();
  QVMythicalAnimalsWindow::s_lastInfo.reset();
  QVFlickerWin::s_eventInfo.reset();
  QVNoticeWindowData::GetInstance()->m_noticeList.clear();
  QVCheckActivityPanelMgr::ResetForTests();
}
