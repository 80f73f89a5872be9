#pragma once
// The on-screen joystick: pressed through the touch driver on its object's
// collider, it reads the pointer's offset from the collider's centre as an
// axis (x right, y up, each in [-1, 1], at most 1 long), raises a holding
// event every frame while held, moved or not, and one move-end event when
// released (or disabled while held). Main thread only.

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_types.h"

namespace uikit {

class UIJoystick : public engine::Component, public TouchTarget {
 public:
  ENGINE_CLONEABLE(UIJoystick)

  using Handler = std::function<void(UIJoystick&)>;

  // Screen points from the centre to full deflection; 0 takes half the
  // collider's width.
  float radius = 0;

  Vector2 JoystickAxis() const { return axis_; }
  bool isHeld() const { return held_; }

  // Listeners by owner, called in the order added.
  void AddHoldingListener(const void* owner, Handler handler);
  void AddMoveEndListener(const void* owner, Handler handler);
  void RemoveListeners(const void* owner);

  void OnPress(bool pressed) override;
  void OnDrag(Vector2 delta) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  struct Listener {
    const void* owner;
    Handler handler;
  };
  void ReadAxis();
  void Release();
  void Raise(const std::vector<Listener>& list);

  Vector2 axis_;
  Vector2 centre_;
  bool held_ = false;
  std::vector<Listener> holding_, moveEnd_;
};

}  // namespace uikit
