// Status effects leaving a combatant: one at a time when they run out or are
// taken off, by groups at a switch-out, a cleared wave, a faint or a catch;
// and the end processing some types need.

#include <algorithm>

#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_macro.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;

namespace {

// Takes the collected effects out of the list, keeping the others' order.
void Extract(QVBuffList& list, const std::vector<QVCharacterBuffer*>& doomed,
             std::vector<std::unique_ptr<QVCharacterBuffer>>& out) {
  // The index moves on only when nothing is taken, because the next effect slides into the freed
  // place. With A, B, C in the list and A and B doomed, i stays at 0 for both takes and then steps
  // over C.
  for (std::size_t i = 0; i < list.size();) {
    if (std::find(doomed.begin(), doomed.end(), list[i].get()) != doomed.end()) {
      out.push_back(list.Take(list.begin() + static_cast<std::ptrdiff_t>(i)));
    } else {
      ++i;
    }
  }
}

void ReleaseAll(std::vector<std::unique_ptr<QVCharacterBuffer>>& released) {
  for (auto& b : released) QVCharacterBuffer::Release(std::move(b));
}

}  // namespace

// Hands the effect to the caller, who owns it from then on. No end processing, effect removal or
// release happens here. The result is null when the list does not hold this object.
std::unique_ptr<QVCharacterBuffer> QVCharacterEntity::RemoveBufferItemOnly(const QVCharacterBuffer* buffer) {
  auto it = std::find_if(m_buffList.begin(), m_buffList.end(), [&](const auto& b) { return b.get() == buffer; });
  if (it == m_buffList.end()) return nullptr;
  return m_buffList.Take(it);
}

// The end processing goes by type alone, so it runs even when no effect with this id is found. The
// marker checks come last, after the effect has left the list.
void QVCharacterEntity::BuffFinished(int32_t type, int32_t id) {
  SpecialBuffFinishedProc(type);
  RemoveBuffer(type, id);
  CheckAndDestroyBuffEff();
  CheckAndDestroyDebuffEff();
}

void QVCharacterEntity::SpecialBuffFinishedProc(int32_t type) {
  // A dead combatant keeps its state and its marks. Without this, the end of a stun would put a
  // fallen creature back to idle.
  if (m_battleState == QVEntityBattleState::E_DEAD) return;
  switch (type) {
    case BT::E_INCREASE_HP:
    case BT::E_REDUCE_HP:
      UpdateHpLimit(0);
      break;
    case BT::E_IN_FROZEN:
    case BT::E_IN_NUMB:
    case BT::E_IN_STONE:
    case BT::E_IN_SLEEP:
    case BT::E_IN_STUN:
      ChangeToIdleState();
      break;
    case BT::E_IN_CHAOS: m_isInChaos = false; break;
    case BT::E_IN_TAUNT: m_isInTaunt = false; break;
    case BT::E_INVINSIBLE: m_isInvinsible = false; break;
    default: break;
  }
}

// Takes the first effect that matches both type and id. It runs no end processing itself;
// BuffFinished does that beforehand.
void QVCharacterEntity::RemoveBuffer(int32_t type, int32_t id) {
  auto it = std::find_if(m_buffList.begin(), m_buffList.end(),
                         [&](const auto& b) { return b && b->GetBuffType() == type && b->GetBuffId() == id; });
  if (it == m_buffList.end()) return;
  QVCharacterBuffer::Release(m_buffList.Take(it));
}

// The type works as a gate and as the end type: one outside the group does nothing, while one
// inside it removes the whole group, with the end processing run for this type each time.
void QVCharacterEntity::RemoveUnmovableDebuff(int32_t type) {
  if (!IsUnmovableDebuff(type)) return;
  EndAndRemoveWhere([](int32_t t) { return IsUnmovableDebuff(t); }, type);
}

void QVCharacterEntity::RemoveAllDebuff() {
  EndAndRemoveWhere([](int32_t t) { return BT::IsDebuff(t); }, 0);
}

// An endType of 0 means that an effect ends by its own type. Matches are first collected and taken
// out afterwards, since changing the list inside the loop would upset its iterators.
void QVCharacterEntity::EndAndRemoveWhere(const std::function<bool(int32_t)>& match, int32_t endType) {
  std::vector<QVCharacterBuffer*> doomed;
  for (const auto& b : m_buffList) {
    if (!b || !match(b->GetBuffType())) continue;
    SpecialBuffFinishedProc(endType != 0 ? endType : b->GetBuffType());
    b->RemoveBuffEffects();
    doomed.push_back(b.get());
  }
  // Ownership moves here first, so the effects stay alive until they are released, by which time
  // the list no longer holds them.
  std::vector<std::unique_ptr<QVCharacterBuffer>> released;
  Extract(m_buffList, doomed, released);
  ReleaseAll(released);
}

