#pragma once
// Registers the kit's component kinds with the engine's component registry
// under their class names ("UILabel", "BoxCollider", ...), so layouts can make
// them with initial values. Common keys: "enabled"; widgets also "depth",
// "width", "height", "color" ("rrggbb", "rrggbbaa" or [r, g, b, a] in 0..1)
// and "alpha". See component_kinds.cpp for each kind's own keys.

#include <functional>
#include <string_view>

#include "platform/uikit/ui_atlas.h"

namespace uikit {

// Safe to call again (kinds are replaced).
void RegisterComponentKinds();

// How a layout's "atlas" name is found. The default looks among the loaded
// atlases (inactive ones too) for one whose object has that name.
using AtlasResolver = std::function<UIAtlas*(std::string_view name)>;
void SetAtlasResolver(AtlasResolver resolver);

}  // namespace uikit
