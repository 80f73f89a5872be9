#pragma once
// What battle code needs of the creature collection: species records, the
// player's bond list, a creature's computed statistics from its card and
// species (or an enemy record) and the species' skill lists (the teams and
// enemy cards are QVBattleTeamSource's). The creature
// module installs its own source; until then species and skill lists come
// from the loaded creature table, the bond list is empty and no statistics
// can be computed.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/battle/rules/qv_battle_ability_stats.h"
#include "client/battle/rules/qv_battle_record_limits.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVBattleCreatureSource {
 public:
  virtual ~QVBattleCreatureSource() = default;

  // The first species row with that id, or none.
  virtual const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter(std::int32_t speciesId) const;
  // The player's bonds as the server sent them.
  virtual std::vector<protocol::CombineSkillInfo> GetFetterIntimacyList() const { return {}; }

  // Statistics of a card of the species (none: the card's own species).
  virtual std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& /*card*/, const LocalDataProto::QVLocalCharacterInfo* /*species*/) const {
    return std::nullopt;
  }
  // Statistics of a card fighting as the enemy record.
  virtual std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& /*card*/, const LocalDataProto::QVLocalEnemyInfo& /*enemy*/) const {
    return std::nullopt;
  }
  // Skill ids of the species' grow and study lists, in list order (by
  // default from the loaded creature table), in place of what `ids` held:
  // callers keep the list between asks, so asking makes no allocation.
  virtual void GetGrowSkillList(std::int32_t growId, std::vector<std::int32_t>& ids) const;
  virtual void GetStudySkillList(std::int32_t studyId, std::vector<std::int32_t>& ids) const;
  // The species' base-stat total of a card, and the card's fighting power
  // (the creature collection fills them; 0 without it).
  virtual std::int32_t GetLocalAbilityTotal(const protocol::Card& /*card*/) const { return 0; }
  virtual std::int32_t GetPetPowerNum(const protocol::Card& /*card*/) const { return 0; }

  // Statistics of the card at another level (a level-up during the battle).
  virtual std::optional<QVBattleAbilityStats> GetCharacterAbilityAtLevel(
      const protocol::Card& /*card*/, std::int32_t /*lv*/,
      const LocalDataProto::QVLocalCharacterInfo* /*species*/) const {
    return std::nullopt;
  }
  // Star and quality rate rows and the item of an equipment slot (1 berry,
  // 2 held item).
  virtual const LocalDataProto::QVLocalCharacterStarUpgradeAbility* GetStarUpgardeAbility(std::int32_t star) const;
  virtual const LocalDataProto::QVLocalCharacterUpgradeAblityList* GetUpgardeAblity(std::int32_t quality) const;
  virtual const LocalDataProto::QVLocalItemInfo* GetEquipmentItemAt(const protocol::Card& card,
                                                                     std::int32_t pos) const;
  // The individual values of a server-sent list as a stat block (the
  // creature collection reads them; none without it).
  virtual LocalDataProto::QVLocalAbilityInfo GetPersonalAbility(const std::vector<protocol::Ability>& /*list*/) const {
    return {};
  }
  // The ranges a creature record may hold before the battle computes with
  // it (the level cap, the individual and effort tables' tops); defaults
  // without the creature collection.
  virtual QVBattleRecordLimits RecordLimits() const { return {}; }
  // Adds battle experience to the card; the levels gained as a fraction
  // (0 without the creature collection).
  virtual float LevelUp(protocol::Card& /*card*/, std::int32_t /*exp*/) const { return 0; }
  static const QVBattleCreatureSource& Current();
  // None restores the default source.
  static void Install(std::shared_ptr<const QVBattleCreatureSource> source);
  // A source other than the default stands.
  static bool Installed();
};
