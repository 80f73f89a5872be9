#pragma once
// Another player's profile as the areas below the city show it: the detail
// window, the card of a player met on the map, the information panel of a
// looked-at player, and the detail of one creature of a trainer. The city, which owns the profile windows, installs them;
// until then neutral ones log the first request of each kind and open
// nothing. Main thread only.

#include <string>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

class QVPlayerScreens {
 public:
  virtual ~QVPlayerScreens() = default;

  // The detail window of another player (an 8100 reply, a leaderboard row).
  virtual void OpenPlayerInfo(const protocol::ChallengeTarget& player) = 0;
  // The card of a player met on the map, or of a statue's trainer.
  virtual void ShowPlayerCard(const protocol::ChallengeTarget& player, bool isStatue) = 0;
  // The information panel of a looked-at player: made under `parent` when
  // `panel` is null, else `panel` shows the new player. Its object, or nullptr.
  virtual engine::GameObject* ShowPlayerInfoPanel(const protocol::ChallengeTarget& player, engine::GameObject* parent,
                                                  engine::GameObject* panel) = 0;
  // Places such a panel: its touch area at height y, the panel at transY.
  virtual void PlacePlayerInfoPanel(engine::GameObject* panel, float y, float transY) = 0;
  // The read-only detail of a creature, `owner` its trainer's name as given.
  virtual void ShowCreature(const protocol::Card& card, const std::string& owner) = 0;

  // The installed screens, or the neutral ones.
  static QVPlayerScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVPlayerScreens* screens);
  static bool Installed();
};
