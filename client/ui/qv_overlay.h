#pragma once
// Shared steps of the overlay windows (dialogs, toast, waiting and lock
// screens, notices): each is a UI root of its own made from an asset on first
// use and kept across scene loads. Main thread only.

#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

// FindDeepComponent, which windows made this way use to find their widgets.
#include "client/ui/qv_widget_paths.h"

namespace qvui {

// Instantiates the packaged asset at the root of the scene, keeps it across
// scene loads and puts it at `localPosition`. nullptr (logged) when the asset
// is missing.
engine::GameObject* CreateOverlay(std::string_view asset, engine::Vector3 localPosition);

// Registers the component kinds the UI layouts use (the UI kit's and
// "Camera"); safe to call again.
void RegisterLayoutKinds();

}  // namespace qvui
