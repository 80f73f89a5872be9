// The navigation grid and agents: a fixture of boxes (ground on layer 8, a
// wall with a gap, a walled-in pen) and the sample map's own placements.

#include "platform/engine/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"

namespace engine {
namespace {

BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->set_layer(layer);
  go->transform().localPosition = position;
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  return box;
}

// Whether a walk along the corners ever comes within `margin` of the box.
bool PathTouches(const NavMeshPath& path, const BoxCollider& box, float margin) {
  const Bounds3 b = box.bounds();
  for (size_t i = 1; i < path.corners.size(); ++i)
    for (int k = 0; k <= 100; ++k) {
      const Vector3 p = path.corners[i - 1] + (path.corners[i] - path.corners[i - 1]) * (k / 100.0f);
      if (p.x > b.min.x - margin && p.x < b.max.x + margin && p.z > b.min.z - margin && p.z < b.max.z + margin)
        return true;
    }
  return false;
}

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Application::set_targetFrameRate(30);
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 8);
    // A wall across the middle, open on the far right (x 4 to 10).
    wall_ = Box("Wall", {-3, 1, 0}, {14, 2, 1});
    // A pen with no way in around (7, 7).
    for (auto [pos, size] : {std::pair{Vector3{7, 1, 5}, Vector3{5, 2, 1}}, {{7, 1, 9}, {5, 2, 1}},
                             {{5, 1, 7}, {1, 2, 5}}, {{9, 1, 7}, {1, 2, 5}}})
      Box("Pen", pos, size);
    ASSERT_TRUE(NavMesh::Build());
  }
  void TearDown() override { Engine::Reset(); }

  NavMeshAgent* Agent(Vector3 at, float speed) {
    GameObject* go = GameObject::Create("Walker");
    go->transform().localPosition = at;
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    return agent;
  }

  BoxCollider* wall_ = nullptr;
};

TEST_F(NavTest, PathGoesRoundTheWallTheSameWayEachTime) {
  const NavMeshPath path = NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5});
  ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_FALSE(PathTouches(path, *wall_, NavMesh::settings().agentRadius - 0.05f));
  EXPECT_GT(path.Length(), 2 * std::hypot(4.0f, 5.0f));  // out to the gap at x 4 and back
  EXPECT_NEAR(path.corners.front().z, -5, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(path.corners.back(), {0, 0, 5}), 0, 1e-5f);
  EXPECT_LE(path.corners.size(), 6u);  // straightened, not cell by cell

  ASSERT_TRUE(NavMesh::Build());
  const NavMeshPath again = NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5});
  EXPECT_EQ(again.corners, path.corners);
}

