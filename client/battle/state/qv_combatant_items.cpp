// The held item and the berry as the record reads them: whether the item
// works now, the statistics and rates it raises, the second ability's bonus,
// and whether the berry is due.

#include <string>

#include "client/battle/rules/qv_item_args.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_characteristic_queries.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_combatant_state.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "platform/engine/log.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using qv_item_args::Arg;
using qv_item_args::Contains;

namespace {

using EffectRecord = LocalDataProto::QVLocalItemEquipEffect;

// The item is restricted to creatures, and this card is not one of them.
bool RejectsCreature(const EffectRecord& effect, const QVCombatantState& holder) {
  // Only the first entry decides whether the list restricts at all: {0, 25} admits every creature,
  // while {25, 31} admits cards 25 and 31 alone.
  if (effect.m_requirePetIdList.empty() || effect.m_requirePetIdList[0] <= 0) return false;
  // A holder without card info is looked up as card 0, so a restricted item rejects it unless the
  // list itself contains 0.
  int32_t cardId = holder.m_cardInfo ? holder.m_cardInfo->cardId : 0;
  return !Contains(effect.m_requirePetIdList, cardId);
}

// Index of the first (or last) entry of that statistic, or -1.
int FindIncType(const EffectRecord& effect, int32_t type, bool last) {
  // For types {1, 3, 1} and type 1 the first match is 0 and the last is 2; type 2 is not there and
  // gives -1.
  int found = -1;
  for (std::size_t i = 0; i < effect.m_abilityIncTypes.size(); ++i) {
    if (effect.m_abilityIncTypes[i] != type) continue;
    found = static_cast<int>(i);
    if (!last) break;
  }
  return found;
}

// The statistics below are asked many times a turn, mostly of creatures
// without an item or ability: their lines are built out of line.
[[gnu::cold, gnu::noinline]] void LogWrongType(const char* asked, int32_t incType) {
  engine::Debug::Trace(std::string(asked) + ", wrong type=" + std::to_string(incType));
}

[[gnu::cold, gnu::noinline]] void LogValue(const char* asked, const std::string& name, int32_t type, float value) {
  engine::Debug::Trace(std::string(asked) + ", " + name + " type=" + std::to_string(type) +
                     " value=" + std::to_string(value));
}

}  // namespace

// The gate behind the held-item queries: an item can be stored in the record and still not count.
// Passing false for checkInvalidEq leaves out the battle data manager's say, but not the KnockOff
// and Embargo buffers.
bool QVCombatantState::IsExistEquipmentItem(bool checkInvalidEq) const {
  if (!m_equipmentItemInfo) return false;
  const EffectRecord* effect =
      m_equipmentItemInfo->m_equipEffectInfo ? &*m_equipmentItemInfo->m_equipEffectInfo : nullptr;
  // Types 14 to 56, both ends included, go on counting under KnockOff and Embargo; 13 and 57 do
  // not. An item without an effect record has no type and is suppressed as well.
  bool keptUnderRemoval = effect && effect->m_equipmentType >= 14 && effect->m_equipmentType <= 56;
  if (!keptUnderRemoval && (IsExistBuffer(BT::KnockOff) || IsExistBuffer(BT::Embargo))) return false;
  if (checkInvalidEq && QVBattleDataMgr::SharedInstance()->IsExistInvalidOppEqupment(this)) return false;
  return true;
}

const LocalDataProto::QVLocalItemInfo* QVCombatantState::GetEquipmetnItemInfo(bool checkInvalidEq) const {
  // The pointer leads into the record's own optional, so it must not be kept past a change of the
  // held item.
  return IsExistEquipmentItem(checkInvalidEq) ? &*m_equipmentItemInfo : nullptr;
}

const LocalDataProto::QVLocalItemInfo* QVCombatantState::GetWorkingEquipment() const {
  const LocalDataProto::QVLocalItemInfo* item = GetEquipmetnItemInfo(true);
  // A non-null result promises an effect record, which is why callers dereference
  // m_equipEffectInfo without testing it again.
  return item && item->m_equipEffectInfo ? item : nullptr;
}

int32_t QVCombatantState::HeldItemType() const {
  // 0 means no usable type, whether the item is absent, suppressed or lacks a positive type. Only
  // the cases where a counting item has a config gap are traced.
  if (!IsExistEquipmentItem(true)) return 0;
  const LocalDataProto::QVLocalItemInfo& item = *m_equipmentItemInfo;
  if (!item.m_equipEffectInfo) {
    engine::Debug::Trace("GetEquipmentType, no equipment effect, id=" + std::to_string(item.m_id));
    return 0;
  }
  int32_t type = item.m_equipEffectInfo->m_equipmentType;
  if (type <= 0) {
    engine::Debug::Trace("GetEquipmentType, no type, id=" + std::to_string(item.m_id));
    return 0;
  }
  return type;
}

