#pragma once
// The record of one creature in a battle (QVCombatantRecord) with the
// queries that read it: HP, elements, abilities, stat stages, combat
// statistics, the held item and status effects. Stat getters apply stages,
// items, abilities, weather and field effects; the rules never read the
// stored statistic fields for a hit. The combatant (QVCharacterEntity, in the
// battle's flow) is built on its record; the record names its combatant in
// the news it sends.
//
// HP is stored as a whole number plus 0.0333 in doubles and always read back
// truncated; rates are integers in hundredths; stages run -6 .. +6 (the
// critical stage 0 .. 3). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/battle/state/qv_combatant_record.h"

class QVCombatantState : public QVCombatantRecord {
 public:
  // The combatant this is the record of: what its news names.
  QVCharacterEntity* Self() const { return m_self; }

  virtual void SetBattleState(QVEntityBattleState state) {
    m_battleState = state;
    BattleStateChanged();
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
  void UpdateDefaultHp(int64_t hp) { m_defaultHp = static_cast<double>(hp) + kHpEpsilon; }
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
  bool IsExistSameElementType(const QVCombatantState* other) const;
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

  // Abilities
  void ResetCharacteristicId() { m_currCharacteristicId.Set(m_defaultCharacteristicId); }
  void SetCurrCharacteristicId(int32_t id) { m_currCharacteristicId.Set(id); }
  // The creature's own ability, current from now on too.
  void SetDefaultCharacteristicId(int32_t id) {
    m_defaultCharacteristicId = id;
    SetCurrCharacteristicId(id);
  }
  // The ability as recorded, before anything voids or hides it.
  int32_t GetCurrCharacteristicId() const { return m_currCharacteristicId.Get(); }
  // The ability of the moment as an attacker sees it (none: as nobody does).
  // Inline for the common cases (no ability, which nothing can reveal; nobody
  // asking and no status effect to void it): the rules ask many times a hit.
  int32_t GetCharacteristicId(const QVCombatantState* attacker = nullptr) const {
    const int32_t id = m_currCharacteristicId.Get();
    if (id == 0 || (!attacker && m_buffList.empty())) return id;
    return CharacteristicIdFor(attacker);
  }
  int32_t GetSecondCharacteristicId() const { return m_secondCharacteristicId; }
  float GetWeight(const QVCombatantState* attacker = nullptr) const;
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
  float GetDodge(const QVCombatantState* attacker) const;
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

  // ---- held items and berries ----
  bool IsEquipmentMatchElement(const std::vector<int32_t>& elements) const;
  float GetEquipmentElementInc(int32_t skillElement) const;
  int32_t GetEquipmentSkillHitHeartRate(int32_t skillElement) const {
    return m_equipmentItemInfo ? HeldItemSkillHitHeartRate(skillElement) : 0;
  }
  bool IsInLifeCrystal() const { return m_equipmentItemInfo && HeldLifeCrystalLasts(); }
  bool IsEquipBigRoot() const { return false; }
  const LocalDataProto::QVLocalItemInfo* GetBerryItemInfo() const {
    return m_autoUseBerries ? &*m_autoUseBerries : nullptr;
  }
  int32_t GetBerryItemId() const { return m_autoUseBerries ? m_autoUseBerries->m_id : 0; }
  bool IsAutoAddHpBerries() const;
  void ProduceBerries() { BerriesHaveUsed = false; }
  bool IsBarriesHaveUsed() const { return BerriesHaveUsed; }
  // Ground-bound effects reach it.
  virtual bool IsInGround(const QVCombatantState* attacker) const;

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
  // Most combatants hold no major condition: that answer needs no call.
  QVCharacterBuffer* FindExpceptionDebuffer() const {
    return m_buffList.HoldsExclusiveCondition() ? FindHeldExceptionDebuffer() : nullptr;
  }
  QVCharacterBuffer* HaveExceptionBuffer() const { return FindExpceptionDebuffer(); }
  QVCharacterBuffer* FindBuffer(int32_t type, int32_t id) const;
  bool IsContainBuffer(int32_t type, int32_t id) const { return FindBuffer(type, id) != nullptr; }
  bool IsHaveSubstitute() const { return IsExistBuffer(QVCharacterBuffer::Substitute); }
  static bool IsUnmovableDebuff(int32_t type);
  int32_t FindExpceptionDebufferType() const;
  QVCharacterBuffer* FindHeldExceptionDebuffer() const;
  int64_t GetLostHp() const { return m_hpBeforeBattle - GetCurrHp(); }
  bool IsNullSex() const { return m_localCharacter.m_isNullSex; }
  bool IsFirstBattleTurn() const { return m_battleTurnCount == 2; }
  void ResetProtectBufferRate() { m_LastProtectBufferRate = 1; }
  bool IsBeCatched() const { return m_catchVxInfo && m_catchVxInfo->catchRs; }
  // The name as battle texts put it on markup labels: a nickname from the
  // server shows exactly as written.
  std::string MarkupName() const;
  // The combatants whose names went into the battle line being made, first
  // named first: a line told without its creature or the one it is about is
  // about the first of them. The note starts afresh with each line told.
  static const std::vector<const QVCombatantState*>& NamedInLine();
  static void LineTold();
  // A line made and told while another is being made (a held line told
  // first) has only its own names noted; the other's come back after it.
  class LineAside {
   public:
    LineAside();
    ~LineAside();
    LineAside(const LineAside&) = delete;
    LineAside& operator=(const LineAside&) = delete;

   private:
    std::vector<const QVCombatantState*> m_kept;
  };

  // The HP change with every check the battle makes of it (Focus Band,
  // fainting, Heal Block): the combatant's to make.
  virtual int64_t AddCurrHp(int64_t value, bool checkFocusBand, bool checkDead, bool checkHealBlock) = 0;

  // The battle's started or finished flag moved: every live combatant hears it.
  static void BattleFlagsChanged();

 protected:
  explicit QVCombatantState(QVCharacterEntity* self) : QVCombatantRecord(self) {}
  virtual ~QVCombatantState();
  // The battle state changed: the combatant's machine hears of it; a bare
  // record tells no one.
  virtual void BattleStateChanged() {}
  // How a live combatant hears of the battle's flags; a bare record does not.
  virtual void BattleFlagsHeard() {}
  // The combatants between their entry (Awake) and their end.
  static std::vector<QVCombatantState*>& LiveCombatants();

 private:
  // The held-item getters' answers for a creature that holds an item.
  float HeldItemIncPercent(int32_t incType) const;
  int32_t HeldItemIncLv(int32_t incType) const;
  float HeldItemStatusShare(int32_t incType) const;
  int32_t HeldItemType() const;
  int32_t HeldItemSkillHitHeartRate(int32_t skillElement) const;
  bool HeldLifeCrystalLasts() const;
  int32_t CharacteristicIdFor(const QVCombatantState* attacker) const;
  void AnnounceStageChange(AbilityLevelType type, int32_t change);
  void ChangeElementSlot(ElementType& slot, int32_t slotNumber, ElementType e, ElementType lowest);
  int32_t AttackComputation(bool isHitVitalpart, bool isIgnoreAbilityLv);
  int32_t MagicalAttackComputation(bool isHitVitalpart, bool isIgnoreAbilityLv);
  int32_t DefenceComputation(bool isHitVitalpart, bool isIgnoreAbilityLv);
  int32_t MagicalDefenceComputation(bool isHitVitalpart, bool isIgnoreAbilityLv);
  int32_t AttackStage(int32_t stored, int32_t incType, bool isHitVitalpart, bool isIgnoreAbilityLv) const;
  int32_t DefenceStage(int32_t stored, int32_t incType, bool isHitVitalpart, bool isIgnoreAbilityLv) const;
};
