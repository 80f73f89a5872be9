#pragma once
// What the login scene needs from the stores above it (the creature manager
// and its neighbours). Their install code fills these; an unset hook does
// nothing and answers none. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace engine {
class GameObject;
}

struct QVLoginHooks {
  // Empties the creature manager's server data (owned creatures and bonds).
  std::function<void()> clearCreatureServerData;
  // Drops the player record and empties the backpack.
  std::function<void()> releasePlayerData;
  // The six base stats of a card by the creature formulas (the rates stay
  // 0); none when its config creature is unknown.
  std::function<std::optional<LocalDataProto::QVLocalAbilityInfo>(const protocol::Card& card)> characterAbility;
  // Copies the creature table's non-empty fake names and models over the real ones.
  std::function<void()> changeCharacterResNameToFake;
  // The same for the item table's names, descriptions and icons.
  std::function<void()> changeItemNameToFake;
  // The story chat lines and the quest texts take their fake-content texts.
  std::function<void()> changeStoryAndQuestToFake;

  // The opening's mascot: a face on every skinned mesh of the model
  // (0 normal, 7 mouth open), and its eye blinking stopped or resumed.
  std::function<void(engine::GameObject* model, int face)> setEmoji;
  std::function<void(engine::GameObject* model, bool on)> startOrStopBlink;
  // A trainer's model by its model name, as the map dresses it (review mode:
  // not flashed, not the player); nullptr when it cannot be made.
  std::function<engine::GameObject*(const std::string& modelName, bool review)> createHeroAppearence;
  // The scene table's NPCs take their fake-model names and models.
  std::function<void()> changeSceneNpcsToFake;

  static QVLoginHooks& Get();
  static void Reset();  // tests
};
