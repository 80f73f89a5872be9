#pragma once
// The dev server's creature exchanges: summoning from pieces (1408),
// breeding (2101), the reset offers with their refreshes, supplication and
// the personality exchange (2102 to 2105, the state sent as 2100 with the
// login data) and the shining exchange (2110, 2111), answered from the
// account's creatures and these rules.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevExchangeState {
  // Species -> its piece item and the pieces a summon takes.
  std::map<int32_t, std::pair<int32_t, int32_t>> summons;
  std::vector<std::vector<int64_t>> breedings;  // each breeding request's creatures, in order
  // The offers and the breedings left (pushed as 2100).
  protocol::exchangeInfo info;
  int32_t energyPerRefresh = 1;
  int32_t prayCost = 5;  // supplication points (a backpack counter) one supplication takes
  // Species handed out in turn by whole and single refreshes.
  std::vector<int32_t> refreshTargets;
  size_t nextRefresh = 0;
  // The personality the next reset exchange proposes, and the one waiting
  // for the player's answer (creatures of places 1 to 3).
  int32_t nextPersonalityId = 7;
  std::vector<int64_t> pendingReset;
  int32_t pendingPersonalityId = 0;
  std::vector<protocol::BlinkExchangeItem> blinks;
  std::vector<std::string> shiningListBodies;  // each 2110 request body, raw
  // The species an ordinary exchange (2101, type 1) of four creatures gives.
  int32_t ordinaryGives = 0;
};

void InstallDevExchange(DevServer& server);

}  // namespace testkit
