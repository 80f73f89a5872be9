// Real-time PvP rounds: the own side's command goes to the battle server,
// the server relays every side's commands back, and both clients play them
// through the same attack queue from the same seeded generator. A relayed
// command is checked against the battle state before it is recorded; one
// that does not fit is logged and played as a skip, which every client of
// the match decides alike because they all hold the same state.

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_battle_input.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/flow/qv_real_pvp_turn_clock.h"
#include "client/battle/flow/qv_relayed_action_check.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }

using QVNetworkProtocol::ProtocolId;
constexpr std::int32_t kReadyToPlay = static_cast<std::int32_t>(ProtocolId::E_REAL_PVP_READY_TO_PLAY_10012);
constexpr std::int32_t kActionReq = static_cast<std::int32_t>(ProtocolId::E_REAL_PVP_ACTION_REQ_10013);
constexpr std::int32_t kActionList = static_cast<std::int32_t>(ProtocolId::E_REAL_PVP_ACTION_LIST_10014);
constexpr std::int32_t kBattleEnd = static_cast<std::int32_t>(ProtocolId::E_REAL_PVP_BATTLE_END_10021);

// Special skill ids of a command.
constexpr std::int32_t kSwitchAtWaveEnd = -2;
using QVRelayedActionCheck::kAutoOrSwitchInTurn;
using QVRelayedActionCheck::kSkipTurn;
constexpr std::int32_t kContinuousSkillBuff = 10000;
constexpr float kRelayedRunDelay = 0.1f;
constexpr float kTurnEndDelay = 0.5f;
constexpr float kTimeOutCountDown = 10.0f;

void ShowSelfCountDown(bool show) { events::Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, show); }
void ShowOpponentCountDown(bool show) {
  events::Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, show);
}
void HideSkillPanel() { events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL); }
void ResetCountDown() {
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_RESET_COUNT_DOWN,
                                             static_cast<std::int32_t>(kTimeOutCountDown));
}

// The first creature of the pool, or none.
QVCharacterEntity* FirstOf(const QVBattleWavesPool* pool) {
  return pool && !pool->m_characterList.empty() ? pool->m_characterList.front() : nullptr;
}

}  // namespace

// The one-to-one battle's part of the battle's input: the acting creature is
// the one fighting at the seat, an own command goes out on the real-time
// channel, and the relayed commands of a round are gathered to run it.
class QVBattleEntityManager::RealPvpInput final : public QVBattleInputHost {
 public:
  explicit RealPvpInput(QVBattleEntityManager& battle) : m_battle(battle) {}

  QVCharacterEntity* ActingCreature(QVBattlePlayerEntity* side) const override {
    return m_battle.FindFightingEntityByBattleIndex(side->GetBattleIndex());
  }
  QVCharacterEntity* TeamCreature(QVBattlePlayerEntity* side, std::int64_t cardId) const override {
    return m_battle.FindEntityBySerId(side->GetCampType(), cardId);
  }
  // Any command of a seat of the battle but a switch, even one then dropped,
  // makes the round one of skills.
  void Opened(QVBattlePlayerEntity*, const QVBattleDecision& decision) override {
    if (decision.Kind() != QVDecisionKind::kSwitch) allSwitches = false;
  }
  void Record(QVBattlePlayerEntity* side, const QVBattleDecision& decision, QVCharacterEntity* actor,
              QVCharacterEntity* incoming) override {
    // A turn end closes the round's relay: nothing is recorded for it.
    if (decision.actionType == static_cast<std::int32_t>(QVBattleActionType::TURN_END)) {
      turnEnded = true;
      return;
    }
    m_battle.RecordRelayedCommand(side, static_cast<QVBattleActionType>(decision.actionType), decision.skillId,
                                  actor, incoming);
    commanded.push_back(side);
  }
  void Send(QVBattlePlayerEntity* side, const QVBattleDecision&) override { m_battle.RealPvpActionReq(side); }

  bool turnEnded = false;
  bool allSwitches = true;
  std::vector<QVBattlePlayerEntity*> commanded;

 private:
  QVBattleEntityManager& m_battle;
};

bool QVBattleEntityManager::CreateRealPvpRandom(const protocol::PVPMatchResultSC& reply) {
  if (reply.code != 0) return false;
  QVGameUtils::CreateGameRandom(reply.randomSeed);
  return true;
}

