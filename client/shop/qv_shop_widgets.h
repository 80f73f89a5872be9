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
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace shopui {

inline std::string T(std::string_view key) { return uikit::Localization::Get(key); }

inline engine::GameObject* At(engine::GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  return path.empty() ? root : root->Find(path);
}

inline uikit::UILabel* LabelAt(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = At(root, path);
  return go ? go->GetComponent<uikit::UILabel>() : nullptr;
}

inline void SetText(engine::GameObject* root, std::string_view path, std::string text) {
  if (uikit::UILabel* l = LabelAt(root, path)) l->set_text(std::move(text));
}

inline std::string TextAt(engine::GameObject* root, std::string_view path) {
  uikit::UILabel* l = LabelAt(root, path);
  return l ? l->text() : std::string();
}

inline void Show(engine::GameObject* root, std::string_view path, bool on) {
  if (engine::GameObject* go = At(root, path)) go->SetActive(on);
}

inline bool Shown(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = At(root, path);
  return go && go->activeSelf();
}

inline void OnClick(engine::GameObject* go, std::function<void(engine::GameObject*)> fn) {
  if (auto* l = uikit::UIEventListener::Get(go)) l->onClick = std::move(fn);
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

inline void DestroyAll(std::map<int, engine::Handle<engine::GameObject>>& objs) {
  for (auto& [k, h] : objs)
    if (h) engine::DestroyImmediate(h.Get());
  objs.clear();
}

}  // namespace shopui
