// Leaving a battle by the escape button: by battle kind a roll, a forfeit or
// leaving the real-time channel; and the manager's side of a catch, which
// hands the game server's verdict to the wild creature.

#include <cmath>
#include <limits>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/core/qv_macro.h"
#include "client/protocol/codec.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }

using T = QVInstanceType;
using BT = QVCharacterBuffer;

// Equal to the delay before the outcome runs, so the lock lasts from the roll until DoEscapeSucc
// or DoEscapeFailed is due. Change the two together.
constexpr float kEscapeLockSeconds = 1.5f;
constexpr float kEscapeResultDelay = 1.5f;

void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

// Kinds where the escape button gives the battle up.
bool IsForfeitKind(T kind) {
  // Real-time and union battles are handled before this is asked. Kinds that fall to the default,
  // such as a normal level or a plunder, go on to the roll.
  switch (kind) {
    case T::E_TYPE_NPC:
    case T::E_PVP:
    case T::E_TYPE_MYTHICAL:
    case T::E_TYPE_GUILD:
    case T::E_CHAMPION:
    case T::E_DAY_BOSS:
    case T::E_GOLD:
    case T::E_EXP:
    case T::E_GUILD_BOSS:
    case T::E_MINE_FIGHT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// With equal speeds the speed part is 128, so attempt 1 gives x = 158 and succeeds for about 62%
// of the values of r. Attempt 4 gives 248, and attempt 5 gives 278, which can't fail.
bool QVBattleEntityManager::EscapeRollSucceeds(std::int32_t escapeTime, std::int32_t heroSpeed,
                                               std::int32_t enemySpeed, float r) {
  const float speedPart = enemySpeed == 0 ? std::numeric_limits<float>::infinity()
                                          : static_cast<float>(heroSpeed) * 128.0f / static_cast<float>(enemySpeed);
  const float x = static_cast<float>(escapeTime) * 30.0f + speedPart;
  // The first test makes x = 255 certain: r may be exactly 255, and r < x alone would then fail.
  return x >= 255.0f || r < x;
}

// Fairy Lock used this turn (or in the turn before, while its queue still
// runs) by anyone on the field keeps everyone in a wild battle.
bool QVBattleEntityManager::EscapeBlockedOnField(QVCharacterEntity* hero) const {
  // This effect on the player's creature blocks by itself, whatever skills were used on the field.
  if (hero && hero->IsExistBuffer(BT::CantEscape)) return true;
  const std::int32_t turn = QVBattleDataMgr::m_staTurnCount;
  const bool queueRunning = !Store().IsCharacterQueueEmpty();
  for (QVCharacterEntity* creature : Store().GetFightingEntityList()) {
    // Only the latest skill of each creature counts, so using another one afterwards lifts the
    // block. The empty check also protects the back() below.
    if (!creature || creature->UsedSkillList().empty()) continue;
    const QVCharacterEntity::UsedSkill& last = creature->UsedSkillList().back();
    if (last.UseSkillId != QVSkillInfo::FairyLock) continue;
    // Used in turn 5, it blocks throughout turn 5, and in turn 6 only until the attack queue is
    // empty.
    if (last.Round == turn || (queueRunning && last.Round == turn - 1)) return true;
  }
  return false;
}

// The order of the checks matters: kinds that simply leave come first, so auto play and the
// selecting flag don't hold them back. Forfeits come after those two checks, and only what remains
// rolls.
void QVBattleEntityManager::PreDoEscape(std::int32_t escapeTime) {
  QVBattleDataMgr& store = Store();
  const T kind = store.GetCurrInstanceType();
  // The kind is trusted only together with an instance record. Without one the battle counts as
  // wild further down, whatever the kind says.
  const bool hasInstance = store.m_currInstanceInfo.has_value();
  if (hasInstance && (kind == T::E_REAL_PVP || kind == T::E_FairBattle)) {
    if (!QVBattleDataMgr::GetBattleStarted()) {
      Popup("BATTLE_TIP_019");
      return;
    }
    // Leaving is a forfeit the battle server counts once the channel drops.
    // A closed channel sends no notice, so the scene closes here for every
    // match, not only a private one: otherwise nothing ever ends it.
    QVNetworkProtocol::TcpLcMgr::CloseNetwork();
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
    return;
  }
  if (hasInstance && kind == T::E_UNION_PVE) {
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
    return;
  }
  if (QVBattleDataMgr::GetIsAutoPlay()) {
    Popup("BATTLE_TIP_006");
    return;
  }
  QVCharacterEntity* enemy = m_staCurrEnemyEntity;
  if (!m_isInSelectingSkill || (enemy && enemy->GetBattleState() == QVEntityBattleState::E_BE_CATCHING)) {
    Popup("BATTLE_TIP_007");
    return;
  }
  if (hasInstance && IsForfeitKind(kind)) {
    DoBattleFailed();
    return;
  }
  // Set by an earlier success whose delayed report may still be pending; a second roll must not
  // follow it.
  if (store.m_isEscapeBattle) return;
  // Spends the choice at once, so a second press during the delay gets the tip above instead of
  // another roll.
  m_isInSelectingSkill = false;
  // A request of 0 in a new battle rolls as attempt 1 and stores 2. A request of 4 rolls as 4 and
  // stores 5, so an explicit number also moves the battle's own count.
  if (escapeTime <= 0) escapeTime = m_escapeTime;
  m_escapeTime = escapeTime + 1;

  QVCharacterEntity* hero = m_staCurrHeroEntity;
  const std::int32_t heroSpeed = hero ? hero->GetSpeed() : 0;
  // A missing enemy counts as speed 0, which makes the speed part infinite and the roll a sure
  // success.
  const std::int32_t enemySpeed = enemy ? enemy->GetSpeed() : 0;
  // The engine's random in the rules is the battle's pick stream: the rule
  // stream is left alone.
  const float r = QVGameUtils::PickValue() * 255.0f;
  bool success = EscapeRollSucceeds(escapeTime, heroSpeed, enemySpeed, r);
  // Later rules override earlier ones: Ingrain turns success into failure, the escape item turns
  // that back into success, and the field block below beats even the item, but only in a wild
  // battle.
  if (hero) {
    if (hero->IsExistBuffer(BT::Ingrain)) success = false;
    if (hero->GetEquipmentType() == QVItem::E_ESCAPE_MUST_SUCC) success = true;
  }
  const bool wild = !hasInstance || kind == T::E_TYPE_NORMAL;
  if (wild && EscapeBlockedOnField(hero)) success = false;
  engine::Debug::Trace("Escape attempt " + std::to_string(escapeTime) + (success ? " succeeded" : " failed"));

  QVLockScreenWindow::Create(kEscapeLockSeconds);
  // The lines name the player's creature as the server gave it, shown as written.
  const std::string heroName = hero ? hero->MarkupName() : std::string();
  if (success) {
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_027", heroName), nullptr);
    // Stops the turn loop, the attack queue and the wave watcher now rather than after the delay,
    // so none of them can act or end the battle while the message shows.
    StopAllBattleRoutines();
    store.m_isEscapeBattle = true;
    CancelInvoke("DoEscapeSucc");
    Invoke("DoEscapeSucc", &QVBattleEntityManager::DoEscapeSucc, kEscapeResultDelay);
  } else {
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_028", heroName), nullptr);
    CancelInvoke("DoEscapeFailed");
    Invoke("DoEscapeFailed", &QVBattleEntityManager::DoEscapeFailed, kEscapeResultDelay);
  }
}

void QVBattleEntityManager::DoEscapeSucc() {
  // Repeats what PreDoEscape did before the delay, so a direct call also leaves the battle halted
  // and marked as escaped.
  StopAllBattleRoutines();
  Store().m_isEscapeBattle = true;
  ReportInterruptedBattle();
}

void QVBattleEntityManager::ReportInterruptedBattle() {
  using QVNetworkProtocol::ProtocolId;
  const QVInstanceType kind = Store().GetCurrInstanceType();
  if (Store().m_currInstanceInfo && kind == QVInstanceType::E_TYPE_DRAGON_CORRIDOR) {
    events::Messenger::Broadcast<int>(QVMacro::CST_ACTIVITYMGR_DATA, 103);
    return;
  }
  if (Store().m_currInstanceInfo && kind == QVInstanceType::E_PLUNDER) {
    protocol::EndPlunderCS msg;
    msg.isWin = false;
    QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(static_cast<std::int32_t>(ProtocolId::E_END_PLUNDER_1624), msg);
    return;
  }
  if (Store().m_currInstanceInfo && kind == QVInstanceType::E_PVP) {
    protocol::EndChallengeCS msg;
    msg.isWin = false;
    SetAllCardInfoForStorage(msg);
    QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(static_cast<std::int32_t>(ProtocolId::E_RECHARGE_ARENAS_MSG_1604),
                                                      msg);
    return;
  }
  // The kinds with their own report have returned by now; of the rest, only PvE battles send a
  // level result.
  if (!Store().IsPveCurrInstance()) {
    engine::Debug::Trace("Interrupted battle: nothing to report for this kind");
    return;
  }
  protocol::PassLevelCS msg;
  msg.remainCardNum = -1;
  msg.useTime = 0;
  msg.roundCount = QVBattleDataMgr::m_staTurnCount;
  SetAllCardInfoForStorage(msg);
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(
      static_cast<std::int32_t>(QVNetworkProtocol::ProtocolId::E_BATTLE_RESULT_1203), msg, false);
}

void QVBattleEntityManager::DoEscapeFailed() {
  const EntityList& heroes = HeroEntityList();
  // The side is taken from the first creature on stage; with nobody there, no command is recorded,
  // but the skip below is still set.
  QVBattlePlayerEntity* side = !heroes.empty() && heroes.front() ? heroes.front()->GetPlayerEntity() : nullptr;
  if (side) {
    // Queued attacks of the side go before the empty command is recorded, so the failed attempt
    // costs the player the turn.
    Store().RemoveAttackerQueueByEntity(side);
    side->SetBattleCmdInfo(QVBattleActionType::DO_NOTHING, 0, nullptr, nullptr);
  }
  if (m_staCurrHeroEntity) m_staCurrHeroEntity->SetSkipThisTurn(true);
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL);
}

// ---- catching ----

void QVBattleEntityManager::CatchPetSuccProc(const protocol::CatchPetSC& reply, std::int32_t ballId) {
  // Replies arrive through this static entry and may come after the battle object is gone, hence
  // the check.
  if (m_self) m_self->_CatchPetSuccProc(reply, ballId);
  else engine::Debug::LogError("Catch reply without a battle: ignored");
}

void QVBattleEntityManager::_CatchPetSuccProc(const protocol::CatchPetSC& reply, std::int32_t ballId) {
  QVCharacterEntity* hero = m_staCurrHeroEntity;
  QVCharacterEntity* enemy = m_staCurrEnemyEntity;
  // Checked before the command is recorded, so an ignored reply doesn't use up the player's
  // action.
  if (!enemy) {
    engine::Debug::LogError("Catch reply without a wild creature on the field: ignored");
    return;
  }
  if (hero && hero->GetPlayerEntity())
    hero->GetPlayerEntity()->SetBattleCmdInfo(QVBattleActionType::USE_ITEM, -1, nullptr, nullptr);
  // The verdict isn't examined here: a catch and a miss both go to the creature, after the throw
  // has been recorded as the side's action.
  enemy->ChangeToBeCatchedState(reply, ballId);
}
