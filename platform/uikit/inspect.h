#pragma once
// Looking at a widget tree from tests and failure messages.

#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace uikit {

// The plain texts of the labels on and under the object that are active in
// the hierarchy and enabled, depth first.
std::vector<std::string> VisibleTexts(const engine::GameObject* root);
// Whether some visible text contains `needle`.
bool ShowsText(const engine::GameObject* root, std::string_view needle);

// One line per object, indented by depth: name, "(inactive)" when inactive
// itself, then its component kinds (a label with its raw text, a disabled
// component marked "-"). Stable from run to run.
std::string DumpTree(const engine::GameObject* root);

// Taps the object's centre through the touch driver; the object that took
// the touch (not necessarily this one: a blocker may be above it).
engine::GameObject* Press(const engine::GameObject* object);

}  // namespace uikit
