// Taking a creature off the field and bringing another on: the player's own
// switch, the choice after a faint, switches a skill of the own side asks for
// (Baton Pass, self-switching skills), switches an opponent's skill forces,
// the timed switch routine, and the early end of a wild battle whose last
// creature is blown away. In real-time PvP the choices become commands sent
// to the battle server; the relayed command reaches the switch routine
// through the attack queue.

#include <algorithm>
#include <optional>
#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/flow/qv_lingering_buffers.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_skill_ids.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {

using Sk = QVSkillIds;
using BT = QVCharacterBuffer;

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }

constexpr std::int32_t kChangeVx = static_cast<std::int32_t>(QVBattleActionType::CHANGE_VX);
constexpr std::int32_t kSlotOnBench = 0;  // QVUICharacterBattleSlot::State E_NORMAL
constexpr std::int32_t kSwitchInTurn = -1;
constexpr std::int32_t kSwitchAtWaveEnd = -2;

QVCharacterEntity* FirstOf(const QVBattleWavesPool* pool) {
  return pool && !pool->m_characterList.empty() ? pool->m_characterList.front() : nullptr;
}

void HideSkillPanel() { events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL); }

// The first enemy on the field, for the switch window's effectiveness hints.
QVCharacterEntity* ShownOpponent() {
  const QVBattleDataMgr::EntityList enemies = Store().GetCharacterListByCamp(CampType::E_ENEMY);
  return enemies.empty() ? nullptr : enemies.front();
}

// Records a wave-end switch (or its decline) as the command of the side of
// `owner`; the side, or none without one.
QVBattlePlayerEntity* RecordWaveEndSwitch(QVCharacterEntity* owner, QVCharacterEntity* acting,
                                          QVCharacterEntity* incoming) {
  QVBattlePlayerEntity* side = owner ? owner->GetPlayerEntity() : nullptr;
  if (side) side->SetBattleCmdInfo(QVBattleActionType::CHANGE_VX, kSwitchAtWaveEnd, acting, incoming);
  return side;
}

bool IsDragOutSkill(std::int32_t skillId) {
  return skillId == Sk::Roar || skillId == Sk::Whirlwind || skillId == Sk::CircleThrow || skillId == Sk::DragonTail;
}

}  // namespace

void QVBattleEntityManager::SetCurrEntityOfCamp(CampType camp, QVCharacterEntity* entity) {
  if (camp == CampType::E_PLAYER) m_staCurrHeroEntity = entity;
  else m_staCurrEnemyEntity = entity;
}

void QVBattleEntityManager::SendRealPvpCmd(QVBattlePlayerEntity* side) {
  if (!side) return;
  RealPvpDoActionReq(side);
  events::Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, false);
}

// ---- the player's choices ----

void QVBattleEntityManager::InCombatChangeVX(QVCharacterEntity* targetEntity) {
  QVBattleDataMgr& store = Store();
  QVCharacterEntity* hero = m_staCurrHeroEntity;
  if (!hero || !targetEntity) {
    engine::Debug::LogError("InCombatChangeVX: no creature on the field or none chosen; switch ignored");
    return;
  }
  // The screen shows the refusal before it sends the choice; one arriving
  // anyway (a stale window) must not bring in a fainted or fielded creature.
  if (const std::optional<std::string> refusal = SwitchInRefusal(targetEntity, true, true)) {
    engine::Debug::LogWarning("InCombatChangeVX: " + targetEntity->m_characterName + " cannot come in (" + *refusal +
                              "); switch ignored");
    return;
  }
  store.m_isLastTimeUsePetball = false;
  HideSkillPanel();
  if (!store.IsRealPvp()) {
    hero->SetBattleActionInfo(kChangeVx, kSwitchInTurn, targetEntity);
    return;
  }
  if (QVBattlePlayerEntity* side = hero->GetPlayerEntity()) {
    side->SetBattleCmdInfo(QVBattleActionType::CHANGE_VX, kSwitchInTurn, hero, targetEntity);
    SendRealPvpCmd(side);
  }
}

