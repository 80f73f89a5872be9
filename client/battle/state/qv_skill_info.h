#pragma once
// One skill as a combatant carries and uses it: the presentation and rule
// values of a skill profile row overwritten from the skill tables, its PP,
// the status-effect records it and its projectiles apply, its owner and, for
// a Z-move, the Z-move row in force.
//
// A runtime skill owns its records: making a skill from a profile row, or
// copying one, copies the status-effect records, the projectile records are
// shared until one side changes them, and the visual-effect records and mode
// arguments, never changed once made, are shared read-only, so filling or
// adjusting one skill never reaches the shared profile rows or another skill.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/rules/qv_skill_ids.h"
#include "client/battle/state/qv_combatant_ref.h"
#include "client/core/qv_shared_list.h"
#include "generated/config/records.h"
#include "platform/engine/object.h"
#include "platform/wire/box.h"

class QVCharacterEntity;
class QVCombatantState;

class QVSkillInfo : public QVSkillIds {
 public:
  enum class SkillType : std::int32_t {
    E_ACTIVE_SKILL = 0,
    E_NORMAL_ATTACK = 1,
    E_CRITICAL_ATTACK = 2,
    E_NORMAL_SKILL = 3,
    E_SUPER_SKILL = 4,
    E_COMBINATION_SKILL = 5,
    E_PASSIVE_SKILL = 6,
    E_FOR_DEFAULT_EFFECT_ONLY = 999,
    E_MAX = 1000,
  };
  enum class SkillType1 : std::int32_t { E_NORMAL_SKILL = 0, E_Z_SKILL = 1, E_MAX = 2 };
  enum class EffectType : std::int32_t {
    E_PYSICAL_ATTACK = 1,
    E_PYSICAL_BUFF_ATTACK = 2,
    E_PYSICAL_DEBUFF_ATTACK = 3,
    E_MAGICAL_ATTACK = 4,
    E_MAGICAL_BUFF_ATTACK = 5,
    E_MAGICAL_DEBUFF_ATTACK = 6,
    E_BUFF = 7,
    E_DEBUFF = 8,
    E_HEALING = 9,
    E_MAX = 10,
  };
  enum class AttackType : std::int32_t {
    E_MEELEE_FRONT = 1,
    E_MEELEE_MIDDLE = 2,
    E_MEELEE_BACK = 3,
    E_RANGE_FRONT = 4,
    E_HEALING_ONE = 5,
    E_HEALING_ALL = 6,
    E_HEALING_ONE_FOR_ALL = 7,
    E_RANGE_RAND_ONE_BY_ONE = 8,
    E_MEELEE_FRONT_NEED_PRE = 9,
    E_MAX = 10,
  };
  enum class ClassType : std::int32_t { E_PHYSICAL = 1, E_SPECIAL = 2, E_STATUS = 3, E_MAX = 4 };
  enum class TargetType : std::int32_t { E_PLAYER = 0, E_ENEMY = 1, E_MAX = 2 };
  enum class MoveMode : std::int32_t {
    E_NORMAL = 0,
    E_COMBO_ATK = 1,
    E_STATIC_DMG_ATK = 2,
    E_ONE_HIT_KILL = 3,
    E_TURN_BY_TURN_ATK = 4,
    E_MEELEE_ATK = 5,
    E_FOCUS_ENERGY_ATK = 6,
    E_STAY_STRAIT = 7,
    E_ABSORB = 8,
    E_MOVE_FIRST = 9,
    E_SOUND = 10,
    E_ENTER_DMG = 11,
    E_EASY_HIT_HEART = 12,
    E_COMBINE = 13,
    E_THORNS = 14,
    E_SPIRIT = 15,
    E_FORCE_ESCAPE = 16,
    E_MUST_HIT = 17,
    E_DAMAGE_BY_TARGET = 18,
    E_DAMAGE_BY_BEFORE_ATK = 19,
    E_MUST_HIT_HEART = 22,
    E_ENEMY_LOSSLIFE_ATK = 100,
    E_ENEMY_CURRENTLIFE_ATK = 101,
    E_BOTHLIFE_ATK = 102,
    E_LAST_HURT_ATK = 103,
    E_LAST_CAUSEHARM_ATK = 104,
    E_ENEMYGRADE_ATK = 105,
    E_ENEMYGRADE_RECAVERY = 106,
    E_SELF_LOSSLIFE_ATK = 107,
    E_SELF_LOSSLIFE_RECAVERY = 108,
    E_GRADE_ATK = 109,
    E_GRADE_RECAVERY = 110,
    E_ENEMYLIFE_KILL_ATK = 111,
    E_ENEMY_DEADPET_ATK = 112,
    E_ENEMY_DEADPET_RECAVERY = 113,
    E_SELF_DEADPET_ATK = 114,
    E_SELF_DEADPET_RECAVERY = 115,
    E_BOTH_DEADPET_ATK = 116,
    E_BOTH_DEADPET_RECAVERY = 117,
    E_RACENUM_ATK = 118,
    E_RACENUM_RECAVERY = 119,
    E_SELF_COMBATROUNDS_ATK = 120,
    E_SELF_COMBATROUNDS_RECAVERY = 121,
    E_ENEMY_COMBATROUNDS_ATK = 122,
    E_ENEMY_COMBATROUNDS_RECAVERY = 123,
    E_BOTH_COMBATROUNDS_ATK = 124,
    E_BOTH_COMBATROUNDS_RECAVERY = 125,
    E_HURTWAVE_ATK = 126,
    E_ENEMY_MAXLIFE_HURTWAVE_ATK = 127,
    E_ENEMY_CURRENTLIFE_HURTWAVE_ATK = 128,
  };

