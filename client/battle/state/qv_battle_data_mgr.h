#pragma once
// The one store every battle component reads: the battle being fought and
// its kind, the sides and the attack queue of the turn, the flags that pace
// the turn loop, the turn counter, rewards and items used, and presentation
// constants. The started, finished, auto-play and switching flags and the
// turn counter belong to the class and outlive the shared instance. Main
// thread only.

#include <cstdint>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/rules/qv_battle_types.h"
#include "client/battle/rules/qv_held_ability.h"
#include "client/battle/rules/qv_instance_info.h"
#include "client/battle/state/qv_combatant_ref.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class QVAttackCntx;
class QVBattlePlayerEntity;
class QVBattleWavesPool;
class QVCharacterEntity;
class QVCombatantState;

// The switching state.
enum class ChangeVxType : std::int32_t { E_NONE = 0, E_BATTLE_ING = -1, E_WAVE_END = -2 };

// Ids of the telegrams sent to combatants.
enum class QVBattleMsgID : std::int32_t {
  E_BT_START = 10000,
  E_BT_IDLE = 10001,
  E_BT_MOVE = 10002,
  E_BT_START_ATTACKING = 11110,
  E_BT_ATTACK = 11111,
  E_BT_SOMEONE_ATTACK_YOU = 11112,
  E_BT_ATTACK_FINISHED = 11113,
  E_BT_STONE = 21001,
  E_BT_FROZEN = 21002,
  E_BT_STUN = 21003,
  E_BT_SILENCE = 21004,
  E_BT_SLEEP = 21005,
  E_BT_RECOVER_STONE = 31001,
  E_BT_RECOVER_SILENCE = 31002,
  E_BT_RECOVER_FROZEN = 31003,
  E_BT_RECOVER_STUN = 31004,
  E_BT_RECOVER_SLEEP = 31005,
  E_BT_RECOVER_ALL = 31006,
  E_BT_HEALING_ONCE = 32001,
  E_BT_HEALING_ALL = 32002,
  E_BT_BUFF_CMDER_INSPIRE = 33001,
  E_BT_ATT_CMDER_SUPER_SKILL = 41001,
  E_BT_ATT_DIRECT_HURT = 44444,
  E_BT_SHOW_NORMAL_SKILL_FLAG = 50001,
  E_BT_SHOW_SUPER_SKILL_FLAG = 50002,
  E_BT_HIDE_SKILL_FLAG = 50003,
  E_BT_BATTLE_MOVE_TO_STAGE = 90000,
  E_BT_BATTLE_START = 90001,
  E_BT_CURR_WAVE_CLEAR = 90002,
  E_BT_GOTO_NEXT_STAGE = 90003,
  E_BT_BATTLE_END = 90004,
  E_BT_GO_SUPER_SKILL = 100001,
  E_BT_GO_COMBINATION_SKILL = 100002,
  E_BT_COMBINATION_SKILL_CALL_PARTNER = 81000001,
  E_BT_COMBINATION_SKILL_STARTED = 81000002,
  E_BT_COMBINATION_SKILL_FINISHED = 81000003,
  E_BT_CS_DOUBLEBLADE_WHITEMAGE_STEP_1 = 82000001,
  E_BT_MAX = 82000002,
};

class QVBattleDataMgr {
 public:
  static constexpr float CST_BATTLE_START_ILLU_TIME = 2.0f;
  static constexpr float CST_BATTLE_END_ILLU_WIN_TIME = 1.7f;
  static constexpr float CST_BATTLE_END_ILLU_LOST_TIME = 2.1f;
  static constexpr float CST_BATTLE_ITEM_FOCUS_BAND_RANDVAL = 0.15f;
  static constexpr float CST_BATTLE_ITEM_ATK_FIRST_RANDVAL = 0.25f;
  static constexpr float CST_MUST_BE_HITTED_HIT_RATE = 10.0f;
  static constexpr float CST_MEGA_EVO_ANIM_LENS = 5.5f;
  static constexpr float CST_VASTIFY_ANIM_LENS = 5.5f;
  static constexpr float CST_SELF_PLAYER_VASTIFY_POS_X = -16.0f;
  static constexpr float CST_SELF_PLAYER_NORMAL_POS_X = -4.0f;
  static constexpr float CST_ALL_POS_Y = 0.02f;
  // Reward item ids the store reads.
  static constexpr std::int32_t E_GOLD = 100000001;
  static constexpr std::int32_t E_PLAYER_EXP = 100000004;

