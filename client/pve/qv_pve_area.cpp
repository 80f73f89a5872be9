#include "client/pve/qv_pve_area.h"

#include "client/battle/qv_battle_entity_manager.h"
#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_reply_routes.h"
#include "client/items_ui/qv_dropping_item_pick_up_window.h"
#include "client/player/qv_player.h"
#include "client/pve/qv_champion_load_mgr.h"
#include "client/pve/qv_defend_crystal_mgr.h"
#include "client/pve/qv_hunt_windows.h"
#include "client/pve/qv_instance_data_mgr.h"
#include "platform/engine/log.h"

namespace {

constexpr std::int32_t E_GET_AP_DATA_9101 = 9101;
const char kRouteOwner = 0;

// The crystal mine's manager is set up when the application manager wakes.
struct MineAtLaunch : QVClientEvents {
  void Launched(const QVLaunchSettings&) override { QVDefendCrystalMgr::Instance()->Init(); }
};
MineAtLaunch& Launch() {
  static MineAtLaunch listener;
  return listener;
}

}  // namespace

void QVPveArea::Install() {
  // A dropped item on the battlefield opens the item windows' pick-up window.
  QVInstanceDataMgr::InstallReplyRoutes();
  // The stamina figure until the currency bar takes the reply over.
  QVReplyRoutes::Add(E_GET_AP_DATA_9101, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::GetActionPowerSC msg;
    if (QVReplyRoutes::Decode(frame, msg, "PvE", "stamina")) QVPlayer::sharedInstance()->SetAp(msg.power);
  });
  QVBattleEntityManager::s_isPassLevel = [](std::int32_t npcId) {
    return QVInstanceDataMgr::SharedInstance()->IsPassLevel(npcId);
  };
  QVClientEvents::Add(&Launch());
  CanDetectWin::Install();
  BeastFind::Install();
  BeastCompound::Install();
}

void QVPveArea::Uninstall() {
  QVReplyRoutes::Remove(E_GET_AP_DATA_9101, &kRouteOwner);
  QVBattleEntityManager::s_isPassLevel = nullptr;
  QVClientEvents::Remove(&Launch());
  QVDefendCrystalMgr::ResetForTests();
}
