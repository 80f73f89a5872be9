/*
 * Declares a stateless implementation of the creature view: with no fields of its own, one shared
 * const instance can serve every caller, and each answer reflects the managers' data at the time
 * of the call.
 */
#pragma once
// The creature view over QVCharacterDataMgr's collection and species table.

#include "client/core/qv_creature_view.h"

class QVCreatureCollectionView final : public QVCreatureView {
 public:
  const protocol::Card* Card(int64_t serialId) const override;
  const protocol::Card* FindCard(const std::function<bool(const protocol::Card&)>& match) const override;
  // Nullopt means no species row was found, which keeps it distinct from a rarity of 0.
  std::optional<int32_t> Rarity(int64_t serialId) const override;
  const LocalDataProto::QVLocalCharacterInfo* Species(int32_t speciesId) const override;
  bool BaseAbility(const protocol::Card& card, LocalDataProto::QVLocalAbilityInfo& out) const override;
  int32_t PveTeamCombatPower() const override;
  bool TeamHasImprovement() const override;
  std::optional<QVAvatarMgr::Species> SpeciesModel(int32_t speciesId) const override;
  // Takes a card's serial id, unlike SpeciesModel, which takes a species id.
  std::optional<QVAvatarMgr::Species> OwnedModel(int64_t serialId) const override;
  // The creature-centre table's body effects, rebuilt when the tables are reloaded.
  const std::vector<QVAvatarMgr::BodyEffectInfo>* BodyEffects() const override;
  void AddUiAvatarAnimation(engine::GameObject* model) const override;
  bool InTraining(int64_t serialId) const override;
  bool InBond(int64_t serialId) const override;

  static const QVCreatureCollectionView& Instance();
};
