#pragma once
// A status effect on a combatant: its own copy of the config entry, its owner
// and creator, its turn count, and the hooks the combatant and the turn
// events call. This is the base every kind derives from; a buff type without
// a kind of its own gets a plain QVCharacterBuffer. The kinds register
// themselves by type (RegisterKind), so the combatant's adding path builds
// the right class. The owner's buff list owns its effects.

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class QVCharacterEntity;
class QVSkillInfo;
class QVBullet;
class QVBattlePlayerEntity;
class QVBufferHost;
namespace engine {
class GameObject;
}

// The combatant that put a buffer on. It reads as none once that combatant
// is gone: a creature that left the battle can leave its burn behind.
class QVCreatorLink {
 public:
  QVCreatorLink() = default;
  QVCreatorLink(QVCharacterEntity* creator) { *this = creator; }
  QVCreatorLink& operator=(QVCharacterEntity* creator);
  operator QVCharacterEntity*() const { return alive_ ? target_ : nullptr; }
  QVCharacterEntity* operator->() const { return *this; }

 private:
  QVCharacterEntity* target_ = nullptr;
  engine::Handle<engine::Object> alive_;
};

class QVCharacterBuffer {
 public:
  virtual ~QVCharacterBuffer();
  // Effects come and go every few turns: their memory is the engine's
  // reused blocks.
  static void* operator new(std::size_t bytes);
  static void operator delete(void* block, std::size_t bytes) noexcept;

  // The config entry an effect is made from; the effect owns its copy.
  using Info = LocalDataProto::QVCharacterProfBuffInfo;

  enum TargetType : int32_t {
    E_TO_MYSELF = 1,
    E_TO_ENEMY = 2,
    E_TO_OURSELVES = 3,
    E_TO_ENEMY_GROUP = 4,
    E_TO_BATTLE_FIELD = 5,
    E_TO_WEATHER = 6,
    E_TO_PARTNER = 10,
  };
  enum AddType : int32_t { E_NONE = 0, E_BEFORE_SKILL = 1, E_AFTER_SKILL = 2, E_IN_BULLET = 3 };
  enum class TriggedType : int32_t { E_NONE = 0, E_Yawn = 1, E_MAX = 2 };

