#pragma once
// The PvP windows as the areas below the PvP open them: the one-to-one
// real-time rooms (a friend's invitation, a ring), the gym contest, the
// activity entry's PvP windows, and the arena once the honour shop closes.
// The PvP area installs them; until then neutral ones log the first request
// of each kind and open nothing. Main thread only.

#include <cstdint>
#include <string>

#include "generated/protocol/messages.h"

class QVPvpScreens {
 public:
  virtual ~QVPvpScreens() = default;

  // The private room of an invitation, and the ring room (opponent or none,
  // ring name, number, the opponent's readiness).
  virtual void OpenPrivatePvpRoom(const protocol::FriendFightMsg& fight) = 0;
  virtual void OpenRingPvpRoom(const protocol::PVPPlayer* opponent, const std::string& ringName, int32_t ringId,
                               bool isReady) = 0;
  // The gym contest's window (an item's way to obtain).
  virtual void OpenRoadMuseum() = 0;
  // The PvP windows the activity entry opens.
  enum class PvpScreen { Gym, RealTime, Royal };
  virtual void OpenPvpScreen(PvpScreen screen) = 0;
  // The arena asks for its data again once the honour shop closes.
  virtual void CloseHonourShop() = 0;

  // The installed screens, or the neutral ones.
  static QVPvpScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVPvpScreens* screens);
  static bool Installed();
};
