#pragma once
// One creature taking part in a battle: its record (level, HP, statistics and
// their stat stages, elements, abilities, status effects, skills, held item),
// the bookkeeping battle rules read from turn to turn, and the scene objects
// that show it. Stat getters apply stages, items, abilities, weather and field
// effects; the rules never read the stored statistic fields for a hit.
//
// HP is stored as a whole number plus 0.0333 in doubles and always read back
// truncated; rates are integers in hundredths; stages run -6 .. +6 (the
// critical stage 0 .. 3). Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/battle/state/qv_battle_wave_info.h"
#include "client/battle/state/qv_buff_list.h"
#include "client/battle/flow/qv_bullet.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/presentation/qv_effect_property.h"
#include "client/battle/rules/qv_battle_types.h"
#include "client/battle/rules/qv_held_ability.h"
#include "client/core/qv_entity_messaging.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_state_machine.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

class QVBattlePlayerEntity;
class QVBattleWavesPool;
struct QVUIItemBaseItem;
class QVSkillInfo;
class QVBullet;
struct QVInstanceItemInfo;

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

class QVCharacterEntity : public MyStateMachine::BaseGameEntity {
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

  QVCharacterEntity();
  ~QVCharacterEntity() override;

  // Base operations
  bool HandleMessage(const Telegram& telegram) override;
  // End of set-up from a wave record.
  virtual void Init();
  virtual void SetBattleState(QVEntityBattleState state) {
    m_battleState = state;
    StateMachineChanged();
  }
  QVEntityBattleState GetBattleState() const { return m_battleState; }

  // Identity and side
  QVBattlePlayerEntity* GetPlayerEntity() const { return m_playerEntity; }
  void SetPlayerEntity(QVBattlePlayerEntity* side) { m_playerEntity = side; }
  int32_t GetBattleIndex() const;
  void SetCampType(CampType camp) { m_eCamp = camp; }
  CampType GetCampType() const { return m_eCamp; }
  void SetClassType(ClassType type) { m_eClass = type; }
  ClassType GetClassType() const { return m_eClass; }
  void SetCombatType(HeroCombatType type) { m_eCombatType = type; }
  HeroCombatType GetCombatType() const { return m_eCombatType; }
  void SetDiretion(Direction direction) { m_eDirection = direction; }
  Direction GetDirection() const { return m_eDirection; }
  int32_t GetLv() const { return m_lv; }
  void SetLv(int32_t lv) { m_lv = lv; }
  const std::string& ModleName() const { return m_localCharacter.m_modelName; }
  // 0 unknown, else the card's gender.
  int32_t GetGender() const { return m_cardInfo ? m_cardInfo->gender : 0; }

  // Hit points
  int64_t GetCurrHp() const { return static_cast<int64_t>(m_currHp); }
  int64_t GetDefaultHp() const { return static_cast<int64_t>(m_defaultHp); }
  int64_t GetDefaultHpLimit() const { return static_cast<int64_t>(m_defaultHpLimit); }
  // Stores a whole number as it stands (no rule runs; set-up and tests).
  void SetCurrHp(int64_t hp);
  // Full HP, HP limit and current HP.
  void SetDefaultHp(int64_t hp) {
    m_defaultHp = m_defaultHpLimit = static_cast<double>(hp) + kHpEpsilon;
    SetCurrHp(hp);
  }
  void SetDefaultHpLimit(int64_t hp) { m_defaultHpLimit = static_cast<double>(hp) + kHpEpsilon; }
  // Adds (or with a negative value takes) HP within 0 .. full HP, with the
  // focus-band save, the faint check and Heal Block as asked; the change made.
  virtual int64_t AddCurrHp(int64_t value, bool checkFocusBand, bool checkDead, bool checkHealBlock);
  int64_t AddCurrHp(float hp) { return AddCurrHp(static_cast<int64_t>(hp), true, true, true); }

  // ---- hit pipeline and HP changes ----
  // A projectile arrived: avoidance, element, protection, damage, reactions
  // and the status effects it carries.
  void BeHittedProc(QVBullet* bullet);
  bool BeHitElementType(float elementFactor, QVBullet* bullet, QVSkillInfo* skill);
  float BeHitted(int32_t skillId, QVBullet* bullet, bool isSetHp);
  // Takes a projectile's damage (substitute, shields, protections, saves).
  float DecCurrHp(QVBullet* bullet);
  void BeHitAddBuffer(QVBullet* bullet, float damage);
  // The hit effect the projectile names, at the hit point or the feet, and
  // the hit sound after its delay: shown only, no rule reads them.
  void HandleBeHitEffect(const QVBullet* bullet);
  void PlayHitSound(const QVBullet* bullet);
  bool DoHurtAndEscapeSkillEvent(QVSkillInfo* skill);
  bool IsHaveSubstitute() const { return IsExistBuffer(QVCharacterBuffer::Substitute); }
  // Adds decHp (negative takes HP); below 1 stores 0 with the faint check.
  void DecCurrHp(float decHp);
  float DecCurrHpByPercent(float percent, bool canDie = false);
  // Stores HP in whole numbers within 0 .. full HP, with the revive and
  // HP-threshold rules; the view update broadcasts CST_UPDATE_HP, the death
  // check faints a creature left at 0 unless it is already dead.
  void SetCurrHp(int64_t hp, bool updateview, bool checkDead);
  void UpdateDefaultHp(int64_t hp) { m_defaultHp = static_cast<double>(hp) + kHpEpsilon; }
  int32_t ResetDefaultHp();
  void UpdateHpLimit(int64_t val);
  void SetDamageedLowerHalfHP(int64_t beforeHP, int64_t afterHP, IndirectDamageType type);
  float HpPercent() const;
  float GetHpLeftPercent() const;
  bool IsDead() const { return GetCurrHp() == 0; }

  // States
  bool IsPrepareToAttack() const { return m_battleState == QVEntityBattleState::E_PREPARE_TO_ATTACK; }
  bool IsIdle() const;
  bool IsIdleOrDead() const { return IsDead() || IsIdle(); }

