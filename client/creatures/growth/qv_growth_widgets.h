#pragma once
// The popups of the growth screens, each a UI root of its own.

#include <string>

#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/log.h"

namespace growth_ui {

// A popup's own UI root from its asset, placed at `at` with scale one, with
// its component (added when the asset lacks it); nullptr (logged) without the asset.
template <class T>
T* InstantiatePopup(const char* asset, engine::Vector3 at) {
  QVCharacterGrowthKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl) {
    engine::Debug::LogError(std::string("missing popup asset \"") + asset + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl);
  if (!go) return nullptr;
  go->transform().localPosition = at;
  go->transform().localScale = engine::Vector3::one();
  auto* w = go->GetComponent<T>();
  return w ? w : go->AddComponent<T>();
}

}  // namespace growth_ui