const LocalDataProto::QVLocalBuffInfo* QVCombatantState::GetEquipmentBuffInfo(bool checkInvalidEq) const {
  const LocalDataProto::QVLocalItemInfo* item = GetEquipmetnItemInfo(checkInvalidEq);
  // A buff id of 0 or less means the item carries no buff, and the skill data is not asked.
  if (!item || !item->m_equipEffectInfo || item->m_equipEffectInfo->m_buffId <= 0) return nullptr;
  return QVSkillDataMgr::SharedInstance()->GetBuffInfo(item->m_equipEffectInfo->m_buffId);
}

bool QVCombatantState::IsExistInvalidEqItem() const {
  // Reads the stored item directly and not through IsExistEquipmentItem, so KnockOff or Embargo on
  // the holder does not change this answer.
  if (!m_equipmentItemInfo) return false;
  if (!m_equipmentItemInfo->m_equipEffectInfo || m_equipmentItemInfo->m_equipEffectInfo->m_equipmentType <= 0) {
    engine::Debug::LogError("IsExistInvalidEqItem: item " + std::to_string(m_equipmentItemInfo->m_id) +
                            " has no equipment effect");
    return false;
  }
  return m_equipmentItemInfo->m_equipEffectInfo->m_equipmentType == QVItem::E_ADD_ATK_SATK_AND_EMM_EQUIPMENT;
}

float QVCombatantState::HeldItemIncPercent(int32_t incType) const {
  const LocalDataProto::QVLocalItemInfo* item = GetWorkingEquipment();
  if (!item) return 0;
  // The rest apart: most creatures hold nothing, and their answer stays cheap.
  return [&]() __attribute__((noinline)) -> float {
    const EffectRecord& effect = *item->m_equipEffectInfo;
    const int32_t kind = effect.m_equipmentType;
    // This kind loses its whole percentage while the battle data manager reports the holder's
    // second ability as invalidated.
    if (kind == QVItem::E_ADD_ATK_SATK_AND_EMM_EQUIPMENT &&
        QVBattleDataMgr::SharedInstance()->IsExistInvalidOppSecondCharacteristic(this))
      return 0;
    // The amulet joins the listed kinds only once it has triggered. Before that it matches no
    // branch below and yields 0.
    const bool reborn = kind == QVItem::E_REBORN_AMULET && m_haveTriggedRebornAmulet;
    const bool listed = kind == QVItem::E_DISTURBED_GEM || kind == QVItem::E_SPEED_BOOSTER ||
                        kind == QVItem::E_ASSAULT_VEST || kind == QVItem::E_ADD_ATK_SATK_AND_EMM_EQUIPMENT ||
                        kind == QVItem::KILL_BACK_SHIELD || kind == QVItem::FATAL_SIGHT || reborn;
    const bool base = kind == QVItem::E_INC_BASE_ABILITY;
    if (listed || base) {
      // Only the base kind depends on who holds it: the element must match and the card must be
      // admitted. The listed kinds skip both tests.
      if (base && (!IsEquipmentMatchElement(effect.m_elementType) || RejectsCreature(effect, *this))) return 0;
      if (incType < 1 || incType > 8) {
        LogWrongType("GetEquipmentAbilityIncPercent", incType);
        return 0;
      }
      // The listed kinds let the last entry of a statistic count, the base kind the first.
      int i = FindIncType(effect, incType, listed);
      if (i < 0) return 0;
      float p = Arg(effect.m_abilityIncPercents, static_cast<std::size_t>(i));
      // A triggered amulet lowers the statistic: a configured 0.2 is returned as -0.2.
      if (reborn) p = -p;
      LogValue("GetEquipmentAbilityIncPercent", m_characterName, incType, p);
      return p;
    }
    // The remaining kinds take their amount from the first special argument in the record, not
    // from the effect's percent list, and each raises only the statistics named with it.
    const float s0 = Arg(m_equipmentSpeArgs, 0);
    if (kind == QVItem::E_ADD_SPEED_AND_RAND_DODGE_WHEN_BE_HIT && incType == QVItem::E_INC_SPEED) return s0;
    if (kind == QVItem::E_ADD_ATK_DEF_AND_THORNS_WHEN_BE_HIT &&
        (incType == QVItem::E_INC_PHYSICAL_ATK || incType == QVItem::E_INC_PHYSICAL_DEF))
      return s0;
    if (kind == QVItem::E_ADD_DEF_SDEF_INVALID_WEATHER &&
        (incType == QVItem::E_INC_PHYSICAL_DEF || incType == QVItem::E_INC_MAGICAL_DEF))
      return s0;
    return 0;
  }();
}

