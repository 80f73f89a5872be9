// What certain skills' landed hits do, read from the projectile that carried
// them: the damage of fixed or stored amounts, and what a hit does beyond its
// damage (a berry eaten or burnt, a protecting field taken down, and more).

#include "client/battle/flow/qv_game_entity_utils.h"

#include <algorithm>

#include "client/battle/flow/qv_bullet.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using S = QVSkillIds;

// On false the damage has been set to 0, whatever was passed in, so the caller must work out the
// normal damage afterwards and not count on the old value.
bool QVGameEntityUtils::HandleSpeSkillHit(QVBullet* bullet, QVCharacterEntity* entity, float& damage) {
  QVSkillInfo* skill = bullet ? bullet->GetSkillInfo() : nullptr;
  QVCharacterEntity* owner = bullet ? bullet->GetOwnerEntity() : nullptr;
  if (!skill || !owner || !entity) {
    damage = 0;
    return false;
  }
  // The mode is tested before any id, so a skill marked with it goes to SpecStaticDamage even if
  // its id has a branch below.
  if (skill->HasMode(QVSkillInfo::MoveMode::E_STATIC_DMG_ATK)) {
    damage = static_cast<float>(SpecStaticDamage(skill, owner, entity));
    return true;
  }
  if (skill->m_id == S::Bide) {
    QVCharacterBuffer* bide = owner->FindBuffer(BT::Bide);
    // m_oldTurn is copied here because the buffer is removed at the end of the branch. Injuries of
    // that round and of the next one are added up.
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
      // The walk runs from the newest entry back, so the later half of a double hit is the one
      // counted. With 10 taken in round t and a double hit of 8 then 9 in round t + 1, the sum is
      // 19 and the damage 38 before the item bonus.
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

[[gnu::hot]] void QVGameEntityUtils::BeHittedSpeSkillProc(QVBullet* bullet, QVCharacterEntity* target, bool& needAddBuff) {
  // Set before the null checks, so a caller gets a defined answer even when nothing else happens.
  needAddBuff = true;
  if (!bullet || !target) return;
  // Removed before the skill and owner are checked, so the effect ends even if the projectile
  // carries neither.
  target->RemoveBuffer(BT::MindReader);
  QVSkillInfo* skill = bullet->GetSkillInfo();
  QVCharacterEntity* owner = bullet->GetOwnerEntity();
  if (!skill || !owner) return;
  switch (skill->m_id) {
    case S::Pluck:
    case S::BugBite:
    case S::Incinerate: {
      const LocalDataProto::QVLocalItemInfo* berry = target->GetBerryItemInfo();
      // The flag lets a berry be taken once; a later hit finds it set and stops here.
      if (!berry || target->BerriesHaveUsed) break;
      // Set before the Embargo test, so the target loses its berry even when the attacker gets
      // nothing from it. Moving this line below that test would leave the berry available.
      target->BerriesHaveUsed = true;
      if (owner->IsExistBuffer(BT::Embargo) || !berry->m_medicineEffectInfo) break;
      // From here on the berry works on the attacker: the HP and the cures go to the owner, not to
      // the creature that held it.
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
        // Searches afresh after each removal instead of walking the buffer list while it shrinks.
        // The loop ends only when no such buffer is found, so RemoveBuffer must really take away
        // the type it is given.
        case QVItem::BERRIES_CureEverything:
          while (QVCharacterBuffer* b = owner->FindExpceptionDebuffer()) owner->RemoveBuffer(b->GetBuffType());
          break;
        default:
          break;
      }
      break;
    }
    case S::Feint:
      // Protection is taken down only across camps; a Feint that lands on an ally leaves it
      // standing.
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
      // At stage 6 or above the buff is withheld; a target at 5 still receives it.
      if (target->SpecAttackLevel() >= 6) needAddBuff = false;
      break;
    case S::SmellingSalts:
      target->RemoveBuffer(BT::Paralysis);
      // The skill's buff is withheld whether or not there was a paralysis to remove.
      needAddBuff = false;
      break;
    case S::Spite: {
      const auto& used = target->UsedSkillList();
      if (used.empty()) break;
      for (const auto& s : target->m_activeSkillInfoList) {
        // Only the skill the target used last is charged, matched by id. Null slots are passed
        // over, and if that skill is not in the active list nothing changes and no message goes
        // out.
        if (!s || s->m_id != used.back().UseSkillId) continue;
        // The count stops at 0: 10 becomes 6, and 3 becomes 0. The broadcast follows the write so
        // that listeners read the new value.
        s->m_currPPVal = std::max(0, s->m_currPPVal - 4);
        events::Messenger::Broadcast<int64_t>(QVMacro::CST_BATTLE_UPDATE_PP, target->GetId());
        break;
      }
      break;
    }
    case S::Attract: {
      const bool genderless = owner->m_localCharacter.m_isNullSex || target->m_localCharacter.m_isNullSex;
      // Attraction needs two creatures with a sex and of different genders. In any other case the
      // buff is withheld and the text shown.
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
