#include "client/battle/state/qv_skill_info.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/flow/qv_screen_news.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_window_services.h"
#include "platform/engine/block_pool.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

// The E_CONSUME_OPPONENT_PP held-item kind.
constexpr std::int32_t kConsumeOpponentPPEquipment = 24;

// A use's copy mostly follows one of the same skill, and many texts are
// empty: an equal text or mode list stays where it is.
template <class T>
void AssignChanged(T& to, const T& from) {
  if (to != from) to = from;
}

// The fields a new skill takes from its source (a profile row or a skill);
// both spell them alike.
template <class Source>
void CopyCreateFields(const Source& src, QVSkillInfo& dst) {
  dst.m_id = src.m_id;
  AssignChanged(dst.m_name, src.m_name);
  dst.m_eSkillType = src.m_eSkillType;
  dst.m_eEffectType = src.m_eEffectType;
  dst.m_eAttackType = src.m_eAttackType;
  dst.m_damagePercent = src.m_damagePercent;
  dst.m_extraDamage = src.m_extraDamage;
  dst.m_healing = src.m_healing;
  dst.m_furyPercent = src.m_furyPercent;
  dst.m_targetOffset = src.m_targetOffset;
  dst.m_csCharacterIndex = src.m_csCharacterIndex;
  dst.m_trigRate = src.m_trigRate;
  dst.m_maxBuffTarget = src.m_maxBuffTarget;
  AssignChanged(dst.m_prefabName, src.m_prefabName);
  dst.m_attackPriority = src.m_attackPriority;
  AssignChanged(dst.m_qteAnim, src.m_qteAnim);
  dst.m_elementType = src.m_elementType;
  dst.m_classType = src.m_classType;
  dst.m_skillType = src.m_skillType;
}

// The fields both kinds of copy take last from the source. A profile row's
// sounds are read where `holder` keeps them (copied when there is none).
template <class Source>
void CopyUseFields(const Source& src, QVSkillInfo& dst, const std::shared_ptr<const void>& holder = nullptr) {
  dst.m_isPhysicalAtk = src.m_isPhysicalAtk;
  dst.m_useLifeToBuff = src.m_useLifeToBuff;
  if constexpr (std::is_same_v<Source, QVSkillInfo>) {
    dst.m_preActionSoundInfo = src.m_preActionSoundInfo;
    dst.m_inActionSoundInfo = src.m_inActionSoundInfo;
    dst.m_cskillIllustrationInfo = src.m_cskillIllustrationInfo;
  } else {
    using Sound = QVSharedRecord<LocalDataProto::QVCharacterProfSoundInfo>;
    dst.m_preActionSoundInfo = Sound::Borrowed(holder, src.m_preActionSoundInfo);
    dst.m_inActionSoundInfo = Sound::Borrowed(holder, src.m_inActionSoundInfo);
    dst.m_cskillIllustrationInfo =
        QVSharedRecord<LocalDataProto::QVCSkillIllustrationInfo>::Borrowed(holder, src.m_cskillIllustrationInfo);
  }
  dst.m_maxPPVal = src.m_maxPPVal;
  dst.m_currPPVal = src.m_maxPPVal;  // full PP
  AssignChanged(dst.m_animName, src.m_animName);
  AssignChanged(dst.m_preAnimName, src.m_preAnimName);
  dst.m_skillPower = src.m_skillPower;
  dst.m_hitRate = src.m_hitRate;
  dst.m_scaleCoefficient = src.m_scaleCoefficient;
  AssignChanged(dst.m_modeList, src.m_modeList);
  if constexpr (std::is_same_v<Source, QVSkillInfo>)
    dst.m_modeArgsList = src.m_modeArgsList;
  else
    dst.m_modeArgsList = QVSharedList<float>::Borrowed(holder, src.m_modeArgsList);
}

// Every field a new skill takes from its source, at full PP. A profile row's
// records are read where `holder` keeps them (copied when there is none).
template <class Source>
void CopyFields(const Source& src, QVSkillInfo& dst, const std::shared_ptr<const void>& holder = nullptr) {
  CopyCreateFields(src, dst);
  if constexpr (std::is_same_v<Source, QVSkillInfo>) {
    dst.m_bulletList = src.m_bulletList;
    dst.m_effectInfoList = src.m_effectInfoList;
  } else {
    dst.m_bulletList = QVSharedList<QVSkillInfo::BulletRecord>::Borrowed(holder, src.m_bulletList);
    dst.m_effectInfoList =
        QVSharedList<LocalDataProto::QVCharacterProfEffectInfo>::Borrowed(holder, src.m_effectInfoList);
  }
  AssignChanged(dst.m_buffInfoList, src.m_buffInfoList);
  CopyUseFields(src, dst, holder);
  dst.m_skillPriority = src.m_skillPriority;
}