int32_t QVCombatantState::HeldItemIncLv(int32_t incType) const {
  const LocalDataProto::QVLocalItemInfo* item = GetWorkingEquipment();
  if (!item) return 0;
  const EffectRecord& effect = *item->m_equipEffectInfo;
  if (effect.m_equipmentType != QVItem::E_INC_BASE_ABILITY || !IsEquipmentMatchElement(effect.m_elementType))
    return 0;
  // The search comes before the range check, so an out-of-range statistic is logged only if the
  // item lists it; otherwise the answer is a silent 0.
  if (FindIncType(effect, incType, false) < 0 || RejectsCreature(effect, *this)) return 0;
  // Levels exist for statistics 1 to 6 only, while the percentages above accept 1 to 8.
  if (incType < 1 || incType > 6) {
    LogWrongType("GetEquipmentAbilityIncL", incType);
    return 0;
  }
  // One level serves every statistic the item lists; there is no entry for each, as there is with
  // percentages.
  return effect.m_abilityIncLv;
}

float QVCombatantState::HeldItemStatusShare(int32_t incType) const {
  // The buffer values below are read only while the item works, so a suppressed item takes its
  // accumulated bonuses out of the sum even if the buffers remain.
  if (!GetWorkingEquipment()) return 0;
  auto value = [this](int32_t type) {
    // A buffer that is not present adds 0, so the sums below need no tests of their own.
    QVCharacterBuffer* b = FindBuffer(type);
    return b ? b->m_buffValue : 0.0f;
  };
  const int32_t kind = GetEquipmentType();
  const float s0 = Arg(m_equipmentSpeArgs, 0);
  switch (incType) {
    case QVItem::E_INC_PHYSICAL_ATK:
      // The shares add up: buffers worth 0.1 and 0.2 on a holder of E_WARNING_BLADE with first
      // argument 0.5 give 0.8.
      return value(BT::EQ_ADD_ATK_DEF_VAL_UNLIMIT) + value(BT::EQ_ADD_ATK_SATK_VAL_LIMIT) +
             value(BT::EQ_ADD_ATK_SATK_VAL_UNLIMIT_INVALID_OPP_EQ) + value(BT::EQ_ADD_ATK_SATK_SUB_AB_LV) +
             (kind == QVItem::E_WARNING_BLADE ? s0 : 0.0f);
    case QVItem::E_INC_MAGICAL_ATK:
      return value(BT::EQ_ADD_ATK_SATK_VAL_LIMIT) + value(BT::EQ_ADD_ATK_SATK_VAL_UNLIMIT_INVALID_OPP_EQ) +
             value(BT::EQ_ADD_ATK_SATK_SUB_AB_LV) + (kind == QVItem::E_WARNING_BLADE ? s0 : 0.0f);
    case QVItem::E_INC_PHYSICAL_DEF:
      return value(BT::EQ_ADD_ATK_DEF_VAL_UNLIMIT) + value(BT::EQ_ADD_DEF_SDEF_VAL_UNLIMIT) +
             (kind == QVItem::E_CLOAK_CLOCK ? s0 : 0.0f);
    case QVItem::E_INC_MAGICAL_DEF:
      return value(BT::EQ_ADD_DEF_SDEF_VAL_UNLIMIT) + (kind == QVItem::E_CLOAK_CLOCK ? s0 : 0.0f);
    case QVItem::E_INC_SPEED:
      return value(BT::EQ_ADD_SPD_VAL_UNLIMIT);
    default:
      return 0;
  }
}