void QVBattleEntityManager::SubscribeRealPvp(bool on) {
  using events::Messenger;
  if (on) {
    Messenger::AddListener(QVMacro::TCPLC_NETWORK_CMD, this, &QVBattleEntityManager::TcpLcNetworkProc);
    Messenger::AddListener(QVMacro::RTP_OP_TIME_OUT, this, &QVBattleEntityManager::OnRealPvpTimeOut);
    // The turn's time limit, whose time-out sends the default command.
    if (Store().IsRealPvp() && !gameObject()->GetComponent<QVRealPvpTurnClock>())
      gameObject()->AddComponent<QVRealPvpTurnClock>();
  } else {
    Messenger::RemoveListener(QVMacro::TCPLC_NETWORK_CMD, this, &QVBattleEntityManager::TcpLcNetworkProc);
    Messenger::RemoveListener(QVMacro::RTP_OP_TIME_OUT, this, &QVBattleEntityManager::OnRealPvpTimeOut);
  }
}

// ---- the channel ----

void QVBattleEntityManager::SendRealPvpReady() { QVNetworkProtocol::TcpLcMgr::SendCmdWaitingRequest(kReadyToPlay, 1); }

void QVBattleEntityManager::TcpLcNetworkProc(QVNetworkProtocol::MsgNode msgCntx) {
  if (msgCntx.msgType == kReadyToPlay) {
    if (msgCntx.retCode != 0) {
      QVPopupWindow::ShowPopupWindow("ready to play has a error, code=" + std::to_string(msgCntx.retCode));
      return;
    }
    m_isRealPvpReady = true;
  } else if (msgCntx.msgType == kActionList) {
    protocol::PVPRoundActionsSC reply;
    if (!QVNetworkProtocol::QVProtocol::PBDeserialize(reply, msgCntx.msg)) {
      engine::Debug::LogError("Real-time round script could not be read; ignored");
      return;
    }
    RealPvpUpdateAttackersAction(reply);
  } else if (msgCntx.msgType == kBattleEnd) {
    RealPvpEndedByServer(msgCntx);
  }
}

// The battle server ends a one-to-one battle its other player has left: the
// player still in it has won. Once the battle has ended here, a 10021 is
// the answer to this client's own report.
void QVBattleEntityManager::RealPvpEndedByServer(const QVNetworkProtocol::MsgNode& msgCntx) {
  if (Store().GetCurrInstanceType() != QVInstanceType::E_REAL_PVP || m_isBattleEnded ||
      QVBattleDataMgr::GetBattleFinished())
    return;
  protocol::PVPBattleEndCS end;
  if (!QVNetworkProtocol::QVProtocol::PBDeserialize(end, msgCntx.msg)) {
    engine::Debug::LogError("Real-time battle end from the server could not be read; taken as a win");
    end.result = 1;
  }
  const bool won = end.result != 2;
  PreForceBattleEnd(won, won ? uikit::Localization::Get("REAL_PVP_OP_QUIT") : std::string());
}

// ---- the own commands ----

std::vector<protocol::PVPRoundState> QVBattleEntityManager::GetRealPvpEntitiesStateByCamp(CampType camp) const {
  std::vector<protocol::PVPRoundState> states;
  const EntityList team = camp == CampType::E_PLAYER ? GetHeroesList() : Store().GetEnemyList();
  for (const QVCharacterEntity* creature : team) {
    if (!creature) continue;
    states.push_back(QVRelayedActionCheck::RoundStateOf(*creature));
  }
  return states;
}

void QVBattleEntityManager::RealPvpDoActionReq(QVBattlePlayerEntity* playerEntity) {
  if (!playerEntity) return;
  RealPvpInput input(*this);
  QVBattleInput::ApplyDecision(QVBattleInput::OwnDecision(*playerEntity), input);
}