void QVBattleEntityManager::OpenCharacterChangeWindow() {
  const bool asked = QVBattleScreenView::Get().OpenCharacterChangeWindow(
      nullptr, Combatants(GetHeroesList()),
      [this](QVCharacterEntity* src, QVCharacterEntity* replace, QVCharacterEntity* baton) {
        ChangeVXQueryConfirmByEntity(src, replace, baton);
      },
      [this](QVCharacterEntity* src) { ChangeVXQueryCancel(src); }, ShownOpponent(), nullptr);
  // No screen: the first usable creature comes in, as a cancelled choice does.
  if (!asked) ChangeVXQueryCancel(nullptr);
}

void QVBattleEntityManager::ChangeVXQueryConfirmByEntity(QVCharacterEntity* /*srcEntity*/,
                                                         QVCharacterEntity* replaceEntity,
                                                         QVCharacterEntity* /*batonPassEntity*/) {
  QVBattleDataMgr& store = Store();
  HideSkillPanel();
  m_changeVXQueryFlag = false;
  const bool realPvp = store.IsRealPvp();
  if (!HeroEntityList().empty()) {
    QVCharacterEntity* onField = HeroEntityList().front();
    if (realPvp) SendRealPvpCmd(RecordWaveEndSwitch(onField, onField, replaceEntity));
    return;
  }
  QVBattleWavesPool* pool = SwitchInRefusal(replaceEntity, false, true) ? nullptr : store.FindWavelPoolByEntity(replaceEntity);
  if (!pool) {
    // Nothing chosen that can come in: the battle must still go on.
    engine::Debug::LogError("ChangeVXQueryConfirmByEntity: the chosen creature cannot come in; first usable comes in");
    pool = FindUsableWavePool(CampType::E_PLAYER);
  }
  if (!realPvp) {
    ShowWaveHero(pool);
    return;
  }
  QVCharacterEntity* first = FirstOf(pool);
  SendRealPvpCmd(RecordWaveEndSwitch(first, nullptr, first));
}

void QVBattleEntityManager::ChangeVXQueryCancel(QVCharacterEntity* /*srcEntity*/) {
  m_changeVXQueryFlag = false;
  HideSkillPanel();
  const bool realPvp = Store().IsRealPvp();
  if (!HeroEntityList().empty()) {
    if (realPvp) SendRealPvpCmd(RecordWaveEndSwitch(HeroEntityList().front(), nullptr, nullptr));
    return;
  }
  QVBattleWavesPool* pool = FindUsableWavePool(CampType::E_PLAYER);
  if (!realPvp) {
    ShowWaveHero(pool);
    return;
  }
  QVCharacterEntity* first = FirstOf(pool);
  SendRealPvpCmd(RecordWaveEndSwitch(first, nullptr, first));
}

void QVBattleEntityManager::ChangeVXQueryConfirm() { events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL); }

// The forced window's answers both start the switch, which marks the battle
// running when it is done; the window's routine then ends without marking it
// again, so it cannot restart a battle that ended meanwhile.
void QVBattleEntityManager::ChangeVXQueryConfirmByForce(QVCharacterEntity* srcEntity, QVCharacterEntity* changeEntity,
                                                        QVCharacterEntity* /*batonPassEntity*/) {
  m_changeVXQueryFlag = false;
  m_forceWindowAnswered = true;
  if (SwitchInRefusal(changeEntity, false, true)) {
    // A fainted or fielded pick cannot come in; the battle must still go on.
    engine::Debug::LogError("ChangeVXQueryConfirmByForce: the chosen creature cannot come in; first usable comes in");
    changeEntity = FirstOf(FindUsableWavePool(CampType::E_PLAYER));
  }
  PreChangeCharacter(srcEntity, changeEntity, false);
}

void QVBattleEntityManager::ChangeVXQueryCancelByForce(QVCharacterEntity* srcEntity) {
  m_changeVXQueryFlag = false;
  m_forceWindowAnswered = true;
  HideSkillPanel();
  PreChangeCharacter(srcEntity, FirstOf(FindUsableWavePool(CampType::E_PLAYER)), false);
}

void QVBattleEntityManager::ForceToOpenCharacterChangeWindow(QVCharacterEntity* entity) {
  StopCoroutine("DoForceOpenCharacterChangeWindow");
  StartCoroutine("DoForceOpenCharacterChangeWindow", DoForceOpenCharacterChangeWindow(entity));
}

