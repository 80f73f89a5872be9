#pragma once
// What the creature screens ask of the world state (the current area, the
// recorded areas, the received area rewards, travel); the world fills these
// at start-up. Unset, each logs once per call and reads as noted.

#include <cstdint>
#include <functional>

struct QVCreatureSceneHooks {
  std::function<std::int32_t()> currentSceneId;              // 0
  std::function<bool(std::int32_t areaId)> checkRecordScene;  // false
  std::function<bool()> checkReceiveAreaReward;              // false
  // Travel to the area (the enter-scene request with its born point).
  std::function<void(std::int32_t areaId, std::int32_t buildingCategory)> transmitToTargetForSceneId;  // nothing
  std::function<void(bool loop)> playCurrentSceneBgm;  // the current area's music; nothing

  static QVCreatureSceneHooks& Current();

  static std::int32_t CurrentSceneId();
  static bool CheckRecordScene(std::int32_t areaId);
  static bool CheckReceiveAreaReward();
  static void TransmitToTargetForSceneId(std::int32_t areaId, std::int32_t buildingCategory);
  static void PlayCurrentSceneBgm(bool loop);
};
