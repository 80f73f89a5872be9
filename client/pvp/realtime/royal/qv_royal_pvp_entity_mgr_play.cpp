// The royal controller's play of a phase: the turn loop, the attack queue
// player, the round's end and the creature changes. Every step here runs on
// state all clients share, so every client plays the same battle.

#include <algorithm>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/flow/qv_relayed_action_check.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_choice_status.h"
#include "client/core/qv_macro.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_rank.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using events::Messenger;
using T = QVBattleActionType;

// Skill id that ChangeCharacter looks for in an opponent that has not acted yet, to let it strike
// before the withdrawal.
constexpr std::int32_t kPursuit = 400100058;
constexpr std::int32_t kSlotNormal = 0;

// Accepts null, so log lines can name an actor or a fainted creature that may not exist.
std::string NameOf(const QVCharacterEntity* c) { return c ? c->gameObject()->name() : std::string("none"); }

}  // namespace

// Opens a phase with clean books: the choice is open again and no faint is on record. The callback
// runs before these resets, so it still sees the last phase's faints. The old turn loop is stopped
// first, so two never run side by side.
void QVRoyalPvpEntityMgr::StartRound() {
  engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: phase starts, generator state {} turn {}",
                                 QVGameUtils::F_GetRandomSeed(), QVBattleDataMgr::m_staTurnCount));
  if (v_roundStarted) v_roundStarted();
  m_isRoundOver = false;
  m_isHaveOperation = false;
  m_roundDealEntiys.clear();
  m_roundKilleds.clear();
  StopCoroutine(kTurnLoop);
  StartCoroutine(kTurnLoop, TurnManagerUpdate());
}

// Plays the entrances, then goes one of two ways. A filled queue is played at once; with an empty
// one the decisions are taken and the routine waits for m_isRoundTimeOut before the queue starts.
engine::Routine QVRoyalPvpEntityMgr::TurnManagerUpdate() {
  StopCoroutine(kAttackQueue);
  // Lowered during the entrances and raised after them; the queue player idles while it is down.
  QVBattleDataMgr::SetBattleStarted(false);
  m_isEntering = true;
  // A side may leave while another enters: each is held by a handle and one
  // that left is passed over.
  std::vector<engine::Handle<QVBattlePlayerEntity>> entering;
  for (QVBattlePlayerEntity* side : GetEnterScenePlayerList(QVBattleActionType::ENTER_SCENE)) entering.emplace_back(side);
  for (const engine::Handle<QVBattlePlayerEntity>& handle : entering) {
    QVBattlePlayerEntity* side = handle.Get();
    if (!side || IsDeparted(side->GetBattleIndex())) continue;
    // If the pool cannot be set, the side is passed over without showing anything or spending the
    // entrance time.
    if (!side->SetCurrWavePool(side->m_changeCharacterEntity)) continue;
    ShowWaveEntity(side->GetCurrWavePool());
    // Changed before the wait, so a routine stopped during the wait does not leave this side
    // marked as still to enter. Three sides entering take 3 x 2.5 = 7.5 seconds.
    side->m_battleActionType = QVBattleActionType::DO_NOTHING;
    co_await engine::WaitForSeconds(kEntranceSeconds);
  }
  m_isEntering = false;
  if (QVUIRoyalRank* board = QVUIRoyalRank::Instance()) board->F_SetVisible(true);
  QVBattleDataMgr::SetBattleStarted(true);
  if (!m_model->IsCharacterQueueEmpty()) {
    StartCoroutine(kAttackQueue, AttackQManagerUpdate());
    co_return;
  }
  // Every client plays the status part of every side's decision, so a spent
  // recharge or substitute goes on all of them alike; only the own is sent.
  for (QVBattlePlayerEntity* side : m_model->GetPlayerEntityList())
    if (side && side != m_selfPlayerEntity) DecideByStatus(side);
  // The panel opens when status has not settled the own action, and also when there is no own side
  // left to decide for.
  if (!m_selfPlayerEntity || !AutoSelectSkillByBuff(m_selfPlayerEntity)) OpenPanel();
  // Lowered before PhaseWaits, so that a raise coming from there on is seen by the wait below.
  // Lowered afterwards, such a raise could be lost and the phase would hang.
  m_isRoundTimeOut = false;
  PhaseWaits();
  co_await engine::WaitUntil([this] { return m_isRoundTimeOut; });
  // The queue player stops kTurnLoop as it starts, so nothing may be added after this line that
  // has to run.
  StartCoroutine(kAttackQueue, AttackQManagerUpdate());
}

