#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/nav_mesh.h"

namespace engine {

namespace detail {

constinit int g_enabledColliders = 0;
constinit std::size_t g_heldContacts = 0;

namespace {

float PointBoxDistanceSq(Vector3 p, const WorldShape& box) {
  const Vector3 d = p - box.center;
  const float half[3] = {box.half.x, box.half.y, box.half.z};
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float excess = std::max(std::fabs(Vector3::Dot(d, box.axis[i])) - half[i], 0.0f);
    sum += excess * excess;
  }
  return sum;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float len2 = Vector3::Dot(ab, ab);
  if (len2 <= 1e-12f) return a;
  const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Least of a convex function of t over [0, 1].
template <class F>
float MinOverSegment(F f) {
  float lo = 0, hi = 1;
  for (int i = 0; i < 60 && hi - lo > 1e-7f; ++i) {
    const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (f(m1) <= f(m2))
      hi = m2;
    else
      lo = m1;
  }
  return std::min({f(0), f(1), f((lo + hi) / 2)});
}

bool CapsuleBox(const WorldShape& cap, const WorldShape& box) {
  const Vector3 ab = cap.b - cap.a;
  const float d2 = MinOverSegment([&](float t) { return PointBoxDistanceSq(cap.a + ab * t, box); });
  return d2 <= cap.radius * cap.radius;
}

bool CapsuleCapsule(const WorldShape& p, const WorldShape& q) {
  const Vector3 ab = p.b - p.a;
  const float d2 = MinOverSegment([&](float t) {
    const Vector3 x = p.a + ab * t;
    const Vector3 d = x - ClosestOnSegment(x, q.a, q.b);
    return Vector3::Dot(d, d);
  });
  const float r = p.radius + q.radius;
  return d2 <= r * r;
}

// Separating axes of two boxes.
bool BoxBox(const WorldShape& p, const WorldShape& q) {
  const float ph[3] = {p.half.x, p.half.y, p.half.z}, qh[3] = {q.half.x, q.half.y, q.half.z};
  const Vector3 d = q.center - p.center;
  auto separated = [&](Vector3 axis) {
    if (Vector3::Dot(axis, axis) < 1e-10f) return false;
    float rp = 0, rq = 0;
    for (int i = 0; i < 3; ++i) {
      rp += std::fabs(Vector3::Dot(p.axis[i], axis)) * ph[i];
      rq += std::fabs(Vector3::Dot(q.axis[i], axis)) * qh[i];
    }
    return std::fabs(Vector3::Dot(d, axis)) > rp + rq;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(p.axis[i]) || separated(q.axis[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(Vector3::Cross(p.axis[i], q.axis[j]))) return false;
  return true;
}

float RayBox(const WorldShape& box, const Ray& ray, Vector3* normal) {
  const float half[3] = {box.half.x, box.half.y, box.half.z};
  const Vector3 rel = ray.origin - box.center;
  float tmin = -Physics::kInfinity, tmax = Physics::kInfinity;
  int enterAxis = -1;
  float enterSign = 1;
  for (int i = 0; i < 3; ++i) {
    const float o = Vector3::Dot(rel, box.axis[i]);
    const float d = Vector3::Dot(ray.direction, box.axis[i]);
    if (std::fabs(d) < 1e-12f) {
      if (std::fabs(o) > half[i]) return -1;
      continue;
    }
    float t1 = (-half[i] - o) / d, t2 = (half[i] - o) / d;
    float sign = -1;  // entering through the negative face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      enterAxis = i;
      enterSign = sign;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1;
  }
  if (enterAxis < 0 || tmin < 0) return -1;  // inside, or behind the origin
  if (normal) *normal = box.axis[enterAxis] * enterSign;
  return tmin;
}

float RaySphere(Vector3 centre, float r, const Ray& ray) {
  const Vector3 oc = ray.origin - centre;
  const float b = Vector3::Dot(oc, ray.direction);
  const float c = Vector3::Dot(oc, oc) - r * r;
  if (c <= 0) return -1;  // inside
  const float h = b * b - c;
  if (h < 0) return -1;
  const float t = -b - std::sqrt(h);
  return t >= 0 ? t : -1;
}

float RayCapsule(const WorldShape& cap, const Ray& ray, Vector3* normal) {
  const Vector3 o = ray.origin;
  const Vector3 closest = ClosestOnSegment(o, cap.a, cap.b);
  if (Vector3::Dot(o - closest, o - closest) <= cap.radius * cap.radius) return -1;  // inside
  float best = -1;
  const Vector3 ba = cap.b - cap.a, oa = o - cap.a;
  const float baba = Vector3::Dot(ba, ba);
  if (baba > 1e-12f) {
    // The side: a cylinder about the segment, between its end planes.
    const float bard = Vector3::Dot(ba, ray.direction), baoa = Vector3::Dot(ba, oa);
    const float rdoa = Vector3::Dot(ray.direction, oa), oaoa = Vector3::Dot(oa, oa);
    const float a = baba - bard * bard;
    if (a > 1e-12f) {
      const float b = baba * rdoa - baoa * bard;
      const float c = baba * oaoa - baoa * baoa - cap.radius * cap.radius * baba;
      const float h = b * b - a * c;
      if (h >= 0) {
        const float t = (-b - std::sqrt(h)) / a;
        const float y = baoa + t * bard;
        if (t >= 0 && y > 0 && y < baba) best = t;
      }
    }
  }
  for (Vector3 end : {cap.a, cap.b}) {
    const float t = RaySphere(end, cap.radius, ray);
    if (t >= 0 && (best < 0 || t < best)) best = t;
  }
  if (best >= 0 && normal) {
    const Vector3 p = ray.GetPoint(best);
    *normal = (p - ClosestOnSegment(p, cap.a, cap.b)).normalized();
  }
  return best;
}

struct Contact {
  Handle<Collider> a, b;
  const Collider* keyA;
  const Collider* keyB;
  bool Is(const Collider* x, const Collider* y) const {
    return (keyA == x && keyB == y) || (keyA == y && keyB == x);
  }
  bool Involves(const Collider* x) const { return keyA == x || keyB == x; }
};

// Made on first use and never freed, so it is there for every static
// destructor; a null pointer (constant-initialised) holds no contact.
constinit std::vector<Contact>* g_contacts = nullptr;

std::vector<Contact>& Contacts() {
  if (!g_contacts) g_contacts = new std::vector<Contact>();
  return *g_contacts;
}

bool Live(const Collider* c) { return c && c->isActiveAndEnabled() && !c->isDestroying(); }

// Tells the listeners on `self`'s object; safe when a handler disables or
// destroys either side.
void Notify(const Handle<Collider>& self, const Handle<Collider>& other, bool enter) {
  Collider* s = self.Get();
  if (!s || !other) return;
  std::vector<Handle<Component>> targets;
  for (Component* c : s->gameObject()->components())
    if (dynamic_cast<TriggerListener*>(c)) targets.emplace_back(c);
  for (const auto& h : targets) {
    Component* c = h.Get();
    Collider* o = other.Get();
    if (!o) return;
    if (!c || c->isDestroying() || !c->enabled()) continue;
    auto* listener = dynamic_cast<TriggerListener*>(c);
    Guarded(*c, enter ? "OnTriggerEnter" : "OnTriggerExit", [&] {
      if (enter)
        listener->OnTriggerEnter(*o);
      else
        listener->OnTriggerExit(*o);
    });
  }
}

void NotifyPair(const Contact& c, bool enter) {
  Notify(c.a, c.b, enter);
  Notify(c.b, c.a, enter);
}

// Removes the contacts that `drop` picks, then sends their exits.
template <class Pred>
void EndContacts(Pred drop) {
  auto& all = Contacts();
  std::vector<Contact> ended;
  for (size_t i = 0; i < all.size();) {
    if (drop(all[i])) {
      ended.push_back(all[i]);
      all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  g_heldContacts = all.size();
  for (const Contact& c : ended) NotifyPair(c, false);
}

}  // namespace

bool SameBody(const GameObject* x, const GameObject* y) {
  for (const GameObject* g = x; g; g = g->parent())
    if (g == y) return true;
  for (const GameObject* g = y; g; g = g->parent())
    if (g == x) return true;
  return false;
}

float RayEnter(const WorldShape& shape, const Ray& ray, Vector3* normal) {
  return shape.capsule ? RayCapsule(shape, ray, normal) : RayBox(shape, ray, normal);
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (a.capsule && b.capsule) return CapsuleCapsule(a, b);
  if (a.capsule) return CapsuleBox(a, b);
  if (b.capsule) return CapsuleBox(b, a);
  return BoxBox(a, b);
}

void PhysicsStep() {
  if (PhysicsIdle()) return;
  std::vector<Collider*> live;
  for (Collider* c : FindObjectsOfType<Collider>())
    if (Live(c)) live.push_back(c);
  std::vector<std::pair<Collider*, Collider*>> now;
  for (size_t i = 0; i < live.size(); ++i) {
    Collider* m = live[i];
    if (!m->IsMover()) continue;
    const WorldShape ms = m->worldShape();
    for (size_t j = 0; j < live.size(); ++j) {
      Collider* o = live[j];
      if (i == j || (!m->isTrigger && !o->isTrigger)) continue;
      if (o->IsMover() && j < i) continue;  // that pair was looked at from o
      if (SameBody(m->gameObject(), o->gameObject())) continue;
      if (ShapesOverlap(ms, o->worldShape())) now.emplace_back(m, o);
    }
  }
  auto current = [&](const Contact& c) {
    return std::any_of(now.begin(), now.end(), [&](auto& p) { return c.Is(p.first, p.second); });
  };
  EndContacts([&](const Contact& c) { return !c.a || !c.b || !current(c); });
  // Pairs are kept as handles: an enter handler may destroy what follows.
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> begun;
  for (auto& [m, o] : now) {
    const auto& all = Contacts();
    if (std::none_of(all.begin(), all.end(), [&](const Contact& c) { return c.Is(m, o); }))
      begun.emplace_back(m, o);
  }
  for (auto& [m, o] : begun) {
    if (!Live(m.Get()) || !Live(o.Get())) continue;
    auto& all = Contacts();
    if (std::any_of(all.begin(), all.end(), [&](const Contact& c) { return c.Is(m.Get(), o.Get()); }))
      continue;
    all.push_back({m, o, m.Get(), o.Get()});
    g_heldContacts = all.size();
    NotifyPair(all.back(), true);
  }
}

void ResetWorld3D() {
  Contacts().clear();
  g_heldContacts = 0;
  ClearNavGrid();
}

}  // namespace detail

using detail::WorldShape;

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

bool Collider::IsMover() const {
  if (isKinematic) return true;
  const auto* agent = gameObject()->GetComponent<NavMeshAgent>();
  return agent && agent->isActiveAndEnabled();
}

Bounds3 Collider::bounds() const {
  const WorldShape s = Shape();
  if (s.capsule) {
    const Vector3 r{s.radius, s.radius, s.radius};
    return {Vector3{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z)} - r,
            Vector3{std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z)} + r};
  }
  Vector3 extent;
  for (int i = 0; i < 3; ++i) {
    const float h = i == 0 ? s.half.x : i == 1 ? s.half.y : s.half.z;
    extent.x += std::fabs(s.axis[i].x) * h;
    extent.y += std::fabs(s.axis[i].y) * h;
    extent.z += std::fabs(s.axis[i].z) * h;
  }
  return {s.center - extent, s.center + extent};
}

void Collider::OnEnable() { ++detail::g_enabledColliders; }

void Collider::OnDisable() {
  --detail::g_enabledColliders;
  detail::EndContacts([this](const detail::Contact& c) { return c.Involves(this); });
}

namespace {
Vector3 WorldCentre(const Transform& t, Vector3 local) {
  return t.position() + t.rotation() * Vector3::Scale(t.lossyScale(), local);
}
}  // namespace

detail::WorldShape BoxCollider::Shape() const {
  const Transform& t = transform();
  const Quaternion q = t.rotation();
  const Vector3 s = t.lossyScale();
  WorldShape w;
  w.center = WorldCentre(t, center);
  w.axis[0] = q * Vector3{1, 0, 0};
  w.axis[1] = q * Vector3{0, 1, 0};
  w.axis[2] = q * Vector3{0, 0, 1};
  w.half = {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2};
  return w;
}

detail::WorldShape CapsuleCollider::Shape() const {
  const Transform& t = transform();
  const Vector3 s = t.lossyScale();
  WorldShape w;
  w.capsule = true;
  w.center = WorldCentre(t, center);
  w.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
  const float halfSegment = std::max(0.0f, std::fabs(height * s.y) / 2 - w.radius);
  const Vector3 up = t.rotation() * Vector3::up();
  w.a = w.center - up * halfSegment;
  w.b = w.center + up * halfSegment;
  return w;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            bool hitTriggers) {
  std::vector<RaycastHit> hits;
  if (Vector3::Dot(ray.direction, ray.direction) < 1e-12f) return hits;
  for (Collider* c : FindObjectsOfType<Collider>()) {
    if (!detail::Live(c) || (!hitTriggers && c->isTrigger)) continue;
    const int layer = c->gameObject()->layer();
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
    RaycastHit hit;
    const float t = detail::RayEnter(c->worldShape(), ray, &hit.normal);
    if (t < 0 || t > maxDistance) continue;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.collider = c;
    hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask,
                      bool hitTriggers) {
  std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask, hitTriggers);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

bool Physics::Raycast(const Camera& camera, Vector3 screenPoint, RaycastHit* hit, float maxDistance,
                      int layerMask) {
  if (!camera.isActiveAndEnabled()) return false;
  const Vector3 v = camera.ScreenToViewportPoint(screenPoint);
  if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return false;
  return Raycast(camera.ViewportPointToRay(v), hit, maxDistance, layerMask);
}

bool Physics::Overlap(const Collider& a, const Collider& b) {
  return detail::ShapesOverlap(a.worldShape(), b.worldShape());
}

void Physics::RefreshContacts(GameObject* object) {
  if (!object) return;
  detail::EndContacts([object](const detail::Contact& c) {
    const Collider* a = c.a.Get();
    const Collider* b = c.b.Get();
    if (!a || !b) return true;
    if (a->gameObject() != object && b->gameObject() != object) return false;
    return !detail::Live(a) || !detail::Live(b) || !Overlap(*a, *b);
  });
}

int Physics::ContactCount() { return static_cast<int>(detail::Contacts().size()); }

}  // namespace engine
