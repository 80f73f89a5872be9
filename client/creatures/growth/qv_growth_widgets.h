#pragma once
// Small widget helpers the growth screens share: a click binding and a
// component found by path (missing paths logged under the owner's name).

#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/touch.h"

namespace growth_ui {

inline void OnClick(engine::GameObject* go, std::function<void()> fn) {
  if (go) uikit::UIEventListener::Get(go)->onClick = [fn = std::move(fn)](engine::GameObject*) { fn(); };
}

// The object at `path`; nullptr (with a warning naming `owner`) when the layout lacks it.
inline engine::GameObject* Child(engine::GameObject* root, const char* path, const char* owner) {
  engine::GameObject* go = root->Find(path);
  if (!go && owner) engine::Debug::LogWarning(std::string(owner) + ": its layout has no \"" + path + "\"");
  return go;
}

template <class T>
engine::Handle<T> Comp(engine::GameObject* root, const char* path, const char* owner = nullptr) {
  engine::GameObject* go = Child(root, path, owner);
  return go ? engine::Handle<T>(go->GetComponent<T>()) : engine::Handle<T>();
}

}  // namespace growth_ui
