#pragma once
// Shared steps of the overlay windows (dialogs, toast, waiting and lock
// screens, notices): each is a UI root of its own made from an asset on first
// use and kept across scene loads. Main thread only.

#include <string>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/vector_math.h"

// FindDeepComponent, which windows made this way use to find their widgets.
#include "client/ui/qv_widget_paths.h"

namespace qvui {

// Instantiates the packaged asset at the root of the scene, keeps it across
// scene loads and puts it at `localPosition`. nullptr (logged) when the asset
// is missing.
engine::GameObject* CreateOverlay(std::string_view asset, engine::Vector3 localPosition);

// A window made as an overlay of its own from its asset, at the origin;
// nullptr (logged, nothing left behind) when the asset lacks the window component.
template <class T>
T* CreateOverlayWindow(std::string_view asset, std::string_view owner) {
  engine::GameObject* go = CreateOverlay(asset, {0, 0, 0});
  if (!go) return nullptr;
  T* window = go->GetComponent<T>();
  if (!window) {
    engine::Debug::LogError(std::string(owner) + ": its layout has no window component");
    engine::DestroyImmediate(go);
  }
  return window;
}

// Registers the component kinds the UI layouts use (the UI kit's and
// "Camera"); safe to call again.
void RegisterLayoutKinds();

}  // namespace qvui
