#pragma once
// The dev server's creature growth steps: quality up (1404), evolution
// (1409), the individual values' reroll (1410), backup (1426) and restore
// (1427), the final-evolution nodes (1470 to 1473), mega experience (3002)
// and mega evolution (1430). Each accepted step answers with the changed
// creature (1401) and the backpack change (7002) it cost.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevGrowthState {
  using Costs = std::vector<std::pair<int32_t, int32_t>>;  // item id, amount
  // Species -> the form it evolves into (evolution, final and mega evolution).
  std::map<int32_t, int32_t> nextForm;
  std::map<int32_t, Costs> evolutionCosts;  // by species
  std::map<int32_t, Costs> qualityCosts;    // by the quality stepped from
  int32_t qualityCap = 15;
  // The reroll: its cost, the extra cost of n locks (entry n - 1), the
  // values' range, and the server's random.
  Costs rerollCost;
  std::vector<Costs> lockCosts;
  int32_t rerollMin = 1;
  int32_t rerollMax = 31;
  uint32_t seed = 7;
  // Final-evolution nodes per creature, in node order; each node's full
  // power; the power one node item adds.
  std::map<int64_t, std::vector<protocol::NodeInfos>> nodes;
  std::map<int32_t, int32_t> nodeNeed;
  std::map<int32_t, int32_t> nodePower;  // by item id (the item's m_crystalPower)
  std::vector<protocol::EvolutionAttr> nodeBonuses;
  float fightingCapacity = 0;
  // Mega experience: what one growth item gives, and each level's need (0: top).
  int32_t megaExpPerItem = 10;
  std::map<int32_t, int32_t> megaLevelExp;
  // Mega evolution's gold price (the rest the client checks itself).
  int32_t megaGold = 0;
};

void InstallDevGrowth(DevServer& server);

}  // namespace testkit
