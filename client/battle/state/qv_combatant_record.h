#pragma once
// The fields of one creature's battle record: identity and side, level, HP
// and statistics, stat stages, elements and abilities, status effects and
// shields, skills and targets, turn and action bookkeeping, damage intake,
// held item and berry, ability counters, catching. The queries that read
// them are QVCombatantState's. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/rules/qv_battle_types.h"
#include "client/battle/rules/qv_held_ability.h"
#include "client/battle/state/qv_buff_list.h"
#include "client/battle/state/qv_character_buffer.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVBattlePlayerEntity;
class QVCharacterEntity;
class QVSkillInfo;

// A creature's battle state.
enum class QVEntityBattleState : int32_t {
  E_START = 0,
  E_IDLE = 1,
  E_RUNNING_TO_TARGET = 2,
  E_RUNNING_BACK = 3,
  E_PREPARE_TO_ATTACK = 4,
  E_MOVE_AHEAD = 5,
  E_VICTORY = 6,
  E_APPEAR = 7,
  E_CHANGE_VX = 8,
  E_NORMAL_ATTACK = 100,
  E_CRITICAL_ATTACK = 101,
  E_NORMAL_SKILL_ATTACK = 102,
  E_SUPER_SKILL_ATTACK = 103,
  E_COMBINATION_SKILL_ATTACK = 104,
  E_SUPER_SKILL_PRE_QTE = 105,
  E_BE_HITTED = 201,
  E_BE_CATCHING = 202,
  E_STUN = 1001,
  E_SLEEP = 1002,
  E_STONE = 1003,
  E_FROZEN = 1004,
  E_CHAOS = 1005,
  E_SILENCE = 1006,
  E_NUMB = 1007,
  E_DEAD = 44444444,
  E_MAX = 44444445,
};

class QVCombatantRecord {
 public:
  enum class HeroCombatType : int32_t { E_START = 0, E_NEAR_COMBAT = 1, E_FAR_COMBAT = 2, E_MAX = 3 };
  enum class ClassType : int32_t { E_START = 0, E_WARRIOR = 1, E_WIZARD = 2, E_ASSASSIN = 3, E_KNIGHT = 4, E_MAX = 5 };
  enum class Direction : int32_t { E_LEFT = 0, E_RIGHT = 1 };
  enum class IndirectDamageType : int32_t { E_LeechSeedType = 0, E_WeatherType = 1, E_ConfusionType = 2 };

  struct AbsorbsDamageCntx {
    int32_t m_buffType = 0;
    int32_t m_finalDamage = 0;
    int32_t m_absorbsDamage = 0;
  };
  struct UsedSkill {
    int32_t UseSkillId = 0;
    bool IsFaild = false;
    int32_t Round = 0;
    int32_t mClassType = 0;
    int32_t mElementType = 0;
  };
  struct Injury {
    int64_t CardId = 0;
    QVCharacterEntity* m_attacker = nullptr;
    int32_t Round = 0;
    int32_t Type = 0;
    int32_t SkillId = 0;
    float InjuryValue = 0;
  };

  using Skill = std::shared_ptr<QVSkillInfo>;
  using ElementType = int32_t;  // a QVVXElementType value; -1 is none
  static constexpr ElementType kNoElement = -1;
  // HP is stored as a whole number plus this, and read back truncated.
  static constexpr double kHpEpsilon = static_cast<double>(0.0333f);
  using BuffList = std::vector<std::unique_ptr<QVCharacterBuffer>>;

