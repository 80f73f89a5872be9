#pragma once
// The headless world's 3D colliders, trigger contacts and ray casts. Boxes
// and capsules sit on their object's layer and are placed through its
// transform. Nothing is simulated: movers (character controllers,
// navigation agents, colliders marked kinematic) are moved by their owners,
// and at each fixed step their overlaps with triggers become contacts: one
// enter when it begins, one exit when it ends, to the TriggerListener
// components of both objects. A contact also ends with an exit when either
// collider is disabled, deactivated or destroyed, or the mover is warped
// away. Main thread only.

#include <cstddef>
#include <limits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

namespace engine {

class Camera;
class Collider;

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Ray() = default;
  Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  GameObject* gameObject() const;
};

// World-aligned bounds.
struct Bounds3 {
  Vector3 min, max;
  Vector3 center() const { return (min + max) * 0.5f; }
  bool Intersects(const Bounds3& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
           min.z <= o.max.z && max.z >= o.min.z;
  }
};

// Implemented by components that want the trigger contacts of colliders on
// their object. `other` is the collider on the far side.
class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

namespace detail {
// A collider's shape in world space: a box (centre, unit axes, half sizes)
// or a capsule (the segment of its sphere centres and the radius).
struct WorldShape {
  bool capsule = false;
  Vector3 center;
  Vector3 axis[3];
  Vector3 half;
  Vector3 a, b;
  float radius = 0;
};

// A collider's place in the physics lists; a copy starts unlisted.
struct ColliderSlot {
  static constexpr std::size_t kUnlisted = ~std::size_t{0};
  std::size_t index = kUnlisted;  // in the enabled list
  int contacts = 0;               // contacts held that involve it
  ColliderSlot() = default;
  ColliderSlot(const ColliderSlot&) {}
  ColliderSlot& operator=(const ColliderSlot&) { return *this; }
};
struct PhysicsAccess;
}  // namespace detail

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Moved by its owner rather than standing still: its trigger contacts are
  // looked for at each fixed step, like a mover's.
  bool isKinematic = false;
  Vector3 center;

  // Looked at for trigger contacts each fixed step: kinematic colliders,
  // character controllers and the colliders of objects an enabled navigation
  // agent moves.
  virtual bool IsMover() const;
  Bounds3 bounds() const;
  detail::WorldShape worldShape() const { return Shape(); }

  ~Collider() override;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;
  // Final: they keep the physics lists, which must see every enable.
  void OnEnable() final;
  void OnDisable() final;
  virtual detail::WorldShape Shape() const = 0;

 private:
  friend struct detail::PhysicsAccess;
  detail::ColliderSlot slot_;
};

class BoxCollider : public Collider {
 public:
  ENGINE_CLONEABLE(BoxCollider)
  Vector3 size = Vector3::one();

 protected:
  detail::WorldShape Shape() const override;
};

// Upright along the object's y axis; the radius scales with the larger of
// x and z, the height with y.
class CapsuleCollider : public Collider {
 public:
  ENGINE_CLONEABLE(CapsuleCollider)
  float radius = 0.5f;
  float height = 2;

 protected:
  detail::WorldShape Shape() const override;
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int AllLayers = -1;
  static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest collider the ray enters within maxDistance on the layers of
  // the mask (triggers too unless hitTriggers is false). Colliders the ray
  // starts inside are not hit. False (hit untouched) when nothing is hit.
  static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers, bool hitTriggers = true);
  // Through a screen point of the camera (camera.h); nothing for a camera
  // that is not enabled and active, or a point outside its viewport.
  static bool Raycast(const Camera& camera, Vector3 screenPoint, RaycastHit* hit,
                      float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = DefaultRaycastLayers,
                                            bool hitTriggers = true);
  // Whether the two colliders' shapes overlap.
  static bool Overlap(const Collider& a, const Collider& b);
  // Ends, with exits, the contacts of the object's colliders that no longer
  // overlap (after a teleport).
  static void RefreshContacts(GameObject* object);
  // The contacts under way, for tests and diagnostics.
  static int ContactCount();
};

namespace detail {
// The distance along the ray to where it enters the shape; negative for a
// miss or a ray starting inside.
float RayEnter(const WorldShape& shape, const Ray& ray, Vector3* normal);
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
Bounds3 BoundsOf(const WorldShape& shape);
// The enabled colliders, in creation order (no empty entries). Walk it
// without running hooks: an enable or disable changes it.
const std::vector<Collider*>& EnabledColliders();
// One object is the other or lies under it: a mover never meets those.
bool SameBody(const GameObject* x, const GameObject* y);
}  // namespace detail

}  // namespace engine