  // Elements
  ElementType GetElement1() const { return m_element1; }
  ElementType GetElement2() const { return m_element2; }
  ElementType GetElement3() const { return m_element3; }
  void SetElement1(ElementType e) { m_element1 = e; }
  void SetElement2(ElementType e) { m_element2 = e; }
  void SetElement3(ElementType e) { m_element3 = e; }
  // Slot 1 takes 0 .. 100, slots 2 and 3 also -1; each change is announced
  // with BATTLE_CHANGE_TYPE (slot, element, creature).
  void ChangeElement1(ElementType e);
  void ChangeElement2(ElementType e);
  void ChangeElement3(ElementType e);
  void ResetElement();
  bool IsContainElementType(ElementType type) const;
  // The element stands in any of the three slots.
  bool HasElement(int32_t element) const;
  bool IsGroundType() const;
  bool IsRockType() const;
  bool IsSteelType() const;
  bool IsIceType() const;
  bool IsExistSameElementType(const QVCharacterEntity* other) const;
  // The skill does nothing to this creature because of its element.
  bool SkillNoEffectByType(int32_t skillId) const;
  bool SkillNoEffectByType(const QVSkillInfo& skill) const;
  // Whether a bond effect shields it from attacks of the skill's element.
  bool BuffAvoidAttack(const QVSkillInfo* skill) const;
  bool SkillsNoEffectByRepeat(const QVSkillInfo* skill, std::string& text) const;
  static bool SkillIgoreType(const QVSkillInfo* skill);

  // Skills and history
  const Skill& GetCurrUseSkillInfo() const { return m_currUseSkillInfo; }
  int32_t GetCurrUseSkillType() const { return m_currUseSkillType; }
  void SetCurrUseSkillInfo(Skill info);
  // The skill of a recorded command: forced by a status effect, ThunderBomb
  // when charged, else the active skill; false for a Z skill or none found.
  virtual bool SelectSkillById(int32_t skillId);
  bool IsCurZSkill(int32_t skillId) const;
  const std::vector<UsedSkill>& UsedSkillList() const { return m_historySkillList; }
  std::vector<UsedSkill>& UsedSkillList() { return m_historySkillList; }
  bool IsInUsedSkillList(int32_t skillId) const;
  std::vector<Injury>& InjuryList() { return m_injuryList; }
  // Effects join and leave through the list's own members, which keep the
  // held counts.
  QVBuffList& BufferList() { return m_buffList; }
  const QVBuffList& BufferList() const { return m_buffList; }
  int32_t GetCombinationSkillDmg() const { return 0; }

  // Flags
  int32_t SubstituteHp() const { return m_substituteHp; }
  void SubstituteHp(int32_t hp) { m_substituteHp = hp; }
  bool ClamAbilityUsed() const { return m_clamAbilityUse; }
  void ClamAbilityUsed(bool v) { m_clamAbilityUse = v; }
  float FireElementCoe() const { return m_fireElementCoe; }
  void FireElementCoe(float v) { m_fireElementCoe = v; }
  void SetAssuranceEffective(bool yes) { m_isAssuranceEffective = yes; }
  bool IsAssuranceEffectived() const { return m_isAssuranceEffective; }
  bool Chaos() const { return m_isInChaos; }
  void Chaos(bool v) { m_isInChaos = v; }
  bool IsInChaos() const { return m_isInChaos; }
  bool IsInTaunt() const { return m_isInTaunt; }
  bool IsInvinsible() const { return m_isInvinsible; }
  bool IsTransform() const { return m_isTransform; }
  bool IsInSilence() const;
  void SetWeight(float weight) { m_weight = weight; }
  MyStateMachine::StateMachine<QVCharacterEntity>* GetStateMachine() { return &m_stateMachine; }
  // Heard from the machine at each change of state, and at each of the battle
  // state: Update is paused while it would have no step to take.
  void StateMachineChanged();
  // The battle's started or finished flag changed: an idle combatant's step
  // may act again, or no more.
  static void BattleFlagsChanged();

  // Abilities
  void ResetCharacteristicId() { m_currCharacteristicId.Set(m_defaultCharacteristicId); }
  void SetCurrCharacteristicId(int32_t id) { m_currCharacteristicId.Set(id); }
  // The ability as recorded, before anything voids or hides it.
  int32_t GetCurrCharacteristicId() const { return m_currCharacteristicId.Get(); }
  // The ability of the moment as an attacker sees it (none: as nobody does).
  // Inline for the common cases (no ability, which nothing can reveal; nobody
  // asking and no status effect to void it): the rules ask many times a hit.
  int32_t GetCharacteristicId(const QVCharacterEntity* attacker = nullptr) const {
    const int32_t id = m_currCharacteristicId.Get();
    if (id == 0 || (!attacker && m_buffList.empty())) return id;
    return CharacteristicIdFor(attacker);
  }
  int32_t GetSecondCharacteristicId() const { return m_secondCharacteristicId; }
  float GetWeight(const QVCharacterEntity* attacker = nullptr) const;
  // 1 attack, 2 defence, 3 special attack, 4 special defence, 5 speed; 0
  // without computed statistics.
  int32_t FindMaxAbility() const;

  // Stat stages. Setters take the wanted level.
  int32_t AttackLevel() const { return m_attackLevelValue; }
  void AttackLevel(int32_t level);
  int32_t DefenseLevel() const { return m_defenseLevelValue; }
  void DefenseLevel(int32_t level);
  int32_t SpecAttackLevel() const { return m_speAttackLevelValue; }
  void SpecAttackLevel(int32_t level);
  int32_t SpecDefenseLevel() const { return m_speDefenseLevelValue; }
  void SpecDefenseLevel(int32_t level);
  // Plus one under IceCurtain, minus one while an opponent has RockLock (not clamped again).
  int32_t SpeedLevel() const;
  void SpeedLevel(int32_t level);
  int32_t AccuracyLevelValue() const { return m_accuracyLevelValue; }
  void AccuracyLevelValue(int32_t level);
  int32_t EvasionLevelValue() const { return m_evasionLevelValue; }
  void EvasionLevelValue(int32_t level);
  int32_t VitalLevel() const { return m_vitalLevelValue; }
  void VitalLevel(int32_t level);
  // Zeroes the stage fields from accuracy to speed directly.
  void ResetAbility();
  // Every stage to 0 through its setter; the stockpile count cleared.
  void ResetAblityLv();

