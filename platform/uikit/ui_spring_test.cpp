// Springs on the virtual clock.
#include "platform/uikit/ui_spring.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/uikit/ui_widget.h"

namespace {

class SpringTest : public testing::Test {
 protected:
  // Reset on both sides so that no test starts from state another left behind.
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(SpringTest, APositionSpringEasesInStopsAtItsTargetAndReportsOnce) {
  engine::GameObject* go = engine::GameObject::Create("Panel");
  go->transform().localPosition = {100, 0, 0};
  int done = 0;
  uikit::SpringPosition* sp = uikit::SpringPosition::Begin(go, {0, 50, 0}, 10);
  sp->onFinished = [&] { ++done; };
  // At strength 10, 0.1 s leaves about e^-1 of the distance, so x should be near 37.
  engine::Engine::RunFor(0.1);
  const engine::Vector3 mid = go->transform().localPosition;
  EXPECT_GT(mid.x, 0);
  EXPECT_LT(mid.x, 100);
  engine::Engine::RunFor(3);
  // Exact equality holds because the last step snaps; the initial 112 units or so shrink below
  // 0.01 in roughly 0.93 s, well inside the 3 s.
  EXPECT_EQ(go->transform().localPosition, (engine::Vector3{0, 50, 0}));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(sp->enabled());
}

TEST_F(SpringTest, AScrollSpringMovesTheClipTheOtherWayAndStopsWhenRemoved) {
  engine::GameObject* go = engine::GameObject::Create("Clip");
  auto* panel = go->AddComponent<uikit::UIPanel>();
  uikit::SpringPanel::Begin(go, {0, 200, 0}, 8);
  engine::Engine::RunFor(0.1);
  const float y = go->transform().localPosition.y;
  EXPECT_GT(y, 0);
  EXPECT_FLOAT_EQ(panel->clipOffset.y, -y);
  engine::Destroy(go->GetComponent<uikit::SpringPanel>());
  // A frame runs before the position is sampled, so a removal that completes only during that
  // frame is allowed for.
  engine::Engine::RunFrame();
  const float stopped = go->transform().localPosition.y;
  EXPECT_LT(stopped, 200);
  engine::Engine::RunFor(1);
  EXPECT_FLOAT_EQ(go->transform().localPosition.y, stopped);
}

}  // namespace
