/*
 * Applies lasting status effects to the combatant in m_owner through the start, turn-end and
 * destroy hooks that the effects override. A turn-end hook leaves early when its owner is missing
 * or out of reach of the effect, then shows its tip and changes HP, largely through QVBufferRules.
 * Timed effects compare m_turnCount with a limit, so their result depends on how many turn starts
 * they have seen. Leech Seed also listens for creatures entering the field, and Roost remembers
 * the owner's elements from its start until its end.
 */
#include "client/battle/flow/qv_bullet_manager.h"
#include "client/battle/flow/qv_lingering_buffers.h"

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_skill_ids.h"
#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using Ch = QVCharacteristicIds;
using Sk = QVSkillIds;

namespace {

// Element ids as GetElement1 and GetElement2 return them; only the two that Roost swaps are named.
constexpr int32_t kElementNormal = 0;
constexpr int32_t kElementFlying = 2;

// Curse and Nightmare: a quarter of full HP, or down to 0.
void QuarterLoss(QVCharacterEntity* owner, QVCharacterEntity* creator, const char* tip) {
  // The delay comes ahead of the Magic Guard check, so it runs even for an owner that then loses
  // nothing.
  QVBufferRules::TurnDelay();
  if (QVBufferRules::MagicGuard(owner)) return;
  // Whole-number division: full HP 80 loses 20, and 103 loses 25.
  QVBufferRules::Drain(owner, creator, owner->GetDefaultHp() / 4, {false, false, true});
  QVBufferRules::OwnerTip(tip, owner);
}

}  // namespace

// ---- Leech Seed ----

QVLeechSeedBuffer::~QVLeechSeedBuffer() { StopListening(); }

// Subscribes once, however often the start action runs; m_listening pairs one AddListener with one
// RemoveListener.
void QVLeechSeedBuffer::DoBufferStartAction() {
  if (m_listening) return;
  m_listening = true;
  events::Messenger::AddListener(QVMacro::BATTLE_SHOW_CHARACTER, this, &QVLeechSeedBuffer::SeedCheckCreater);
}

// Reached from both the destroy action and the destructor: the first call unsubscribes, the second
// finds m_listening false. Without it the messenger could call into an effect that no longer
// exists.
void QVLeechSeedBuffer::StopListening() {
  if (!m_listening) return;
  m_listening = false;
  events::Messenger::RemoveListener(QVMacro::BATTLE_SHOW_CHARACTER, this, &QVLeechSeedBuffer::SeedCheckCreater);
}

void QVLeechSeedBuffer::DoBufferDestroyAction() { StopListening(); }

void QVLeechSeedBuffer::SeedCheckCreater(QVCharacterEntity* newentity) {
  // The seed passes on only when the creator is dead and the newcomer has the same m_playerEntity.
  // A living creator keeps it, whoever enters.
  if (newentity && m_creator && m_creator->IsDead() && newentity->m_playerEntity == m_creator->m_playerEntity)
    m_creator = newentity;
}

void QVLeechSeedBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  QVCharacterEntity* owner = m_owner;
  if (!owner || owner->GetCurrHp() < 1) return;
  if (QVBufferRules::MagicGuard(owner)) return;
  QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_01", owner);
  // Kept from before the drain because Berserk needs the HP on both sides of the change.
  const int64_t before = owner->GetCurrHp();
  // An eighth of full HP, not of what is left: 80 gives 10, so an owner with 5 HP ends at 0.
  const int64_t drained = QVBufferRules::AddCurrHp(owner, static_cast<float>(-(owner->GetDefaultHp() / 8)));
  // With no change in HP there is no follow-up, and the creator gains nothing either.
  if (drained == 0) return;
  if (owner->GetCurrHp() > 0) {
    if (owner->GetCharacteristicId() == Ch::Berserk) {
      owner->SetDamageedLowerHalfHP(before, owner->GetCurrHp(), QVCharacterEntity::IndirectDamageType::E_LeechSeedType);
    }
    QVBufferRules::BerryCheck(owner);
  } else {
    QVBufferRules::KnockOutReward(m_creator);
    owner->RemoveBuffer(LeechSeed);
    QVBufferRules::ChangeToDeadState(owner);
  }
  QVCharacterEntity* creator = m_creator;
  // The creator feeds even when this drain fainted the owner, but not while it is under HealBlock
  // or at 0 HP itself.
  if (creator && !creator->IsExistBuffer(HealBlock) && creator->GetCurrHp() > 0) {
    QVBufferRules::HealBonus(creator);
    // Sized by the owner's full HP, not by the HP actually lost: an owner of full HP 80 with 5
    // left still yields 10.
    int64_t gain = owner->GetDefaultHp() / 8;
    // Liquid Ooze turns the meal into a loss of the same size, so a creator at 50 HP drops to 40.
    if (owner->GetCharacteristicId(creator) == Ch::LiquidOoze) gain = -gain;
    QVBufferRules::AddCurrHp(creator, static_cast<float>(gain));
  }
}