  // Class-level battle flags.
  static inline bool m_staIsAutoPlay = false;
  static inline bool m_staBattleStarted = false;
  static inline bool m_staBattleFinished = false;
  static inline std::int32_t m_staTurnCount = 1;
  static inline ChangeVxType m_changeVXType = ChangeVxType::E_NONE;

  // Made on first use, listening from then on. Inline: the rules ask for it
  // many times an action.
  static QVBattleDataMgr* SharedInstance() { return s_shared ? s_shared : MakeShared(); }
  // The shared instance, or none while none is made.
  static QVBattleDataMgr* SharedInstanceIfMade() { return s_shared; }
  // Forgets the shared instance, which stops listening; the next
  // SharedInstance makes a fresh one.
  static void Release();

 private:
  static QVBattleDataMgr* MakeShared();
  static inline QVBattleDataMgr* s_shared = nullptr;

 public:

  QVBattleDataMgr(const QVBattleDataMgr&) = delete;
  QVBattleDataMgr& operator=(const QVBattleDataMgr&) = delete;
  ~QVBattleDataMgr();

  void InitBattleDataListener();
  // Stage changes of a creature; the copying ability's mirror rule acts here.
  void HandleAbilityChange(AbilityLevelType kind, std::int32_t value, QVCharacterEntity* creature);

  void ReleaseAllEntities();
  void ReleaseHeroSharedBuffList() { m_heroSharedBuffList.clear(); }
  void ReleaseEnemySharedBuffList() { m_enemySharedBuffList.clear(); }
  void ReleaseCharacterQList() { m_characterPriorityQ.clear(); }
  void ReleasePlayerEntityList() { m_playerEntityList.clear(); }

  // The battle being fought.
  QVInstanceType GetCurrInstanceType() const {
    return m_currInstanceInfo ? m_currInstanceInfo->m_type : QVInstanceType::E_TYPE_NORMAL;
  }
  const LocalDataProto::QVLocalNpc* GetCurrNpcInfo() const;
  std::int32_t GetRealPvpSelfPlayerIndex() const;
  bool IsPveCurrInstance() const;
  bool IsMegaPveCurrInstance() const;
  bool IsVastifyPveCurrInstance() const;
  // These are asked only during a battle; with no description they are false.
  // Inline: the first two are asked many times a frame.
  bool IsRealPvp() const {
    return KindIn(KindMask({QVInstanceType::E_REAL_PVP, QVInstanceType::E_PVP_ROYAL, QVInstanceType::E_PVP_MULTY,
                            QVInstanceType::E_PVE_DOUBLE, QVInstanceType::E_FairBattle}));
  }
  bool IsMultyPvp() const {
    return KindIn(KindMask({QVInstanceType::E_PVP_ROYAL, QVInstanceType::E_PVP_MULTY, QVInstanceType::E_PVE_DOUBLE}));
  }
  bool IsGuildBattlePve() const;
  // Inline as well: target finding asks them every action.
  bool IsRoyalPvp() const { return KindIn(KindMask({QVInstanceType::E_PVP_ROYAL})); }
  bool IsTeamPvp() const { return KindIn(KindMask({QVInstanceType::E_PVP_MULTY})); }
  bool IsTeamPve() const { return KindIn(KindMask({QVInstanceType::E_PVE_DOUBLE})); }

