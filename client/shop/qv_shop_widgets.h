#pragma once
// Small helpers the shop windows share: labels, shown flags and clicks of
// children found by path, and the money text of an amount.

#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "client/core/qv_file_utils.h"
#include "client/core/qv_string_utils.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace shopui {

using qvui::At;
using qvui::LabelAt;
using qvui::OnClick;
using qvui::SetText;
using qvui::Show;
using qvui::T;
using qvui::TextAt;

inline bool Shown(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = At(root, path);
  return go && go->activeSelf();
}

inline void Gray(engine::GameObject* root, std::string_view path) {
  if (engine::GameObject* go = At(root, path))
    if (auto* s = go->GetComponent<uikit::UISprite>()) s->SetGray();
}

// An amount in its shortest decimal form ("20", "4.99").
inline std::string Decimal(double value) { return fmt::format("{}", value); }
inline std::string Money(int cents) { return Decimal(QVStringUtils::GetRealCurrencyVal(cents)); }
inline std::string Money(double amount) { return Decimal(QVStringUtils::GetRealCurrencyVal(amount)); }

// A picture by plain file name into a texture at its native size (logged when missing).
inline void LoadPicture(uikit::UITexture* texture, const std::string& name) {
  if (!texture) return;
  if (auto picture = QVFileUtils::CreateTextureFromFile(name, false)) {
    texture->mainTexture = picture->name;
    texture->MakePixelPerfect();
  } else {
    engine::Debug::LogWarning("shop: no picture " + name);
  }
}

using qvui::DestroyAll;

}  // namespace shopui
