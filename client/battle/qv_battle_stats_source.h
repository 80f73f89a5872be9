#pragma once
// What the battle needs of the creature collection: a creature's computed
// statistics from its card and species (or from an enemy record) and the
// species' skill lists. The creature collection installs its implementation;
// until then (and in tests that install none) nothing can be computed.

#include <cstdint>
#include <optional>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

// A creature's computed statistics, as the creature formulas give them.
struct QVBattleAbilityStats {
  int64_t m_hp = 0;
  int32_t m_physicalDmg = 0;
  int32_t m_magicalDmg = 0;
  int32_t m_physicalDef = 0;
  int32_t m_magicalDef = 0;
  int32_t m_speed = 0;
  float m_criticalRate = 0;
  float m_criticalDamage = 0;
  float m_dodge = 0;
  float m_block = 0;
  float m_weaknessAtkRate = 0;
  float m_penetration = 0;
};

class QVBattleStatsSource {
 public:
  virtual ~QVBattleStatsSource() = default;

  virtual std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& /*card*/, const LocalDataProto::QVLocalCharacterInfo* /*species*/) const {
    return std::nullopt;
  }
  virtual std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& /*card*/, const LocalDataProto::QVLocalEnemyInfo& /*enemy*/) const {
    return std::nullopt;
  }
  virtual const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter(int32_t /*speciesId*/) const {
    return nullptr;
  }
  // Skill ids of the species' grow and study lists, in list order.
  virtual std::vector<int32_t> GetGrowSkillList(int32_t /*reference*/) const { return {}; }
  virtual std::vector<int32_t> GetStudySkillList(int32_t /*reference*/) const { return {}; }

  // The installed source; a source that knows nothing when none is.
  static const QVBattleStatsSource& Get();
  // Not owned; nullptr goes back to the empty source.
  static void Set(const QVBattleStatsSource* source);
};
