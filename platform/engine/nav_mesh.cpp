/*
 * Builds a grid of walkable cells over the ground colliders, finds paths on it and walks agents
 * along them. In Build, Fill marks cells and their heights, Carve takes out those too near a
 * blocker, and the finished Grid replaces the one shared grid that the queries read. CalculatePath
 * snaps both ends to cells, runs A* between them and straightens the result. An agent's
 * SetDestination only records a request; its next Update searches, then walks. Colliders that
 * change after Build have no effect until it is called again.
 */
#include "platform/engine/nav_mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <tuple>

#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/scheduler.h"

namespace engine {

namespace {

// Below any real height, so the first hit in Fill wins the std::max. Cells never hit keep it, but
// they are not walkable either.
constexpr float kNoGround = -std::numeric_limits<float>::infinity();
constexpr long kMaxCells = 4'000'000;

struct Grid {
  bool built = false;
  NavMeshBuildSettings settings;
  float originX = 0, originZ = 0;
  int width = 0, depth = 0;
  // This and height are stored row by row at z * width + x: with width 10, cell (3, 2) is at 23,
  // and Centre gets 3 and 2 back by % and /.
  std::vector<uint8_t> walkable;
  std::vector<float> height;
  int walkableCount = 0;

  float cell() const { return settings.cellSize; }
  bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < width && z < depth; }
  int Index(int x, int z) const { return z * width + x; }
  bool Walkable(int x, int z) const { return Inside(x, z) && walkable[static_cast<size_t>(Index(x, z))]; }
  // The cell column or row of a world coordinate; a point beyond the grid
  // (however far, or not a number) maps to -1 or to the size, just outside,
  // so that no float out of int's range is ever converted.
  int CellX(float wx) const { return CellOf(wx, originX, width); }
  int CellZ(float wz) const { return CellOf(wz, originZ, depth); }
  // With origin -5, cells of 0.5 and size 20: -3.8 gives 2, -5.1 gives -1, and 7 would be 24 and
  // gives 20. The negated test is what sends a NaN to -1.
  int CellOf(float w, float origin, int size) const {
    const double c = std::floor((static_cast<double>(w) - origin) / cell());
    if (!(c >= 0)) return -1;
    if (c >= size) return size;
    return static_cast<int>(c);
  }
  Vector3 Centre(int index) const {
    const int x = index % width, z = index / width;
    return {originX + (static_cast<float>(x) + 0.5f) * cell(), height[static_cast<size_t>(index)],
            originZ + (static_cast<float>(z) + 0.5f) * cell()};
  }
};

// Allocated once and never freed, so no destructor at exit can take it from code that still asks
// late.
Grid& TheGrid() {
  static auto* grid = new Grid();
  return *grid;
}

// What fails here is neither ground nor blocker: triggers, movers and inactive colliders leave the
// grid as if they were not there.
bool Usable(const Collider* c) {
  return c->isActiveAndEnabled() && !c->isDestroying() && !c->isTrigger && !c->IsMover();
}

// The walkable cell nearest the point within maxDistance (to the cell's
// square, horizontally), and the point moved into it; ties go to the lower
// index.
bool SampleCell(const Grid& g, Vector3 p, float maxDistance, int* cell, Vector3* at) {
  if (!g.built || !std::isfinite(p.x) || !std::isfinite(p.z)) return false;
  const int cx = g.CellX(p.x), cz = g.CellZ(p.z);
  // No search goes past the grid, however far it may reach.
  const double cells = std::ceil(std::max(0.0, static_cast<double>(maxDistance)) / g.cell()) + 1;
  // The cell of the point lies at most one outside the grid, so width + depth + 2 reaches every
  // cell from anywhere. Comparing as doubles first keeps a huge or infinite maxDistance from being
  // converted to int.
  const int reach = cells < g.width + g.depth + 2 ? static_cast<int>(cells) : g.width + g.depth + 2;
  float best = std::numeric_limits<float>::infinity();
  int bestIndex = -1;
  Vector3 bestPoint;
  for (int z = cz - reach; z <= cz + reach; ++z)
    for (int x = cx - reach; x <= cx + reach; ++x) {
      if (!g.Walkable(x, z)) continue;
      const float x0 = g.originX + static_cast<float>(x) * g.cell();
      const float z0 = g.originZ + static_cast<float>(z) * g.cell();
      // The nearest point of the cell's square. A point already inside keeps its own x and z, has
      // distance 0, and takes only its height from the cell.
      const float qx = std::clamp(p.x, x0, x0 + g.cell()), qz = std::clamp(p.z, z0, z0 + g.cell());
      const float d = std::hypot(p.x - qx, p.z - qz);
      const int index = g.Index(x, z);
      if (d > maxDistance || d > best || (d == best && index > bestIndex)) continue;
      best = d;
      bestIndex = index;
      bestPoint = {qx, g.height[static_cast<size_t>(index)], qz};
    }
  if (bestIndex < 0) return false;
  // The outputs are written only on success, and either may be null.
  if (cell) *cell = bestIndex;
  if (at) *at = bestPoint;
  return true;
}

// Whether walking straight from p to q stays on walkable cells without a
// climb above the limit.
bool LineWalkable(const Grid& g, Vector3 p, Vector3 q) {
  // Both ends on the grid bound the number of steps.
  if (!g.Walkable(g.CellX(p.x), g.CellZ(p.z)) || !g.Walkable(g.CellX(q.x), g.CellZ(q.z))) return false;
  const float length = std::hypot(q.x - p.x, q.z - p.z);
  // Four samples to a cell's length: 3 units over cells of 0.5 make 24 steps. At least one step,
  // so that p equal to q does not divide by zero.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (g.cell() * 0.25f))));
  int last = -1;
  for (int k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    const int x = g.CellX(p.x + (q.x - p.x) * t), z = g.CellZ(p.z + (q.z - p.z) * t);
    if (!g.Walkable(x, z)) return false;
    const int index = g.Index(x, z);
    // Compares neighbouring samples, not the two ends: a long ramp passes however high it rises in
    // all, while one step beyond agentClimb fails, down as well as up.
    if (last >= 0 && std::fabs(g.height[static_cast<size_t>(index)] -
                               g.height[static_cast<size_t>(last)]) > g.settings.agentClimb)
      return false;
    last = index;
  }
  return true;
}

// The cells' centres, straightened: a corner wherever the straight line
// would leave the walkable cells.
std::vector<Vector3> Straighten(const Grid& g, const std::vector<Vector3>& points) {
  // The list must not be empty. A single point comes back as a single corner.
  std::vector<Vector3> corners{points.front()};
  size_t anchor = 0;
  // Neighbouring points are not tested, as the search has already linked them. When points[j] is
  // out of sight, j - 1 becomes the anchor, and the loop's ++j lands on anchor + 2 again.
  for (size_t j = anchor + 2; j < points.size(); ++j) {
    if (LineWalkable(g, points[anchor], points[j])) continue;
    anchor = j - 1;
    corners.push_back(points[anchor]);
  }
  if (points.size() > 1) corners.push_back(points.back());
  return corners;
}

// Drops a ray through the centre of each cell under a collider's bounds. Where ground lies in
// layers the highest surface wins, so a cell has one height; ground that covers no cell centre
// marks nothing.
void Fill(Grid& g, const std::vector<Collider*>& ground) {
  for (const Collider* c : ground) {
    const Bounds3 b = c->bounds();
    const detail::WorldShape shape = c->worldShape();
    const int x0 = std::max(0, g.CellX(b.min.x)), x1 = std::min(g.width - 1, g.CellX(b.max.x));
    const int z0 = std::max(0, g.CellZ(b.min.z)), z1 = std::min(g.depth - 1, g.CellZ(b.max.z));
    // The ray starts one unit above the bounds and counts down to one unit below them. For bounds
    // from y 0 to 2 it starts at 3 with a span of 4, and a hit at t = 1 gives height 2.
    const float top = b.max.y + 1, span = b.max.y - b.min.y + 2;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const int index = g.Index(x, z);
        const Vector3 centre = g.Centre(index);
        const float t = detail::RayEnter(shape, Ray({centre.x, top, centre.z}, {0, -1, 0}), nullptr);
        if (t < 0 || t > span) continue;
        float& h = g.height[static_cast<size_t>(index)];
        h = std::max(h, top - t);
        g.walkable[static_cast<size_t>(index)] = 1;
      }
  }
}

