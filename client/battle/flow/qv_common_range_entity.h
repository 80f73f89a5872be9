#pragma once
// The concrete creature of every battle. On top of the combatant record it
// runs a chosen active skill: attacking, status-effect or healing flow, the
// wind-up (rolls, charging and storing skills, PP), the volley of
// projectiles with every hit decided before it flies, and the finish
// (ability hooks, switching out after U-turn-like skills, back to idle).
// The flows are routines on the creature; each ends in the idle state.
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/flow/qv_bullet.h"
#include "client/battle/flow/qv_character_entity.h"
#include "platform/engine/routine.h"

class QVSkillInfo;

class QVCommonRangeEntity : public QVCharacterEntity {
 public:
  void Init() override;
  void ActiveSkillStateEnter() override;
  void ActiveSkillStateExecute() override;
  void ActiveSkillStateExit() override;
  bool ActiveSkillStateOnMessage(const Telegram& telegram) override;

  // ---- skill flow (qv_common_range_entity.cpp) ----
  engine::Routine DoActiveSkillAttack();
  // Whether the skill strikes this turn; sets the clip to play.
  // `animName` is left pointing at the skill's own clip name.
  bool PreRealAttack(const std::string*& animName, QVSkillInfo& skill);
  // The last projectile of the volley is gone (none: finish at once).
  void ASBulletDestroyCallBack(QVBullet* bullet);
  // What the finish reads of the last projectile's record.
  struct LandedShot {
    bool m_isMiss = false;
    QVCharacterEntity* m_orgTargetEntity = nullptr;
    QVCharacterEntity* m_targetEntity = nullptr;
  };
  // The finish after the clip's wait: back to idle, a switch-out skill's
  // switch. `ownWait`: no routine began since the finish did, so the wait is
  // this routine's own.
  engine::Routine ASAttackFinished(std::optional<LandedShot> info, Skill used, bool ownWait);
  void FinishAttack(const std::optional<LandedShot>& info, const QVSkillInfo& used);
  // The current skill's effects of one phase (main phase by default).
  void ActiveActiveSkillEffects(bool isPreEffect = false);
  // Plays the skill clip or the model's nearest fallback; the played name
  // goes to m_currSkillAnimName.
  void PlaySkillAnimation(const std::string& name);
  // The tip of a two-turn skill's charging turn.
  void SkillShowTips(const QVSkillInfo& skill);
  bool IsTriggedSpiritCapture();
  void DelayToChangeToIdle();

  // ---- status-effect and healing flows (qv_common_range_entity_support.cpp) ----
  engine::Routine DoActiveSkillBuff();
  engine::Routine DoActiveSkillHealing();

  // ---- volley and skill adjustments (qv_common_range_entity_volley.cpp) ----
  // One record per projectile entry and target, hit, critical hit, damage
  // and status chances decided here; the last record, or none.
  std::optional<QVBullet::Info> DoBulletProc(bool& isTargetDead);
  // The same volley; true when a record was made, which is copied to
  // `lastRecord` only when one is given.
  bool FireVolley(bool& isTargetDead, std::optional<QVBullet::Info>* lastRecord);
  // The per-skill rules, then the adjustments every skill copy gets.
  void HandleSpeSkill(QVSkillInfo& skill);

  // ---- stage swaps (qv_common_range_entity_special.cpp) ----
  // Exchange the stages of their stats between the two creatures and
  // re-create the stage effects that show them.
  static void SwapPowerLevel(QVCharacterEntity* source, QVCharacterEntity* destination);
  static void SwapDefendLevel(QVCharacterEntity* source, QVCharacterEntity* destination);
  static void SwapSpeedAbilityLevel(QVCharacterEntity* source, QVCharacterEntity* destination);
  static void SwapAccuracyAbilityLevel(QVCharacterEntity* source, QVCharacterEntity* destination);
  static void SwapDodgeAbilityLevel(QVCharacterEntity* source, QVCharacterEntity* destination);
  // The five above in that order.
  static void SwapAllAbilityLevel(QVCharacterEntity* source, QVCharacterEntity* destination);

  // ---- skill preview actions (qv_skill_preview_states.cpp) ----
  // Each plays the preview skill of its slot and returns to idle when the
  // clip ends (at least kPreviewActionTime later).
  static constexpr float kPreviewActionTime = 1.0f;
  void NormalAttackStateEnter() override;
  void CriticalAttackStateEnter() override;
  void NormalSkillStateEnter() override;
  void SuperSkillStateEnter() override;
  engine::Routine PreviewActionProc(QVEntityBattleState state, Skill skill);

  // The clip actually played for the current skill.
  std::string m_currSkillAnimName;

 private:
  void EndSkillFlow();
  void StartPreviewAction(QVEntityBattleState state, const Skill& skill);
  // The rules of individual skills, run on the copy before the common
  // adjustments (qv_common_range_entity_special.cpp).
  void HandleSkillSpecificRules(QVSkillInfo& skill);
  // The current targets, none as an empty list.
  QVCombatantList Targets() const;
  // The same read in place, for a caller that changes no target list while
  // it reads.
  const QVCombatantList& TargetsInPlace() const;
  // The turning step of the layouts with more than two sides.
  engine::Routine TurnToFirstTarget();
  // Fresh chance rolls for a skill's status-effect entries.
  static void RollBuffRates(std::vector<LocalDataProto::QVCharacterProfBuffInfo>& entries, bool shareOneRoll);
  // The charge or storing turn: pre-phase effects and the skill's effects
  // on the user; never strikes.
  bool ChargeTurn(QVSkillInfo& skill);
  // The delayed hit computed now and left with the user's side.
  void StoreDelayedHit(QVSkillInfo& skill);
  // One application of a status skill.
  void ApplyStatusSkillOnce(const QVSkillInfo& used);
  // The HP a fixed-healing skill gives.
  float FixedHealingHp(const QVSkillInfo& used) const;
  void SendHealing(const LocalDataProto::QVCharacterProfHealingInfo& config, float hp);
  // Kept so the landing's stop needs no search by name.
  engine::RoutineHandle m_attackRoutine;
};
