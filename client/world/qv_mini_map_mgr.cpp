/*
 * Runs the small map on the main screen: its picture, its buttons, its indoor look and a marker
 * per walker. Awake picks the look from the area type, and in hunting and champion areas hides the
 * map's parent and sets m_hidden, which keeps OnEnable from listening and the buttons from acting.
 * When the scene map has loaded, OnMapLoadFinished measures it from its corner objects and sets
 * the size, scales and home point, which QVMapWindow reads in turn. Role events then add and
 * remove markers in m_MapItemDict.
 */
#include "client/world/qv_mini_map_mgr.h"

#include <cmath>

#include "client/app/qv_app_manager.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_pve_screens.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_map_hud_tap.h"
#include "client/world/qv_map_markers.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

namespace {

using Area = QVSceneDataMgr;

// A missing path or a missing collider both give null, which Enable ignores. The root must exist.
uikit::BoxCollider* ColliderAt(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root->Find(path);
  return go ? go->GetComponent<uikit::BoxCollider>() : nullptr;
}
void Enable(uikit::BoxCollider* c, bool on) {
  if (c) c->set_enabled(on);
}
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void QVMiniMapMgr::Awake() {
  engine::GameObject* go = gameObject();
  backCityBtn = go->Find("BackCityBtn");
  npcListBtn = go->Find("NpcListBtn");
  mapCollider = ColliderAt(go, "MapCollider");
  bgCollider = ColliderAt(go, "BgCollider");
  nullAreaBg = go->Find("NullAreaBg");

  if (engine::GameObject* machine = qvui::InstantiateAsset(kMachineButtonAsset, "QVMiniMapMgr", go)) {
    machine->transform().localPosition = {-157, 46, 0};
    machine->transform().localScale = {0.8f, 0.8f, 1};
    machine->SetActive(true);
    m_machineBtn = machine;
  }
  // Comes after the machine button has been made and switched on, so that this hiding has the last
  // word.
  if (QVAppManager::IsApCheck()) {
    Show(m_machineBtn.Get(), false);
    Show(npcListBtn, false);
    Show(backCityBtn, false);
  }
  Instance = this;
  Enable(bgCollider, false);

  if (engine::GameObject* pic = go->Find("Scroll View/AreaMapOverallView")) m_MiniMap = pic->GetComponent<uikit::UIWidget>();
  if (!m_MiniMap) engine::Debug::LogWarning("QVMiniMapMgr: no picture widget \"Scroll View/AreaMapOverallView\"");
  // Needs m_MiniMap from the step above, and its result is used by the area cases below to choose
  // between picture and placeholder.
  m_hasPicture = LoadAreaPicture(true);
  if (!m_hasPicture) Show(nullAreaBg, true);

  const std::int32_t scene = QVSceneDataMgr::SharedInstance()->currentSceneId();
  switch (QVSceneDataMgr::GetAreaType(scene)) {
    case QVSceneDataMgr::SceneType_Town: {
      const bool inside = QVSceneDataMgr::m_BuildingCategory == QVSceneDataMgr::BuildingCategory::VxCenter;
      Enable(mapCollider, !inside);
      Enable(bgCollider, inside);
      // With a picture, the placeholder covers it only indoors. Without one, it was already shown
      // above and stays on.
      if (m_hasPicture) Show(nullAreaBg, inside);
      break;
    }
    case QVSceneDataMgr::SceneType_Hunting:
    case QVSceneDataMgr::SceneType_Champion:
      // Returning here skips the home point and the tap hooks, so the hidden map sets up nothing
      // further.
      Show(go->parent(), false);
      m_hidden = true;
      return;
    case QVSceneDataMgr::SceneType_Sociaty:
      SetInsideLook(true);
      break;
    default:
      break;
  }
  // Made before any scene size is known; OnMapLoadFinished moves it to the middle of the map.
  m_HomePos = engine::GameObject::Create("BasePoint");
  QVMapHudOnTap(backCityBtn, [this] { OnBackCity(); });
  QVMapHudOnTap(npcListBtn, [this] { OnNpcList(); });
  QVMapHudOnTap(m_machineBtn.Get(), [this] { OnMachine(); });
}

void QVMiniMapMgr::OnEnable() {
  // m_hidden is settled in Awake, so a hidden map does not subscribe even if it is enabled again.
  if (!m_hidden) Listen(true);
}
void QVMiniMapMgr::OnDisable() { Listen(false); }

void QVMiniMapMgr::OnDestroy() {
  m_MapItemDict.clear();
  // Only this object's own registration is withdrawn; an Instance set since by another mini map
  // stays.
  if (Instance == this) Instance = nullptr;
}

// Adds or removes the same four subscriptions. Owner and type arguments must agree between both
// halves, so a new event has to be entered in each.
void QVMiniMapMgr::Listen(bool on) {
  using events::Messenger;
  if (!on) {
    Messenger::RemoveListener<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, this);
    Messenger::RemoveListener<QVSceneDataMgr::BuildingCategory, bool>(QVMacro::SCENE_ENTER_ROOM, this);
    Messenger::RemoveListener<engine::Transform*, QVSceneDataMgr::TargetType>(QVMacro::CST_ROLE_CREATE, this);
    Messenger::RemoveListener<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, this);
    return;
  }
  Messenger::AddListener<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, this,
                                      [this](const std::string& name) { OnMapLoadFinished(name); });
  Messenger::AddListener<QVSceneDataMgr::BuildingCategory, bool>(
      QVMacro::SCENE_ENTER_ROOM, this,
      [this](QVSceneDataMgr::BuildingCategory c, bool entering) { OnEnterRoom(c, entering); });
  Messenger::AddListener<engine::Transform*, QVSceneDataMgr::TargetType>(
      QVMacro::CST_ROLE_CREATE, this,
      [this](engine::Transform* t, QVSceneDataMgr::TargetType k) { OnRoleCreate(t, k); });
  Messenger::AddListener<engine::Transform*, std::int32_t>(
      QVMacro::CST_ROLE_DESTROY, this, [this](engine::Transform* t, std::int32_t id) { OnRoleDestroy(t, id); });
}

