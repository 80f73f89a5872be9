#pragma once
// What the dev server keeps of one trainer's mounts, skins and the profiles
// of other players it can be shown: the owned mounts with their levels, the
// creature each mount id rides, each level's price, the ridden creature; the
// owned and worn skins with each skin's crystal price; other players'
// profiles by player id. The requests are logged for the tests.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevProfileState {
  std::vector<protocol::Mount> mounts;                 // owned, with levels
  std::map<int32_t, int32_t> mountPets;                // mount id -> creature it rides
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> levelCost;  // level reached -> (item, amount)
  // The same by mount id, before levelCost.
  std::map<int32_t, std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>>> mountLevelCost;
  int32_t ridingPetId = 0;
  std::vector<int32_t> rides;                          // mount ids asked to ride (0: get off)
  std::vector<int32_t> upgrades;                       // mount ids asked to level up
  // The creatures an upgrade changes, kept and sent as a creature list (1401)
  // after each upgrade; none is sent while empty.
  std::vector<protocol::Card> upgradedCreatures;

  protocol::SkinInfo skins;                            // owned and worn
  std::map<int32_t, int32_t> skinPrices;               // skin id -> crystals
  std::vector<int32_t> skinRequests;                   // every 2301 skin id

  std::map<int32_t, protocol::ChallengeTarget> others;  // player id -> profile
};

void InstallDevProfiles(DevServer& server);
// The packed personality and elf centre tables of `dataDir` (dev_rules.cpp), or none.
std::shared_ptr<const LocalDataProto::QVPersonalityInfo> DevPersonalityTableOf(const std::string& dataDir);
std::shared_ptr<const LocalDataProto::QVElfCenterInfo> DevElfCenterTableOf(const std::string& dataDir);
// Answers riding, mount levels and skin purchases with the tables filling in
// what an account's state leaves out: the creature each mount rides, each
// mount's level costs, and each skin's crystal price.
void UseDevProfileTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVPersonalityInfo> personality,
                         std::shared_ptr<const LocalDataProto::QVElfCenterInfo> elfCenter);

}  // namespace testkit
