#pragma once
// The dev server's creature growth steps: quality up (1404), evolution
// (1409), the individual values' reroll (1410), backup (1426) and restore
// (1427), the final-evolution nodes (1470 to 1473), mega experience (3002)
// and mega evolution (1430). Each is priced by the species table's rows the
// creature window shows and answers with the changed creature (1401) and
// the backpack change (7002) it cost.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevGrowthState {
  using Costs = std::vector<std::pair<int32_t, int32_t>>;  // item id, amount
  // Species -> the form it evolves into (final and mega evolution; a plain
  // evolution takes the species table's next form when none is set).
  std::map<int32_t, int32_t> nextForm;
  // The reroll's range, when a test pins it (else the creature's reset
  // row's), and the server's random.
  std::optional<int32_t> rerollMin;
  std::optional<int32_t> rerollMax;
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
};

void InstallDevGrowth(DevServer& server);

}  // namespace testkit
