/*
 * Keeps the enabled colliders in creation order, finds at each step the pairs that overlap, and
 * tells trigger listeners when a pair begins or ends. Colliders enter and leave the list through
 * OnEnable and OnDisable; a step then tidies the list, sweeps it for overlaps, ends contacts no
 * longer found and begins the new ones. The contact list, its key set, the count in each
 * collider's slot and the global count must change together, and before any handler runs, since a
 * handler may come back into this code. Raycasts and Physics::Overlap work on the same world
 * shapes but leave the contacts alone.
 */
#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "platform/engine/camera.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/nav_mesh.h"

namespace engine {

namespace detail {

constinit int g_enabledColliders = 0;
// Follows the length of the contact list; set again wherever that list changes.
constinit std::size_t g_heldContacts = 0;

namespace {

// Sums the squares of how far the point lies past each pair of faces, so the box's axes must be
// unit length and square to each other. With half sizes of 1, an offset of 3 along one axis and
// 0.5 along another gives 2 * 2 + 0 = 4; inside the box the sum is 0.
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
  // A segment this short counts as a point; dividing by its length would give nonsense.
  if (len2 <= 1e-12f) return a;
  const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Least of a convex function of t over [0, 1].
template <class F>
float MinOverSegment(F f) {
  // Each round drops the third that cannot hold the minimum, so the gap passes 1e-7 after about 40
  // rounds; the cap of 60 bounds the work if rounding keeps the gap from closing.
  float lo = 0, hi = 1;
  for (int i = 0; i < 60 && hi - lo > 1e-7f; ++i) {
    const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (f(m1) <= f(m2))
      hi = m2;
    else
      lo = m1;
  }
  // The search only closes in on 0 and 1, so both ends are tried exactly.
  return std::min({f(0), f(1), f((lo + hi) / 2)});
}

bool CapsuleBox(const WorldShape& cap, const WorldShape& box) {
  const Vector3 ab = cap.b - cap.a;
  // The distance to a convex box, squared, is convex along the capsule's segment, as
  // MinOverSegment needs. Mere touching counts as overlap.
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
    // Nearly parallel edges have a cross product near zero, which gives no usable direction; the
    // face axes cover that case.
    if (Vector3::Dot(axis, axis) < 1e-10f) return false;
    float rp = 0, rq = 0;
    for (int i = 0; i < 3; ++i) {
      rp += std::fabs(Vector3::Dot(p.axis[i], axis)) * ph[i];
      rq += std::fabs(Vector3::Dot(q.axis[i], axis)) * qh[i];
    }
    // Strictly greater, so touching boxes overlap: half sizes of 1 with centres 2 apart give 2 >
    // 2, not separated.
    return std::fabs(Vector3::Dot(d, axis)) > rp + rq;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(p.axis[i]) || separated(q.axis[i])) return false;
  // Boxes that pass each other edge to edge can be apart though no face axis shows it; these nine
  // axes find them.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(Vector3::Cross(p.axis[i], q.axis[j]))) return false;
  return true;
}

// Narrows the span of t in which the ray lies between all three pairs of faces, and returns where
// it enters, or -1 for a miss. From x = -5 along +x towards a box of half size 1 at the origin,
// the x faces give 4 and 6, so the result is 4 with the normal along -x.
float RayBox(const WorldShape& box, const Ray& ray, Vector3* normal) {
  const float half[3] = {box.half.x, box.half.y, box.half.z};
  const Vector3 rel = ray.origin - box.center;
  float tmin = -Physics::kInfinity, tmax = Physics::kInfinity;
  int enterAxis = -1;
  float enterSign = 1;
  for (int i = 0; i < 3; ++i) {
    const float o = Vector3::Dot(rel, box.axis[i]);
    const float d = Vector3::Dot(ray.direction, box.axis[i]);
    // A ray parallel to these faces either misses or is not limited by them; dividing by d is out
    // of the question.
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
    // The face entered last is the one the ray hits, so it gives the normal.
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

// Takes the direction as unit length: the quadratic's leading factor is left out as 1. With the
// centre 5 ahead and a radius of 1, b = -5, c = 24 and h = 1, so t = 5 - 1 = 4.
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
    // Near zero when the ray runs along the axis; then only the round ends can be entered.
    if (a > 1e-12f) {
      const float b = baba * rdoa - baoa * bard;
      const float c = baba * oaoa - baoa * baoa - cap.radius * cap.radius * baba;
      const float h = b * b - a * c;
      if (h >= 0) {
        const float t = (-b - std::sqrt(h)) / a;
        // How far along the axis the hit lies, scaled by the segment's length: 0 is at cap.a and
        // baba at cap.b. Hits outside that range belong to the end spheres.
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

// Two colliders, either way round.
struct PairKey {
  std::uintptr_t lo = 0, hi = 0;
  friend bool operator==(const PairKey&, const PairKey&) = default;
  friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

// The lower address goes first, so both orders of a pair give one key. The order of keys serves
// sorting and searching only; it says nothing about creation order.
PairKey KeyOf(const Collider* x, const Collider* y) {
  const auto a = reinterpret_cast<std::uintptr_t>(x), b = reinterpret_cast<std::uintptr_t>(y);
  return a < b ? PairKey{a, b} : PairKey{b, a};
}

struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    const std::uint64_t h = static_cast<std::uint64_t>(k.lo) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (static_cast<std::uint64_t>(k.hi) + (h << 6) + (h >> 2)));
  }
};

// The handles read empty once a collider is destroyed; the raw pointers keep its address, so the
// contact's key can still be erased from the set. They are compared, never followed.
struct Contact {
  Handle<Collider> a, b;
  const Collider* keyA;
  const Collider* keyB;
  PairKey key() const { return KeyOf(keyA, keyB); }
  bool Involves(const Collider* x) const { return keyA == x || keyB == x; }
};

// A live collider as one fixed step sees it.
struct Body {
  Collider* collider = nullptr;
  std::uint32_t rank = 0;  // creation order among the live colliders
  bool mover = false;
  bool trigger = false;
  bool wild = false;  // its bounds do not compare (NaN): looked at with every body
  Bounds3 box;        // padded
  WorldShape shape;
};

// An overlap found at a step: the mover first (the earlier of two movers).
struct Found {
  Collider* m;
  Collider* o;
  std::uint32_t mRank, oRank;
};

// A step's working lists, kept for their room.
struct Scratch {
  std::vector<Body> bodies;
  std::vector<std::uint32_t> order, wild, activeMovers, activeOthers;
  std::vector<Found> now;
  std::vector<PairKey> nowKeys;
};

struct PhysicsState {
  // Enabled colliders by creation order; nullptr where one was disabled
  // since the last tidy.
  std::vector<Collider*> enabled;
  std::size_t holes = 0;
  bool unsorted = false;  // an older collider was enabled after newer ones
  std::vector<Contact> contacts;                  // in the order they began
  // Holds the same pairs as the contact list, so that asking whether a pair is already in contact
  // needs no walk.
  std::unordered_set<PairKey, PairKeyHash> held;  // their keys
  Scratch scratch;
};

// Made on first use and never freed, so it is there for every static
// destructor; a null pointer (constant-initialised) holds nothing.
constinit PhysicsState* g_state = nullptr;

PhysicsState& State() {
  if (!g_state) g_state = new PhysicsState();
  return *g_state;
}

}  // namespace

struct PhysicsAccess {
  static ColliderSlot& Slot(Collider& c) { return c.slot_; }
};

namespace {

ColliderSlot& SlotOf(Collider& c) { return PhysicsAccess::Slot(c); }

// Squeezes out the holes and puts the list back in creation order.
void Tidy(PhysicsState& st) {
  if (st.holes == 0 && !st.unsorted) return;
  auto& list = st.enabled;
  // Holes must go before the sort, whose comparison follows every pointer.
  if (st.holes != 0) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  if (st.unsorted)
    std::sort(list.begin(), list.end(), [](const Collider* x, const Collider* y) {
      return Access::RegistrySlot(*x) < Access::RegistrySlot(*y);
    });
  st.holes = 0;
  st.unsorted = false;
  // Unlist blanks the entry at the slot's index, so a stale index would knock out another
  // collider. In [A, null, B] B moves from 2 to 1 and its slot must say so.
  for (std::size_t i = 0; i < list.size(); ++i) SlotOf(*list[i]).index = i;
}

void List(Collider& c) {
  ColliderSlot& slot = SlotOf(c);
  // Already listed: a second entry would leave one behind when the collider goes.
  if (slot.index != ColliderSlot::kUnlisted) return;
  PhysicsState& st = State();
  // New colliders come last in creation order; one enabled again may not.
  if (!st.enabled.empty() && Access::RegistrySlot(*st.enabled.back()) > Access::RegistrySlot(c))
    st.unsorted = true;
  slot.index = st.enabled.size();
  st.enabled.push_back(&c);
}

void Unlist(Collider& c) {
  ColliderSlot& slot = SlotOf(c);
  if (slot.index == ColliderSlot::kUnlisted) return;
  PhysicsState& st = State();
  // A hole instead of an erase keeps the other colliders' indexes right.
  st.enabled[slot.index] = nullptr;
  slot.index = ColliderSlot::kUnlisted;
  ++st.holes;
  // The back is never a hole, so an enable compares with a live collider.
  while (!st.enabled.empty() && !st.enabled.back()) {
    st.enabled.pop_back();
    --st.holes;
  }
  // Waits until holes are more than half the list, which spreads the cost of tidying: 100 entries
  // are squeezed at the 51st hole, 40 entries at the 33rd.
  if (st.holes > 32 && st.holes * 2 > st.enabled.size()) Tidy(st);
}

bool Live(const Collider* c) { return c && c->isActiveAndEnabled() && !c->isDestroying(); }

// Tells the listeners on `self`'s object; safe when a handler disables or
// destroys either side.
void Notify(const Handle<Collider>& self, const Handle<Collider>& other, bool enter) {
  Collider* s = self.Get();
  // With either side gone nothing is sent, exits included.
  if (!s || !other) return;
  // Listeners are gathered as handles before any is called: a handler may add or destroy
  // components, which would upset a walk over the object's own list.
  std::vector<Handle<Component>> targets;
  for (Component* c : s->gameObject()->components())
    if (dynamic_cast<TriggerListener*>(c)) targets.emplace_back(c);
  for (const auto& h : targets) {
    Component* c = h.Get();
    // Asked again for each listener, since the one before may have destroyed the other collider;
    // the remaining listeners then hear nothing.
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

// `c` is the caller's own copy: a handler may change the contact list.
void NotifyPair(const Contact& c, bool enter) {
  // In a contact `a` is the mover, so its listeners hear first.
  Notify(c.a, c.b, enter);
  Notify(c.b, c.a, enter);
}

// The count lets OnDisable skip the search through the contacts when the collider has none.
void CountContact(const Handle<Collider>& side, int by) {
  if (Collider* c = side.Get()) SlotOf(*c).contacts += by;
}

// Removes the contacts that `drop` picks, then sends their exits in the
// order the contacts began.
template <class Pred>
void EndContacts(Pred drop) {
  // Kept contacts slide down over the dropped ones in their old order: dropping B from [A, B, C]
  // moves C to place 1 and cuts the list at 2.
  PhysicsState& st = State();
  auto& all = st.contacts;
  std::vector<Contact> ended;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (drop(all[i])) {
      ended.push_back(std::move(all[i]));
    } else {
      if (kept != i) all[kept] = std::move(all[i]);
      ++kept;
    }
  }
  all.erase(all.begin() + static_cast<std::ptrdiff_t>(kept), all.end());
  for (const Contact& c : ended) {
    st.held.erase(c.key());
    CountContact(c.a, -1);
    CountContact(c.b, -1);
  }
  g_heldContacts = all.size();
  // Handlers run only once the list, the keys and the counts agree, because one may disable a
  // collider and enter EndContacts again. `ended` is local, so such a nested call cannot disturb
  // this walk.
  for (const Contact& c : ended) NotifyPair(c, false);
}

// Widened a little past rounding, so the exact test alone decides at the edge.
Bounds3 Padded(Bounds3 b) {
  const float scale = std::max({std::fabs(b.min.x), std::fabs(b.min.y), std::fabs(b.min.z),
                                std::fabs(b.max.x), std::fabs(b.max.y), std::fabs(b.max.z)});
  // Rounding grows with the coordinates, and the padding with it: about 0.0001 near the origin,
  // about 0.1 at 1000.
  const float pad = 1e-4f * (1 + scale);
  const Vector3 p{pad, pad, pad};
  return {b.min - p, b.max + p};
}

// Comparisons with NaN are all false, which would break the ordering the sweep's sort relies on,
// so such bodies are kept out of it.
bool HasNaN(const Bounds3& b) {
  return std::isnan(b.min.x) || std::isnan(b.min.y) || std::isnan(b.min.z) || std::isnan(b.max.x) ||
         std::isnan(b.max.y) || std::isnan(b.max.z);
}

// The overlaps of movers with the live colliders at this step, ordered as a
// walk of each mover (in creation order) over every live collider (in
// creation order) finds them. Candidates come from a sweep along x of the
// bodies' bounds; the shapes decide.
void FindOverlaps(const std::vector<Collider*>& enabled, Scratch& s) {
  auto& bodies = s.bodies;
  bodies.clear();
  s.now.clear();
  bool anyMover = false, triggerMover = false, anyTrigger = false;
  std::uint32_t rank = 0;
  for (Collider* c : enabled) {
    if (!Live(c)) continue;
    Body& b = bodies.emplace_back();
    b.collider = c;
    b.rank = rank++;
    b.mover = c->IsMover();
    b.trigger = c->isTrigger;
    anyMover |= b.mover;
    anyTrigger |= b.trigger;
    triggerMover |= b.mover && b.trigger;
  }
  // A contact needs at least one mover and at least one trigger; without both the step ends before
  // any shape is asked for.
  if (!anyMover || !anyTrigger) return;
  // A solid collider that stands still meets only movers that are triggers.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    Body& b = bodies[i];
    if (!b.mover && !b.trigger && !triggerMover) continue;
    b.shape = b.collider->worldShape();
    b.box = Padded(BoundsOf(b.shape));
    b.wild = HasNaN(b.box);
    if (kept != i) bodies[kept] = b;
    ++kept;
  }
  // Indexes into `bodies` are taken only after this, so they stay right for the whole sweep.
  bodies.resize(kept);

  auto consider = [&](std::uint32_t x, std::uint32_t y) {
    const Body& p = bodies[x];
    const Body& q = bodies[y];
    if ((!p.mover && !q.mover) || (!p.trigger && !q.trigger)) return;
    // Puts the mover first, or of two movers the earlier one: ranks 2 and 5 give 2 as `m`
    // whichever way the pair comes in.
    const bool pFirst = p.mover && (!q.mover || p.rank < q.rank);
    const Body& m = pFirst ? p : q;
    const Body& o = pFirst ? q : p;
    if (!m.wild && !o.wild && !m.box.Intersects(o.box)) return;
    // Colliders on one object, or on an object and its ancestor, make no contact with each other.
    if (SameBody(m.collider->gameObject(), o.collider->gameObject())) return;
    if (ShapesOverlap(m.shape, o.shape)) s.now.push_back({m.collider, o.collider, m.rank, o.rank});
  };

  s.order.clear();
  s.wild.clear();
  for (std::uint32_t i = 0; i < bodies.size(); ++i) (bodies[i].wild ? s.wild : s.order).push_back(i);
  std::sort(s.order.begin(), s.order.end(), [&](std::uint32_t x, std::uint32_t y) {
    const float a = bodies[x].box.min.x, b = bodies[y].box.min.x;
    // Equal starts fall back on the index, so the order is fully settled.
    return a < b || (a == b && x < y);
  });
  // Those whose bounds end before `from` along x can meet nothing later.
  auto prune = [&](std::vector<std::uint32_t>& active, float from) {
    // After a swap `k` stays put, because the entry moved in from the back has not been looked at
    // yet. This shuffles the active list; the final sort makes up for it.
    for (std::size_t k = 0; k < active.size();) {
      if (bodies[active[k]].box.max.x < from) {
        active[k] = active.back();
        active.pop_back();
      } else {
        ++k;
      }
    }
  };
  s.activeMovers.clear();
  s.activeOthers.clear();
  for (std::uint32_t i : s.order) {
    const Body& b = bodies[i];
    prune(s.activeMovers, b.box.min.x);
    // A pair is looked at once, when the one that starts later along x arrives. A trigger spanning
    // 0 to 10 waits among the others until a mover starting at 4 comes; a mover starting first
    // waits among the movers instead.
    for (std::uint32_t j : s.activeMovers) consider(j, i);
    if (b.mover) {
      // Others are let go only here: most of the bodies are not movers.
      prune(s.activeOthers, b.box.min.x);
      for (std::uint32_t j : s.activeOthers) consider(j, i);
      s.activeMovers.push_back(i);
    } else {
      s.activeOthers.push_back(i);
    }
  }
  // Bodies with NaN bounds meet every sorted body, and each later one of their own kind, so no
  // pair is taken twice.
  for (std::size_t k = 0; k < s.wild.size(); ++k) {
    for (std::uint32_t i : s.order) consider(s.wild[k], i);
    for (std::size_t l = k + 1; l < s.wild.size(); ++l) consider(s.wild[k], s.wild[l]);
  }
  // The sweep finds pairs by position; sorting by rank makes the order of handler calls depend on
  // creation order instead.
  std::sort(s.now.begin(), s.now.end(), [](const Found& x, const Found& y) {
    return x.mRank != y.mRank ? x.mRank < y.mRank : x.oRank < y.oRank;
  });
}

}  // namespace

// True for the same object or where one is an ancestor of the other. Two children of one parent
// are separate bodies.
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

Bounds3 BoundsOf(const WorldShape& s) {
  if (s.capsule) {
    const Vector3 r{s.radius, s.radius, s.radius};
    return {Vector3{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z)} - r,
            Vector3{std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z)} + r};
  }
  Vector3 extent;
  // Adds up how far each turned axis reaches along x, y and z. A box with half sizes of 1, turned
  // 45 degrees about y, reaches 0.707 + 0.707, about 1.414, along x and z.
  for (int i = 0; i < 3; ++i) {
    const float h = i == 0 ? s.half.x : i == 1 ? s.half.y : s.half.z;
    extent.x += std::fabs(s.axis[i].x) * h;
    extent.y += std::fabs(s.axis[i].y) * h;
    extent.z += std::fabs(s.axis[i].z) * h;
  }
  return {s.center - extent, s.center + extent};
}

// The reference is to the list itself, free of holes only until the next disable; enabling or
// disabling a collider while walking it changes the list underfoot.
const std::vector<Collider*>& EnabledColliders() {
  PhysicsState& st = State();
  Tidy(st);
  return st.enabled;
}

// Exits of pairs that came apart go out before enters of new pairs; a pair that overlaps in both
// steps hears nothing.
void PhysicsStep() {
  if (PhysicsIdle()) return;
  PhysicsState& st = State();
  Tidy(st);
  // The working lists are taken out while hooks run: a step a hook starts
  // works in lists of its own.
  Scratch s = std::move(st.scratch);
  FindOverlaps(st.enabled, s);
  // As handles: an exit handler may destroy either side.
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> now;
  now.reserve(s.now.size());
  s.nowKeys.clear();
  for (const Found& f : s.now) {
    now.emplace_back(f.m, f.o);
    s.nowKeys.push_back(KeyOf(f.m, f.o));
  }
  std::sort(s.nowKeys.begin(), s.nowKeys.end());
  const auto& keys = s.nowKeys;
  EndContacts([&](const Contact& c) {
    // An empty handle ends the contact whatever the keys say: a new collider may have been given
    // the old one's address, and with it the same key.
    return !c.a || !c.b || !std::binary_search(keys.begin(), keys.end(), c.key());
  });
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> begun;
  for (auto& [m, o] : now)
    if (m && o && !st.held.contains(KeyOf(m.Get(), o.Get()))) begun.emplace_back(m, o);
  // Nothing below reads the working lists, so their room goes back before the enter handlers run.
  st.scratch = std::move(s);
  for (auto& [m, o] : begun) {
    // An earlier enter handler may have disabled or destroyed either side, or run a step that
    // began this very pair, so both are checked again just before it begins.
    if (!Live(m.Get()) || !Live(o.Get())) continue;
    const PairKey key = KeyOf(m.Get(), o.Get());
    if (st.held.contains(key)) continue;
    // The contact is recorded before its enter goes out; if a handler then disables either side,
    // OnDisable finds the contact and ends it.
    st.contacts.push_back({m, o, m.Get(), o.Get()});
    st.held.insert(key);
    CountContact(m, 1);
    CountContact(o, 1);
    g_heldContacts = st.contacts.size();
    const Contact begins = st.contacts.back();
    NotifyPair(begins, true);
  }
}

// Contacts are dropped without exit calls. The counts still come down on colliders that survive,
// which would otherwise keep claiming contacts; enabled colliders stay listed.
void ResetWorld3D() {
  PhysicsState& st = State();
  for (const Contact& c : st.contacts) {
    CountContact(c.a, -1);
    CountContact(c.b, -1);
  }
  st.contacts.clear();
  st.held.clear();
  Tidy(st);
  g_heldContacts = 0;
  ClearNavGrid();
}

}  // namespace detail

