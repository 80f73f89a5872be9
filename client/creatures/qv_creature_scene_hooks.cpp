/*
 * Routes each static call to the matching function in one shared set of hooks. A hook that is set
 * gets the arguments and its result is passed back; an empty one logs a warning with its name and
 * yields 0, false or nothing.
 */
#include "client/creatures/qv_creature_scene_hooks.h"

#include <string>

#include "platform/engine/log.h"

namespace {
void Unset(const char* name) {
  engine::Debug::LogWarning(std::string("QVCreatureSceneHooks.") + name + " is unset (no world state)");
}
}  // namespace

// Returns a mutable reference, so hooks assigned through it take effect from the next call.
QVCreatureSceneHooks& QVCreatureSceneHooks::Current() {
  static QVCreatureSceneHooks hooks;
  return hooks;
}

std::int32_t QVCreatureSceneHooks::CurrentSceneId() {
  // An empty std::function tests false here; calling it would throw std::bad_function_call.
  if (const auto& f = Current().currentSceneId) return f();
  Unset("currentSceneId");
  return 0;
}

bool QVCreatureSceneHooks::CheckRecordScene(std::int32_t areaId) {
  if (const auto& f = Current().checkRecordScene) return f(areaId);
  Unset("checkRecordScene");
  return false;
}

bool QVCreatureSceneHooks::CheckReceiveAreaReward() {
  if (const auto& f = Current().checkReceiveAreaReward) return f();
  Unset("checkReceiveAreaReward");
  return false;
}

void QVCreatureSceneHooks::TransmitToTargetForSceneId(std::int32_t areaId, std::int32_t buildingCategory) {
  if (const auto& f = Current().transmitToTargetForSceneId) return f(areaId, buildingCategory);
  Unset("transmitToTargetForSceneId");
}

void QVCreatureSceneHooks::PlayCurrentSceneBgm(bool loop) {
  if (const auto& f = Current().playCurrentSceneBgm) return f(loop);
  Unset("playCurrentSceneBgm");
}
