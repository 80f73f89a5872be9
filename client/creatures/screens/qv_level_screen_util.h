#pragma once
// A step the level and skill screens share: a panel's contents built from
// its own layout.

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace QVLevelScreens {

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