  static constexpr std::int32_t CST_MAX_SELF_BUFF_AMOUNT = 2;

  using BuffRecord = LocalDataProto::QVCharacterProfBuffInfo;
  using BulletRecord = LocalDataProto::QVCharacterProfBulletInfo;

  // Values of the profile row (enumerations kept as the tables store them).
  std::int32_t m_id = 0;  // 0: the plain attack
  std::string m_name;
  std::int32_t m_eSkillType = 0;   // SkillType
  std::int32_t m_eEffectType = 0;  // EffectType
  std::int32_t m_eAttackType = 0;  // AttackType
  float m_cd = 0.0f;
  float m_damagePercent = 0.0f;
  wire::Box<LocalDataProto::QVCharacterProfHealingInfo> m_healing;
  float m_furyPercent = 0.0f;
  float m_targetOffset = 0.0f;
  std::string m_prefabName;
  std::int32_t m_csCharacterIndex = 0;
  float m_trigRate = 0.0f;
  std::int32_t m_maxBuffTarget = 0;
  std::int32_t m_attackPriority = 0;  // QVBattlePriority::AttackPriority
  // Shared with the skill it was copied from until changed (Edit()).
  QVSharedList<BulletRecord> m_bulletList;
  std::vector<BuffRecord> m_buffInfoList;
  bool m_isPhysicalAtk = false;
  float m_useLifeToBuff = 0.0f;
  // Read only: shared with the skill it was copied from.
  QVSharedRecord<LocalDataProto::QVCharacterProfSoundInfo> m_preActionSoundInfo;
  QVSharedRecord<LocalDataProto::QVCharacterProfSoundInfo> m_inActionSoundInfo;
  QVSharedRecord<LocalDataProto::QVCSkillIllustrationInfo> m_cskillIllustrationInfo;
  std::string m_qteAnim;
  std::int32_t m_extraDamage = 0;
  std::int32_t m_maxPPVal = 0;
  // Read only once made: shared with the skill it was copied from.
  QVSharedList<LocalDataProto::QVCharacterProfEffectInfo> m_effectInfoList;
  std::string m_animName;
  std::string m_preAnimName;
  std::int32_t m_elementType = 0;  // QVVXElementType
  std::int32_t m_classType = 0;    // ClassType
  std::int32_t m_skillPriority = 0;
  float m_hitRate = 0.0f;
  float m_skillPower = 0.0f;
  std::vector<std::int32_t> m_modeList;  // MoveMode values
  QVSharedList<float> m_modeArgsList;  // read only once made, shared as above
  std::int32_t m_scaleCoefficient = 0;
  std::int32_t m_skillType = 0;  // SkillType1
  float m_blackTime = 0.0f;
  float m_blackDelay = 0.0f;

