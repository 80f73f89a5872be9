#pragma once
// Small helpers the battle screen's components share: finding their widgets
// by path below their object, the HP bar colours, and text the server sends
// made safe for markup labels. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/ui/qv_overlay.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

namespace battle_ui {

// The component on the object at `path` below `root`; nullptr when either
// is missing.
template <class T>
T* FindIn(const engine::GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  engine::GameObject* go = root->Find(std::string(path));
  return go ? go->GetComponent<T>() : nullptr;
}

inline engine::GameObject* ChildAt(const engine::GameObject* root, std::string_view path) {
  return root ? root->Find(std::string(path)) : nullptr;
}

void SetActive(engine::GameObject* go, bool on);
void SetText(uikit::UILabel* label, std::string text);
void SetSprite(uikit::UISprite* sprite, std::string name);

// The bar's value and its colour: green from 0.45, red below 0.15, yellow
// in between.
void SetHpSlider(uikit::UIProgressBar* slider, float fraction);
const char* HpSpriteName(float fraction);

// A creature's name for a markup label: shown exactly as given.
std::string SafeName(std::string_view name);

// "{0}/{1}" of two counts.
std::string Fraction(std::int64_t current, std::int64_t maximum);

// A battle window made as an overlay of its own from its asset; nullptr
// (logged, nothing left behind) when the asset lacks the window component.
template <class T>
T* CreateOverlayWindow(const char* asset, const char* owner) {
  engine::GameObject* go = qvui::CreateOverlay(asset, {0, 0, 0});
  if (!go) return nullptr;
  T* window = go->GetComponent<T>();
  if (!window) {
    engine::Debug::LogError(std::string(owner) + ": its layout has no window component");
    engine::DestroyImmediate(go);
  }
  return window;
}

}  // namespace battle_ui