engine::Routine QVBattleEntityManager::DoForceOpenCharacterChangeWindow(QVCharacterEntity* entity) {
  SetIsBattleStarted(false);
  m_changeVXQueryFlag = true;
  m_forceWindowAnswered = false;
  const bool asked = QVBattleScreenView::Get().OpenCharacterChangeWindow(
      entity, Combatants(GetHeroesList()),
      [this](QVCharacterEntity* src, QVCharacterEntity* change, QVCharacterEntity* baton) {
        ChangeVXQueryConfirmByForce(src, change, baton);
      },
      [this](QVCharacterEntity* src) { ChangeVXQueryCancelByForce(src); }, ShownOpponent(), nullptr);
  if (!asked) ChangeVXQueryCancelByForce(entity);
  co_await engine::WaitUntil([this] { return !m_changeVXQueryFlag; });
  if (m_forceWindowAnswered) co_return;
  // Cleared by another question's answer: resume after a pause, unless the
  // battle ended or a switch is still under way (it marks the battle itself).
  co_await engine::WaitForSeconds(2.0f);
  if (!QVBattleDataMgr::GetBattleFinished() && QVBattleDataMgr::GetChangeVXType() == ChangeVxType::E_NONE)
    SetIsBattleStarted(true);
}

// ---- switches by skill ----

bool QVBattleEntityManager::ForceToChangeVX(CampType camp, std::int32_t skillId) {
  QVBattleDataMgr& store = Store();
  if (QVBattleWavesPool* pool = FindUsableWavePool(camp)) {
    if (skillId == Sk::Teleport) return false;
    if (!IsDragOutSkill(skillId)) return true;
    QVCharacterEntity* old = camp == CampType::E_ENEMY ? m_staCurrEnemyEntity : m_staCurrHeroEntity;
    if (!old) {
      engine::Debug::LogError("ForceToChangeVX: no creature of the camp on the field");
      return false;
    }
    if (old->IsExistBuffer(BT::MagicCoat)) return false;
    store.RemoveAttackerQueueByEntity(old);
    PreChangeCharacter(old, FirstOf(pool), true);
    return true;
  }
  const bool wild = !store.m_currInstanceInfo || store.m_currInstanceInfo->m_type == QVInstanceType::E_TYPE_NORMAL;
  if (camp != CampType::E_ENEMY || !wild) return false;
  QVCharacterEntity* enemy = m_staCurrEnemyEntity;
  if (enemy && enemy->gameObject()) enemy->gameObject()->SetActive(false);
  PreForceBattleEnd(false, uikit::Localization::Format("BATTLE_DLG_031", enemy ? enemy->MarkupName() : std::string()));
  return true;
}

void QVBattleEntityManager::PreForceBattleEnd(bool isWin, const std::string& dialog) {
  StopCoroutine("PreForceBattleEnd");
  StartCoroutine("PreForceBattleEnd", PreForceBattleEndProc(isWin, dialog));
}

engine::Routine QVBattleEntityManager::PreForceBattleEndProc(bool isWin, std::string dialog) {
  StopAllBattleRoutines();
  ClearAttackerQueue();
  co_await engine::WaitForSeconds(0.5f);
  if (!dialog.empty()) QVGameUtils::ShowBattleTips(dialog, nullptr);
  co_await engine::WaitForSeconds(0.5f);
  BattleEndProc(!isWin);
}

// ---- pools ----

QVBattleWavesPool* QVBattleEntityManager::FindUsableWavePool(CampType camp) const {
  for (QVBattlePlayerEntity* side : Store().GetPlayerEntityList()) {
    if (side->GetCampType() == camp) return Store().FindUsableWavePool(side->GetBattleIndex());
  }
  return nullptr;
}

QVBattleWavesPool* QVBattleEntityManager::FindUsableAllelopathyWavePool(CampType camp,
                                                                        const QVCharacterEntity* opponentEntity,
                                                                        QVBattleWavesPool* currSelfPool) const {
  for (QVBattlePlayerEntity* side : Store().GetPlayerEntityList()) {
    if (side->GetCampType() == camp)
      return Store().FindUsableAllelopathyWavePool(side->GetBattleIndex(), opponentEntity, currSelfPool);
  }
  return nullptr;
}

