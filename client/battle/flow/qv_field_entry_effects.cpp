// The field's entry effects: what the hazards laid on a side do to a
// creature coming in (HP lost, status effects, their texts).

#include <algorithm>
#include <cstdint>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_vx_element.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;

// The results of the four hazard steps are not consulted, so each one runs whatever the step
// before it did to the creature.
void QVFieldBufferMgr::DoAppearProc(QVCharacterEntity* entity, bool isBatonPass) {
  if (!entity) return;
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  // Both conditions are needed: in a mythical instance the player's own creatures still meet the
  // hazards. The boss skips all four steps but can still get the Tailwind text below.
  bool mythicalBoss = store->GetCurrInstanceType() == QVInstanceType::E_TYPE_MYTHICAL &&
                      entity->GetCampType() == CampType::E_ENEMY;
  if (!mythicalBoss) {
    // Baton Pass spares the newcomer the toxic spikes only; the other three hazards still apply.
    if (!isBatonPass) DoToxicSpikeProc(entity);
    DoSpikeCalc(entity);
    DoStealthRockProc(entity);
    DoStickyWebProc(entity);
  }
  if (GetFieldBuffer(entity, QVFieldBuffer_Tailwind))
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_BUFFER_28", entity->MarkupName()), entity);
}

// True means the creature is left with less than 1 HP, not merely that it was hurt.
bool QVFieldBufferMgr::DoSpikeCalc(QVCharacterEntity* entity) {
  QVFieldBuffer* spikes = GetFieldBuffer(entity, QVFieldBuffer_Spikes);
  if (!spikes || entity->GetCharacteristicId() == QVCharacteristicMgr::MagicGuard) return false;
  if (!entity->IsInGround(nullptr)) return false;
  if (entity->GetCharacteristicId() == QVCharacteristicMgr::Levitate) {
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_091", entity->MarkupName()), entity);
    return false;
  }
  entity->SetAssuranceEffective(true);
  // Layers above 3 count as 3. With 160 HP, one layer costs 20, two cost 40 and three cost 60.
  // Multiplying before dividing keeps the rounding loss small: 100 HP at three layers loses 37,
  // where dividing first would give 36.
  int64_t layers = std::min<int64_t>(spikes->m_level, 3);
  int64_t loss = entity->GetDefaultHp() * layers / 8;
  entity->AddCurrHp(-loss, true, true, true);
  QVGameUtils::ShowBattleTips(
      uikit::Localization::Format("BATTLE_DLG_FIELD_BUFF_SPIKES_HARM", entity->MarkupName()), entity);
  return entity->GetCurrHp() < 1;
}

// True means the poisoning was attempted; it does not depend on what AddBufferDynamic returned.
bool QVFieldBufferMgr::DoToxicSpikeProc(QVCharacterEntity* entity) {
  QVFieldBuffer* spikes = GetFieldBuffer(entity, QVFieldBuffer_ToxicSpikes);
  if (!spikes || !entity->IsInGround(nullptr) || entity->HasElement(QVVXElementTypes::E_POISON) ||
      GetFieldBuffer(entity, QVFieldBuffer_Safeguard))
    return false;
  QVCharacterBuffer* poison = entity->AddBufferDynamic(BT::Poison, -1, entity, 1, 0, false, true, 0);
  if (spikes->m_level >= 2) {
    // The cast gives null both for a null result and for a buffer of another type, so the toxic
    // mark is set only on a real poison buffer.
    if (auto* p = dynamic_cast<QVPoisonBuffer*>(poison)) p->m_isToxic = true;
  }
  return true;
}

bool QVFieldBufferMgr::DoStealthRockProc(QVCharacterEntity* entity) {
  if (!GetFieldBuffer(entity, QVFieldBuffer_StealthRock) ||
      entity->GetCharacteristicId() == QVCharacteristicMgr::MagicGuard)
    return false;
  float f = QVVXElementCntx::GetElementFactor(QVVXElementTypes::E_ROCK, entity->GetElement1(), entity->GetElement2(),
                                              entity, nullptr, nullptr);
  entity->SetAssuranceEffective(true);
  // The eighth is cut to a whole number before the element factor is applied. With 100 HP it is
  // 12, so a factor of 2 costs 24 and a factor of 0.5 costs 6.
  int64_t eighth = entity->GetDefaultHp() / 8;
  int64_t loss = static_cast<int64_t>(static_cast<float>(eighth) * f);
  entity->AddCurrHp(-loss, true, true, true);
  QVGameUtils::ShowBattleTips(
      uikit::Localization::Format("BATTLE_DLG_FIELD_BUFF_STEALTH_ROCK", entity->MarkupName()), entity);
  return entity->GetCurrHp() < 1;
}

// Unlike the two damaging hazards, the result here says that the web took hold, not that the
// creature fainted.
bool QVFieldBufferMgr::DoStickyWebProc(QVCharacterEntity* entity) {
  if (!GetFieldBuffer(entity, QVFieldBuffer_StickyWeb) || !entity->IsInGround(nullptr)) return false;
  entity->AddBufferDynamic(BT::DecreaseSpeedLv, -1, nullptr, 1, -1, false, true, 0);
  return true;
}
