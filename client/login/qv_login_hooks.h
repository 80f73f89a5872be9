#pragma once
// The model work the login scene needs from the areas above it (the creature
// formulas and the window and map models); the return to the login screen
// and the review names are client events (client/core/qv_client_events.h).
// Their install code fills these; an unset hook does nothing and answers
// none. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace engine {
class GameObject;
}

struct QVLoginHooks {
  // The six base stats of a card by the creature formulas (the rates stay
  // 0); none when its config creature is unknown.
  std::function<std::optional<LocalDataProto::QVLocalAbilityInfo>(const protocol::Card& card)> characterAbility;

  // The opening's mascot: a face on every skinned mesh of the model
  // (0 normal, 7 mouth open), and its eye blinking stopped or resumed.
  std::function<void(engine::GameObject* model, int face)> setEmoji;
  std::function<void(engine::GameObject* model, bool on)> startOrStopBlink;
  // A trainer's model by its model name, as the map dresses it (review mode:
  // not flashed, not the player); nullptr when it cannot be made.
  std::function<engine::GameObject*(const std::string& modelName, bool review)> createHeroAppearence;

  static QVLoginHooks& Get();
  static void Reset();  // tests
};
