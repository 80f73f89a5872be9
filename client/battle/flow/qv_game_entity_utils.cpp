#include "client/battle/flow/qv_game_entity_utils.h"

#include <algorithm>
#include <cmath>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_bullet.h"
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

float ModeArg(const QVSkillInfo* skill, std::size_t i) {
  return skill && i < skill->m_modeArgsList.size() ? skill->m_modeArgsList[i] : 0.0f;
}

const QVCharacterEntity::Injury* LastInjury(QVCharacterEntity* owner) {
  auto& list = owner->InjuryList();
  return list.empty() ? nullptr : &list.back();
}

int64_t CardIdOf(const QVCharacterEntity* c) { return c && c->m_cardInfo ? c->m_cardInfo->id : 0; }

// Counter and Mirror Coat: twice the last injury of that class from the target.
int32_t Retaliation(QVCharacterEntity* owner, QVCharacterEntity* target, int32_t injuryType, bool immune) {
  if (immune) return 0;
  const QVCharacterEntity::Injury* last = LastInjury(owner);
  int32_t amount = 0;
  if (last && last->Type == injuryType && last->CardId == CardIdOf(target))
    amount = static_cast<int32_t>(2 * last->InjuryValue);
  return amount + static_cast<int32_t>(QVCharacterEntity::EquipmentDamageAdd(static_cast<float>(amount), owner, target));
}

}  // namespace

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
  const float f = QVVXElementCntx::GetElementFactor(skill->m_elementType, target->GetElement1(), target->GetElement2(),
                                                    target, nullptr, nullptr);
  const bool immune = f == 0;
  const float scale = static_cast<float>(skill->m_scaleCoefficient);
  switch (skill->m_id) {
    case S::DragonRage:
    case S::SonicBoom:
    case S::BeastBurst:
      return static_cast<int32_t>(ModeArg(skill, 0));
    case S::SeismicToss:
    case S::NightShade:
      return immune ? 0 : static_cast<int32_t>(static_cast<float>(owner->GetLv()) * scale);
    case S::Psywave:
      if (immune) return 0;
      return static_cast<int32_t>(static_cast<float>(QVGameUtils::RandomRange(5, 15)) / 10.0f *
                                  static_cast<float>(owner->GetLv()) * scale);
    case S::SuperFang:
      return target->GetCurrHp() == 1 ? 1 : static_cast<int32_t>(target->GetCurrHp() / 2);
    case S::Counter:
      return Retaliation(owner, target, static_cast<int32_t>(QVSkillInfo::ClassType::E_PHYSICAL), immune);
    case S::MirrorCoat:
      return Retaliation(owner, target, static_cast<int32_t>(QVSkillInfo::ClassType::E_SPECIAL), immune);
    case S::MetalBurst: {
      const QVCharacterEntity::Injury* last = LastInjury(owner);
      return last && last->CardId == CardIdOf(target) ? static_cast<int32_t>(last->InjuryValue * 1.5f) : 0;
    }
    default:
      return 0;
  }
}

bool QVGameEntityUtils::HandleSpeSkillHit(QVBullet* bullet, QVCharacterEntity* entity, float& damage) {
  QVSkillInfo* skill = bullet ? bullet->GetSkillInfo() : nullptr;
  QVCharacterEntity* owner = bullet ? bullet->GetOwnerEntity() : nullptr;
  if (!skill || !owner || !entity) {
    damage = 0;
    return false;
  }
  if (skill->HasMode(QVSkillInfo::MoveMode::E_STATIC_DMG_ATK)) {
    damage = static_cast<float>(SpecStaticDamage(skill, owner, entity));
    return true;
  }
  if (skill->m_id == S::Bide) {
    QVCharacterBuffer* bide = owner->FindBuffer(BT::Bide);
    const int32_t t = bide ? bide->m_oldTurn : 0;
    int32_t a = 0;
    const auto& list = owner->InjuryList();
    for (const auto& injury : list)
      if (injury.Round == t) a += static_cast<int32_t>(injury.InjuryValue);
    // A double hit counts once: skip the entry before a counted DoubleHit
    // when that one is a DoubleHit too.
    for (std::size_t i = list.size(); i-- > 0;) {
      if (list[i].Round != t + 1) continue;
      a += static_cast<int32_t>(list[i].InjuryValue);
      if (list[i].SkillId == S::DoubleHit && i > 0 && list[i - 1].SkillId == S::DoubleHit) --i;
    }
    damage = static_cast<float>(2 * a) +
             QVCharacterEntity::EquipmentDamageAdd(static_cast<float>(2 * a), owner, entity);
    owner->RemoveBuffer(BT::Bide);
    return true;
  }
  if (skill->m_id == S::Endeavor) {
    // Endeavor only ever takes HP: a user with more HP than the target does nothing.
    damage = static_cast<float>(std::max<int64_t>(0, entity->GetCurrHp() - owner->GetCurrHp()));
    return true;
  }
  damage = 0;
  return false;
}

