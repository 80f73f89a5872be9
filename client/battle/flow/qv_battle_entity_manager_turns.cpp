// The turn loop and the attack-queue runner. The loop prepares a turn only
// once the runner has emptied the queue of the previous one, and the head
// side's acting flag keeps a side from acting twice.

#include "client/battle/flow/qv_battle_entity_manager.h"

#include <utility>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/flow/qv_screen_news.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_choice_status.h"
#include "client/core/qv_macro.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }

constexpr std::int32_t kChangeVx = static_cast<std::int32_t>(QVBattleActionType::CHANGE_VX);
constexpr std::int32_t kUseSkill = static_cast<std::int32_t>(QVBattleActionType::USE_SKILL);

// The attack-queue runner's look. Every part only reads, so the one that
// mostly says no (the head still acting) comes first.
bool HeadFree(QVBattleDataMgr& store) {
  const QVBattlePlayerEntity* head = store.QueueHead();
  if (!head || head->m_isProcessingAction || !QVBattleDataMgr::GetBattleStarted()) return false;
  return engine::Time::timeScale() != 0 && !QVBattleScreenView::DialogHoldsQueue();
}

// The runner's step once the look found the queue's head free: the head side acts.
[[gnu::hot]] void HeadActs(QVBattleEntityManager& manager, QVBattleDataMgr& store) {
  // A status the last move put on is told before this move's lines.
  QVCharacterEntity::TellPendingStartTexts();
  QVBattlePlayerEntity* side = store.F_GetCharacterQByIndex(0);
  side->m_isProcessingAction = true;
  side->m_hadDoThisAction = true;
  const std::int32_t action = static_cast<std::int32_t>(side->m_battleActionType);
  QVCharacterEntity* creature = side->m_currCharacterEntity;
  if (action == kUseSkill) {
    if (creature && !creature->IsSkipThisTurn()) creature->DoBattleAction();
    else store.RemoveAttackerQueueByEntity(side);
  } else if (action == kChangeVx) {
    if (side->m_changeCharacterEntity) {
      manager.PreChangeCharacter(creature, side->m_changeCharacterEntity, false);
    } else {
      side->m_isChangeFinished = true;
      store.RemoveAttackerQueueByEntity(side);
    }
  } else {
    store.RemoveAttackerQueueByEntity(side);
  }
}

}  // namespace

void QVBattleEntityManager::StartTurnManager() {
  StopTurnManager();
  StartCoroutine("TurnManagerUpdate", TurnManagerUpdate());
}

void QVBattleEntityManager::StopTurnManager() { StopCoroutine("TurnManagerUpdate"); }

void QVBattleEntityManager::StartAttackQManager() {
  // The runner kept from the last turn goes on as one started now would:
  // last in the routine list, its first look made at once.
  if (RejoinCoroutine(m_attackQManagerRoutine)) {
    QVBattleDataMgr& store = Store();
    if (HeadFree(store)) HeadActs(*this, store);
    return;
  }
  StopAttackQManager();
  m_attackQManagerRoutine = StartCoroutine("AttackQManagerUpdate", AttackQManagerUpdate());
}

void QVBattleEntityManager::StopAttackQManager() { StopCoroutine(std::exchange(m_attackQManagerRoutine, {})); }

void QVBattleEntityManager::SetAttackQManagerAside() {
  if (!SetCoroutineAside(m_attackQManagerRoutine)) StopAttackQManager();
}

void QVBattleEntityManager::ClearAttackerQueue() { Store().ClearAttackerQueue(); }

void QVBattleEntityManager::DoManualSkill(QVCharacterEntity* creature) {
  // Outside real-time PvP the turn loop sees the chosen skill on the creature.
  if (Store().IsRealPvp() && creature) RealPvpDoActionReq(creature->GetPlayerEntity());
}

void QVBattleEntityManager::PlayerSkipThisTurn() {
  if (!m_staCurrHeroEntity) return;
  Store().RemoveAttackerQueueByEntity(m_staCurrHeroEntity);
  m_staCurrHeroEntity->SetSkipThisTurn(true);
}

void QVBattleEntityManager::TurnEndProcess(std::int32_t /*turn*/) {
  if (!Store().IsRealPvp()) return;
  StopCoroutine("RealPvpTurnEndProc");
  StartCoroutine("RealPvpTurnEndProc", RealPvpTurnEndProc());
}

void QVBattleEntityManager::SettleStatusBeforeChoice(QVCharacterEntity* creature) {
  SettleChoiceStatus(*creature);
  creature->SelectSkillByBuff();
}

void QVBattleEntityManager::SelectEnemySkill(QVCharacterEntity* enemy) {
  SettleChoiceStatus(*enemy);
  QVCharacterEntity* target = m_staCurrHeroEntity;
  if (!target && !HeroEntityList().empty()) target = HeroEntityList().front();
  enemy->SelectSkillByAuto(target);
}

bool QVBattleEntityManager::HeroChoiceMade(QVCharacterEntity* hero) const {
  return hero->GetSelectedSkillInfo() || hero->IsSkipThisTurn() || hero->m_battleActionType == kChangeVx;
}