void QVBattleEntityManager::ShowWaveByEntity(QVCharacterEntity* entity) {
  if (!entity) return;
  if (entity->GetCampType() == CampType::E_PLAYER) ShowWaveHeroByEntity(entity);
  else ShowWaveEnemyByEntity(entity);
}

void QVBattleEntityManager::ShowWaveHeroByEntity(QVCharacterEntity* entity) {
  for (QVBattleWavesPool* pool : Store().GetWavesPoolListByCamp(CampType::E_PLAYER)) {
    const auto& list = pool->m_characterList;
    if (std::find(list.begin(), list.end(), entity) != list.end()) ShowWaveHero(pool);
  }
}

void QVBattleEntityManager::ShowWaveEnemyByEntity(QVCharacterEntity* entity) {
  for (QVBattleWavesPool* pool : Store().GetWavesPoolListByCamp(CampType::E_ENEMY)) {
    const auto& list = pool->m_characterList;
    if (std::find(list.begin(), list.end(), entity) != list.end()) ShowWaveEnemy(pool, false);
  }
}

// ---- the switch ----

void QVBattleEntityManager::PreChangeCharacter(QVCharacterEntity* oldEntity, QVCharacterEntity* newEntity, bool isForce,
                                               bool isBatonPass, bool isChangeOnly) {
  if (!newEntity) return;
  StartCoroutine("DoChangeCharacter", DoChangeCharacter(oldEntity, newEntity, isForce, isBatonPass, isChangeOnly));
}