// Takes out the cells where an agent standing on the ground would touch a
// solid that is not ground.
void Carve(Grid& g, const std::vector<Collider*>& blockers) {
  // Needs the heights from Fill, since the agent is stood on each cell's ground. The bounds are
  // widened by the radius because an agent whose centre is outside a blocker can still touch it.
  const NavMeshBuildSettings& s = g.settings;
  const float r = s.agentRadius;
  for (const Collider* c : blockers) {
    const Bounds3 b = c->bounds();
    const detail::WorldShape shape = c->worldShape();
    const int x0 = std::max(0, g.CellX(b.min.x - r)), x1 = std::min(g.width - 1, g.CellX(b.max.x + r));
    const int z0 = std::max(0, g.CellZ(b.min.z - r)), z1 = std::min(g.depth - 1, g.CellZ(b.max.z + r));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const int index = g.Index(x, z);
        if (!g.walkable[static_cast<size_t>(index)]) continue;
        const Vector3 centre = g.Centre(index);
        detail::WorldShape agent;
        agent.capsule = true;
        agent.radius = r;
        // Low things an agent steps over do not block it.
        agent.a = {centre.x, centre.y + s.agentClimb + r, centre.z};
        // With radius 0.5, height 2 and climb 0.4 the capsule's axis runs from 0.9 to 1.5 above
        // the ground. For a low agent the max keeps the upper end from dropping below the lower
        // one, which leaves a sphere.
        agent.b = {centre.x, std::max(agent.a.y, centre.y + s.agentHeight - r), centre.z};
        if (detail::ShapesOverlap(agent, shape)) g.walkable[static_cast<size_t>(index)] = 0;
      }
  }
}

}  // namespace

