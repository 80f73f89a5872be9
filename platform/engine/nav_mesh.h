#pragma once
// Navigation: a walkable grid built from the loaded scene's colliders, and
// agents that walk paths on it. Main thread only.
//
// The grid covers the ground colliders (layer 8 by default): a cell is
// walkable where a solid ground collider's top lies under its centre, unless
// a solid collider of another layer stands there within the agent's height,
// widened by the agent's radius. Movers and triggers are not obstacles. It is
// built on demand (the map build does so once its tiles stand) and forgotten
// when a scene loads. Paths are searched over the cells with eight
// neighbours (no corner cutting, climbs up to agentClimb), with fixed
// tie-breaks, and straightened where the line stays walkable: the same
// scene gives the same path every time.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/vector_math.h"

namespace engine {

struct NavMeshBuildSettings {
  float cellSize = 0.5f;
  float agentRadius = 0.4f;
  float agentHeight = 1.6f;
  float agentClimb = 0.4f;  // highest step between neighbouring cells
  int groundLayerMask = 1 << 8;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners;  // start first; empty when invalid
  float Length() const;
};

class NavMesh {
 public:
  // Builds the grid from the colliders loaded now; false (grid empty) when
  // there is no ground.
  static bool Build(const NavMeshBuildSettings& settings = {});
  static void Clear();
  static bool IsBuilt();
  static const NavMeshBuildSettings& settings();
  static int walkableCellCount();

  // The walkable point nearest `source` within maxDistance (horizontally),
  // at the ground's height; false when there is none.
  static bool SamplePosition(Vector3 source, Vector3* hit, float maxDistance);
  // Start off the grid: invalid. Goal off the grid or walled off: partial,
  // to the reachable point nearest the goal. Otherwise complete, ending at
  // the goal.
  static NavMeshPath CalculatePath(Vector3 from, Vector3 to);
  // A walkable cell centre within `range` of `center`, drawn with the
  // engine's random generator; false when there is none.
  static bool RandomPoint(Vector3 center, float range, Vector3* point);
};

// Moves its object along paths on the grid at `speed`, stopping
// `stoppingDistance` short of the end. A destination is searched in the
// agent's next update (pathPending until then). It turns its object to face
// the way it walks; it walks at its full speed, without acceleration.
class NavMeshAgent : public Component {
 public:
  ENGINE_CLONEABLE(NavMeshAgent)

  float speed = 3.5f;
  float radius = 0.5f;
  float height = 2;
  float stoppingDistance = 0;
  bool isStopped = false;
  bool updateRotation = true;

  // False (nothing changes) while the agent is disabled or off the grid.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  bool pathPending() const { return pending_; }
  bool hasPath() const { return !pending_ && !path_.corners.empty(); }
  // Status of the path searched last (complete before any).
  NavMeshPathStatus pathStatus() const { return status_; }
  const NavMeshPath& path() const { return path_; }
  // Along the path from the agent to its end; infinite while pending, 0
  // without a path.
  float remainingDistance() const;
  Vector3 pathEndPosition() const;
  void ResetPath();
  // Puts the agent at a walkable point, dropping its path; false (nothing
  // changes) off the grid. Contacts the move ends get their exits at once.
  bool Warp(Vector3 position);
  bool isOnNavMesh() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Search();
  void Walk(float distance);

  Vector3 destination_;
  bool pending_ = false;
  NavMeshPath path_;
  size_t next_ = 1;  // the corner it walks to
  NavMeshPathStatus status_ = NavMeshPathStatus::PathComplete;
};

}  // namespace engine