  // Identity, side and configuration
  QVEntityBattleState m_battleState = QVEntityBattleState::E_START;
  CampType m_eCamp = CampType::E_START;
  ClassType m_eClass = ClassType::E_START;
  HeroCombatType m_eCombatType = HeroCombatType::E_START;
  Direction m_eDirection = Direction::E_RIGHT;
  QVBattlePlayerEntity* m_playerEntity = nullptr;
  int32_t m_standPos = 0;
  std::string m_characterName;
  std::string m_mastersName;
  std::string m_iconName;
  std::optional<protocol::Card> m_cardInfo;
  std::optional<protocol::Card> m_oldCardInfo;
  LocalDataProto::QVLocalCharacterInfo m_localCharacter;
  std::optional<LocalDataProto::QVLocalCharacterStarUpgradeAbility> m_starAblity;
  std::optional<LocalDataProto::QVLocalCharacterUpgradeAblityList> m_qualityAblity;
  float m_weight = 0;
  float m_width = 1;
  float m_height = 2;

  // Level, hit points and statistics
  int32_t m_lv = 0;
  double m_defaultHp = 0;
  double m_defaultHpLimit = 0;
  double m_currHp = 0;
  int64_t m_hpBeforeBattle = 0;
  float m_hpLeftPercent = 1;
  int32_t m_defaultPhysicalDamage = 0, m_currPhysicalDamage = 0;
  int32_t m_defaultMagicalDamage = 0, m_currMagicalDamage = 0;
  int32_t m_defaultPhysicalDefend = 0, m_currPhysicalDefend = 0;
  int32_t m_defaultMagicalDefend = 0, m_currMagicalDefend = 0;
  int32_t m_speed = 0, m_defaultSpeed = 0;
  int32_t m_hitRate = 0;
  int32_t m_criticalChance = 0;
  int32_t m_criticalDamage = 0;
  int32_t m_dodge = 0;
  int32_t m_weaknessAtkRate = 0, m_block = 0, m_penetration = 0;

  // Stat stages
  int32_t m_attackLevelValue = 0;
  int32_t m_defenseLevelValue = 0;
  int32_t m_speAttackLevelValue = 0;
  int32_t m_speDefenseLevelValue = 0;
  int32_t m_speedLevelValue = 0;
  int32_t m_accuracyLevelValue = 0;
  int32_t m_evasionLevelValue = 0;
  int32_t m_vitalLevelValue = 0;

  // Elements and abilities
  ElementType m_element1 = kNoElement, m_element2 = kNoElement, m_element3 = kNoElement;
  ElementType m_defaultElement1 = kNoElement, m_defaultElement2 = kNoElement;
  int32_t m_defaultCharacteristicId = 0;
  int32_t m_secondCharacteristicId = 0;
  bool m_isCharacteristicTraced = false;
  bool m_isPowerTrick = false;

  // Status effects and shields
  BuffList m_passiveBuffList;
  AbsorbsDamageCntx m_absorbsDamageCntx;
  float m_LastProtectBufferRate = 1;
  bool m_isInTaunt = false, m_isInChaos = false, m_isInvinsible = false;

  // Skills and targets
  Skill m_normalAttackInfo, m_criticalAttackInfo;
  Skill m_normalSkillInfo, m_superSkillInfo;
  std::vector<Skill> m_activeSkillInfoList;
  std::vector<Skill> m_defaultSkillInfoList;
  // Struggle and the typeless skill. Few battles ask for them: when set-up
  // found both kept by the skill tables, they are copied on the first ask.
  std::vector<Skill> m_specialSkillInfoList;
  std::array<std::shared_ptr<const QVSkillInfo>, 2> m_specialSkillSources;
  std::vector<Skill> m_passiveSkillInfoList;
  std::vector<Skill> m_combinationSkillInfoList;
  Skill m_zSkillInfo;
  QVCharacterEntity* m_fetterEntity = nullptr;
  bool m_isCombineSkillReady = false;
  Skill m_currUseSkillInfo;  // chosen for this turn
  int32_t m_currUseSkillType = 4;  // QVSkillInfo class type E_MAX
  Skill m_currSkillClone;
  Skill m_ionDelugeSkill;  // turned Electric for the running action
  std::vector<UsedSkill> m_historySkillList;
  int32_t m_currAutoUseSkillIndex = 0;
  bool m_isInOrder = false, m_isSuperSkillInOrder = false;

