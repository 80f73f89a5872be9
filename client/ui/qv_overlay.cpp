/*
 * Creates overlay objects from layout assets and registers the component kinds that such layouts
 * name. CreateOverlay registers first, then builds the object, places it and keeps it across scene
 * loads. RegisterLayoutKinds can be called again, because each kind is registered only when its
 * name is still unknown.
 */
#include "client/ui/qv_overlay.h"

#include "client/core/qv_atlas_res_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_asset.h"

#include <string>

#include "platform/engine/layout.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/tween/tween.h"
#include "platform/uikit/component_kinds.h"

namespace qvui {

engine::GameObject* CreateOverlay(std::string_view asset, engine::Vector3 localPosition) {
  // Must come before the asset is built, since its components are looked up by registered name.
  RegisterLayoutKinds();
  engine::GameObject* go = qvui::InstantiateAsset(asset, "overlay");
  if (!go) return nullptr;
  go->transform().localPosition = localPosition;
  // No scene load removes the overlay from here on, so whoever created it has to destroy it.
  engine::DontDestroyOnLoad(go);
  return go;
}

void RegisterLayoutKinds() {
  // One name stands for the whole set: if UILabel is known, the other uikit kinds are taken as
  // registered too.
  if (!engine::ComponentRegistry::IsRegistered("UILabel")) uikit::RegisterComponentKinds();
  // The atlases layouts name: loaded ones, else the package's window atlases.
  uikit::SetAtlasResolver([](std::string_view name) { return QVAtlasResMgr::SharedInstance()->GetWindowAtlas(name); });
  if (!engine::ComponentRegistry::IsRegistered("TweenAlpha")) tween::RegisterComponentKinds();
  if (!engine::ComponentRegistry::IsRegistered("Camera"))
    engine::ComponentRegistry::Register<engine::Camera>("Camera", [](engine::Camera& c, const nlohmann::json& p) {
      c.depth = engine::ReadNumber(p, "depth", c.depth);
      engine::ReadField(p, "orthographic", c.orthographic);
    });
  // The window stack's root, which the client makes once at start.
  if (!engine::ComponentRegistry::IsRegistered("QVUIWindowMgr"))
    engine::ComponentRegistry::Register<QVUIWindowMgr>("QVUIWindowMgr");
  // The reward icon template's slot, which every area's windows load.
  if (!engine::ComponentRegistry::IsRegistered("QVRegnRun")) engine::ComponentRegistry::Register<QVRegnRun>("QVRegnRun");
}

}  // namespace qvui
