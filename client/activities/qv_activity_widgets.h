#pragma once
// Helpers the activity windows share: children by path (the shop's), cards'
// hidden numbers, pictures from the texture folder and the grey look.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/qv_file_utils.h"
#include "client/shop/qv_shop_widgets.h"
#include "client/core/qv_utils.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace actui {

using shopui::At;
using shopui::Gray;
using shopui::OnClick;
using shopui::SetText;
using shopui::Show;
using shopui::Shown;
using shopui::T;
using shopui::TextAt;

// The shader that greys a picture.
inline constexpr const char* kGrayShader = "QV/UI/Transparent GrayColored";

// A hidden number label ("data", "data1"); 0 when missing or not a number.
inline int IntAt(engine::GameObject* root, std::string_view path) { return QVUtils::ParseInt(TextAt(root, path)); }

inline uikit::UITexture* TextureAt(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = At(root, path);
  return go ? go->GetComponent<uikit::UITexture>() : nullptr;
}

// A picture of the texture folder at its native size; a missing file leaves
// the picture empty.
inline void LoadPicture(uikit::UITexture* texture, const std::string& name) {
  if (!texture) return;
  if (auto picture = QVFileUtils::CreateTextureFromFile(name, false)) {
    texture->mainTexture = picture->name;
    texture->MakePixelPerfect();
  } else {
    texture->mainTexture.clear();
    engine::Debug::LogWarning("activities: no picture " + name);
  }
}

inline void GrayPicture(engine::GameObject* root, std::string_view path) {
  if (uikit::UITexture* texture = TextureAt(root, path)) texture->shader = kGrayShader;
}

inline void DestroyAll(std::map<int, engine::Handle<engine::GameObject>>& objs) {
  for (auto& [key, h] : objs)
    if (h) engine::DestroyImmediate(h.Get());
  objs.clear();
}

inline void ClearChildren(engine::GameObject* parent) {
  if (!parent) return;
  for (engine::GameObject* c : std::vector<engine::GameObject*>(parent->children())) engine::DestroyImmediate(c);
}

// An active copy of `tmpl` under `parent`, named `name`; null without either.
inline engine::GameObject* AddFrom(engine::GameObject* tmpl, engine::GameObject* parent, std::string name) {
  if (!tmpl || !parent) return nullptr;
  engine::GameObject* go = engine::Instantiate(tmpl, parent);
  if (!go) return nullptr;
  go->SetActive(true);
  go->set_name(std::move(name));
  return go;
}

// Lays out the grid on `grid`, when it has one.
inline void Reposition(engine::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
}

}  // namespace actui