  // Combat statistics (stages, held item, second ability, abilities, weather,
  // status and field effects applied).
  int32_t GetCurrPhysicalDamage() { return GetCurrPhysicalDamage(false, false); }
  int32_t GetCurrPhysicalDamage(bool isHitVitalpart, bool isIgnoreAbilityLv);
  int32_t GetCurrMagicalDamage() { return GetCurrMagicalDamage(false, false); }
  int32_t GetCurrMagicalDamage(bool isHitVitalpart, bool isIgnoreAbilityLv);
  int32_t GetCurrPhysicalDefend() { return GetCurrPhysicalDefend(false, false); }
  int32_t GetCurrPhysicalDefend(bool isHitVitalpart, bool isIgnoreAbilityLv);
  int32_t GetCurrMagicalDefend() { return GetCurrMagicalDefend(false, false); }
  int32_t GetCurrMagicalDefend(bool isHitVitalpart, bool isIgnoreAbilityLv);
  // The attacking statistic for a projectile: physical or special, critical flag given.
  int32_t GetCurrDamage(int32_t skillElement, bool isPhysical, bool isCritical, bool isIgnoreAbilityLv);
  int32_t GetSpeed();
  float GetHitRate() const;
  float GetDodge(const QVCharacterEntity* attacker) const;
  float GetCriticalChance() const;
  float GetCriticalDamage() const;
  float GetWeaknessAtkRate() const { return m_weaknessAtkRate * 0.01f; }
  float GetBlock() const { return m_block * 0.01f; }
  float GetPenetration() const { return m_penetration * 0.01f; }
  float GetSpeedBonus() const;

  void SetDefaultPhysicalDamage(int32_t v) { m_defaultPhysicalDamage = m_currPhysicalDamage = v; }
  void SetDefaultMagicalDamage(int32_t v) { m_defaultMagicalDamage = m_currMagicalDamage = v; }
  void SetDefaultPhysicalDefend(int32_t v) { m_defaultPhysicalDefend = m_currPhysicalDefend = v; }
  void SetDefaultMagicalDefend(int32_t v) { m_defaultMagicalDefend = m_currMagicalDefend = v; }
  void SetDafaultSpeed(int32_t v) { m_defaultSpeed = m_speed = v; }
  void SetCurrPhysicalDamage(int32_t v) { m_currPhysicalDamage = v; }
  void SetCurrMagicalDamage(int32_t v) { m_currMagicalDamage = v; }
  void SetCurrPhysicalDefend(int32_t v) { m_currPhysicalDefend = v; }
  void SetCurrMagicalDefend(int32_t v) { m_currMagicalDefend = v; }
  void SetSpeed(int32_t v) { m_speed = v; }
  int32_t GetDefaultPhysicalDamage() const { return m_defaultPhysicalDamage; }
  int32_t GetDefaultMagicalDamage() const { return m_defaultMagicalDamage; }
  int32_t GetDefaultPhysicalDefend() const { return m_defaultPhysicalDefend; }
  int32_t GetDefaultMagicalDefend() const { return m_defaultMagicalDefend; }
  int32_t GetDefaultSpeed() const { return m_defaultSpeed; }
  // Float forms store value x 100 truncated; integer forms store the hundredths.
  void SetHitRate(float v) { m_hitRate = static_cast<int32_t>(v * 100); }
  void SetHitRate(int32_t v) { m_hitRate = v; }
  void SetCriticalChance(float v) { m_criticalChance = static_cast<int32_t>(v * 100); }
  void SetCriticalChance(int32_t v) { m_criticalChance = v; }
  void SetCriticalDamage(float v) { m_criticalDamage = static_cast<int32_t>(v * 100); }
  void SetCriticalDamage(int32_t v) { m_criticalDamage = v; }
  void SetDodge(float v) { m_dodge = static_cast<int32_t>(v * 100); }
  void SetDodge(int32_t v) { m_dodge = v; }
  void SetWeaknessAtkRate(float v) { m_weaknessAtkRate = static_cast<int32_t>(v * 100); }
  void SetWeaknessAtkRate(int32_t v) { m_weaknessAtkRate = v; }
  void SetBlock(float v) { m_block = static_cast<int32_t>(v * 100); }
  void SetBlock(int32_t v) { m_block = v; }
  void SetPenetration(float v) { m_penetration = static_cast<int32_t>(v * 100); }
  void SetPenetration(int32_t v) { m_penetration = v; }

  // Bonus sums over live status effects (buff values) or config rows (property values).
  static float GetPhysicalDamageBonus(const BuffList& list);
  static float GetPhysicalDefendBonus(const BuffList& list);
  static float GetMagicalDamageBonus(const BuffList& list);
  static float GetMagicalDefendBonus(const BuffList& list);
  static float GetHitRateBonus(const BuffList& list);
  static float GetCriticalChanceBonus(const BuffList& list);
  static float GetCriticalDamageBonus(const BuffList& list);
  static float GetCriticalChanceBonus(const std::vector<LocalDataProto::QVLocalBuffInfo>& list);
  static float GetCriticalDamageBonus(const std::vector<LocalDataProto::QVLocalBuffInfo>& list);

  // Absorb shields: the damage left after the first shield of the hit's kind.
  int32_t DoAbsorbsBufferDecHp(int32_t realDamage, bool isPhysical);
  int32_t DoAbsorbsBufferDecHp(int32_t damage, QVCharacterBuffer* buffer);
  QVCharacterBuffer* FindHpLimitAbsorbsShieldBuffer() const;
  QVCharacterBuffer* FindPhysicalAbsorbsShieldBuffer() const;
  QVCharacterBuffer* FindMagicalAbsorbsShieldBuffer() const;

  // Held item (the held-item rules fill these; without an item they are
  // neutral). Most creatures hold none: that answer is inline.
  float GetEquipmentAbilityIncPercent(int32_t incType) const {
    return m_equipmentItemInfo ? HeldItemIncPercent(incType) : 0.0f;
  }
  int32_t GetEquipmentAbilityIncLv(int32_t incType) const {
    return m_equipmentItemInfo ? HeldItemIncLv(incType) : 0;
  }
  float GetSecondCharacteristicAddVal(AbilityLevelType abType) const;
  float GetEqupmentBuffAddAbVal(int32_t incType) const {
    return m_equipmentItemInfo ? HeldItemStatusShare(incType) : 0.0f;
  }
  // The held item works now (not suppressed); its config record or nullptr.
  const LocalDataProto::QVLocalItemInfo* GetWorkingEquipment() const;
  bool IsExistInvalidEqItem() const;
  // The held item's kind, 0 none.
  int32_t GetEquipmentType() const { return m_equipmentItemInfo ? HeldItemType() : 0; }
  // The held item exists and works now (KnockOff, Embargo, an opponent that
  // voids items); the record when it does.
  bool IsExistEquipmentItem(bool checkInvalidEq) const;
  const LocalDataProto::QVLocalItemInfo* GetEquipmetnItemInfo(bool checkInvalidEq) const;
  const LocalDataProto::QVLocalBuffInfo* GetEquipmentBuffInfo(bool checkInvalidEq) const;
  void BeHittedEquipmentProc(QVBullet* bullet, QVCharacterEntity* targetEntity, float finalDamage);
  static float EquipmentDamageSub(float orgDamage, QVCharacterEntity* attacker, QVCharacterEntity* targetEnttiy);

