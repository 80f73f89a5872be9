/*
 * Turns an NPC record, a server message or a guild record into one battle description and launches
 * it. The entries start from ServerBattleInfo, fill in cards and enemies, and end in
 * GoBattle(Info), which stores the description before it broadcasts the scene opening. Enemies
 * travel in one of two forms: as waves inside the level record, or as ready cards in m_enemyList
 * with the waves left empty. ServerBattleInfo creates the level record, which is why the entries
 * can dereference m_localLevelInfo without a check.
 */
#include "client/battle/qv_instance_item.h"

#include <fmt/format.h>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/rules/qv_battle_team_source.h"
#include "client/config/qv_scene_rows.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

const QVBattleCreatureSource& Source() { return QVBattleCreatureSource::Current(); }
const QVBattleTeamSource& Teams() { return QVBattleTeamSource::Current(); }

}  // namespace

// Leaves m_localLevelInfo unset, so a caller must emplace it before writing to the level.
QVInstanceItem::Info QVInstanceItem::BareBattleInfo(QVInstanceType type) {
  Info info;
  info.m_type = type;
  info.m_id = kServerBattleId;
  return info;
}

QVInstanceItem::Info QVInstanceItem::ServerBattleInfo(QVInstanceType type) {
  Info info = BareBattleInfo(type);
  info.m_mapIdNameList.push_back(kServerBattleMap);
  info.m_localLevelInfo.emplace();
  // The level repeats the battle's id; an entry that changes one must change the other, as the NPC
  // and champion entries do.
  info.m_localLevelInfo->m_id = info.m_id;
  return info;
}

std::vector<LocalDataProto::QVLocalWaveInfo> QVInstanceItem::WavesOfEnemyIds(const std::vector<std::int32_t>& enemyIds) {
  std::vector<LocalDataProto::QVLocalWaveInfo> waves;
  for (std::size_t i = 0; i < enemyIds.size(); ++i) {
    LocalDataProto::QVLocalWaveInfo& wave = waves.emplace_back();
    // Wave ids count from 1 in list order: enemy ids {501, 502} give wave 1 with 501 and wave 2
    // with 502.
    wave.m_id = static_cast<std::int32_t>(i + 1);
    LocalDataProto::QVLocalWaveInfo_EnemyInfo& enemy = wave.m_enemyList.emplace_back();
    enemy.m_id = enemyIds[i];
    enemy.m_pos = 0;
    enemy.m_personalAbility.emplace();
    // The row is copied into the wave. Without a row the enemy keeps only its id, and its wave
    // still counts, so there are as many waves as ids.
    if (const auto* row = Teams().GetLocalEnemyInfo(enemyIds[i])) enemy.m_localEnemyInfo.emplace(*row);
  }
  return waves;
}

void QVInstanceItem::GoBattle(Info info) {
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_TEAMS);
  // Read before the move below, because the window check further down still needs the type once
  // `info` has been given away.
  const QVInstanceType type = info.m_type;
  // Must come before the scene broadcast, so that whoever handles it finds this battle as the
  // current one.
  QVBattleDataMgr::SharedInstance()->m_currInstanceInfo = std::move(info);
  // The turn count belongs to the class and not to the description, so it would otherwise carry
  // over from the previous battle.
  QVBattleDataMgr::m_staTurnCount = 1;
  events::Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_VISABLE, false);
  if (type == QVInstanceType::E_TYPE_DRAGON_CORRIDOR) QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_INSTANCE_DESC);
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_OPEN_SCENE);
}

void QVInstanceItem::GoBattle(const LocalDataProto::QVLocalNpc& npcInfo) {
  Info info = ServerBattleInfo(QVInstanceType::E_TYPE_NPC);
  // The NPC's own id replaces the shared server battle id, in the description and in the level
  // alike.
  info.m_id = npcInfo.m_id;
  info.m_localLevelInfo->m_id = npcInfo.m_id;
  info.m_localLevelInfo->m_waveList = WavesOfEnemyIds(npcInfo.m_petList);
  info.m_playerCardList = Teams().GetPveTeamCardList();
  info.m_npcInfo = npcInfo;
  info.m_targetName = npcInfo.m_name;
  info.m_targetAvatarName = npcInfo.m_NpcResName;
  // Only an NPC whose resource name IsFourKing accepts sets this flag; other NPC battles leave it
  // false.
  info.m_isFullHpAndState = QVBattleDataMgr::IsFourKing(npcInfo.m_NpcResName);
  GoBattle(std::move(info));
}

