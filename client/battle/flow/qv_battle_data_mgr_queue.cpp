// The attack queue of a turn: the sides that act, in acting order. The order
// comes from one pairwise exchange pass whose first-strike rolls draw from
// the seeded generator, so the pass runs exactly as written (no general sort):
// both clients of a real-time battle must reach the same queue.

#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_held_ability.h"
#include "platform/engine/log.h"

namespace {

using Side = QVBattlePlayerEntity;

bool Switches(const Side* s) { return s->m_battleActionType == QVBattleActionType::CHANGE_VX; }

const QVSkillInfo* SkillInUse(const Side* s) {
  return s->m_currCharacterEntity ? s->m_currCharacterEntity->GetCurrUseSkillInfo().get() : nullptr;
}

bool HoldsFirstStrike(const Side* s) { return s->m_currCharacterEntity->GetEquipmentType() == QVItem::E_ATTACK_FIRST; }

enum class Verdict { Keep, Exchange, Undecided };

// Equal priority, speeds and the tie-break.
Verdict BySpeed(QVBattleDataMgr* store, Side* a, Side* b, bool trickRoom) {
  const int32_t sa = a->GetSpeed();
  const int32_t sb = b->GetSpeed();
  auto tieBreak = [&] {
    return sa == sb && a->GetBattleIndex() > b->GetBattleIndex() ? Verdict::Exchange : Verdict::Keep;
  };
  // With no holder anywhere neither side holds it: the sides are not asked.
  const bool stallHeld = QVHeldAbility::MayBeHeld(QVCharacteristicIds::Stall);
  const bool aStall = stallHeld && a->GetCharacteristicId() == QVCharacteristicIds::Stall;
  const bool bStall = stallHeld && b->GetCharacteristicId() == QVCharacteristicIds::Stall;
  // With neither holding Stall, a holder elsewhere only changes the order
  // under Trick Room (its order is then not used): the field is walked (it
  // only reads) when the answer can matter.
  const bool stallOnField =
      (aStall || bStall || trickRoom) && store->IsCurrExistCharacteristic(QVCharacteristicIds::Stall, nullptr);
  if (stallOnField) {
    if (aStall && !bStall) return Verdict::Exchange;
    if (bStall && !aStall) return Verdict::Keep;
    return sa < sb ? Verdict::Exchange : tieBreak();
  }
  if (trickRoom) return sa > sb ? Verdict::Exchange : tieBreak();
  return sa < sb ? Verdict::Exchange : tieBreak();
}

Verdict Compare(QVBattleDataMgr* store, Side* a, Side* b) {
  if (Switches(a) && Switches(b) && a->GetSpeed() < b->GetSpeed()) return Verdict::Exchange;
  if (Switches(b) && !Switches(a)) return Verdict::Exchange;
  const QVSkillInfo* ka = SkillInUse(a);
  const QVSkillInfo* kb = SkillInUse(b);
  if (ka && kb && ka->m_skillPriority < kb->m_skillPriority) return Verdict::Exchange;
  if (!ka || !kb || ka->m_skillPriority != kb->m_skillPriority) return Verdict::Keep;
  if (a->m_currCharacterEntity && b->m_currCharacterEntity) {
    const bool fa = HoldsFirstStrike(a);
    const bool fb = HoldsFirstStrike(b);
    if (fb && !fa && QVGameUtils::ProbabilityHappend(QVBattleDataMgr::CST_BATTLE_ITEM_ATK_FIRST_RANDVAL))
      return Verdict::Exchange;
    if (fa && !fb && QVGameUtils::ProbabilityHappend(QVBattleDataMgr::CST_BATTLE_ITEM_ATK_FIRST_RANDVAL))
      return Verdict::Keep;
  }
  const bool trickRoom = QVFieldBufferMgr::Instance()->IsExistBuffer(QVFieldBufferMgr::QVFieldBuffer_TrickRoom);
  return BySpeed(store, a, b, trickRoom);
}

}  // namespace

[[gnu::hot]] void QVBattleDataMgr::ResetAttackQueue() {
  if (IsMultyPvp()) return;
  m_characterPriorityQ.clear();
  for (const auto& handle : m_playerEntityList) {  // the live sides, in place
    QVBattlePlayerEntity* side = handle.Get();
    if (!side) continue;
    QVCharacterEntity* current = side->m_currCharacterEntity;
    if (!current || !current->m_isSkipThisTurn) m_characterPriorityQ.push_back(handle);
  }
}

[[gnu::hot]] void QVBattleDataMgr::SortAttacksQueue() {
  if (!IsMultyPvp()) {
    ResetAttackQueue();  // live sides only
  } else {
    // Kept as queued: drop sides destroyed since.
    std::erase_if(m_characterPriorityQ, [](const auto& h) { return !h.Get(); });
  }
  auto& q = m_characterPriorityQ;
  for (std::size_t i = 0; i + 1 < q.size(); ++i) {
    for (std::size_t j = i + 1; j < q.size(); ++j) {
      if (Compare(this, q[i].Get(), q[j].Get()) == Verdict::Exchange) std::swap(q[i], q[j]);
    }
  }
  for (std::size_t k = q.size(); k-- > 0;) {
    QVBattlePlayerEntity* side = q[k].Get();
    side->m_isChangeFinished = !Switches(side);
    side->SetIsLastAttack(k + 1 == q.size());
  }
}

void QVBattleDataMgr::F_AddAttackQueueByPlayer(QVBattlePlayerEntity* side) {
  if (side) m_characterPriorityQ.emplace_back(side);
}

void QVBattleDataMgr::F_AddAttackQueueByEntity(const QVCombatantState* creature) {
  if (creature) F_AddAttackQueueByPlayer(creature->GetPlayerEntity());
}

std::vector<QVBattlePlayerEntity*> QVBattleDataMgr::GetCharacterQList() const {
  std::vector<QVBattlePlayerEntity*> list;
  for (const auto& h : m_characterPriorityQ)
    if (QVBattlePlayerEntity* side = h.Get()) list.push_back(side);
  return list;
}

bool QVBattleDataMgr::IsAllAttackersEntityActed() const {
  for (const auto& h : m_characterPriorityQ)
    if (QVBattlePlayerEntity* side = h.Get(); side && !side->m_isProcessingAction) return false;
  return true;
}

void QVBattleDataMgr::RemoveAttackerQueueByEntity(const QVCombatantState* creature) {
  if (creature) RemoveAttackerQueueByEntity(creature->GetPlayerEntity());
}

[[gnu::hot]] void QVBattleDataMgr::RemoveAttackerQueueByEntity(QVBattlePlayerEntity* side) {
  if (!side) return;
  side->m_isProcessingAction = false;
  const auto& onField = side->GetCurrEntityList();
  if (!onField.empty() && onField.front() && !onField.front()->IsExistBuffer(QVCharacterBuffer::Stiff)) {
    QVCharacterEntity* creature = onField.front();
    creature->m_currUseSkillInfo.reset();  // as a choice of none: the class stays
    creature->ClearTargetList();
  }
  side->m_battleActionType = QVBattleActionType::DO_NOTHING;
  for (auto it = m_characterPriorityQ.begin(); it != m_characterPriorityQ.end(); ++it) {
    if (it->Get() == side) {
      m_characterPriorityQ.erase(it);
      break;
    }
  }
}
