// When a wave and when the battle is over, the experience a cleared wave
// gives and the forced failure. The reports are in
// qv_battle_result_reports.cpp.

#include <cmath>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_battle_team_source.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_pve_view.h"
#include "client/core/qv_sound_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }

void MarkCurrentPoolDead(QVBattlePlayerEntity* side) {
  if (side && side->GetCurrWavePool()) side->GetCurrWavePool()->m_state = QVBattleWavesPool::State::E_ALL_DEAD;
}

std::int32_t Msg(QVBattleMsgID id) { return static_cast<std::int32_t>(id); }

// Nobody of the side is left on stage (no side: nobody). Asked every frame:
// the side's own list, not the shared empty one behind a call, and the
// handle looked at once.
bool NobodyOnStage(const engine::Handle<QVBattlePlayerEntity>& side) {
  return !side || side->GetCurrEntityList().empty();
}

}  // namespace

bool QVBattleEntityManager::ASideHasNobodyOnStage() const {
  // Both sides were seen with creatures on stage and nothing moved since.
  const std::uint64_t now = QVBattlePlayerEntity::StageGeneration();
  if (now == m_bothSidesOnStageAt) return false;
  if (NobodyOnStage(m_enemySide) || NobodyOnStage(m_heroSide)) return true;
  m_bothSidesOnStageAt = now;
  return false;
}

void QVBattleEntityManager::StartCheckWaveEndRoutine() {
  StopCheckIfWaveEnd();
  if (!Store().IsRealPvp()) StartCoroutine("CheckIfWaveEnd", CheckIfWaveEnd());
}

void QVBattleEntityManager::StopCheckIfWaveEnd() { StopCoroutine("CheckIfWaveEnd"); }

void QVBattleEntityManager::StopAllBattleRoutines() {
  StopCheckIfWaveEnd();
  StopCoroutine("RealPvpWaveEnd");
  StopTurnManager();
  StopCoroutine("CheckIfCanStartCombat");
  StopAttackQManager();
  StopCoroutine("DoChangeCharacter");
  StopCoroutine("DoForceOpenCharacterChangeWindow");
}

void QVBattleEntityManager::DoBattleFailed() {
  StopAllBattleRoutines();
  StartCoroutine("BattleForceFailed", BattleForceFailed());
}

