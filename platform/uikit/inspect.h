#pragma once
// Looking at a widget tree from tests and failure messages.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/uikit/ui_types.h"

namespace uikit {

// The plain texts of the labels on and under the object that are active in
// the hierarchy and enabled and whose centre no clipping panel hides (as a
// tap there would be passed over), depth first.
std::vector<std::string> VisibleTexts(const engine::GameObject* root);
// The labels those texts come from, in the same order.
class UILabel;
std::vector<const UILabel*> VisibleLabels(const engine::GameObject* root);
// Whether some visible text contains `needle`.
bool ShowsText(const engine::GameObject* root, std::string_view needle);

// One line per object, indented by depth: name, "(inactive)" when inactive
// itself, then its component kinds (a label with its raw text, a disabled
// component marked "-"). Stable from run to run.
std::string DumpTree(const engine::GameObject* root);

// Objects in view at one moment. Each is held by a handle: one destroyed
// since is no longer among them, though a new object may be made at its address.
class ShownSet {
 public:
  // Whether the object was in view then and has lived since.
  bool count(const engine::GameObject* g) const;
  // False when it was held already.
  bool insert(const engine::GameObject* g);
  size_t size() const { return objects_.size(); }

 private:
  std::map<const engine::GameObject*, engine::Handle<const engine::GameObject>> objects_;
};

// The objects in view now: each object on the way up from an active widget,
// and `holders` with their ancestors (what holds windows without being one).
ShownSet ShownObjects(const std::vector<const engine::GameObject*>& holders = {});
// What came into view since `before`: for each widget shown now, its highest
// ancestor that was not in view then.
std::vector<engine::GameObject*> NewlyShown(const ShownSet& before);
// The first words a window shows: its title if it has one, else its first
// label of two letters or more (a close cross or a bare count is skipped).
std::string FirstLine(const engine::GameObject* root);
// Presses the first close or back button under `root` that takes the press;
// whether one did.
bool PressCloseButton(const engine::GameObject* root);

// Whether a tap at the object's centre reaches it or something under it:
// the touch driver's own choice (camera depth, panel depth, widget depth,
// clipping, transparency), so a blocker above it or a clip hiding it says no.
bool IsReachable(const engine::GameObject* object);
// Where a tap reaches the object: its centre, or, when something covers
// that, a point near its edges (a full-screen cover behind a panel is
// reached around the panel, as a player taps outside it); none when no
// point does.
std::optional<Vector2> ReachablePoint(const engine::GameObject* object);
// The objects on and under `roots` that a tap would reach now: active, with
// an enabled collider and an enabled touch target, and topmost at their own
// centre. In hierarchy order, each once.
std::vector<engine::GameObject*> Tappables(const std::vector<const engine::GameObject*>& roots);
// The same, with those reached only near their edges (ReachablePoint) too.
std::vector<engine::GameObject*> TappablesAnywhere(const std::vector<const engine::GameObject*>& roots);

// Taps the object's centre through the touch driver; the object that took
// the touch (not necessarily this one: a blocker may be above it).
engine::GameObject* Press(const engine::GameObject* object);

}  // namespace uikit
