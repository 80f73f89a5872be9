#pragma once
// The royal battle's lockstep controller: one side per player of the
// server's teams (own team first, placed on the four corners), ready to the
// real-time server at creation, and on the server's ready reply every client
// seeds the engine random source from the shared generator, speeds the
// battle up and lets the sides enter one after another. Lives on the royal
// battle scene's root. Main thread only.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_battle_wave_info.h"
#include "client/battle/rules/qv_battle_decision.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/scheduler.h"

class QVRoyalPvpEntityMgr : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVRoyalPvpEntityMgr)
  static constexpr float kTimeScale = 1.5f;
  static constexpr float kEntranceSeconds = 2.5f;
  static constexpr std::int64_t kEngineSeedModulus = 65535;

  static constexpr const char* kCharacterLayerName = "CharacterLayer";

  // Lets the royal battle scene's layout name this component and the
  // scene's panels.
  static void RegisterKind();

  // Parent of every side and creature; the scene's "CharacterLayer" child
  // unless set before creation.
  engine::Handle<engine::GameObject> v_characterLayer;

  // Builds every side once; later calls do nothing.
  void F_BattleInit();
  static std::vector<QVBattleWaveInfo> CreateWave(const std::vector<protocol::Card>& cards,
                                                  const std::string& playerName);
  QVBattlePlayerEntity* CreateWavePool(std::vector<QVBattleWaveInfo>& waveInfoList, CampType campType,
                                       std::int32_t battleIndex, std::int32_t posIndex, const std::string& playerName);

  void E_REAL_PVP_READY_TO_PLAY_10012(const protocol::PVPReadySC& ready);
  void DoPrepareProc();
  void ControlInit();
  // The seed the engine random source takes from a generator state.
  static int EngineSeedOf(std::int64_t generatorState) {
    return static_cast<int>(generatorState % kEngineSeedModulus);
  }

  // A round script: every action applied in message order onto the attack
  // queue (an action that does not fit the battle is a skip, alike on every
  // client), departures at the first turn end, then the phase starts.
  // A script that arrives while this client still plays the attack queue
  // waits for the queue's end: the server does not wait for a side that is
  // out, so that side's client may be behind the others. The entrances may
  // be cut short: a new phase plays the rest of them.
  void E_REAL_PVP_ACTION_LIST_10014(const protocol::PVPRoundActionsSC& script);
  // Every action goes through the battle's input (QVBattleInput), which
  // checks it and hands it to the Script* calls below.
  void PlayScript(const protocol::PVPRoundActionsSC& script);
  bool IsQueuePlaying() const { return m_queuePlaying; }
  // The turn the attack queue plays (the battle's count moves on as it starts).
  std::int32_t QueueTurn() const { return m_queueTurn; }
  size_t HeldMessages() const { return m_heldMessages.size(); }
  void ScriptUseSkill(QVBattlePlayerEntity* player, const QVBattleDecision& action, QVCharacterEntity* actor);
  void ScriptChangeVX(QVBattlePlayerEntity* player, const QVBattleDecision& action, QVCharacterEntity* incoming);
  void ScriptTurnEnd(QVBattlePlayerEntity* player, const QVBattleDecision& action, QVCharacterEntity* incoming,
                     const std::vector<std::int32_t>& offLineList);
  // The player's choice: a skill picked on the HUD, then a tapped target.
  void OnManualSkill(QVCharacterEntity* entity);
  void OnSelectTarget(QVCharacterEntity* entity);
  // The operation count-down ran out.
  void OnTimeRoundOver();
  // Ends this client's decision of the phase and sends it.
  void OnOperationRoundOver(QVBattlePlayerEntity* pPlayer, bool isChangeCharacter);
  // Targets of the side's active creature by a skill's target type (1-6).
  void SetGroupSkillTarget(QVBattlePlayerEntity* pPlayerEntity, std::int32_t pSelectType);
  // Completes a command without targets: a random supported skill when none
  // is chosen, and the targets of its type.
  void AutoUseSkill(QVBattlePlayerEntity* side);
  // The active creature of a random other side (engine random, at most 101
  // draws); none when no draw finds one.
  QVCharacterEntity* GetRandomEntity(const QVBattlePlayerEntity* side) const;
  bool IsHaveOperation() const { return m_isHaveOperation; }
  // Decides the own side's action when a status of its creature dictates
  // it (a skip, or a bound skill) and sends it; false leaves the choice to
  // the player.
  bool AutoSelectSkillByBuff(QVBattlePlayerEntity* side);
  // The status part of a side's decision, without sending: a spent
  // substitute goes, a recharge ends in a skip, a bound skill is chosen.
  enum class StatusDecision { kNoCreature, kOpen, kSkip, kBound, kUnbound };
  StatusDecision DecideByStatus(QVBattlePlayerEntity* side);

  // ---- playing a phase ----
  static constexpr const char* kTurnLoop = "TurnManagerUpdate";
  static constexpr const char* kAttackQueue = "AttackQManagerUpdate";
  static constexpr const char* kChangeRoutine = "ChangeCharacter";
  // Starts a phase: entrances, then the queue's play or the next choice.
  void StartRound();
  engine::Routine TurnManagerUpdate();
  engine::Routine AttackQManagerUpdate();
  void HandleUseSkill(QVBattlePlayerEntity* side);
  void HandleChangeVX(QVBattlePlayerEntity* side);
  // The queue is played out: faintings, the end, a replacement or the
  // round's end report.
  void OverRound();
  bool IsRoundOver() const { return m_isRoundOver; }
  const std::vector<protocol::PVPRoundKilled>& RoundKilleds() const { return m_roundKilleds; }

  // ---- creature changes ----
  void OnChangeVX(QVCharacterEntity* entity);
  void OnCharacterDead(QVCharacterEntity* entity);
  void ChangeVXOperation(QVCharacterEntity* dead);
  void ChangeVXQueryConfirmByEntity(QVCharacterEntity* src, QVCharacterEntity* chosen, QVCharacterEntity* batonPass);
  void ChangeVXQueryCancel(QVCharacterEntity* src);
  void OnForceChangeVX(QVCharacterEntity* forced);
  // Plays one change on every client alike: 3.0 s for a creature that is
  // still up, 4.1 s for a fainted one, 1.5 s with nobody to withdraw.
  engine::Routine ChangeCharacter(QVCharacterEntity* outgoing, QVCharacterEntity* incoming);
  bool IsChangeWindowOpen() const { return m_changeWinOpen; }

  // ---- the end ----
  static bool CheckPlayerDead(const QVBattlePlayerEntity* side);
  bool CheckGameOver(QVCharacterEntity* dead) const;
  void GameOver();
  // The own result of a player out while others fight on.
  void SetResultPanel();
  void E_REAL_PVP_BATTLE_RESULT_1905(const protocol::PVPBattleResult2& result);
  void E_REAL_PVP_RANKING_10031(const protocol::PVPBattleScoreRankingsSC& rankings);
  // Held like a script while the queue plays: the server sends it just
  // before the next script.
  void E_REAL_PVP_OFFLINE_10022(const protocol::PVPOfflineSC& notice);
  void OffLinePlayer(std::int32_t battleIndex);
  void OnClockLiveGame();
  bool IsGameOver() const { return m_isGameOver; }

  // Told at every phase start, after the generator state is logged (a
  // headless client checks its lockstep here).
  std::function<void()> v_roundStarted;

  bool IsRoundTimeOut() const { return m_isRoundTimeOut; }
  bool IsRoundOverChangeEntity() const { return m_isRoundOverChangeEntity; }
  const std::vector<std::int32_t>& DepartedSeats() const { return m_departedSeats; }
  bool IsDeparted(std::int32_t battleIndex) const {
    return std::find(m_departedSeats.begin(), m_departedSeats.end(), battleIndex) != m_departedSeats.end();
  }

  std::optional<protocol::PVPPlayer> GetPlayer(std::int32_t battleIndex) const;
  std::vector<QVBattlePlayerEntity*> GetEnterScenePlayerList(QVBattleActionType type) const;
  void ShowWaveEntity(QVBattleWavesPool* pool);
  void OpenPanel();

  QVBattlePlayerEntity* SelfPlayer() const { return m_selfPlayerEntity; }
  bool IsEntering() const { return m_isEntering; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CreateAllWave();
  void ShowSettlement(const std::vector<protocol::PVPBattleResultItem>& items);
  void SendRoundEnd(QVBattleActionType pType);
  // The side's decision, through the battle's input, to the dispatcher.
  void SendDecision(QVBattlePlayerEntity* side, QVBattleActionType pType,
                    const std::vector<protocol::PVPRoundKilled>& roundKills);
  // How the battle's input reaches the royal battle's sides.
  class RoyalInput;
  // Runs a message from the server now, or after the queue in play.
  void RunOrHold(const char* what, std::function<void()> message);
  // The phase has reached a point where it waits for the server.
  void PhaseWaits();
  engine::Routine ReleaseHeld();
  static constexpr const char* kReleaseHeld = "ReleaseHeld";

  QVBattleDataMgr* m_model = nullptr;
  QVBattlePlayerEntity* m_selfPlayerEntity = nullptr;
  static QVCharacterEntity* ActiveOf(const QVBattlePlayerEntity* side);

  bool m_isInited = false;
  std::int32_t TargetTypeOf(const QVCharacterEntity& creature) const;

  bool m_isRoundTimeOut = false;
  bool m_isHaveOperation = false;
  bool m_isRoundOver = false;
  QVCharacterEntity* m_CurrentUseSkillEntity = nullptr;
  std::vector<protocol::PVPRoundKilled> m_roundKilleds;
  std::vector<engine::Handle<QVCharacterEntity>> m_roundDealEntiys;
  engine::Handle<QVBattlePlayerEntity> m_currOperationPlayer;
  bool m_isHaveDealOperation = false;
  bool m_changeWinOpen = false;
  bool m_isGameOver = false;
  bool m_isEntering = false;
  bool m_isRoundOverChangeEntity = false;
  bool m_offlineHandled = false;
  std::vector<std::int32_t> m_departedSeats;
  bool m_queuePlaying = false;
  std::int32_t m_queueTurn = 1;
  std::deque<std::function<void()>> m_heldMessages;
};
