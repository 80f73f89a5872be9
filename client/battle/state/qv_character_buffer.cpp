#include "client/battle/state/qv_character_buffer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_buffer_host.h"
#include "client/battle/flow/qv_buffer_kinds.h"
#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_turn_reactions.h"
#include "client/core/qv_macro.h"
#include "platform/engine/block_pool.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using Ch = QVCharacteristicIds;

namespace {

// Sorted by type, one factory a type (the last registered wins).
using KindList = std::vector<std::pair<int32_t, QVCharacterBuffer::Factory>>;

KindList::iterator FindKind(KindList& kinds, int32_t type) {
  return std::lower_bound(kinds.begin(), kinds.end(), type,
                          [](const auto& entry, int32_t t) { return entry.first < t; });
}

void PutKind(KindList& kinds, int32_t type, QVCharacterBuffer::Factory factory) {
  auto it = FindKind(kinds, type);
  if (it != kinds.end() && it->first == type)
    it->second = std::move(factory);
  else
    kinds.emplace(it, type, std::move(factory));
}

KindList& Kinds() {
  static KindList kinds = [] {
    KindList table;
    for (auto& [type, factory] : QVBufferKindTable()) PutKind(table, type, std::move(factory));
    return table;
  }();
  return kinds;
}

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

void* QVCharacterBuffer::operator new(std::size_t bytes) { return engine::PoolAllocate(bytes); }

void QVCharacterBuffer::operator delete(void* block, std::size_t bytes) noexcept {
  engine::PoolFree(block, bytes);
}

// ---- class-level tests and maps ----

std::int32_t QVCharacterBuffer::GetPassiveBuffType(std::int32_t passiveType) {
  switch (passiveType) {
    case 1: return 112001;
    case 2: return 112003;
    case 3: return 112002;
    case 4: return 112002;
    case 5: return 112008;
    case 6: return 112007;
    case 7: return 112005;
    case 8: return 111008;
    case 9: return 111009;
    case 10: return 111010;
    default: return E_MAX;
  }
}

QVCharacterBuffer::Info QVCharacterBuffer::CreateInfo(const LocalDataProto::QVCharacterProfBuffInfo& record) {
  Info info = record;
  MakeEntry(info);
  return info;
}

void QVCharacterBuffer::MakeEntry(Info& info) {
  if (info.m_durationTurn == -1 || info.m_durationTurn == -2) info.m_durationTurn = 99999999;
  info.m_maxDurationTurn = 0;
  info.m_isAutoClearAfterBattle = false;
}

bool QVCharacterBuffer::IsFieldBufferType(int32_t buffType) {
  return (buffType >= Reflect && buffType <= StealthRock) || buffType == MatBlock || buffType == StickyWeb ||
         buffType == QuickGuard || buffType == CraftyShield || buffType == Mist;
}

bool QVCharacterBuffer::IsDebuff(int32_t t) {
  return InRange(t, 111001, 111005) || t == 111007 || t == 111008 || InRange(t, 112008, 112010) ||
         InRange(t, 113001, 113003) || t == 113005 || t == 114001 || t == 114002 || t == 114101;
}

bool QVCharacterBuffer::IsCommonBuff(int32_t t) {
  return InRange(t, 112001, 112005) || t == 112007 || t == 112008 || InRange(t, 111008, 111010);
}

bool QVCharacterBuffer::IsCommonDebuff(int32_t t) {
  return InRange(t, 111001, 111005) || t == 111007 || t == 111008 || InRange(t, 112008, 112010);
}

bool QVCharacterBuffer::IsReduceAbilityBuffer(int32_t t) { return InRange(t, 1001, 1005) || t == 1007 || t == 1008; }

bool QVCharacterBuffer::IsIncreaseAbilityLvBuffer(int32_t t) {
  return InRange(t, 2001, 2005) || t == 2007 || t == 2008;
}

bool QVCharacterBuffer::CanPassToNextPlayerByBatonPass(int32_t t) {
  switch (t) {
    case 4001: case 4004: case 4008: case 4009: case 4012: case 4014: case 4015: case 4016:
    case 5002: case 5015: case 5016: case 5019: case 5022:
      return true;
    default:
      return false;
  }
}

bool QVCharacterBuffer::IsNeedToShow(int32_t t) {
  if (InRange(t, 3001, 3005) || InRange(t, 4001, 4005) || InRange(t, 4007, 4011) || InRange(t, 4016, 4019)) return true;
  switch (t) {
    case 4014: case 4021: case 4024: case 4025: case 5002: case 5004: case 5012: case 5016: case 5019:
    case 5024: case 5025: case 6001: case 6002:
      return true;
    default:
      return false;
  }
}

std::string QVCharacterBuffer::GetBuffName(int32_t buffType) {
  return uikit::Localization::Get("BUFF_TYPE_" + std::to_string(buffType));
}

namespace {
// Index 0 .. 6 of a stat-change table; E_MAX (logged) outside it.
int32_t TypeByIndex(const int32_t (&types)[7], int32_t index, const char* what) {
  if (index < 0 || index > 6) {
    engine::Debug::LogError(std::string(what) + ": no type for index " + std::to_string(index));
    return QVCharacterBuffer::E_MAX;
  }
  return types[index];
}
}  // namespace

int32_t QVCharacterBuffer::GetIncAbilityLvBuffTypeByIndex(int32_t index) {
  static constexpr int32_t kTypes[7] = {2001, 2002, 2003, 2004, 2008, 2005, 2007};
  return TypeByIndex(kTypes, index, "GetIncAbilityLvBuffTypeByIndex");
}

int32_t QVCharacterBuffer::GetDecAbilityLvBuffTypeByIndex(int32_t index) {
  static constexpr int32_t kTypes[7] = {1001, 1002, 1003, 1004, 1008, 1005, 1007};
  return TypeByIndex(kTypes, index, "GetDecAbilityLvBuffTypeByIndex");
}

void QVCharacterBuffer::RegisterKind(int32_t buffType, Factory factory) {
  PutKind(Kinds(), buffType, std::move(factory));
}

std::unique_ptr<QVCharacterBuffer> QVCharacterBuffer::CreateKind(int32_t buffType) {
  KindList& kinds = Kinds();
  // The stat stages, the commonest, lie below every kind's type.
  if (kinds.empty() || buffType < kinds.front().first || buffType > kinds.back().first)
    return std::make_unique<QVCharacterBuffer>();
  auto it = FindKind(kinds, buffType);
  if (it != kinds.end() && it->first == buffType && it->second) {
    if (auto kind = it->second()) return kind;
  }
  return std::make_unique<QVCharacterBuffer>();
}

// ---- binding and restarting ----

void QVCharacterBuffer::SetInfo(QVCharacterEntity* owner, Info&& info, QVCharacterEntity* creator) {
  m_owner = owner;
  m_creator = creator;
  m_info = std::move(info);
  MakeEntry(m_info);
  SetDuration();

  const int32_t type = m_info.m_buffType;
  if (type == E_FIRE_BURN && creator) {
    const int32_t attack = m_info.m_isPhysical ? creator->GetCurrPhysicalDamage(false, false)
                                               : creator->GetCurrMagicalDamage(false, false);
    m_info.m_buffValue = m_info.m_buffValue * static_cast<float>(attack);
  } else if ((type == E_INCREASE_HP || type == E_REDUCE_HP) && owner) {
    m_incHpLimitVal = static_cast<int32_t>(static_cast<float>(owner->GetDefaultHpLimit()) * m_info.m_buffValue);
    if (type == E_REDUCE_HP) m_incHpLimitVal = -m_incHpLimitVal;
    owner->UpdateHpLimit(m_incHpLimitVal);
  }

  if (IsAbilityLvBuffer(type) && owner) {
    const int32_t ability = owner->GetCharacteristicId(creator);
    if (ability == Ch::Contrary) {
      m_buffValue = -m_info.m_buffValue;
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_201", owner->MarkupName()), nullptr);
    } else if (ability == Ch::Simple) {
      m_buffValue = m_info.m_buffValue * 2;
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_105", owner->MarkupName()), nullptr);
    } else {
      m_buffValue = m_info.m_buffValue;
    }
  } else if (type == Wish) {
    m_buffValue = creator ? static_cast<float>(creator->GetDefaultHp() / 2) : 0.0f;
  } else {
    m_buffValue = m_info.m_buffValue;
  }
  SetProperty(type, static_cast<int32_t>(m_buffValue));
}

void QVCharacterBuffer::SetProperty(int32_t buffertype, int32_t value) {
  m_propertyValue += value;
  QVCharacterEntity* o = m_owner;
  if (!o) return;
  switch (buffertype) {
    case DecreasePhysicalAtkLv: case IncreasePhysicalAtkLv: o->AttackLevel(o->AttackLevel() + value); break;
    case DecreasePhysicalDefLv: case IncreasePhysicalDefLv: o->DefenseLevel(o->DefenseLevel() + value); break;
    case DecreaseSpecialAtkLv: case IncreaseSpecialAtkLv: o->SpecAttackLevel(o->SpecAttackLevel() + value); break;
    case DecreaseSpecialDefLv: case IncreaseSpecialDefLv: o->SpecDefenseLevel(o->SpecDefenseLevel() + value); break;
    // The stored stage, not the one abilities adjust when read.
    case DecreaseSpeedLv: case IncreaseSpeedLv: o->SpeedLevel(o->m_speedLevelValue + value); break;
    case DecreaseHitHeartLv: case IncreaseHitHeartLv: o->VitalLevel(o->VitalLevel() + value); break;
    case DecreaseDodgeLv: case IncreaseDodgeLv: o->EvasionLevelValue(o->EvasionLevelValue() + value); break;
    case DecreaseHitRateLv: case IncreaseHitRateLv: o->AccuracyLevelValue(o->AccuracyLevelValue() + value); break;
    default: break;
  }
}

void QVCharacterBuffer::RestartBuff(const Info* info, QVCharacterEntity* creator) {
  m_startBuffTurnPercent = 0;
  if (info) SetInfo(m_owner, Info(*info), creator);
  DoBufferStartAction();
  m_buffLv += static_cast<int32_t>(m_info.m_buffValue);
  ShowStartEffect();
  if (QVBufferHost* host = Host()) {
    host->CancelInvoke("ShowBuffText");
    host->Invoke("ShowBuffText", &QVBufferHost::ShowBuffTextCall, 0.5f);
  } else {
    ShowBuffText();
  }
  m_oldTurn = QVBattleDataMgr::m_staTurnCount;
  m_elapsedTurn = QVBattleDataMgr::m_staTurnCount;
  if (m_owner) {
    const float value = m_info.m_buffValue;
    switch (m_info.m_buffType) {
      case E_HP_LIMIT_ABSORBS_SHIELD:
        m_absorbsDamage = static_cast<int32_t>(value * static_cast<float>(m_owner->GetDefaultHp()));
        break;
      case E_PHYSICAL_ABSORBS_SHIELD:
        m_absorbsDamage = static_cast<int32_t>(value * static_cast<float>(m_owner->GetDefaultPhysicalDamage()));
        break;
      case E_MAGICAL_ABSORBS_SHIELD:
        m_absorbsDamage = static_cast<int32_t>(value * static_cast<float>(m_owner->GetDefaultMagicalDamage()));
        break;
      default:
        break;
    }
  }
}

bool QVCharacterBuffer::DoBufferActionBeforeSkill(QVSkillInfo* /*skill*/, std::string* /*tips*/) {
  return m_info.m_buffType != Stiff;
}