// Works through the queue from its head, at most one new action a frame. An entry stays at the
// head while its action plays and leaves through RemoveAttackerQueueByEntity; the empty queue
// leads to OverRound.
engine::Routine QVRoyalPvpEntityMgr::AttackQManagerUpdate() {
  StopCoroutine(kTurnLoop);
  // Cut short, the queue's play would leave this client's creatures unlike
  // the others': what the server sends meanwhile waits for its end.
  m_queuePlaying = true;
  // Noted before TurnStartProc, because the battle's own count moves on while this queue plays.
  m_queueTurn = QVBattleDataMgr::m_staTurnCount;
  // The script's order by the battle rules; the sort's draws come from the
  // shared generator, so every client sorts alike.
  m_model->SortAttacksQueue();
  QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_NONE);
  // A phase that holds only replacements for fainted creatures belongs to the turn before, so it
  // starts no new turn and, below, announces no turn end.
  if (!m_isRoundOverChangeEntity) m_model->TurnStartProc();
  for (;;) {
    const bool dialog = QVBattleScreenView::Get().BattleDialogProcessing();
    // All three conditions are read afresh each frame, so a dialog or a lowered flag pauses the
    // queue without losing its place.
    if (!QVBattleDataMgr::GetBattleStarted() || dialog || !m_isRoundTimeOut) {
      co_await engine::NextFrame();
      continue;
    }
    if (m_model->IsCharacterQueueEmpty()) {
      co_await engine::NextFrame();
      // An empty queue does not mean that the last animation is over, so the faints are counted
      // only once every player is idle or dead.
      co_await engine::WaitUntil([this] { return m_model->AllPlayerAreIdleOrDead(); });
      if (!m_isRoundOverChangeEntity) {
        Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, QVBattleDataMgr::m_staTurnCount);
        // Gives the listeners of the turn end one frame, so that what they cause is in place
        // before OverRound looks at the faints.
        co_await engine::NextFrame();
      }
      OverRound();
      co_return;
    }
    QVBattlePlayerEntity* side = m_model->F_GetCharacterQByIndex(0);
    // The head is looked at again each frame. This flag keeps an action that is still playing from
    // being started a second time.
    if (side && !side->m_isProcessingAction) {
      // OnCharacterDead names this side as the killer of whatever faints from here on, until the
      // next action starts.
      m_currOperationPlayer = side;
      side->m_isProcessingAction = true;
      // Marks the action as spent, which also rules out a pursuit by this side later in the queue.
      side->m_hadDoThisAction = true;
      QVCharacterEntity* actor = side->m_currCharacterEntity;
      engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: seat {} plays action {} with {} skill {} targets [{}]",
                                     side->GetBattleIndex(), static_cast<std::int32_t>(side->m_battleActionType),
                                     NameOf(actor), side->m_currUseSkillId, fmt::join(side->m_targetList, ",")));
      switch (side->m_battleActionType) {
        case T::USE_SKILL:
          HandleUseSkill(side);
          break;
        case T::CHANGE_VX:
          HandleChangeVX(side);
          break;
        // An action with nothing to play is dropped at once; otherwise the queue would stay stuck
        // on it.
        default:
          m_model->RemoveAttackerQueueByEntity(side);
          break;
      }
    }
    co_await engine::NextFrame();
  }
}

void QVRoyalPvpEntityMgr::HandleUseSkill(QVBattlePlayerEntity* side) {
  QVCharacterEntity* actor = side->m_currCharacterEntity;
  // A skipped turn still has to leave the queue. In the normal case the entry stays at the head
  // while the creature acts.
  if (!actor || actor->IsSkipThisTurn()) {
    m_model->RemoveAttackerQueueByEntity(side);
    return;
  }
  actor->DoBattleAction();
}

