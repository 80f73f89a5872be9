#pragma once
// The HP bar colours the battle screen's components share. Main thread only.

#include "platform/uikit/ui_controls.h"

namespace battle_ui {

// The bar's value and its colour: green from 0.45, red below 0.15, yellow
// in between.
void SetHpSlider(uikit::UIProgressBar* slider, float fraction);
const char* HpSpriteName(float fraction);

}  // namespace battle_ui
