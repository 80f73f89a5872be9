#pragma once
// The game servers of the last list the account server sent, as the areas
// above the login screen read it to name a player's server (rankings, guild,
// PvP, recharge). The login area installs its view over its store; until
// then a neutral view answers an empty list and logs the first question.
// Main thread only.

#include <vector>

#include "generated/protocol/messages.h"

class QVServerListView {
 public:
  virtual ~QVServerListView() = default;

  // In display order; empty until a list arrived.
  virtual const std::vector<protocol::ServerItem>& Servers() const = 0;

  // The installed view, or the neutral one.
  static const QVServerListView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(const QVServerListView* view);
  static bool Installed();
};