TEST_F(NavTest, GoalsAndStartsOffTheWay) {
  struct Case {
    const char* name;
    Vector3 from, to;
    NavMeshPathStatus status;
    float gap;  // how near the goal a partial path comes: the pen's wall, the grid's edge
  };
  const Case cases[] = {
      {"walled-in goal", {0, 0, -5}, {7, 0, 7}, NavMeshPathStatus::PathPartial, 2.5f + 0.4f + 0.5f},
      {"goal off the grid", {0, 0, -5}, {40, 0, -5}, NavMeshPathStatus::PathPartial, 30 + 0.4f + 0.5f},
      {"start off the grid", {40, 0, -5}, {0, 0, -5}, NavMeshPathStatus::PathInvalid, 0},
      {"start inside the wall", {-3, 0, 0}, {0, 0, -5}, NavMeshPathStatus::PathInvalid, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NavMeshPath path = NavMesh::CalculatePath(c.from, c.to);
    EXPECT_EQ(path.status, c.status);
    if (c.status == NavMeshPathStatus::PathInvalid) {
      EXPECT_TRUE(path.corners.empty());
      continue;
    }
    // A partial path ends on the grid, as near the goal as can be reached.
    const Vector3 end = path.corners.back();
    Vector3 onGrid;
    EXPECT_TRUE(NavMesh::SamplePosition(end, &onGrid, 0));
    EXPECT_LT(Vector3::Distance(end, c.to), c.gap);
  }
}

// Points however far off the grid (or not numbers) are clamped to just
// outside it before any cell is computed: searches answer as for any point
// off the grid.
TEST_F(NavTest, FarAndNonNumberPointsAreSafelyOffTheGrid) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vector3 point;
    float maxDistance;
    bool found;
  };
  const Case cases[] = {
      {"far, a short search", {1e10f, 0, 1e10f}, 2, false},
      {"far, a search as far", {1e10f, 0, 0}, 2e10f, true},
      {"far below", {-3e9f, 0, -5}, 1, false},
      {"not a number", {nan, 0, 0}, 5, false},
      {"an endless search from the grid", {0, 0, -5}, std::numeric_limits<float>::infinity(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vector3 hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.point, &hit, c.maxDistance), c.found);
    if (c.found) {
      EXPECT_LE(std::fabs(hit.x), 10.0f);
      EXPECT_LE(std::fabs(hit.z), 10.0f);
    }
  }
  const NavMeshPath toFar = NavMesh::CalculatePath({0, 0, -5}, {1e10f, 0, -5});
  EXPECT_EQ(toFar.status, NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(toFar.corners.empty());
  EXPECT_LE(toFar.corners.back().x, 10.0f);
  EXPECT_EQ(NavMesh::CalculatePath({1e10f, 0, 1e10f}, {0, 0, -5}).status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavTest, AFarColliderNeitherOverflowsNorCarvesTheGrid) {
  const int walkable = NavMesh::walkableCellCount();
  // A blocker far off carves nothing.
  Box("FarRock", {1e12f, 0, 500}, {2, 2, 2});
  ASSERT_TRUE(NavMesh::Build());
  EXPECT_EQ(NavMesh::walkableCellCount(), walkable);
  // A ground tile that far makes the grid too large: refused, not overflowed.
  Box("FarTile", {1e12f, -0.5f, 500}, {30, 1, 30}, 8);
  LogCapture log;
  EXPECT_FALSE(NavMesh::Build());
  EXPECT_FALSE(NavMesh::IsBuilt());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "too large a grid"));
}

TEST_F(NavTest, AgentWalksAtItsSpeedUntilItsStoppingDistance) {
  NavMeshAgent* agent = Agent({-6, 0, -8}, 6);
  agent->stoppingDistance = 1;
  ASSERT_TRUE(agent->SetDestination({6, 0, -8}));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
  Engine::RunFor(1.0);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(agent->transform().position().x, 0, 1e-3f);
  EXPECT_NEAR(agent->remainingDistance(), 6, 1e-3f);
  Engine::RunFor(0.5);
  EXPECT_NEAR(agent->transform().position().x, 3, 1e-3f);
  Engine::RunFor(2.0);
  EXPECT_NEAR(agent->remainingDistance(), 1, 1e-3f);
  EXPECT_NEAR(agent->transform().position().x, 5, 1e-3f);
  EXPECT_NEAR(agent->transform().rotation().eulerAngles().y, 90, 1e-2f);  // faces the way it went
}

TEST_F(NavTest, AgentKeepsTheStatusOfItsLastSearch) {
  NavMeshAgent* agent = Agent({0, 0, -5}, 6);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);  // none searched yet
  ASSERT_TRUE(agent->SetDestination({7, 0, 7}));
  Engine::RunFrame();
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  agent->set_enabled(false);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->SetDestination({0, 0, 5}));
  agent->set_enabled(true);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  // Carried off the grid, it finds no way.
  agent->transform().localPosition = {60, 0, 60};
  EXPECT_FALSE(agent->SetDestination({0, 0, 5}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
  Engine::RunFor(0.5);
  EXPECT_NEAR(agent->transform().position().x, 60, 1e-5f);
}

TEST_F(NavTest, RandomPointsAreWalkableAndFollowTheSeed) {
  Vector3 a, b;
  Random::InitState(7);
  ASSERT_TRUE(NavMesh::RandomPoint({0, 0, -5}, 4, &a));
  Random::InitState(7);
  ASSERT_TRUE(NavMesh::RandomPoint({0, 0, -5}, 4, &b));
  EXPECT_EQ(a, b);
  EXPECT_TRUE(NavMesh::SamplePosition(a, nullptr, 0));
  EXPECT_LE(std::hypot(a.x, a.z + 5), 4);
  EXPECT_FALSE(NavMesh::RandomPoint({100, 0, 100}, 4, &a));
}

TEST_F(NavTest, TheGridGoesWithTheScene) {
  SceneManager::RegisterScene("Empty", [] {});
  SceneManager::LoadScene("Empty");
  Engine::RunFrame();
  EXPECT_FALSE(NavMesh::IsBuilt());
  EXPECT_EQ(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}).status, NavMeshPathStatus::PathInvalid);
}