void QVBattleEntityManager::RealPvpActionReq(QVBattlePlayerEntity* playerEntity) {
  protocol::PVPActionCS cmd;
  cmd.type = static_cast<std::int32_t>(playerEntity->m_battleActionType);
  cmd.skillId = playerEntity->m_currUseSkillId;
  if (const QVCharacterEntity* in = playerEntity->m_changeCharacterEntity) {
    if (in->m_cardInfo) cmd.cardId = in->m_cardInfo->id;
    cmd.targetBattleIndex = in->m_standPos;
  }
  cmd.selfState = GetRealPvpEntitiesStateByCamp(CampType::E_PLAYER);
  cmd.targetState = GetRealPvpEntitiesStateByCamp(CampType::E_ENEMY);
  if (playerEntity->m_battleActionType == QVBattleActionType::TURN_END) m_isRealPvpTurnEndSent = true;
  else m_isRealPvpCmdSent = true;
  engine::Debug::Trace(fmt::format("Real-time command sent: type {} skill {} card {}", cmd.type, cmd.skillId, cmd.cardId));
  QVNetworkProtocol::TcpLcMgr::SendCmdWaitingRequest(kActionReq, cmd);
}

void QVBattleEntityManager::RealPvpDoActionReq(QVCharacterEntity* entity) {
  if (entity) RealPvpDoActionReq(entity->GetPlayerEntity());
}

void QVBattleEntityManager::RealPvpDoTurnEndReq() {
  for (QVBattlePlayerEntity* side : Store().GetPlayerEntityList()) {
    if (!side || side->GetCampType() != CampType::E_PLAYER) continue;
    m_isRealPvpTurnEndMsgBack = false;
    side->SetBattleCmdInfo(QVBattleActionType::TURN_END, 0, nullptr, nullptr);
    RealPvpDoActionReq(side);
    return;
  }
  engine::Debug::LogError("RealPvpDoTurnEndReq: the player has no side; no turn end sent");
}

void QVBattleEntityManager::RealPvpOpTimeOutProc() {
  HideSkillPanel();
  if (m_changeVXQueryFlag) {
    ChangeVXQueryCancel(nullptr);
    QVQueryWindow::HideWindowProc();
    return;
  }
  QVCharacterEntity* hero = m_staCurrHeroEntity;
  if (!hero) return;
  // The opponent's time ran out after the own command went: a second
  // command would replace the player's choice or count for the next round.
  if (m_isRealPvpCmdSent) {
    engine::Debug::Trace("Real-time time-out: the own command of this round is already sent");
    return;
  }
  hero->SelectSkillByAuto(m_staCurrEnemyEntity);
  RealPvpDoActionReq(hero->GetPlayerEntity());
  ShowSelfCountDown(false);
}

// ---- the relayed commands ----

QVCharacterEntity* QVBattleEntityManager::FindFightingEntityByBattleIndex(std::int32_t battleIndex) const {
  for (QVCharacterEntity* c : {m_staCurrEnemyEntity, m_staCurrHeroEntity}) {
    if (c && !c->IsDead() && c->m_standPos == battleIndex) return c;
  }
  return nullptr;
}

QVCharacterEntity* QVBattleEntityManager::FindEntityBySerId(CampType camp, std::int64_t id) const {
  QVBattlePlayerEntity* side = camp == CampType::E_ENEMY ? EnemySide() : HeroSide();
  return side ? side->FindCreatureByCard(id) : nullptr;
}

