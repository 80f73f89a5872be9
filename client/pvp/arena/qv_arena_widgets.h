#pragma once
// The arena windows' own widget steps, on the ui kit: clicks with the click
// sound and player icons.

#include <functional>
#include <string>
#include <utility>

#include "client/core/qv_sound_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

namespace arena::ui {

// Clicks with the default click sound.
inline void OnClickSound(engine::GameObject* go, std::function<void(engine::GameObject*)> fn) {
  qvui::OnClick(go, [fn = std::move(fn)](engine::GameObject* g) {
    QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_BUTTON_CLICK);
    fn(g);
  });
}
// A player icon sprite: "0" stands for none and shows the first icon.
inline void SetIcon(uikit::UISprite* sprite, const std::string& iconUrl) {
  if (!sprite) return;
  sprite->set_spriteName(iconUrl == "0" ? "1" : iconUrl);
  sprite->MakePixelPerfect();
}

}  // namespace arena::ui