void QVRoyalPvpEntityMgr::HandleChangeVX(QVBattlePlayerEntity* side) {
  if (!side->m_changeCharacterEntity) {
    engine::Debug::LogError(fmt::format("QVRoyalPvpEntityMgr: seat {} has a change without a creature to bring in",
                                        side->GetBattleIndex()));
    side->m_isChangeFinished = true;
    // Left at the head the queue would never empty.
    m_model->RemoveAttackerQueueByEntity(side);
    return;
  }
  // Runs beside the queue player, which waits with this side at the head until ChangeCharacter
  // removes it in its last steps.
  StartCoroutine(kChangeRoutine, ChangeCharacter(side->m_currCharacterEntity, side->m_changeCharacterEntity));
}

void QVRoyalPvpEntityMgr::SendRoundEnd(QVBattleActionType pType) {
  if (!m_selfPlayerEntity) return;
  if (QVRoyalNetMgr::Instance())
    SendDecision(m_selfPlayerEntity, pType, m_roundKilleds);
  else
    engine::Debug::LogError("QVRoyalPvpEntityMgr: no dispatcher; the round's end is not sent");
}

// Decides what follows a played queue, and the order of the tests matters. No faint ends the turn
// or starts the next phase; a decided battle comes before the own faint; an own faint leads to the
// settlement or a replacement; faints of other sides are just reported.
void QVRoyalPvpEntityMgr::OverRound() {
  StopCoroutine(kTurnLoop);
  StopCoroutine(kAttackQueue);
  std::vector<QVCharacterEntity*> dead;
  // Creatures that went with a departed side give null here and no longer count as faints.
  for (const auto& h : m_roundDealEntiys)
    if (QVCharacterEntity* c = h.Get()) dead.push_back(c);
  QVCharacterEntity* ownDead = nullptr;
  if (m_selfPlayerEntity) {
    for (QVCharacterEntity* c : dead) {
      if (c->GetPlayerEntity() && c->GetPlayerEntity()->GetBattleIndex() == m_selfPlayerEntity->GetBattleIndex()) {
        ownDead = c;
        break;
      }
    }
  }
  engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: phase over, {} fainted, changes only {}, own fainted {}",
                                 dead.size(), m_isRoundOverChangeEntity, NameOf(ownDead)));
  m_isRoundOver = true;
  PhaseWaits();
  const bool endSent = m_selfPlayerEntity && m_selfPlayerEntity->m_preBattleActionType == T::TURN_END;
  if (dead.empty()) {
    if (m_isRoundOverChangeEntity) {
      // Lowered before StartRound, so that the phase starting now counts as a full turn again.
      m_isRoundOverChangeEntity = false;
      StartRound();
      return;
    }
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, true);
    // Closes the choice: OnChangeVX and the replacement answers do nothing until StartRound opens
    // it again.
    m_isHaveOperation = true;
    if (m_selfPlayerEntity) {
      if (QVRoyalNetMgr::Instance()) SendDecision(m_selfPlayerEntity, T::TURN_END, {});
    }
    return;
  }
  // Tested before the own faint. With two sides left and the own one falling, this client reports
  // the end and keeps its connection for the server's result, where SetResultPanel would close it.
  for (QVCharacterEntity* c : dead) {
    if (!CheckGameOver(c)) continue;
    GameOver();
    m_isHaveOperation = true;
    // The kills are sent in either case; the type changes so that a turn end already sent is not
    // sent again.
    SendRoundEnd(endSent ? T::DO_NOTHING : T::TURN_END);
    return;
  }
  if (ownDead) {
    // A fainted creature with others left calls for a replacement. If the whole side is out, this
    // client settles and stops.
    if (CheckPlayerDead(m_selfPlayerEntity)) {
      SetResultPanel();
      return;
    }
    ChangeVXOperation(ownDead);
    return;
  }
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
  if (endSent) {
    // Goes back to the turn loop without StartRound, so the faints and kills recorded so far are
    // kept and the round callback is not called.
    m_isRoundOver = false;
    StopCoroutine(kTurnLoop);
    StartCoroutine(kTurnLoop, TurnManagerUpdate());
    return;
  }
  m_isHaveOperation = true;
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, true);
  SendRoundEnd(T::TURN_END);
}

