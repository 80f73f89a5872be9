/*
 * Loads a packaged asset as a template and returns a copy, never the template itself. A failed
 * load logs an error and gives null, which callers have to check.
 */
#include "client/ui/qv_window_asset.h"

#include <string>
#include <utility>

#include "client/ui/qv_ui_system.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace qvui {

namespace {
void LogMissingAsset(std::string_view owner, std::string_view asset) {
  engine::Debug::LogError(std::string(owner) + ": missing asset \"" + std::string(asset) + "\"");
}
}  // namespace

engine::GameObject* InstantiateAsset(std::string_view asset, std::string_view owner, engine::GameObject* parent) {
  engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl) {
    LogMissingAsset(owner, asset);
    return nullptr;
  }
  return engine::Instantiate(tpl, parent);
}

engine::GameObject* InstantiateUnder(std::string_view asset, std::string_view owner, engine::GameObject* parent) {
  engine::GameObject* go = InstantiateAsset(asset, owner, parent);
  // Null here means either a missing asset or a failed copy; only the first has been logged by
  // this file.
  if (!go) return nullptr;
  go->transform().localPosition = {};
  go->transform().localScale = engine::Vector3::one();
  return go;
}

engine::GameObject* PlaceAsset(std::string_view asset, std::string_view owner, engine::GameObject* parent,
                               std::string name) {
  const engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl) {
    LogMissingAsset(owner, asset);
    return nullptr;
  }
  // The UI system's own copy routine sets the placement, so only the name is left to set here.
  engine::GameObject* go = QVUISystem::InstantiateObject(tpl, parent);
  if (go) go->set_name(std::move(name));
  return go;
}

}  // namespace qvui
