// The mesh combiner over renderers' sub-mesh records.

#include "platform/engine/mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/scheduler.h"

namespace engine {
namespace {

MeshRenderer* Tile(GameObject* parent, const std::string& name, std::vector<SubMesh> subs) {
  auto* r = GameObject::Create(name, parent)->AddComponent<MeshRenderer>();
  r->subMeshes = std::move(subs);
  return r;
}

class CombineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    parent_ = GameObject::Create("static");
    combiner_ = parent_->AddComponent<MeshCombiner>();
    // Keeps the frame number of each report, so the size of done_ counts reports and its values
    // tell when they came.
    combiner_->onDone = [this](MeshCombiner&) { done_.push_back(Time::frameCount()); };
  }
  void TearDown() override { Engine::Reset(); }

  // Lists "material:vertices" for the groups whose object exists so far, read from the made
  // renderer rather than the group, so a run under way shows its progress.
  std::vector<std::string> Made() const {
    std::vector<std::string> out;
    for (const auto& g : combiner_->groups())
      if (g.combined) {
        const auto* r = g.combined->GetComponent<MeshRenderer>();
        out.push_back(r->subMeshes.front().material + ":" + std::to_string(r->vertexCount()));
      }
    return out;
  }

  GameObject* parent_ = nullptr;
  MeshCombiner* combiner_ = nullptr;
  std::vector<int> done_;
};

TEST_F(CombineTest, OneMaterialPastTheLimitGivesTwoObjectsOverTwoFrames) {
  for (const char* name : {"a", "b", "c"}) Tile(parent_, name, {{20000, "Grass_01"}});
  Engine::RunFrame();  // let the combiner start
  combiner_->Combine();
  EXPECT_TRUE(Made().empty());
  const int start = Time::frameCount();
  Engine::RunFrame();
  EXPECT_EQ(Made(), std::vector<std::string>{"Grass_01:40000"});
  EXPECT_TRUE(done_.empty());
  Engine::RunFrame();
  EXPECT_EQ(Made(), (std::vector<std::string>{"Grass_01:40000", "Grass_01:20000"}));
  // Two groups at one per frame: the report comes in the frame that makes the second object, not
  // in the one after it.
  EXPECT_EQ(done_, std::vector<int>{start + 2});
  EXPECT_TRUE(combiner_->isDone());
  EXPECT_EQ(combiner_->groups()[0].sources.size(), 2u);
  EXPECT_EQ(combiner_->groups()[1].combined->parent(), parent_);
  // Runs on past the end to show that the report is not repeated.
  Engine::RunFor(1.0);
  EXPECT_EQ(done_.size(), 1u);
}

TEST_F(CombineTest, MaterialsNeverShareAGroupAndDisabledRenderersStayOut) {
  Tile(parent_, "a", {{100, "Rock"}, {50, "Moss"}});
  Tile(parent_, "b", {{200, "Moss"}});
  Tile(parent_, "c", {{300, "Rock"}});
  Tile(parent_, "off", {{999, "Rock"}})->set_enabled(false);
  // The renderer on "d" stays enabled itself; only its inactive parent keeps it out.
  GameObject* hidden = GameObject::Create("hidden", parent_);
  Tile(hidden, "d", {{999, "Moss"}});
  hidden->SetActive(false);
  combiner_->Combine();
  Engine::RunFor(1.0);
  // Rock is 100 + 300 and Moss 50 + 200, in the order first met; either 999 slipping in would show
  // in a sum.
  EXPECT_EQ(Made(), (std::vector<std::string>{"Rock:400", "Moss:250"}));
  EXPECT_EQ(done_.size(), 1u);
}

TEST_F(CombineTest, NothingToCombineReportsAtOnce) {
  // No frame is run here, so the report has to come from inside Combine.
  combiner_->Combine();
  EXPECT_EQ(done_.size(), 1u);
  EXPECT_TRUE(combiner_->groups().empty());
}

}  // namespace
}  // namespace engine
