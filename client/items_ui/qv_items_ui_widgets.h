#pragma once
// Small widget helpers the item windows share.

#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace items_ui {

// The label at a path under root, or an empty handle.
inline engine::Handle<uikit::UILabel> LabelAt(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  return go ? engine::Handle<uikit::UILabel>(go->GetComponent<uikit::UILabel>()) : engine::Handle<uikit::UILabel>();
}

inline void SetText(const engine::Handle<uikit::UILabel>& label, const std::string& text) {
  if (label) label->set_text(text);
}

// Binds a tap on the object (none: nothing).
inline void OnClick(engine::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  if (auto* l = uikit::UIEventListener::Get(go)) l->onClick = [fn = std::move(fn)](engine::GameObject*) { fn(); };
}

}  // namespace items_ui
