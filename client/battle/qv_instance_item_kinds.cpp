// The launcher entries of the relayed battles (one-to-one, royal, team),
// the crystal mine fight and the fixed first battle of a new account.

#include <fmt/format.h>

#include "client/battle/qv_instance_item.h"
#include "client/battle/rules/qv_battle_team_source.h"
#include "client/player/qv_player.h"
#include "platform/engine/log.h"

namespace {

// Gives 0 when there is no player object, and the callers then compare the message's players
// against 0.
std::int32_t OwnId() {
  const QVPlayer* player = QVPlayer::sharedInstance();
  return player ? player->GetId() : 0;
}

bool HoldsPlayer(const protocol::PVPTeam& team, std::int32_t playerId) {
  for (const protocol::PVPPlayer& p : team.players)
    if (p.playerId == playerId) return true;
  return false;
}

// A team's cards: those of its last player (a team is one player in these battles).
std::vector<protocol::Card> TeamCards(const protocol::PVPTeam& team) {
  // The check comes first because back() on an empty list is undefined; an empty team simply
  // yields no cards.
  return team.players.empty() ? std::vector<protocol::Card>{} : team.players.back().defCards;
}

}  // namespace

// Rotates without sorting: for teams A, B, C, D with the player in C, A and B go to `before`, C
// and D to `from`, and the result is C, D, A, B.
std::vector<protocol::PVPTeam> QVInstanceItem::RoyalOrder(const std::vector<protocol::PVPTeam>& teams,
                                                          std::int32_t playerId) {
  std::vector<protocol::PVPTeam> from;
  std::vector<protocol::PVPTeam> before;
  bool found = false;
  for (const protocol::PVPTeam& team : teams) {
    // Once set, `found` stays true, so the teams after the player's follow it even though they do
    // not hold the player.
    found = found || HoldsPlayer(team, playerId);
    (found ? from : before).push_back(team);
  }
  // If no team holds the player, `from` is still empty here and `before` has them all, which gives
  // the order as sent.
  from.insert(from.end(), before.begin(), before.end());
  return from;
}

// Unlike RoyalOrder this tests each team by itself: for A, B, C, D with the player in B and D, the
// result is B, D, A, C.
std::vector<protocol::PVPTeam> QVInstanceItem::TeamPvpOrder(const std::vector<protocol::PVPTeam>& teams,
                                                            std::int32_t playerId) {
  std::vector<protocol::PVPTeam> own;
  std::vector<protocol::PVPTeam> others;
  for (const protocol::PVPTeam& team : teams) (HoldsPlayer(team, playerId) ? own : others).push_back(team);
  own.insert(own.end(), others.begin(), others.end());
  return own;
}

void QVInstanceItem::GoBattle(const protocol::PVPGetBattleSC& instance, bool isPrivatePvp) {
  // Without both sides there is nobody to fight: a battle against an empty
  // side would be reported won.
  if (instance.teams.size() < 2) {
    // Returning here leaves the stored battle and the open windows as they were, since only the
    // final GoBattle touches them.
    engine::Debug::LogError(
        fmt::format("Real-time battle not launched: the server sent {} team(s), two are needed", instance.teams.size()));
    return;
  }
  Info info = ServerBattleInfo(QVInstanceType::E_REAL_PVP);
  info.m_isPrivatePvp = isPrivatePvp;
  info.m_isFullHpAndState = true;
  const std::int32_t ownId = OwnId();
  // Stays 0 when no player in the message has the own id, so the first team then supplies the
  // player's cards.
  std::size_t ownTeam = 0;
  for (std::size_t t = 0; t < instance.teams.size(); ++t) {
    for (const protocol::PVPPlayer& p : instance.teams[t].players) {
      if (p.playerId == ownId) {
        info.m_playerStandPos = p.battleIndex;
        ownTeam = t;
      } else {
        // Everyone but the player writes these fields, so the last one read wins. TeamCards also
        // takes a team's last player, which keeps name and cards together for a one-player
        // opponent.
        info.m_opponentStandPos = p.battleIndex;
        info.m_targetName = p.name.value_or(std::string());
        info.m_targetAvatarName = p.modelName.value_or(std::string());
      }
    }
  }
  // Own team 0 gives opponent 1, own team 1 gives 0, and a higher index gives 1. The result
  // differs from ownTeam and exists, because at least two teams were required above.
  const std::size_t opponentTeam = ownTeam == 1 ? 0 : 1;
  info.m_enemyList = TeamCards(instance.teams[opponentTeam]);
  info.m_playerCardList = TeamCards(instance.teams[ownTeam]);
  GoBattle(std::move(info));
}

void QVInstanceItem::GoRoyalBattle(const protocol::PVPGetBattleSC& instance, bool isSD) {
  Info info = ServerBattleInfo(QVInstanceType::E_PVP_ROYAL);
  info.m_isFullHpAndState = true;
  // The fighters travel in this list alone; m_enemyList and m_playerCardList are not filled for a
  // royal battle.
  info.m_allPlayerList = RoyalOrder(instance.teams, OwnId());
  info.m_dmScores = instance.dmScores;
  info.m_IsSD = isSD;
  GoBattle(std::move(info));
}

