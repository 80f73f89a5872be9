#pragma once
// What the dev server keeps for one trainer's main city: the action-point
// offer and count-down, the ore price, the activity switches, the seven-day
// dot, and what the client told it (new-function windows shown). The
// pushes a test cues (mystical shop, timed reward, opened modules) ride on
// the account's next reply.

#include <cstdint>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevCityState {
  // Action-point purchases made today; the VIP level's allowance (the VIP
  // privilege table's) less these are left.
  int32_t apBought = 0;
  int32_t apNeedCrystal = 20;
  int32_t apAddPower = 30;
  int32_t oreCrystal = 20;  // one ore purchase
  int32_t oreAmount = 50;
  std::vector<protocol::ActSwitchInfo> actSwitches;
  bool sevenTargetRed = false;
  std::vector<int32_t> shownModules;        // 6703, in order
  // The black market: open for this many seconds from the first login,
  // closing then on the server's date clock (0 when it is closed).
  int32_t mysticalOpenSeconds = 0;
  int64_t mysticalClosesAtMs = 0;
};

void InstallDevCity(DevServer& server);
void PushMysticalShop(DevServer& server, const std::string& account, int32_t remaining);
void PushHeroState(DevServer& server, const std::string& account, int32_t seconds, int32_t kind);
void PushOpenModules(DevServer& server, const std::string& account, std::vector<int32_t> modules);

}  // namespace testkit
