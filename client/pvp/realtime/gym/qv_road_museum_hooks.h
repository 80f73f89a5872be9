#pragma once
// What the gym screens ask of areas above them: the scene table's NPC rows
// (the world's) and the player information panel (the city's). Filled at
// start-up; an empty hook is logged once and skipped. Main thread only.

#include <cstdint>
#include <functional>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

struct QVRoadMuseumHooks {
  // The NPC row of the scene table; nullptr when there is none.
  std::function<const LocalDataProto::QVLocalNpc*(int32_t npcId)> getNpcInfo;
  // A player information panel for `playerInfo` made under `parent` and
  // placed; its object, nullptr when none could be made.
  std::function<engine::GameObject*(const protocol::ChallengeTarget& playerInfo, engine::GameObject* parent)>
      createPlayerInfo;
  // A panel made by createPlayerInfo shows another player.
  std::function<void(engine::GameObject* panel, const protocol::ChallengeTarget& playerInfo)> showPlayerInfo;

  static QVRoadMuseumHooks& Current();
};
