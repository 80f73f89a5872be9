#pragma once
// Making windows and panels from their packaged assets: the load, the log
// line for a missing asset and the copy, in one place. Main thread only.

#include <string>
#include <string_view>

#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace qvui {

// A copy of the packaged asset under `parent` (the scene root when null);
// nullptr when the asset is missing, logged as `owner`: missing asset "…".
engine::GameObject* InstantiateAsset(std::string_view asset, std::string_view owner,
                                     engine::GameObject* parent = nullptr);

// As InstantiateAsset, at the parent's origin and unit scale.
engine::GameObject* InstantiateUnder(std::string_view asset, std::string_view owner, engine::GameObject* parent);

// A copy of the packaged asset placed under `parent` as the UI system places
// its copies (the parent's origin, the asset's own scale), named `name`;
// nullptr (logged as InstantiateAsset does) when the asset is missing.
engine::GameObject* PlaceAsset(std::string_view asset, std::string_view owner, engine::GameObject* parent,
                               std::string name);

// A popup's own UI root from its asset, put at `at` with scale one, with its
// component T (added when the asset lacks it); nullptr (logged) without the asset.
template <class T>
T* InstantiatePopup(std::string_view asset, engine::Vector3 at, std::string_view owner) {
  engine::GameObject* go = InstantiateAsset(asset, owner);
  if (!go) return nullptr;
  go->transform().localPosition = at;
  go->transform().localScale = engine::Vector3::one();
  T* w = go->GetComponent<T>();
  return w ? w : go->AddComponent<T>();
}

// A window of the window stack made from its asset: the asset's own T or a
// new one, pushed under `windowId`. nullptr (logged) when the asset is
// missing or the stack refuses it; nothing is left behind then.
template <class T>
T* OpenStackWindow(std::string_view asset, int windowId, std::string_view owner) {
  engine::GameObject* go = InstantiateAsset(asset, owner);
  if (!go) return nullptr;
  T* wnd = go->GetComponent<T>();
  if (!wnd) wnd = go->AddComponent<T>();
  if (!QVUIWindowMgr::CreateWindow(windowId, go)) {
    engine::Debug::LogWarning(std::string(owner) + ": the window stack refused window " + std::to_string(windowId));
    engine::DestroyImmediate(go);
    return nullptr;
  }
  return wnd;
}

template <class T>
T* OpenStackWindow(std::string_view asset, QVWindowID windowId, std::string_view owner) {
  return OpenStackWindow<T>(asset, static_cast<int>(windowId), owner);
}

}  // namespace qvui
