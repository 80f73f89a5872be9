#pragma once
// Creature abilities in the battle's flow: the hooks that act at fixed
// moments of a turn, on the queries every ability rule shares
// (QVCharacteristicQueries).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/rules/qv_characteristic_context.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/state/qv_characteristic_queries.h"
#include "client/battle/rules/qv_held_ability.h"
#include "generated/config/records.h"

class QVSkillInfo;

class QVCharacteristicMgr : public QVCharacteristicQueries {
 public:
  // The current ability of every living fighting creature, in fighting order.
  static std::vector<std::int32_t> GetCurrCharacteristicsInBattle();
  // Those of the creature's living fighting enemies (team-mates excluded);
  // none for no creature.
  static std::optional<std::vector<std::int32_t>> GetEnemyCharacteristicsInBattle(const QVCharacterEntity* creature);

  // ---- entering the field ----
  // True when a five-turn weather was set, Intimidate acted or Imposter
  // transformed.
  static bool AppearCharacteristicProc(QVCharacterEntity* owner);
  static void HandleForceTractionCharacteristicProc(QVCharacterEntity* entity);
  static void HandleStrategicBlockadeLevelProc(QVCharacterEntity* entity);
  static void IntimidateProc(QVCharacterEntity* owner);
  static void TraceProc(QVCharacterEntity* owner);
  static void DownloadProc(QVCharacterEntity* owner);
  static void AnticipationProc(QVCharacterEntity* owner);
  static void ForewarnProc(QVCharacterEntity* owner);
  static void FriskProc(QVCharacterEntity* owner);
  static bool ImposterProc(QVCharacterEntity* owner);

  // ---- turn start and end ----
  static void TurnStartCharacteristicProc(std::int32_t turnCount, bool isFirstInBattle, QVCharacterEntity* owner);
  static void TurnEndProc(std::int32_t turnCount, QVCharacterEntity* owner);

  // ---- around a skill use ----
  // True: the skill fails this turn.
  static bool PreAttackCharacteristicProc(QVSkillInfo* skillInfo, QVCharacterEntity* owner);
  // Before the bullets are made; changes only the given skill copy.
  static void PreRealAttackCharacteristicProc(QVSkillInfo* skillInfo, QVCharacterEntity* owner);
  static void DoCharacteristicAfterSkillFinished(QVCharacterEntity* owner, const QVSkillInfo* skillInfo);
  // Asked of every hit: a creature can only have the ability while some
  // creature holds it, so the usual answer needs no call.
  static bool IsTriggerParentalBond(const QVCharacterEntity* entity) {
    return QVHeldAbility::MayBeHeld(ParentalBond) && ParentalBondTriggers(entity);
  }
  static bool IsTriggerGalvanize(const QVCharacterEntity* entity) {
    return QVHeldAbility::MayBeHeld(Galvanize) && GalvanizeTriggers(entity);
  }
  // True: the skill may not be chosen.
  static bool SelectSkillByManualProc(std::int32_t skillId, QVCharacterEntity* owner);
  // Asked of every skill in every choice; only Insomnia refuses one.
  static bool SelectSkillByAutoProc(std::int32_t skillId, const QVCharacterEntity* owner) {
    return QVHeldAbility::MayBeHeld(Insomnia) && InsomniaRefuses(skillId, owner);
  }

  // ---- before a status effect lands ----
  // True blocks the effect.
  static bool PreAddBuffCharacteristicProc(const LocalDataProto::QVCharacterProfBuffInfo& buffInfo,
                                           QVCharacterEntity* creator, QVCharacterEntity* owner,
                                           std::int32_t skillPower, bool ignoreFullMetalBody);
  static bool FlowerVeilProc(const LocalDataProto::QVCharacterProfBuffInfo& buffInfo, const QVCharacterEntity* creator,
                             QVCharacterEntity* owner);
  static bool SweetVeilProc(const LocalDataProto::QVCharacterProfBuffInfo& buffInfo, const QVCharacterEntity* creator,
                            QVCharacterEntity* owner);

