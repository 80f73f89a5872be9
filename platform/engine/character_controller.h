#pragma once
// The character mover: an upright capsule moved by its owner, stopped by
// solid colliders and kept on the ground. It is a mover for trigger
// contacts (physics.h). Other movers never block it. Main thread only.

#include <vector>

#include "platform/engine/physics.h"

namespace engine {

class CharacterController : public Collider {
 public:
  ENGINE_CLONEABLE(CharacterController)

  enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

  static constexpr float kGravity = 9.81f;

  float radius = 0.5f;
  float height = 2;
  // Ledges up to this high are stepped onto, and ground this far below is
  // followed, while walking.
  float stepOffset = 0.3f;

  // Moves by `motion` (world units): sideways until a solid collider is in
  // the way (sliding along it on the free axis), then up or down until a
  // ceiling or the ground. Returns what it touched.
  int Move(Vector3 motion);
  // Moves sideways at `speed` (units per second, y ignored) for this frame,
  // with gravity; true when it ends on the ground.
  bool SimpleMove(Vector3 speed);
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }

  bool IsMover() const override { return true; }

 protected:
  detail::WorldShape Shape() const override;

 private:
  // The capsule at a position of the object's origin, its bottom raised by
  // `lift`.
  detail::WorldShape ShapeAt(Vector3 origin, float lift) const;
  float Bottom(Vector3 origin) const;  // world y of the capsule's bottom
  float Top(Vector3 origin) const;
  std::vector<detail::WorldShape> Solids() const;
  // How far along `motion` (0 to 1) the capsule at `origin` gets.
  float Sweep(Vector3 origin, Vector3 motion, const std::vector<detail::WorldShape>& solids) const;

  bool grounded_ = false;
  CollisionFlags flags_ = None;
  float fallSpeed_ = 0;
};

}  // namespace engine
