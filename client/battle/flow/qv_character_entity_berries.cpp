// Held-item bonuses that attacks read (element power, critical stages, extra
// damage, an inflicted status effect), the life crystal, and the berry.

#include <string>

#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;

// Turns a held item into battle effects. The damage bonus is worked out from the attacker's
// working item and returned alone, not added to the base; the status effect goes from the holder
// to another creature; the berry heals its own holder. The first two depend on GetWorkingEquipment
// and do nothing when it returns null. The berry has its own field and is spent through
// ConsumeBerries, which must agree before any HP is added.
float QVCharacterEntity::EquipmentDamageAdd(float baseDamage, QVCharacterEntity* attacker,
                                            QVCharacterEntity* target) {
  if (!attacker || baseDamage <= 0) return 0;
  const LocalDataProto::QVLocalItemInfo* item = attacker->GetWorkingEquipment();
  if (!item) return 0;
  // Out of line: most attackers hold nothing that works.
  return [baseDamage, attacker, target, item] [[gnu::noinline]] () {
    const auto& effect = *item->m_equipEffectInfo;
    const float arg = effect.m_speParaList.empty() ? 0.0f : effect.m_speParaList[0];
    // Without a target the bonuses that depend on its condition stay at 0 and show no message.
    auto targetHas = [target](int32_t type) { return target && target->IsExistBuffer(type); };
    const char* tip = nullptr;
    float extra = 0;
    switch (effect.m_equipmentType) {
      case QVItem::E_LOCK_CRYSTAL:
        if (targetHas(BT::PartiallyTrapped)) extra = arg * baseDamage, tip = "BATTLE_DLG_EQ_0013_2";
        break;
      case QVItem::E_BLOOD_BADGE: {
        int64_t full = attacker->GetDefaultHp();
        // The bonus grows with the share of HP lost: at 30 of 120 HP the share is 0.75, so a base
        // of 40 gives 30 extra. The check on full HP avoids a division by zero.
        float lost = full > 0 ? 1 - static_cast<float>(attacker->GetCurrHp()) / static_cast<float>(full) : 0.0f;
        extra = lost * baseDamage;
        tip = "BATTLE_DLG_EQ_0022";
        break;
      }
      case QVItem::E_POWER_DICE:
        extra = arg * baseDamage, tip = "BATTLE_DLG_EQ_0021_1";
        break;
      case QVItem::E_DEEPDOWN_LAVA:
        if (targetHas(BT::Burn)) extra = arg * baseDamage, tip = "BATTLE_DLG_EQ_0036_2";
        break;
      case QVItem::E_POSION_NEEDLE:
        if (targetHas(BT::Paralysis)) extra = arg * baseDamage, tip = "BATTLE_DLG_EQ_0037_2";
        break;
      case QVItem::E_VENOM:
        if (targetHas(BT::Poison)) extra = arg * baseDamage, tip = "BATTLE_DLG_EQ_0038_2";
        break;
      case QVItem::E_GRENADE:
        if (targetHas(BT::Confused)) extra = arg * baseDamage, tip = "BATTLE_DLG_EQ_0039_2";
        break;
      default:
        break;
    }
    // A set tip marks that a bonus was chosen, so an unmet condition stays silent and returns 0.
    if (tip) QVGameUtils::ShowBattleTips(uikit::Localization::Format(tip, attacker->MarkupName()), attacker);
    return extra;
  }();
}

void QVCharacterEntity::AddEquipmentBuff(QVCharacterEntity* creature) {
  const LocalDataProto::QVLocalItemInfo* item = GetWorkingEquipment();
  if (!creature || !item || item->m_equipEffectInfo->m_buffId <= 0) return;
  // Rolled once here, so AddBufferDynamic gets a rate of 1 and does not roll again.
  if (!QVGameUtils::ProbabilityHappend(item->m_equipEffectInfo->m_buffHitRate)) return;
  const LocalDataProto::QVLocalBuffInfo* record =
      QVSkillDataMgr::SharedInstance()->GetBuffInfo(item->m_equipEffectInfo->m_buffId);
  if (!record) return;
  int32_t turns = QVGameUtils::RandomRange(record->m_time, record->m_maxTime);
  // No creator is passed, so AddBufferInner skips its steps against another creature's effects,
  // and an effect of field type lands on the receiving creature's own side.
  creature->AddBufferDynamic(record->m_buffType, turns, nullptr, 1.0f, 0, false, true, 0);
}

void QVCharacterEntity::BerriesAutoAddHp() {
  if (!m_autoUseBerries || !m_autoUseBerries->m_medicineEffectInfo) return;
  // Half counts as low enough: with 200 full HP the berry is tried at 100 but not at 101.
  if (GetCurrHp() > GetDefaultHp() / 2 || IsExistBuffer(BT::KnockOff)) return;
  // Consuming comes first because it can still refuse, for a berry already eaten or an opponent's
  // ability; the HP follows only once the berry is really used.
  if (!ConsumeBerries()) return;
  AddCurrHp(m_autoUseBerries->m_medicineEffectInfo->m_hpCoverVal, true, true, true);
}