void QVInstanceItem::GoMineFightBattle(const std::vector<protocol::Card>& playerCards,
                                       const std::vector<protocol::Card>& enemyCards, std::int64_t id) {
  // Starts from the bare description, so no map is named and the level record has to be created
  // here. Id 0 replaces the shared server battle id in both places.
  Info info = BareBattleInfo(QVInstanceType::E_MINE_FIGHT);
  info.m_id = 0;
  info.m_localLevelInfo.emplace();
  info.m_localLevelInfo->m_id = 0;
  info.m_playerCardList = playerCards;
  info.m_enemyList = enemyCards;
  info.m_mineID = id;
  info.m_isCanCatch = false;
  GoBattle(std::move(info));
}

void QVInstanceItem::GoTeamPvpBattle(const protocol::PVPGetBattleSC& instance) {
  Info info = ServerBattleInfo(QVInstanceType::E_PVP_MULTY);
  info.m_isFullHpAndState = true;
  // Ordering by the own id puts the player's side at the front, whichever way the server listed
  // the teams.
  info.m_teamPVpPlayerList = TeamPvpOrder(instance.teams, OwnId());
  GoBattle(std::move(info));
}

void QVInstanceItem::GoTeamPVEBattle(const protocol::DoubleZoneChallengeSC& instance,
                                     const LocalDataProto::QVLocalNpc& npcData) {
  Info info = ServerBattleInfo(QVInstanceType::E_PVE_DOUBLE);
  info.m_isFullHpAndState = true;
  // The players are taken in message order, with no reordering for the own id as in the PvP
  // entries.
  info.m_pvePlayerList = instance.players;
  info.m_npcInfo = npcData;
  info.m_Difficulty = instance.diff;
  engine::Debug::LogError("双人副本战斗在准备加载战斗场景");
  GoBattle(std::move(info));
}

// These three launch without map, level record or teams, so code that reads m_localLevelInfo must
// expect it to be unset.
void QVInstanceItem::GoTeamPvpBattle() { GoBattle(BareBattleInfo(QVInstanceType::E_PVP_MULTY)); }
void QVInstanceItem::GoRoyalBattle() { GoBattle(BareBattleInfo(QVInstanceType::E_PVP_ROYAL)); }
void QVInstanceItem::GoTeamPveBattle() { GoBattle(BareBattleInfo(QVInstanceType::E_PVE_DOUBLE)); }

namespace {

// One level of the battle's own id with one wave between the opening dialogs.
QVInstanceItem::Info OneWaveBattleInfo(QVInstanceType type, const char* map) {
  QVInstanceItem::Info info = QVInstanceItem::BareBattleInfo(type);
  info.m_mapIdNameList.push_back(map);
  LocalDataProto::QVLocalLevelInfo& level = info.m_localLevelInfo.emplace();
  level.m_id = info.m_id;
  // The wave is created without enemies. AdventureBattleInfo adds one afterwards, while
  // FirstBattleInfo returns the list empty.
  LocalDataProto::QVLocalWaveInfo& wave = level.m_waveList.emplace_back();
  wave.m_id = 1;
  wave.m_startDialog = QVInstanceItem::kFirstBattleStartDialog;
  wave.m_endDialog = QVInstanceItem::kFirstBattleEndDialog;
  return info;
}

}  // namespace

QVInstanceItem::Info QVInstanceItem::FirstBattleInfo() {
  return OneWaveBattleInfo(QVInstanceType::E_FIRST_BATTLE, kFirstBattleMap);
}

void QVInstanceItem::GoFirstBattle() { GoBattle(FirstBattleInfo()); }

QVInstanceItem::Info QVInstanceItem::AdventureBattleInfo() {
  // Built on the same helper as the first battle, so this battle carries the same start and end
  // dialogs.
  QVInstanceItem::Info info = OneWaveBattleInfo(QVInstanceType::E_TYPE_NORMAL, kServerBattleMap);
  // Its wave names no foe and the level no team, so the battle would end as
  // it began, with the town's windows gone: the player's PvE team meets the
  // opening battle's foe of the tables.
  auto& foe = info.m_localLevelInfo->m_waveList.front().m_enemyList.emplace_back();
  // Only the id and position are set; the enemy's table record is not attached here, as
  // WavesOfEnemyIds would do.
  foe.m_id = kOpeningFoe;
  foe.m_pos = 1;
  info.m_playerCardList = QVBattleTeamSource::Current().GetPveTeamCardList();
  return info;
}

// Launches a real battle despite its name: the stored current battle is replaced and the scene
// opened.
void QVInstanceItem::TESTCASE_EnterBattle() { GoBattle(AdventureBattleInfo()); }
