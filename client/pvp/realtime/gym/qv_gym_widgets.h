#pragma once
// Widgets of the gym screens' assets, found by name anywhere under a root;
// a missing one is logged under the owner's name. Main thread only.

#include <string_view>

#include "platform/engine/game_object.h"

namespace qvgym {

engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name, std::string_view owner);

template <class T>
T* FindNamed(engine::GameObject* root, std::string_view name, std::string_view owner) {
  engine::GameObject* found = FindNamed(root, name, owner);
  return found ? found->GetComponent<T>() : nullptr;
}

}  // namespace qvgym
