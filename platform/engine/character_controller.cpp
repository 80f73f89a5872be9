/*
 * Moves an upright capsule by testing it against a list of solids gathered once per move. The
 * sideways part is swept first and slides along what blocks it; the vertical part then uses a
 * single ray through the capsule's centre from the new place. Whether the last move ended on the
 * ground is kept between calls, as it decides how far down the next one looks for ground. Gravity
 * is added only by SimpleMove, which builds up a fall speed and hands the result to Move.
 */
#include "platform/engine/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scheduler.h"

namespace engine {

namespace {

bool Overlaps(const detail::WorldShape& shape, const std::vector<detail::WorldShape>& solids) {
  return std::any_of(solids.begin(), solids.end(),
                     [&](const detail::WorldShape& s) { return detail::ShapesOverlap(shape, s); });
}

// The nearest solid the ray enters within `length`; negative for none.
float Probe(Vector3 from, Vector3 direction, float length,
            const std::vector<detail::WorldShape>& solids) {
  const Ray ray(from, direction);
  float best = -1;
  for (const auto& s : solids) {
    const float t = detail::RayEnter(s, ray, nullptr);
    if (t >= 0 && t <= length && (best < 0 || t < best)) best = t;
  }
  return best;
}

}  // namespace

detail::WorldShape CharacterController::ShapeAt(Vector3 origin, float lift) const {
  const Vector3 s = transform().lossyScale();
  detail::WorldShape w;
  w.capsule = true;
  w.center = origin + Vector3::Scale(s, center);
  w.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
  // The segment runs between the centres of the two end spheres: height 2 and radius 0.5 give 0.5
  // each way. A height below twice the radius leaves a sphere.
  const float halfSegment = std::max(0.0f, std::fabs(height * s.y) / 2 - w.radius);
  w.a = w.center - Vector3::up() * halfSegment;
  w.b = w.center + Vector3::up() * halfSegment;
  // Raises only the lower end, and never past the upper one, so the top stays in place while low
  // ledges pass underneath.
  w.a.y = std::min(w.a.y + lift, w.b.y);
  return w;
}

detail::WorldShape CharacterController::Shape() const { return ShapeAt(transform().position(), 0); }

float CharacterController::Bottom(Vector3 origin) const {
  const detail::WorldShape w = ShapeAt(origin, 0);
  return w.a.y - w.radius;
}

float CharacterController::Top(Vector3 origin) const {
  const detail::WorldShape w = ShapeAt(origin, 0);
  return w.b.y + w.radius;
}

std::vector<detail::WorldShape> CharacterController::Solids() const {
  std::vector<detail::WorldShape> out;
  for (Collider* c : detail::EnabledColliders()) {
    if (c == this || !c->isActiveAndEnabled() || c->isDestroying() || c->isTrigger || c->IsMover())
      continue;
    // Colliders on the character's own body would otherwise block every move.
    if (detail::SameBody(c->gameObject(), gameObject())) continue;
    out.push_back(c->worldShape());
  }
  return out;
}

float CharacterController::Sweep(Vector3 origin, Vector3 motion,
                                 const std::vector<detail::WorldShape>& solids) const {
  const float length = motion.magnitude();
  if (length <= 0) return 0;
  // Solids it already stands in do not hold it, so it can walk out of them.
  std::vector<detail::WorldShape> ahead;
  // Lifted by the step offset like every test below, so a ledge low enough to climb does not count
  // as a block.
  const detail::WorldShape start = ShapeAt(origin, stepOffset);
  for (const auto& s : solids)
    if (!detail::ShapesOverlap(start, s)) ahead.push_back(s);
  const float r = ShapeAt(origin, 0).radius;
  // Steps of at most a quarter radius keep the capsule from jumping over a thin solid: with radius
  // 0.5, a motion of 1 is tested at 8 places.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / std::max(r * 0.25f, 0.01f))));
  float free = 0;
  for (int k = 1; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    if (!Overlaps(ShapeAt(origin + motion * t, stepOffset), ahead)) {
      free = t;
      continue;
    }
    float lo = free, hi = t;
    // Halves the gap between the last free place and the first blocked one. Returning `lo` keeps
    // the result on the free side.
    for (int i = 0; i < 24; ++i) {
      const float mid = (lo + hi) / 2;
      if (Overlaps(ShapeAt(origin + motion * mid, stepOffset), ahead))
        hi = mid;
      else
        lo = mid;
    }
    return lo;
  }
  return 1;
}

int CharacterController::Move(Vector3 motion) {
  Vector3 origin = transform().position();
  const std::vector<detail::WorldShape> solids = Solids();
  int flags = None;

  const Vector3 side{motion.x, 0, motion.z};
  if (side.x != 0 || side.z != 0) {
    const float f = Sweep(origin, side, solids);
    origin = origin + side * f;
    if (f < 1) {
      flags |= Sides;
      const Vector3 rest = side * (1 - f);
      // Tries the unused motion on each axis in turn. Stopped at 0.4 of (1, 0, 1) by a wall facing
      // x, it has 0.6 left on both: x gets almost nowhere and z slides the full 0.6.
      for (Vector3 axis : {Vector3{rest.x, 0, 0}, Vector3{0, 0, rest.z}})
        if (axis.x != 0 || axis.z != 0) origin = origin + axis * Sweep(origin, axis, solids);
    }
  }

  const float dy = motion.y;
  const float bottom = Bottom(origin);
  if (dy <= 0) {
    // Ground under the centre: ledges up to the step offset are climbed, and
    // a walker on the ground follows it down as far.
    const float follow = grounded_ ? stepOffset : 0;
    const float from = bottom + stepOffset;
    // Starts a step above the bottom so ground higher than the feet is found too. With step offset
    // 0.3 and dy -0.1, a grounded walker finds ground from 0.3 above its bottom to 0.4 below, a
    // falling one only to 0.1 below.
    const float d = Probe({origin.x, from, origin.z}, {0, -1, 0}, stepOffset - dy + follow, solids);
    const float ground = from - d;
    if (d >= 0 && ground >= bottom + dy - follow) {
      origin.y += ground - bottom;
      grounded_ = true;
      flags |= Below;
    } else {
      origin.y += dy;
      grounded_ = false;
    }
  } else {
    const float d = Probe({origin.x, Top(origin), origin.z}, {0, 1, 0}, dy, solids);
    origin.y += d >= 0 ? d : dy;
    if (d >= 0) flags |= Above;
    // Any upward move leaves the ground, so the next downward one does not snap back to a floor
    // within the step offset.
    grounded_ = false;
  }
  transform().SetPosition(origin);
  flags_ = static_cast<CollisionFlags>(flags);
  return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
  const float dt = Time::deltaTime();
  // Gravity is added even when standing, so each frame has a small downward motion that looks for
  // the ground. Clearing the speed first keeps it from building up during a long walk.
  if (grounded_) fallSpeed_ = 0;
  fallSpeed_ += kGravity * dt;
  Move({speed.x * dt, -fallSpeed_ * dt, speed.z * dt});
  if (grounded_) fallSpeed_ = 0;
  return grounded_;
}

}  // namespace engine
