/*
 * Answers what a player could see or touch in a tree of UI objects, as text or as lists of
 * objects. Texts are gathered from the visible labels; touches are judged by asking
 * TouchDriver::Raycast what is on top at a screen point and comparing that with the object in
 * question. ShownObjects and NewlyShown work as a pair: take a set, let the UI change, then ask
 * what is new against that set. The lists hold raw pointers into the live tree, so use them before
 * their objects are destroyed.
 */
#include "platform/uikit/inspect.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/type_name.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {

// A label without a panel counts as visible, since there is no panel to clip it. With one, only
// the centre is tested, so a half-clipped label counts as long as its centre shows.
std::vector<const UILabel*> VisibleLabels(const engine::GameObject* root) {
  std::vector<const UILabel*> out;
  if (!root) return out;
  for (const UILabel* label : root->GetComponentsInChildren<UILabel>()) {
    if (!label->isActiveAndEnabled()) continue;
    const UIPanel* panel = label->panel();
    if (panel && !panel->IsVisible(label->worldBounds().center())) continue;
    out.push_back(label);
  }
  return out;
}

std::vector<std::string> VisibleTexts(const engine::GameObject* root) {
  std::vector<std::string> out;
  for (const UILabel* label : VisibleLabels(root)) out.push_back(label->plainText());
  return out;
}

namespace {

// Climbs from the object that was hit up to the root, so a hit on a child counts for its parents
// too.
bool ReachesAt(const engine::GameObject* object, Vector2 point) {
  for (const engine::GameObject* g = TouchDriver::Raycast(point); g; g = g->parent())
    if (g == object) return true;
  return false;
}

std::vector<engine::GameObject*> TappablesWhere(const std::vector<const engine::GameObject*>& roots, bool anywhere) {
  std::vector<engine::GameObject*> out;
  for (const engine::GameObject* root : roots) {
    if (!root) continue;
    for (BoxCollider* c : root->GetComponentsInChildren<BoxCollider>()) {
      engine::GameObject* go = c->gameObject();
      // Roots may overlap, one lying under another, so an object already taken is skipped; this
      // also keeps an object with two colliders from being listed twice.
      if (!c->isActiveAndEnabled() || std::find(out.begin(), out.end(), go) != out.end()) continue;
      const std::vector<engine::Component*> kinds = go->components();
      const bool answers = std::any_of(kinds.begin(), kinds.end(), [](const engine::Component* k) {
        return k->isActiveAndEnabled() && dynamic_cast<const TouchTarget*>(k);
      });
      if (!answers) continue;
      // Asks for the object itself, unlike IsReachable: with `anywhere` false, a button whose
      // centre is covered by its own tappable child is left out.
      if (anywhere ? ReachablePoint(go).has_value() : TouchDriver::Raycast(TouchDriver::ScreenPointOf(go)) == go)
        out.push_back(go);
    }
  }
  return out;
}

}  // namespace

bool IsReachable(const engine::GameObject* object) {
  return object && object->activeInHierarchy() && ReachesAt(object, TouchDriver::ScreenPointOf(object));
}

std::optional<Vector2> ReachablePoint(const engine::GameObject* object) {
  if (!object || !object->activeInHierarchy()) return std::nullopt;
  // The centre first, then in from each corner and each edge's middle.
  static constexpr Vector2 kAt[] = {{0.5f, 0.5f},   {0.03f, 0.03f}, {0.97f, 0.03f}, {0.03f, 0.97f}, {0.97f, 0.97f},
                                    {0.5f, 0.03f},  {0.5f, 0.97f},  {0.03f, 0.5f},  {0.97f, 0.5f}};
  for (Vector2 fraction : kAt) {
    const Vector2 point = TouchDriver::ScreenPointAt(object, fraction);
    if (TouchDriver::Raycast(point) == object) return point;
  }
  return std::nullopt;
}

std::vector<engine::GameObject*> Tappables(const std::vector<const engine::GameObject*>& roots) {
  return TappablesWhere(roots, false);
}

std::vector<engine::GameObject*> TappablesAnywhere(const std::vector<const engine::GameObject*>& roots) {
  return TappablesWhere(roots, true);
}

bool ShowsText(const engine::GameObject* root, std::string_view needle) {
  for (const std::string& text : VisibleTexts(root))
    if (text.find(needle) != std::string::npos) return true;
  return false;
}