void QVBattleEntityManager::RealPvpUpdateAttackersAction(const protocol::PVPRoundActionsSC& reply) {
  for (const protocol::PVPAction& action : reply.actions)
    engine::Debug::Trace(fmt::format("Real-time command relayed: seat {} type {} skill {} card {}", action.actionBattleIndex,
                                   action.type, action.skillId, action.cardId));
  const bool turnEndFirst = !reply.actions.empty() &&
                            reply.actions.front().type == static_cast<std::int32_t>(QVBattleActionType::TURN_END);
  // Each relay answers what this client has sent: the round's commands its
  // command, the turn end its turn end. Anything else is a repeat or stale,
  // and playing it would put this client a round ahead of the other.
  if (turnEndFirst ? !m_isRealPvpTurnEndSent : m_isRealPvpRoundRelayed) {
    engine::Debug::LogError(turnEndFirst ? "Relayed turn end without an own turn end outstanding; ignored"
                                         : "Relayed round while the last one is still being played; ignored");
    return;
  }
  ShowSelfCountDown(false);
  ShowOpponentCountDown(false);
  RealPvpInput input(*this);
  for (const protocol::PVPAction& action : reply.actions) {
    // A turn-end relay carries the turn ends alone; a dropped one makes way
    // for the next.
    if (turnEndFirst && action.type != static_cast<std::int32_t>(QVBattleActionType::TURN_END)) continue;
    QVBattleInput::ApplyDecision(QVBattleInput::Decision(QVDecisionSource::kRelayed, action.actionBattleIndex,
                                                         action.type, action.skillId, action.cardId),
                                 input);
    if (input.turnEnded) {
      m_isRealPvpTurnEndSent = false;
      m_isRealPvpRoundRelayed = false;
      RealPvpTurnEndMsgBack();
      return;
    }
  }
  // A turn-end relay whose turn ends all fell out is no round to play.
  if (turnEndFirst) {
    engine::Debug::LogError("Relayed turn end names no side of the battle; ignored");
    return;
  }
  const bool allSwitches = input.allSwitches;
  const std::vector<QVBattlePlayerEntity*>& commanded = input.commanded;
  // A seat the relay leaves out does nothing this round: it declines a
  // switch round and skips a turn, rather than play its last command again.
  for (QVBattlePlayerEntity* side : Store().GetPlayerEntityList()) {
    if (!side || std::find(commanded.begin(), commanded.end(), side) != commanded.end()) continue;
    engine::Debug::LogError(fmt::format("The relayed round has no command of seat {}; it does nothing",
                                        side->GetBattleIndex()));
    if (allSwitches) {
      RecordRelayedCommand(side, QVBattleActionType::CHANGE_VX, kSwitchAtWaveEnd, nullptr, nullptr);
    } else {
      RecordRelayedCommand(side, QVBattleActionType::USE_SKILL, kSkipTurn,
                           FindFightingEntityByBattleIndex(side->GetBattleIndex()), nullptr);
    }
  }
  m_isRealPvpCmdSent = false;
  m_isRealPvpRoundRelayed = true;
  // The turn end relayed before this round was the one its choice answered.
  // Left set, a wave-end watcher that sees a faint during the round would
  // take it for the round's own turn end and run ahead of the other client.
  m_isRealPvpTurnEndMsgBack = false;
  StopCoroutine("CheckIfRealPvpChangeCharacterFin");
  StopCoroutine("DelayedRealPvpRunAttackQueue");
  if (allSwitches) {
    RealPvpRunAttackQueue();
    StartCoroutine("CheckIfRealPvpChangeCharacterFin", CheckIfRealPvpChangeCharacterFin());
  } else {
    Store().TurnStartProc();
    StartCoroutine("DelayedRealPvpRunAttackQueue", DelayedRealPvpRunAttackQueue());
  }
}

void QVBattleEntityManager::RecordRelayedCommand(QVBattlePlayerEntity* side, QVBattleActionType type,
                                                 std::int32_t skillId, QVCharacterEntity* actor,
                                                 QVCharacterEntity* in) {
  side->SetBattleCmdInfo(type, skillId, actor, in);
  // A skip travels as -999; the runner drops a creature that skips. A real
  // choice clears a skip left from an earlier turn.
  if (actor && type == QVBattleActionType::USE_SKILL) actor->SetSkipThisTurn(skillId == kSkipTurn);
}

engine::Routine QVBattleEntityManager::DelayedRealPvpRunAttackQueue() {
  co_await engine::WaitForSeconds(kRelayedRunDelay);
  RealPvpRunAttackQueue();
}

void QVBattleEntityManager::RealPvpTurnEndMsgBack() {
  m_isRealPvpTurnEndMsgBack = true;
  QVCharacterEntity* hero = HeroEntityList().empty() ? nullptr : m_staCurrHeroEntity;
  if (!hero && !HeroEntityList().empty()) hero = HeroEntityList().front();
  // At a wave's end the watcher restarts the turn loop, which asks for the
  // choice: asking here too would send a second command for the same turn,
  // which the server plays as the next turn's.
  if (hero && !m_isWaitingNextWave) {
    if (!hero->IsExistStiffBuffType()) {
      events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL);
      ShowSelfCountDown(true);
      // Auto play answers at once what the time-out would answer later.
      QVCharacterEntity* foe = m_staCurrEnemyEntity;
      if (QVBattleDataMgr::GetIsAutoPlay() && !m_isWaitingNextWave && !hero->IsDead() && foe && !foe->IsDead() &&
          !EnemyEntityList().empty()) {
        HideSkillPanel();
        hero->SelectSkillByAuto(m_staCurrEnemyEntity);
        RealPvpDoActionReq(hero->GetPlayerEntity());
        ShowSelfCountDown(false);
      }
    } else if (EnemyEntityList().empty()) {
      ResetCountDown();
    } else {
      ResetCountDown();
      ShowOpponentCountDown(true);
      StopTurnManager();
      const bool selected = hero->SelectSkillByBuff();
      const std::int32_t skillId =
          selected && hero->GetSelectedSkillInfo() ? hero->GetSelectedSkillInfo()->m_id : kAutoOrSwitchInTurn;
      if (QVBattlePlayerEntity* side = hero->GetPlayerEntity()) {
        side->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, skillId, hero, nullptr);
        RealPvpDoActionReq(side);
      }
    }
  }
  // A watcher that has taken the wave's turn end waits for this one itself.
  if (!(m_isWaitingNextWave && m_isNextWave)) StartRealPvpWaveEndRoutine();
}

