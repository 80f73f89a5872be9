#pragma once
// A status effect on a combatant: its own copy of the config entry and its
// turn count. The effect kinds and their rules are added here as the status
// effects are built; the types below are those the skill and element rules
// test already.

#include <cstdint>

#include "generated/config/records.h"

class QVCharacterBuffer {
 public:
  // The config entry an effect is made from; the effect owns its copy.
  using Info = LocalDataProto::QVCharacterProfBuffInfo;

  enum BuffType : std::int32_t {
    Burn = 3001,
    Freeze = 3002,
    Paralysis = 3003,
    Poison = 3004,
    Sleep = 3005,
    GastroAcid = 4008,
    Foresight = 4010,
    MiracleEye = 4011,
    LeechSeed = 4014,
    SmackDown = 4022,
    Electrify = 4024,
    Minimize = 5009,
    Dig = 5025,
    ContinuousSkill = 10000,
    FATE_FIGHT_AVOID_NORMAL_ATTACK = 20008,  // + element, up to the fairy one at 20025
    FATE_FIGHT_AVOID_FAIRY_ATTACK = 20025,
    E_MAX = 20026,
    E_LIFE_STEAL = 114005,
  };
  enum TargetType : std::int32_t { E_TO_MYSELF = 1, E_TO_ENEMY = 2, E_TO_OURSELVES = 3 };
  enum AddType : std::int32_t { E_NONE = 0, E_BEFORE_SKILL = 1, E_AFTER_SKILL = 2, E_IN_BULLET = 3 };

  // The effect type of a passive skill's ability kind.
  static std::int32_t GetPassiveBuffType(std::int32_t passiveType);

  std::int32_t GetBuffType() const { return m_info.m_buffType; }
  const Info& GetInfo() const { return m_info; }

  std::int32_t m_turnCount = 1;     // turns counted since it was added
  std::int32_t m_durationTurn = 0;  // turns after which it ends
  Info m_info;
};