  // The kind of effect: the number config tables, messages and every rule use.
  enum BuffType : int32_t {
    E_START = 0,
    DecreasePhysicalAtkLv = 1001, DecreasePhysicalDefLv, DecreaseSpecialAtkLv, DecreaseSpecialDefLv,
    DecreaseSpeedLv, DecreaseHitHeartLv, DecreaseDodgeLv, DecreaseHitRateLv,
    IncreasePhysicalAtkLv = 2001, IncreasePhysicalDefLv, IncreaseSpecialAtkLv, IncreaseSpecialDefLv,
    IncreaseSpeedLv, IncreaseHitHeartLv, IncreaseDodgeLv, IncreaseHitRateLv,
    Burn = 3001, Freeze, Paralysis, Poison, Sleep, Dead,
    Confused = 4001, PartiallyTrapped, MeanLook, Curse, Flinch, Infatuated, Yawn, GastroAcid, HealBlock,
    Foresight, MiracleEye, MindReader, BadDreams, LeechSeed, PerishSong, Embargo, KnockOff, Taunt, Torment,
    Encore, Disable, SmackDown, Telekinesis, Electrify, Powder, Attract,
    HelpingHand = 5001, FocusEnergy, Substitute, Protect, QuickGuard, WideGuard, CraftyShield, Mist,
    Minimize, DestinyBond, Grudge, Imprison, Rage, MagicCoat, Ingrain, AquaRing, Charge, Stockpile,
    MagnetRise, Bide, FollowMe, PowerTrick, Transform, Fly, Dig, Dive, ShadowForce, EatFull, REFLECT_SHEILD,
    Reflect = 6001, LightScreen, Safeguard, Uproar, TrickRoom, WonderRoom, MagicRoom, ElectricTerrain,
    GrassyTerrain, MistyTerrain, MudSport, WaterSport, Spikes, Gravity, TailWind, LuckyChant, ToxicSpikes,
    StealthRock,
    Sunlight = 7001, Rain, Sandstorm, Hail, Fog, IntenseSunlight, HeavyRain, StrongWinds,
    EnergyCharge = 9001, Wish, MatBlock, StickyWeb, CantEscape, PsychicTerrain,
    ContinuousSkill = 10000, Stiff = 10001, Endure = 10002, DoomDesire = 10004, FutureSight = 10005,
    Roost = 10006,
    FATE_FIGHT_ADD_HP = 20001, FATE_FIGHT_ADD_SPEED, FATE_FIGHT_ADD_ATTCK, FATE_FIGHT_ADD_DEFENCE,
    FATE_FIGHT_ADD_SPE_ATTACK, FATE_FIGHT_ADD_SPE_DEFENCE, FATE_FIGHT_ADD_HP_ROUND,
    FATE_FIGHT_AVOID_NORMAL_ATTACK, FATE_FIGHT_AVOID_FIGHTING_ATTACK, FATE_FIGHT_AVOID_FLYING_ATTACK,
    FATE_FIGHT_AVOID_POISON_ATTACK, FATE_FIGHT_AVOID_GROUND_ATTACK, FATE_FIGHT_AVOID_ROCK_ATTACK,
    FATE_FIGHT_AVOID_BUG_ATTACK, FATE_FIGHT_AVOID_GHOST_ATTACK, FATE_FIGHT_AVOID_STEEL_ATTACK,
    FATE_FIGHT_AVOID_FIRE_ATTACK, FATE_FIGHT_AVOID_WATER_ATTACK, FATE_FIGHT_AVOID_GRASS_ATTACK,
    FATE_FIGHT_AVOID_ELECTRIC_ATTACK, FATE_FIGHT_AVOID_PSYCHIC_ATTACK, FATE_FIGHT_AVOID_ICE_ATTACK,
    FATE_FIGHT_AVOID_DRAGON_ATTACK, FATE_FIGHT_AVOID_DARK_ATTACK, FATE_FIGHT_AVOID_FAIRY_ATTACK,
    E_MAX = 20026,
    EQ_ADD_ATK_SATK_VAL_LIMIT = 30001, EQ_ADD_SPD_VAL_UNLIMIT, EQ_ADD_ATK_DEF_VAL_UNLIMIT,
    EQ_ADD_DEF_SDEF_VAL_UNLIMIT, EQ_ADD_ATK_SATK_VAL_UNLIMIT_INVALID_OPP_EQ, EQ_ADD_ATK_SATK_SUB_AB_LV,
    E_REDUCE_PHYSICAL_ATTACK = 111001, E_REDUCE_PHYSICAL_DEFEND, E_REDUCE_MAGICAL_ATTACK,
    E_REDUCE_MAGICAL_DEFEND, E_REDUCE_SPEED, E_REDUCE_HIT_HEART_RATE, E_REDUCE_DODGE_CHANCE,
    E_INCREASE_CRITICAL_CHANCE = 111008, E_REDUCE_HIT_RATE = 111008, E_INCREASE_CRITICAL_DAMAGE = 111009,
    E_INCREASE_HP = 111010, E_INCREASE_FURY, E_SET_FULL_FURY,
    E_PHYSICAL_IMM = 111900, E_MAGICAL_IMM = 111901, E_ABSORBS = 111903, E_DEF_BOMB = 111905,
    E_INCREASE_PHYSICAL_ATTACK = 112001, E_INCREASE_PHYSICAL_DEFEND, E_INCREASE_MAGICAL_ATTACK,
    E_INCREASE_MAGICAL_DEFEND, E_INCREASE_SPEED, E_INCREASE_HIT_HEART_RATE, E_INCREASE_DODGE_CHANCE,
    E_INCREASE_HIT_RATE = 112008, E_REDUCE_CRITICAL_CHANCE = 112008, E_REDUCE_CRITICAL_DAMAGE = 112009,
    E_REDUCE_HP = 112010,
    E_FIRE_BURN = 113001, E_DOT = 113001, E_HOT = 113002, E_IN_FROZEN = 113002, E_IN_NUMB = 113003,
    E_IN_STONE, E_IN_SLEEP, E_IN_DEAD,
    E_IN_CHAOS = 114001, E_IN_SILENCE = 114002, E_IN_TAUNT = 114003, E_LIFE_STEAL = 114005,
    E_THORNS = 114008, E_BLAND = 114011, E_INVINSIBLE = 114012, E_DIE_NOW = 114013,
    E_MAGICAL_ABSORBS_SHIELD = 114014, E_PHYSICAL_ABSORBS_SHIELD = 114015, E_HP_LIMIT_ABSORBS_SHIELD = 114016,
    E_IN_STUN = 114101,
  };