// ---- the sample map ----

Vector3 ParseVector(const std::string& text) {
  Vector3 v;
  std::sscanf(text.c_str(), "%f,%f,%f", &v.x, &v.y, &v.z);
  return v;
}

std::string Field(const std::string& line, const std::string& key) {
  std::smatch m;
  if (std::regex_search(line, m, std::regex(key + ": \"([^\"]*)\""))) return m[1];
  return {};
}

// The map's tiles and air walls as the map build places them (tiles 500 off
// the root). Tile bundles are not in the file: the fixture gives the ground
// tile a 30 x 30 ground collider and the house a 4 x 3 x 4 block; the tree
// keeps its record's collider; air walls are solid boxes off layer 8.
void PlaceSampleMap() {
  std::ifstream in(std::string(QV_SAMPLE_TABLES_DIR) + "/map110000001.txtpb");
  ASSERT_TRUE(in) << "sample map missing";
  std::string line;
  int tiles = 0, walls = 0;
  while (std::getline(in, line)) {
    if (line.starts_with("m_mapDataList")) {
      const std::string name = Field(line, "m_name");
      const Vector3 at = ParseVector(Field(line, "m_localPostion")) - Vector3{500, 0, 500};
      GameObject* tile = GameObject::Create(name);
      tile->transform().localPosition = at;
      tile->transform().SetLocalEulerAngles(ParseVector(Field(line, "m_localEulerAngle")));
      tile->transform().localScale = ParseVector(Field(line, "m_localScale"));
      auto* box = tile->AddComponent<BoxCollider>();
      if (name.starts_with("Ground")) {
        tile->set_layer(8);
        box->center = {0, -0.5f, 0};
        box->size = {30, 1, 30};
      } else if (name.starts_with("House")) {
        box->center = {0, 1.5f, 0};
        box->size = {4, 3, 4};
      } else {
        box->center = ParseVector(Field(line, "m_colliderCenter"));
        box->size = ParseVector(Field(line, "m_colliderSize"));
      }
      ++tiles;
    } else if (line.starts_with("m_airWallList")) {
      GameObject* wall = GameObject::Create("airwall");
      wall->transform().localPosition = ParseVector(Field(line, "m_localPosition"));
      auto* box = wall->AddComponent<BoxCollider>();
      box->center = ParseVector(Field(line, "m_colliderCenter"));
      box->size = ParseVector(Field(line, "m_colliderSize"));
      ++walls;
    }
  }
  ASSERT_EQ(tiles, 64);  // ground, sixty tufts of grass, a tree and building tiles
  ASSERT_EQ(walls, 4);  // across the field at z 12, and along the ground's other three edges
}

TEST(NavSampleMap, GridFromTheSampleMap) {
  Engine::Reset();
  PlaceSampleMap();
  ASSERT_TRUE(NavMesh::Build());
  const Vector3 born{0, 0, -4};
  // Round the house (x -6 to -2, z 4 to 8) to the far side of it.
  const NavMeshPath path = NavMesh::CalculatePath(born, {-4, 0, 10});
  ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
  const auto* house = GameObject::FindInScene("House_Lab_01")->GetComponent<BoxCollider>();
  EXPECT_FALSE(PathTouches(path, *house, 0.3f));
  EXPECT_EQ(NavMesh::CalculatePath(born, {-4, 0, 10}).corners, path.corners);
  // The air wall at z 12 runs the whole width: beyond it is walled off.
  const NavMeshPath beyond = NavMesh::CalculatePath(born, {0, 0, 14});
  EXPECT_EQ(beyond.status, NavMeshPathStatus::PathPartial);
  EXPECT_LT(beyond.corners.back().z, 12 - 0.5f);
  EXPECT_FALSE(NavMesh::SamplePosition({4.5f, 0, 2}, nullptr, 0));  // the tree's cell
  Engine::Reset();
}

}  // namespace
}  // namespace engine
