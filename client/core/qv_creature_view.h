#pragma once
// The player's owned creatures as the areas below the creature collection
// read them: a creature by serial id, the first one a test accepts, the
// rarity of an owned creature's species; the species table's record, a
// card's base stats by the creature formulas, the PvE team's combat power,
// whether the team has something to improve, and what the avatar models
// read of the species and the creature centre. The creature area installs its view
// over the collection; until then a neutral view owns nothing and logs the
// first question of each kind. The cards are read at once, not kept. Main
// thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "client/core/qv_avatar_mgr.h"

#include "generated/protocol/messages.h"

// The table records are read by the areas that link the tables.
namespace LocalDataProto {
struct QVLocalCharacterInfo;
struct QVLocalAbilityInfo;
}  // namespace LocalDataProto

class QVCreatureView {
 public:
  virtual ~QVCreatureView() = default;

  // The owned creature with that serial id, or null.
  virtual const protocol::Card* Card(int64_t serialId) const = 0;
  // The first owned creature, in the collection's order, that `match` accepts, or null.
  virtual const protocol::Card* FindCard(const std::function<bool(const protocol::Card&)>& match) const = 0;
  // The rarity of an owned creature's species; none when the creature is not
  // owned or the species table lacks it.
  virtual std::optional<int32_t> Rarity(int64_t serialId) const = 0;
  // The species table's record of a species id, or null.
  virtual const LocalDataProto::QVLocalCharacterInfo* Species(int32_t speciesId) const = 0;
  // The six base stats of a card by the creature formulas (the rates stay 0)
  // into `out`; false when its species is unknown.
  virtual bool BaseAbility(const protocol::Card& card, LocalDataProto::QVLocalAbilityInfo& out) const = 0;
  virtual int32_t PveTeamCombatPower() const = 0;
  // Whether some creature of the PvE team has something to improve.
  virtual bool TeamHasImprovement() const = 0;

  // For the avatar models: a species' model by species id, an owned
  // creature's species model by serial id (none without a row or the
  // creature), the body-effect records (null: none), and the window
  // animation (blinking, showing off) given to a window model.
  virtual std::optional<QVAvatarMgr::Species> SpeciesModel(int32_t speciesId) const = 0;
  virtual std::optional<QVAvatarMgr::Species> OwnedModel(int64_t serialId) const = 0;
  virtual const std::vector<QVAvatarMgr::BodyEffectInfo>* BodyEffects() const = 0;
  virtual void AddUiAvatarAnimation(engine::GameObject* model) const = 0;

  // Whether the creature is in training at the creature centre, or placed in
  // a bond group, by the creature area's kept replies.
  virtual bool InTraining(int64_t serialId) const = 0;
  virtual bool InBond(int64_t serialId) const = 0;

  // The installed view, or the neutral one.
  static const QVCreatureView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(const QVCreatureView* view);
  static bool Installed();
};
