#pragma once
// One creature taking part in a battle, the face over its parts: its record
// (QVCombatantState: level, HP, statistics and their stages, elements,
// abilities, status effects, skills, held item), its targets and its skill
// choice (QVCombatantTargets, QVCombatantSkillChoice), the bag medicines it
// takes (QVCombatantBagItems), its form and model changes and what a switch
// hands over (QVCombatantChange), what shows it (QVCombatantLook) and the
// steps its state machine runs (QVCombatantActionSteps). The face itself
// carries the hit handling, the status effects' coming and going, the
// actions and the life on the stage.
// Stat getters apply stages, items, abilities, weather and field effects;
// the rules never read the stored statistic fields for a hit.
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
#include "client/battle/state/qv_combatant_ref.h"
#include "client/battle/flow/qv_combatant_action_steps.h"
#include "client/battle/flow/qv_combatant_change.h"
#include "client/battle/flow/qv_combatant_look.h"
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
class QVSkillInfo;
class QVBullet;
struct QVInstanceItemInfo;

class QVCharacterEntity : public MyStateMachine::BaseGameEntity,
                          public QVCombatantChange,
                          public QVCombatantLook,
                          public QVCombatantActionSteps {
 public:
  QVCharacterEntity();
  ~QVCharacterEntity() override;

  // Base operations
  bool HandleMessage(const Telegram& telegram) override;
  // End of set-up from a wave record.
  virtual void Init();
  // Adds (or with a negative value takes) HP within 0 .. full HP, with the
  // focus-band save, the faint check and Heal Block as asked; the change made.
  int64_t AddCurrHp(int64_t value, bool checkFocusBand, bool checkDead, bool checkHealBlock) override;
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
  // Adds decHp (negative takes HP); below 1 stores 0 with the faint check.
  void DecCurrHp(float decHp);
  float DecCurrHpByPercent(float percent, bool canDie = false);
  // Stores HP in whole numbers within 0 .. full HP, with the revive and
  // HP-threshold rules; the view update broadcasts CST_UPDATE_HP, the death
  // check faints a creature left at 0 unless it is already dead.
  void SetCurrHp(int64_t hp, bool updateview, bool checkDead);
  using QVCombatantState::SetCurrHp;
  int32_t ResetDefaultHp();
  void UpdateHpLimit(int64_t val);
  void SetDamageedLowerHalfHP(int64_t beforeHP, int64_t afterHP, IndirectDamageType type);
  MyStateMachine::StateMachine<QVCharacterEntity>* GetStateMachine() { return &m_stateMachine; }
  // Heard from the machine at each change of state, and at each of the battle
  // state: Update is paused while it would have no step to take.
  void StateMachineChanged();

  // Every start text of a status effect still waiting its half second is
  // told now: the turn ends, and what its end does follows the news.
  static void TellPendingStartTexts();

  void BeHittedEquipmentProc(QVBullet* bullet, QVCharacterEntity* targetEntity, float finalDamage);
  static float EquipmentDamageSub(float orgDamage, QVCharacterEntity* attacker, QVCharacterEntity* targetEnttiy);
  static float EquipmentDamageAdd(float baseDamage, QVCharacterEntity* attacker, QVCharacterEntity* target);
  void AddEquipmentBuff(QVCharacterEntity* creature);
  void BerriesAutoAddHp();
  void BeHitByThorns(float percent) { DecCurrHpByPercent(percent, true); }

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
  QVCharacterBuffer* AddBuffer(const LocalDataProto::QVCharacterProfBuffInfo& info, QVCharacterEntity* creator,
                               int32_t skillpower);
  // A skill's effects, each after its chance roll and the ability veto; the
  // whole list at once.
  void AddBufferList(const std::vector<LocalDataProto::QVCharacterProfBuffInfo>& buffList,
                     QVCharacterEntity* creator, int32_t skillpower);
  // The same applied in place, for a list that stays as it is while it
  // applies (no effect added ends or changes its holder).
  void AddBuffListNow(const std::vector<LocalDataProto::QVCharacterProfBuffInfo>& buffList,
                      QVCharacterEntity* creator, int32_t skillpower);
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
  void ResetEmoji();

  // Presentation
  void InitCom(bool reload);
  void InitEffectList();
  void CreateDefaultEffects(const std::string& modelName);
  void PreloadSkillBulletPrefabs(const QVSkillInfo* /*skill*/) {}
  int32_t GetBulletSpeed() const;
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
  // ---- catching (qv_character_entity_catch.cpp) ----
  engine::Routine BeCatchedProc();
  // The answers of the new-creature window.
  void RenameVX() { m_isCatchedProcFinished = true; }
  void RenameFin() { m_isCatchedProcFinished = true; }
  void RenameCancel() { m_isCatchedProcFinished = true; }
  void FreeVX() { m_isCatchedProcFinished = true; }
  // An answer of the new-creature window.
  using CatchAnswer = std::function<void()>;
  void ChangeToIdleState();
  void DoSkillEvent(int32_t skillIndex);
  // The projectile's look, from its record; nullptr when nothing shows it.
  engine::GameObject* CreateBulletPrefab(const LocalDataProto::QVCharacterProfBulletInfo& bullet) const;
  void ActiveSkillEffectList(QVEffectProperty::List& list) const;
  void AddToEntityList();
  void RemoveFromEntityList();
  std::vector<std::unique_ptr<QVBattleWavesPool>>* GetWavesPoolList() const;
  void RemoveAllExcBuffer();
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

  // The action steps the combatant always runs (the rest: QVCombatantActionSteps).
  bool GlobalStateOnMessage(const Telegram& telegram) override;
  void NormalAttackStateExit() override;
  void CriticalAttackStateExit() override;
  void NormalSkillStateExit() override;
  void ActiveSkillStateEnter() override;
  void ActiveSkillStateExit() override;
  void SuperSkillStateExit() override;
  void BeCatchedStateEnter() override;  // qv_character_entity_catch.cpp
  // Acts on an idle combatant only (Update counts on it).
  void GlobalStateExecute();
  bool BeCatchedStateOnMessage(const Telegram& /*telegram*/) { return false; }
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

  // ---- leave-battle and hit checks ----
  // None: it may leave; else the reason.
  std::optional<std::string> CanLeaveBattle(bool checkOnly);
  bool GetBulletCanHitMe(QVBullet::Info& bullet);
  bool IsHaveNotInFieldBuffer() const;
  bool SkillAgainstFiledBuffer(int32_t skillId, bool& canAttack, bool& doublePower) const;
  bool WeatherAffectHit(int32_t /*skillId*/) const { return false; }
  float WeatherAffectHitProbability(const QVBullet::Info& bullet) const { return bullet.m_prof.m_hitRate; }

  void MakeDueSpecialSkills();

  MyStateMachine::StateMachine<QVCharacterEntity> m_stateMachine{this};

 protected:
  void BattleStateChanged() override { StateMachineChanged(); }
  // An idle combatant's step may act again, or no more.
  void BattleFlagsHeard() override;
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
  void SetUp(const QVBattleWaveInfo::Property& property, std::optional<protocol::Card>&& cardRecord,
             std::optional<LocalDataProto::QVLocalCharacterInfo>&& speciesRecord, CampType camp);
  void RemoveShieldBuffer(int32_t type);
  // Each matching effect gets the end processing (of endType, or of its own
  // type for 0), loses its effects and is removed after the walk.
  void EndAndRemoveWhere(const std::function<bool(int32_t)>& match, int32_t endType);
  bool m_registered = false;
  // The state routines restarted at each state change, kept so their stop
  // needs no search by name; let go at the stop.
  engine::RoutineHandle m_blinkRoutine, m_beHittedWaitingRoutine;
};
