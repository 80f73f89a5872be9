/*
 * Works out battle numbers and yes/no rules for creatures and mirrors their transforms, keeping no
 * state of its own between calls. Inputs come from the creature, its buffers and injury list, the
 * skill record and the shared field buffers. SpecStaticDamage picks a formula by skill id and
 * hands the two retaliation skills to a local helper that reads the user's latest injury.
 * HandleSpeSkillHit relies on it for skills with the static-damage mode. Most functions answer
 * null input with a neutral result instead of failing.
 */
#include "client/battle/flow/qv_game_entity_utils.h"

#include <algorithm>
#include <cmath>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/core/qv_macro.h"
#include "platform/engine/game_object.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using S = QVSkillIds;
using E = QVVXElementTypes;

namespace {

// A null skill or a list that is too short reads as 0, so callers need no size check of their own.
float ModeArg(const QVSkillInfo* skill, std::size_t i) {
  return skill && i < skill->m_modeArgsList.size() ? skill->m_modeArgsList[i] : 0.0f;
}

// The pointer leads into the owner's own injury list, so use it at once and do not keep it across
// a change to that list.
const QVCharacterEntity::Injury* LastInjury(QVCharacterEntity* owner) {
  auto& list = owner->InjuryList();
  return list.empty() ? nullptr : &list.back();
}

// 0 stands for both a missing creature and a creature without card data.
int64_t CardIdOf(const QVCharacterEntity* c) { return c && c->m_cardInfo ? c->m_cardInfo->id : 0; }

// Counter and Mirror Coat: twice the last injury of that class from the target.
int32_t Retaliation(QVCharacterEntity* owner, QVCharacterEntity* target, int32_t injuryType, bool immune) {
  // The immunity test comes first so that the item bonus is not asked for when the hit cannot
  // count.
  if (immune) return 0;
  const QVCharacterEntity::Injury* last = LastInjury(owner);
  // Only the newest injury is looked at. If it is of the other class or came from another card,
  // the amount stays 0, even when an older entry would fit. An injury of 30 gives 60, and an item
  // adding a quarter brings that to 75.
  int32_t amount = 0;
  if (last && last->Type == injuryType && last->CardId == CardIdOf(target))
    amount = static_cast<int32_t>(2 * last->InjuryValue);
  return amount + static_cast<int32_t>(QVCharacterEntity::EquipmentDamageAdd(static_cast<float>(amount), owner, target));
}

}  // namespace

// Two skills feed the sum: the item bonus uses the element of the skill passed in, while the
// critical-hit flags come from the skill the creature is currently using. Focus Energy (2), Super
// Luck (1) and a must-crit skill (3) add up to 6 and are returned as 3.
int32_t QVGameEntityUtils::GetHitVitalpartLevel(QVCharacterEntity* entity, const QVSkillInfo* useSkillInfo) {
  if (!entity) return 0;
  int32_t level = entity->GetEquipmentAbilityIncLv(QVItem::E_INC_HIT_HEART_RATE);
  if (useSkillInfo) level += entity->GetEquipmentSkillHitHeartRate(useSkillInfo->m_elementType);
  if (const auto& current = entity->GetCurrUseSkillInfo()) {
    if (current->IsHitVitalpartSkill()) level += 1;
    if (current->IsMustHitVitalpartSkill()) level += 3;
  }
  if (entity->IsExistBuffer(BT::FocusEnergy)) level += 2;
  level += entity->VitalLevel();
  if (entity->GetCharacteristicId() == Ch::SuperLuck) level += 1;
  return std::min(level, 3);
}

int32_t QVGameEntityUtils::SpecStaticDamage(const QVSkillInfo* skill, QVCharacterEntity* owner,
                                            QVCharacterEntity* target) {
  if (!skill || !owner || !target) return 0;
  // The factor is taken against both of the target's elements, and only a factor of exactly 0
  // counts as immune. Weaknesses and resistances do not scale these damages.
  const float f = QVVXElementCntx::GetElementFactor(skill->m_elementType, target->GetElement1(), target->GetElement2(),
                                                    target, nullptr, nullptr);
  const bool immune = f == 0;
  const float scale = static_cast<float>(skill->m_scaleCoefficient);
  switch (skill->m_id) {
    case S::DragonRage:
    case S::SonicBoom:
    case S::BeastBurst:
      // The amount comes straight from the skill's first mode argument, so neither creature's
      // level or HP matters.
      return static_cast<int32_t>(ModeArg(skill, 0));
    case S::SeismicToss:
    case S::NightShade:
      return immune ? 0 : static_cast<int32_t>(static_cast<float>(owner->GetLv()) * scale);
    case S::Psywave:
      if (immune) return 0;
      // The random whole number is divided by 10 as a float, giving tenths. A roll of 8 at level
      // 50 with a scale of 1 gives 40.
      return static_cast<int32_t>(static_cast<float>(QVGameUtils::RandomRange(5, 15)) / 10.0f *
                                  static_cast<float>(owner->GetLv()) * scale);
    case S::SuperFang:
      // Halving 1 would give 0, so the last HP is handled apart. A target at 101 HP takes 50.
      return target->GetCurrHp() == 1 ? 1 : static_cast<int32_t>(target->GetCurrHp() / 2);
    case S::Counter:
      return Retaliation(owner, target, static_cast<int32_t>(QVSkillInfo::ClassType::E_PHYSICAL), immune);
    case S::MirrorCoat:
      return Retaliation(owner, target, static_cast<int32_t>(QVSkillInfo::ClassType::E_SPECIAL), immune);
    case S::MetalBurst: {
      const QVCharacterEntity::Injury* last = LastInjury(owner);
      // Takes an injury of either class, at one and a half times its value and without the item
      // bonus: 30 gives 45. The newest injury must come from this target.
      return last && last->CardId == CardIdOf(target) ? static_cast<int32_t>(last->InjuryValue * 1.5f) : 0;
    }
    default:
      return 0;
  }
}

