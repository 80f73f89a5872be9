#pragma once
// The battle's view of the creature collection, answered by the creature
// data manager: species, bonds, computed statistics, the star and quality
// rows and a card's berry and held item; and of the teams and enemy cards.
// Installed as both sources by QVCharacterDataMgr::Install.

#include <memory>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/rules/qv_battle_team_source.h"

class QVCreatureBattleSource : public QVBattleCreatureSource, public QVBattleTeamSource {
 public:
  // Creature records and statistics.
  const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter(std::int32_t speciesId) const override;
  std::vector<protocol::CombineSkillInfo> GetFetterIntimacyList() const override;
  std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& card, const LocalDataProto::QVLocalCharacterInfo* species) const override;
  std::optional<QVBattleAbilityStats> GetCharacterAbility(const protocol::Card& card,
                                                          const LocalDataProto::QVLocalEnemyInfo& enemy) const override;
  std::optional<QVBattleAbilityStats> GetCharacterAbilityAtLevel(
      const protocol::Card& card, std::int32_t lv, const LocalDataProto::QVLocalCharacterInfo* species) const override;
  std::int32_t GetLocalAbilityTotal(const protocol::Card& card) const override;
  std::int32_t GetPetPowerNum(const protocol::Card& card) const override;
  const LocalDataProto::QVLocalCharacterStarUpgradeAbility* GetStarUpgardeAbility(std::int32_t star) const override;
  const LocalDataProto::QVLocalCharacterUpgradeAblityList* GetUpgardeAblity(std::int32_t quality) const override;
  const LocalDataProto::QVLocalItemInfo* GetEquipmentItemAt(const protocol::Card& card, std::int32_t pos) const override;
  float LevelUp(protocol::Card& card, std::int32_t exp) const override;
  QVBattleRecordLimits RecordLimits() const override;
  LocalDataProto::QVLocalAbilityInfo GetPersonalAbility(const std::vector<protocol::Ability>& list) const override;
  // Teams and enemy cards.
  protocol::Card CloneCardInfo(const protocol::Card& card) const override;
  const LocalDataProto::QVLocalEnemyInfo* GetLocalEnemyInfo(std::int32_t enemyId) const override;
  protocol::Card CreateCardInfo(const LocalDataProto::QVLocalWaveInfo_EnemyInfo& waveEnemy) const override;
  protocol::Card CreateEnemyCardInfo(const protocol::Enemy& enemy) const override;
  protocol::Card CreateAniamlTrialCardInfo(const protocol::Enemy& enemy,
                                           const LocalDataProto::QVLocalEnemyInfo& row) const override;
  std::vector<protocol::Card> GetPveTeamCardList() const override;
  std::vector<protocol::Card> GetAnimalTrialCardList() const override;
  std::vector<protocol::Card> GetUnionPveCardList() const override;
  protocol::Formation PackChampionFormation(const std::vector<protocol::Card>& cards) const override;

 private:
  // RecordLimits' reading of the tables it last saw.
  struct LimitsCache {
    bool filled = false;
    std::weak_ptr<LocalDataProto::QVLocalCharacterList> creatures;
    std::weak_ptr<const LocalDataProto::QVLocalEffortValueInfo> effortTable;
    std::int32_t enemyLevel = 0;  // the enemy records' top
    std::int32_t individual = 0;
    std::int32_t effort = 0;
  };
  mutable LimitsCache m_limitsCache;
};