// Writes a command into the side but sends nothing, which lets the turn loop run it for the other
// sides too. The own side comes through AutoSelectSkillByBuff, which does the sending.
QVRoyalPvpEntityMgr::StatusDecision QVRoyalPvpEntityMgr::DecideByStatus(QVBattlePlayerEntity* side) {
  QVCharacterEntity* actor = ActiveOf(side);
  if (!actor) return StatusDecision::kNoCreature;
  // A relayed skip of the last round does not carry over.
  SettleChoiceStatus(*actor);
  if (actor->IsSkipThisTurn()) {
    // A skip is still entered as a skill use, with a special value in place of a skill id, so the
    // side has a command like any other.
    side->SetBattleCmdInfo(T::USE_SKILL, QVRelayedActionCheck::kAutoOrSwitchInTurn, actor, nullptr);
    return StatusDecision::kSkip;
  }
  // Without such a status the side's command is left untouched and the choice stays open.
  if (!actor->IsExistStiffBuffType()) return StatusDecision::kOpen;
  // Must run before the selected skill is read, since it is what makes the selection. If none
  // results, the special value stands in for the skill id.
  const bool bound = actor->SelectSkillByBuff();
  const auto& skill = actor->GetSelectedSkillInfo();
  side->SetBattleCmdInfo(T::USE_SKILL, skill ? skill->m_id : QVRelayedActionCheck::kAutoOrSwitchInTurn, actor, nullptr);
  return bound ? StatusDecision::kBound : StatusDecision::kUnbound;
}

bool QVRoyalPvpEntityMgr::AutoSelectSkillByBuff(QVBattlePlayerEntity* side) {
  const StatusDecision decision = DecideByStatus(side);
  if (decision == StatusDecision::kNoCreature) {
    engine::Debug::LogError("QVRoyalPvpEntityMgr: no creature on the field to decide for");
    return false;
  }
  // Only an open decision is left unsent. The others go out here, and the opponents' count-down is
  // shown first.
  if (decision != StatusDecision::kOpen) {
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, true);
    OnOperationRoundOver(side, false);
  }
  const bool decided = decision == StatusDecision::kSkip || decision == StatusDecision::kBound;
  const QVCharacterEntity* actor = ActiveOf(side);
  engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: decided by status {} skill {}", decided,
                                 actor && actor->GetSelectedSkillInfo() ? actor->GetSelectedSkillInfo()->m_id : -1));
  return decided;
}

// ---- creature changes ----

void QVRoyalPvpEntityMgr::OnChangeVX(QVCharacterEntity* entity) {
  // Once the decision of this phase is taken, a further choice is ignored, so one phase cannot
  // send two changes.
  if (!m_selfPlayerEntity || !entity || m_isHaveOperation) return;
  m_model->m_isLastTimeUsePetball = false;
  // The creature on the field is passed as the actor because it is still up. The replacements for
  // a fainted one below pass null instead.
  m_selfPlayerEntity->SetBattleCmdInfo(T::CHANGE_VX, 0, ActiveOf(m_selfPlayerEntity), entity);
  m_isHaveDealOperation = true;
  OnOperationRoundOver(m_selfPlayerEntity, true);
}