[[gnu::hot]] engine::Routine QVBattleEntityManager::TurnManagerUpdate() {
  QVBattleDataMgr& store = Store();
  // Only reads: the look that mostly says no (the queue still holds sides)
  // comes first. The turn whose last blow emptied a side is the wave's
  // last: the next turn waits while the wave's end looks at it (which stops
  // this loop), or a look that came first in the frame would start a turn
  // with nobody to fight, and the wave's experience would be lost.
  const auto turnOver = [this, &store] {
    return store.IsCharacterQueueEmpty() && !(store.IsRealPvp() && !m_isRealPvpTurnEndMsgBack) &&
           QVBattleDataMgr::GetBattleStarted() && !m_isWaitingNextWave && !store.IsWaitingForTurnEnd() &&
           (store.IsRealPvp() || !ASideHasNobodyOnStage());
  };
  for (bool started = false;; started = true) {
    // Looks every 0.1 s until the turn is over; after a turn's start, counted
    // from the next frame.
    if (started)
      co_await engine::PollUntilEveryFromNextFrame(0.1f, turnOver);
    else
      co_await engine::PollUntilEvery(0.1f, turnOver);
    const bool realPvp = store.IsRealPvp();
    if (store.GetDelayStartNextRound()) {
      store.SetDelayStartNextRound(false);
      co_await engine::WaitForSeconds(1.5f);
    }
    m_isRealPvpTurnEndMsgBack = false;
    if (!QVBattleDataMgr::GetBattleFinished()) {
      SetAttackQManagerAside();
      m_staCurrHeroEntity = nullptr;
      m_staCurrEnemyEntity = nullptr;
      if (QVBattleDataMgr::GetChangeVXType() != ChangeVxType::E_BATTLE_ING && !HeroEntityList().empty()) {
        m_staCurrHeroEntity = HeroEntityList().front();
        if (ScreenListens(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY))
          events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, m_staCurrHeroEntity);
      }
      if (!EnemyEntityList().empty()) {
        m_staCurrEnemyEntity = EnemyEntityList().front();
        if (!realPvp) {
          SelectEnemySkill(m_staCurrEnemyEntity);
        } else if (QVBattleDataMgr::GetChangeVXType() != ChangeVxType::E_BATTLE_ING) {
          // The opponent's client settles this creature's status as its own
          // hero's below; so does this one, or a spent recharge or
          // substitute would stay here only.
          SettleStatusBeforeChoice(m_staCurrEnemyEntity);
        }
      }

      if (QVCharacterEntity* hero = m_staCurrHeroEntity) {
        hero->SetSkipThisTurn(false);
        const auto& info = store.m_currInstanceInfo;
        if (info && info->m_maxTurnCount && QVBattleDataMgr::m_staTurnCount > *info->m_maxTurnCount) {
          DoBattleFailed();
          co_return;
        }
        m_isInSelectingSkill = false;
        SettleStatusBeforeChoice(hero);
        if (QVBattleDataMgr::GetIsAutoPlay()) {
          if (!hero->GetSelectedSkillInfo()) hero->SelectSkillByAuto(m_staCurrEnemyEntity);
          if (ScreenListens(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL))
            events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL);
          // The automatic choice travels at once; the opponent waits for it.
          if (realPvp && !hero->IsSkipThisTurn()) RealPvpDoActionReq(hero->GetPlayerEntity());
        } else {
          events::Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
          m_isInSelectingSkill = true;
          if (const auto& forced = hero->GetSelectedSkillInfo()) {
            events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL);
            if (realPvp && hero->GetPlayerEntity()) {
              hero->GetPlayerEntity()->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, forced->m_id, hero, nullptr);
              RealPvpDoActionReq(hero->GetPlayerEntity());
            }
          } else {
            events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL);
            events::Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
            QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_002", hero->MarkupName()), nullptr);
            // The player's choice, checked once per frame; the creature may
            // go with the battle meanwhile.
            const engine::Handle<QVCharacterEntity> chooser(hero);
            for (;;) {
              if (HeroChoiceMade(hero)) break;
              if (QVBattleDataMgr::GetIsAutoPlay()) {
                hero->SelectSkillByAuto(m_staCurrEnemyEntity);
                events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL);
              }
              co_await engine::NextFrame();
              if (!chooser) co_return;
            }
            events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL);
            if (hero->IsSkipThisTurn() && hero->GetPlayerEntity()) {
              hero->GetPlayerEntity()->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, -1, hero, nullptr);
            }
          }
        }
      }
    }

    // Turn start.
    if (!realPvp) {
      store.SortAttacksQueue();
    } else if (m_staCurrHeroEntity && m_staCurrHeroEntity->IsSkipThisTurn() && m_staCurrHeroEntity->GetPlayerEntity()) {
      m_staCurrHeroEntity->GetPlayerEntity()->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, -999, m_staCurrHeroEntity,
                                                               nullptr);
      RealPvpDoActionReq(m_staCurrHeroEntity->GetPlayerEntity());
    }
    m_isInSelectingSkill = false;
    QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_NONE);
    m_isNextWave = false;
    if (realPvp) {
      StopTurnManager();
      co_return;
    }
    store.TurnStartProc();
    StartAttackQManager();
  }
}

[[gnu::hot]] engine::Routine QVBattleEntityManager::AttackQManagerUpdate() {
  QVBattleDataMgr& store = Store();
  const auto headFree = [&store] { return HeadFree(store); };
  for (bool acted = false;; acted = true) {
    // Looked at in the routine pass of each frame, without resuming, until
    // the queue's head is free to start; after an action, from the next frame.
    if (acted)
      co_await engine::PollUntilFromNextFrame(headFree);
    else
      co_await engine::PollUntil(headFree);
    HeadActs(*this, store);
  }
}
