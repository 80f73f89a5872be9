#pragma once
// Shared steps of the overlay windows (dialogs, toast, waiting and lock
// screens, notices): each is a UI root of its own made from an asset on first
// use and kept across scene loads. Main thread only.

#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

namespace qvui {

// Instantiates the packaged asset at the root of the scene, keeps it across
// scene loads and puts it at `localPosition`. nullptr (logged) when the asset
// is missing.
engine::GameObject* CreateOverlay(std::string_view asset, engine::Vector3 localPosition);

// The component T of the first object named `name` anywhere below `root`;
// nullptr for none (a window finds its widgets with it).
template <class T>
T* FindDeepComponent(const engine::GameObject* root, std::string_view name) {
  engine::GameObject* go = root ? root->FindDeep(name) : nullptr;
  return go ? go->GetComponent<T>() : nullptr;
}

// Registers the component kinds the UI layouts use (the UI kit's and
// "Camera"); safe to call again.
void RegisterLayoutKinds();

}  // namespace qvui