template <class... Args>
std::shared_ptr<QVSkillInfo> New(Args&&... args) {
  return std::allocate_shared<QVSkillInfo>(engine::PoolAllocator<QVSkillInfo>(), std::forward<Args>(args)...);
}

template <class Source>
std::shared_ptr<QVSkillInfo> CreateFrom(const Source& src, const std::shared_ptr<const void>& holder = nullptr) {
  auto skill = New();
  CopyFields(src, *skill, holder);
  return skill;
}

}  // namespace

std::shared_ptr<QVSkillInfo> QVSkillInfo::Create(const LocalDataProto::QVCharacterProfSkillInfo& profile) {
  return CreateFrom(profile, QVSkillDataMgr::SharedInstance()->HolderOfProfileRow(profile));
}

std::shared_ptr<QVSkillInfo> QVSkillInfo::Create(const QVSkillInfo& skill) { return CreateFrom(skill); }

std::shared_ptr<QVSkillInfo> QVSkillInfo::NewCopy(const QVSkillInfo& skill) { return New(skill); }

std::shared_ptr<QVSkillInfo> QVSkillInfo::Clone() const { return Create(*this); }

std::shared_ptr<QVSkillInfo> QVSkillInfo::SkillRealClone() const {
  // Made whole in one copy; what a copy does not take goes back to its
  // starting value.
  auto copy = NewCopy(*this);
  ResetForUse(*copy);
  return copy;
}

void QVSkillInfo::SkillRealCloneInto(std::shared_ptr<QVSkillInfo>& slot) const {
  // Nothing else holds the last copy: its storage takes this one.
  if (!slot || slot.use_count() != 1 || slot.get() == this) {
    slot = SkillRealClone();
    return;
  }
  // The use values, the Z-move row and the owner are all set by ResetForUse.
  CopyFields(*this, *slot);
  ResetForUse(*slot);
}

// A use's copy takes the fields CopyFields names and ResetForUse sets the
// rest; the size changes when one is added.
static_assert(sizeof(QVSkillInfo) == 728, "a new field of QVSkillInfo must be copied in CopyFields or set in ResetForUse");

void QVSkillInfo::ResetForUse(QVSkillInfo& copy) const {
  copy.m_cd = 0.0f;
  copy.m_blackTime = 0.0f;
  copy.m_blackDelay = 0.0f;
  copy.m_isCopyByMetronome = false;
  copy.m_noComsumePPValue = false;
  copy.m_mustConsumePPForFocusCharge = false;
  copy.StartByOtherSKill = false;
  copy.m_skillPriority = 0;
  copy.m_currPPVal = m_maxPPVal;  // full PP
  // The owner's Z-move row is kept; its Z values and records give way to the
  // source's. A copy holding the owner's handle already keeps it.
  copy.m_curLocalZMoveInfo.reset();
  if (QVCharacterEntity* owner = Owner()) {
    copy.Owner(owner);
  } else {
    copy.m_owner = {};
  }
  if (copy.m_curLocalZMoveInfo) {
    copy.m_bulletList = m_bulletList;
    copy.m_buffInfoList = m_buffInfoList;
    copy.m_skillPower = m_skillPower;
    copy.m_hitRate = m_hitRate;
    copy.m_maxPPVal = m_maxPPVal;
    copy.m_currPPVal = m_maxPPVal;
  }
  if (engine::Debug::TraceEnabled())
    for (const BulletRecord& bullet : m_bulletList) QVGameUtils::LogBulletClone(bullet);
}

void QVSkillInfo::SetDataInfo(QVSkillInfo& skill, const LocalDataProto::QVLocalActiveSkillInfo& row,
                              std::int32_t /*level*/) {
  skill.m_id = row.m_id;
  skill.m_name = row.m_name;
  if (row.m_classType == static_cast<std::int32_t>(ClassType::E_SPECIAL)) {
    skill.m_eEffectType = static_cast<std::int32_t>(EffectType::E_MAGICAL_ATTACK);
  } else if (row.m_classType == static_cast<std::int32_t>(ClassType::E_PHYSICAL)) {
    skill.m_eEffectType = static_cast<std::int32_t>(EffectType::E_PYSICAL_ATTACK);
  }
  skill.m_skillType = row.m_skillType;
  skill.m_elementType = row.m_elementType;
  skill.m_skillPower = row.m_power;
  skill.m_hitRate = row.m_hitRate;
  skill.m_skillPriority = row.m_skillPriority;
  skill.m_maxPPVal = row.m_ppVal;
  skill.m_scaleCoefficient = row.m_scaleCoefficient;
  skill.m_modeList = row.m_modeList;
  skill.m_modeArgsList = row.m_modeArgsList;
  skill.m_classType = row.m_classType;
  skill.m_preAnimName = row.m_preAnimName;
  skill.m_animName = row.m_animName;
  SetBuffValue(skill, row.m_buffContext.get(), false);
}