  // ---- held items and berries ----
  bool IsEquipmentMatchElement(const std::vector<int32_t>& elements) const;
  float GetEquipmentElementInc(int32_t skillElement) const;
  int32_t GetEquipmentSkillHitHeartRate(int32_t skillElement) const {
    return m_equipmentItemInfo ? HeldItemSkillHitHeartRate(skillElement) : 0;
  }
  static float EquipmentDamageAdd(float baseDamage, QVCharacterEntity* attacker, QVCharacterEntity* target);
  void AddEquipmentBuff(QVCharacterEntity* creature);
  bool IsInLifeCrystal() const { return m_equipmentItemInfo && HeldLifeCrystalLasts(); }
  bool IsEquipBigRoot() const { return false; }
  const LocalDataProto::QVLocalItemInfo* GetBerryItemInfo() const {
    return m_autoUseBerries ? &*m_autoUseBerries : nullptr;
  }
  int32_t GetBerryItemId() const { return m_autoUseBerries ? m_autoUseBerries->m_id : 0; }
  bool IsAutoAddHpBerries() const;
  void BerriesAutoAddHp();
  void ProduceBerries() { BerriesHaveUsed = false; }
  bool IsBarriesHaveUsed() const { return BerriesHaveUsed; }
  void BeHitByThorns(float percent) { DecCurrHpByPercent(percent, true); }

  // Status effects
  // Inline: the rules ask many times an action, mostly of short lists and
  // of types no creature holds.
  QVCharacterBuffer* FindBuffer(int32_t type) const {
    if (m_buffList.empty() || !QVBuffList::MayBeHeld(type)) return nullptr;
    for (const auto& b : m_buffList)
      if (b && b->GetBuffType() == type) return b.get();
    return nullptr;
  }
  bool IsExistBuffer(int32_t type) const { return FindBuffer(type) != nullptr; }
  QVCharacterBuffer* FindExpceptionDebuffer() const;
  QVCharacterBuffer* HaveExceptionBuffer() const { return FindExpceptionDebuffer(); }
  // Inline: asked several times an action, mostly of creatures without any.
  void RemoveBuffer(int32_t type) {
    if (!m_buffList.empty()) RemoveBufferOfType(type);
  }
  void RemoveBufferOfType(int32_t type);
  // Removes the first effect of the same type as `buffer`.
  void RemoveBuffer(const QVCharacterBuffer* buffer);
  // Adds a status effect built here; a rate other than exactly 1 draws one roll.
  QVCharacterBuffer* AddBufferDynamic(int32_t bufftype, int32_t durationturn, QVCharacterEntity* creater, float rate,
                                      float value, bool ignoreFullMetalBody, bool needCheckCharacteristic,
                                      int32_t triggedType);
  // The one path that puts a status effect on the combatant: protections,
  // immunities and refusals, restart of a matching effect, field types
  // placed on a side, otherwise the kind of the type attached. None when
  // blocked, turned into something else or placed on a side.
  // Takes its own copy of the record: a made one is moved in.
  QVCharacterBuffer* AddBufferInner(LocalDataProto::QVCharacterProfBuffInfo info, QVCharacterEntity* creator,
                                    int32_t skillpower);
  // ---- adding and ending status effects (qv_character_entity_buffers_*.cpp) ----
  QVCharacterBuffer* FindBuffer(int32_t type, int32_t id) const;
  bool IsContainBuffer(int32_t type, int32_t id) const { return FindBuffer(type, id) != nullptr; }
  QVCharacterBuffer* AddBuffer(const LocalDataProto::QVCharacterProfBuffInfo& info, QVCharacterEntity* creator,
                               int32_t skillpower);
  // A skill's effects, each after its chance roll and the ability veto; the
  // whole list at once.
  void AddBufferList(const std::vector<LocalDataProto::QVCharacterProfBuffInfo>& buffList,
                     QVCharacterEntity* creator, int32_t skillpower);
  // The same applied in place, for a list that stays as it is while it
  // applies (no effect added ends or changes its holder).
  void ApplyBuffList(const std::vector<LocalDataProto::QVCharacterProfBuffInfo>& buffList, QVCharacterEntity* creator,
                     int32_t skillpower);
  void AddPassiveBuff(const QVCharacterBuffer::Info* info);
  bool TypeImmuneBuffer(int32_t buffertype) const;
  // The one-condition rule; true (tip shown) blocks.
  bool ExceptionBuffHandle(int32_t buffertype);
  bool BerriesCanStopBuffer(int32_t buffertype);
  // Eats the held berry (once) unless an opponent's ability or, for the HP
  // berry, Heal Block prevents it; false when not eaten.
  bool ConsumeBerries();
  // An effect ran out: end processing, removal, marker check.
  void BuffFinished(int32_t type, int32_t id);
  void SpecialBuffFinishedProc(int32_t type);
  // The first effect with this type and id; no end processing.
  void RemoveBuffer(int32_t type, int32_t id);
  // Out of the list, not destroyed.
  std::unique_ptr<QVCharacterBuffer> RemoveBufferItemOnly(const QVCharacterBuffer* buffer);
  void BuffProc(const QVCharacterBuffer::Info& /*info*/) {}
  static bool IsUnmovableDebuff(int32_t type);
  void RemoveUnmovableDebuff(int32_t type);
  // At a cleared wave: the legacy debuffs.
  void RemoveAllDebuff();
  // At a switch-out: all but major conditions, bond effects and Knock Off.
  void RemoveAllLimitBuffers();
  // At a faint or a catch: everything, and the markers.
  void ClearAllBuffers();
  void RemovePhysicalAbsorbsShieldBuff();
  void RemoveMagicalAbsorbsShieldBuff();
  void RemoveHpAbsorbsShieldBuff();
  void CheckAndCreateCommonBuffEff(int32_t type);
  void CheckAndCreateCommonDebuffEff(int32_t type);
  void CheckAndDestroyBuffEff();
  void CheckAndDestroyDebuffEff();
  // Raises or lowers one of the five main stats by a stage, chosen at random.
  void RandomFiveAbilityLv(bool isInc);
  // Ground-bound effects reach it.
  virtual bool IsInGround(const QVCharacterEntity* attacker) const;
  void ResetEmoji();
  // Without a screen the face is only recorded: nobody reads the textures.
  void SetEmoji(int32_t emojiType) {
    m_emojiType = emojiType;
    if (s_showsEffects) ShowEmoji(emojiType);
  }