  // The local player's side.
  void F_SetSelfBattleindex(std::int32_t index) { m_SelfBattleIndex = index; }
  void F_SetSelfPos(std::int32_t pos) { m_SelfPos = pos; }
  std::int32_t F_GetSelfPos() const { return m_SelfPos; }
  std::int32_t F_GetSelfBattleIndex() const;

  // Flags and counter.
  static bool GetIsAutoPlay() { return m_staIsAutoPlay; }
  static void SetIsAutoPlay(bool value) { m_staIsAutoPlay = value; }
  static bool GetBattleStarted() { return m_staBattleStarted; }
  // Idle combatants look at these two: a change is news to them.
  static void SetBattleStarted(bool value);
  static bool GetBattleFinished() { return m_staBattleFinished; }
  static void SetBattleFinished(bool value);
  static ChangeVxType GetChangeVXType() { return m_changeVXType; }
  static void SetChangeVXType(ChangeVxType value) { m_changeVXType = value; }
  void SetDelayStartNextRound(bool value) { m_delayStartNextRound = value; }
  bool GetDelayStartNextRound() const { return m_delayStartNextRound; }
  void SetWaitingForTurnEnd(bool value) { m_waitingForTurnEnd = value; }
  bool IsWaitingForTurnEnd() const { return m_waitingForTurnEnd; }
  // Announces CST_BATTLE_TURN_START with the counter, then counts on.
  void TurnStartProc();
  bool IsEnemyUseNewAi() const { return false; }

  // Rewards and used items.
  void SetRewardList(std::optional<std::vector<protocol::ItemMsg>> list) { m_battleRewardList = std::move(list); }
  // The level start's reply (1202) hands its rewards to the store.
  static void InstallReplyRoutes();
  static void UninstallReplyRoutes();
  const std::optional<std::vector<protocol::ItemMsg>>& GetRewardList() const { return m_battleRewardList; }
  std::int32_t GetPlayerRewardExp() const;
  std::int32_t GetRewardGold() const;
  // 0 (logged) for an index outside the list.
  std::int32_t GetWaveRewardGold(std::int32_t waveIndex) const;
  void UpdateUsingItem(std::int32_t itemId, std::int32_t amount);
  const std::vector<protocol::UsedItem>& GetUsedItemList() const { return m_usedItemList; }

  // Shared buffs of a camp.
  std::vector<LocalDataProto::QVLocalBuffInfo>& GetHeroSharedBuffList() { return m_heroSharedBuffList; }
  std::vector<LocalDataProto::QVLocalBuffInfo>& GetEnemySharedBuffList() { return m_enemySharedBuffList; }
  std::vector<LocalDataProto::QVLocalBuffInfo>& GetSharedBuffList(CampType camp);

  // ---- sides and creatures ----
  // Queries by camp, battle index or for the local side expect the sides to
  // be registered; a missing side answers an empty list or none.
  using EntityList = QVCombatantList;
  using PoolList = std::vector<QVBattleWavesPool*>;

  // The live sides, ascending battle index.
  std::vector<QVBattlePlayerEntity*> GetPlayerEntityList() const;
  // False when the side is listed already; else listed and the list sorted.
  bool AddAndSortPlayerEntity(QVBattlePlayerEntity* side);
  QVBattlePlayerEntity* GetSelfPlayerEntity() const;
  QVBattlePlayerEntity* GetEnemyPlayerEntity() const;
  QVBattlePlayerEntity* GetPlayerEntityByCamp(CampType camp) const;
  QVBattlePlayerEntity* GetPlayerEntityByBattleIndex(std::int32_t battleIndex) const;
  QVBattlePlayerEntity* F_GetPlayerByBattleIndex(std::int32_t battleIndex) const {
    return GetPlayerEntityByBattleIndex(battleIndex);
  }