void QVSkillInfo::Owner(QVCharacterEntity* owner) {
  // Most calls name the owner it has, for a skill that is no Z-move:
  // nothing changes, and the rest stays out of line.
  if (owner && m_skillType != static_cast<std::int32_t>(SkillType1::E_Z_SKILL) && !m_curLocalZMoveInfo &&
      m_owner.Get() == owner)
    return;
  [this, owner] [[gnu::noinline]] () {
    // The owner it has already keeps its handle.
    if (!owner || m_owner.Get() != owner) {
      engine::Handle<QVCharacterEntity> handle(owner);
      if (!handle) return;
      m_owner = std::move(handle);
    }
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
    m_currPPVal = row->m_pp;
    m_maxPPVal = row->m_pp;
    m_hitRate = row->m_hitRate;
    SetZSkillBuff(card.zSkillBuffIds);
  }();
}

void QVSkillInfo::ConsumePP(QVCharacterEntity* user, const QVCombatantList& targets) {
  // The targets other than the user, asked in place.
  auto other = [user](const QVCharacterEntity* t) { return t && t != user; };
  std::int32_t cost = 1;
  const bool pressure = std::any_of(targets.begin(), targets.end(), [&](const QVCharacterEntity* t) {
    return other(t) && t->GetCharacteristicId(nullptr) == QVCharacteristicMgr::Pressure;
  });
  if (pressure) {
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
  m_currPPVal = std::max(m_currPPVal - cost, 0);
  if (ScreenListens(QVMacro::CST_BATTLE_UPDATE_PP))
    events::Messenger::Broadcast<std::int64_t>(QVMacro::CST_BATTLE_UPDATE_PP, user ? user->GetId() : 0);
}

void QVSkillInfo::TargetAffectSkill(const QVCombatantState* target, float defaultPower,
                                    const QVCombatantState* attacker) {
  const float d = defaultPower;
  if (!target) return;
  if (m_id == LowKick || m_id == GrassKnot) {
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
  if (!owner) return;
  const auto& current = owner->GetCurrUseSkillInfo();
  if (QVFieldBufferMgr::GetFieldBuffer(QVFieldBufferMgr::QVFieldBuffer_GrassyTerrain, owner) && current &&
      current->m_elementType == QVVXElementType::E_GRASS) {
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
      if (target->GetCharacteristicId(nullptr) != QVCharacteristicMgr::Rivalry && mine != 0 && theirs != 0) {
        m_skillPower = d * (mine == theirs ? 1.25f : 0.75f);
      }
      break;
    }
    default:
      break;
  }
}

void QVSkillInfo::HandleContinusSkillFaild() {
  if (!HasMode(MoveMode::E_TURN_BY_TURN_ATK)) return;
  QVCharacterEntity* owner = Owner();
  if (!owner) return;
  QVCharacterBuffer* running = owner->FindBuffer(QVCharacterBuffer::ContinuousSkill);
  if (running && running->m_info.m_skillId != Rollout && running->m_turnCount < running->m_durationTurn) {
    owner->RemoveBuffer(running);
  }
}

bool QVSkillInfo::IsCrushSkill(const QVSkillInfo& skill) {
  return skill.m_id == BodySlam || skill.m_id == Stomp || skill.m_id == DragonRush || skill.m_id == FlyingPress;
}

bool QVSkillInfo::IsNeedToCalcStab(const QVSkillInfo& skill) {
  if (skill.m_classType != static_cast<std::int32_t>(ClassType::E_STATUS)) return true;
  switch (skill.m_id) {
    case ThunderWave:
    case PoisonPowder:
    case StunSpore:
    case Toxic:
    case PoisonGas:
      return true;
    default:
      return false;
  }
}

void QVSkillInfo::ReportTableError(const std::string& text) {
  engine::Debug::LogError(text);
  // Shown in a one-button dialog without a title.
  QVWindowServices::Get().ShowQuery({.text = text, .okText = uikit::Localization::Get("CONFIRM"), .oneButton = true});
}
