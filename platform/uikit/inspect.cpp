#include "platform/uikit/inspect.h"

#include "platform/engine/type_name.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {

std::vector<std::string> VisibleTexts(const engine::GameObject* root) {
  std::vector<std::string> out;
  if (!root) return out;
  for (const UILabel* label : root->GetComponentsInChildren<UILabel>())
    if (label->isActiveAndEnabled()) out.push_back(label->plainText());
  return out;
}

bool ShowsText(const engine::GameObject* root, std::string_view needle) {
  for (const std::string& text : VisibleTexts(root))
    if (text.find(needle) != std::string::npos) return true;
  return false;
}

namespace {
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

engine::GameObject* Press(const engine::GameObject* object) { return TouchDriver::Press(object); }

}  // namespace uikit
