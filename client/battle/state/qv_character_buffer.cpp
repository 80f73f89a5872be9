/*
 * Sorts status effects by their type number, prepares the config entries they are made from and
 * supplies their memory. The group tests and index maps look only at the number passed in, so
 * rules can ask them before an effect exists. The groups are separate lists that may overlap, so a
 * new type has to be considered for each of them.
 */
#include "client/battle/state/qv_character_buffer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/block_pool.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {
// Both ends are included.
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
}  // namespace

void* QVCharacterBuffer::operator new(std::size_t bytes) { return engine::PoolAllocate(bytes); }

// The size must be the one allocated. The virtual destructor makes the compiler pass the real
// class's size, so a larger kind such as QVPoisonBuffer goes back correctly through a base
// pointer.
void QVCharacterBuffer::operator delete(void* block, std::size_t bytes) noexcept {
  engine::PoolFree(block, bytes);
}

// ---- class-level tests and maps ----

std::int32_t QVCharacterBuffer::GetPassiveBuffType(std::int32_t passiveType) {
  // Not a plain offset: 2 gives 112003, while 3 and 4 share 112002. E_MAX (20026) means no type;
  // it is not an upper bound, as valid types lie above it.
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
  // Other durations, 0 included, stay as they are, and running this twice changes nothing more.
  if (info.m_durationTurn == -1 || info.m_durationTurn == -2) info.m_durationTurn = 99999999;
  info.m_maxDurationTurn = 0;
  info.m_isAutoClearAfterBattle = false;
}

bool QVCharacterBuffer::IsFieldBufferType(int32_t buffType) {
  // The range relies on the enum's order, 6001 to 6018; a constant inserted between the two
  // becomes a field type too.
  return (buffType >= Reflect && buffType <= StealthRock) || buffType == MatBlock || buffType == StickyWeb ||
         buffType == QuickGuard || buffType == CraftyShield || buffType == Mist;
}

bool QVCharacterBuffer::IsDebuff(int32_t t) {
  // 111008 and 112008 each carry two enum names, one raising and one reducing, so they count here
  // and in IsCommonBuff alike.
  return InRange(t, 111001, 111005) || t == 111007 || t == 111008 || InRange(t, 112008, 112010) ||
         InRange(t, 113001, 113003) || t == 113005 || t == 114001 || t == 114002 || t == 114101;
}

bool QVCharacterBuffer::IsCommonBuff(int32_t t) {
  return InRange(t, 112001, 112005) || t == 112007 || t == 112008 || InRange(t, 111008, 111010);
}

bool QVCharacterBuffer::IsCommonDebuff(int32_t t) {
  return InRange(t, 111001, 111005) || t == 111007 || t == 111008 || InRange(t, 112008, 112010);
}

// 1006 (DecreaseHitHeartLv) is left out; the increase test below skips 2006 likewise.
bool QVCharacterBuffer::IsReduceAbilityBuffer(int32_t t) { return InRange(t, 1001, 1005) || t == 1007 || t == 1008; }

bool QVCharacterBuffer::IsIncreaseAbilityLvBuffer(int32_t t) {
  return InRange(t, 2001, 2005) || t == 2007 || t == 2008;
}

bool QVCharacterBuffer::CanPassToNextPlayerByBatonPass(int32_t t) {
  // An allow list of BuffType values, such as 4001 Confused and 5002 FocusEnergy: a type not named
  // here stays behind.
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
  // The position is the contract, not the number: index 4 is 2008, 5 is 2005 and 6 is 2007. The
  // decrease table keeps the same order, each entry 1000 lower, so one index names the same stat
  // in both.
  static constexpr int32_t kTypes[7] = {2001, 2002, 2003, 2004, 2008, 2005, 2007};
  return TypeByIndex(kTypes, index, "GetIncAbilityLvBuffTypeByIndex");
}

int32_t QVCharacterBuffer::GetDecAbilityLvBuffTypeByIndex(int32_t index) {
  static constexpr int32_t kTypes[7] = {1001, 1002, 1003, 1004, 1008, 1005, 1007};
  return TypeByIndex(kTypes, index, "GetDecAbilityLvBuffTypeByIndex");
}

bool QVCharacterBuffer::DoBufferActionBeforeSkill(QVSkillInfo* /*skill*/, std::string* /*tips*/) {
  return m_info.m_buffType != Stiff;
}