  // On-field lists.
  EntityList GetCharacterListByCamp(CampType camp) const;
  EntityList GetFightingEntityList() const;
  // True when `pred` holds for a creature of GetFightingEntityList (asked in
  // its order, stopping at the first); walks the sides' lists in place, for
  // the field checks that run many times a turn.
  template <typename Pred>
  bool AnyFightingEntity(Pred&& pred) const {
    for (const auto& handle : m_playerEntityList)
      if (const EntityList* list = FightingListOf(handle))
        for (const QVCombatantRef& c : *list)
          if (pred(c)) return true;
    return false;
  }
  // Living creatures of the side's current wave pool.
  EntityList GetFightingOurList(std::int32_t battleIndex) const;
  EntityList GetFightingOurSideEntityList(std::int32_t battleIndex, bool addTeammate) const;
  EntityList GetDeadOurList(std::int32_t battleIndex) const;
  EntityList GetFightingEnemyList(std::int32_t selfBattleIndex, bool addTeammate) const;
  // True when `pred` holds for a creature of GetFightingEnemyList (asked in
  // its order, stopping at the first); walks the wave pools in place, for
  // checks that read and change nothing.
  template <typename Pred>
  bool AnyFightingEnemy(std::int32_t selfBattleIndex, bool addTeammate, Pred&& pred) const {
    for (const auto& handle : m_playerEntityList)
      if (const EntityList* pool = EnemyPoolOf(handle, selfBattleIndex, addTeammate))
        for (const QVCombatantRef& c : *pool)
          if (IsFighting(c) && pred(c)) return true;
    return false;
  }
  EntityList GetCurrOpponentEntityList(const QVCombatantState* creature) const;
  EntityList GetCurrRealPvpEnemyList(std::int32_t selfBattleIndex) const;
  // Every creature of every wave pool, fainted ones included.
  EntityList GetHeroesList() const;
  EntityList GetEnemyList() const;
  EntityList GetInBattleEntityList(CampType camp) const;

  // Reserve: creatures with HP above 0.
  static EntityList GetLeftEntityListByWavePool(const PoolList& pools);
  EntityList GetLeftEntityListByCamp(CampType camp) const;
  EntityList GetLeftEntityListByCamp(const QVCombatantState* creature) const;
  static EntityList GetLeftEntityListByCamp(const QVBattlePlayerEntity* side);
  EntityList GetLeftEntityListBySide(const QVCombatantState* creature) const;
  EntityList GetLeftEntityListByCampNoExcp(const QVCombatantState* creature) const;

  // Wave pools.
  PoolList GetWavesPoolListByCamp(CampType camp) const;
  QVBattleWavesPool* GetCurrWavePoolByCamp(CampType camp) const;
  PoolList GetCurrWavePoolsWithoutSelf(std::int32_t selfBattleIndex) const;
  static QVBattleWavesPool* FindUsableWavePool(const PoolList& pools);
  QVBattleWavesPool* FindUsableWavePool(std::int32_t battleIndex) const;
  // The first idle pool of the camp's side, as FindUsableWavePool of
  // GetWavesPoolListByCamp finds it, read in place.
  QVBattleWavesPool* FindUsableWavePool(CampType camp) const;
  // How many of GetLeftEntityListByWavePool(GetWavesPoolListByCamp(camp)) there are.
  std::size_t CountLeftEntitiesByCamp(CampType camp) const;
  PoolList FindUsableWavePoolsWithoutSelf(const QVCombatantState* creature) const;
  QVBattleWavesPool* FindWavelPoolByEntity(const QVCombatantState* creature) const;
  void UpdateWavePoolState(const QVCombatantState* creature) const;
  QVCharacterEntity* GetTheLastUsableEnttiy(std::int32_t battleIndex) const;
  // The pool the AI sends in against the opponent.
  QVBattleWavesPool* FindUsableAllelopathyWavePool(std::int32_t battleIndex, const QVCombatantState* opponent,
                                                   QVBattleWavesPool* currPool) const;
  static QVBattleWavesPool* FindUsableAllelopathyWavePool(const PoolList& pools, const QVCombatantState* opponent,
                                                          QVBattleWavesPool* currPool);
  // An attacking active skill of the source is super effective on the opponent.
  static bool IsAllelopathy(const QVCombatantState* source, const QVCombatantState* opponent);

