#pragma once
// What battle code needs of the player's teams and of the enemies it fights:
// the PvE, animal-trial and union teams, enemy records and the cards built
// from them. The creature module installs its own source; until then the
// teams are empty, no enemy record is found and enemy cards carry what their
// entry names.

#include <cstdint>
#include <memory>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVBattleTeamSource {
 public:
  virtual ~QVBattleTeamSource() = default;

  // The copy of a card kept from the battle's start.
  virtual protocol::Card CloneCardInfo(const protocol::Card& card) const { return card; }
  // The enemy record of that id, or none.
  virtual const LocalDataProto::QVLocalEnemyInfo* GetLocalEnemyInfo(std::int32_t /*enemyId*/) const {
    return nullptr;
  }
  // The card of a level's enemy entry (by default its enemy record's
  // species and level).
  virtual protocol::Card CreateCardInfo(const LocalDataProto::QVLocalWaveInfo_EnemyInfo& waveEnemy) const;
  // The card of a server-sent enemy (by default its species, level, star,
  // quality, gender and personality), and of an animal-trial enemy with its
  // enemy record (by default the same card).
  virtual protocol::Card CreateEnemyCardInfo(const protocol::Enemy& enemy) const;
  virtual protocol::Card CreateAniamlTrialCardInfo(const protocol::Enemy& enemy,
                                                   const LocalDataProto::QVLocalEnemyInfo& /*row*/) const {
    return CreateEnemyCardInfo(enemy);
  }
  // The player's PvE team in slot order, empty slots skipped (the team data
  // fills it; empty without), and the teams of the animal trial and the
  // union battle.
  virtual std::vector<protocol::Card> GetPveTeamCardList() const { return {}; }
  virtual std::vector<protocol::Card> GetAnimalTrialCardList() const { return {}; }
  virtual std::vector<protocol::Card> GetUnionPveCardList() const { return {}; }
  // A creature of the PvE team has HP above 0.
  bool IsPveFormationUsable() const;
  // The cards as a champion-road team line-up.
  virtual protocol::Formation PackChampionFormation(const std::vector<protocol::Card>& cards) const;
  static const QVBattleTeamSource& Current();
  // None restores the default source.
  static void Install(std::shared_ptr<const QVBattleTeamSource> source);
  // A source other than the default stands.
  static bool Installed();
};