engine::Routine QVBattleEntityManager::DoChangeCharacter(QVCharacterEntity* oldEntity, QVCharacterEntity* newEntity,
                                                         bool isForce, bool isBatonPass, bool isChangeOnly) {
  QVBattleDataMgr& store = Store();
  // The creatures outlive the routine only while the battle scene does. The
  // waits below capture these by reference: a wait's condition must hold
  // nothing that needs destroying.
  const engine::Handle<QVCharacterEntity> incoming(newEntity);
  const engine::Handle<QVCharacterEntity> leaving(oldEntity);
  const CampType camp = newEntity->GetCampType();

  // 1. Hold the battle.
  if (!isChangeOnly) StopCheckIfWaveEnd();
  const bool nextWave = IsNextWave();
  const engine::Handle<QVCharacterEntity> opponent(GetCurrOpponentEntity(camp));
  bool pursuitHit = false;
  bool removeLimitBuffers = false;
  // In a relayed battle the turn end's relay asks for the next choice; a
  // turn loop restarted here would ask again and send the choice twice.
  const bool restartAfterwards = store.IsAllAttackersEntityActed() && !store.IsRealPvp();
  if (oldEntity && oldEntity->GetPlayerEntity()) oldEntity->GetPlayerEntity()->m_isProcessingAction = true;
  if (QVBattlePlayerEntity* side = newEntity->GetPlayerEntity()) side->m_isChangeFinished = false;
  SetIsBattleStarted(false);

  // 2, 3.
  if (isForce) co_await engine::WaitForSeconds(0.8f);
  if (restartAfterwards && !isChangeOnly) StopTurnManager();

  // 4. Pursuit catches a creature that walks away (not one passing the baton).
  if (nextWave || !oldEntity) {
    QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_WAVE_END);
  } else {
    QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_BATTLE_ING);
    QVCharacterEntity* chaser = opponent.Get();
    if (chaser && !chaser->IsDead() && chaser->GetCurrUseSkillInfo() &&
        chaser->GetCurrUseSkillInfo()->m_id == Sk::Pursuit && !isBatonPass && leaving) {
      oldEntity->SetIsPursuited(true);
      pursuitHit = true;
      chaser->DoBattleAction();
      co_await engine::WaitUntil([&opponent] {
        const QVCharacterEntity* c = opponent.Get();
        return !c || c->GetBattleState() == QVEntityBattleState::E_IDLE || c->IsPrepareToAttack();
      });
    }
  }

  if (!leaving.Get()) {
    // 5. Nobody to take off: the new creature comes in at once.
    if (oldEntity) engine::Debug::LogWarning("DoChangeCharacter: the leaving creature is gone");
    oldEntity = nullptr;
    if (!incoming) co_return;
    newEntity->m_appearByBatonPass = isBatonPass;
    ShowWaveByEntity(newEntity);
  } else {
    // 6.
    if (oldEntity->IsDead()) {
      co_await engine::WaitForSeconds(1.1f);
    } else {
      const std::string tip = isForce ? uikit::Localization::Format("BATTLE_DLG_032", uikit::EscapeMarkup(oldEntity->m_mastersName),
                                                                     oldEntity->MarkupName())
                                      : uikit::Localization::Format("BATTLE_DLG_006", oldEntity->MarkupName());
      QVGameUtils::ShowBattleTips(tip, oldEntity);
      const std::int64_t cardId = oldEntity->m_cardInfo ? oldEntity->m_cardInfo->id : 0;
      events::Messenger::Broadcast<std::int64_t, std::int32_t>(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, cardId,
                                                               kSlotOnBench);
      if (QVBattlePlayerEntity* side = store.GetPlayerEntityByCamp(oldEntity->GetCampType());
          side && side->GetCurrWavePool())
        side->GetCurrWavePool()->m_state = QVBattleWavesPool::State::E_IDLE;
      removeLimitBuffers = true;
      if (incoming) QVCharacteristicMgr::HandleForceTractionCharacteristicProc(newEntity);
    }
    // 7.
    if (leaving) oldEntity->Hide(true);
    co_await engine::WaitForSeconds(1.5f);
    if (!incoming) co_return;
    if (!leaving) oldEntity = nullptr;
    // 8.
    SetCurrEntityOfCamp(camp, newEntity);
    if (oldEntity) oldEntity->ChangePetHandleBuff(newEntity, store.GetFightingEnemyList(oldEntity->GetBattleIndex(), true));
    newEntity->m_appearByBatonPass = isBatonPass;
    ShowWaveByEntity(newEntity);
  }

  // 9.
  co_await engine::WaitUntil([&incoming] { return !incoming || incoming->IsIdleOrDead(); });
  if (!incoming) co_return;
  if (!leaving) oldEntity = nullptr;

  // 10.
  store.RemoveAttackerQueueByEntity(newEntity);
  if (oldEntity) {
    if (engine::GameObject* go = oldEntity->gameObject()) go->SetActive(false);
    oldEntity->RemoveFromEntityList();
  }
  QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_NONE);
  if (!isChangeOnly) StartCheckWaveEndRoutine();
  SetCurrEntityOfCamp(camp, newEntity);
  if (QVBattlePlayerEntity* side = newEntity->GetPlayerEntity()) {
    side->m_isChangeFinished = true;
    side->SetCurrCharacterEntity(newEntity);
  }
  if (!newEntity->IsDead()) {
    if (camp == CampType::E_ENEMY)
      events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::BATTLE_CHANGE_CHARACTER_FIN, newEntity);
    if (isBatonPass) {
      if (oldEntity) newEntity->PassStatusByBatonPassSkill(oldEntity);
    } else if (oldEntity && !oldEntity->IsDead()) {
      if (auto* wish = dynamic_cast<QVWishBuffer*>(oldEntity->FindBuffer(BT::Wish))) {
        wish->IsAddHp(false);
        newEntity->AddCurrHp(wish->m_buffValue);
      }
    }
  }
  if (oldEntity) {
    oldEntity->DoActionBeChange();
    if (removeLimitBuffers) oldEntity->RemoveAllLimitBuffers();
    if (pursuitHit && !oldEntity->IsDead() && store.IsCharacterQueueEmpty()) {
      QVCharacterEntity::TellPendingStartTexts();
      events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, QVBattleDataMgr::m_staTurnCount);
    }
  }
  store.m_isBatonPass = false;
  if (QVBattleDataMgr::GetBattleFinished()) co_return;
  SetIsBattleStarted(true);
  if (restartAfterwards && newEntity->GetCurrHp() > 0 && !isChangeOnly) StartTurnManager();
}
