// The held item in combat: whether it works now, the statistics it raises,
// the second ability's bonus, and what happens when its holder hits or is
// hit. Every chance is one draw of the battle's seeded generator, in the
// order the checks run.

#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_bullet.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/rules/qv_item_types.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;

namespace {

using EffectRecord = LocalDataProto::QVLocalItemEquipEffect;

void Tip(const char* key, QVCharacterEntity* about) {
  QVGameUtils::ShowBattleTipsMade([&] { return uikit::Localization::Format(key, about->MarkupName()); }, about);
}

float Arg(const std::vector<float>& list, std::size_t i) { return i < list.size() ? list[i] : 0.0f; }

bool Contains(const std::vector<int32_t>& list, int32_t v) {
  for (int32_t x : list)
    if (x == v) return true;
  return false;
}

// The item is restricted to creatures, and this card is not one of them.
bool RejectsCreature(const EffectRecord& effect, const QVCharacterEntity& holder) {
  if (effect.m_requirePetIdList.empty() || effect.m_requirePetIdList[0] <= 0) return false;
  int32_t cardId = holder.m_cardInfo ? holder.m_cardInfo->cardId : 0;
  return !Contains(effect.m_requirePetIdList, cardId);
}

// Index of the first (or last) entry of that statistic, or -1.
int FindIncType(const EffectRecord& effect, int32_t type, bool last) {
  int found = -1;
  for (std::size_t i = 0; i < effect.m_abilityIncTypes.size(); ++i) {
    if (effect.m_abilityIncTypes[i] != type) continue;
    found = static_cast<int>(i);
    if (!last) break;
  }
  return found;
}

void AddPermanent(QVCharacterEntity* target, int32_t type, QVCharacterEntity* creator, float value) {
  target->AddBufferDynamic(type, -1, creator, 1.0f, value, false, true, 0);
}

}  // namespace

// ---- whether the item works ----

bool QVCharacterEntity::IsExistEquipmentItem(bool checkInvalidEq) const {
  if (!m_equipmentItemInfo) return false;
  const EffectRecord* effect =
      m_equipmentItemInfo->m_equipEffectInfo ? &*m_equipmentItemInfo->m_equipEffectInfo : nullptr;
  bool keptUnderRemoval = effect && effect->m_equipmentType >= 14 && effect->m_equipmentType <= 56;
  if (!keptUnderRemoval && (IsExistBuffer(BT::KnockOff) || IsExistBuffer(BT::Embargo))) return false;
  if (checkInvalidEq && QVBattleDataMgr::SharedInstance()->IsExistInvalidOppEqupment(this)) return false;
  return true;
}

const LocalDataProto::QVLocalItemInfo* QVCharacterEntity::GetEquipmetnItemInfo(bool checkInvalidEq) const {
  return IsExistEquipmentItem(checkInvalidEq) ? &*m_equipmentItemInfo : nullptr;
}

const LocalDataProto::QVLocalItemInfo* QVCharacterEntity::GetWorkingEquipment() const {
  const LocalDataProto::QVLocalItemInfo* item = GetEquipmetnItemInfo(true);
  return item && item->m_equipEffectInfo ? item : nullptr;
}