void QVGameEntityUtils::BeHittedSpeSkillProc(QVBullet* bullet, QVCharacterEntity* target, bool& needAddBuff) {
  needAddBuff = true;
  if (!bullet || !target) return;
  target->RemoveBuffer(BT::MindReader);
  QVSkillInfo* skill = bullet->GetSkillInfo();
  QVCharacterEntity* owner = bullet->GetOwnerEntity();
  if (!skill || !owner) return;
  switch (skill->m_id) {
    case S::Pluck:
    case S::BugBite:
    case S::Incinerate: {
      const LocalDataProto::QVLocalItemInfo* berry = target->GetBerryItemInfo();
      if (!berry || target->BerriesHaveUsed) break;
      target->BerriesHaveUsed = true;
      if (owner->IsExistBuffer(BT::Embargo) || !berry->m_medicineEffectInfo) break;
      const auto& effect = *berry->m_medicineEffectInfo;
      switch (effect.m_effectId) {
        case QVItem::BERRIES_AddHp:
          owner->AddCurrHp(effect.m_hpCoverVal, true, true, true);
          break;
        case QVItem::BERRIES_CureParalysis:
          owner->RemoveBuffer(BT::Paralysis);
          break;
        case QVItem::BERRIES_CureBurn:
          owner->RemoveBuffer(BT::Burn);
          break;
        case QVItem::BERRIES_CureFreeze:
          owner->RemoveBuffer(BT::Freeze);
          break;
        case QVItem::BERRIES_CurePoision:
          owner->RemoveBuffer(BT::Poison);
          break;
        case QVItem::BERRIES_CureSleep:
          owner->RemoveBuffer(BT::Sleep);
          break;
        case QVItem::BERRIES_CureEverything:
          while (QVCharacterBuffer* b = owner->FindExpceptionDebuffer()) owner->RemoveBuffer(b->GetBuffType());
          break;
        default:
          break;
      }
      break;
    }
    case S::Feint:
      if (owner->GetCampType() != target->GetCampType()) {
        target->RemoveBuffer(BT::Protect);
        QVFieldBufferMgr::Instance()->RemoveFieldBuffer(target->GetBattleIndex(), QVFieldBufferMgr::QVFieldBuffer_CraftyShield);
      }
      break;
    case S::ShadowForce:
    case S::PhantomForce:
      QVFieldBufferMgr::Instance()->RemoveFieldBuffer(target->GetBattleIndex(), QVFieldBufferMgr::QVFieldBuffer_CraftyShield);
      break;
    case S::Flatter:
      if (target->SpecAttackLevel() >= 6) needAddBuff = false;
      break;
    case S::SmellingSalts:
      target->RemoveBuffer(BT::Paralysis);
      needAddBuff = false;
      break;
    case S::Spite: {
      const auto& used = target->UsedSkillList();
      if (used.empty()) break;
      for (const auto& s : target->m_activeSkillInfoList) {
        if (!s || s->m_id != used.back().UseSkillId) continue;
        s->m_currPPVal = std::max(0, s->m_currPPVal - 4);
        events::Messenger::Broadcast<int64_t>(QVMacro::CST_BATTLE_UPDATE_PP, target->GetId());
        break;
      }
      break;
    }
    case S::Attract: {
      const bool genderless = owner->m_localCharacter.m_isNullSex || target->m_localCharacter.m_isNullSex;
      if (!genderless && owner->GetGender() != target->GetGender()) break;
      needAddBuff = false;
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_TIP_0018", owner->MarkupName(), skill->m_name),
                                  nullptr);
      break;
    }
    default:
      break;
  }
}

bool QVGameEntityUtils::IsBufferImmuneBuffer(const QVCharacterEntity* owner,
                                             const LocalDataProto::QVCharacterProfBuffInfo& info, std::string& outTip) {
  outTip.clear();
  if (!owner || info.m_buffType != BT::IncreaseDodgeLv || !owner->IsExistBuffer(BT::MiracleEye)) return false;
  outTip = uikit::Localization::Get("BATTLE_DLG_BUFFER_27");
  return true;
}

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
    entry.fightingCapacity = QVBattleCreatureSource::Current().GetPetPowerNum(card);
    list.push_back(entry);
  }
  return list;
}

int32_t QVGameEntityUtils::GetBulletSpeed(float d) {
  if (d > 4 && d < 6) return 14;
  if (d > 6 && d < 10) return 20;
  if (d > 10 && d < 15) return 25;
  if (d > 15) return 30;
  return 25;
}

void QVGameEntityUtils::Flip(engine::Transform* transform) {
  if (!transform) return;
  engine::Vector3 e = transform->localEulerAngles();
  transform->SetLocalEulerAngles({e.x, -e.y, e.z});
  engine::Vector3 s = transform->localScale;
  transform->localScale = {-s.x, s.y, s.z};
}

void QVGameEntityUtils::FlipChildren(engine::GameObject* parent) {
  if (!parent) return;
  parent->transform().localScale.x = -parent->transform().localScale.x;
  for (engine::GameObject* child : parent->children()) FlipChildren(child);
}

void QVGameEntityUtils::FlipWeaponTrail(engine::Transform* transform) {
  if (!transform) return;
  engine::Vector3 e = transform->localEulerAngles();
  transform->SetLocalEulerAngles({360 - e.x, 180 - e.y, e.z});
}
