#pragma once
// Binds a tap on a map HUD button; nothing for a missing button.

#include <functional>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "client/ui/qv_widget_paths.h"

inline void QVMapHudOnTap(engine::GameObject* go, std::function<void()> fn) {
  if (go) qvui::OnClick(go, [fn = std::move(fn)](engine::GameObject*) { fn(); });
}