int32_t QVCharacterEntity::HeldItemType() const {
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

namespace {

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

const LocalDataProto::QVLocalBuffInfo* QVCharacterEntity::GetEquipmentBuffInfo(bool checkInvalidEq) const {
  const LocalDataProto::QVLocalItemInfo* item = GetEquipmetnItemInfo(checkInvalidEq);
  if (!item || !item->m_equipEffectInfo || item->m_equipEffectInfo->m_buffId <= 0) return nullptr;
  return QVSkillDataMgr::SharedInstance()->GetBuffInfo(item->m_equipEffectInfo->m_buffId);
}

bool QVCharacterEntity::IsExistInvalidEqItem() const {
  if (!m_equipmentItemInfo) return false;
  if (!m_equipmentItemInfo->m_equipEffectInfo || m_equipmentItemInfo->m_equipEffectInfo->m_equipmentType <= 0) {
    engine::Debug::LogError("IsExistInvalidEqItem: item " + std::to_string(m_equipmentItemInfo->m_id) +
                            " has no equipment effect");
    return false;
  }
  return m_equipmentItemInfo->m_equipEffectInfo->m_equipmentType == QVItem::E_ADD_ATK_SATK_AND_EMM_EQUIPMENT;
}

// ---- statistics ----

float QVCharacterEntity::HeldItemIncPercent(int32_t incType) const {
  const LocalDataProto::QVLocalItemInfo* item = GetWorkingEquipment();
  if (!item) return 0;
  // The rest apart: most creatures hold nothing, and their answer stays cheap.
  return [&]() __attribute__((noinline)) -> float {
    const EffectRecord& effect = *item->m_equipEffectInfo;
    const int32_t kind = effect.m_equipmentType;
    if (kind == QVItem::E_ADD_ATK_SATK_AND_EMM_EQUIPMENT &&
        QVBattleDataMgr::SharedInstance()->IsExistInvalidOppSecondCharacteristic(this))
      return 0;
    const bool reborn = kind == QVItem::E_REBORN_AMULET && m_haveTriggedRebornAmulet;
    const bool listed = kind == QVItem::E_DISTURBED_GEM || kind == QVItem::E_SPEED_BOOSTER ||
                        kind == QVItem::E_ASSAULT_VEST || kind == QVItem::E_ADD_ATK_SATK_AND_EMM_EQUIPMENT ||
                        kind == QVItem::KILL_BACK_SHIELD || kind == QVItem::FATAL_SIGHT || reborn;
    const bool base = kind == QVItem::E_INC_BASE_ABILITY;
    if (listed || base) {
      if (base && (!IsEquipmentMatchElement(effect.m_elementType) || RejectsCreature(effect, *this))) return 0;
      if (incType < 1 || incType > 8) {
        LogWrongType("GetEquipmentAbilityIncPercent", incType);
        return 0;
      }
      // The listed kinds let the last entry of a statistic count, the base kind the first.
      int i = FindIncType(effect, incType, listed);
      if (i < 0) return 0;
      float p = Arg(effect.m_abilityIncPercents, static_cast<std::size_t>(i));
      if (reborn) p = -p;
      LogValue("GetEquipmentAbilityIncPercent", m_characterName, incType, p);
      return p;
    }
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

int32_t QVCharacterEntity::HeldItemIncLv(int32_t incType) const {
  const LocalDataProto::QVLocalItemInfo* item = GetWorkingEquipment();
  if (!item) return 0;
  const EffectRecord& effect = *item->m_equipEffectInfo;
  if (effect.m_equipmentType != QVItem::E_INC_BASE_ABILITY || !IsEquipmentMatchElement(effect.m_elementType))
    return 0;
  if (FindIncType(effect, incType, false) < 0 || RejectsCreature(effect, *this)) return 0;
  if (incType < 1 || incType > 6) {
    LogWrongType("GetEquipmentAbilityIncL", incType);
    return 0;
  }
  return effect.m_abilityIncLv;
}

float QVCharacterEntity::HeldItemStatusShare(int32_t incType) const {
  if (!GetWorkingEquipment()) return 0;
  auto value = [this](int32_t type) {
    QVCharacterBuffer* b = FindBuffer(type);
    return b ? b->m_buffValue : 0.0f;
  };
  const int32_t kind = GetEquipmentType();
  const float s0 = Arg(m_equipmentSpeArgs, 0);
  switch (incType) {
    case QVItem::E_INC_PHYSICAL_ATK:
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

float QVCharacterEntity::GetSecondCharacteristicAddVal(AbilityLevelType abType) const {
  struct Row {
    int32_t early, constant;
  };
  static constexpr Row kRows[] = {
      {Ch::FullPower, Ch::StrongPower},   {Ch::MagicFlood, Ch::MagicRing},   {Ch::NewStealBody, Ch::ProtectShield},
      {Ch::MagicShield, Ch::LightShield}, {Ch::FlyingFeather, Ch::SpeedBlast},
  };
  const int index = static_cast<int>(abType) - 1;
  if (index < 0 || index >= 5) return 0;
  if (m_secondCharacteristicId == 0) return 0;
  // The rest apart: most creatures have no second ability, and their answer
  // stays cheap.
  return [&]() __attribute__((noinline)) -> float {
    const Row& row = kRows[index];
    const int32_t second = m_secondCharacteristicId;
    float bonus = 0;
    if (second == row.early &&
        static_cast<float>(m_inBattleTotalTurn) < QVCharacteristicMgr::GetCharacteristicSpeArg(row.early, 0)) {
      bonus = QVCharacteristicMgr::GetCharacteristicSpeArg(row.early, 1);
    } else if (second == row.constant || second == Ch::PotentialBlow) {
      bonus = QVCharacteristicMgr::GetCharacteristicSpeArg(row.constant, 0);
    } else {
      return 0;
    }
    LogValue("GetSecondCharacteristicAddVal", m_characterName, static_cast<int32_t>(abType), bonus);
    return bonus;
  }();
}

// ---- reflecting item ----

float QVCharacterEntity::EquipmentDamageSub(float orgDamage, QVCharacterEntity* attacker,
                                            QVCharacterEntity* targetEnttiy) {
  if (!targetEnttiy || !attacker) return orgDamage;
  const LocalDataProto::QVLocalItemInfo* item = targetEnttiy->GetWorkingEquipment();
  if (!item || item->m_equipEffectInfo->m_equipmentType != QVItem::E_REFLECT_GUARD || orgDamage <= 0)
    return orgDamage;
  if (!QVGameUtils::ProbabilityHappend(item->m_equipEffectInfo->m_buffHitRate)) return orgDamage;
  Tip("BATTLE_DLG_EQ_0018", targetEnttiy);
  attacker->DecCurrHp(-orgDamage);
  return 0;
}

// ---- reactions after a damaging hit ----

namespace {

// The attacker's item; false when the hit's reactions end here.
bool AttackerItemReacts(QVBullet* bullet, QVCharacterEntity* attacker, QVCharacterEntity* target,
                        float finalDamage) {
  const LocalDataProto::QVLocalItemInfo* item = attacker->GetWorkingEquipment();
  if (!item) return true;
  const EffectRecord& effect = *item->m_equipEffectInfo;
  const int32_t kind = effect.m_equipmentType;
  struct Inflict {
    int32_t kind;
    const char* tip;
    int32_t buff;
  };
  static constexpr Inflict kInflicts[] = {
      {QVItem::E_DEEPDOWN_LAVA, "BATTLE_DLG_EQ_0036_1", BT::Burn},
      {QVItem::E_POSION_NEEDLE, "BATTLE_DLG_EQ_0037_1", BT::Paralysis},
      {QVItem::E_VENOM, "BATTLE_DLG_EQ_0038_1", BT::Poison},
      {QVItem::E_GRENADE, "BATTLE_DLG_EQ_0039_1", BT::Confused},
  };
  for (const Inflict& in : kInflicts) {
    if (kind != in.kind) continue;
    if (finalDamage > 0 && QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
      Tip(in.tip, attacker);
      AddPermanent(target, in.buff, attacker, 0);
    }
    return true;
  }
  const LocalDataProto::QVLocalBuffInfo* record = attacker->GetEquipmentBuffInfo(true);
  if (record && record->m_buffEffectType == 2) {
    if (!QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) return true;
    if (kind == QVItem::E_LOCK_CRYSTAL) {
      if (target->IsExistBuffer(BT::PartiallyTrapped)) return false;
      Tip("BATTLE_DLG_EQ_0013_1", attacker);
    }
    int32_t turns = QVGameUtils::RandomRange(record->m_time, record->m_maxTime);
    target->AddBufferDynamic(record->m_buffType, turns, attacker, 1.0f,
                             static_cast<float>(static_cast<int32_t>(record->m_propertyValue)), false, true, 0);
    return true;
  }
  if (kind == QVItem::E_DEC_AB_LV_WHEN_HIT) {
    if (bullet->GetInfo().m_isFirstOne && QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
      Tip("BATTLE_DLG_EQ_0013_NEW", target);
      AddPermanent(target, BT::DecreasePhysicalAtkLv + QVGameUtils::RandomRange(0, 4), attacker, -1);
    }
  } else if (kind == QVItem::E_ADD_ATK_OR_SATK_WHEN_CRITICAL_HIT) {
    if (bullet->GetInfo().m_isHitVitalpart) {
      int32_t type = QVGameUtils::RandomRange(0, 1) == 1 ? BT::IncreaseSpecialAtkLv : BT::IncreasePhysicalAtkLv;
      AddPermanent(attacker, type, attacker, 1);
      Tip("BATTLE_DLG_EQ_0023_NEW", attacker);
    }
  } else if (kind == QVItem::E_FIRE_BLADE) {
    if (QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
      Tip("BATTLE_DLG_EQ_0012", attacker);
      AddPermanent(attacker, BT::IncreaseHitHeartLv, attacker, 1);
    }
  }
  return true;
}

void TargetItemReacts(QVBullet* bullet, QVCharacterEntity* attacker, QVCharacterEntity* target, float finalDamage) {
  const LocalDataProto::QVLocalItemInfo* item = target->GetWorkingEquipment();
  if (!item) return;
  const EffectRecord& effect = *item->m_equipEffectInfo;
  const std::vector<float>& s = target->m_equipmentSpeArgs;
  const bool critical = bullet->GetInfo().m_isHitVitalpart;
  switch (effect.m_equipmentType) {
    case QVItem::E_ADD_ATK_DEF_AND_THORNS_WHEN_BE_HIT:
      if (target->IsDead()) {
        Tip("BATTLE_DLG_EQ_0017_NEW", target);
        attacker->DecCurrHp(-(Arg(s, 1) * static_cast<float>(target->GetDefaultHp())));
      }
      break;
    case QVItem::E_THORNS_WHEN_HURT_BY_DIRECT_DMG:
      Tip("BATTLE_DLG_EQ_0019_NEW", target);
      attacker->DecCurrHpByPercent(Arg(s, 0), true);
      break;
    case QVItem::E_ADD_ATK_OR_SATK_WHEN_CRITICAL_HIT:
      if (critical) {
        Tip("BATTLE_DLG_EQ_0023_NEW", target);
        int32_t type = QVGameUtils::RandomRange(0, 1) == 1 ? BT::IncreaseSpecialAtkLv : BT::IncreasePhysicalAtkLv;
        AddPermanent(target, type, target, 1);
      }
      break;
    case QVItem::E_ADD_SPEED_AND_RAND_DODGE_WHEN_BE_HIT:
      if (QVGameUtils::ProbabilityHappend(Arg(s, 1)) && !target->mCurrTurnAddEqDodgeBuff) {
        target->mCurrTurnAddEqDodgeBuff = true;
        Tip("BATTLE_DLG_EQ_0016_NEW", target);
        AddPermanent(target, BT::IncreaseDodgeLv, target, 1);
      }
      break;
    case QVItem::E_COLORFUL_ARMAR:
      if (attacker != target && QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
        Tip("BATTLE_DLG_EQ_0014", target);
        static constexpr int32_t kStatus[] = {BT::Burn, BT::Freeze, BT::Paralysis, BT::Sleep, BT::Poison};
        AddPermanent(attacker, kStatus[QVGameUtils::RandomRange(0, 4)], target, 0);
      }
      break;
    case QVItem::E_SILENCE_AMULET:
      if (target->FindExpceptionDebuffer() && QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
        Tip("BATTLE_DLG_EQ_0017", target);
        while (QVCharacterBuffer* b = target->FindExpceptionDebuffer()) target->RemoveBuffer(b->GetBuffType());
      }
      break;
    case QVItem::E_SOUL_BELL:
      if (finalDamage > 0 && QVGameUtils::ProbabilityHappend(Arg(s, 0))) {
        Tip("BATTLE_DLG_EQ_00050", target);
        target->RandomFiveAbilityLv(true);
      }
      break;
    case QVItem::DESTINY_JUDGE:
      if (finalDamage > 0 && target->GetLv() >= attacker->GetLv() && target->GetHpLeftPercent() < Arg(s, 0) &&
          QVGameUtils::ProbabilityHappend(Arg(s, 1))) {
        Tip("BATTLE_DLG_EQ_00051", target);
        attacker->SetCurrHp(0, false, true);
      }
      break;
    case QVItem::KILL_BACK_SHIELD:
      if (finalDamage > 0 && target->IsDead()) {
        Tip("BATTLE_DLG_EQ_00053", target);
        attacker->DecCurrHp(-(Arg(s, 0) * static_cast<float>(attacker->GetDefaultHp())));
      }
      break;
    case QVItem::FATAL_SIGHT:
      if (finalDamage > 0 && critical) {
        Tip("BATTLE_DLG_EQ_00054", target);
        AddPermanent(target, BT::IncreaseHitHeartLv, attacker, 1);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void QVCharacterEntity::BeHittedEquipmentProc(QVBullet* bullet, QVCharacterEntity* target, float finalDamage) {
  if (!bullet || !target) return;
  QVCharacterEntity* attacker = bullet->GetOwnerEntity();
  if (!attacker) return;
  if (!AttackerItemReacts(bullet, attacker, target, finalDamage)) return;
  TargetItemReacts(bullet, attacker, target, finalDamage);
}
