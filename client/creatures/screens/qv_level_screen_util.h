#pragma once
// Small steps the level and skill screens share: widgets by path, click
// bindings and a panel's contents built from its own layout.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/touch.h"

namespace QVLevelScreens {

// The component T at `path` below `root`; empty when either is missing.
template <class T>
engine::Handle<T> Find(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  return go ? engine::Handle<T>(go->GetComponent<T>()) : engine::Handle<T>();
}

inline void Bind(engine::GameObject* go, std::function<void()> fn) {
  if (go) uikit::UIEventListener::Get(go)->onClick = [fn = std::move(fn)](engine::GameObject*) { fn(); };
}

// Copies the children of the layout `asset` under `go` unless `marker` is there already.
inline void BuildContents(engine::GameObject* go, const char* asset, const char* marker, const char* owner) {
  if (go->Find(marker)) return;
  engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl) {
    engine::Debug::LogError(std::string(owner) + ": missing asset \"" + asset + "\"");
    return;
  }
  for (engine::GameObject* child : std::vector<engine::GameObject*>(tpl->children())) {
    engine::GameObject* copy = engine::Instantiate(child, go);
    copy->set_name(child->name());
  }
}

}  // namespace QVLevelScreens
