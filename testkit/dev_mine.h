#pragma once
// What the dev server keeps of one trainer's crystal mines and animal trial.
// Mines: each with its state (idle, exploiting with seconds left, finished);
// the creatures defending; the operation record (loots left, loot targets,
// mineral refreshes used); the gain items a refresh offers and its price.
// Exploitation time runs on the server's clock (AdvanceMines moves it too).
// Trial: the floor, whether a finished run waits, the reward on offer and
// the enemies of each floor (enemy table ids).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;
struct DevAccount;

struct DevMineState {
  std::vector<protocol::Mine> mines;
  std::vector<int64_t> inUse;          // creatures defending a mine
  protocol::MineOperate operate;       // loots left, targets, refreshes used
  std::vector<int32_t> gainItemPool;   // a refresh offers the next three of these, in turn
  size_t nextGainItem = 0;
  std::vector<int32_t> mineralPool;    // a mineral refresh takes the next of these
  size_t nextMineral = 0;
  int32_t exploitSeconds = 4 * 3600;   // how long an exploitation runs
  std::vector<protocol::ItemMsg> reward;  // what a finished exploitation gives; empty: its mineral's
  std::map<int32_t, std::vector<protocol::ItemMsg>> mineralRewards;  // each mineral's, by the tables
  std::vector<int64_t> lootFights;     // the target ids of the fight reports, in order
  std::vector<bool> lootWins;
};

struct DevTrialState {
  int32_t floor = 1;
  bool isCan = false;
  bool isGet = false;
  int32_t rewardItemId = 0;                     // the two-choice item of the offered reward
  std::vector<protocol::ItemMsg> rewardItems;
  std::map<int32_t, std::vector<protocol::Enemy>> floorEnemies;  // floor -> its enemies
  std::vector<protocol::RankingsOneTypeListInfo> ranks;  // answered by type
  std::vector<int32_t> awardTypes;              // the award requests' types, in order
  std::vector<protocol::DogzTrialStartBattleCS> starts;
};

void InstallDevMine(DevServer& server);

// A finished exploitation gives its mineral's exploitation reward drop, as
// the mine rows list it, unless the account has a reward of its own.
void UseDevMineTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVPersonalityInfo> personality,
                      std::shared_ptr<const LocalDataProto::QVLocalItemList> items);
// Moves every exploiting mine of the account on by `seconds`; a mine that
// runs out is finished (state 2).
void AdvanceMines(DevServer& server, const std::string& account, int64_t seconds);

}  // namespace testkit
