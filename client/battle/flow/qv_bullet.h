#pragma once
// A projectile: carries one hit of a skill from the attacker to its target,
// hands the hit to the target's hit pipeline and then applies the attacker's
// side of it (recoil, drain, cleared hazards, follow-up effects).
//
// A projectile lands by time, never by waiting for a collider contact or an
// exact position: launch delay + flight time + combo delay on the game clock
// (QVProjectileFlight). A contact with the current target may land it
// earlier; either way it lands once, so no projectile can stall a battle.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/rules/qv_characteristic_context.h"
#include "client/battle/rules/qv_projectile_flight.h"
#include "client/core/qv_entity_messaging.h"
#include "generated/config/records.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/vector_math.h"

class QVCharacterEntity;
class QVCommonRangeEntity;
class QVSkillInfo;
class QVBullet;

// A config projectile as one launch fires it: the values a launch decides
// or changes, each starting from the config record's, and the config record
// itself for the rest, read where the skill's list keeps it.
class QVShotProfile {
 public:
  using Record = LocalDataProto::QVCharacterProfBulletInfo;

  float m_speed = 0;
  float m_damage = 0;
  float m_hitRate = 0;
  float m_buffHitRate = 0;
  bool m_isPhysical = false;
  std::int32_t m_elementType = 0;
  std::int32_t m_prefabFlipType = 0;
  float m_hitEffDelayDestroy = 0;
  // This launch's own copies, whose chances it rolls and whose entries the
  // target's rules may drop.
  std::vector<LocalDataProto::QVCharacterProfBuffInfo> m_buffInfoList;

  // Takes `record` as the config record, its launch values reset from it;
  // the carried entries are kept and the record's follow them.
  void Take(std::shared_ptr<const Record> record);
  // Once nothing reads the carried entries again: their room goes to the
  // next record taken.
  // (Most shots carry none: no call then.)
  void SpareEntries() {
    if (m_buffInfoList.capacity() != 0) GiveEntriesRoom();
  }
  // The config record (an empty one before Take).
  const Record& record() const { return m_record ? *m_record : Empty(); }

 private:
  static const Record& Empty();
  void GiveEntriesRoom();

  std::shared_ptr<const Record> m_record;
};

class QVBullet final : public MyStateMachine::BaseGameEntity {
 public:
  // The hit record: the config projectile plus what one launch decided.
  class Info {
   public:
    QVShotProfile m_prof;
    // Decided per launch: the firing skill and the power of this hit.
    std::int32_t m_skillId = 0;
    float m_skillPower = 0;
    QVCharacterEntity* m_orgTargetEntity = nullptr;
    QVCharacterEntity* m_targetEntity = nullptr;
    QVCharacterEntity* m_owner = nullptr;
    bool m_isFlying = false;
    // The user whose attack goes on once this projectile is gone (the last
    // of a volley); none once that user is gone.
    engine::Handle<QVCommonRangeEntity> m_attackToFinish;
    engine::Vector3 m_targetPos;  // in the target parent's local space
    bool m_isCombinationSkill = false;
    std::shared_ptr<QVSkillInfo> m_bulletSkillInfo;
    bool m_isHitVitalpart = false;
    int64_t m_guid = 0;
    float m_finalDamage = 0;
    bool m_isHit = false;
    bool m_isMiss = false;
    std::string m_tipStr;
    const QVCharacterEntity* m_tipAbout = nullptr;  // the combatant m_tipStr is about
    bool m_isFirstOne = false;
    float m_combotHitDelay = 0;
    bool m_isRestrained = false;

