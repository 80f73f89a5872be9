/*
 * Treats a null root like a missing name: both log a warning with the owner's name and give the
 * caller nullptr.
 */
#include "client/pvp/realtime/gym/qv_gym_widgets.h"

#include <fmt/format.h>

#include "platform/engine/log.h"

namespace qvgym {

engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name, std::string_view owner) {
  engine::GameObject* found = root ? root->FindDeep(name) : nullptr;
  if (!found) engine::Debug::LogWarning(fmt::format("{}: the asset has no \"{}\"", owner, name));
  return found;
}

}  // namespace qvgym