  // ---- hit and missed ----
  // True cancels the hit (no damage, no effects).
  static bool DoBeHitCharacteristicProc(QVAbilityShot& bullet, QVCharacterEntity* owner);
  // Whether an ability rule of DoBeHitCharacteristicProc can answer between a
  // creature hit and its attacker with these abilities: one of them has one,
  // or some creature holds Aroma Veil.
  static bool HitAbilityRulesMayAct(std::int32_t ownerAbility, std::int32_t attackerAbility) {
    return ownerAbility != NONE || attackerAbility != NONE || QVHeldAbility::MayBeHeld(AromaVeil);
  }
  // True cancels a status skill's effect.
  static bool DoDebuffHitCharacteristicProc(const QVAbilityShot& bullet, QVCharacterEntity* owner);
  static bool DoBeHittedMissCharacteristicProc(const QVAbilityShot& bullet, QVCharacterEntity* owner);
  // True: the HP change is skipped. Asked of every HP loss, answered inline
  // while nobody holds the ability.
  static bool TimeKeyCharacteristicProc(QVCharacterEntity* entity) {
    return QVHeldAbility::MayBeHeld(TimeKey) && TimeKeyStopsHpChange(entity);
  }

  // ---- damaged ----
  // After damage above 0 was dealt: the hit taken is counted, and the hurt
  // rules run only when the target or its attacker has an ability (without
  // one no rule can act). `shot` makes the rules' record, only then.
  template <class MakeShot>
  static void DoBeHurtCharacteristicProc(QVCharacterEntity* owner, const QVCharacterEntity* attacker,
                                         float finalDamage, float factor, const MakeShot& shot) {
    if (!owner || !attacker) return;
    ++owner->m_beDamageBySkillTimes;
    if (owner->GetCurrCharacteristicId() != NONE || attacker->GetCurrCharacteristicId() != NONE)
      HurtRules(shot(), owner, finalDamage, factor);
  }
  // The same with the record in hand.
  static void DoBeHurtCharacteristicProc(const QVAbilityShot& bullet, QVCharacterEntity* owner, float finalDamage,
                                         float factor) {
    DoBeHurtCharacteristicProc(owner, bullet.m_owner, finalDamage, factor,
                               [&bullet]() -> const QVAbilityShot& { return bullet; });
  }

  // ---- damage inputs, in the order the damage inputs apply them ----
  // The attacker's ability, then FierceAtmosphere on the field, then the
  // target's ability, then ElectricField; ElfSpace acts once the power is fixed.
  static void ApplyAttackerDamageAbility(const QVAbilityShot& shot, QVCharacterEntity* target, QVAbilityDamageInputs& io);
  static void ApplyFierceAtmosphereDamage(const QVAbilityShot& shot, QVAbilityDamageInputs& io);
  static void ApplyTargetDamageAbility(const QVAbilityShot& shot, QVCharacterEntity* target, QVAbilityDamageInputs& io);
  static void ApplyElectricFieldDamage(const QVAbilityShot& shot, QVAbilityDamageInputs& io);
  static void ApplyElfSpaceDamage(const QVAbilityShot& shot, const QVCharacterEntity* target, QVAbilityDamageInputs& io);
  // All four steps before the power is fixed, in order.
  static void ApplyAbilityDamageInputs(const QVAbilityShot& shot, QVCharacterEntity* target, QVAbilityDamageInputs& io);

 private:
  // The full rules behind the inline asks above.
  static bool ParentalBondTriggers(const QVCharacterEntity* entity);
  static bool GalvanizeTriggers(const QVCharacterEntity* entity);
  static bool InsomniaRefuses(std::int32_t skillId, const QVCharacterEntity* owner);
  static bool TimeKeyStopsHpChange(QVCharacterEntity* entity);
  static void HurtRules(const QVAbilityShot& bullet, QVCharacterEntity* owner, float finalDamage, float factor);
};