void QVCharacterEntity::RemoveAllLimitBuffers() {
  // Read once before the loop, so that all effects are judged by the same ability; a status effect
  // can void an ability.
  const bool naturalCure = GetCharacteristicId() == Ch::NaturalCure;
  std::vector<QVCharacterBuffer*> doomed;
  for (const auto& b : m_buffList) {
    if (!b) continue;
    const int32_t type = b->GetBuffType();
    const bool lasting = BT::IsExceptionBuffer(type) || BT::IsFateBuff(type);
    // Lasting effects stay unless the ability is Natural Cure. Of the others, Knock Off alone
    // stays. Poison, Confused and Knock Off become Poison and Knock Off, or just Knock Off with
    // Natural Cure.
    const bool remove = lasting ? naturalCure : type != BT::KnockOff;
    // Stands before the skip below, because a poison that stays must also have its toxic build-up
    // reset.
    if (auto* poison = dynamic_cast<QVPoisonBuffer*>(b.get())) poison->ResetToxic();
    if (!remove) continue;
    b->RemoveBuffEffects();
    doomed.push_back(b.get());
  }
  std::vector<std::unique_ptr<QVCharacterBuffer>> released;
  Extract(m_buffList, doomed, released);
  ReleaseAll(released);
}

void QVCharacterEntity::TellPendingStartTexts() {
  // Runs at every turn end and mostly finds nothing waiting: the list is
  // copied (a told text may change who is listed) only when a text waits.
  const auto waits = [](const QVCombatantState* c) {
    return std::any_of(c->BufferList().begin(), c->BufferList().end(),
                       [](const auto& b) { return b && b->HasPendingStartText(); });
  };
  // The shared check comes first, so the combatants' lists are walked only when some text has been
  // put off.
  if (!QVCharacterBuffer::AnyStartTextPutOff() ||
      std::none_of(LiveCombatants().begin(), LiveCombatants().end(), waits))
    return;
  const std::vector<QVCombatantState*> live = LiveCombatants();
  for (QVCombatantState* c : live)
    for (const auto& b : c->BufferList())
      if (b) b->TellPendingStartText();
}

void QVCharacterEntity::ClearAllBuffers() {
  for (const auto& b : m_buffList) {
    if (!b) continue;
    // On a dead combatant this call changes nothing, but the effects are still removed and
    // released below.
    SpecialBuffFinishedProc(b->GetBuffType());
    b->RemoveBuffEffects();
  }
  std::vector<std::unique_ptr<QVCharacterBuffer>> released = m_buffList.TakeAll();
  ReleaseAll(released);
  // The list is empty by now, so both markers go without a check. The handles give null for an
  // object that is already gone.
  if (engine::GameObject* marker = m_commonBuffEff.Get()) engine::Destroy(marker);
  if (engine::GameObject* marker = m_commonDebuffEff.Get()) engine::Destroy(marker);
  m_commonBuffEff = nullptr;
  m_commonDebuffEff = nullptr;
}

// Takes off one shield, the first of its type, and does nothing when there is none.
void QVCharacterEntity::RemoveShieldBuffer(int32_t type) {
  auto it = std::find_if(m_buffList.begin(), m_buffList.end(), [&](const auto& b) { return b && b->GetBuffType() == type; });
  if (it == m_buffList.end()) return;
  SpecialBuffFinishedProc(type);
  (*it)->RemoveBuffEffects();
  QVCharacterBuffer::Release(m_buffList.Take(it));
}

void QVCharacterEntity::RemovePhysicalAbsorbsShieldBuff() { RemoveShieldBuffer(BT::E_PHYSICAL_ABSORBS_SHIELD); }
void QVCharacterEntity::RemoveMagicalAbsorbsShieldBuff() { RemoveShieldBuffer(BT::E_MAGICAL_ABSORBS_SHIELD); }
void QVCharacterEntity::RemoveHpAbsorbsShieldBuff() { RemoveShieldBuffer(BT::E_HP_LIMIT_ABSORBS_SHIELD); }