namespace detail {
// Leaves an unbuilt grid without cells, with default settings.
void ClearNavGrid() { TheGrid() = Grid(); }
}  // namespace detail

float NavMeshPath::Length() const {
  float sum = 0;
  for (size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
  return sum;
}

bool NavMesh::Build(const NavMeshBuildSettings& settings) {
  // The old grid goes first, so every return of false below leaves no grid at all rather than a
  // stale one.
  Clear();
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(settings.cellSize > 0)) {
    Debug::LogError(fmt::format("NavMesh.Build: cell size {} refused", settings.cellSize));
    return false;
  }
  std::vector<Collider*> ground, blockers;
  for (Collider* c : detail::EnabledColliders()) {
    if (!Usable(c)) continue;
    // A mask of 5 makes layers 0 and 2 ground and all others blockers. The range test comes first
    // because shifting by 32 or more, or by a negative count, is undefined.
    const int layer = c->gameObject()->layer();
    const bool isGround =
        layer >= 0 && layer < 32 && ((static_cast<unsigned>(settings.groundLayerMask) >> layer) & 1u);
    (isGround ? ground : blockers).push_back(c);
  }
  if (ground.empty()) {
    Debug::LogWarning("NavMesh.Build: no ground colliders; nothing is walkable");
    return false;
  }
  // Only ground sets the extent of the grid; a blocker reaching beyond it is clipped in Carve.
  Bounds3 all = ground.front()->bounds();
  for (const Collider* c : ground) {
    const Bounds3 b = c->bounds();
    all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y), std::min(all.min.z, b.min.z)};
    all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y), std::max(all.max.z, b.max.z)};
  }
  Grid g;
  g.settings = settings;
  g.originX = all.min.x;
  g.originZ = all.min.z;
  // Sized in double first: a ground collider far out must not overflow the count.
  const double width = std::max(1.0, std::ceil((static_cast<double>(all.max.x) - all.min.x) / settings.cellSize));
  // At least one cell each way, so ground without extent still gets a grid. 10.2 units in cells of
  // 0.5 make 21.
  const double depth = std::max(1.0, std::ceil((static_cast<double>(all.max.z) - all.min.z) / settings.cellSize));
  // Must come before the casts to int and the allocation below.
  if (!(width * depth <= static_cast<double>(kMaxCells))) {
    Debug::LogError(fmt::format("NavMesh.Build: {}x{} cells of {} is too large a grid", width, depth,
                                settings.cellSize));
    return false;
  }
  g.width = static_cast<int>(width);
  g.depth = static_cast<int>(depth);
  const size_t cells = static_cast<size_t>(g.width) * static_cast<size_t>(g.depth);
  g.walkable.assign(cells, 0);
  g.height.assign(cells, kNoGround);
  Fill(g, ground);
  // After Fill, as it only takes away: run first, it would find no walkable cell, and Fill would
  // then mark the blocked ones.
  Carve(g, blockers);
  g.walkableCount = static_cast<int>(std::count(g.walkable.begin(), g.walkable.end(), 1));
  g.built = true;
  // Stored only when complete, so no query sees a half-built grid.
  TheGrid() = std::move(g);
  return true;
}