void QVInstanceItem::GoBattle(const protocol::EnemyAppearedSC& enemyData) {
  Info info = ServerBattleInfo(QVInstanceType::E_TYPE_NORMAL);
  for (std::size_t i = 0; i < enemyData.enemy.size(); ++i) {
    const protocol::Enemy& e = enemyData.enemy[i];
    LocalDataProto::QVLocalWaveInfo& wave = info.m_localLevelInfo->m_waveList.emplace_back();
    wave.m_id = static_cast<std::int32_t>(i + 1);
    LocalDataProto::QVLocalWaveInfo_EnemyInfo& enemy = wave.m_enemyList.emplace_back();
    enemy.m_id = e.enemyId;
    enemy.m_pos = 0;
    enemy.m_personalityId = e.personalityId;
    enemy.m_sex = e.gender;
    enemy.m_personalAbility.emplace(Source().GetPersonalAbility(e.individualAbility));
    if (const auto* row = Teams().GetLocalEnemyInfo(e.enemyId)) enemy.m_localEnemyInfo.emplace(*row);
  }
  info.m_playerCardList = Teams().GetPveTeamCardList();
  info.m_isCanCatch = true;
  GoBattle(std::move(info));
}

void QVInstanceItem::GoBattle(const protocol::Enemy& enemyData, bool fullState, bool canCatch, bool isMythAnimalBattle) {
  // A mythical creature is fought as an NPC battle, and its enemy id doubles as the NPC id in the
  // lookup below. When that NPC is missing, the battle still launches, without NPC info and avatar
  // name.
  Info info = ServerBattleInfo(isMythAnimalBattle ? QVInstanceType::E_TYPE_NPC : QVInstanceType::E_TYPE_NORMAL);
  info.m_playerCardList = Teams().GetPveTeamCardList();
  // The single enemy goes in as a ready card, so the level keeps an empty wave list.
  info.m_enemyList.push_back(Teams().CreateEnemyCardInfo(enemyData));
  info.m_isFullHpAndState = fullState;
  info.m_isCanCatch = canCatch;
  info.m_isMythAnimalBattle = isMythAnimalBattle;
  if (isMythAnimalBattle) {
    if (const auto* npc = QVSceneRows::Npc(enemyData.enemyId)) {
      info.m_npcInfo = *npc;
      info.m_targetAvatarName = npc->m_NpcResName;
    } else {
      engine::Debug::LogWarning(fmt::format("NPC {} of the mythical enemy not found", enemyData.enemyId));
    }
  }
  GoBattle(std::move(info));
}

void QVInstanceItem::GoBattle(const protocol::DogzTrialStartBattleSC& instance) {
  Info info = ServerBattleInfo(QVInstanceType::E_TYPE_MYTHICAL);
  info.m_playerCardList = Teams().GetAnimalTrialCardList();
  info.m_isFullHpAndState = true;
  for (const protocol::Enemy& enemy : instance.enemy) {
    const LocalDataProto::QVLocalEnemyInfo* row = Teams().GetLocalEnemyInfo(enemy.enemyId);
    // The card is built from the row by reference, so an enemy without one is left out and the
    // rest still join the battle.
    if (!row) {
      engine::Debug::LogError(fmt::format("Animal trial enemy record {} not found; enemy skipped", enemy.enemyId));
      continue;
    }
    info.m_enemyList.push_back(Teams().CreateAniamlTrialCardInfo(enemy, *row));
  }
  GoBattle(std::move(info));
}

void QVInstanceItem::GoBattle(const std::vector<protocol::Card>& playerCardList,
                              const protocol::ChampionTarget& targetInfo, std::int32_t levelId) {
  Info info = ServerBattleInfo(QVInstanceType::E_CHAMPION);
  info.m_id = levelId;
  info.m_localLevelInfo->m_id = levelId;
  info.m_playerCardList = playerCardList;
  // Packed from the same cards as m_playerCardList, so the two must change together.
  info.m_formation = Teams().PackChampionFormation(playerCardList);
  info.m_targetName = targetInfo.name.value_or(std::string());
  info.m_targetAvatarName = targetInfo.modelUrl.value_or(std::string());
  info.m_enemyList = targetInfo.defCards;
  GoBattle(std::move(info));
}

void QVInstanceItem::GoBattleByUnionPve(const LocalDataProto::QVLocalGuildPveData& localGuildPveData,
                                        std::optional<std::int32_t> maxTurnCount) {
  Info info = ServerBattleInfo(QVInstanceType::E_UNION_PVE);
  info.m_maxTurnCount = maxTurnCount;
  // One wave per boss, in the record's order; the battle keeps the shared server battle id.
  info.m_localLevelInfo->m_waveList = WavesOfEnemyIds(localGuildPveData.m_bossListId);
  info.m_playerCardList = Teams().GetUnionPveCardList();
  info.m_isFullHpAndState = true;
  GoBattle(std::move(info));
}
