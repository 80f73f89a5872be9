#pragma once
// What the dev server keeps of one trainer's champion road: opponents beaten,
// resets used against the allowance, the chests opened, the road team and
// the creatures with their HP, the road's opponents and the merchant flag.
// 2501 answers with the state, 2502 opens a battle, 2503 takes its result
// (a win beats the next opponent and counts for the road's tasks; the
// creatures keep their HP), 2504 opens a chest once for what it holds,
// 2506 resets
// (refused past the allowance), 2507 saves a team (refused for a creature
// not on the road); ChampionBroadcast builds the 2508 push. The hunt's
// preview (2021) too: what each detector kind can find.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/script_frame.h"

namespace testkit {

class DevServer;

struct DevChampionState {
  int32_t lastPassId = 0;
  int32_t usedResets = 0;
  int32_t resetAllowance = 3;
  std::vector<int32_t> rewardStatus;
  std::string formation = "0,0,0,0,0,0";
  std::vector<protocol::Card> alivePet;
  // Empty: fifteen opponents of the road's own making.
  std::vector<protocol::ChampionTarget> targets;
  bool blackmanShow = false;
  // The battles opened (their enter ids) and the results received.
  std::vector<int32_t> battlesOpened;
  std::vector<protocol::EndChampionBattleCS> results;
  // Empty: the three detector kinds, each with one showcased beast.
  std::vector<protocol::HuntType> huntKinds;
};

// An opponent with one weak creature of the species.
protocol::ChampionTarget DevChampionTarget(int32_t playerId, const std::string& name, int32_t level, int32_t speciesId);
ScriptFrame ChampionBroadcast(bool blackmanShow);
void InstallDevChampion(DevServer& server);
// The road's own opponents from then on come from the tables: species of
// the handbook in turn at levels rising along the road, with their moves,
// full HP and abilities; a chest opened gives the drop its row of the
// personality table names.
void UseDevChampionTables(DevServer& server, const DevCreatureTables& tables,
                          std::shared_ptr<const LocalDataProto::QVPropertyInfo> property,
                          const LocalDataProto::QVPersonalityInfo* personality);

}  // namespace testkit
