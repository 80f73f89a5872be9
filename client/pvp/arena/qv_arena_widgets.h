#pragma once
// Small widget helpers shared by the arena's windows.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "client/core/qv_sound_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace arena::ui {

using qvui::At;
using qvui::DestroyAll;
using qvui::LabelAt;
using qvui::OnClick;
using qvui::SetText;
using qvui::Show;
using qvui::T;
using qvui::TextAt;

inline uikit::UISprite* SpriteAt(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = At(root, path);
  return go ? go->GetComponent<uikit::UISprite>() : nullptr;
}
// Clicks with the default click sound.
inline void OnClickSound(engine::GameObject* go, std::function<void(engine::GameObject*)> fn) {
  OnClick(go, [fn = std::move(fn)](engine::GameObject* g) {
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
