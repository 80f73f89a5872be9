#pragma once
// Markers on the minimap and the map window: the follower that keeps a
// marker over its map object, and the centring that scrolls the clipped view
// so a marker sits in the middle without showing past the picture's edges.

#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_types.h"

namespace uikit {
class UIPanel;
}

class QVOnMapCenter : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVOnMapCenter)

  bool isScene = false;
  bool IsFollow = false;
  uikit::UIPanel* panel = nullptr;
  engine::Vector3 offset;
  float tempX = 0, tempY = 0;
  engine::Vector3 before;
  engine::Vector3 offset1;
  uikit::Vector2 cr;
  uikit::Vector2 limit;

  void ResetPosToMapCenter();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

class QVPlayerOnAreaMap : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPlayerOnAreaMap)

  engine::Handle<engine::GameObject> Target;
  bool isMiniMap = false;
  // A marker made for a walker goes with it (the template follows nothing).
  bool dropWithTarget = false;
  engine::Vector3 m_PlayerPos;
  engine::Vector3 m_OffsetPos;

  // The map window's scale, set by the window when it measures its picture.
  static inline float s_mapWindowScaleX = 0, s_mapWindowScaleY = 0;

  void Follow();

 protected:
  void Awake() override { SetWantsFixedStep(true); }
  void FixedUpdate() override { Follow(); }
};

// A world point in the local frame of `t` (no shear).
engine::Vector3 QVInverseTransformPoint(const engine::Transform& t, engine::Vector3 world);

// A marker for `target` made from `tmpl` under `parent`: named after the
// target's owner object, its sprite by kind, following the target; the
// trainer's on top and centring the view (each frame on the minimap, once
// on the map window).
engine::GameObject* QVMakeMapMarker(engine::GameObject* tmpl, engine::GameObject* parent, engine::Transform* target,
                                    QVSceneDataMgr::TargetType kind, bool isMiniMap);