  // Presentation
  void InitCom(bool reload);
  void InitEffectList();
  void CreateDefaultEffects(const std::string& modelName);
  void PreloadSkillBulletPrefabs(const QVSkillInfo* /*skill*/) {}
  void PlayAnimation(std::string_view name, float crossFadeTime, bool loop);
  bool AnimationIsPlaying(std::string_view name) const;
  int32_t GetBulletSpeed() const;
  static int32_t GetRunningSpeed(engine::Vector3 src, engine::Vector3 dest);
  engine::Vector3 GetFloatingTextPos() const;
  engine::Vector3 GetHitPoint() const;
  engine::Vector3 GetHitEffPoint() const { return GetHitPoint(); }
  float GetHeadBuffEffHeight() const { return m_height + 0.5f; }


  // ---- set-up from the wave record and life on the stage ----
  // Copies identity, items, abilities, elements, statistics and skills from
  // the wave record, restores what the battle kind keeps, then runs Init.
  void SetProperty(const QVBattleWaveInfo::Property& property, CampType camp);
  // The same from a record used up by it: its card and species move over.
  void SetProperty(QVBattleWaveInfo::Property&& property, CampType camp);
  void SetEquipmentItemInfo(const LocalDataProto::QVLocalItemInfo* item);
  void SetSecondCharacteristicId(int32_t id) { m_secondCharacteristicId = id; }
  void FixedProperty(const QVInstanceItemInfo& /*instance*/) {}
  // Full recovery on a level-up during the battle.
  void LevelUpRecover(int32_t newLevel);
  void DoAppear();
  void DoFieldAppear();
  void ChangeToBeCatchedState(const protocol::CatchPetSC& catchInfo, int32_t ballId);
  // ---- catching and bag items (qv_character_entity_catch.cpp) ----
  engine::Routine BeCatchedProc();
  // The answers of the new-creature window.
  void RenameVX() { m_isCatchedProcFinished = true; }
  void RenameFin() { m_isCatchedProcFinished = true; }
  void RenameCancel() { m_isCatchedProcFinished = true; }
  void FreeVX() { m_isCatchedProcFinished = true; }
  // An answer of the new-creature window.
  using CatchAnswer = std::function<void()>;
  // A battle-bag medicine given to this creature; use type 1 (HP/PP) or 2
  // (status); `skill` for a medicine that restores one skill's PP.
  void UseItem(const QVUIItemBaseItem& item, int32_t useType, bool skipTurn);
  void UseItem(const QVUIItemBaseItem& item, int32_t useType, QVSkillInfo* skill, bool skipTurn);
  bool UsePpRecoverItem(const QVUIItemBaseItem& item, QVSkillInfo* skill);
  bool UsePpRecoverItemToAllSkill(const QVUIItemBaseItem& item);
  bool UseHpRecoverItem(const QVUIItemBaseItem& item);
  bool UseStatusRecoverItem(const QVUIItemBaseItem& item);
  void PlayerSkipThisTurn();
  void ChangeToIdleState();
  bool IsBeCatched() const { return m_catchVxInfo && m_catchVxInfo->catchRs; }
  void DoSkillEvent(int32_t skillIndex);
  void Hide(bool hide);
  // The projectile's look, from its record; nullptr when nothing shows it.
  engine::GameObject* CreateBulletPrefab(const LocalDataProto::QVCharacterProfBulletInfo& bullet) const;
  // False while no battle screen is attached (tools, replays): projectiles
  // then carry no effect object and expressions stay off the model's
  // textures. Their flight and hit times never depend on it.
  static inline bool s_showsEffects = true;
  void ActiveSkillEffectList(QVEffectProperty::List& list) const;
  static std::string GetEffectNameBySkillElement(int32_t element);
  void SetEffectRootRotation(float angle);
  void ResetEffectRootRotation();
  void SetTeamPvpEffRootRotation(float angle);
  void ResetTeamPvpEffRootRotation();
  void SetDefaultAvatarRotationY(float angle) { m_defaultAvatarRotationY = angle; }
  float GetDefaultAvatarRotationY() const { return m_defaultAvatarRotationY; }
  void AddToEntityList();
  void RemoveFromEntityList();
  std::vector<std::unique_ptr<QVBattleWavesPool>>* GetWavesPoolList() const;
  int64_t GetLostHp() const { return m_hpBeforeBattle - GetCurrHp(); }
  bool IsNullSex() const { return m_localCharacter.m_isNullSex; }
  bool IsFirstBattleTurn() const { return m_battleTurnCount == 2; }
  void ResetProtectBufferRate() { m_LastProtectBufferRate = 1; }
  void RemoveAllExcBuffer();
  int32_t FindExpceptionDebufferType() const;
  void ReloadSkillData() {}
  void ChangeFinishedProc() {}

  // ---- state machine ----
  class QVCharacterEntity_GlobalState;
  class QVCharacterEntity_IdleState;
  class QVCharacterEntity_PrepareAttackState;
  class QVCharacterEntity_NormalAttackState;
  class QVCharacterEntity_CriticalAttackState;
  class QVCharacterEntity_NormalSkillState;
  class QVCharacterEntity_ActiveSkillState;
  class QVCharacterEntity_SuperSkillState;
  class QVCharacterEntity_BeHittedState;
  class QVCharacterEntity_DeadState;
  class QVCharacterEntity_VictoryState;
  class QVCharacterEntity_AppearState;
  class QVCharacterEntity_FieldAppearState;
  class QVCharacterEntity_BeCatchedState;
  using EntityState = MyStateMachine::State<QVCharacterEntity>;
  // The one stateless instance of each state class.
  template <class S>
  static EntityState* StateInstance();

