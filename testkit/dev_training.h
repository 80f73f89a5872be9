#pragma once
// What the dev server keeps for a trainer's creature training: the effort
// value tiers it trains by and the packs that give effort points. Effort
// requests (1451 to 1453) spend and refund points from the backpack and
// answer with the changed creature (1401) and the backpack change (7002);
// opening packs in bulk (7007) answers with the change. Aptitude requests
// (266020 to 266023) answer with the creature's slot list (266020); setting
// a stone (270001) with the creature and the backpack change; smelting
// (270002) with the backpack change; strengthening a super stone (270003)
// with the stone's new level. The trainer's talents (22003) answer with the
// records asked for or changed, and the backpack change of a raise.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevTrainingState {
  // None: every effort request is refused.
  std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo> effort;
  // Pack item id -> what one pack gives.
  std::map<int32_t, std::vector<protocol::ItemMsg>> packs;
  // Each 1451 request's additions, in order (stat type, count).
  std::vector<std::vector<std::pair<int32_t, int32_t>>> added;
  // Aptitude slots by creature; whether no refined result waits; the seed
  // of the rolls (the same seed rolls the same values).
  std::map<int64_t, std::vector<protocol::PetTalent>> talents;
  std::map<int64_t, bool> talentReplaced;
  uint32_t talentSeed = 1;
  // What opening an aptitude position costs, and one refine by (open slots,
  // locked positions): item -> count (no entry: free).
  std::map<int32_t, std::map<int32_t, int32_t>> aptitudeOpenCosts;
  std::map<std::pair<int32_t, int32_t>, std::map<int32_t, int32_t>> aptitudeRefineCosts;
  // The stone one smelting makes (0: none).
  int32_t smeltMakes = 0;
  // The trainer's talent records; what raising a talent from a level costs,
  // (talent, level) -> item -> count (no entry: the level cannot be raised).
  // A talent without a record activates at level 1 for free.
  std::vector<protocol::Talent> trainerTalents;
  std::map<std::pair<int32_t, int32_t>, std::map<int32_t, int32_t>> talentCosts;
};

void InstallDevTraining(DevServer& server);

// Raising a trainer talent that the account has no cost for costs what the
// table's row of its level asks, up to the talent's highest level; a talent
// activates only at its unlock level, past its prerequisite's level.
void UseDevTalentTable(DevServer& server, std::shared_ptr<const LocalDataProto::QVPropertyInfo> table);
// Opening and refining aptitudes cost what the dispatch table's rows ask,
// where the account sets no cost of its own.
void UseDevAptitudeTable(DevServer& server, std::shared_ptr<const LocalDataProto::QVSendInfo> table);
// Effort values train by the effort table where the account has none of its own.
void UseDevEffortTable(DevServer& server, std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo> table);
std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo> DevEffortTableOf(const std::string& dataDir);
// The dispatch table of a data folder (none when it is not there).
std::shared_ptr<const LocalDataProto::QVSendInfo> DevSendTableOf(const std::string& dataDir);

}  // namespace testkit
