/*
 * Runs Burn, Poison, Paralysis, Sleep, Freeze and Confusion on the combatant in m_owner. Before a
 * skill, DoBufferActionBeforeSkill answers whether it may go ahead; a refusal writes its reason to
 * tips if the caller passed a string. Turn ends take or restore HP, or give Freeze its chance to
 * thaw. Removing an effect leads to its destroy action, which shows the end line and undoes what
 * the effect left on the owner.
 */
#include "client/battle/flow/qv_major_condition_buffers.h"

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_skill_ids.h"
#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using Ch = QVCharacteristicIds;
using Sk = QVSkillIds;

namespace {

// Unlike the end line below, this message goes out for a fainted owner too.
void ClearLabel(QVCharacterEntity* owner, int32_t type) {
  events::Messenger::Broadcast<QVCharacterEntity*, int32_t>(QVMacro::CST_BATTLE_CLEAR_SPE_EXC_DEBUFF, owner, type);
}

// A condition's end line; a creature that has fainted is cured of nothing,
// so its conditions go with it untold.
void EndTip(const char* key, QVCharacterEntity* owner) {
  if (!owner->IsDead()) QVBufferRules::OwnerTip(key, owner);
}

}  // namespace

// ---- Burn ----

void QVBurnBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  QVCharacterEntity* owner = m_owner;
  if (!owner || owner->GetCurrHp() < 1) return;
  QVBufferRules::TurnDelay();
  // Rounded down: full HP 100 loses 12, or 6 with Heatproof.
  int64_t loss = owner->GetDefaultHp() / 8;
  if (owner->GetCharacteristicId() == Ch::Heatproof) {
    QVBufferRules::OwnerTip("BATTLE_DLG_104", owner);
    loss = owner->GetDefaultHp() / 16;
  }
  if (QVBufferRules::MagicGuard(owner)) return;
  QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_04", owner);
  QVBufferRules::Drain(owner, m_creator, loss, {});
}

void QVBurnBuffer::DoBufferDestroyAction() {
  if (!m_owner) return;
  ClearLabel(m_owner, Burn);
  EndTip("BATTLE_DLG_BUFFER_31", m_owner);
}

// ---- Poison ----

void QVPoisonBuffer::DoBufferStartAction() {
  // Toxic starts the growing form at one sixteenth; without the mark, turn ends take a flat
  // eighth.
  if (m_info.m_skillId == Sk::Toxic) {
    m_isToxic = true;
    m_toxicRatio = 1;
  }
}

void QVPoisonBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  QVCharacterEntity* owner = m_owner;
  if (!owner || owner->GetCurrHp() < 1) return;
  const float full = static_cast<float>(owner->GetDefaultHp());
  float loss;
  if (m_isToxic) {
    // Full HP 160 loses 10, then 20, then 30. The ratio grows after the loss is worked out and
    // stops at 15, so one turn takes at most 15/16 of full HP. This stands ahead of the ability
    // checks, so the ratio rises even on turns that cost nothing.
    loss = full * (static_cast<float>(m_toxicRatio) * 0.0625f);
    if (m_toxicRatio <= 14) m_toxicRatio += 1;
  } else {
    loss = full * 0.125f;
  }
  QVBufferRules::TurnDelay();
  if (owner->GetCharacteristicId() == Ch::PoisonHeal) {
    QVBufferRules::OwnerTip("BATTLE_DLG_110", owner);
    // The gain is a fixed eighth of full HP, whatever the toxic ratio has reached.
    QVBufferRules::AddCurrHp(owner, static_cast<float>(owner->GetDefaultHp() / 8));
    return;
  }
  if (QVBufferRules::MagicGuard(owner)) return;
  QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_02", owner);
  // Compared as floats because the loss keeps its fraction. A loss equal to the remaining HP also
  // faints the owner, and only this branch rewards the creator.
  if (loss >= static_cast<float>(owner->GetCurrHp())) {
    QVBufferRules::SetCurrHp(owner, 0, true, true);
    QVBufferRules::KnockOutReward(m_creator);
  } else {
    QVBufferRules::AddCurrHp(owner, -loss);
    QVBufferRules::BerryCheck(owner);
  }
}

void QVPoisonBuffer::DoBufferDestroyAction() {
  if (!m_owner) return;
  ClearLabel(m_owner, Poison);
  QVBufferRules::TurnDelay();
  EndTip("BATTLE_DLG_BUFFER_12", m_owner);
}

// ---- Paralysis ----

bool QVParalysisBuffer::DoBufferActionBeforeSkill(QVSkillInfo* /*skill*/, std::string* tips) {
  // Rolled anew for each skill, with one chance in four of a refusal.
  if (!QVGameUtils::ProbabilityHappend(0.25f)) return true;
  if (m_owner && tips) *tips = uikit::Localization::Format("BATTLE_TIP_005", m_owner->MarkupName());
  return false;
}

