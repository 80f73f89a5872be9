#pragma once
// Small widget helpers the item windows share.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/ui/qv_ui_item_slot.h"

#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace items_ui {

// The label at a path under root, or an empty handle.
inline engine::Handle<uikit::UILabel> LabelAt(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  return go ? engine::Handle<uikit::UILabel>(go->GetComponent<uikit::UILabel>()) : engine::Handle<uikit::UILabel>();
}

// The component of a kind on the object at a path under root, or an empty handle.
template <class T>
engine::Handle<T> ComponentAt(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  return go ? engine::Handle<T>(go->GetComponent<T>()) : engine::Handle<T>();
}

inline void SetText(const engine::Handle<uikit::UILabel>& label, const std::string& text) {
  if (label) label->set_text(text);
}

inline void SetShown(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

// Binds a tap on the object (none: nothing).
inline void OnClick(engine::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  if (auto* l = uikit::UIEventListener::Get(go)) l->onClick = [fn = std::move(fn)](engine::GameObject*) { fn(); };
}

// Instantiates a packaged template under the parent at local position zero
// and unit scale; nullptr (logged) when the template is missing.
engine::GameObject* InstantiateUnder(const char* asset, engine::GameObject* parent);

// Slot data for an item id: `held` when given, else the backpack's record,
// else a record of 0; nullptr (logged) for an id without a catalogue record.
std::shared_ptr<QVUIItemBaseItem> ItemDataOf(int32_t itemId, std::shared_ptr<protocol::ItemMsg> held = nullptr);

// The layout kinds of the item windows' own components.
void RegisterKinds();

}  // namespace items_ui
