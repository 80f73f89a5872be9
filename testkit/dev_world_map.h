#pragma once
// What the dev server keeps of one trainer's incense: the creatures the
// next incense draws, the current list with their states (0 free, 1
// defeated, 2 caught), which of them are rare, the one-key prices and how
// often the window was closed. Incense requests (1461 to 1466) answer with
// the state (1461): a new list after an incense, changed states after a
// one-key kill or catch.

#include <cstdint>
#include <set>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevWorldMapState {
  std::vector<protocol::Enemy> incenseDraws;
  std::vector<protocol::Enemy> incense;
  std::set<int32_t> rareIds;
  int32_t catchAllCostSp = 5;
  int32_t catchAllCostCrystal = 20;
  int32_t killAllCostCrystal = 10;
  int32_t closes = 0;
};

void InstallDevWorldMap(DevServer& server);

}  // namespace testkit
