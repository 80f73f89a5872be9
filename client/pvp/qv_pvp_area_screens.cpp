/*
 * Turns requests from other areas into Create calls on the matching PvP windows. One shared object
 * without data of its own takes them, and callers get no window back.
 */
#include "client/pvp/qv_pvp_area_screens.h"

#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_window.h"
#include "client/pvp/realtime/qv_private_pvp_window.h"
#include "client/pvp/realtime/qv_real_pvp_window.h"
#include "client/pvp/realtime/qv_ring_pvp_window.h"
#include "client/pvp/realtime/royal/qv_ui_royal_pvp_window.h"

QVPvpAreaScreens& QVPvpAreaScreens::Instance() {
  static QVPvpAreaScreens screens;
  return screens;
}

void QVPvpAreaScreens::OpenPrivatePvpRoom(const protocol::FriendFightMsg& fight) { QVPrivatePvpWindow::Create(fight); }

void QVPvpAreaScreens::OpenRingPvpRoom(const protocol::PVPPlayer* opponent, const std::string& ringName,
                                       int32_t ringId, bool isReady) {
  QVRingPvpWindow::Create(opponent, ringName, ringId, isReady);
}

void QVPvpAreaScreens::OpenRoadMuseum() { QVPVPRoadMuseumWindow::Create(); }

// Each case returns by itself; a value other than the three named ones falls out of the switch and
// opens nothing.
void QVPvpAreaScreens::OpenPvpScreen(PvpScreen screen) {
  switch (screen) {
    case PvpScreen::Gym: QVPVPRoadMuseumWindow::Create(); return;
    case PvpScreen::RealTime: QVRealPvpWindow::Create(); return;
    case PvpScreen::Royal: QVUIRoyalPvpWindow::Create(); return;
  }
}

void QVPvpAreaScreens::CloseHonourShop() {
  // Without an arena manager there is nothing to close, so the request ends quietly.
  if (QVArenaMgr* open = QVArenaMgr::Instance()) open->CloseHonorShop();
}
