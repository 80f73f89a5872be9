#pragma once
// Runs one battle inside the battle scene: builds both sides and their wave
// pools from the battle description, seeds the battle's random generator,
// brings the first creatures on stage, then drives the battle with three
// routines: the turn loop, the attack-queue runner and the wave-end
// watcher. When a side has no usable wave left it reports the result to
// the game server. Lives on an object of the battle scene and dies with it;
// one battle at a time. Main thread only.
//
// The creatures, sides and pools belong to the battle data store and the
// sides; this component reads their lists in place and never copies them.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_battle_wave_info.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/net/tcp_lc_client.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

class QVBattleEntityManager : public engine::Component {
 public:
  using EntityList = QVCombatantList;
  using PoolList = std::vector<std::unique_ptr<QVBattleWavesPool>>;

  static QVBattleEntityManager* GetInstance() { return m_self; }
  static QVCharacterEntity* GetCurrPlayerEntity() { return m_staCurrHeroEntity; }
  static QVCharacterEntity* GetCurrEnemyEntity() { return m_staCurrEnemyEntity; }
  static QVCharacterEntity* GetCurrOpponentEntity(CampType ownCamp) {
    return ownCamp == CampType::E_PLAYER ? m_staCurrEnemyEntity : m_staCurrHeroEntity;
  }

  // ---- set-up and waves ----
  void StartBattle();
  void BattleStartNow();
  void CreateEnemyWaveInfos();
  // False when a card's species or wave record could not be made (the
  // waves made so far stay).
  bool CreateWaveInfosForPvp(std::span<const protocol::Card> cards);
  void CreateHeroes(QVBattlePlayerEntity* heroSide);
  void CreateHeroWavePool(std::vector<QVBattleWaveInfo>& waveInfos, QVBattlePlayerEntity* heroSide);
  void CreateEnemyPoolList(QVBattlePlayerEntity* enemySide);
  void ShowWaveEnemy(QVBattleWavesPool* pool, bool isWaveEnd = false);
  void ShowWaveEnemy(std::int32_t waveIndex);
  void ShowWaveHero(QVBattleWavesPool* pool);
  void ShowWaveHero(std::int32_t waveIndex);
  void ShowWavePool(QVBattleWavesPool* pool);
  void ShowNextWaveEnemies();
  void HideEntities(const EntityList& selected, bool hide);
  bool IsPvpType() const;
  void SetIsBattleStarted(bool started);
  EntityList GetHeroesList() const;
  void UpdateWavePoolState(QVCharacterEntity* creature);
  std::int32_t GetLeftEntityAmountByCamp(CampType camp) const;
  void DestroyAllEntities();
  void DeInit();

  // ---- turns ----
  void StartTurnManager();
  void StopTurnManager();
  void ClearAttackerQueue();
  void DoManualSkill(QVCharacterEntity* creature);
  void PlayerSkipThisTurn();
  void TurnEndProcess(std::int32_t turn);

  // ---- wave end, battle end and the result ----
  void StartCheckWaveEndRoutine();
  void StopCheckIfWaveEnd();
  void StopAllBattleRoutines();
  void DoBattleFailed();
  void BattleEndProc(bool isLost);
  void SendChampionResultMsg(bool isWin);
  void SendMythicalAnimalResultMsg(bool isWin);
  void SendMineFightBattleResult(bool isWin);
  void SetAllCardInfoForStorage(protocol::PassLevelCS& msg);
  void SetAllCardInfoForStorage(protocol::EndChallengeCS& msg);
  // Writes each creature's HP and skill points into its card in `cards`.
  static void SaveCardInfoForChampion(std::vector<protocol::Card>& cards, const EntityList& creatures);
  std::vector<protocol::UsedItem> GetAllUsedItemList() const;
  std::vector<protocol::UsedItem> GetBerryUsedItemList() const;
  EntityList GetOurAllBattleEntityList() const;
  // The two sides when something other than StartBattle built them (tests, tools).
  void SetSides(QVBattlePlayerEntity* heroSide, QVBattlePlayerEntity* enemySide) {
    m_heroSide = heroSide;
    m_enemySide = enemySide;
  }
  bool IsNextWave() const { return m_isNextWave; }
  void SetIsNextWave(bool value) { m_isNextWave = value; }