void NavMesh::Clear() { detail::ClearNavGrid(); }
bool NavMesh::IsBuilt() { return TheGrid().built; }
// Refers into the shared grid, so a later Build or Clear changes what the caller reads through it.
const NavMeshBuildSettings& NavMesh::settings() { return TheGrid().settings; }
int NavMesh::walkableCellCount() { return TheGrid().walkableCount; }

bool NavMesh::SamplePosition(Vector3 source, Vector3* hit, float maxDistance) {
  return SampleCell(TheGrid(), source, maxDistance, nullptr, hit);
}

// Invalid with no corners when no walkable cell is within one cell of the start. A goal that is
// off the grid or cut off gives a partial path to the reachable cell nearest to it.
NavMeshPath NavMesh::CalculatePath(Vector3 from, Vector3 to) {
  const Grid& g = TheGrid();
  NavMeshPath path;
  int start = -1, goal = -1;
  Vector3 startPoint, goalPoint;
  if (!SampleCell(g, from, g.cell(), &start, &startPoint)) return path;  // invalid
  const bool goalOnGrid = SampleCell(g, to, g.cell(), &goal, &goalPoint);

  const size_t cells = g.walkable.size();
  std::vector<float> cost(cells, std::numeric_limits<float>::infinity());
  std::vector<int> parent(cells, -1);
  std::vector<uint8_t> closed(cells, 0);
  const float diagonal = g.cell() * std::sqrt(2.0f);
  auto estimate = [&](int index) -> float {
    if (!goalOnGrid) return 0;  // a flood: the nearest reachable cell is wanted
    // The cost of the straightest eight-way walk without obstacles: 5 columns and 2 rows away is 2
    // diagonal and 3 straight steps, about 5.83 cells. It does not exceed the real cost, which A*
    // needs to find the shortest way.
    const int dx = std::abs(index % g.width - goal % g.width), dz = std::abs(index / g.width - goal / g.width);
    return g.cell() * static_cast<float>(std::max(dx, dz) - std::min(dx, dz)) +
           diagonal * static_cast<float>(std::min(dx, dz));
  };
  // Lowest estimate first, then lowest remaining estimate, then lowest index.
  using Entry = std::tuple<float, float, int>;
  // std::greater puts the smallest entry on top. The index as last key makes ties, and with them
  // the path, the same on every run.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  cost[static_cast<size_t>(start)] = 0;
  open.emplace(estimate(start), estimate(start), start);
  int best = start;
  float bestDistance = std::numeric_limits<float>::infinity();
  bool reached = false;
  static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  while (!open.empty()) {
    const int at = std::get<2>(open.top());
    open.pop();
    // A cell whose cost improves is pushed again instead of being updated in place, so older
    // entries for it turn up later and are dropped here.
    if (closed[static_cast<size_t>(at)]) continue;
    closed[static_cast<size_t>(at)] = 1;
    const Vector3 c = g.Centre(at);
    const float d = std::hypot(c.x - to.x, c.z - to.z);
    // Remembers the visited cell whose centre is nearest the target, the end of the path should
    // the goal not be reached.
    if (d < bestDistance || (d == bestDistance && at < best)) {
      bestDistance = d;
      best = at;
    }
    // With the goal off the grid this is still -1 and matches no cell, so the search runs until
    // every reachable cell has been visited.
    if (at == goal) {
      reached = true;
      break;
    }
    const int x = at % g.width, z = at / g.width;
    for (const auto& step : kSteps) {
      const int nx = x + step[0], nz = z + step[1];
      if (!g.Walkable(nx, nz)) continue;
      // A diagonal step needs both cells beside it: from (2, 2) to (3, 3), (3, 2) and (2, 3) must
      // be walkable too.
      if (step[0] != 0 && step[1] != 0 && (!g.Walkable(x + step[0], z) || !g.Walkable(x, z + step[1])))
        continue;  // no cutting past a blocked corner
      const int next = g.Index(nx, nz);
      if (closed[static_cast<size_t>(next)]) continue;
      // Closes this one link, not the cell, which may still be entered from a neighbour of fitting
      // height.
      if (std::fabs(g.height[static_cast<size_t>(next)] - g.height[static_cast<size_t>(at)]) >
          g.settings.agentClimb)
        continue;
      const float ncost = cost[static_cast<size_t>(at)] + (step[0] != 0 && step[1] != 0 ? diagonal : g.cell());
      if (ncost >= cost[static_cast<size_t>(next)]) continue;
      cost[static_cast<size_t>(next)] = ncost;
      parent[static_cast<size_t>(next)] = at;
      open.emplace(ncost + estimate(next), estimate(next), next);
    }
  }
  const int end = reached ? goal : best;
  std::vector<int> cellsOnPath;
  // Follows the parents back from the end; the start's parent stays -1, which ends the loop.
  for (int at = end; at >= 0; at = parent[static_cast<size_t>(at)]) cellsOnPath.push_back(at);
  std::reverse(cellsOnPath.begin(), cellsOnPath.end());
  std::vector<Vector3> points{startPoint};
  // Leaves out the first and last cell, whose places are taken by the exact start and goal points.
  // If both lie in one cell, the path is just those two points.
  for (size_t i = 1; i + 1 < cellsOnPath.size(); ++i) points.push_back(g.Centre(cellsOnPath[i]));
  points.push_back(reached ? goalPoint : g.Centre(end));
  path.corners = Straighten(g, points);
  path.status = reached ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return path;
}