bool QVMiniMapMgr::LoadAreaPicture(bool apply) {
  const std::string name = std::to_string(QVSceneDataMgr::SharedInstance()->currentSceneId()) + ".jpg";
  auto picture = QVFileUtils::CreateTextureFromFile(name, false);
  // The cast gives null both when the widget is missing and when it is not a texture, and either
  // counts as having no picture.
  auto* texture = dynamic_cast<uikit::UITexture*>(m_MiniMap);
  if (!picture || !texture) return false;
  // With apply false this only reports whether a picture can be had and leaves the texture as it
  // is.
  if (apply) {
    texture->width = picture->width;
    texture->height = picture->height;
    picture->ShowOn(*texture);
  }
  return true;
}

void QVMiniMapMgr::SetInsideLook(bool inside) {
  // Exactly one of the two colliders is on at a time. Outdoors the placeholder still shows if the
  // area has no picture.
  Enable(mapCollider, !inside);
  Enable(bgCollider, inside);
  Show(nullAreaBg, inside || !m_hasPicture);
}

void QVMiniMapMgr::OnMapLoadFinished(const std::string&) {
  auto corner = [](const char* name) -> engine::GameObject* {
    engine::GameObject* go = engine::GameObject::FindInScene(name);
    // A corner object that is inactive in the scene counts as missing.
    return go && go->activeInHierarchy() ? go : nullptr;
  };
  engine::GameObject* bl = corner("bottomLeft");
  engine::GameObject* br = corner("bottomRight");
  engine::GameObject* tl = corner("topLeft");
  if (!bl || !br || !tl) {
    engine::Debug::LogWarning("QVMiniMapMgr: the map has no corner markers; its size stays as it was");
    return;
  }
  const engine::Vector3 a = bl->transform().position(), b = br->transform().position(), c = tl->transform().position();
  // Width runs along x from bottom left to bottom right, height along z from bottom left to top
  // left. Corners at (-60, -40), (100, -40) and (-60, 80) give 160 by 120, with the home point at
  // (20, 0, 20).
  m_SceneWidth = std::fabs(b.x - a.x);
  m_SceneHeight = std::fabs(c.z - a.z);
  // A zero side would divide by zero, so the earlier scales are kept then. A picture 320 wide over
  // 160 units gives 2 pixels per unit.
  if (m_MiniMap && m_SceneWidth > 0 && m_SceneHeight > 0) {
    m_ScaleX = static_cast<float>(m_MiniMap->width) / m_SceneWidth;
    m_ScaleY = static_cast<float>(m_MiniMap->height) / m_SceneHeight;
  }
  if (engine::GameObject* home = m_HomePos.Get()) home->transform().SetPosition({(a.x + b.x) / 2, 0, (a.z + c.z) / 2});
}

