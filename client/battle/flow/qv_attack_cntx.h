#pragma once
// The inputs of one damage calculation, built when a projectile of a damaging
// skill reaches its target: attack and defence values, power, same-element,
// critical and other factors, and the pursuit and Foresight flags, after
// held items, field effects, weather, bonds and abilities had their say.
// QVBattleDataMgr::CalcDamage turns it into HP.

#include <cstdint>

#include "client/battle/flow/qv_bullet.h"

class QVCharacterEntity;
class QVSkillInfo;

class QVAttackCntx {
 public:
  int32_t m_attackerLv = 0;
  float m_damage = 0;
  float m_skillPower = 0;
  float m_targetDef = 0;
  float m_stab = 1;
  QVSkillInfo* m_attackSkillInfo = nullptr;
  QVCharacterEntity* m_attackerEntity = nullptr;
  QVCharacterEntity* m_targetEntity = nullptr;
  bool m_haveForeSightBuffer = false;
  float m_criticalFactor = 1;
  float m_otherFactor = 1;
  bool m_isPursuit = false;
  bool m_isRestrained = false;
  // The combatant the damage reckoning's tip is about.
  const QVCharacterEntity* m_tipAbout = nullptr;

  // The working values the ability rules of the inputs may change.
  struct Working {
    float powerFactor = 1;    // P
    float defenceFactor = 1;  // D, physical defence only
    bool isPhysical = false;
    bool ignoreLevels = false;
  };

  // Builds the record for `bulletInfo` hitting `targetEntity`. May show tips,
  // wake a sleeping target (Wake-Up Slap) and rewrite the shot's power.
  static QVAttackCntx Create(QVBullet::Info& bulletInfo, QVCharacterEntity* targetEntity);
};
