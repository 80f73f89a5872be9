/*
 * Puts the activities area in place and takes it out again, with one shared QVInstallRecord as the
 * memory between the two. Install registers managers, reply routes, a listener, parts and the
 * screens provider, handing the record what Uninstall must undo; Uninstall then just calls Undo on
 * that same record. Replies on the two routes are decoded here and passed to the activity data
 * store.
 */
#include "client/activities/qv_activities_area.h"

#include "client/activities/qv_activities_area_screens.h"

#include <memory>

#include "client/activities/qv_activity_ing_mgr.h"
#include "client/activities/qv_activity_mgr.h"
#include "client/activities/qv_activity_replies_part.h"
#include "client/activities/qv_fourkings_mgr.h"
#include "client/activities/qv_offers_part.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/activities/qv_popups_part.h"
#include "client/activities/qv_safari_rank_item.h"
#include "client/activities/qv_send_task.h"
#include "client/activities/qv_signin_pass_part.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_reply_routes.h"
#include "client/net/protocol_id.h"
#include "platform/engine/log.h"
#include "client/core/qv_install_record.h"
#include "client/ui/qv_ui_mgr_record.h"

namespace {

using QVNetworkProtocol::ProtocolId;

constexpr int kSwitches = static_cast<int>(ProtocolId::E_ACTIVITY_SWITCH_7140);
constexpr int kWelfare = static_cast<int>(ProtocolId::E_NEWBIE_PRIVILEGE_7162);

QVLocalActivityDataMgr* Store() { return QVLocalActivityDataMgr::Instance(); }

// The temple table loads with the UI's text tables, after the sign-in table.
struct TempleTable : QVClientEvents {
  void UiTablesRead() override {
    // Without an entry manager the table is not loaded, and nothing here tries again later.
    if (QVActivityMgr* entry = QVActivityMgr::Instance()) entry->LoadTempleXmlData();
  }
};
// A function-local static, so the address given to the record in Install stays valid until the
// program ends.
TempleTable& Temple() {
  static TempleTable listener;
  return listener;
}

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVActivitiesArea::Install() {
  QVInstallRecord& record = Record();
  SafariRankItem::RegisterKind();
  QVLocalActivityDataMgr::InstallLoader(record);
  QVMakeUIMgr<QVActivityMgr>(record);
  QVMakeUIMgr<QVFourkingsMgr>(record);
  QVMakeUIMgr<QVActivityIngMgr>(record);

  record.Route(kSwitches, [](const QVReplyFrame& frame) {
    auto msg = std::make_shared<protocol::ActSwitchSC>();
    // The message goes to the store only if it decodes; after a failure the store is not called
    // and keeps the switches it had.
    if (QVReplyRoutes::Decode(frame, *msg, "QVLocalActivityDataMgr", "activity switches"))
      Store()->SetActivitySwitchInfo(std::move(msg));
  });
  record.Route(kWelfare, [](const QVReplyFrame& frame) {
    auto msg = std::make_shared<protocol::ZqflDisposerInfoSC>();
    if (QVReplyRoutes::Decode(frame, *msg, "QVLocalActivityDataMgr", "periodic-welfare offer"))
      Store()->SetZqflDisposerInfoSC(std::move(msg));
  });

  // This part takes no record, so its Uninstall is noted by hand on the next line; the sign-in
  // part is given the record itself.
  QVActivityRepliesPart::Install();
  record.Did(&QVActivityRepliesPart::Uninstall);
  QVSignInPassPart::Install(record);
  record.Listener(&Temple());
  QVPopupsPart::Install();
  record.Did(&QVPopupsPart::Uninstall);
  QVOffersPart::Install();
  record.Did(&QVOffersPart::Uninstall);
  // The activity windows, as the areas below open them.
  record.Provider<QVActivityScreens>(&QVActivitiesAreaScreens::Instance());
}

void QVActivitiesArea::Uninstall() { Record().Undo(); }