float QVCombatantState::GetSecondCharacteristicAddVal(AbilityLevelType abType) const {
  struct Row {
    int32_t early, constant;
  };
  // One row for each statistic, in the order of abType from 1, so reordering rows changes which
  // statistic an ability raises. The early ability has its turn limit in argument 0 and its bonus
  // in argument 1; the constant one has its bonus in argument 0.
  static constexpr Row kRows[] = {
      {Ch::FullPower, Ch::StrongPower},   {Ch::MagicFlood, Ch::MagicRing},   {Ch::NewStealBody, Ch::ProtectShield},
      {Ch::MagicShield, Ch::LightShield}, {Ch::FlyingFeather, Ch::SpeedBlast},
  };
  // Types 1 to 5 become rows 0 to 4; anything else is turned away before the table is indexed.
  const int index = static_cast<int>(abType) - 1;
  if (index < 0 || index >= 5) return 0;
  if (m_secondCharacteristicId == 0) return 0;
  // The rest apart: most creatures have no second ability, and their answer
  // stays cheap.
  return [&]() __attribute__((noinline)) -> float {
    const Row& row = kRows[index];
    const int32_t second = m_secondCharacteristicId;
    float bonus = 0;
    // With a limit of 3 the early bonus holds while the turn total is 0, 1 or 2. From 3 on, the
    // early ability drops to the last branch and gives 0.
    if (second == row.early &&
        static_cast<float>(m_inBattleTotalTurn) < QVCharacteristicQueries::GetCharacteristicSpeArg(row.early, 0)) {
      bonus = QVCharacteristicQueries::GetCharacteristicSpeArg(row.early, 1);
    } else if (second == row.constant || second == Ch::PotentialBlow) {
      // PotentialBlow fits every row and takes the amount of that row's constant ability, not an
      // argument of its own.
      bonus = QVCharacteristicQueries::GetCharacteristicSpeArg(row.constant, 0);
    } else {
      return 0;
    }
    LogValue("GetSecondCharacteristicAddVal", m_characterName, static_cast<int32_t>(abType), bonus);
    return bonus;
  }();
}

bool QVCombatantState::IsEquipmentMatchElement(const std::vector<int32_t>& elements) const {
  // One match is enough. An element slot left at kNoElement (-1) matches only if the list itself
  // contains -1.
  return Contains(elements, QVItem::kAllElements) || Contains(elements, m_element1) || Contains(elements, m_element2);
}

float QVCombatantState::GetEquipmentElementInc(int32_t skillElement) const {
  const LocalDataProto::QVLocalItemInfo* item = GetWorkingEquipment();
  // The neutral answer is 1, not 0, because the result is a coefficient.
  if (!item) return 1;
  const auto& effect = *item->m_equipEffectInfo;
  // The skill's element must itself be in the list; kAllElements gets no special treatment here,
  // unlike in the hit heart rate below.
  if (effect.m_equipmentType != QVItem::E_INC_SKILL_ELEMENT || !Contains(effect.m_elementType, skillElement)) return 1;
  return effect.m_skillIncreaseCoe;
}

int32_t QVCombatantState::HeldItemSkillHitHeartRate(int32_t skillElement) const {
  const LocalDataProto::QVLocalItemInfo* item = GetEquipmetnItemInfo(true);
  if (!item || !item->m_equipEffectInfo) return 0;
  const auto& effect = *item->m_equipEffectInfo;
  if (effect.m_equipmentType != QVItem::E_INC_SKILL_HIT_HEART_RATE) return 0;
  // It is the skill's element that is compared here, not the elements of the holder.
  if (!Contains(effect.m_elementType, skillElement) && !Contains(effect.m_elementType, QVItem::kAllElements)) return 0;
  if (!Contains(effect.m_abilityIncTypes, QVItem::E_INC_HIT_HEART_RATE)) return 0;
  if (!effect.m_requirePetIdList.empty() && effect.m_requirePetIdList[0] > 0 &&
      !Contains(effect.m_requirePetIdList, m_cardInfo ? m_cardInfo->cardId : 0))
    return 0;
  // For this kind the level field carries the rate, and the item must also list
  // E_INC_HIT_HEART_RATE among its statistics to get this far.
  return effect.m_abilityIncLv;
}

bool QVCombatantState::HeldLifeCrystalLasts() const {
  // The item is dereferenced without a test, so callers must already know that one is held.
  // Suppression by buffers is not considered here.
  if (!m_equipmentItemInfo->m_equipEffectInfo) return false;
  const auto& effect = *m_equipmentItemInfo->m_equipEffectInfo;
  if (effect.m_equipmentType != QVItem::LIFE_CRYSTAL || !m_haveTriggedLifeCrystal) return false;
  const float limit = effect.m_speParaList.size() > 1 ? effect.m_speParaList[1] : 0.0f;
  // The limit is cut to a whole number and included: 5.9 becomes 5, so count 5 still lasts and 6
  // does not. Without a second parameter the limit is 0.
  return m_lifeCrystalTurnCount <= static_cast<int32_t>(limit);
}

bool QVCombatantState::IsAutoAddHpBerries() const {
  // A used berry ends the matter even though its item info may still be in the record.
  if (BerriesHaveUsed || !m_autoUseBerries || !m_autoUseBerries->m_medicineEffectInfo) return false;
  return m_autoUseBerries->m_medicineEffectInfo->m_effectId == QVItem::BERRIES_AddHp;
}