  // Abilities and held items on the field. The walks are skipped for an
  // ability no creature holds, the answer of most asks.
  bool IsCurrExistCharacteristic(std::int32_t ability, const QVCombatantState* skip) const {
    return QVHeldAbility::MayBeHeld(ability) && FieldHolds(ability, skip);
  }
  QVCharacterEntity* GetCurrOpponentByCharacteristic(std::int32_t ability, std::int32_t battleIndex) const {
    return QVHeldAbility::MayBeHeld(ability) ? OpponentHolding(ability, battleIndex) : nullptr;
  }
  bool IsCurrOpponentExistCharacteristic(std::int32_t ability, std::int32_t battleIndex) const {
    return GetCurrOpponentByCharacteristic(ability, battleIndex) != nullptr;
  }
  bool IsOurSideExistCharacteristc(std::int32_t ability, std::int32_t battleIndex) const;
  EntityList GetEntityListByCharacteristic(std::int32_t ability) const;
  bool IsExistInvalidOppEqupment(const QVCombatantState* creature) const;
  bool IsExistInvalidOppSecondCharacteristic(const QVCombatantState* creature) const;
  bool IsCurrFieldExistInvalidWeatherEquipment() const;

  // Target finding by a skill's attack priority among the creatures on the
  // field of the local side (camp E_PLAYER) or the enemy side; none for no
  // target. Random picks draw from the battle's pick stream.
  std::optional<EntityList> FindCharacterList(std::int32_t myPos, CampType camp, std::int32_t priority,
                                              bool withoutSelf, bool isFindEnemy) const;
  std::optional<EntityList> FindCharacterList(std::int32_t myPos, CampType camp, std::int32_t priority,
                                              bool isFindEnemy) const {
    return FindCharacterList(myPos, camp, priority, false, isFindEnemy);
  }
  // FindCharacterList's answer for a front attack (E_FRONT): the one
  // creature its list holds.
  std::optional<QVCharacterEntity*> FindFrontCharacter(std::int32_t myPos, CampType camp, bool withoutSelf,
                                                       bool isFindEnemy) const;
  static std::optional<EntityList> FindCharacterListByPriority(const EntityList& list, std::int32_t myPos,
                                                               std::int32_t priority, bool withoutSelf,
                                                               bool isFindEnemy);
  // The predicted target of a front attack, for display.
  std::optional<EntityList> FindProbablyCharacterList(std::int32_t myPos, CampType camp, std::int32_t priority,
                                                      bool withoutSelf = false) const;
  static QVCharacterEntity* FindTheLessHpRateCharacter(const EntityList& list);

  // Idle checks of the turn loop.
  bool AllHeroAreIdle() const;
  bool AllEnemyAreIdle() const;
  bool AllPlayerAreIdleOrDead() const;

  // Telegrams to the creatures on the field, local side first.
  void BrocastMsgToHeroes(std::int64_t sender, std::int32_t msgId, std::any userData = {}) const;
  void BrocastMsgToEnemies(std::int64_t sender, std::int32_t msgId, std::any userData = {}) const;
  void BrocastMsgToAllEntities(std::int64_t sender, std::int32_t msgId,
                               std::any userData = {}) const;