  virtual void GlobalStateEnter() {}
  // Acts on an idle combatant only (Update counts on it).
  void GlobalStateExecute();
  virtual void GlobalStateExit() {}
  virtual bool GlobalStateOnMessage(const Telegram& telegram);
  virtual void NormalAttackStateEnter() {}
  virtual void NormalAttackStateExecute() {}
  virtual void NormalAttackStateExit();
  virtual bool AttackStateOnMessage(const Telegram& /*telegram*/) { return false; }
  virtual void CriticalAttackStateEnter() {}
  virtual void CriticalAttackStateExecute() {}
  virtual void CriticalAttackStateExit();
  virtual bool CriticalStateOnMessage(const Telegram& /*telegram*/) { return false; }
  // The active-skill action (qv_character_entity_action.cpp).
  virtual void NormalSkillStateEnter() {}
  virtual void NormalSkillStateExecute() {}
  virtual void NormalSkillStateExit();
  virtual bool NormalSkillStateOnMessage(const Telegram& /*telegram*/) { return false; }
  // Announces an allowed action; the ranged combatant then runs the skill.
  virtual void ActiveSkillStateEnter();
  virtual void ActiveSkillStateExecute() {}
  // Every way out of the action: after-effects, clean-up, turn-end check.
  virtual void ActiveSkillStateExit();
  virtual bool ActiveSkillStateOnMessage(const Telegram& /*telegram*/) { return false; }
  virtual void SuperSkillStateEnter() {}
  virtual void SuperSkillStateExecute() {}
  virtual void SuperSkillStateExit();
  virtual bool SuperSkillStateOnMessage(const Telegram& /*telegram*/) { return false; }
  // The caught state (qv_character_entity_catch.cpp).
  virtual void BeCatchedStateEnter();
  virtual void BeCatchedStateExecute() {}
  virtual void BeCatchedStateExit() {}
  // A kind overriding a state step hook that acts (NormalSkillStateExecute,
  // ActiveSkillStateExecute, BeCatchedStateExecute) returns true here: else
  // the combatant leaves the update walk while in those states.
  virtual bool StateStepHooksAct() const { return false; }
  // The pre-checks of an action: blocked ones return to idle 1.8 s later.
  void PreEnterActiveSkillState();
  void PreSuperSkillStateEnter() { SuperSkillStateEnter(); }
  void IdleStateEnter();
  void PrepareAttackStateEnter();
  void PrepareAttackStateExit();
  bool PrepareAttackMessageHandler(const Telegram& /*telegram*/) { return false; }
  void BeHittedStateEnter();
  void BeHittedStateExit();
  void VictoryStateEnter();
  void AppearStateEnter();
  void AppearStateExit();
  void FieldAppearStateEnter();
  void DeadStateEnter();
  // Entries the battle flow and the hit handling use.
  void DelayChangeToPrevState();
  // The action's end `delaySeconds` on, a timed call of the combatant.
  void ChangeToIdleStateAfter(float delaySeconds);
  void DoBattleAction();
  // A hit that left at least 1 HP: be-hit from idle, prepare-attack or be-hit.
  void ChangeToBeHittedState();
  void ChangeToDeadState();
  void ResetAvatarRotation();
  void DelayToPlaySound(const LocalDataProto::QVCharacterProfSoundInfo* soundInfo);
  // Routines that pause and resume across frames.
  // The hurt clip's wait (the state's entry plays the clip), then idle.
  engine::Routine BeHittedWaiting();
  engine::Routine VictoryProc();
  engine::Routine CheckAndDoBlink();
  engine::Routine DoResetAvatarRotateNow();
  // Turns the model frame by frame toward the yaw (the step growing by
  // 2000 degrees a second) until it is within 1 degree.
  engine::Routine RotateAvatarTowards(float yaw);
  engine::Routine DelayToPlaySoundProc(LocalDataProto::QVCharacterProfSoundInfo soundInfo);
  engine::Routine OurSideAppearProc();
  engine::Routine EnemyAppearProc();
  engine::Routine EnemyFieldAppearProc();
  engine::Routine DeadAndRemoveThePortrait();
  // Waits while the clip plays, by its length from the model's data; no
  // wait without an animation component or a length. The wait ends with its
  // waiter: a stopped waiter leaves no wait behind to run frames for.
  engine::EndsWithWaiter WaitWhileClipPlays(std::string clip);
  engine::Routine ClipWait(std::string clip);
  // The seconds the clip has left while it plays (no more than zero: it ends
  // in a frame), else none. A routine that waits on nothing else since it
  // began waits on this in its own body instead of through
  // WaitWhileClipPlays: the same frames, without a second routine.
  std::optional<double> ClipSecondsLeft(std::string_view clip) const;
  // Whether WaitWhileClipPlays would wait: a clip run out (or none) needs no
  // wait routine, which would end in its first step. On an inactive or
  // ending object the routine's failed start is logged, so it is made.
  bool ClipWaitNeeded(std::string_view clip) const {
    return ClipSecondsLeft(clip).has_value() || !CanStartRoutines();
  }

  // ---- active-skill action ----
  // Takes out the charging and hiding effects of a failed action.
  void CantAttackRemoveBuffer();
  // Taunt, Torment and Encore may force Struggle on the current skill.
  void HandleTauntBufferSkill(const QVSkillInfo& skill);
  void HandleTormentSkill(const QVSkillInfo& skill);
  void HandleEncoreSkill(const QVSkillInfo& skill);
  // False when a fighting enemy under Imprison knows the skill.
  bool HandleImprisonBuffSkill(const QVSkillInfo& skill) const;
  void HandleIonDelugeEffect(const QVSkillInfo& skill);
  // Skills that call other skills; may replace the current skill. False
  // blocks the action (nothing to call).
  bool HandleMetronome(QVSkillInfo* skill);
  bool HandleAssistSkill(QVSkillInfo* skill);
  void PreHandleSpeSkill(QVSkillInfo* skill, bool& verdict);
  // Turn the calling skill's own effect off.
  void StopMirrorMoveEffect();
  void StopMetronomeEffect();
  void StopSleepTalkEffect();
  void StopAssistEffect();
  // Broadcasts the turn end once no side is left to act (not in team lockstep battles).
  void CheckIfTurnEnd();
  // The substitute doll's model in place of the creature's and back.
  void ShowSubstituteAvatar();
  void HideSubstituteAvatar();
  // A doll left below 1 HP goes, and the own figure comes back.
  void CheckAndResetSubstitute();

