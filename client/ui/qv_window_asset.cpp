#include "client/ui/qv_window_asset.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace qvui {

engine::GameObject* InstantiateAsset(std::string_view asset, std::string_view owner, engine::GameObject* parent) {
  engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl) {
    engine::Debug::LogError(std::string(owner) + ": missing asset \"" + std::string(asset) + "\"");
    return nullptr;
  }
  return engine::Instantiate(tpl, parent);
}

}  // namespace qvui
