/*
 * Builds status effects and starts their turn count. A factory table keyed by effect type picks
 * the class to create, with the plain base class as fallback. SetInfo then ties the object to its
 * owner and hands over to RestartBuff, the shared path for a first start and a later restart.
 */
#include "client/battle/qv_character_buffer.h"

#include <map>

#include "client/battle/qv_battle_data_mgr.h"

namespace {

// A function-local static is built on the first call, so a registration made during static
// initialisation still finds the table ready.
std::map<int32_t, QVCharacterBuffer::Factory>& Kinds() {
  static std::map<int32_t, QVCharacterBuffer::Factory> kinds = {
      {QVCharacterBuffer::Poison, [] { return std::make_unique<QVPoisonBuffer>(); }},
  };
  return kinds;
}

}  // namespace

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
  // Both negative markers become a huge turn count; other values, such as 0 or 3, pass through
  // unchanged.
  if (info.m_durationTurn == -1 || info.m_durationTurn == -2) info.m_durationTurn = 99999999;
  info.m_maxDurationTurn = 0;
  info.m_isAutoClearAfterBattle = false;
  return info;
}

// Reflect to StealthRock is a numeric range, so an enum value placed between them counts as a
// field effect too.
bool QVCharacterBuffer::IsFieldBufferType(int32_t buffType) {
  return (buffType >= Reflect && buffType <= StealthRock) || buffType == MatBlock || buffType == StickyWeb ||
         buffType == QuickGuard || buffType == CraftyShield || buffType == Mist;
}

void QVCharacterBuffer::RegisterKind(int32_t buffType, Factory factory) { Kinds()[buffType] = std::move(factory); }

// An unregistered type, an empty factory and a factory returning null all end in the base class,
// so the result is never null.
std::unique_ptr<QVCharacterBuffer> QVCharacterBuffer::CreateKind(int32_t buffType) {
  auto it = Kinds().find(buffType);
  if (it != Kinds().end() && it->second) {
    if (auto kind = it->second()) return kind;
  }
  return std::make_unique<QVCharacterBuffer>();
}

void QVCharacterBuffer::SetInfo(QVCharacterEntity* owner, const Info& info, QVCharacterEntity* creator) {
  m_owner = owner;
  RestartBuff(&info, creator);
}

// A null argument keeps the record or creator already held. The value and turn marks are set
// before the last two calls, which therefore work on the restarted effect.
void QVCharacterBuffer::RestartBuff(const Info* info, QVCharacterEntity* creator) {
  if (info) m_info = *info;
  if (creator) m_creator = creator;
  m_buffValue = m_info.m_buffValue;
  m_elapsedTurn = QVBattleDataMgr::m_staTurnCount;
  m_oldTurn = QVBattleDataMgr::m_staTurnCount;
  SetDuration();
  DoBufferStartAction();
}

void QVCharacterBuffer::RemoveBuffEffects() {}

bool QVCharacterBuffer::DoBufferActionBeforeSkill(QVSkillInfo* /*skill*/, std::string& /*tips*/) {
  return m_info.m_buffType != Stiff;
}
