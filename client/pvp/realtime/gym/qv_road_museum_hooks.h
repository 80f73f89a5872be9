#pragma once
// What the gym screens ask of areas above them: the scene table's NPC rows
// (the world's) and the placing of the player information panel (the
// city's). Filled at
// start-up; an empty hook is logged once and skipped. Main thread only.

#include <cstdint>
#include <functional>

#include "generated/config/records.h"
#include "platform/engine/game_object.h"

struct QVRoadMuseumHooks {
  // The NPC row of the scene table; nullptr when there is none.
  std::function<const LocalDataProto::QVLocalNpc*(int32_t npcId)> getNpcInfo;
  // Places a player information panel made by QVRealPvpHooks.playerInfoShow
  // (its touch area at height y, the panel at transY).
  std::function<void(engine::GameObject* panel, float y, float transY)> placePlayerInfo;

  static QVRoadMuseumHooks& Current();
};