engine::Routine QVBattleEntityManager::CheckIfWaveEnd() {
  QVBattleDataMgr& store = Store();
  bool heroWaveDead = false;
  bool enemyWaveDead = false;
  // Step 1: one side has nobody left on stage, looked at each frame without
  // resuming. Sides seen with creatures on stage keep them until the stage
  // generation moves, so they are looked at again only then.
  co_await engine::PollUntil([this, seen = ~std::uint64_t{0}]() mutable {
    // The usual answer first: nothing moved on stage since the last look.
    const std::uint64_t now = QVBattlePlayerEntity::StageGeneration();
    if (now == seen) return false;
    if (!QVBattleDataMgr::GetBattleStarted() || QVBattleDataMgr::GetChangeVXType() != ChangeVxType::E_NONE)
      return false;
    if (ASideHasNobodyOnStage()) return true;
    seen = now;
    return false;
  });
  if (NobodyOnStage(m_enemySide)) {
    enemyWaveDead = true;
    MarkCurrentPoolDead(EnemySide());
  }
  if (NobodyOnStage(m_heroSide)) {
    heroWaveDead = true;
    MarkCurrentPoolDead(HeroSide());
    ++m_playerEntityDeadCount;
  }
  QVBattleDataMgr::SetBattleStarted(false);
  m_isNextWave = true;
  store.BrocastMsgToHeroes(0, Msg(QVBattleMsgID::E_BT_CURR_WAVE_CLEAR));
  StopTurnManager();

  // The action that cleared the wave announces its turn end 0.01 s after it
  // ends; wait for that too, so the turn-end effects always come before the
  // wave's experience and the report, whatever the animation lengths.
  co_await engine::PollUntil(
      [&store] { return store.AllHeroAreIdle() && store.AllEnemyAreIdle() && !store.IsWaitingForTurnEnd(); });
  if (enemyWaveDead) ++m_currWaveIndex;
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_WAVE_CLEAR, m_currWaveIndex);

  bool gameOver = false;
  bool lost = false;
  QVBattleWavesPool* heroPool = store.FindUsableWavePool(CampType::E_PLAYER);
  if (heroWaveDead) {
    if (!heroPool) {
      gameOver = true;
      lost = true;
    } else if (QVBattleDataMgr::GetIsAutoPlay()) {
      co_await engine::WaitForSeconds(2.0f);
      ShowWaveHero(heroPool);
    }
  }
  if (enemyWaveDead && !store.FindUsableWavePool(CampType::E_ENEMY)) {
    // Both sides wiped out at once is a win.
    gameOver = true;
    lost = false;
  }
  QVBattleDataMgr::SetBattleStarted(false);

  if (gameOver) {
    events::Messenger::Broadcast<>(QVMacro::CST_CLEAR_QUEUE_PORTRAIT);
    store.ClearAttackerQueue();
    if (lost) co_await engine::WaitForSeconds(1.0f);
    else co_await AddWaveExp(false);
    events::Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_FINISHED, lost);
    events::Messenger::Broadcast<>(QVMacro::CST_CLEAR_CURR_WEAK_TUTORIAL);
    QVBattleDataMgr::SetBattleFinished(true);
    if (IdleWaitNeeded(true, false)) co_await WaitAllIdle(true, false);
    store.BrocastMsgToHeroes(0, Msg(QVBattleMsgID::E_BT_BATTLE_END), lost);
    events::Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI, true, false);
    if (lost) {
      events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_SHOW_LOST_PANEL);
    } else {
      if (m_staCurrEnemyEntity) m_staCurrEnemyEntity->Hide(true);
      const QVInstanceType kind = store.GetCurrInstanceType();
      if (!store.m_currInstanceInfo || kind == QVInstanceType::E_TYPE_NORMAL) {
        QVSoundMgr::PlayBgMsc("field_victory", false);
      } else if (kind == QVInstanceType::E_TYPE_NPC || kind == QVInstanceType::E_PVP ||
                 kind == QVInstanceType::E_REAL_PVP || kind == QVInstanceType::E_CHAMPION ||
                 kind == QVInstanceType::E_UNION_PVE || kind == QVInstanceType::E_MINE_FIGHT ||
                 kind == QVInstanceType::E_TYPE_MYTHICAL) {
        QVSoundMgr::PlayBgMsc("npc_victory", false);
      }
    }
    if (IdleWaitNeeded(true, true)) co_await WaitAllIdle(true, true);
    if (!lost && store.GetCurrInstanceType() == QVInstanceType::E_TYPE_NPC && QVBattleScreenView::Get().FeedbackShown()) {
      const LocalDataProto::QVLocalNpc* npc = store.GetCurrNpcInfo();
      if (npc && npc->m_battleChatAfter >= 1 && !QVPveView::Get().LevelPassed(npc->m_id)) {
        if (m_staCurrHeroEntity) m_staCurrHeroEntity->Hide(true);
        QVBattleScreenView::Get().NpcClosingDialog(npc);
        co_await engine::WaitUntil([] { return !QVBattleScreenView::Get().NpcDialogRunning(); });
      }
    }
    BattleEndProc(lost);
    co_return;
  }

  if (IdleWaitNeeded(true, false)) co_await WaitAllIdle(true, false);
  if (enemyWaveDead) {
    co_await engine::WaitForSeconds(2.0f);
    co_await AddWaveExp(true);
    ShowWaveEnemy(store.FindUsableWavePool(CampType::E_ENEMY));
  }
  if (IdleWaitNeeded(false, true)) co_await WaitAllIdle(false, true);
  const std::int32_t heroesLeft = GetLeftEntityAmountByCamp(CampType::E_PLAYER);
  if (!QVBattleDataMgr::GetIsAutoPlay() && heroWaveDead) {
    co_await engine::WaitForSeconds(enemyWaveDead ? 4.0f : 2.0f);
    if (heroesLeft < 2) {
      ShowWaveHero(heroPool);
    } else {
      m_changeVXQueryFlag = true;
      OpenCharacterChangeWindow();
      co_await engine::WaitUntil([this] { return !m_changeVXQueryFlag; });
      co_await engine::WaitForSeconds(2.0f);
    }
  }
  if (IdleWaitNeeded(false, true)) co_await WaitAllIdle(false, true);
  events::Messenger::Broadcast<std::int32_t, std::int32_t>(QVMacro::CST_UPDATE_WAVE_COUNT, m_currWaveIndex,
                                                           static_cast<std::int32_t>(m_waveInfoList.size()));
  store.ClearAttackerQueue();
  // Restarting the watcher ends this routine; nothing runs after it.
  StopTurnManager();
  StopCoroutine("CheckIfCanStartCombat");
  StopAttackQManager();
  QVBattleDataMgr::SetBattleStarted(false);
  StartCombatCheck();
  StartTurnManager();
  StartCheckWaveEndRoutine();
}

