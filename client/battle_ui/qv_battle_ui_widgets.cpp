#include "client/battle_ui/qv_battle_ui_widgets.h"

#include "platform/uikit/markup.h"
#include "platform/uikit/text_format.h"

namespace battle_ui {

const char* HpSpriteName(float fraction) {
  if (fraction >= 0.45f) return "hp_bar_green";
  if (fraction < 0.15f) return "hp_bar_red";
  return "hp_bar_yellow";
}

void SetHpSlider(uikit::UIProgressBar* slider, float fraction) {
  if (!slider) return;
  slider->set_value(fraction);
  if (auto* sprite = dynamic_cast<uikit::UISprite*>(slider->foregroundWidget.Get()))
    sprite->set_spriteName(HpSpriteName(fraction));
}

std::string SafeName(std::string_view name) { return uikit::EscapeMarkup(name); }

std::string Fraction(std::int64_t current, std::int64_t maximum) { return uikit::Format("{0}/{1}", current, maximum); }

}  // namespace battle_ui