// The text is cleared before the checks, so a caller that reuses the string sees no message left
// over from an earlier call.
bool QVGameEntityUtils::IsBufferImmuneBuffer(const QVCharacterEntity* owner,
                                             const LocalDataProto::QVCharacterProfBuffInfo& info, std::string& outTip) {
  outTip.clear();
  if (!owner || info.m_buffType != BT::IncreaseDodgeLv || !owner->IsExistBuffer(BT::MiracleEye)) return false;
  outTip = uikit::Localization::Get("BATTLE_DLG_BUFFER_27");
  return true;
}

// Read the result as "may be used". Without Gravity every skill passes, a null one included; with
// it only the skills listed below are refused. A new airborne skill has to be added to that list.
bool QVGameEntityUtils::IsUseSkillFailInGravity(const QVSkillInfo* skillInfo) {
  if (!QVFieldBufferMgr::Instance()->IsExistBuffer(QVFieldBufferMgr::QVFieldBuffer_Gravity)) return true;
  if (!skillInfo) return true;
  switch (skillInfo->m_id) {
    case S::Fly:
    case S::JumpKick:
    case S::HighJumpKick:
    case S::Bounce:
    case S::MagnetRise:
    case S::SkyDrop:
    case S::Telekinesis:
      return false;
    default:
      return true;
  }
}

bool QVGameEntityUtils::HandleNoPropertySkill(int32_t skillid) {
  return skillid == S::NoPropertySkill || skillid == S::Struggle;
}

// Both halves must hold: an attack of one of the two elements, and a target whose first element is
// Ghost and that carries Foresight.
bool QVGameEntityUtils::IsElementCalcForesightDebuff(int32_t skillElement, const QVCharacterEntity* target) {
  if (!target) return false;
  return (skillElement == E::E_NORMAL || skillElement == E::E_FIGHTING) && target->GetElement1() == E::E_GHOST &&
         target->IsExistBuffer(BT::Foresight);
}

std::vector<protocol::CardFightingCapacity> QVGameEntityUtils::GetCharacterPowerList(
    const std::vector<protocol::Card>& cards) {
  std::vector<protocol::CardFightingCapacity> list;
  list.reserve(cards.size());
  for (const protocol::Card& card : cards) {
    protocol::CardFightingCapacity entry;
    entry.cardId = card.id;
    entry.cardLv = card.level;
    // Power is computed from the card through the current creature source, so no battle entity has
    // to exist for it.
    entry.fightingCapacity = QVBattleCreatureSource::Current().GetPetPowerNum(card);
    list.push_back(entry);
  }
  return list;
}

// The comparisons are strict on both ends. A distance of 5 gives 14, 8 gives 20, 12 gives 25 and
// 20 gives 30; whatever no band matches gets 25.
int32_t QVGameEntityUtils::GetBulletSpeed(float d) {
  if (d > 4 && d < 6) return 14;
  if (d > 6 && d < 10) return 20;
  if (d > 10 && d < 15) return 25;
  if (d > 15) return 30;
  return 25;
}

// Mirrors the pose by negating both the yaw and the x scale: yaw 30 with scale 1 becomes yaw -30
// with scale -1. A second call undoes the first, so call it once per change of side.
void QVGameEntityUtils::Flip(engine::Transform* transform) {
  if (!transform) return;
  engine::Vector3 e = transform->localEulerAngles();
  transform->SetLocalEulerAngles({e.x, -e.y, e.z});
  engine::Vector3 s = transform->localScale;
  transform->localScale = {-s.x, s.y, s.z};
}

// Changes the x scale of the given object as well as of all its descendants, depth first, and
// leaves rotations alone.
void QVGameEntityUtils::FlipChildren(engine::GameObject* parent) {
  if (!parent) return;
  parent->transform().localScale.x = -parent->transform().localScale.x;
  for (engine::GameObject* child : parent->children()) FlipChildren(child);
}

// Uses angles only, no scale. A pitch of 30 and a yaw of 40 become 330 and 140, with the roll
// kept.
void QVGameEntityUtils::FlipWeaponTrail(engine::Transform* transform) {
  if (!transform) return;
  engine::Vector3 e = transform->localEulerAngles();
  transform->SetLocalEulerAngles({360 - e.x, 180 - e.y, e.z});
}