  // A new entry copying the config record; a duration of -1 or -2 (the whole
  // battle) becomes 99999999. The maximum duration and the clear-after-battle
  // flag are not copied.
  static Info CreateInfo(const LocalDataProto::QVCharacterProfBuffInfo& record);
  // The same done to an entry in place.
  static void MakeEntry(Info& info);
  static bool IsHpLimitAbsorbsShieldBuff(const Info& info) { return info.m_buffType == E_HP_LIMIT_ABSORBS_SHIELD; }
  static bool IsPhysicalAtkAbsorbsShieldBuff(const Info& info) {
    return info.m_buffType == E_PHYSICAL_ABSORBS_SHIELD;
  }
  static bool IsMagicalAtkAbsorbsShieldBuff(const Info& info) { return info.m_buffType == E_MAGICAL_ABSORBS_SHIELD; }
  bool IsHpLimitAbsorbsShieldBuff() const { return IsHpLimitAbsorbsShieldBuff(m_info); }
  bool IsPhysicalAtkAbsorbsShieldBuff() const { return IsPhysicalAtkAbsorbsShieldBuff(m_info); }
  bool IsMagicalAtkAbsorbsShieldBuff() const { return IsMagicalAtkAbsorbsShieldBuff(m_info); }

  // Burn, Freeze, Paralysis, Poison, Sleep: the conditions that exclude each other.
  static bool IsExceptionBuffer(int32_t buffType) { return buffType >= Burn && buffType <= Sleep; }
  // The major conditions a field protection blocks: the five and Confused.
  static bool IsSuperExceptionBuffer(int32_t buffType) { return IsExceptionBuffer(buffType) || buffType == Confused; }
  // Side and field types that become field effects rather than status effects.
  static bool IsFieldBufferType(int32_t buffType);
  // Type groups the battle rules ask about.
  static bool IsExceptionBufferNotSleep(int32_t buffType) { return buffType >= Burn && buffType <= Poison; }
  static bool IsDebuff(int32_t buffType);
  static bool IsCommonBuff(int32_t buffType);
  static bool IsCommonDebuff(int32_t buffType);
  static bool IsFateBuff(int32_t buffType) { return buffType >= FATE_FIGHT_ADD_HP_ROUND && buffType <= FATE_FIGHT_AVOID_FAIRY_ATTACK; }
  static bool IsReduceAbilityBuffer(int32_t buffType);
  static bool IsDescreaseAbilityLvBuffer(int32_t buffType) { return IsReduceAbilityBuffer(buffType); }
  static bool IsIncreaseAbilityLvBuffer(int32_t buffType);
  static bool IsAbilityLvBuffer(int32_t buffType) {
    return IsReduceAbilityBuffer(buffType) || IsIncreaseAbilityLvBuffer(buffType);
  }
  static bool CanPassToNextPlayerByBatonPass(int32_t buffType);
  static bool IsNeedToShow(int32_t buffType);
  // The localised name ("BUFF_TYPE_{0}").
  static std::string GetBuffName(int32_t buffType);
  // Index 0 .. 6 of the random stat-change ability; E_MAX (logged) otherwise.
  static int32_t GetIncAbilityLvBuffTypeByIndex(int32_t index);
  static int32_t GetDecAbilityLvBuffTypeByIndex(int32_t index);

  // The effect type of a passive skill's ability kind.
  static int32_t GetPassiveBuffType(int32_t passiveType);

  // The kind that serves a buff type; types without one get the plain base.
  using Factory = std::function<std::unique_ptr<QVCharacterBuffer>()>;
  static void RegisterKind(int32_t buffType, Factory factory);
  static std::unique_ptr<QVCharacterBuffer> CreateKind(int32_t buffType);

  int32_t GetBuffType() const { return m_info.m_buffType; }
  int32_t GetBuffId() const { return m_info.m_id; }

  // ---- engine life ----
  // A new effect of the type's kind attached to `go` (the owner's object, or
  // the side's for the delayed attacks) and bound with SetInfo; the caller
  // appends it to its list. Its first run comes in the next frame (at once
  // when there is no object to attach to).
  // `kind` replaces the type's kind when given.
  static std::unique_ptr<QVCharacterBuffer> Attach(engine::GameObject* go, QVCharacterEntity* owner,
                                                   Info&& info, QVCharacterEntity* creator,
                                                   std::unique_ptr<QVCharacterBuffer> kind = nullptr);
  // Takes an effect out of service after it left its list: the disable and
  // destroy steps run at the end of the frame, then it is freed.
  static void Release(std::unique_ptr<QVCharacterBuffer> buffer);
  // Its own life steps; the host component on the attached object calls them.
  virtual void FirstRunStep();
  void EnableStep();
  void DisableStep();
  void DestroyStep();
  QVBufferHost* Host() const;
  bool IsReleased() const { return m_released; }

  // Turn counting and ending.
  void TurnStart(int32_t turn);
  void TurnEnd(int32_t turn);
  void CharacterDead(QVCharacterEntity* entity);
  // Ends the effect: effects off, the owner's end rules, removal.
  void Finished();
  // Frame-driven expiry (nothing in the battle starts it).
  engine::Routine DoProc();
  bool CheckOnDoDotOrHot() const;
  void DoDotOrHot();

