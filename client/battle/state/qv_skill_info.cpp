#include "client/battle/state/qv_skill_info.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_window_services.h"
#include "platform/engine/block_pool.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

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

[[gnu::hot]] void QVSkillInfo::ResetForUse(QVSkillInfo& copy) const {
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