  // ---- form changes, switching out and Baton Pass (qv_character_entity_change.cpp) ----
  // Takes the other creature's statistics, stages, skills (5/5 PP copies),
  // elements and ability; HP, level and held items stay its own.
  void SetPropertyByTransform(QVCharacterEntity* other);
  void ResetToSelfFromTransform();
  bool IsTransformStatus() const;
  // Shows another model ("VX_Pet" is the substitute doll's).
  bool CreateNewAvatar(const std::string& modelName, int32_t isFlash, bool isMega = false);
  bool CreateNewAvatarForIllusion(const std::string& modelName, int32_t isFlash);
  void RecoverAvatarForIllusion();
  void RecoverAvatar();
  // The doll goes for good; the transform or own model comes back.
  void RecoverSubstituteAvatar();
  // Clean-up of a creature switched out.
  void DoActionBeChange();
  // At a switch-out: what this creature bound opponents with is handed over
  // or dropped; Regenerator heals.
  void ChangePetHandleBuff(QVCharacterEntity* incoming, const std::vector<QVCharacterEntity*>& enemies);
  // Run on the creature coming in by Baton Pass.
  void PassStatusByBatonPassSkill(QVCharacterEntity* leaving);
  void SetAblityByOtherPlayer(const QVCharacterEntity* other);
  void SetIsPursuited(bool value) { m_isPursuited = value; }
  bool GetIsPursuited() const { return m_isPursuited; }
  static constexpr const char* kSubstituteModel = "VX_Pet";

  // ---- entering the field ----
  void DoHealingWish();
  void DoFirstAppearEquipmentBuffProc();

  // ---- fainting ----
  void HandleBuffInEnemyWhenDead();
  // The battle log's line as the fainted creature leaves the field.
  std::string DepartureTip() const;
  static void AddAbilityByBeastBoost(QVCharacterEntity* own, int32_t abilityFlag);
  // Grudge: the attacker's first active skill with the hitting skill's id
  // loses 4 PP (not below 0).
  static void DrainPPByGrudge(QVCharacterEntity* attacker, int32_t skillId);
  struct SkillIdMatch {
    int32_t id;
    bool operator()(const Skill& skill) const;
  };

  // ---- skill choice ----
  Skill GetSkillInfoByIndex(int32_t index) const;
  Skill GetSkillInfoById(int32_t skillId) const;
  Skill GetSkillInfoBySkillId(int32_t skillId) const { return GetSkillInfoById(skillId); }
  int32_t GetSkillIndexById(int32_t skillId) const;
  // Not const: Struggle and the typeless skill are copied on the first ask.
  Skill FindSpecialSkillInfo(int32_t skillId);
  // Whether FindSpecialSkillInfo would find one, without copying.
  bool HasSpecialSkill(int32_t skillId) const;
  const Skill& GetSelectedSkillInfo() const { return m_currUseSkillInfo; }
  bool IsExistUsableSkill() const;
  bool HaveEnegryChargeBuffer() const;
  bool IsExistStiffBuffType() const;
  void SetSkipThisTurn(bool skip) { m_isSkipThisTurn = skip; }
  bool IsSkipThisTurn() const { return m_isSkipThisTurn; }
  void StautsNeedSkipRound();
  void DoActiveSkillToDefault();
  void ResetUsedSkill() { m_historySkillList.clear(); }
  bool IsSkillReleaseOk(const QVSkillInfo& skill) const;
  bool SkillNeedAddBufferToSelf(const QVSkillInfo& skill) const;
  bool AiChooseSkillOk(const QVSkillInfo& skill, const QVCharacterEntity* enemy) const;
  bool CheckHaveSkillCanRelease(const QVSkillInfo* leaveOut) const;
  bool SelectSkillByIndex(int32_t index);
  bool SelectSkillByBuff();
  void SelectSkillByAuto(QVCharacterEntity* target);
  void SelectSkillByNewAI(QVCharacterEntity* target);
  void SelectSkillByDefaultAI(QVCharacterEntity* target);
  bool ChooseSkillIsOk(const QVSkillInfo& skill, std::string& tips) const;
  void SetBattleActionInfo(int32_t actionType, int32_t skillId, QVCharacterEntity* changeEntity);
  void SetBattleActionInfo(int32_t actionType, const Skill& skill);
  // The player's choice of a skill on a button, with every check of a manual
  // choice; a use is recorded on the creature, an escape by Teleport is
  // started, a refusal changes nothing and carries the text to show (empty
  // when the rule that refused has shown its own).
  struct ManualSkillChoice {
    enum class Outcome { Refused, Used, Escaped };
    Outcome outcome = Outcome::Refused;
    std::string tip;
    Skill skill;  // the skill used: Struggle when no other can be
  };
  ManualSkillChoice ChooseSkillByManual(const Skill& skill);
  int32_t GetCurrUseSkillPriority();
  int32_t GetCurrUseSkillTargetType(const LocalDataProto::QVLocalActiveSkillInfo* record) const;

  // ---- targets ----
  using EntityList = std::vector<QVCharacterEntity*>;
  using TargetList = std::optional<EntityList>;
  const TargetList& FindEnemies(int32_t priority);
  const TargetList& FindPartners(int32_t priority, bool needRefindTarget);
  // The list's storage is kept for the next action's front target.
  void ClearTargetList() {
    if (m_targetList) {
      m_spareTargets = std::move(*m_targetList);
      m_spareTargets.clear();
    }
    m_targetList.reset();
  }
  void SetTargetList(TargetList list);
  const TargetList& F_GetTargetList() const { return m_targetList; }
  int32_t F_GetTargetListCount() const { return m_targetList ? static_cast<int32_t>(m_targetList->size()) : 0; }
  void F_ChangeTarget(QVCharacterEntity* oldEntity, QVCharacterEntity* newEntity);
  // A null skill answers none and leaves the list as it was. Otherwise the
  // answer is the target list itself, found anew.
  const TargetList& FindTargetList(const QVSkillInfo* skill, bool needRefindTarget);
  bool HandleSpeFindTargt(const QVSkillInfo& skill);
  TargetList FindProbablyTargetList(const QVSkillInfo& skill) const;
  TargetList FindProbablyEnemies(int32_t priority) const;
  TargetList FindProbablyPartners(int32_t priority) const;