// Picks among the walkable cells whose centres are in range, measured horizontally, and returns
// the centre. Whether a path leads there is not checked.
bool NavMesh::RandomPoint(Vector3 center, float range, Vector3* point) {
  const Grid& g = TheGrid();
  if (!g.built) return false;
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(g.walkable.size()); ++i) {
    if (!g.walkable[static_cast<size_t>(i)]) continue;
    const Vector3 c = g.Centre(i);
    if (std::hypot(c.x - center.x, c.z - center.z) <= range) candidates.push_back(i);
  }
  if (candidates.empty()) return false;
  const int pick = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  if (point) *point = g.Centre(pick);
  return true;
}

// ---- agent ----

bool NavMeshAgent::isOnNavMesh() const {
  // Looks at x and z only: an agent high above a walkable cell counts as on the mesh.
  return NavMesh::SamplePosition(transform().position(), nullptr, NavMesh::settings().cellSize);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning(fmt::format("NavMeshAgent on '{}': SetDestination on a disabled agent", name()));
    return false;
  }
  destination_ = target;
  // An agent off the mesh loses the path it had, though the new destination is kept. A disabled
  // agent, refused above, keeps its old destination.
  if (!isOnNavMesh()) {
    ResetPath();
    status_ = NavMeshPathStatus::PathInvalid;
    return false;
  }
  // The search waits for Update, so several calls before it cost one search, for the last target.
  pending_ = true;
  SetWantsEveryFrame(true);
  return true;
}

