// A skill in use: its owner, the PP a use costs, the power its target and
// owner give it, and a multi-turn skill that failed.

#include <algorithm>
#include <cstdint>
#include <string>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/flow/qv_screen_news.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {
// The E_CONSUME_OPPONENT_PP held-item kind.
constexpr std::int32_t kConsumeOpponentPPEquipment = 24;
}  // namespace

// Binds the skill to its owner and, for a Z skill whose owner has a card, replaces power, PP and
// hit rate with the values of the row found for this skill and the card's grade. Other skills keep
// their values and end up without a Z-move row.
void QVSkillInfo::TakeOwner(QVCharacterEntity* owner) {
  // The owner it has already keeps its handle.
  if (!owner || m_owner.Get() != owner) {
    // Tested before it is stored, so a handle that does not hold leaves the previous owner and
    // Z-move data untouched.
    engine::Handle<QVCharacterEntity> handle(owner);
    if (!handle) return;
    m_owner = std::move(handle);
  }
  // Cleared even when the owner is unchanged, otherwise a failed lookup would leave the row of an
  // earlier grade in place.
  m_curLocalZMoveInfo.reset();
  if (m_skillType != static_cast<std::int32_t>(SkillType1::E_Z_SKILL) || !owner->m_cardInfo) return;
  const protocol::Card& card = *owner->m_cardInfo;
  const LocalDataProto::QVLocalZMoveInfo* row =
      QVSkillDataMgr::SharedInstance()->GetZSkillInfo(m_id, card.zSkillGrade, &card);
  if (!row) {
    // Grade 0 is a Z-move not unlocked yet: it has no row, and the skill
    // keeps its table values. Any other grade without one is a table fault.
    const std::string text = "没有找到当前Z技能信息,skillId:" + std::to_string(m_id) + "  Lv:" +
                             std::to_string(card.zSkillGrade);
    if (card.zSkillGrade == 0) engine::Debug::Trace(text);
    else engine::Debug::LogError(text);
    return;
  }
  m_curLocalZMoveInfo = *row;
  m_skillPower = static_cast<float>(row->m_power);
  // Current and maximum PP come from the same field, so each successful lookup also refills the
  // skill.
  m_currPPVal = row->m_pp;
  m_maxPPVal = row->m_pp;
  m_hitRate = row->m_hitRate;
  SetZSkillBuff(card.zSkillBuffIds);
}

// A use costs 1 PP, one more for Pressure and one more for a PP-draining item, so 3 at most.
// Several targets with the same trait do not add up.
[[gnu::hot]] void QVSkillInfo::ConsumePP(QVCharacterEntity* user, const QVCombatantList& targets) {
  // The targets other than the user, asked in place.
  auto other = [user](const QVCharacterEntity* t) { return t && t != user; };
  std::int32_t cost = 1;
  const bool pressure = std::any_of(targets.begin(), targets.end(), [&](const QVCharacterEntity* t) {
    return other(t) && t->GetCharacteristicId(nullptr) == QVCharacteristicMgr::Pressure;
  });
  if (pressure) {
    // Asks about the skill the user is using now, which need not be this object.
    const auto& current = user ? user->GetCurrUseSkillInfo() : nullptr;
    cost = (current && IsIgnoreBeHitterCharacteristic(current->m_id)) ? 1 : 2;
  }
  const auto drainer = std::find_if(targets.begin(), targets.end(), [&](const QVCharacterEntity* t) {
    return other(t) && t->GetEquipmentType() == kConsumeOpponentPPEquipment;
  });
  if (drainer != targets.end()) {
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_EQ_0024_NEW", (*drainer)->MarkupName()),
                                user);
    cost += 1;
  }
  if (m_currPPVal <= 0) return;
  // Clamped at zero: with 2 PP left and a cost of 3 the result is 0, not -1.
  m_currPPVal = std::max(m_currPPVal - cost, 0);
  if (ScreenListens(QVMacro::CST_BATTLE_UPDATE_PP))
    events::Messenger::Broadcast<std::int64_t>(QVMacro::CST_BATTLE_UPDATE_PP, user ? user->GetId() : 0);
}

