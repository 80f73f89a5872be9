#pragma once
// Binds a tap on a map HUD button; nothing for a missing button.

#include <functional>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"

inline void QVMapHudOnTap(engine::GameObject* go, std::function<void()> fn) {
  if (go) uikit::UIEventListener::Get(go)->onClick = [fn = std::move(fn)](engine::GameObject*) { fn(); };
}
