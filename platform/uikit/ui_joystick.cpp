/*
 * Tracks a held pointer and tells listeners about it. A press fixes the centre and asks for
 * per-frame updates, each update rereads the axis and raises the holding event, and release or
 * disabling ends both.
 */
#include "platform/uikit/ui_joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace uikit {

void UIJoystick::AddHoldingListener(const void* owner, Handler handler) {
  holding_.push_back({owner, std::move(handler)});
}

void UIJoystick::AddMoveEndListener(const void* owner, Handler handler) {
  moveEnd_.push_back({owner, std::move(handler)});
}

void UIJoystick::RemoveListeners(const void* owner) {
  auto mine = [owner](const Listener& l) { return l.owner == owner; };
  std::erase_if(holding_, mine);
  std::erase_if(moveEnd_, mine);
}

void UIJoystick::Raise(const std::vector<Listener>& list) {
  engine::Handle<engine::Component> self(this);
  const std::vector<Listener> copy = list;  // a handler may add or remove listeners
  for (const Listener& l : copy) {
    // A handler may destroy the joystick, so this is checked before each call.
    if (!self) return;
    if (l.handler) l.handler(*this);
  }
}

void UIJoystick::ReadAxis() {
  float r = radius;
  if (!(r > 0))
    if (const auto* box = gameObject()->GetComponent<BoxCollider>()) r = box->worldBounds().width() / 2;
  if (!(r > 0)) r = 1;
  const Vector2 p = TouchDriver::pointerPosition();
  Vector2 v{(p.x - centre_.x) / r, (p.y - centre_.y) / r};
  const float length = std::hypot(v.x, v.y);
  // Scales back to the unit circle, keeping direction: with radius 50, an offset of (60, 80) gives
  // (1.2, 1.6), length 2, then (0.6, 0.8).
  if (length > 1) v = {v.x / length, v.y / length};
  axis_ = {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

void UIJoystick::OnPress(bool pressed) {
  if (!pressed) {
    Release();
    return;
  }
  held_ = true;
  centre_ = TouchDriver::ScreenPointOf(gameObject());
  ReadAxis();
  SetWantsEveryFrame(true);
}

void UIJoystick::OnDrag(Vector2) {
  if (held_) ReadAxis();
}

void UIJoystick::Update() {
  if (!held_) return;
  ReadAxis();
  Raise(holding_);
}

void UIJoystick::OnDisable() { Release(); }

void UIJoystick::Release() {
  if (!held_) return;
  // Cleared before the event, so handlers read a centred, unheld stick and a repeated Release does
  // nothing.
  held_ = false;
  axis_ = {};
  SetWantsEveryFrame(false);
  Raise(moveEnd_);
}

}  // namespace uikit