// Starts with what depends on the target, then what depends on the owner. Apart from the terrain
// bonus, the steps assign a new power instead of scaling the current one, so their order decides
// which value remains.
[[gnu::hot]] void QVSkillInfo::TargetAffectSkill(const QVCombatantState* target, float defaultPower,
                                    const QVCombatantState* attacker) {
  const float d = defaultPower;
  if (!target) return;
  if (m_id == LowKick || m_id == GrassKnot) {
    // The power follows the weight band: 30.0 lies between 25.0 and 49.9 and gives 60, and 200 or
    // more gives 120.
    const float w = target->GetWeight(attacker);
    if (w >= 0.1f && w <= 9.9f) {
      m_skillPower = 20.0f;
    } else if (w >= 10.0f && w <= 24.9f) {
      m_skillPower = 40.0f;
    } else if (w >= 25.0f && w <= 49.9f) {
      m_skillPower = 60.0f;
    } else if (w >= 50.0f && w <= 99.9f) {
      m_skillPower = 80.0f;
    } else if (w >= 100.0f && w <= 199.9f) {
      m_skillPower = 100.0f;
    } else {
      m_skillPower = w >= 200.0f ? 120.0f : 20.0f;
    }
  }
  if (target->IsExistBuffer(QVCharacterBuffer::Minimize) && IsCrushSkill(*this)) m_skillPower = 2.0f * d;
  if (target->IsExistBuffer(QVCharacterBuffer::Dig) && m_id == Earthquake) m_skillPower = 2.0f * d;

  const QVCharacterEntity* owner = Owner();
  // Without an owner the target-based power above stands and the rest is skipped.
  if (!owner) return;
  const auto& current = owner->GetCurrUseSkillInfo();
  if (QVFieldBufferMgr::GetFieldBuffer(QVFieldBufferMgr::QVFieldBuffer_GrassyTerrain, owner) && current &&
      current->m_elementType == QVVXElementType::E_GRASS) {
    // Adds to the power reached so far: a default of 80 adds 40.
    m_skillPower = m_skillPower + 0.5f * d;
  }
  switch (owner->GetCharacteristicId(nullptr)) {
    case QVCharacteristicMgr::SheerForce: {
      const bool carriesEffects = std::any_of(m_bulletList.begin(), m_bulletList.end(),
                                              [](const BulletRecord& b) { return !b.m_buffInfoList.empty(); });
      if (carriesEffects) m_skillPower = d * 1.3f;
      break;
    }
    case QVCharacteristicMgr::IronFist:
      if (IsPunchType(m_id)) m_skillPower = d * 1.2f;
      break;
    case QVCharacteristicMgr::Rivalry: {
      const std::int32_t mine = owner->GetGender();
      const std::int32_t theirs = target->GetGender();
      // A gender of 0 on either side, or a target that also has Rivalry, leaves the power alone.
      // With a default of 80, equal genders give 100 and different ones 60.
      if (target->GetCharacteristicId(nullptr) != QVCharacteristicMgr::Rivalry && mine != 0 && theirs != 0) {
        m_skillPower = d * (mine == theirs ? 1.25f : 0.75f);
      }
      break;
    }
    default:
      break;
  }
}

// Ends a turn-by-turn skill early by removing the owner's ContinuousSkill buffer.
void QVSkillInfo::HandleContinusSkillFaild() {
  if (!HasMode(MoveMode::E_TURN_BY_TURN_ATK)) return;
  QVCharacterEntity* owner = Owner();
  if (!owner) return;
  QVCharacterBuffer* running = owner->FindBuffer(QVCharacterBuffer::ContinuousSkill);
  // A buffer at turn 1 of 3 is removed, one at 3 of 3 is left alone, and Rollout is exempt at any
  // turn.
  if (running && running->m_info.m_skillId != Rollout && running->m_turnCount < running->m_durationTurn) {
    owner->RemoveBuffer(running);
  }
}
