#pragma once
// Small helpers the PvE windows share: finding widgets by path, binding a
// click, copying a template child, and the drop icons of a level or chest.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"

namespace qvpve {

engine::GameObject* Child(engine::GameObject* root, const char* path, const char* owner);
template <class T>
engine::Handle<T> At(engine::GameObject* root, const char* path, const char* owner) {
  engine::GameObject* go = Child(root, path, owner);
  return go ? engine::Handle<T>(go->GetComponent<T>()) : engine::Handle<T>();
}
void OnClick(engine::GameObject* go, std::function<void()> action);
// A copy of the template under the parent at local zero, scale one, active.
engine::GameObject* CopyUnder(engine::GameObject* tpl, engine::GameObject* parent, const std::string& name);
void DestroyAll(std::vector<engine::Handle<engine::GameObject>>& objects);
void SetLabel(engine::GameObject* root, const char* path, const std::string& text);
// Reward icons of a drop table under the grid: amount label hidden, the
// name label "x{amount}" in the item's quality colour. Gold, experience and
// the hidden ids report their amounts to `special` instead when it is set.
std::vector<engine::Handle<engine::GameObject>> AddDropIcons(
    std::int32_t dropId, uikit::UIGrid* grid,
    const std::function<bool(std::int32_t itemId, std::int32_t amount, engine::GameObject* icon)>& special = {});
void ShowPopup(const std::string& text);

}  // namespace qvpve