float NavMeshAgent::remainingDistance() const {
  // Infinite while the search is due, so a caller polling for arrival does not take a waiting
  // agent for one that is there.
  if (pending_) return std::numeric_limits<float>::infinity();
  if (path_.corners.empty() || next_ >= path_.corners.size()) return 0;
  float sum = Vector3::Distance(transform().position(), path_.corners[next_]);
  for (size_t i = next_ + 1; i < path_.corners.size(); ++i)
    sum += Vector3::Distance(path_.corners[i - 1], path_.corners[i]);
  return sum;
}

Vector3 NavMeshAgent::pathEndPosition() const {
  return path_.corners.empty() ? transform().position() : path_.corners.back();
}

void NavMeshAgent::ResetPath() {
  pending_ = false;
  path_ = NavMeshPath{};
  // Corner 0 is the point the path starts from, so the first one to walk to is 1.
  next_ = 1;
  SetWantsEveryFrame(false);
}

bool NavMeshAgent::Warp(Vector3 position) {
  Vector3 at;
  // Tested before anything changes: a refused warp leaves position and path alone. On success x
  // and z stay as asked, and only the height comes from the mesh.
  if (!NavMesh::SamplePosition(position, &at, NavMesh::settings().cellSize)) return false;
  ResetPath();
  transform().SetPosition({position.x, at.y, position.z});
  Physics::RefreshContacts(gameObject());
  return true;
}

void NavMeshAgent::OnEnable() {}

// Enabling the agent again does not resume the walk; it needs a new SetDestination.
void NavMeshAgent::OnDisable() { ResetPath(); }

void NavMeshAgent::Search() {
  path_ = NavMesh::CalculatePath(transform().position(), destination_);
  status_ = path_.status;
  pending_ = false;
  next_ = 1;
}

// Spends the distance corner by corner: with 5 to go and corners 3 and then 4 apart, it passes the
// first and stops halfway to the second.
void NavMeshAgent::Walk(float distance) {
  Vector3 p = transform().position();
  const Vector3 from = p;
  while (distance > 0 && next_ < path_.corners.size()) {
    const Vector3 corner = path_.corners[next_];
    const float left = Vector3::Distance(p, corner);
    // Equality counts as arrival, so a corner at distance 0 is passed here and never reaches the
    // division below.
    if (distance >= left) {
      p = corner;
      distance -= left;
      ++next_;
    } else {
      p = p + (corner - p) * (distance / left);
      distance = 0;
    }
  }
  transform().SetPosition(p);
  const float dx = p.x - from.x, dz = p.z - from.z;
  // Turns only when the move has a horizontal part. With dx first, atan2 gives 0 degrees along +z
  // and 90 along +x.
  if (updateRotation && (dx != 0 || dz != 0))
    transform().SetRotation(
        Quaternion::Euler(0, static_cast<float>(std::atan2(dx, dz) * 180.0 / 3.14159265358979323846), 0));
}

void NavMeshAgent::Update() {
  if (pending_) Search();
  if (path_.corners.empty()) {
    SetWantsEveryFrame(false);
    return;
  }
  const float left = remainingDistance();
  // Arrival stops the updates but keeps the path, so its corners and end can still be read.
  if (left <= stoppingDistance) {
    SetWantsEveryFrame(false);
    return;
  }
  // Capped so the agent halts stoppingDistance short: with 2 left and 0.5 to keep, it moves at
  // most 1.5. While isStopped is set the path and the updates stay, so clearing it resumes the
  // walk.
  if (!isStopped) Walk(std::min(speed * Time::deltaTime(), left - stoppingDistance));
}

}  // namespace engine
