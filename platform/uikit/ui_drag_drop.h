#pragma once
// Drag and drop of widgets: an item follows the touch while dragged (its own
// collider off, so the touch sees what lies under it) and on release moves
// under the drop container it was let go over, or back under its parent.
// The parent's grid lays out again after a release. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"

namespace uikit {

class UIDragDropContainer : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIDragDropContainer)
  // Where dropped items go; this object when unset.
  engine::Handle<engine::GameObject> reparentTarget;
};

class UIDragDropItem : public engine::Component, public TouchTarget {
 public:
  ENGINE_CLONEABLE(UIDragDropItem)

  // Off: touches do not drag it.
  bool interactable = true;
  bool isDragging() const { return dragging_; }

  void OnDragStart() override;
  void OnDrag(Vector2 delta) override;
  void OnDragEnd() override;

 protected:
  virtual void OnDragDropStart() {}
  // Moves with the touch.
  virtual void OnDragDropMove(Vector2 delta);
  // Under the container found above `surface` (none: back under the parent
  // it had at the start); the new parent's grid lays out in the next frame.
  virtual void OnDragDropRelease(engine::GameObject* surface);
  virtual void OnDragDropEnd() {}

  engine::Handle<engine::GameObject> m_startParent;

 private:
  void SetColliderEnabled(bool on);
  bool dragging_ = false;
};

}  // namespace uikit
