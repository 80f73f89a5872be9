#pragma once
// What the one-to-one real-time windows ask of screens built elsewhere: the
// trainer avatar model and the opponent's detail window. Filled at start-up
// by their owners; an empty one is logged once and skipped. Main thread only.

#include <functional>
#include <string>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

struct QVRealPvpHooks {
  // A trainer avatar model built from its model name under `parent`; nullptr
  // for none.
  std::function<engine::GameObject*(const std::string& modelName, engine::GameObject* parent)> createAppearence;
  // The player information panel of a looked-at player (8100): made under
  // `parent` when `panel` is null, else `panel` shows the new player. The
  // panel's object; nullptr when none could be made.
  std::function<engine::GameObject*(const protocol::ChallengeTarget& playerInfo, engine::GameObject* parent,
                                    engine::GameObject* panel)>
      playerInfoShow;

  static QVRealPvpHooks& Current();
  // Logs once per name that a hook is empty; false then.
  static bool Has(bool set, const char* name);
};