// Collects faints while the queue plays; OverRound acts on them later. Nothing is replaced here,
// so the actions still queued are not disturbed.
void QVRoyalPvpEntityMgr::OnCharacterDead(QVCharacterEntity* entity) {
  if (!entity) return;
  const QVBattlePlayerEntity* side = entity->GetPlayerEntity();
  const auto sides = m_model->GetPlayerEntityList();
  // A side no longer in the battle's list, such as one that has left, is not reported.
  if (!side || std::find(sides.begin(), sides.end(), side) == sides.end()) return;
  // A creature faints once: a repeated notice would be reported twice.
  for (const auto& h : m_roundDealEntiys)
    if (h.Get() == entity) return;
  protocol::PVPRoundKilled killed;
  // A faint before any queued action has started has no killer: seat 0.
  killed.killerBattleIndex = m_currOperationPlayer ? m_currOperationPlayer->GetBattleIndex() : 0;
  killed.targetBattleIndex = side->GetBattleIndex();
  // The message has room for the low 32 bits of the card id: 4294967301 is sent as 5. A creature
  // without a card is sent as 0.
  killed.targetCardId = entity->m_cardInfo ? static_cast<std::int32_t>(entity->m_cardInfo->id & 0xffffffff) : 0;
  engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: card {} of seat {} fainted, seat {} acting",
                                 killed.targetCardId, killed.targetBattleIndex, killed.killerBattleIndex));
  m_roundKilleds.push_back(killed);
  // Kept next to the kill record for two uses: the record goes to the server, while the handle
  // serves the duplicate check above and OverRound.
  m_roundDealEntiys.emplace_back(entity);
}

// Asks the player for a replacement. Each way out, whether a choice, a cancel or no window at all,
// ends in one of the two query methods below, which send the change.
void QVRoyalPvpEntityMgr::ChangeVXOperation(QVCharacterEntity* dead) {
  StopCoroutine(kAttackQueue);
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, true);
  // Past this point the fainted creature belongs to the own camp; for any other, only the
  // count-downs are shown.
  if (!dead || !dead->GetPlayerEntity() || dead->GetPlayerEntity()->GetCampType() != CampType::E_PLAYER) return;
  m_isHaveDealOperation = false;
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
  m_selfPlayerEntity->m_battleActionType = T::CHANGE_VX;
  // Must be empty along with m_isHaveDealOperation being false, since ChangeVXQueryCancel picks a
  // creature only when both say that nothing was chosen.
  m_selfPlayerEntity->m_changeCharacterEntity = nullptr;
  // Raised before the window is asked for, so that an answer given during the call can lower it
  // again.
  m_changeWinOpen = true;
  // The window may outlive the controller. Its callbacks hold a handle and do nothing once the
  // controller is gone.
  engine::Handle<QVRoyalPvpEntityMgr> self(this);
  const bool asked = QVBattleScreenView::Get().OpenCharacterChangeWindow(
      nullptr, Combatants(m_model->GetHeroesList()),
      [self](QVCharacterEntity* src, QVCharacterEntity* chosen, QVCharacterEntity* batonPass) {
        if (QVRoyalPvpEntityMgr* ctrl = self.Get()) ctrl->ChangeVXQueryConfirmByEntity(src, chosen, batonPass);
      },
      [self](QVCharacterEntity* src) {
        if (QVRoyalPvpEntityMgr* ctrl = self.Get()) ctrl->ChangeVXQueryCancel(src);
      },
      nullptr, nullptr);
  if (!asked) {
    m_changeWinOpen = false;
    engine::Debug::LogWarning("QVRoyalPvpEntityMgr: no switch window; the replacement is chosen at once");
    ChangeVXQueryCancel(nullptr);
  }
}

void QVRoyalPvpEntityMgr::ChangeVXQueryConfirmByEntity(QVCharacterEntity*, QVCharacterEntity* chosen,
                                                       QVCharacterEntity*) {
  m_changeWinOpen = false;
  // An answer that comes after the decision was sent is dropped, though the window still counts as
  // closed.
  if (!chosen || !chosen->GetPlayerEntity() || m_isHaveOperation) return;
  QVBattlePlayerEntity* side = chosen->GetPlayerEntity();
  side->SetBattleCmdInfo(T::CHANGE_VX, 0, nullptr, chosen);
  m_isHaveDealOperation = true;
  OnOperationRoundOver(side, true);
}