  static constexpr const char* kRangeEntityScript = "JW_Common_Range";
  QVCharacterEntity* CreateCharacter(std::int32_t index, const std::string& name, const std::string& scriptName,
                                     CampType camp, float scaleFactor, float rotateY, engine::GameObject* parent,
                                     std::int32_t isFlash, std::int32_t posIndex) const;
  QVCharacterEntity* CreateCharacter(std::int32_t index, const std::string& name, const std::string& scriptName,
                                     CampType camp, engine::GameObject* parent, std::int32_t isFlash,
                                     std::int32_t posIndex = 0) const {
    return CreateCharacter(index, name, scriptName, camp, 1.0f, 0.0f, parent, isFlash, posIndex);
  }

  // ---- damage ----
  // The HP one hit takes: element chart, random spread, damage-shaping
  // abilities, the level formula, growth, Z-skill modes, Final Gambit and the
  // held-item bonus. tipStr gets the text to show when the hit lands.
  static float CalcDamage(QVAttackCntx& cntx, std::string& tipStr);
  static void DisposeZSkill(QVAttackCntx& cntx, float& finalDmg);

  // ---- attack queue ----
  void SortAttacksQueue();
  void ResetAttackQueue();
  void ClearAttackerQueue() { m_characterPriorityQ.clear(); }
  void F_AddAttackQueueByPlayer(QVBattlePlayerEntity* side);
  void F_AddAttackQueueByEntity(const QVCombatantState* creature);
  // Inline: the attack loop asks every frame.
  bool IsCharacterQueueEmpty() const { return m_characterPriorityQ.empty(); }
  std::int32_t F_GetCharacterQCount() const { return static_cast<std::int32_t>(m_characterPriorityQ.size()); }
  std::vector<QVBattlePlayerEntity*> GetCharacterQList() const;
  // The queue's first side; none for an empty queue (not logged).
  QVBattlePlayerEntity* QueueHead() const {
    return m_characterPriorityQ.empty() ? nullptr : m_characterPriorityQ.front().Get();
  }
  // None (logged) for an index outside the queue.
  QVBattlePlayerEntity* F_GetCharacterQByIndex(std::int32_t index) const {
    if (index >= 0 && index < F_GetCharacterQCount()) return m_characterPriorityQ[static_cast<std::size_t>(index)].Get();
    return CharacterQIndexOutside(index);
  }
  bool IsAllAttackersEntityActed() const;
  void RemoveAttackerQueueByEntity(const QVCombatantState* creature);
  void RemoveAttackerQueueByEntity(QVBattlePlayerEntity* side);

  // ---- special battle rules ----
  bool IsMythicalPveImmuneSkill(std::int32_t skillId, CampType camp) const;
  bool IsMythicalPveImmuneBuff(std::int32_t buffType, CampType camp) const;
  bool IsGuildPveImmuneSkill(std::int32_t skillId, CampType camp) const;
  bool IsGuildPveImmuneBuff(std::int32_t buffType, CampType camp) const;
  bool IsDailyBossImmuneSkill(std::int32_t /*skillId*/, CampType /*camp*/) const { return false; }
  bool IsGlodExpBossImmuneSkill(std::int32_t /*skillId*/, CampType /*camp*/) const { return false; }
  static bool IsBossNeedScale(const std::string* name);
  static bool IsBossNeedScale(const std::string& name) { return IsBossNeedScale(&name); }
  static bool IsBoss(const std::string* name);
  static bool IsBoss(const std::string& name) { return IsBoss(&name); }
  static bool IsFourKing(const std::string& npcModelName);
  // The switch after a successful switching attack; false with fewer than two
  // creatures left on that side.
  bool AutoChangeCharacterBySkill(CampType changeCamp, QVCharacterEntity* orgEntity) const;
  bool OpenCharacterChangeWindowByBatonPass(QVCharacterEntity* user) const;
  static void ChangeVXByBatonPass(QVCharacterEntity* source, QVCharacterEntity* replacement,
                                  QVCharacterEntity* batonPassUser);
  static bool IsLastTurnUsedSkillIdSucc(std::int32_t skillId, const QVCombatantState* creature);
  static bool RemoveFreezeDebuffByUseSkill(std::int32_t skillId, QVCharacterEntity* creature);