  // ---- switching (qv_battle_entity_manager_switch.cpp) ----
  void InCombatChangeVX(QVCharacterEntity* targetEntity);
  // Why the player may not bring `incoming` in now, as the text to show;
  // none when the switch may go ahead. `duringTurn`: the player's own switch
  // for this turn (fainted, already on the field, auto play, the creature on
  // the field may not leave); otherwise a replacement asked for by the battle
  // (on the field, fainted). Unless `checkOnly`, a blocking ability of the
  // leaving creature also locks the screen briefly.
  static std::optional<std::string> SwitchInRefusal(QVCharacterEntity* incoming, bool duringTurn, bool checkOnly);
  // Starts the switch routine; nothing without a creature to bring in.
  void PreChangeCharacter(QVCharacterEntity* oldEntity, QVCharacterEntity* newEntity, bool isForce,
                          bool isBatonPass = false, bool isChangeOnly = false);
  void ForceToOpenCharacterChangeWindow(QVCharacterEntity* entity);
  void OpenCharacterChangeWindow();
  // An opponent's skill drives the camp's creature out; false when it fails.
  bool ForceToChangeVX(CampType camp, std::int32_t skillId);
  // The same in the running battle; false without one.
  static bool ForceToChangeVXOfInstance(CampType camp, std::int32_t skillId);
  void ChangeVXQueryConfirmByEntity(QVCharacterEntity* srcEntity, QVCharacterEntity* replaceEntity,
                                    QVCharacterEntity* batonPassEntity);
  void ChangeVXQueryCancel(QVCharacterEntity* srcEntity);
  void ChangeVXQueryCancelWithEmpty() { ChangeVXQueryCancel(nullptr); }
  void ChangeVXQueryConfirm();
  void ChangeVXQueryConfirmByForce(QVCharacterEntity* srcEntity, QVCharacterEntity* changeEntity,
                                   QVCharacterEntity* batonPassEntity);
  void ChangeVXQueryCancelByForce(QVCharacterEntity* srcEntity);
  QVBattleWavesPool* FindUsableWavePool(CampType camp) const;
  QVBattleWavesPool* FindUsableAllelopathyWavePool(CampType camp, const QVCharacterEntity* opponentEntity,
                                                   QVBattleWavesPool* currSelfPool) const;
  void ShowWaveByEntity(QVCharacterEntity* entity);
  void ShowWaveHeroByEntity(QVCharacterEntity* entity);
  void ShowWaveEnemyByEntity(QVCharacterEntity* entity);
  void PreForceBattleEnd(bool isWin, const std::string& dialog);
  // The creature of the camp now acting (tests and set-up).
  static void SetCurrEntityOfCamp(CampType camp, QVCharacterEntity* entity);
  // ---- escape and catching ----
  // The flee button's request: escapeTime above 0 rolls with that attempt
  // number, 0 with the battle's own count (1 for the first roll of a battle,
  // one more after every roll).
  void PreDoEscape(std::int32_t escapeTime);
  std::int32_t NextEscapeTime() const { return m_escapeTime; }
  void DoEscapeSucc();
  // Reports a battle the player left early as lost, by battle kind (a PvE
  // level, an arena challenge, a plunder; a dragon corridor only tells the
  // activity screens).
  void ReportInterruptedBattle();
  void DoEscapeFailed();
  // The roll alone: x = escapeTime * 30 + heroSpeed * 128 / enemySpeed in
  // single precision (infinite for an enemy speed of 0); succeeds when
  // x >= 255 or r < x, r being uniform in [0, 255].
  static bool EscapeRollSucceeds(std::int32_t escapeTime, std::int32_t heroSpeed, std::int32_t enemySpeed, float r);
  // The game server's verdict on a thrown ball, for the current enemy.
  static void CatchPetSuccProc(const protocol::CatchPetSC& reply, std::int32_t ballId);
  void _CatchPetSuccProc(const protocol::CatchPetSC& reply, std::int32_t ballId);

  // Battles replayed from a known seed (tools, tests); unset, the frame count seeds.
  static inline std::optional<std::int64_t> s_fixedSeed;
  // The union battle's record from its start to its report, which reads the
  // boss id from it.
  static inline std::optional<LocalDataProto::QVLocalGuildPveData> m_localUnionPveData;
  static constexpr std::int32_t kVxSlotInBattle = 1;  // slot state E_BATTLE