void QVBattleEntityManager::RealPvpRunAttackQueue() {
  Store().SortAttacksQueue();
  StartAttackQManager();
}

bool QVBattleEntityManager::AllSidesChangeFinished() const {
  for (QVBattlePlayerEntity* side : Store().GetPlayerEntityList())
    if (side && !side->m_isChangeFinished) return false;
  return true;
}

engine::Routine QVBattleEntityManager::RealPvpTurnEndProc() {
  co_await engine::WaitForSeconds(kTurnEndDelay);
  co_await engine::WaitUntil([this] { return AllSidesChangeFinished(); });
  RealPvpDoTurnEndReq();
}

engine::Routine QVBattleEntityManager::CheckIfRealPvpChangeCharacterFin() {
  co_await engine::WaitUntil([this] { return AllSidesChangeFinished(); });
  RealPvpDoTurnEndReq();
}

// ---- the wave end ----

void QVBattleEntityManager::StartRealPvpWaveEndRoutine() {
  StopRealPvpWaveEndRoutine();
  StartCoroutine("RealPvpWaveEnd", RealPvpCheckIfWaveEnd());
}

engine::Routine QVBattleEntityManager::RealPvpCheckIfWaveEnd() {
  QVBattleDataMgr& store = Store();
  bool heroWaveDead = false;
  bool enemyWaveDead = false;
  bool gameOver = false;
  bool lost = false;
  for (;;) {
    if (QVBattleDataMgr::GetBattleStarted() && QVBattleDataMgr::GetChangeVXType() == ChangeVxType::E_NONE) {
      if (EnemyEntityList().empty() && !enemyWaveDead) {
        enemyWaveDead = true;
        if (EnemySide() && EnemySide()->GetCurrWavePool())
          EnemySide()->GetCurrWavePool()->m_state = QVBattleWavesPool::State::E_ALL_DEAD;
      }
      if (HeroEntityList().empty() && !heroWaveDead) {
        heroWaveDead = true;
        QVBattleWavesPool* pool = HeroSide() ? HeroSide()->GetCurrWavePool() : nullptr;
        // The watcher restarts at every turn end: a wave is counted once.
        if (!pool || pool->m_state != QVBattleWavesPool::State::E_ALL_DEAD) ++m_playerEntityDeadCount;
        if (pool) pool->m_state = QVBattleWavesPool::State::E_ALL_DEAD;
      }
      if (heroWaveDead || enemyWaveDead) break;
    }
    co_await engine::NextFrame();
  }
  m_isWaitingNextWave = true;
  StopTurnManager();
  HideSkillPanel();

  co_await engine::WaitUntil([this] { return m_isRealPvpTurnEndMsgBack; });
  m_isRealPvpTurnEndMsgBack = false;
  m_isNextWave = true;
  store.BrocastMsgToHeroes(0, static_cast<std::int32_t>(QVBattleMsgID::E_BT_CURR_WAVE_CLEAR));

  co_await engine::WaitUntil([&store] { return store.AllHeroAreIdle() && store.AllEnemyAreIdle(); });
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_WAVE_CLEAR, m_currWaveIndex - 1);
  if (heroWaveDead && !FindUsableWavePool(CampType::E_PLAYER)) {
    gameOver = true;
    lost = true;
  }
  // Checked second: both last creatures fainting together is a win.
  if (enemyWaveDead && GetLeftEntityAmountByCamp(CampType::E_ENEMY) < 1) {
    gameOver = true;
    lost = false;
  }

  if (gameOver) {
    QVBattleDataMgr::SetBattleStarted(false);
    store.ClearAttackerQueue();
    events::Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_FINISHED, lost);
    events::Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI, true, true);
    QVBattleDataMgr::SetBattleFinished(true);
    store.BrocastMsgToHeroes(0, static_cast<std::int32_t>(QVBattleMsgID::E_BT_BATTLE_END), lost);
    events::Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI, true, false);
    HideSkillPanel();
    if (!lost) {
      const QVInstanceType kind = store.GetCurrInstanceType();
      if (kind == QVInstanceType::E_TYPE_NORMAL) QVSoundMgr::PlayBgMsc("field_victory", false);
      else if (kind == QVInstanceType::E_TYPE_NPC) QVSoundMgr::PlayBgMsc("npc_victory", false);
    }
    BattleEndProc(lost);
    co_return;
  }

  co_await engine::WaitUntil([&store] { return store.AllHeroAreIdle() && store.AllEnemyAreIdle(); });
  const std::int32_t left = GetLeftEntityAmountByCamp(CampType::E_PLAYER);
  const bool autoPlay = QVBattleDataMgr::GetIsAutoPlay();
  QVCharacterEntity* hero = m_staCurrHeroEntity;
  if (heroWaveDead && left >= 2) {
    if (!m_changeVXQueryFlag) {
      m_changeVXQueryFlag = true;
      // Auto play takes the first usable creature, as the time-out does.
      if (autoPlay) ChangeVXQueryCancel(nullptr);
      else OpenCharacterChangeWindow();
      if (m_changeVXQueryFlag) ShowSelfCountDown(true);
    }
    co_await engine::WaitUntil([this] { return !m_changeVXQueryFlag; });
  } else if (heroWaveDead) {
    QVCharacterEntity* first = FirstOf(FindUsableWavePool(CampType::E_PLAYER));
    QVBattlePlayerEntity* side = first ? first->GetPlayerEntity() : HeroSide();
    if (side) {
      side->SetBattleCmdInfo(QVBattleActionType::CHANGE_VX, kSwitchAtWaveEnd, nullptr, first);
      RealPvpDoActionReq(side);
    }
    ShowSelfCountDown(false);
  } else if (left >= 2 && hero && !hero->IsExistBuffer(kContinuousSkillBuff) && !autoPlay) {
    m_changeVXQueryFlag = true;
    // The question can outlive the battle (a dropped channel closes the scene).
    engine::Handle<QVBattleEntityManager> self = this;
    QVQueryWindow::ShowQueryWindow(
        uikit::Localization::Get("TIP"), uikit::Localization::Get("BATTLE_TIP_IF_CHANGE_VX"), "", "",
        [self] {
          if (QVBattleEntityManager* manager = self.Get()) manager->OpenCharacterChangeWindow();
        },
        [self] {
          if (QVBattleEntityManager* manager = self.Get()) manager->ChangeVXQueryCancelWithEmpty();
        });
    ShowSelfCountDown(true);
    co_await engine::WaitUntil([this] { return !m_changeVXQueryFlag; });
  } else {
    // The switch is declined (auto play always declines).
    QVBattlePlayerEntity* side = hero ? hero->GetPlayerEntity() : HeroSide();
    if (side) {
      side->SetBattleCmdInfo(QVBattleActionType::CHANGE_VX, kSwitchAtWaveEnd, nullptr, nullptr);
      RealPvpDoActionReq(side);
    }
    ShowSelfCountDown(false);
  }

  co_await engine::WaitUntil([this, &store] {
    return !HeroEntityList().empty() && !EnemyEntityList().empty() && store.AllHeroAreIdle() &&
           store.AllEnemyAreIdle();
  });
  co_await engine::WaitUntil([this] { return m_isRealPvpTurnEndMsgBack; });
  events::Messenger::Broadcast<std::int32_t, std::int32_t>(QVMacro::CST_UPDATE_WAVE_COUNT, m_currWaveIndex,
                                                           static_cast<std::int32_t>(m_waveInfoList.size()));
  m_isWaitingNextWave = false;
  store.ClearAttackerQueue();
  StopAllBattleRoutines();
  StartCheckWaveEndRoutine();
  StartCombatCheck();
  StartTurnManager();
}
