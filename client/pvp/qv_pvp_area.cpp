#include "client/pvp/qv_pvp_area.h"

#include "client/battle/rules/qv_real_pvp_layout.h"
#include "client/core/qv_client_events.h"
#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/pvp/qv_pvp_area_screens.h"
#include "client/pvp/realtime/gym/qv_character_show_item.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/pvp/realtime/qv_jdls_window.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/pvp/realtime/royal/qv_pvp_explain.h"
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_rank.h"
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"
#include "client/core/qv_install_record.h"

namespace {

// Back at the login screen the road museum's record goes.
struct PvpEvents : QVClientEvents {
  void ReleasePlayerData() override { QVPVPRoadMuseumDataMgr::Release(); }
};
PvpEvents& Events() {
  static PvpEvents listener;
  return listener;
}

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVPvpArea::Install() {
  QVInstallRecord& record = Record();
  QVCharacterShowItem::RegisterKind();
  QVUIRoyalRank::RegisterKind();
  QVUIRoyalSettlement::RegisterKind();
  QVPvpExplain::RegisterKind();
  QVRealPvpDataMgr::Install();
  record.Did(&QVRealPvpDataMgr::Uninstall);
  QVRoyalPvpEntityMgr::RegisterKind();
  QVArenaMgr::Install(record);
  QVJdlsWindowMgr::Install(record);
  // The gym contest's store goes with the login's data release; its replies stay.
  QVPVPRoadMuseumDataMgr::InstallReplies();
  record.Did(&QVPVPRoadMuseumDataMgr::UninstallReplies);
  record.Listener(&Events());
  // The PvP's windows as the areas below it open them.
  record.Provider<QVPvpScreens>(&QVPvpAreaScreens::Instance());
}

void QVPvpArea::Uninstall() { Record().Undo(); }