  std::optional<std::vector<protocol::ItemMsg>> m_battleRewardList;
  std::vector<std::int32_t> m_rewardGoldList;
  std::int32_t m_waveAmount = 0;
  std::optional<QVInstanceItemInfo> m_currInstanceInfo;
  bool m_battleIsWin = false;
  bool m_isInSkillReview = false;
  bool m_isLastTimeUsePetball = false;
  bool m_isAddingExp = false;
  bool m_isEscapeBattle = false;
  bool m_isNeedToCheckLastFieldBattle = true;
  bool m_isHunting = false;
  std::vector<protocol::UsedItem> m_usedItemList;
  // Logs an index outside the attack queue; none.
  QVBattlePlayerEntity* CharacterQIndexOutside(std::int32_t index) const;
  std::vector<engine::Handle<QVBattlePlayerEntity>> m_characterPriorityQ;  // the attack queue of the turn
  static const EntityList* FightingListOf(const engine::Handle<QVBattlePlayerEntity>& side);
  // The wave pool of a live side that counts as the enemy of `selfBattleIndex`.
  // These two are inline for the field checks that ask thousands of times a
  // battle; templates so that only the files making a walk need the sides'
  // and creatures' classes.
  template <typename Side>
  static const EntityList* EnemyPoolOf(const engine::Handle<Side>& handle, std::int32_t selfBattleIndex,
                                       bool addTeammate) {
    const Side* side = handle.Get();
    if (!side || side->GetBattleIndex() == selfBattleIndex || !side->m_currWavePool) return nullptr;
    const bool counts = addTeammate || !side->m_teamMatePlayerEntity ||
                        side->m_teamMatePlayerEntity->GetBattleIndex() != selfBattleIndex;
    return counts ? &side->m_currWavePool->m_characterList : nullptr;
  }
  static bool IsFighting(const QVCombatantState* c) { return c && !c->IsDead(); }
  std::vector<engine::Handle<QVBattlePlayerEntity>> m_playerEntityList;    // ascending battle index
  std::vector<LocalDataProto::QVLocalBuffInfo> m_heroSharedBuffList;
  std::vector<LocalDataProto::QVLocalBuffInfo> m_enemySharedBuffList;
  bool m_delayStartNextRound = false;
  bool m_waitingForTurnEnd = false;
  std::int32_t m_SelfBattleIndex = 0;
  std::int32_t m_SelfPos = 0;
  bool m_isUseIonDeluge = false;
  std::int32_t m_isUseAfterYouCount = 0;
  bool m_isBatonPass = false;
  bool m_isMegaEvoThisTurn = false;
  bool m_isSelfMegaEvoAnimFin = false;
  bool m_isVastifyThisTurn = false;
  bool m_isSelfVastifyAnimFin = false;

 private:
  QVBattleDataMgr() = default;
  bool FieldHolds(std::int32_t ability, const QVCombatantState* skip) const;
  // The first live side of the camp.
  const QVBattlePlayerEntity* FirstSideOfCamp(CampType camp) const;
  QVCharacterEntity* OpponentHolding(std::int32_t ability, std::int32_t battleIndex) const;
  bool TypeIn(std::initializer_list<QVInstanceType> types) const;
  // One bit a kind; a kind beyond the mask's width is in no set.
  static constexpr std::uint32_t KindMask(std::initializer_list<QVInstanceType> kinds) {
    std::uint32_t mask = 0;
    for (QVInstanceType kind : kinds) mask |= 1u << static_cast<std::uint32_t>(kind);
    return mask;
  }
  bool KindIn(std::uint32_t mask) const {
    if (!m_currInstanceInfo) return false;
    const auto kind = static_cast<std::uint32_t>(m_currInstanceInfo->m_type);
    return kind < 32 && ((mask >> kind) & 1u) != 0;
  }
  bool m_listening = false;
};
