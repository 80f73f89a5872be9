#pragma once
// The dev server's bonds and special skills: the bond groups' member texts
// (1742 stores one and pushes the list 1741), the bond skills' progress
// (1432 raises one for gold and item 110000021, answering with the backpack
// change 7002 and the progress list 1431), and the special-skill raise
// (22014) and buff change (22015), answered with the creature (1401) and
// what they cost (7002). The login data brings 1741 and 1431.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevBondState {
  using Costs = std::vector<std::pair<int32_t, int32_t>>;  // item id, amount
  // Group id -> member text.
  std::map<int32_t, std::string> groups;
  // The bond skills' progress, and each level's price (entry level - 1): gold, items 110000021.
  std::vector<protocol::CombineSkillInfo> combineSkills;
  std::vector<std::pair<int32_t, int32_t>> combineLevelCosts;
  // Special skills: the highest grade, what reaching grade g costs, what a buff change costs.
  int32_t zSkillMaxGrade = 15;
  std::map<int32_t, Costs> zSkillGradeCosts;
  Costs zSkillBuffChangeCost;
  // Per creature, the buff chosen at each node grade.
  std::map<int64_t, std::map<int32_t, int32_t>> zSkillBuffs;
};

void InstallDevBonds(DevServer& server);

}  // namespace testkit