    // Fills the record for one projectile of `skill` fired by `owner`; the
    // config record is shared, not copied.
    void SetInfo(std::shared_ptr<const LocalDataProto::QVCharacterProfBulletInfo> record,
                 const std::shared_ptr<QVSkillInfo>& skill, QVCharacterEntity* owner);
    // The same with a copy of `record`.
    void SetInfo(const LocalDataProto::QVCharacterProfBulletInfo& record, const std::shared_ptr<QVSkillInfo>& skill,
                 QVCharacterEntity* owner);
    // The chances of the carried status effects, rolled once the record's hit
    // is decided: one draw per entry (none under Sheer Force, whose 999 lets
    // no entry land). The entries are this record's own copies, so each
    // target keeps its own rolls.
    void RollBuffChances();
    // The hit as the ability rules read it; its skill is this launch's own
    // copy, so a rule that changes the skill changes only this use.
    QVAbilityShot AbilityShot() const {
      QVAbilityShot shot;
      shot.m_owner = m_owner;
      shot.m_skill = m_bulletSkillInfo.get();
      shot.m_elementType = m_prof.m_elementType;
      shot.m_skillPower = m_skillPower;
      shot.m_skillId = m_skillId;
      shot.m_damage = m_prof.m_damage;
      shot.m_finalDamage = m_finalDamage;
      shot.m_isHitVitalpart = m_isHitVitalpart;
      shot.m_isFirstOne = m_isFirstOne;
      shot.m_isRestrained = m_isRestrained;
      return shot;
    }
    void SetTargetEntity(QVCharacterEntity* entity) { m_orgTargetEntity = m_targetEntity = entity; }
    void ChangeTargetEntity(QVCharacterEntity* entity) { m_targetEntity = entity; }
    float HitEffDelayDestroy() const { return m_prof.m_hitEffDelayDestroy; }
    void HitEffDelayDestroy(float v) { m_prof.m_hitEffDelayDestroy = v <= 0 ? 1.0f : v; }
  };

  QVBullet() = default;
  explicit QVBullet(Info&& info) : m_info(std::move(info)) {}

  Info& GetInfo() { return m_info; }
  const Info& GetInfo() const { return m_info; }
  void SetInfo(const Info& info) { m_info = info; }
  void SetInfo(Info&& info) { m_info = std::move(info); }
  QVSkillInfo* GetSkillInfo() const { return m_info.m_bulletSkillInfo.get(); }
  QVCharacterEntity* GetOwnerEntity() const { return m_info.m_owner; }
  void SetTargetEntity(QVCharacterEntity* entity) { m_info.SetTargetEntity(entity); }
  void ChangeTargetEntity(QVCharacterEntity* entity) { m_info.ChangeTargetEntity(entity); }
  int32_t GetOwnerEntityCharacteristic() const;
  bool IsMeeleeAttack() const;

  // Attacker-side consequences once the target's pipeline knows the damage.
  void BulletDoThorns(float damage);
  void BulletDamgeResult(float damage);

  // The game seconds from the start of flight to the hit (generate time,
  // flight, combo or hit delay).
  float LandingDelay() const { return QVProjectileFlight::LandingDelay(ProjectileCourse()); }
  // A collider contact: lands the hit now when `entity` is the current target.
  void OnContact(QVCharacterEntity* entity);
  bool HadHitted() const { return m_hadHitted; }

  QVCharacterEntity* m_beHitter = nullptr;
  float m_flightDistance = 0;  // from launch point to m_targetPos
  // Shown nowhere (headless, no effect): it rides an object shared with the
  // others under its parent and is destroyed on its own, not with the object.
  bool m_sharesObject = false;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // The numbers of this launch that time its flight.
  QVProjectileFlight::Course ProjectileCourse() const {
    const auto& prof = m_info.m_prof.record();
    QVProjectileFlight::Course course;
    course.speed = m_info.m_prof.m_speed;
    course.distance = m_flightDistance;
    course.generateTime = prof.m_generateTime;
    course.parabola = prof.m_isParabolaMove;
    course.generatedAtTarget = prof.m_isGenAtTarget;
    course.hitDelay = prof.m_hitDelay;
    course.comboHitDelay = m_info.m_combotHitDelay;
    course.endDelay = prof.m_prefabDelayDestroy;
    return course;
  }
  engine::Routine FlyAndLand(float delay);
  void Hit();

  Info m_info;
  bool m_hadHitted = false;
  bool m_landed = false;
};
