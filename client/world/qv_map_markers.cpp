/*
 * Places markers by converting a map object's world position into the local frame of the minimap's
 * home object and scaling it to the picture. For the trainer's marker, the clipped panel is then
 * moved the opposite way so that the marker comes to the middle. The follower writes the marker's
 * position and the centring reads it, so a marker must be placed before it is centred.
 */
#include "client/world/qv_map_markers.h"

#include <cmath>
#include <string>

#include "client/world/qv_mini_map_mgr.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/uikit/ui_widget.h"

// Undoes the translation, then the rotation, then the scale. With t at (10, 0, 0), unrotated and
// scaled by 2, the world point (14, 0, 6) becomes (2, 0, 3). An axis scaled to 0 gives 0, which
// avoids a division by zero.
engine::Vector3 QVInverseTransformPoint(const engine::Transform& t, engine::Vector3 world) {
  engine::Vector3 p = t.rotation().Inverse() * (world - t.position());
  const engine::Vector3 s = t.lossyScale();
  auto div = [](float v, float by) { return by != 0 ? v / by : 0.0f; };
  return {div(p.x, s.x), div(p.y, s.y), div(p.z, s.z)};
}

// ---- centring ----

void QVOnMapCenter::Awake() {
  // Takes the nearest ancestor panel that clips; panels without clipping are passed over.
  for (engine::GameObject* up = gameObject()->parent(); up; up = up->parent()) {
    auto* p = up->GetComponent<uikit::UIPanel>();
    if (p && p->clipping != uikit::Clipping::None) {
      panel = p;
      break;
    }
  }
  engine::GameObject* picture = gameObject()->parent();
  auto* widget = picture ? picture->GetComponent<uikit::UIWidget>() : nullptr;
  if (panel && widget) {
    // The limit is half of what the picture has beyond the view: 1000 wide in a view of 400 may
    // shift 300 either way.
    tempX = (static_cast<float>(widget->width) - panel->baseClipRegion.width) * 0.5f;
    tempY = (static_cast<float>(widget->height) - panel->baseClipRegion.height) * 0.5f;
  }
}

void QVOnMapCenter::OnEnable() {
  // A scene mark centres the view only if its object is named after the current scene's id, so one
  // of many wins.
  if (!isScene || gameObject()->name() == std::to_string(QVSceneDataMgr::SharedInstance()->currentSceneId()))
    ResetPosToMapCenter();
}

void QVOnMapCenter::Update() {
  if (IsFollow && panel) ResetPosToMapCenter();
}

void QVOnMapCenter::ResetPosToMapCenter() {
  if (!panel) return;
  engine::Transform& pt = panel->gameObject()->transform();
  offset = -QVInverseTransformPoint(pt, gameObject()->transform().position());
  // An offset of 350 against a limit of 300 becomes 300, and -350 becomes -300.
  if (std::fabs(offset.x) > tempX) offset.x = offset.x > 0 ? tempX : -tempX;
  if (std::fabs(offset.y) > tempY) offset.y = offset.y > 0 ? tempY : -tempY;
  before = pt.localPosition;
  pt.localPosition = offset;
  offset1 = offset - before;
  if (offset1.x == 0 && offset1.y == 0 && offset1.z == 0) return;
  // The clip region moves against the panel so that the window stays still while the picture
  // slides: a panel moved by 50 in x lowers the clip offset by 50.
  cr = {panel->clipOffset.x - offset1.x, panel->clipOffset.y - offset1.y};
  panel->clipOffset = cr;
  const float y = pt.localPosition.y;
  // Both branches set the vertical clip offset to minus the panel's y, replacing the running sum:
  // 40 gives -40 and -40 gives 40.
  if (y > 0) {
    limit = {panel->clipOffset.x, -y};
    panel->clipOffset = limit;
  } else if (y < 0) {
    limit = {panel->clipOffset.x, std::fabs(y)};
    panel->clipOffset = limit;
  }
}

// ---- follower ----

void QVPlayerOnAreaMap::Follow() {
  engine::GameObject* target = Target.Get();
  if (!target && dropWithTarget) {
    engine::Destroy(gameObject());
    return;
  }
  QVMiniMapMgr* mini = QVMiniMapMgr::Instance;
  if (!target || !mini || !mini->HomePos()) return;
  m_PlayerPos = QVInverseTransformPoint(mini->HomePos()->transform(), target->transform().position());
  const float sx = isMiniMap ? mini->ScaleX() : s_mapWindowScaleX;
  const float sy = isMiniMap ? mini->ScaleY() : s_mapWindowScaleY;
  // The ground plane maps to the picture, world z becoming its y: (12, 0, -5) at scale 3 gives
  // (36, -15, 0).
  m_OffsetPos = {m_PlayerPos.x * sx, m_PlayerPos.z * sy, 0};
  transform().localPosition = m_OffsetPos;
}

engine::GameObject* QVMakeMapMarker(engine::GameObject* tmpl, engine::GameObject* parent, engine::Transform* target,
                                    QVSceneDataMgr::TargetType kind, bool isMiniMap) {
  engine::GameObject* marker = engine::Instantiate(tmpl, parent);
  engine::GameObject* owner = target->gameObject()->parent();
  marker->set_name(owner ? owner->name() : target->gameObject()->name());
  auto* follow = marker->GetComponent<QVPlayerOnAreaMap>();
  if (!follow) follow = marker->AddComponent<QVPlayerOnAreaMap>();
  follow->isMiniMap = isMiniMap;
  follow->Target = target->gameObject();
  follow->dropWithTarget = true;
  auto* sprite = marker->GetComponent<uikit::UISprite>();
  switch (kind) {
    case QVSceneDataMgr::TargetType::Npc:
      if (sprite) sprite->set_spriteName("npc");
      break;
    case QVSceneDataMgr::TargetType::Player: {
      if (sprite) {
        sprite->set_spriteName("self");
        sprite->depth = 5;
      }
      auto* centre = marker->AddComponent<QVOnMapCenter>();
      centre->isScene = false;
      centre->IsFollow = isMiniMap;
      break;
    }
    case QVSceneDataMgr::TargetType::OtherPlayer:
      if (sprite) sprite->set_spriteName("other_player");
      break;
    default:
      break;
  }
  // Placed before it is activated, so the marker does not appear at the template's position and a
  // centring run by the activation reads the right one.
  follow->Follow();
  marker->SetActive(true);
  return marker;
}
