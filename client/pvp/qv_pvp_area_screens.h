#pragma once
// The PvP's answer to the lower areas' requests for its windows.

#include "client/core/qv_pvp_screens.h"

class QVPvpAreaScreens final : public QVPvpScreens {
 public:
  static QVPvpAreaScreens& Instance();

  void OpenPrivatePvpRoom(const protocol::FriendFightMsg& fight) override;
  void OpenRingPvpRoom(const protocol::PVPPlayer* opponent, const std::string& ringName, int32_t ringId,
                       bool isReady) override;
  void OpenRoadMuseum() override;
  void OpenPvpScreen(PvpScreen screen) override;
  void CloseHonourShop() override;
};