// ---- Curse ----

void QVCurseBuffer::DoBufferStartAction() {
  if (m_owner) QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_18", m_owner);
}

void QVCurseBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  if (!m_owner || m_owner->GetCurrHp() < 1) return;
  QuarterLoss(m_owner, m_creator, "BATTLE_DLG_BUFFER_17");
}

void QVCurseBuffer::DoBufferDestroyAction() {
  // The end line is held back when the curse goes because its owner died.
  if (m_owner && !m_owner->IsDead()) QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_19", m_owner);
}

// ---- Nightmare ----

void QVNightmareBuffer::DoBufferStartAction() {
  if (m_owner) QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_15", m_owner);
}

void QVNightmareBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  // An awake owner keeps the effect but loses nothing this turn, since the loss needs Sleep
  // alongside it.
  if (!m_owner || m_owner->GetCurrHp() <= 0 || !m_owner->IsExistBuffer(Sleep)) return;
  QuarterLoss(m_owner, m_creator, "BATTLE_DLG_BUFFER_14");
}

void QVNightmareBuffer::DoBufferDestroyAction() {
  if (m_owner && !m_owner->IsDead()) QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_16", m_owner);
}

// ---- Partially Trapped ----

void QVPartiallyTrappedBuffer::SetDuration() {
  // The base version runs first, and its m_durationTurn is then overwritten by the roll. Magma
  // Storm and Infestation roll from a range one turn lower.
  QVCharacterBuffer::SetDuration();
  const bool shortTrap = m_info.m_skillId == Sk::MagmaStorm || m_info.m_skillId == Sk::Infestation;
  m_durationTurn = shortTrap ? QVGameUtils::RandomRange(4, 5) : QVGameUtils::RandomRange(5, 6);
}

void QVPartiallyTrappedBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  QVCharacterEntity* owner = m_owner;
  if (!owner || owner->GetCurrHp() < 1) return;
  // Checked before the tip, so a guarded owner sees no text about a loss that does not happen.
  if (QVBufferRules::MagicGuard(owner)) return;
  QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_10", owner);
  QVBufferRules::Drain(owner, m_creator, owner->GetDefaultHp() / 8, {});
}

void QVPartiallyTrappedBuffer::DoBufferDestroyAction() {
  if (!m_owner) return;
  QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_13", m_owner);
  events::Messenger::Broadcast<QVCharacterEntity*, int32_t>(QVMacro::CST_BATTLE_CLEAR_SPE_EXC_DEBUFF, m_owner,
                                                            PartiallyTrapped);
}

// ---- Perish Song ----

void QVPerishSongBuffer::DoBufferStartAction() {
  if (m_owner) QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_20", m_owner);
}

void QVPerishSongBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  if (!m_owner) return;
  // Turns left after this one. With a duration of 3 the turn ends give 2, 1 and 0, and the last of
  // these faints the owner.
  const int32_t remaining = m_durationTurn - m_turnCount;
  QVBufferRules::TurnDelay();
  if (remaining < 1) {
    // HP is set to 0 outright, so the amount left does not matter, and this method makes no Magic
    // Guard check.
    QVBufferRules::SetCurrHp(m_owner, 0, true, true);
    return;
  }
  QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_BUFFER_21", m_owner->MarkupName(), remaining),
                              m_owner);
}

// ---- Future Sight, Doom Desire ----

void QVFutureSightBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  // Counts 1 and 2 pass silently; the strike needs a count of at least 3 and an effect that is not
  // yet released.
  if (m_turnCount <= 2 || IsReleased()) return;
  // The skill record may be missing; the text is then formatted with an empty name.
  const auto* skill = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(m_info.m_skillId);
  QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_050", skill ? skill->m_name : std::string()),
                              nullptr);
  if (m_owner) {
    // The target is chosen now, from the enemies fighting at this moment, not when the skill was
    // used. With none there, the text still shows and the effect still ends.
    const auto targets = QVBattleDataMgr::SharedInstance()->GetFightingEnemyList(m_owner->GetBattleIndex(), false);
    if (!targets.empty()) QVBulletManager::LaunchStoredAttack(this, targets.front());
  }
  QVBufferRules::TurnDelay();
  // Last: this hands the effect over for destruction.
  if (m_side) m_side->RemoveBuffer(this);
}

