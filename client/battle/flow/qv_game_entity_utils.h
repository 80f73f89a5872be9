#pragma once
// Static helpers for battle entities: the special hit rules of a handful of
// skills (fixed damage, Bide, Endeavor, Pluck and its relatives, Feint,
// Spite, Attract), the critical-hit level, the ties between field effects and
// skills, the team power list and transform flips.

#include <cstdint>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVBullet;
class QVCharacterEntity;
class QVSkillInfo;
namespace engine {
class Transform;
class GameObject;
}  // namespace engine

class QVGameEntityUtils {
 public:
  QVGameEntityUtils() = delete;

  // Critical-hit level (capped at 3; a negative sum is passed on).
  static int32_t GetHitVitalpartLevel(QVCharacterEntity* entity, const QVSkillInfo* useSkillInfo);
  // The damage of a fixed-damage skill.
  static int32_t SpecStaticDamage(const QVSkillInfo* skill, QVCharacterEntity* owner, QVCharacterEntity* targetEntity);
  // True when the skill's damage is replaced (written to damage).
  static bool HandleSpeSkillHit(QVBullet* bullet, QVCharacterEntity* entity, float& damage);
  // Side effects of a few skills on the hit creature; may clear needAddBuff.
  // Mind Reader ends on any hit.
  static void BeHittedSpeSkillProc(QVBullet* bullet, QVCharacterEntity* targetEntity, bool& needAddBuff);
  // Miracle Eye blocks an evasion raise (outTip says so).
  static bool IsBufferImmuneBuffer(const QVCharacterEntity* owner, const LocalDataProto::QVCharacterProfBuffInfo& info,
                                   std::string& outTip);
  // True when the skill may be used under the current field.
  static bool IsUseSkillFailInGravity(const QVSkillInfo* skillInfo);
  static bool HandleNoPropertySkill(int32_t skillid);
  static bool IsElementCalcForesightDebuff(int32_t skillElement, const QVCharacterEntity* targetEntity);

  // One fighting-power record per card, in order.
  static std::vector<protocol::CardFightingCapacity> GetCharacterPowerList(const std::vector<protocol::Card>& cards);

  static int32_t GetBulletSpeed(float distance);
  static void Flip(engine::Transform* transform);
  static void FlipChildren(engine::GameObject* parent);
  static void FlipWeaponTrail(engine::Transform* transform);
};