  // Values of the runtime skill.
  std::int32_t m_currPPVal = 0;
  bool m_isCopyByMetronome = false;
  bool m_noComsumePPValue = false;
  bool m_mustConsumePPForFocusCharge = false;
  bool StartByOtherSKill = false;
  // The Z-move row in force (a copy of the table row).
  std::optional<LocalDataProto::QVLocalZMoveInfo> m_curLocalZMoveInfo;

  // Creation and copying.
  static std::shared_ptr<QVSkillInfo> Create(const LocalDataProto::QVCharacterProfSkillInfo& profile);
  static std::shared_ptr<QVSkillInfo> Create(const QVSkillInfo& skill);
  // A whole copy, in memory the engine keeps for its short-lived records: a
  // battle makes and lets go of dozens of skills at once, more than the
  // heap's own per-size caches hold.
  static std::shared_ptr<QVSkillInfo> NewCopy(const QVSkillInfo& skill);
  // Full PP, no owner.
  std::shared_ptr<QVSkillInfo> Clone() const;
  // An independent copy with the same owner and Z-move row, full PP and
  // priority 0.
  std::shared_ptr<QVSkillInfo> SkillRealClone() const;
  // The same copy into `slot`: written over the skill there when nothing
  // else holds it, else a new one.
  void SkillRealCloneInto(std::shared_ptr<QVSkillInfo>& slot) const;
  // From an active row (the level is not used); PP stays as it was.
  static void SetDataInfo(QVSkillInfo& skill, const LocalDataProto::QVLocalActiveSkillInfo& row, std::int32_t level);
  // From a passive row; none empties the skill's status-effect records.
  static void SetDataInfo(QVSkillInfo& skill, const LocalDataProto::QVLocalPassiveSkillInfo* row, std::int32_t level);
  // Sets up a combination skill at a combination level.
  static void SetCsDataInfo(QVSkillInfo& skill, const LocalDataProto::QVLocalActiveSkillInfo& row, std::int32_t level);
  // Overwrites the existing records in order from a buff context.
  static void SetBuffValue(QVSkillInfo& skill, const LocalDataProto::QVLocalBuffContext* context, bool isZSkill);
  // A status-effect record from a buff table row with the given chance.
  static BuffRecord MakeBuffRecord(const LocalDataProto::QVLocalBuffInfo& row, float hitRate);
  // Replaces the records by those of a Z-move's status-effect ids.
  void SetZSkillBuff(const std::vector<std::int32_t>& buffIds);

  // The owner (none once destroyed). Setting a missing or destroyed one is
  // ignored; a Z-move takes its owner's Z-move row and values.
  QVCharacterEntity* Owner() const { return m_owner.Get(); }
  // Most calls name the owner it has, for a skill that is no Z-move: nothing
  // changes, and the rest stays out of line.
  void Owner(QVCharacterEntity* owner) {
    if (owner && m_skillType != static_cast<std::int32_t>(SkillType1::E_Z_SKILL) && !m_curLocalZMoveInfo &&
        m_owner.Get() == owner)
      return;
    TakeOwner(owner);
  }
  bool CopyByMetronome() const { return m_isCopyByMetronome; }
  void CopyByMetronome(bool value) { m_isCopyByMetronome = value; }
  bool NoComsumePPValue() const { return m_noComsumePPValue; }
  void NoComsumePPValue(bool value) { m_noComsumePPValue = value; }

