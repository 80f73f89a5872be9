/*
 * Sets a health bar's fill and swaps its foreground sprite to the colour that matches the
 * fraction.
 */
#include "client/battle_ui/qv_battle_ui_widgets.h"

#include "platform/uikit/ui_widget.h"

namespace battle_ui {

const char* HpSpriteName(float fraction) {
  if (fraction >= 0.45f) return "hp_bar_green";
  if (fraction < 0.15f) return "hp_bar_red";
  return "hp_bar_yellow";
}

void SetHpSlider(uikit::UIProgressBar* slider, float fraction) {
  if (!slider) return;
  slider->set_value(fraction);
  // A foreground that is not a sprite keeps its look; the value is still set.
  if (auto* sprite = dynamic_cast<uikit::UISprite*>(slider->foregroundWidget.Get()))
    sprite->set_spriteName(HpSpriteName(fraction));
}

}  // namespace battle_ui