using detail::WorldShape;

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// Only a kinematic collider, or one whose own object carries an active agent, counts. It is asked
// afresh at each step, so switching the agent takes effect at the next one.
bool Collider::IsMover() const {
  if (isKinematic) return true;
  const auto* agent = gameObject()->GetComponent<NavMeshAgent>();
  return agent && agent->isActiveAndEnabled();
}

Bounds3 Collider::bounds() const { return detail::BoundsOf(Shape()); }

Collider::~Collider() {
  // Covers a collider that dies while still listed, which would leave a dangling pointer in the
  // list.
  if (slot_.index != detail::ColliderSlot::kUnlisted) detail::Unlist(*this);
}

void Collider::OnEnable() {
  ++detail::g_enabledColliders;
  detail::List(*this);
}

void Collider::OnDisable() {
  --detail::g_enabledColliders;
  // Off the list before the exits go out, so a step started by an exit handler no longer finds
  // this collider.
  detail::Unlist(*this);
  if (slot_.contacts != 0) detail::EndContacts([this](const detail::Contact& c) { return c.Involves(this); });
}

namespace {
Vector3 WorldCentre(const Transform& t, Vector3 local) {
  // The offset is scaled along the object's own axes, then turned, then moved: an offset of (0, 1,
  // 0) at scale 2 on an unturned object at (5, 0, 0) lands at (5, 2, 0).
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
  // Mirroring scales are negative, while the tests need half sizes of 0 or more: a size of 4 at
  // scale -0.5 gives 1.
  w.half = {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2};
  return w;
}

detail::WorldShape CapsuleCollider::Shape() const {
  const Transform& t = transform();
  const Vector3 s = t.lossyScale();
  WorldShape w;
  w.capsule = true;
  w.center = WorldCentre(t, center);
  // The cross-section stays round, so the larger of the two sideways scales sets the radius.
  w.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
  // The height includes the round ends: height 2 with radius 0.5 leaves 0.5 each way, while height
  // 0.8 would leave less than nothing and becomes a sphere.
  const float halfSegment = std::max(0.0f, std::fabs(height * s.y) / 2 - w.radius);
  const Vector3 up = t.rotation() * Vector3::up();
  w.a = w.center - up * halfSegment;
  w.b = w.center + up * halfSegment;
  return w;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            bool hitTriggers) {
  std::vector<RaycastHit> hits;
  // Without a direction there is no ray to follow.
  if (Vector3::Dot(ray.direction, ray.direction) < 1e-12f) return hits;
  for (Collider* c : detail::EnabledColliders()) {
    if (!detail::Live(c) || (!hitTriggers && c->isTrigger)) continue;
    const int layer = c->gameObject()->layer();
    // Shifting by a layer outside 0 to 31 is undefined, so such layers never match. A mask of 1 <<
    // 8 lets only layer 8 through.
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
    RaycastHit hit;
    const float t = detail::RayEnter(c->worldShape(), ray, &hit.normal);
    // RayEnter gives -1 for a miss and also when the ray starts inside the shape, so a collider
    // around the origin is not hit.
    if (t < 0 || t > maxDistance) continue;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.collider = c;
    hits.push_back(hit);
  }
  // Stable, so hits at equal distance stay in creation order and the first hit does not vary
  // between calls.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask,
                      bool hitTriggers) {
  std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask, hitTriggers);
  if (hits.empty()) return false;
  // On a miss the caller's `hit` is left as it was.
  if (hit) *hit = hits.front();
  return true;
}

