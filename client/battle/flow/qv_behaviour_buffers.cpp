/*
 * Implements the effects that steer or block their owner's skill use through hooks overridden from
 * QVCharacterBuffer. Duration hooks replace the length set by the base, start hooks copy the last
 * used skill out of the owner's history or show a text, and the before-skill hooks return false to
 * refuse the skill. The round-end and skilling hooks end an effect by removing its type from the
 * owner. The static readers at the end let other code ask an Encore or Disable record for its
 * skill whatever class the record has.
 */
#include "client/battle/flow/qv_behaviour_buffers.h"

#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_skill_ids.h"
#include "platform/uikit/localization.h"

using Sk = QVSkillIds;

namespace {

// A 0.5 draw refuses the skill, with the refusal text in tips.
bool HalfRefusal(QVCharacterEntity* owner, const char* refusal, std::string* tips) {
  // The draw comes before the checks on owner and tips, so the random stream advances by the same
  // amount whether or not a text is wanted. When the skill may go ahead, tips is left untouched.
  if (!QVGameUtils::ProbabilityHappend(0.5f)) return true;
  if (owner && tips) *tips = uikit::Localization::Format(refusal, owner->MarkupName());
  return false;
}

}  // namespace

void QVEncoreBuffer::SetDuration() {
  QVCharacterBuffer::SetDuration();
  // Has to follow the base call, since the roll replaces the duration set there.
  m_durationTurn = QVGameUtils::RandomRange(3, 7);
}

void QVEncoreBuffer::DoBufferStartAction() {
  // With no skill used yet there is nothing to repeat; the record stays as it was.
  if (!m_owner || m_owner->UsedSkillList().empty()) return;
  // The skill is copied once at the start, so skills used later do not change what is repeated.
  SkillId = m_owner->UsedSkillList().back().UseSkillId;
  auto skill = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(SkillId);
  SkillName = skill ? skill->m_name : std::string();
}

void QVDisableBuffer::DoBufferStartAction() {
  // With no skill used yet, LastSkillId keeps its 0.
  if (m_owner && !m_owner->UsedSkillList().empty()) LastSkillId = m_owner->UsedSkillList().back().UseSkillId;
}

bool QVAttractBuffer::DoBufferActionBeforeSkill(QVSkillInfo* /*skill*/, std::string* tips) {
  return HalfRefusal(m_owner, "BATTLE_TIP_0017", tips);
}

void QVAttractBuffer::DoBufferStartAction() {
  if (m_owner) QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_22", m_owner);
}

bool QVInfatuatedBuffer::DoBufferActionBeforeSkill(QVSkillInfo* /*skill*/, std::string* tips) {
  return HalfRefusal(m_owner, "BATTLE_TIP_0016", tips);
}

void QVInfatuatedBuffer::DoBufferStartAction() {
  if (m_owner) QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_22", m_owner);
}

void QVInfatuatedBuffer::DoBufferDestroyAction() {
  if (m_owner) QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_23", m_owner);
}

// Refuses without a draw; a missing owner or tips only loses the text.
bool QVFlinchBuffer::DoBufferActionBeforeSkill(QVSkillInfo* /*skill*/, std::string* tips) {
  if (m_owner && tips) *tips = uikit::Localization::Format("BATTLE_TIP_018", m_owner->MarkupName());
  return false;
}

void QVThrashBuffer::SetDuration() {
  QVCharacterBuffer::SetDuration();
  // Skills not listed keep the duration from the base call: an Ice Ball lock added for 4 turns
  // stays at 4, while a Rollout lock added for 1 becomes 5.
  switch (m_info.m_skillId) {
    case Sk::Thrash:
    case Sk::PetalDance:
    case Sk::Outrage:
      m_durationTurn = QVGameUtils::RandomRange(2, 3);
      break;
    case Sk::Uproar:
      m_durationTurn = 3;
      break;
    case Sk::Rollout:
      m_durationTurn = 5;
      break;
    default:
      break;
  }
}

void QVThrashBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  QVCharacterEntity* owner = m_owner;
  // A fainted owner leaves here, so it gets no confusion and its lock is not removed by this step.
  if (!owner || owner->GetCurrHp() < 1) return;
  const int32_t skill = m_info.m_skillId;
  // These skills end without confusion, and their lock is not removed here either.
  if (skill == Sk::Rollout || skill == Sk::IceBall || skill == Sk::Uproar) return;
  if (m_turnCount < m_durationTurn) return;
  owner->AddBufferDynamic(Confused, 3, owner, 1, 0, false, true, 0);
  owner->RemoveBuffer(ContinuousSkill);
}

bool QVRageBuffer::DoBufferActionSkilling(int32_t skillId) {
  // Using Rage again keeps the effect and any other skill ends it. The skill itself is let through
  // in both cases.
  if (skillId != Sk::Rage && m_owner) m_owner->RemoveBuffer(Rage);
  return true;
}

void QVRageBuffer::DoBufferActionBeHited(QVBullet* /*bullet*/) { SetProperty(IncreasePhysicalAtkLv, 1); }

int32_t QVEncoreBuffer::SkillIdOf(const QVCharacterBuffer* encore) {
  if (!encore) return 0;
  // RegisterKind can put another class behind the Encore type, so the cast may fail; the skill
  // then comes from the effect record.
  if (const auto* kind = dynamic_cast<const QVEncoreBuffer*>(encore)) return kind->SkillId;
  return encore->GetInfo().m_skillId;
}

std::string QVEncoreBuffer::SkillNameOf(const QVCharacterBuffer* encore) {
  if (!encore) return {};
  // An empty name on our own kind also falls through to the skill table, where SkillIdOf still
  // supplies this kind's own SkillId.
  if (const auto* kind = dynamic_cast<const QVEncoreBuffer*>(encore); kind && !kind->SkillName.empty())
    return kind->SkillName;
  const auto* row = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(SkillIdOf(encore));
  return row ? row->m_name : std::string();
}

int32_t QVDisableBuffer::LastSkillIdOf(const QVCharacterBuffer* disable) {
  if (!disable) return 0;
  if (const auto* kind = dynamic_cast<const QVDisableBuffer*>(disable)) return kind->LastSkillId;
  return disable->GetInfo().m_skillId;
}