// ---- Wish ----

void QVWishBuffer::DoBufferDestroyAction() {
  // The heal sits in the destroy action, so it comes when the wish ends, and IsAddHp(false)
  // beforehand cancels it.
  if (!m_isAddHp || !m_owner || m_owner->IsDead()) return;
  QVBufferRules::AddCurrHp(m_owner, m_buffValue);
  QVBufferRules::HealBonus(m_owner);
  QVGameUtils::ShowBattleTips(
      uikit::Localization::Format("BATTLE_DLG_BUFFER_9002", m_owner->MarkupName(), m_buffValue), m_owner);
}

// ---- Yawn ----

void QVYawnBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  // Acts only at its last turn end: with a duration of 2, the one at count 1 returns here. An
  // owner that already has a condition found by FindExpceptionDebuffer stays awake.
  if (!m_owner || m_turnCount < m_durationTurn || m_owner->FindExpceptionDebuffer()) return;
  // One holder with turns left on m_FierceTurnCount is enough to replace the sleep with a tip; the
  // loop does not check which side it is on.
  for (QVCharacterEntity* c : QVBattleDataMgr::SharedInstance()->GetEntityListByCharacteristic(Ch::FierceAtmosphere)) {
    if (c && c->m_FierceTurnCount > 0) {
      QVBufferRules::OwnerTip("BATTLE_DLG_1083_2", m_owner);
      return;
    }
  }
  // The sleep is credited to the creator of the yawn and marked E_Yawn, so its origin can be told
  // later.
  m_owner->AddBufferDynamic(Sleep, -1, m_creator, 1, 0, false, true, static_cast<int32_t>(TriggedType::E_Yawn));
}

// ---- Ingrain ----

void QVIngrainBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  QVCharacterEntity* owner = m_owner;
  // Leaves before the tip at full HP or under HealBlock, so no healing is announced that does not
  // come.
  if (!owner || owner->IsDead() || owner->GetCurrHp() == owner->GetDefaultHp() || owner->IsExistBuffer(HealBlock))
    return;
  QVBufferRules::OwnerTip("BATTLE_DLG_BUFFER_25", owner);
  // A sixteenth of full HP, rounded down: 100 gives 6.
  QVBufferRules::AddCurrHp(owner, static_cast<float>(owner->GetDefaultHp() / 16));
  QVBufferRules::HealBonus(owner);
}

// ---- Roost ----

void QVRoostBuffer::DoBufferStartAction() {
  if (!m_owner) return;
  // Both elements are saved before either is changed, because the destroy action decides from
  // these values what to restore.
  m_element1 = m_owner->GetElement1();
  m_element2 = m_owner->GetElement2();
  // One slot at most is changed. An owner with elements 0 and 2 keeps its first and has its second
  // set to 0.
  if (m_element1 == kElementFlying) {
    m_owner->ChangeElement1(kElementNormal);
  } else if (m_element1 != QVCharacterEntity::kNoElement && m_element2 != QVCharacterEntity::kNoElement &&
             m_element2 == kElementFlying) {
    m_owner->ChangeElement2(kElementNormal);
  }
}

void QVRoostBuffer::DoBufferDestroyAction() {
  if (!m_owner) return;
  // Tests the saved values, since the current slot holds Normal by now. An owner that had no
  // Flying element is left alone.
  if (m_element1 == kElementFlying) {
    m_owner->ChangeElement1(kElementFlying);
  } else if (m_element2 == kElementFlying) {
    m_owner->ChangeElement2(kElementFlying);
  }
}

// ---- bond heal ----

void QVFateAddHpBuffer::FirstRunStep() {
  QVCharacterBuffer::FirstRunStep();
  // The record is copied, so turn ends need no lookup; if the id is unknown, m_buff stays empty
  // and the turn end does nothing.
  if (const auto* record = QVSkillDataMgr::SharedInstance()->GetBuffInfo(kBondHealBuffId)) m_buff = *record;
}

void QVFateAddHpBuffer::DoBufferActionRoundEnd(int32_t /*currentRound*/) {
  if (!m_owner || m_owner->GetCurrHp() < 1 || !m_buff) return;
  // The property value counts thousandths of full HP: 50 with a full HP of 300 gives 15. The cast
  // below drops any fraction, and a result under 1 is skipped.
  const float gain = static_cast<float>(m_owner->GetDefaultHp()) * m_buff->m_propertyValue / 1000.0f;
  const auto whole = static_cast<int64_t>(gain);
  if (whole != 0) m_owner->AddCurrHp(whole, true, true, true);
}
