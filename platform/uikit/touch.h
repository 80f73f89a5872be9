#pragma once
// Touch input: colliders, per-object event listeners and the touch driver.
//
// The driver hit-tests screen points against the collider rectangles of
// objects that are active in the hierarchy and whose BoxCollider is enabled,
// seen through their camera (the nearest engine::Camera on the object or
// above; it must be enabled). Objects whose widget is fully transparent and
// points outside a clipping panel are passed over. Of the hits the topmost
// takes the touch: higher camera depth first, then higher panel depth, then
// higher widget depth (the object's own widget, else the deepest widget under
// it), then the later one in hierarchy order. So a full-screen blocker above a
// button takes the button's touches.
//
// Screen space: the UI space of the camera, origin at the camera's position,
// in units of its scale. Without a camera, world x and y are used. These are
// the engine cameras' screen points too (pixels from the screen's centre),
// so a touch can be cast into the 3D world through a world camera.
//
// Touch events go to the enabled components of the hit object that derive
// from TouchTarget: press down, then on release press up and, when the touch
// did not drag, a click (a second click on the same object within
// kDoubleClickSeconds of real time is also a double click).

#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_types.h"

namespace uikit {

// Implemented by components that react to touches on their object.
class TouchTarget {
 public:
  virtual ~TouchTarget() = default;
  virtual void OnPress(bool /*pressed*/) {}
  virtual void OnClick() {}
  virtual void OnDoubleClick() {}
  virtual void OnDragStart() {}
  virtual void OnDrag(Vector2 /*delta*/) {}
  virtual void OnDragEnd() {}
  // Another object's drag ended on this one.
  virtual void OnDrop(engine::GameObject* /*dragged*/) {}
};

class BoxCollider : public engine::Component {
 public:
  ENGINE_CLONEABLE(BoxCollider)

  engine::Vector3 center;
  // A size of zero takes the size of the widget on the same object.
  engine::Vector3 size;

  Bounds worldBounds() const;
};

class UIEventListener : public engine::Component, public TouchTarget {
 public:
  ENGINE_CLONEABLE(UIEventListener)

  using VoidDelegate = std::function<void(engine::GameObject*)>;
  using BoolDelegate = std::function<void(engine::GameObject*, bool)>;
  using VectorDelegate = std::function<void(engine::GameObject*, Vector2)>;
  using ObjectDelegate = std::function<void(engine::GameObject*, engine::GameObject*)>;

  VoidDelegate onClick;
  VoidDelegate onDoubleClick;
  BoolDelegate onPress;
  VoidDelegate onDragStart;
  VectorDelegate onDrag;
  VoidDelegate onDragEnd;
  ObjectDelegate onDrop;  // (this object, the dragged one)

  // The object's listener, added when it has none; nullptr for none.
  static UIEventListener* Get(engine::GameObject* object);
  // The one way to bind a tap: `fn` takes the place of the object's click
  // handler (adding the listener when it has none); nothing for nullptr.
  static void SetClick(engine::GameObject* object, VoidDelegate fn);
  // Drops the object's click handler; an object with no listener gets none.
  static void ClearClick(engine::GameObject* object);

  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnDoubleClick() override;
  void OnDragStart() override;
  void OnDrag(Vector2 delta) override;
  void OnDragEnd() override;
  void OnDrop(engine::GameObject* dragged) override;
};

class TouchDriver {
 public:
  static constexpr float kDoubleClickSeconds = 0.25f;
  // Movement (screen units) after which a touch is a drag and not a click.
  static constexpr float kDragThreshold = 5.0f;

  // The object a touch at the point reaches; nullptr for none.
  static engine::GameObject* Raycast(Vector2 screenPoint);
  // Every object the point hits, topmost first.
  static std::vector<engine::GameObject*> RaycastAll(Vector2 screenPoint);
  // The screen point of the centre of the object's collider (its widget's or
  // its position's when it has none).
  static Vector2 ScreenPointOf(const engine::GameObject* object);
  // The screen point at `fraction` of the collider's bounds, from its
  // bottom left (0.5, 0.5: its centre); its position's without a collider.
  static Vector2 ScreenPointAt(const engine::GameObject* object, Vector2 fraction);

  // Press and release at the point; returns the object that took it.
  static engine::GameObject* Tap(Vector2 screenPoint);
  // Taps the centre of the object: whatever is topmost there takes it, so
  // an object behind a blocker, inactive or without an enabled collider does
  // not. Returns the object that took it.
  static engine::GameObject* Press(const engine::GameObject* object);
  // Press at `from`, move to `to` in `steps` moves, release: drag events to
  // the pressed object and a drop on the object under `to`. Returns the
  // pressed object.
  static engine::GameObject* Drag(Vector2 from, Vector2 to, int steps = 4);

  // Low-level: one touch going down or up at a point.
  static void TouchDown(Vector2 screenPoint);
  static void TouchMove(Vector2 screenPoint);
  static void TouchUp(Vector2 screenPoint);

  // The object the current touch pressed (nullptr when none is down).
  static engine::GameObject* pressedObject();
  // The primary pointer: whether a touch is down, and where the last touch
  // went down, moved or came up, in screen points (the space of the
  // engine camera's screen points too).
  static bool pointerDown();
  static Vector2 pointerPosition();
  // Forgets touch state (the double-click memory too).
  static void Reset();
};

// A touch message by name to the object's enabled touch targets, as if the
// touch had reached it: "OnClick", "OnDoubleClick", "OnPress" (with the
// flag). Nothing happens where no component answers, nor for other names.
// True when a known name was sent to at least one target.
bool SendTouchMessage(engine::GameObject* object, std::string_view message, bool pressed = false);

}  // namespace uikit