bool Physics::Raycast(const Camera& camera, Vector3 screenPoint, RaycastHit* hit, float maxDistance,
                      int layerMask) {
  if (!camera.isActiveAndEnabled()) return false;
  const Vector3 v = camera.ScreenToViewportPoint(screenPoint);
  // Points outside the camera's viewport hit nothing; its edges still count.
  if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return false;
  return Raycast(camera.ViewportPointToRay(v), hit, maxDistance, layerMask);
}

bool Physics::Overlap(const Collider& a, const Collider& b) {
  return detail::ShapesOverlap(a.worldShape(), b.worldShape());
}

// Only ends contacts, for instance after the object was moved at once; new overlaps wait for the
// next step. Contacts of child objects are not looked at.
void Physics::RefreshContacts(GameObject* object) {
  if (!object || detail::State().contacts.empty()) return;
  detail::EndContacts([object](const detail::Contact& c) {
    const Collider* a = c.a.Get();
    const Collider* b = c.b.Get();
    // Contacts with a destroyed side are cleared on the way, even if they have nothing to do with
    // `object`.
    if (!a || !b) return true;
    if (a->gameObject() != object && b->gameObject() != object) return false;
    return !detail::Live(a) || !detail::Live(b) || !Overlap(*a, *b);
  });
}

int Physics::ContactCount() { return static_cast<int>(detail::State().contacts.size()); }

}  // namespace engine
