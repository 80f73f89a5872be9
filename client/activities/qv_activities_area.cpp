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

namespace {

using QVNetworkProtocol::ProtocolId;

const char kRouteOwner = 0;
constexpr int kSwitches = static_cast<int>(ProtocolId::E_ACTIVITY_SWITCH_7140);
constexpr int kWelfare = static_cast<int>(ProtocolId::E_NEWBIE_PRIVILEGE_7162);

QVLocalActivityDataMgr* Store() { return QVLocalActivityDataMgr::Instance(); }

// The temple table loads with the UI's text tables, after the sign-in table.
struct TempleTable : QVClientEvents {
  void UiTablesRead() override {
    if (QVActivityMgr* entry = QVActivityMgr::Instance()) entry->LoadTempleXmlData();
  }
};
TempleTable& Temple() {
  static TempleTable listener;
  return listener;
}

}  // namespace

void QVActivitiesArea::Install() {
  SafariRankItem::RegisterKind();
  QVLocalActivityDataMgr::InstallLoader();
  QVUISystem* ui = QVUISystem::Instance();
  if (!QVActivityMgr::Instance()) ui->CreateUIMgr<QVActivityMgr>();
  if (!QVFourkingsMgr::Instance()) ui->CreateUIMgr<QVFourkingsMgr>();
  if (!QVActivityIngMgr::Instance()) ui->CreateUIMgr<QVActivityIngMgr>();


  QVReplyRoutes::Add(kSwitches, &kRouteOwner, [](const QVReplyFrame& frame) {
    auto msg = std::make_shared<protocol::ActSwitchSC>();
    if (QVReplyRoutes::Decode(frame, *msg, "QVLocalActivityDataMgr", "activity switches"))
      Store()->SetActivitySwitchInfo(std::move(msg));
  });
  QVReplyRoutes::Add(kWelfare, &kRouteOwner, [](const QVReplyFrame& frame) {
    auto msg = std::make_shared<protocol::ZqflDisposerInfoSC>();
    if (QVReplyRoutes::Decode(frame, *msg, "QVLocalActivityDataMgr", "periodic-welfare offer"))
      Store()->SetZqflDisposerInfoSC(std::move(msg));
  });

  QVActivityRepliesPart::Install();
  QVSignInPassPart::Install();
  QVClientEvents::Add(&Temple());
  QVPopupsPart::Install();
  QVOffersPart::Install();
  // The activity windows, as the areas below open them.
  QVActivityScreens::Install(&QVActivitiesAreaScreens::Instance());
}

void QVActivitiesArea::Uninstall() {
  QVActivityScreens::Install(nullptr);
  QVOffersPart::Uninstall();
  QVClientEvents::Remove(&Temple());
  QVReplyRoutes::Remove(kSwitches, &kRouteOwner);
  QVReplyRoutes::Remove(kWelfare, &kRouteOwner);
  QVSignInPassPart::Uninstall();
  QVPopupsPart::Uninstall();
  QVActivityRepliesPart::Uninstall();
}
