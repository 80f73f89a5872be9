#pragma once
// One side of a battle: a trainer (the player, an opponent, or the owner of
// wild creatures) with its camp, battle index, creatures grouped in wave
// pools, the creatures it has on the field, the command of the current turn,
// its side-wide delayed attacks, faint records and the damage figures the
// result reports read. Battles are fought between sides: the attack queue
// orders sides, not creatures.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_combatant_ref.h"
#include "client/battle/rules/qv_battle_types.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVCharacterEntity;
class QVSkillInfo;
class QVBattlePlayerEntity;

// The kind of a side's command; the numbers travel in real-time PvP.
enum class QVBattleActionType : int32_t {
  NONE = 0,
  USE_SKILL = 1,
  CHANGE_VX = 2,
  TURN_END = 3,
  USE_ITEM = 4,
  USE_NULL = 5,
  ENTER_SCENE = 6,
  DO_NOTHING = 999,
  MAX = 1000,
};

// A group of a side's creatures that enters the field together.
class QVBattleWavesPool {
 public:
  enum class State : int32_t { E_IDLE = 0, E_IN_BATTLE = 1, E_ALL_DEAD = 2, E_MAX = 3 };

  int32_t m_index = 0;
  QVBattlePlayerEntity* m_ownerPlayer = nullptr;
  State m_state = State::E_IDLE;
  QVCombatantList m_characterList;

  void SetPlayerEntity(QVBattlePlayerEntity* owner) { m_ownerPlayer = owner; }
  QVBattlePlayerEntity* GetPlayerEntity() const { return m_ownerPlayer; }
  // Makes this pool its owner's current pool.
  void SetCurrWavePool();
};

class QVBattlePlayerEntity : public engine::Component {
 public:
  struct DeadInfo {
    QVCombatantRef m_entity;
    int32_t m_deadTurn = 0;
  };

  // A side object "Player_{index}_{camp}" under the container; the player
  // camp's index becomes the store's own battle index. A seat of -1 is the
  // battle index.
  static QVBattlePlayerEntity* Create(CampType campType, int32_t battleIndex, engine::GameObject* container,
                                      const std::string& playerName, int32_t pPosIndex = -1);

  int32_t GetBattleIndex() const { return m_battleIndex; }
  CampType GetCampType() const { return m_campType; }
  std::vector<std::unique_ptr<QVBattleWavesPool>>& GetWavesPoolList() { return m_wavePoolList; }
  const QVCombatantList& GetCurrEntityList() const { return m_currEntityList; }
  void ClearCurrEntityList();
  ~QVBattlePlayerEntity() override { NoteStageChanged(); }
  // Moves whenever "nobody on stage" may have changed for a side: a list of
  // creatures on stage, a side's end, the battle manager's choice of sides.
  // A look that found creatures on both sides holds while it stays.
  static std::uint64_t StageGeneration() { return m_stageGeneration; }
  static void NoteStageChanged() { ++m_stageGeneration; }
  QVBattleWavesPool* GetCurrWavePool() const { return m_currWavePool; }
  void SetCurrWavePool(QVBattleWavesPool* pool) { m_currWavePool = pool; }
  // The pool holding the creature becomes current; false when none holds it.
  bool SetCurrWavePool(QVCombatantRef entity);
  QVBattleWavesPool* GetWavePoolByEntity(QVCombatantRef entity) const;
  QVCharacterEntity* GetCurrCharacterEntity() const { return m_currCharacterEntity; }
  void SetCurrCharacterEntity(QVCombatantRef entity) { m_currCharacterEntity = entity; }
  // A new pool appended to the side's list.
  QVBattleWavesPool* AddWavePool();
  void AddEntity(QVCombatantRef entity);
  void RemoveEntity(QVCombatantRef entity);

  // `reselect`: the acting creature chooses the skill by id again (false when
  // its choice already is what that would find).
  void SetBattleCmdInfo(QVBattleActionType actionType, int32_t skillId, QVCombatantRef actionEnity,
                        QVCombatantRef changeEntity, bool reselect = true);
  int32_t GetSpeed() const;
  int32_t GetCharacteristicId() const;
  // The acting creature's skill priority; 0 without one.
  int32_t GetCurrUseSkillPriority() const;
  void SetIsLastAttack(bool val);
  QVCombatantList GetTargetEntityList() const;
  bool IsIdleOrDead() const;

  bool IsOursideExistCharacteristic(int32_t characteristicId) const;
  void DoFlameBurstProc(int32_t skillId);

  // Side-wide delayed attacks (Future Sight, Doom Desire); a new one keeps
  // the projectile record (a QVBullet::Info) it fires later.
  QVCharacterBuffer* FindBuffer(int32_t type, int32_t id) const;
  bool IsExistBuffer(int32_t type) const;
  void RemoveBuffer(const QVCharacterBuffer* buff);
  QVCharacterBuffer* AddBuffer(const QVCharacterBuffer::Info* info, QVCharacterEntity* creator,
                               QVCharacterEntity* target, std::any bulletInfo = {});
  void AddBufferList(const std::vector<LocalDataProto::QVCharacterProfBuffInfo>& infoList,
                     QVCharacterEntity* creator, QVCharacterEntity* target, const std::any& bulletInfo = {});

  void AddDeadInfo(QVCombatantRef entity, int32_t currTurn);
  int32_t GetDeathEntityCount() const { return static_cast<int32_t>(m_deadInfoList.size()); }
  bool IsCurrTurnExistDeathEntity(int32_t currTurn) const;
  bool IsLastTurnExistDeathEntityOurSide() const;
  QVCombatantList GetDeathEntitys() const;
  // The creature of the side's team (every wave) with the card; none when it has none.
  QVCombatantRef FindCreatureByCard(int64_t cardId) const;
  int32_t GetDamageStatistics() const;
  int64_t GetAllHpLost() const;

  void SetNeedToHealingWish(bool needed, bool healingPP) {
    m_needProcessHealingWish = needed;
    m_needHealingAllPP = healingPP;
  }
  bool IsNeedToDoHealingWish() const { return m_needProcessHealingWish; }
  bool IsNeedHealingAllPP() const { return m_needHealingAllPP; }

  QVCombatantRef m_currCharacterEntity;
  QVCombatantRef m_changeCharacterEntity;
  QVBattleActionType m_battleActionType = QVBattleActionType::NONE;
  QVBattleActionType m_preBattleActionType = QVBattleActionType::NONE;
  bool m_isProcessingAction = false;
  int32_t m_currUseSkillId = 0;
  bool m_isSetCmdInfo = false;
  std::vector<int32_t> m_targetList;
  int32_t m_posIndex = 0;
  int32_t m_battleIndex = 0;
  CampType m_campType = CampType::E_START;
  bool m_isChangeFinished = true;
  std::string m_playerName;
  std::vector<std::unique_ptr<QVBattleWavesPool>> m_wavePoolList;
  QVBattleWavesPool* m_currWavePool = nullptr;
  std::vector<DeadInfo> m_deadInfoList;
  bool m_hadDoThisAction = true;
  bool m_needProcessHealingWish = false;
  bool m_needHealingAllPP = false;
  QVBattlePlayerEntity* m_teamMatePlayerEntity = nullptr;
  bool m_isChangeCurrTurn = false;
  std::vector<std::unique_ptr<QVCharacterBuffer>> m_buffList;
 private:
  // Written only by AddEntity, RemoveEntity and ClearCurrEntityList, which
  // move the stage generation.
  QVCombatantList m_currEntityList;
  static inline std::uint64_t m_stageGeneration = 0;
};
