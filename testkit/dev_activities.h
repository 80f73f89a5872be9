#pragma once
// The dev server's activity state per trainer: the Four Kings day (battles
// used, the kings open today, the raids), the activity switches pushed after
// the login data, and the rules it answers the kings' battles by (their NPC
// ids; the battles allowed a day and their prices are the VIP tables').

#include <cstdint>
#include <set>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

struct DevActivityState {
  int32_t raidBattles = 0;                       // Four Kings battles used today
  std::vector<int32_t> openKings = {1, 2, 3, 4};  // the kings open today, by number
  std::vector<protocol::DragonRaid> raids;
  protocol::ActSwitchSC switches;  // pushed after the login data (7140)
  int32_t fightingKing = 0;        // the king NPC of a started battle
  // The zodiac signs (1261): a difficulty level's reward is claimed once
  // that level is cleared (1262); a reset (1263) starts the sign over.
  std::vector<protocol::Sign> signs;
};

struct DevActivityRules {
  std::set<int32_t> kingNpcs;
};

}  // namespace testkit