void QVParalysisBuffer::DoBufferDestroyAction() {
  if (m_owner) EndTip("BATTLE_DLG_BUFFER_24", m_owner);
}

// ---- Sleep ----

void QVSleepBuffer::SetDuration() {
  QVCharacterBuffer::SetDuration();
  // Rest has a fixed length; other sleeps roll theirs. Either one replaces the duration set by the
  // base version.
  m_durationTurn = m_info.m_skillId == Sk::Rest ? 3 : QVGameUtils::RandomRange(3, 5);
  // Early Bird halves the result and the cast drops the fraction, so 3 becomes 1 and 5 becomes 2.
  if (m_owner && m_owner->GetCharacteristicId() == Ch::EarlyBird)
    m_durationTurn = static_cast<int32_t>(static_cast<float>(m_durationTurn) * 0.5f);
}

bool QVSleepBuffer::DoBufferActionBeforeSkill(QVSkillInfo* skill, std::string* tips) {
  if (skill) {
    // Snore and Sleep Talk work while asleep. Psycho Shift passes only when another skill started
    // it, and a null skill is refused.
    if (skill->m_id == Sk::Snore || skill->m_id == Sk::SleepTalk) return true;
    if (skill->m_id == Sk::PsychoShift && skill->StartByOtherSKill) return true;
  }
  if (m_owner && tips) *tips = uikit::Localization::Format("BATTLE_TIP_0010", m_owner->MarkupName());
  return false;
}

void QVSleepBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  QVCharacterEntity* owner = m_owner;
  if (!owner) return;
  // Sleep itself costs no HP; the loss comes only while an opponent has the Bad Dreams ability.
  if (!QVBattleDataMgr::SharedInstance()->IsCurrOpponentExistCharacteristic(Ch::BadDreams, owner->GetBattleIndex()))
    return;
  if (QVBufferRules::MagicGuard(owner)) return;
  QVBufferRules::Drain(owner, m_creator, owner->GetDefaultHp() / 8, {false, false, false});
  QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_26", owner);
}

void QVSleepBuffer::DoBufferDestroyAction() {
  if (!m_owner) return;
  ClearLabel(m_owner, Sleep);
  QVBufferRules::TurnDelay();
  // Nightmare acts only on a sleeper, so it ends with the sleep. BadDreams here is the effect
  // type, not the ability Ch::BadDreams tested above.
  if (m_owner->IsExistBuffer(BadDreams)) m_owner->RemoveBuffer(BadDreams);
  EndTip("BATTLE_DLG_BUFFER_05", m_owner);
}

// ---- Freeze ----

bool QVFreezeBuffer::DoBufferActionBeforeSkill(QVSkillInfo* skill, std::string* tips) {
  // These two skills may be used while frozen; the check lets them through and does not itself
  // lift the freeze.
  if (skill && (skill->m_id == Sk::FlameWheel || skill->m_id == Sk::SacredFire)) return true;
  if (m_owner && tips) *tips = uikit::Localization::Format("BATTLE_TIP_0011", m_owner->MarkupName());
  return false;
}

void QVFreezeBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  // One roll per turn end. The removal leads to the destroy action, which clears the label and
  // tells of the thaw.
  if (m_owner && QVGameUtils::ProbabilityHappend(0.25f)) m_owner->RemoveBuffer(Freeze);
}

void QVFreezeBuffer::DoBufferDestroyAction() {
  if (!m_owner) return;
  ClearLabel(m_owner, Freeze);
  QVBufferRules::TurnDelay();
  EndTip("BATTLE_DLG_BUFFER_09", m_owner);
}

// ---- Confusion ----

void QVConfusedBuffer::SetDuration() {
  QVCharacterBuffer::SetDuration();
  // Overwrites the duration the effect was added with.
  m_durationTurn = QVGameUtils::RandomRange(2, 4);
}

bool QVConfusedBuffer::DoBufferActionBeforeSkill(QVSkillInfo* /*skill*/, std::string* /*tips*/) {
  // Each roll replaces the last, so a false clears an earlier true. The skill always goes ahead;
  // Chaos only carries the outcome to the owner.
  if (m_owner) m_owner->Chaos(QVGameUtils::ProbabilityHappend(0.5f));
  return true;
}

void QVConfusedBuffer::DoBufferDestroyAction() {
  if (!m_owner) return;
  // Without this, a true from the last roll would outlive the confusion.
  m_owner->Chaos(false);
  EndTip("BATTLE_DLG_BUFFER_07", m_owner);
  ClearLabel(m_owner, Confused);
}
