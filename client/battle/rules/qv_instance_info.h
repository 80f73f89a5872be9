#pragma once
// The kinds of battle and the description of one battle as its launcher
// hands it to the battle. The PvE launcher owns how a description is built;
// its QVInstanceItem::Info is this record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

enum class QVInstanceType : std::int32_t {
  E_TYPE_NORMAL = 0,
  E_TYPE_NPC = 1,
  E_TYPE_DRAGON_CORRIDOR = 2,
  E_PVP = 3,
  E_TYPE_MYTHICAL = 4,
  E_TYPE_GUILD = 5,
  E_PLUNDER = 6,
  E_PLUNDER_FIGHT_BACK = 7,
  E_STAR_PALACE = 8,
  E_FIRST_BATTLE = 9,
  E_REAL_PVP = 10,
  E_CHAMPION = 11,
  E_PVP_ROYAL = 12,
  E_PVP_DOUBLE = 13,
  E_PVP_TRIPLE = 14,
  E_PVP_ROTATION = 15,
  E_PVP_MULTY = 16,
  E_PVE_DOUBLE = 17,
  E_SAFARI_TYPE = 18,
  E_DAY_BOSS = 19,
  E_GOLD = 20,
  E_EXP = 21,
  E_FairBattle = 22,
  E_GUILD_BOSS = 23,
  E_MINE_FIGHT = 24,
  E_UNION_PVE = 25,
  E_MAX = 26,
};

struct QVInstanceItemInfo {
  std::int32_t m_id = 0;
  std::int32_t m_index = 0;
  QVInstanceType m_type = QVInstanceType::E_TYPE_NORMAL;
  std::vector<std::string> m_mapIdNameList;
  std::optional<LocalDataProto::QVLocalLevelInfo> m_localLevelInfo;
  std::optional<LocalDataProto::QVLocalNpc> m_npcInfo;
  std::int64_t m_targetId = 0;
  std::string m_targetName;
  std::string m_targetAvatarName;  // the opponent's model or avatar
  std::vector<protocol::Card> m_playerCardList;
  std::vector<protocol::Card> m_enemyList;
  std::int32_t m_enemyLightId = 0;
  // Stand positions: the local player's and the opponent's seat in relayed battles.
  std::int32_t m_playerStandPos = 1;
  std::int32_t m_opponentStandPos = 2;
  bool m_isFullHpAndState = false;
  bool m_isCanCatch = false;
  bool m_isPrivatePvp = false;
  bool m_isMythAnimalBattle = false;
  std::optional<protocol::Formation> m_formation;  // the champion team as the report sends it
  std::int64_t m_mineID = 0;
  std::string m_fieldAppearEffPath;
  // Royal battle: every team, the player's first, and the server's score
  // changes by finishing place; m_IsSD is its SD variant.
  std::vector<protocol::PVPTeam> m_allPlayerList;
  std::vector<std::int32_t> m_dmScores;
  bool m_IsSD = false;
  // Team battles: the pairing as the server sent it.
  std::vector<protocol::PVPPlayer> m_pvePlayerList;
  std::int32_t m_Difficulty = 0;
  std::vector<protocol::PVPTeam> m_teamPVpPlayerList;
  std::int32_t m_teamPvpselfPosIndex = 0;
  // The battle is lost once the turn count passes it (a guild boss's time); none: no limit.
  std::optional<std::int32_t> m_maxTurnCount;
};
