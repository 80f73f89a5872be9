#pragma once
// The battle launcher: each entry fills one battle description from what a
// screen or a server reply knows about the coming battle, hands it to the
// battle data store as the current battle and asks the battle side to open
// the battle scene (CST_BATTLE_OPEN_SCENE). It sends nothing to the server
// and keeps no state. Main thread only.

#include <cstdint>
#include <vector>

#include "client/battle/qv_instance_info.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVInstanceItem {
 public:
  using Info = QVInstanceItemInfo;
  // The id and map of every battle whose enemies are not a configured level.
  static constexpr std::int32_t kServerBattleId = 110109999;
  static constexpr const char* kServerBattleMap = "map_01_01";

  // The final step: stores the description and opens the battle scene.
  static void GoBattle(Info info);
  // An NPC trainer: one wave per enemy id of the NPC's team.
  static void GoBattle(const LocalDataProto::QVLocalNpc& npcInfo);
  // A wild encounter: one wave per enemy, catchable.
  static void GoBattle(const protocol::EnemyAppearedSC& enemyData);
  // One enemy (hunting, fishing, an attracted creature).
  static void GoBattle(const protocol::Enemy& enemyData, bool fullState, bool canCatch, bool isMythAnimalBattle);
  // The animal trial's run.
  static void GoBattle(const protocol::DogzTrialStartBattleSC& instance);
  // A champion road opponent fought with the given cards.
  static void GoBattle(const std::vector<protocol::Card>& playerCardList, const protocol::ChampionTarget& targetInfo,
                       std::int32_t levelId);
  // A union battle against the record's bosses.
  static void GoBattleByUnionPve(const LocalDataProto::QVLocalGuildPveData& localGuildPveData);

  // A description of a battle against no configured level: the id, the map
  // and a level record without waves.
  static Info ServerBattleInfo(QVInstanceType type);
  // One wave per enemy id, each with the enemy's record when it exists.
  static std::vector<LocalDataProto::QVLocalWaveInfo> WavesOfEnemyIds(const std::vector<std::int32_t>& enemyIds);
};