  // ---- leave-battle and hit checks ----
  // None: it may leave; else the reason.
  std::optional<std::string> CanLeaveBattle(bool checkOnly);
  bool GetBulletCanHitMe(QVBullet::Info& bullet);
  bool IsHaveNotInFieldBuffer() const;
  bool SkillAgainstFiledBuffer(int32_t skillId, bool& canAttack, bool& doublePower) const;
  bool WeatherAffectHit(int32_t /*skillId*/) const { return false; }
  float WeatherAffectHitProbability(const QVBullet::Info& bullet) const { return bullet.m_prof.m_hitRate; }

  // ---- record ----
  // Identity, side and configuration
  QVEntityBattleState m_battleState = QVEntityBattleState::E_START;
  CampType m_eCamp = CampType::E_START;
  ClassType m_eClass = ClassType::E_START;
  HeroCombatType m_eCombatType = HeroCombatType::E_START;
  Direction m_eDirection = Direction::E_RIGHT;
  QVBattlePlayerEntity* m_playerEntity = nullptr;
  int32_t m_standPos = 0;
  std::string m_characterName;
  // The name as battle texts put it on markup labels: a nickname from the
  // server shows exactly as written.
  std::string MarkupName() const;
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
 private:
  QVBuffList m_buffList;  // oldest first

 public:
  BuffList m_passiveBuffList;
  engine::Handle<engine::GameObject> m_commonBuffEff, m_commonDebuffEff;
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
  void MakeDueSpecialSkills();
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
  std::optional<std::vector<QVCharacterEntity*>> m_targetList;
  std::vector<QVCharacterEntity*> m_spareTargets;  // empty; storage of the last cleared list
  std::vector<QVCharacterEntity*> m_attackerList;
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

  // Presentation: engine objects the battle screen fills; empty in a headless run.
  MyStateMachine::StateMachine<QVCharacterEntity> m_stateMachine{this};
  engine::Handle<engine::GameObject> m_avatar, m_RealAvatar, m_SubstituteAvatar, m_TransformAvater;
  engine::Handle<QVAnimation> m_animation;
  // Its object's tree growths when the idle look-up last found no clips.
  std::uint64_t m_animationMissAt = ~std::uint64_t{0};
  std::vector<engine::Handle<QVRenderer>> m_SMRendererArr;
  engine::Handle<engine::GameObject> m_boot, m_shadow, m_effectRoot, m_buffEffectRoot;
  float m_effRotationY = 0;
  float m_defaultAvatarRotationY = 0;
  engine::Vector3 m_prepareCombatPos;
  QVEffectProperty::List m_activeSkillEffectList;
  std::vector<LocalDataProto::QVCharacterProfEffectInfo> m_effectInfoList;
  std::vector<engine::Handle<engine::GameObject>> m_defaultEffectList;
  std::string m_beHittedSoundEff, m_deadSoundEff;
  engine::Handle<engine::GameObject> m_appearEff, m_stunEffect;
  int32_t m_emojiType = 0;  // the facial expression shown

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // Turn boundaries, run by the turn reactions in their order
  // (qv_character_entity_turns.cpp).
  virtual void TurnStart(int32_t turn);
  virtual void TurnEnd(int32_t turn);
  void DoGrassyTerrainBuff();
  // Event WEATHER_CHANGE (current, real, last weather, duration): the
  // weather abilities announce themselves, and the sun thaws every creature.
  virtual void WeatherChangeProc(int32_t currWeather, int32_t realWeather, int32_t lastWeather, int32_t duration);
  // Drops the Attract and CantEscape effects that creature made.
  virtual void SomeOneDownOrDead(QVCharacterEntity* creature);
  void RemoveBufferByEvent(int32_t type) { RemoveBuffer(type); }

 private:
  // The held-item getters' answers for a creature that holds an item.
  float HeldItemIncPercent(int32_t incType) const;
  int32_t HeldItemIncLv(int32_t incType) const;
  float HeldItemStatusShare(int32_t incType) const;
  int32_t HeldItemType() const;
  int32_t HeldItemSkillHitHeartRate(int32_t skillElement) const;
  bool HeldLifeCrystalLasts() const;
  void SetUp(const QVBattleWaveInfo::Property& property, std::optional<protocol::Card>&& cardRecord,
             std::optional<LocalDataProto::QVLocalCharacterInfo>&& speciesRecord, CampType camp);
  int32_t CharacteristicIdFor(const QVCharacterEntity* attacker) const;
  // The face on the model's skins.
  void ShowEmoji(int32_t emojiType);
  // The transform model while transformed, else the own one, shown.
  void ShowOwnOrTransformModel();
  void AnnounceStageChange(AbilityLevelType type, int32_t change);
  void ChangeElementSlot(ElementType& slot, int32_t slotNumber, ElementType e, ElementType lowest);
  int32_t AttackComputation(bool isHitVitalpart, bool isIgnoreAbilityLv);
  int32_t MagicalAttackComputation(bool isHitVitalpart, bool isIgnoreAbilityLv);
  int32_t DefenceComputation(bool isHitVitalpart, bool isIgnoreAbilityLv);
  int32_t MagicalDefenceComputation(bool isHitVitalpart, bool isIgnoreAbilityLv);
  void RemoveShieldBuffer(int32_t type);
  // Each matching effect gets the end processing (of endType, or of its own
  // type for 0), loses its effects and is removed after the walk.
  void EndAndRemoveWhere(const std::function<bool(int32_t)>& match, int32_t endType);
  int32_t AttackStage(int32_t stored, int32_t incType, bool isHitVitalpart, bool isIgnoreAbilityLv) const;
  int32_t DefenceStage(int32_t stored, int32_t incType, bool isHitVitalpart, bool isIgnoreAbilityLv) const;
  bool m_registered = false;
  // The combatants between Awake and OnDestroy.
  static std::vector<QVCharacterEntity*>& LiveCombatants();
  // Written only through SetCurrCharacteristicId, which keeps the held counts.
  QVHeldAbility m_currCharacteristicId;
  // The state routines restarted at each state change, kept so their stop
  // needs no search by name; let go at the stop.
  engine::RoutineHandle m_blinkRoutine, m_beHittedWaitingRoutine;
};
