#pragma once
// Turns a window's model when the player drags across the object this sits
// on (the model's anchor): one degree per pixel of horizontal drag, about the
// model's own vertical axis, against the drag's direction.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/uikit/touch.h"

class QVAvatarRoation : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVAvatarRoation)

  engine::Handle<engine::GameObject> m_avatar;

  void OnDrag(uikit::Vector2 delta) override;
};