  // Use in battle.
  void ConsumePP(QVCharacterEntity* user, const QVCombatantList& targets);
  bool IsCanBeUsed() const { return m_currPPVal > 0; }
  bool IsNormalAttack() const { return m_id == 0; }
  bool IsPhysicalAttack() const { return m_isPhysicalAtk; }
  // Inline: asked many times an action, of short lists.
  bool HasMode(MoveMode mode) const {
    for (std::int32_t m : m_modeList)
      if (m == static_cast<std::int32_t>(mode)) return true;
    return false;
  }
  bool IsHitVitalpartSkill() const { return HasMode(MoveMode::E_EASY_HIT_HEART); }
  bool IsMustHitVitalpartSkill() const { return HasMode(MoveMode::E_MUST_HIT_HEART); }
  // Adjusts m_skillPower for one target from the caller's default power.
  void TargetAffectSkill(const QVCombatantState* target, float defaultPower, const QVCombatantState* attacker);
  void HandleContinusSkillFaild();

  // Category tests by skill id.
  static bool IsPunchType(std::int32_t id);
  static bool IsBiteType(std::int32_t id);
  static bool IsPulseType(std::int32_t id);
  static bool IsBallorBombType(std::int32_t id);
  static bool IsPowderType(std::int32_t id);
  static bool IsLimittheirType(std::int32_t id);
  static bool IsAddHpTypeSkill(std::int32_t id);
  static bool IsContinuousSkill(std::int32_t id);
  static bool IsHurtAndEscapeSkill(std::int32_t id);
  static bool IsCanIgnoreSubstitute(std::int32_t id);
  static bool IsIgnoreBeHitterCharacteristic(std::int32_t id);
  static bool IsNotProtectByProtectSkill(std::int32_t id);
  static bool CanReboundByMagicCoat(std::int32_t id);
  static bool IsNotCopyByMetronome(std::int32_t id);
  static bool SkillNotUseByMirrorMove(std::int32_t id);
  static bool SkillNotUseByMimic(std::int32_t id);
  static bool IsNotCopyBySleepTalk(std::int32_t id);
  static bool SkillLoseBySkillEncore(std::int32_t id);
  static bool IsNotUseByAssist(std::int32_t id);
  static bool ParentalBondNoEffect(std::int32_t id);
  static bool IsLowestPrioritySkill(std::int32_t id);
  static bool IsPunchType(SkillId id) { return IsPunchType(static_cast<std::int32_t>(id)); }
  static bool IsBiteType(SkillId id) { return IsBiteType(static_cast<std::int32_t>(id)); }
  static bool IsPulseType(SkillId id) { return IsPulseType(static_cast<std::int32_t>(id)); }
  static bool IsBallorBombType(SkillId id) { return IsBallorBombType(static_cast<std::int32_t>(id)); }
  static bool IsPowderType(SkillId id) { return IsPowderType(static_cast<std::int32_t>(id)); }
  static bool IsLimittheirType(SkillId id) { return IsLimittheirType(static_cast<std::int32_t>(id)); }
  static bool IsContinuousSkill(SkillId id) { return IsContinuousSkill(static_cast<std::int32_t>(id)); }
  static bool IsHurtAndEscapeSkill(SkillId id) { return IsHurtAndEscapeSkill(static_cast<std::int32_t>(id)); }
  static bool IsIgnoreBeHitterCharacteristic(SkillId id) {
    return IsIgnoreBeHitterCharacteristic(static_cast<std::int32_t>(id));
  }
  static bool IsLowestPrioritySkill(SkillId id) { return IsLowestPrioritySkill(static_cast<std::int32_t>(id)); }
  // Moves that strike a minimised target with double power.
  static bool IsCrushSkill(const QVSkillInfo& skill);
  // Physical and special skills, and five status skills.
  static bool IsNeedToCalcStab(const QVSkillInfo& skill);

 private:
  static void ReportTableError(const std::string& text);
  // The values a use's copy does not take from this skill.
  void ResetForUse(QVSkillInfo& copy) const;

  // A new owner, or a Z-move's: its row and values follow the owner's card.
  void TakeOwner(QVCharacterEntity* owner);
  engine::Handle<QVCharacterEntity> m_owner;
};