  // Binds the effect (duration, value, stage change); the adder calls it
  // right after attaching, RestartBuff with a new entry.
  virtual void SetInfo(QVCharacterEntity* owner, Info&& info, QVCharacterEntity* creator);
  // (Re)starts: start action, start effect and, 0.5 s later, start text. The
  // turn count is kept.
  virtual void RestartBuff(const Info* info, QVCharacterEntity* creator);
  void RestartBuff() { RestartBuff(nullptr, nullptr); }
  const Info& GetInfo() const { return m_info; }
  // Applies a stage change to the owner for the stage types.
  void SetProperty(int32_t buffertype, int32_t value);

  // Texts and visual effects.
  void ShowBuffText();
  // The start text still waiting its half second, told now (the turn ends).
  void TellPendingStartText();
  bool HasPendingStartText() const;
  // False when no effect's start text can be waiting: asking costs a load.
  static bool AnyStartTextPutOff() { return s_startTextsPutOff > 0; }
  void ShowStartEffect();
  engine::Routine ShowInEffect();
  // Takes the effect's shown effects off the owner's model and plays the out
  // effect (once).
  virtual void RemoveBuffEffects();
  bool BufferActive() const { return m_bufferActive; }

  // Asked before the owner uses a skill; false cancels it (base: only Stiff
  // refuses). A refusal writes its text into `tips` when given one.
  virtual bool DoBufferActionBeforeSkill(QVSkillInfo* skill, std::string* tips);
  virtual bool DoBufferActionSkilling(int32_t /*skillId*/) { return true; }
  virtual void DoBufferActionAfterSkill(int32_t /*skillId*/) {}
  virtual void DoBufferActionRoundStart(int32_t /*currentRound*/) {}
  virtual void DoBufferActionRoundEnd(int32_t /*currentRound*/) {}
  virtual void DoBufferActionBeHited(QVBullet* /*bullet*/) {}
  virtual void DoBufferStartAction() {}
  virtual void DoBufferDestroyAction() {}
  virtual void DoBufferPreMeesageHandle() {}
  virtual void SetDuration() { m_durationTurn = m_info.m_durationTurn; }

  void SetExistTurnCount(int32_t count) { m_turnCount = count; }

  int32_t m_elapsedTurn = 0;
  int32_t m_turnCount = 1;
  int32_t m_durationTurn = 0;
  float m_buffValue = 0;
  QVCharacterEntity* m_owner = nullptr;
  QVCreatorLink m_creator;
  // The projectile record of the delayed attacks, damage computed; the
  // projectile code reads it back.
  std::any m_bulletInfo;
  int32_t m_oldTurn = 0;
  Info m_info;
  // What the lingering effects put on the owner's model: effect assets and
  // overlay material paths (the battle screen shows them).
  std::vector<std::string> m_effectGoList;
  std::vector<std::string> m_effectMatList;
  int32_t m_absorbsDamage = 0;
  int32_t m_bufferProperty = 0;  // never assigned: E_NONE
  int32_t m_propertyValue = 0;
  float m_startBuffTurnPercent = 0;
  int32_t m_incHpLimitVal = 0;
  int32_t m_buffLv = 0;
  bool m_bufferActive = true;
  // Set when the effect sits in a side's list (the delayed attacks).
  QVBattlePlayerEntity* m_side = nullptr;

  QVCharacterBuffer() = default;
  QVCharacterBuffer(const QVCharacterBuffer&) = delete;
  QVCharacterBuffer& operator=(const QVCharacterBuffer&) = delete;

 private:
  friend class QVBufferHost;
  QVBufferHost* m_host = nullptr;
  bool m_enabled = false;
  bool m_destroyStepDone = false;
  bool m_released = false;
  // The start text was put off by its half second (it may since be told),
  // and how many effects are so marked.
  void MarkStartTextPutOff(bool on) const;
  mutable bool m_startTextPutOff = false;
  static inline int32_t s_startTextsPutOff = 0;
};

// Poison keeps whether it poisons badly; its rules live with the major
// conditions (qv_major_condition_buffers.cpp).
class QVPoisonBuffer : public QVCharacterBuffer {
 public:
  bool m_isToxic = false;
  int32_t m_toxicRatio = 1;  // sixteenths lost at the next turn end of a toxic poison
  void ResetToxic() { m_toxicRatio = 1; }
  void DoBufferStartAction() override;
  void DoBufferActionRoundEnd(int32_t currentRound) override;
  void DoBufferDestroyAction() override;
};
