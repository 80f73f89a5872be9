#pragma once
// The battle launcher: each entry fills one battle description from what a
// screen or a server reply knows about the coming battle, hands it to the
// battle data store as the current battle and asks the battle side to open
// the battle scene (CST_BATTLE_OPEN_SCENE). It sends nothing to the server
// and keeps no state. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/battle/rules/qv_instance_info.h"
#include "client/config/creature_lookup.h"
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
  // A union battle against the record's bosses, lost after `maxTurnCount` turns (none: no limit).
  static void GoBattleByUnionPve(const LocalDataProto::QVLocalGuildPveData& localGuildPveData,
                                 std::optional<std::int32_t> maxTurnCount = std::nullopt);

  // A relayed one-to-one battle from the server's two teams; private for a
  // friend room, ring room or league battle. Not launched without two teams.
  static void GoBattle(const protocol::PVPGetBattleSC& instance, bool isPrivatePvp);
  // A royal battle: the teams rotated so that the player's comes first.
  static void GoRoyalBattle(const protocol::PVPGetBattleSC& instance, bool isSD);
  // A crystal mine fight; the mine's id goes back with the result.
  static void GoMineFightBattle(const std::vector<protocol::Card>& playerCards,
                                const std::vector<protocol::Card>& enemyCards, std::int64_t id);
  // Team battles: the player's teams first, then the others.
  static void GoTeamPvpBattle(const protocol::PVPGetBattleSC& instance);
  static void GoTeamPVEBattle(const protocol::DoubleZoneChallengeSC& instance, const LocalDataProto::QVLocalNpc& npcData);
  // The same kinds with nothing but their kind and id.
  static void GoTeamPvpBattle();
  static void GoRoyalBattle();
  static void GoTeamPveBattle();

  // The fixed first battle of a new account, which the login starts after
  // the starter choice (the login also sets the app's first-battle flag).
  static constexpr const char* kFirstBattleMap = "map_08_01";
  static constexpr std::int32_t kFirstBattleStartDialog = 500020001;
  static constexpr std::int32_t kFirstBattleEndDialog = 500020007;
  // The sample tables' opening foe, which the first battle meets.
  static constexpr std::int32_t kOpeningFoe = ConfigLookup::kOpeningFoe;
  static Info FirstBattleInfo();
  static void GoFirstBattle();
  // The city's adventure button: the same one-wave level, an ordinary battle
  // on the server battles' map, against the opening foe.
  static Info AdventureBattleInfo();
  static void TESTCASE_EnterBattle();

  // The royal order: the first team that holds the player and the teams
  // after it, then the teams before it; as sent when none holds the player.
  static std::vector<protocol::PVPTeam> RoyalOrder(const std::vector<protocol::PVPTeam>& teams, std::int32_t playerId);
  // The team PvP order: every team that holds the player, then the others,
  // each group in message order.
  static std::vector<protocol::PVPTeam> TeamPvpOrder(const std::vector<protocol::PVPTeam>& teams,
                                                     std::int32_t playerId);

  // A description of a battle against no configured level: the id, the map
  // and a level record without waves.
  static Info ServerBattleInfo(QVInstanceType type);
  // The same without the map and the level record.
  static Info BareBattleInfo(QVInstanceType type);
  // One wave per enemy id, each with the enemy's record when it exists.
  static std::vector<LocalDataProto::QVLocalWaveInfo> WavesOfEnemyIds(const std::vector<std::int32_t>& enemyIds);
};
