/*
 * Keeps a table of named builder functions and switches scenes by destroying the unkept root
 * objects and running the chosen builder. Requests made during a frame or during another load wait
 * in the world's load queue, as do asynchronous ones; a plain request at any other time goes
 * straight to PerformLoad. The name is checked when asked for and again when the load runs, since
 * the scene may be unregistered in between.
 */
#include "platform/engine/scene_manager.h"

#include <fmt/format.h>

#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"

namespace engine {

using detail::GetWorld;

namespace detail {

SceneTable& Scenes() {
  static SceneTable* const scenes = new SceneTable;  // never destroyed, as the world
  return *scenes;
}

void PerformLoad(const PendingLoad& load) {
  World& w = GetWorld();
  auto it = Scenes().find(load.name);
  if (it == Scenes().end()) {  // unregistered since the request
    Debug::LogError(fmt::format("LoadScene: no scene named '{}'", load.name));
    if (load.op) Access::Complete(*load.op, true);
    return;
  }
  // Only the outermost call drains the queue and clears the flag. If A's builder asks for B
  // between frames, B is queued, built after A's builder returns, and loadedCount rises by 2.
  const bool outer = !w.loadingScene;
  w.loadingScene = true;
  // Hooks of the dying objects may create others; a few passes catch those.
  for (int pass = 0; pass < 4; ++pass) {
    // Handles are gathered first because destroying changes the world's objects; one that died
    // with an earlier root tests false and is skipped.
    std::vector<Handle<GameObject>> doomed;
    for (GameObject* go : w.objects)
      if (go && !go->parent() && !go->isPersistent()) doomed.emplace_back(go);
    if (doomed.empty()) break;
    for (auto& go : doomed)
      if (go) Access::DestroyObjectNow(*go);
  }
  ClearNavGrid();  // it was the old scene's ground
  // Set before the builder runs, so code in it already sees the new name.
  w.activeScene = load.name;
  auto builder = it->second;  // the builder may register scenes
  try {
    builder();
  } catch (const std::exception& e) {
    // The load still counts and its operation completes as not failed, leaving whatever the
    // builder had made.
    Debug::LogError(fmt::format("building scene '{}' threw: {}", load.name, e.what()));
  }
  ++w.loadedCount;
  if (load.op) Access::Complete(*load.op, false);
  if (outer) {
    // Loads asked for by the builder, when not inside a frame.
    while (!w.inFrame && !w.loads.empty()) {
      // Copied out, since the erase would invalidate a reference into the queue.
      PendingLoad next = w.loads.front();
      w.loads.erase(w.loads.begin());
      PerformLoad(next);
    }
    w.loadingScene = false;
  }
}

}  // namespace detail

void SceneManager::RegisterScene(std::string name, Builder builder) {
  // Registering a name again replaces its builder.
  detail::Scenes()[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
  const auto& scenes = detail::Scenes();
  return scenes.find(name) != scenes.end();
}

void SceneManager::UnregisterScene(std::string_view name) {
  auto& scenes = detail::Scenes();
  if (auto it = scenes.find(name); it != scenes.end()) scenes.erase(it);
}

std::vector<std::string> SceneManager::SceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : detail::Scenes()) names.push_back(name);
  return names;
}

void SceneManager::LoadScene(std::string_view name) {
  detail::World& w = GetWorld();
  if (!HasScene(name)) {
    Debug::LogError(fmt::format("LoadScene: no scene named '{}'", name));
    return;
  }
  if (w.inFrame || w.loadingScene)
    w.loads.push_back({std::string(name), nullptr});
  else
    detail::PerformLoad({std::string(name), nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!HasScene(name)) {
    Debug::LogError(fmt::format("LoadSceneAsync: no scene named '{}'", name));
    detail::Access::Complete(*op, true);
    return op;
  }
  GetWorld().loads.push_back({std::string(name), op});
  return op;
}

const std::string& SceneManager::activeSceneName() { return GetWorld().activeScene; }

int SceneManager::loadedCount() { return GetWorld().loadedCount; }

}  // namespace engine
