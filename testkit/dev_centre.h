#pragma once
// The dev server's creature centre: seen species (1660), training slots
// (1681), locks (1421), releases (1406), storage extension (7006) and
// resets (1429), answered from the account's creatures and these rules.

#include <cstdint>
#include <map>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevCentreState {
  struct Tier {
    int32_t content = 0;
    int32_t gold = 0;
    int32_t crystal = 0;
  };
  std::vector<int32_t> seenSpecies;
  std::vector<protocol::TrainingItem> trainings;
  std::vector<Tier> tiers;  // ascending capacities
  // What releasing one creature of a species gives.
  std::map<int32_t, std::vector<protocol::ItemMsg>> releaseGives;
  // By reset level: the crystal price, and what the reset returns per level
  // the creature has above 1.
  std::map<int32_t, int32_t> resetPrice;
  std::map<int32_t, std::vector<protocol::ItemMsg>> resetGivesPerLevel;
};

void InstallDevCentre(DevServer& server);

}  // namespace testkit