// Also serves as the fallback when no window could be opened, so a replacement goes out without
// the player's help.
void QVRoyalPvpEntityMgr::ChangeVXQueryCancel(QVCharacterEntity*) {
  m_changeWinOpen = false;
  // The window's close and the time-out may both answer: one replacement.
  if (m_isHaveOperation || !m_selfPlayerEntity) return;
  if (!m_isHaveDealOperation && !m_selfPlayerEntity->m_changeCharacterEntity) {
    for (QVCharacterEntity* c : m_model->GetHeroesList()) {
      // Takes the first creature in list order that is neither marked dead nor at zero: with hit
      // points 0, 0 and 120 the third comes in.
      if (c->GetBattleState() != QVEntityBattleState::E_DEAD && c->GetCurrHp() > 0) {
        m_selfPlayerEntity->SetBattleCmdInfo(T::CHANGE_VX, 0, nullptr, c);
        break;
      }
    }
    m_isHaveDealOperation = true;
  }
  OnOperationRoundOver(m_selfPlayerEntity, true);
}

// Queues a change for the side of the forced creature without asking the player or sending
// anything. The replacement is the first one fit in pool order, not a random draw.
void QVRoyalPvpEntityMgr::OnForceChangeVX(QVCharacterEntity* forced) {
  QVBattlePlayerEntity* side = forced ? forced->GetPlayerEntity() : nullptr;
  if (!side) return;
  QVCharacterEntity* replacement = nullptr;
  for (const auto& pool : side->GetWavesPoolList()) {
    if (!pool || pool->m_state == QVBattleWavesPool::State::E_ALL_DEAD) continue;
    for (QVCharacterEntity* c : pool->m_characterList) {
      // The forced creature is itself still up, so it has to be excluded or it could replace
      // itself.
      if (c && c != forced && c->GetBattleState() != QVEntityBattleState::E_DEAD) {
        replacement = c;
        break;
      }
    }
    if (replacement) break;
  }
  if (!replacement) {
    engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: {} is forced out but has nobody to come in; it stays",
                                   NameOf(forced)));
    return;
  }
  const auto queued = m_model->GetCharacterQList();
  // The side's own pending action is given up for the change, which also keeps the side from
  // standing in the queue twice.
  if (std::find(queued.begin(), queued.end(), side) != queued.end()) m_model->RemoveAttackerQueueByEntity(side);
  side->SetBattleCmdInfo(T::CHANGE_VX, 0, forced, replacement);
  // The queue holds sides, not commands, and the player reads the action from the side, so the
  // command is set before the side joins.
  m_model->F_AddAttackQueueByPlayer(side);
  engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: {} (hp {}) is forced out for {} (hp {})", NameOf(forced),
                                 forced->GetCurrHp(), NameOf(replacement), replacement->GetCurrHp()));
}