  // ---- real-time PvP rounds (qv_battle_entity_manager_realpvp.cpp) ----
  // The shared generator from the match reply (code 0 with a seed); false otherwise.
  static bool CreateRealPvpRandom(const protocol::PVPMatchResultSC& reply);
  void TcpLcNetworkProc(QVNetworkProtocol::MsgNode msgCntx);
  void RealPvpEndedByServer(const QVNetworkProtocol::MsgNode& msgCntx);
  void RealPvpDoActionReq(QVBattlePlayerEntity* playerEntity);
  void RealPvpDoActionReq(QVCharacterEntity* entity);
  std::vector<protocol::PVPRoundState> GetRealPvpEntitiesStateByCamp(CampType camp) const;
  void RealPvpDoTurnEndReq();
  void RealPvpOpTimeOutProc();
  void RealPvpUpdateAttackersAction(const protocol::PVPRoundActionsSC& reply);
  QVCharacterEntity* FindFightingEntityByBattleIndex(std::int32_t battleIndex) const;
  QVCharacterEntity* FindEntityBySerId(CampType camp, std::int64_t id) const;
  void RealPvpRunAttackQueue();
  void StartRealPvpWaveEndRoutine();
  void StopRealPvpWaveEndRoutine();

  // ---- record ----
  std::int32_t m_currWaveIndex = 0;
  engine::Handle<engine::GameObject> m_characterLayer;
  bool m_isFirstWave = true;
  bool m_isInSelectingSkill = false;
  std::int32_t m_escapeTime = 1;  // the attempt number of the next escape roll
  bool m_isRealPvpReady = false;
  bool m_isWaitingNextWave = false;
  bool m_changeVXQueryFlag = false;
  // The forced switch window was answered by its own confirm or cancel.
  bool m_forceWindowAnswered = false;
  std::vector<QVBattleWaveInfo> m_waveInfoList;
  bool m_isNextWave = false;
  std::int32_t m_playerEntityDeadCount = 0;
  bool m_isRealPvpTurnEndMsgBack = true;
  // Where the real-time round stands, to tell a stale or repeated relay from
  // the awaited one: the own command of the round is out, the round's
  // commands have been relayed, the own turn end is out.
  bool m_isRealPvpCmdSent = false;
  bool m_isRealPvpRoundRelayed = false;
  bool m_isRealPvpTurnEndSent = false;
  // The result has been sent (or the kind sends none): nothing more runs.
  bool m_isBattleEnded = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The on-stage lists and pools of the two sides, read in place (inline:
  // the wave-end check asks every frame).
  const EntityList& HeroEntityList() const {
    const QVBattlePlayerEntity* side = HeroSide();
    return side ? side->GetCurrEntityList() : NoEntities();
  }
  const EntityList& EnemyEntityList() const {
    const QVBattlePlayerEntity* side = EnemySide();
    return side ? side->GetCurrEntityList() : NoEntities();
  }
  static const EntityList& NoEntities();
  QVBattlePlayerEntity* HeroSide() const { return m_heroSide.Get(); }
  QVBattlePlayerEntity* EnemySide() const { return m_enemySide.Get(); }
  // A side has nobody left on stage: its wave is over, and the wave's end,
  // not another turn, comes next.
  bool ASideHasNobodyOnStage() const;
  void BuildPools(std::vector<QVBattleWaveInfo>& waveInfos, QVBattlePlayerEntity* side);
  void AddCardWave(const protocol::Card& card, const LocalDataProto::QVLocalCharacterInfo& species,
                   std::int32_t position, std::int32_t standPos);
  std::int32_t NextEnemyPropertyId() { return ++m_enemyPropertySeq + 10000; }

  engine::Routine DoPrepareProc();
  engine::Routine CheckIfCanStartCombat();
  engine::Routine TurnManagerUpdate();
  engine::Routine AttackQManagerUpdate();
  engine::Routine CheckIfWaveEnd();
  engine::Routine BattleForceFailed();
  engine::Routine AddWaveExp(bool isMiddleWave);
  engine::Routine WaitAllIdle(bool heroes, bool enemies);
  // Whether WaitAllIdle would wait: with the asked sides idle already its
  // routine would end in its first step. On an inactive or ending object the
  // routine's failed start is logged, so it is made.
  bool IdleWaitNeeded(bool heroes, bool enemies) const;
  // Starts the combat once every creature is idle; here, when all are.
  void StartCombatCheck();
  void AnnounceCombatStart();
  void StartAttackQManager();
  void StopAttackQManager();
  // Between turns: the runner waits, acting no more than a stopped one.
  void SetAttackQManagerAside();
  void SelectEnemySkill(QVCharacterEntity* enemy);
  // A spent substitute goes, a recharge ends in a skip, a bound skill is chosen.
  static void SettleStatusBeforeChoice(QVCharacterEntity* creature);
  bool HeroChoiceMade(QVCharacterEntity* hero) const;
  void SendPassLevel(bool isLost);
  engine::Routine DoChangeCharacter(QVCharacterEntity* oldEntity, QVCharacterEntity* newEntity, bool isForce,
                                    bool isBatonPass, bool isChangeOnly);
  engine::Routine DoForceOpenCharacterChangeWindow(QVCharacterEntity* entity);
  engine::Routine PreForceBattleEndProc(bool isWin, std::string dialog);
  // Sends the side's recorded command over the real-time channel and hides the own count-down.
  void SendRealPvpCmd(QVBattlePlayerEntity* side);
  void SubscribeRealPvp(bool on);
  // Adds (on) or removes every listener of the manager.
  void Subscribe(bool on);
  static void SendRealPvpReady();
  engine::Routine RealPvpTurnEndProc();
  engine::Routine CheckIfRealPvpChangeCharacterFin();
  engine::Routine RealPvpCheckIfWaveEnd();
  engine::Routine DelayedRealPvpRunAttackQueue();
  void RealPvpTurnEndMsgBack();
  void RecordRelayedCommand(QVBattlePlayerEntity* side, QVBattleActionType type, std::int32_t skillId,
                            QVCharacterEntity* actor, QVCharacterEntity* in);
  // The own command, once the battle's input has taken it, to the server.
  void RealPvpActionReq(QVBattlePlayerEntity* side);
  // How the battle's input reaches this battle's sides.
  class RealPvpInput;
  bool AllSidesChangeFinished() const;
  void SendUnionPveResult(bool isLost);

  // Event handlers
  void OnTurnEnd(std::int32_t turn) { TurnEndProcess(turn); }
  void OnRealPvpTimeOut() { RealPvpOpTimeOutProc(); }
  void OnManualSkill(QVCharacterEntity* creature) { DoManualSkill(creature); }
  void OnUseItemSucc(QVCharacterEntity* creature) { UpdateWavePoolState(creature); }
  void OnHideUnselected(EntityList list, bool hide) { HideEntities(list, hide); }
  void OnChangeVX(QVCharacterEntity* target) { InCombatChangeVX(target); }
  void OnPreChangeCharacter(QVCharacterEntity* oldEntity, QVCharacterEntity* newEntity, bool isForce, bool isBatonPass) {
    PreChangeCharacter(oldEntity, newEntity, isForce, isBatonPass);
  }
  void OnForceOpenWindow(QVCharacterEntity* entity) { ForceToOpenCharacterChangeWindow(entity); }
  bool EscapeBlockedOnField(QVCharacterEntity* hero) const;

  // The two sides; taking another one moves the stage generation.
  struct SideHandle : engine::Handle<QVBattlePlayerEntity> {
    SideHandle& operator=(QVBattlePlayerEntity* side) {
      engine::Handle<QVBattlePlayerEntity>::operator=(side);
      QVBattlePlayerEntity::NoteStageChanged();
      return *this;
    }
  };
  SideHandle m_heroSide, m_enemySide;
  // The stage generation at which ASideHasNobodyOnStage last found both
  // sides with creatures on stage.
  mutable std::uint64_t m_bothSidesOnStageAt = ~std::uint64_t{0};
  std::int32_t m_enemyPropertySeq = 0;
  // Set aside at a turn's end and taken up at the next turn's start, as if
  // restarted; kept so its stop needs no search by name.
  engine::RoutineHandle m_attackQManagerRoutine;

  // The forced switch as the combatants' side reaches it (through
  // ForceToChangeVXOfInstance), which knows nothing of the switching flow.
  bool (QVBattleEntityManager::*m_forcedSwitch)(CampType, std::int32_t) = &QVBattleEntityManager::ForceToChangeVX;

  static inline QVBattleEntityManager* m_self = nullptr;
  static inline QVCharacterEntity* m_staCurrHeroEntity = nullptr;
  static inline QVCharacterEntity* m_staCurrEnemyEntity = nullptr;
};
