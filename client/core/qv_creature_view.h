#pragma once
// The player's owned creatures as the areas below the creature collection
// read them: a creature by serial id, the first one a test accepts, and the
// rarity of an owned creature's species. The creature area installs its view
// over the collection; until then a neutral view owns nothing and logs the
// first question of each kind. The cards are read at once, not kept. Main
// thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "generated/protocol/messages.h"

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

  // The installed view, or the neutral one.
  static const QVCreatureView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(const QVCreatureView* view);
  static bool Installed();
};