engine::Routine QVBattleEntityManager::AddWaveExp(bool isMiddleWave) {
  QVBattleDataMgr& store = Store();
  QVCharacterEntity* enemy = m_staCurrEnemyEntity;
  QVCharacterEntity* hero = m_staCurrHeroEntity;
  if (!store.IsPveCurrInstance() || !enemy || enemy->IsBeCatched() || !hero || !hero->m_cardInfo) co_return;
  if (isMiddleWave && hero->IsDead()) co_return;
  if (hero->m_cardInfo->level > 99 || !enemy->m_cardInfo) co_return;
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const LocalDataProto::QVLocalEnemyInfo* record = QVBattleTeamSource::Current().GetLocalEnemyInfo(static_cast<std::int32_t>(enemy->m_cardInfo->id));
  if (!record) co_return;
  double exp = record->m_exp;
  if (hero->GetEquipmentType() == QVItem::E_LUCKY_EGG) exp *= 1.5;
  const std::int32_t oldLevel = hero->m_cardInfo->level;
  const float gained = source.LevelUp(*hero->m_cardInfo, static_cast<std::int32_t>(std::trunc(exp)));
  if (gained <= 0) co_return;
  // A level gained restores the creature here, whatever the screen shows.
  if (hero->m_cardInfo->level > oldLevel) hero->LevelUpRecover(hero->m_cardInfo->level);
  QVGameUtils::ShowBattleTipsMade(
      [&] { return uikit::Localization::Format("BATTLE_DLG_029", hero->MarkupName(), record->m_exp); }, nullptr);
  co_await engine::WaitForSeconds(0.6f);
  events::Messenger::Broadcast<QVCharacterEntity*, std::int32_t, float>(QVMacro::CST_BATTLE_UPDATE_PET_EXP, hero,
                                                                        oldLevel, gained);
  // The bar animation clears the flag when it reaches its target; a target
  // it can never reach (a level the experience table lacks) must not hold
  // the battle. The bar needs a third of a second per level and three
  // seconds per level-up window; past twice that the wait gives up.
  const double limit = 10.0 + 2.0 * 4.0 * std::ceil(static_cast<double>(gained));
  const double until = engine::Time::timeAsDouble() + limit;
  const std::string heroName = hero->m_characterName;
  co_await engine::WaitUntil([until] { return !Store().m_isAddingExp || engine::Time::timeAsDouble() >= until; });
  if (Store().m_isAddingExp) {
    engine::Debug::LogError(fmt::format("Experience bar of {} did not finish in {} s; the battle goes on",
                                        heroName, limit));
    Store().m_isAddingExp = false;
  }
}

engine::Routine QVBattleEntityManager::BattleForceFailed() {
  QVBattleDataMgr& store = Store();
  QVBattleDataMgr::SetBattleStarted(false);
  events::Messenger::Broadcast<>(QVMacro::CST_CLEAR_QUEUE_PORTRAIT);
  store.ClearAttackerQueue();
  events::Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_FINISHED, true);
  events::Messenger::Broadcast<>(QVMacro::CST_CLEAR_CURR_WEAK_TUTORIAL);
  QVBattleDataMgr::SetBattleFinished(true);
  if (IdleWaitNeeded(true, false)) co_await WaitAllIdle(true, false);
  store.BrocastMsgToHeroes(0, Msg(QVBattleMsgID::E_BT_BATTLE_END), true);
  events::Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI, true, false);
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_SHOW_LOST_PANEL);
  BattleEndProc(true);
}
