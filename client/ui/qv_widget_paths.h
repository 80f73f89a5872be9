#pragma once
// Children of a window found by path: their labels, shown flags and clicks,
// and the localised text of a key. A missing child does nothing.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace qvui {

inline std::string T(std::string_view key) { return uikit::Localization::Get(key); }

inline engine::GameObject* At(engine::GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  return path.empty() ? root : root->Find(path);
}

// A child's component by path, held weakly; empty when either is missing.
template <class T>
engine::Handle<T> Part(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  return engine::Handle<T>(go ? go->GetComponent<T>() : nullptr);
}

inline uikit::UILabel* LabelAt(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = At(root, path);
  return go ? go->GetComponent<uikit::UILabel>() : nullptr;
}

inline void SetText(engine::GameObject* root, std::string_view path, std::string text) {
  if (uikit::UILabel* l = LabelAt(root, path)) l->set_text(std::move(text));
}

inline std::string TextAt(engine::GameObject* root, std::string_view path) {
  uikit::UILabel* l = LabelAt(root, path);
  return l ? l->text() : std::string();
}

inline void Show(engine::GameObject* root, std::string_view path, bool on) {
  if (engine::GameObject* go = At(root, path)) go->SetActive(on);
}

inline void OnClick(engine::GameObject* go, std::function<void(engine::GameObject*)> fn) {
  if (auto* l = go ? uikit::UIEventListener::Get(go) : nullptr) l->onClick = std::move(fn);
}

inline void DestroyAll(std::map<int, engine::Handle<engine::GameObject>>& objs) {
  for (auto& [k, h] : objs)
    if (h) engine::DestroyImmediate(h.Get());
  objs.clear();
}

}  // namespace qvui