// Runs in four steps: a possible pursuit, the withdrawal, the entrance, then the clean-up of queue
// and targets. Each wait may see a creature disappear, so the handles are tested again after it.
engine::Routine QVRoyalPvpEntityMgr::ChangeCharacter(QVCharacterEntity* outgoingEntity,
                                                     QVCharacterEntity* incomingEntity) {
  // The creatures may go with a departed side while the change plays.
  const engine::Handle<QVCharacterEntity> outgoing(outgoingEntity);
  const engine::Handle<QVCharacterEntity> incoming(incomingEntity);
  if (!incoming) co_return;
  const CampType camp = incoming->GetCampType();
  // The pursuit below waits: a side may leave meanwhile.
  std::vector<engine::Handle<QVBattlePlayerEntity>> others;
  for (QVBattlePlayerEntity* other : m_model->GetPlayerEntityList()) others.emplace_back(other);
  for (const engine::Handle<QVBattlePlayerEntity>& other : others) {
    if (!other) continue;
    const engine::Handle<QVCharacterEntity> opponent(ActiveOf(other.Get()));
    if (!opponent || opponent->GetCampType() == camp) continue;
    if (m_model->IsAllAttackersEntityActed()) StopCoroutine(kTurnLoop);
    // With nobody to withdraw there is nothing to pursue, so only the kind of change is noted.
    if (!outgoing) {
      QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_WAVE_END);
      continue;
    }
    QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_BATTLE_ING);
    QVBattlePlayerEntity* chaserSide = opponent->GetPlayerEntity();
    const auto& skill = opponent->GetCurrUseSkillInfo();
    if (skill && skill->m_id == kPursuit && chaserSide && !chaserSide->m_hadDoThisAction) {
      // Pursuit strikes the creature walking away, before it goes.
      outgoing->SetIsPursuited(true);
      chaserSide->m_hadDoThisAction = true;
      // While this is set, the queue player will not start the same action again when the chaser's
      // side reaches the head.
      chaserSide->m_isProcessingAction = true;
      opponent->DoBattleAction();
      // The lambda may hold a reference because the handle lives in the suspended routine. A
      // chaser that has gone ends the wait too.
      co_await engine::WaitUntil([&opponent] {
        const QVCharacterEntity* c = opponent.Get();
        return !c || c->GetBattleState() == QVEntityBattleState::E_IDLE || c->IsPrepareToAttack();
      });
    }
  }
  if (!incoming) co_return;
  if (outgoing) {
    if (!outgoing->IsDead()) {
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_006", outgoing->MarkupName()),
                                  outgoing.Get());
      const std::int64_t cardId = outgoing->m_cardInfo ? outgoing->m_cardInfo->id : 0;
      Messenger::Broadcast<std::int64_t, std::int32_t>(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, cardId, kSlotNormal);
      if (QVBattlePlayerEntity* side = outgoing->GetPlayerEntity(); side && side->GetCurrWavePool())
        side->GetCurrWavePool()->m_state = QVBattleWavesPool::State::E_IDLE;
      QVCharacteristicMgr::HandleForceTractionCharacteristicProc(incoming.Get());
    } else {
      // A fainted creature gets this extra time before it is hidden: 1.1 + 1.5 + 1.5 seconds make
      // up the 4.1 of such a change.
      co_await engine::WaitForSeconds(1.1f);
    }
    // Fetched again because the wait in the fainted case may have outlasted the creature.
    if (QVCharacterEntity* out = outgoing.Get()) {
      out->Hide(true);
      out->gameObject()->SetActive(false);
      if (QVBattlePlayerEntity* side = out->GetPlayerEntity()) side->RemoveEntity(out);
      out->DoActionBeChange();
    }
    co_await engine::WaitForSeconds(1.5f);
    if (!incoming) co_return;
    if (QVCharacterEntity* out = outgoing.Get()) {
      // Comes before the removal in the next line, so the hand-over to the incoming creature still
      // finds the buffers that are about to go.
      out->ChangePetHandleBuff(incoming.Get(), m_model->GetFightingEnemyList(out->GetBattleIndex(), true));
      out->RemoveAllLimitBuffers();
    }
  }
  const engine::Handle<QVBattlePlayerEntity> side(incoming->GetPlayerEntity());
  // The creature is shown only if its pool could be made the current one; it is activated in
  // either case.
  if (side && side->SetCurrWavePool(incoming.Get())) ShowWaveEntity(side->GetCurrWavePool());
  incoming->gameObject()->SetActive(true);
  co_await engine::WaitForSeconds(1.5f);
  if (!incoming) co_return;
  if (side) side->m_isChangeFinished = true;
  // Takes back the kind of change set in the loop above, now that the entrance has been shown.
  QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_NONE);
  if (!incoming->IsDead() && camp == CampType::E_ENEMY)
    Messenger::Broadcast<QVCharacterEntity*>(QVMacro::BATTLE_CHANGE_CHARACTER_FIN, incoming.Get());
  // The entrance may set off effects of its own. The side keeps its place at the head until the
  // creature has settled, so no other action cuts in.
  co_await engine::WaitUntil([&incoming] {
    const QVCharacterEntity* c = incoming.Get();
    return !c || c->IsDead() || c->GetBattleState() == QVEntityBattleState::E_IDLE || c->IsPrepareToAttack();
  });
  if (!incoming) co_return;
  // Lets the queue move on. Until here the side at the head held back every later action.
  if (side) m_model->RemoveAttackerQueueByEntity(side.Get());
  if (QVCharacterEntity* out = outgoing.Get()) {
    // Sides still waiting may aim at the creature that left: a skill queued against it is turned
    // to the one that came in. With nobody withdrawn there is no aim to move.
    for (QVBattlePlayerEntity* queued : m_model->GetCharacterQList())
      if (queued->m_currCharacterEntity) queued->m_currCharacterEntity->F_ChangeTarget(out, incoming.Get());
  }
}