namespace {
// A child named Title with a disabled collider and a label reading Hi gives two spaces and then:
// Title [-BoxCollider, UILabel "Hi"].
void Dump(const engine::GameObject* go, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += go->name();
  if (!go->activeSelf()) out += " (inactive)";
  std::string kinds;
  for (const engine::Component* c : go->components()) {
    std::string kind = engine::TypeName(typeid(*c));
    if (kind.starts_with("uikit::")) kind.erase(0, 7);
    if (!kinds.empty()) kinds += ", ";
    if (!c->enabled()) kinds += "-";
    kinds += kind;
    if (const auto* label = dynamic_cast<const UILabel*>(c)) kinds += " \"" + label->text() + "\"";
  }
  if (!kinds.empty()) out += " [" + kinds + "]";
  out += '\n';
  for (const engine::GameObject* child : go->children()) Dump(child, depth + 1, out);
}
}  // namespace

std::string DumpTree(const engine::GameObject* root) {
  std::string out;
  if (root) Dump(root, 0, out);
  return out;
}

bool ShownSet::count(const engine::GameObject* g) const {
  auto it = objects_.find(g);
  return it != objects_.end() && it->second.Get() == g;
}

bool ShownSet::insert(const engine::GameObject* g) { return objects_.try_emplace(g, g).second; }

// A climb stops at the first object already held: the climb that put it in went on to the root or
// met a held object in turn, so its ancestors are in the set as well.
ShownSet ShownObjects(const std::vector<const engine::GameObject*>& holders) {
  ShownSet out;
  for (const engine::GameObject* h : holders)
    for (const engine::GameObject* g = h; g && out.insert(g); g = g->parent()) {
    }
  for (const UIWidget* w : engine::FindObjectsOfType<UIWidget>())
    for (const engine::GameObject* g = w->gameObject(); g && out.insert(g); g = g->parent()) {
    }
  return out;
}

// With a canvas in `before` and a new window on it holding ten widgets, each widget climbs to the
// window and stops there, as the canvas was known; the window is listed once.
std::vector<engine::GameObject*> NewlyShown(const ShownSet& before) {
  std::vector<engine::GameObject*> roots;
  for (UIWidget* w : engine::FindObjectsOfType<UIWidget>()) {
    engine::GameObject* g = w->gameObject();
    if (before.count(g)) continue;
    while (g->parent() && !before.count(g->parent())) g = g->parent();
    if (std::find(roots.begin(), roots.end(), g) == roots.end()) roots.push_back(g);
  }
  return roots;
}

namespace {
std::string Lower(std::string s) {
  // Taking the byte as unsigned char keeps values from 0x80 up from turning negative, for which
  // tolower is undefined.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

std::string FirstLine(const engine::GameObject* root) {
  std::string first;
  if (!root) return first;
  for (const UILabel* label : root->GetComponentsInChildren<UILabel>()) {
    std::string text = label->plainText();
    std::replace(text.begin(), text.end(), '\n', ' ');
    // Bytes from 0x80 up count as letters, so UTF-8 text in other scripts passes. "12/30" has no
    // letters and is skipped; "OK" has two and is kept.
    const auto letters = std::count_if(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
    if (letters < 2) continue;
    if (text.size() > 70) text = text.substr(0, 67) + "...";
    if (Lower(label->gameObject()->name()).find("title") != std::string::npos) return text;
    if (first.empty()) first = text;
  }
  return first;
}

// The whole tree is searched for "close" before "back" is tried. The first match that is on top at
// its centre ends the search, and the result says whether it took the press itself.
bool PressCloseButton(const engine::GameObject* root) {
  if (!root || !root->activeInHierarchy()) return false;
  // A close button first, then a back button (a background is neither).
  for (const bool close : {true, false})
    for (const UIWidget* w : root->GetComponentsInChildren<UIWidget>()) {
      const std::string name = Lower(w->gameObject()->name());
      const bool named = close ? name.find("close") != std::string::npos
                               : name.find("back") != std::string::npos && name.find("background") == std::string::npos;
      // Only a button the touch reaches: a press elsewhere would tap what covers it.
      const engine::GameObject* go = w->gameObject();
      if (named && go->activeInHierarchy() && TouchDriver::Raycast(TouchDriver::ScreenPointOf(go)) == go)
        return TouchDriver::Press(go) == go;
    }
  return false;
}

engine::GameObject* Press(const engine::GameObject* object) { return TouchDriver::Press(object); }

}  // namespace uikit
