/*
 * Supplies the PvP screens that answer while none are installed; each ignores its arguments, notes
 * the request and opens nothing.
 */
#include "client/core/qv_pvp_screens.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralPvpScreens final : public QVPvpScreens, public QVNeutralLog {
 public:
  NeutralPvpScreens() : QVNeutralLog("PvP screens: none installed; the ", " does not open") {}

  void OpenPrivatePvpRoom(const protocol::FriendFightMsg&) override { Note(0, "private PvP room"); }
  void OpenRingPvpRoom(const protocol::PVPPlayer*, const std::string&, int32_t, bool) override {
    Note(1, "ring PvP room");
  }
  void OpenRoadMuseum() override { Note(2, "gym contest window"); }
  // The three windows share question 3, so asking for Gym and then Royal logs one line, and that
  // line does not say which was asked for.
  void OpenPvpScreen(PvpScreen) override { Note(3, "PvP window"); }
  void CloseHonourShop() override { Note(4, "arena (after the honour shop)"); }
};

using Slot = QVProviderSlot<QVPvpScreens, NeutralPvpScreens>;

}  // namespace

QVPvpScreens& QVPvpScreens::Get() { return Slot::Get(); }
void QVPvpScreens::Install(QVPvpScreens* screens) { Slot::Install(screens); }
bool QVPvpScreens::Installed() { return Slot::Installed(); }
