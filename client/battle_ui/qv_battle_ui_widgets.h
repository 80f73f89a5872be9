#pragma once
// What the battle screen's components share beside the ui kit: the HP bar
// colours, text the server sends made safe for markup labels, and windows
// made as overlays. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/ui/qv_overlay.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

namespace battle_ui {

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