  // Turn and action bookkeeping
  int32_t m_battleTurnCount = 1;
  int32_t m_battleTurnEndCount = 1;
  int32_t m_inBattleTotalTurn = 0;
  bool m_isFirstAppear = false;
  int32_t m_appearTime = 0;
  bool m_appearByBatonPass = false;
  bool m_isSkipThisTurn = false;
  int32_t m_battleActionType = 0;  // a QVBattleActionType value
  QVCharacterEntity* m_changeVxTargetEntity = nullptr;
  bool m_isPursuited = false;
  bool m_isLastAttacker = false;

  // Damage intake
  std::vector<Injury> m_injuryList;
  int64_t m_behitBulletGuid = 0;
  bool m_behitMiss = false;
  int64_t m_bulletGuid = 0;
  bool m_isAssuranceEffective = false;
  int32_t m_damageStatistics = 0;
  int32_t m_reActDamages = 0;
  int32_t m_substituteHp = 0;
  bool m_isLeechSeed = false, m_isWeather = false, m_isConfusion = false;
  int32_t mDeadCount = 0;

  // Held item and berry
  std::optional<LocalDataProto::QVLocalItemInfo> m_equipmentItemInfo;
  std::vector<float> m_equipmentSpeArgs;
  bool mHaveAddedUnlimitEqBuff = false;
  bool mCurrTurnAddEqDodgeBuff = false;
  bool m_haveTrigMagicKettle = false, m_haveTriggedRebornAmulet = false, m_haveTriggedLifeCrystal = false;
  int32_t m_lifeCrystalTurnCount = 0;
  int32_t m_colorfulDenfenceTimes = 3;
  bool m_haveReleasedGravityUp = false;
  float m_gravityUpDmg = 0;
  int32_t m_gravityUpTurnCount = 0;
  int32_t m_soulMetronomeTimes = 0;
  std::optional<LocalDataProto::QVLocalItemInfo> m_autoUseBerries;
  bool BerriesHaveUsed = false;
  int32_t m_cureType = 0;

  // Ability counters
  bool m_clamAbilityUse = false;
  int32_t m_fightBraveTimes = 3;
  int32_t m_crashTimes = 2, m_crashTurnCount = 0;
  bool m_crashTrue = false;
  bool m_strategicBlock = false;
  int32_t m_beDamageBySkillTimes = 0, m_poisonArmorCount = 0, m_MercuryCount = 0, m_thunderStorageCount = 0;
  int32_t m_FierceTurnCount = 0;
  bool m_shieldsDownCoreApplied = false;  // ShieldsDown's flat stat change is in force
  int32_t m_poisonBurstCount = 0;
  bool m_ghostDetection = false;
  float m_fireElementCoe = 1;
  bool m_isParentalBondFirstCanHit = false;
  int32_t m_isParentalBondHitCount = 0, m_firstParentalBondDamage = 0;
  bool m_isUseKingShield = false, m_isUseSpikyShield = false;
  int32_t m_stockpileCount = 0, m_stockpileDefence = 0, m_stockpileSpecDefense = 0;
  int32_t m_echoedVoiceCount = 0;
  bool m_isNewAvatarByIllusion = false, m_isTransform = false;

  // Catching and drops
  int32_t m_droppingType = 1;  // QVBattleDroppingItem::DroppingType E_GOLD
  std::optional<protocol::CatchPetSC> m_catchVxInfo;
  int32_t m_currCatchBallId = 0;
  bool m_isCatchedProcFinished = false;

 protected:
  explicit QVCombatantRecord(QVCharacterEntity* self) : m_self(self) {}
  QVCombatantRecord(const QVCombatantRecord&) = delete;
  QVCombatantRecord& operator=(const QVCombatantRecord&) = delete;
  ~QVCombatantRecord() = default;

  // The combatant this is the record of.
  QVCharacterEntity* const m_self;
  QVBuffList m_buffList;  // oldest first
  // Written only through SetCurrCharacteristicId, which keeps the held counts.
  QVHeldAbility m_currCharacteristicId;
};