// A marker counts only while its walker lives: a walker removed without its
// destroy event leaves an entry whose address a new walker may get again.
engine::GameObject* QVMiniMapMgr::MarkerOf(const engine::Transform* target) const {
  auto it = m_MapItemDict.find(target);
  engine::GameObject* marker = it == m_MapItemDict.end() ? nullptr : it->second.Get();
  auto* follow = marker ? marker->GetComponent<QVPlayerOnAreaMap>() : nullptr;
  return follow && follow->Target.Get() ? marker : nullptr;
}

void QVMiniMapMgr::OnRoleCreate(engine::Transform* target, QVSceneDataMgr::TargetType kind) {
  if (!target || !m_MiniMap || MarkerOf(target)) return;
  // MarkerOf returned nothing, yet an entry may remain from a walker that is gone. Its marker is
  // destroyed first, since overwriting the entry would leave that marker on the map with no record
  // of it.
  if (auto stale = m_MapItemDict.find(target); stale != m_MapItemDict.end()) {
    if (engine::GameObject* old = stale->second.Get()) engine::Destroy(old);
    m_MapItemDict.erase(stale);
  }
  // The template is looked up at the first walker and kept for later ones.
  if (!mapItemGo) mapItemGo = m_MiniMap->gameObject()->FindChild("MapItem");
  if (!mapItemGo) {
    engine::Debug::LogWarning("QVMiniMapMgr: no marker template \"MapItem\"");
    return;
  }
  m_MapItemDict[target] = QVMakeMapMarker(mapItemGo, m_MiniMap->gameObject(), target, kind, true);
}

void QVMiniMapMgr::OnRoleDestroy(engine::Transform* target, std::int32_t) {
  auto it = m_MapItemDict.find(target);
  if (it == m_MapItemDict.end()) return;
  engine::GameObject* marker = it->second.Get();
  // The marker pointer is taken before the entry is erased and destroyed after, so the dictionary
  // does not list an object that is on its way out.
  m_MapItemDict.erase(it);
  if (marker) engine::Destroy(marker);
}

void QVMiniMapMgr::OnEnterRoom(QVSceneDataMgr::BuildingCategory, bool entering) {
  if (entering) {
    Enable(mapCollider, false);
    Enable(bgCollider, true);
    Show(nullAreaBg, true);
    return;
  }
  // Back outside, the picture is only checked for and not applied again, then decides whether the
  // placeholder stays.
  m_hasPicture = LoadAreaPicture(false);
  Enable(mapCollider, true);
  Enable(bgCollider, false);
  Show(nullAreaBg, !m_hasPicture);
}

void QVMiniMapMgr::EnableOrDisableItem(engine::Transform* target, bool show) {
  // Only visibility changes. The entry remains, so a hidden walker still counts as having a marker
  // and is not given a second one.
  if (engine::GameObject* m = MarkerOf(target)) m->SetActive(show);
}

void QVMiniMapMgr::ClearAll() {
  // Markers are destroyed before the dictionary is emptied, because its handles are the way to
  // reach them.
  for (auto& [t, h] : m_MapItemDict)
    if (engine::GameObject* m = h.Get()) engine::Destroy(m);
  m_MapItemDict.clear();
}

void QVMiniMapMgr::OnBackCity() {
  if (m_hidden) return;
  QVSceneDataMgr::SharedInstance()->TransmitNearByTown();
}

void QVMiniMapMgr::OnNpcList() {
  if (m_hidden) return;
  QVPveScreens::Get().OpenPveChapters();
}

void QVMiniMapMgr::OnMachine() {
  if (m_hidden) return;
  // While resources still need downloading, the tap ends here and the screen is not opened.
  if (QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownload()) return;
  QVUISystem::Instance()->ShowUI("QVLearningMachine");
}
