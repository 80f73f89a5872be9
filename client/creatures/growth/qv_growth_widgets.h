#pragma once
// Small widget helpers the growth screens share: a click binding and a
// component found by path (missing paths logged under the owner's name).

#include <functional>
#include <string>

#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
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

// A popup's own UI root from its asset, placed at `at` with scale one, with
// its component (added when the asset lacks it); nullptr (logged) without the asset.
template <class T>
T* InstantiatePopup(const char* asset, engine::Vector3 at) {
  QVCharacterGrowthKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl) {
    engine::Debug::LogError(std::string("missing popup asset \"") + asset + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl);
  if (!go) return nullptr;
  go->transform().localPosition = at;
  go->transform().localScale = engine::Vector3::one();
  auto* w = go->GetComponent<T>();
  return w ? w : go->AddComponent<T>();
}

}  // namespace growth_ui
