// Widget tweens and path moves on the virtual clock.

#include "platform/tween/tween.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/uikit/uikit.h"

namespace {

// Resets the engine on both sides of each test, because its clock, time scale and objects are
// shared by the whole process. A test that stops halfway, say with time scale 0, thus does not
// affect the next.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(TweenTest, AOnceTweenRunsItsDurationOnGameTimeThenStopsAndCallsBack) {
  engine::GameObject* go = engine::GameObject::Create("Box");
  auto* scale = go->AddComponent<tween::TweenScale>();
  scale->from = {0, 0, 0};
  scale->to = {1, 1, 1};
  scale->duration = 0.2f;
  int finished = 0;
  scale->onFinished = [&] { ++finished; };
  scale->PlayForward();
  EXPECT_EQ(go->transform().localScale, (engine::Vector3{0, 0, 0}));  // shown at its start at once

  engine::Engine::RunFor(0.1);
  // The tolerance of 0.05 equals 0.01 s of the 0.2 s run, which leaves room for the pump's step
  // size.
  EXPECT_NEAR(go->transform().localScale.x, 0.5f, 0.05f);
  engine::Time::set_timeScale(0);  // game time stops: so does the tween
  engine::Engine::RunFor(1);
  EXPECT_NEAR(go->transform().localScale.x, 0.5f, 0.05f);
  engine::Time::set_timeScale(1);
  // About 0.1 s of the tween is left; running longer also shows that the scale stops exactly at
  // its end.
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(go->transform().localScale, engine::Vector3::one());
  EXPECT_FALSE(scale->enabled());
  EXPECT_EQ(finished, 1);
  engine::Engine::RunFor(1);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(engine::Engine::IsIdle());  // a finished tween no longer holds the pump
}

TEST_F(TweenTest, PingPongColourGoesBackAndForthWithoutEnd) {
  engine::GameObject* go = engine::GameObject::Create("Label");
  auto* label = go->AddComponent<uikit::UILabel>();
  auto* color = go->AddComponent<tween::TweenColor>();
  color->from = {1, 1, 1, 1};
  color->to = {1, 1, 1, 0.5f};
  color->duration = 2;
  color->style = tween::UITweener::Style::PingPong;
  color->PlayForward();
  // One leg takes 2 s, so alpha is 0.5 at 2 s, 0.75 at 3 s on the way back, 1 at 4 s, and 0.75
  // again at 5 s on the next leg.
  engine::Engine::RunFor(2);
  EXPECT_NEAR(label->color.a, 0.5f, 0.03f);
  engine::Engine::RunFor(1);
  EXPECT_NEAR(label->color.a, 0.75f, 0.03f);
  engine::Engine::RunFor(1);
  EXPECT_NEAR(label->color.a, 1.0f, 0.03f);
  engine::Engine::RunFor(1);
  EXPECT_NEAR(label->color.a, 0.75f, 0.03f);
  // This style never finishes by itself, so the tween must still be on.
  EXPECT_TRUE(color->enabled());
}

TEST_F(TweenTest, HeightAndPositionFollowTheirFactor) {
  engine::GameObject* go = engine::GameObject::Create("Bar");
  auto* sprite = go->AddComponent<uikit::UISprite>();
  auto* height = go->AddComponent<tween::TweenHeight>();
  height->from = 40;
  height->to = 140;
  height->duration = 1;
  auto* pos = go->AddComponent<tween::TweenPosition>();
  pos->from = {0, 0, 0};
  pos->to = {10, -20, 0};
  pos->duration = 1;
  height->PlayForward();
  pos->PlayForward();
  // Already set by PlayForward, before any frame has run.
  EXPECT_EQ(sprite->height, 40);
  engine::Engine::RunFor(0.5);
  // Halfway from 40 to 140 is 90. The tolerance of 3 stands for 0.03 s of the run, as does the 0.6
  // on the 20 units of y.
  EXPECT_NEAR(sprite->height, 90, 3);
  EXPECT_NEAR(go->transform().localPosition.y, -10, 0.6f);
  engine::Engine::RunFor(1);
  EXPECT_EQ(sprite->height, 140);
  EXPECT_EQ(go->transform().localPosition, (engine::Vector3{10, -20, 0}));
}

TEST_F(TweenTest, EasingKeepsItsEnds) {
  // Walks the enumerators by number, so it depends on them being contiguous and on easeInOutSine
  // being the last; a type added after it would go untested.
  for (int e = 0; e <= static_cast<int>(tween::EaseType::easeInOutSine); ++e) {
    auto type = static_cast<tween::EaseType>(e);
    EXPECT_FLOAT_EQ(tween::Ease(type, 0), 0) << e;
    EXPECT_FLOAT_EQ(tween::Ease(type, 1), 1) << e;
    // Two samples in order: a later time must not give a smaller share.
    EXPECT_LE(tween::Ease(type, 0.3f), tween::Ease(type, 0.6f)) << e;
  }
  EXPECT_FLOAT_EQ(tween::Ease(tween::EaseType::easeInQuad, 0.5f), 0.25f);
}

TEST_F(TweenTest, APathMovePassesEveryPointAndRemovesItselfAtTheEnd) {
  const std::vector<engine::Vector3> path = {{0, 0, 0}, {2, 2, 1}, {4, 0, 2}};
  // Three points make two equal sections, so share 0.5 is the start of the second one, exactly the
  // middle point.
  EXPECT_EQ(tween::PathMove::PointOnPath(path, 0.5f), (engine::Vector3{2, 2, 1}));
  EXPECT_EQ(tween::PathMove::PointOnPath(path, 1), (engine::Vector3{4, 0, 2}));

  engine::GameObject* go = engine::GameObject::Create("Ball");
  // Away from the path, so that the jump to its first point can be seen.
  go->transform().localPosition = {9, 9, 9};
  tween::PathMove::Options options;
  options.time = 2;
  options.orientToPath = true;
  bool done = false;
  auto* move = tween::PathMove::MoveTo(go, path, options);
  ASSERT_NE(move, nullptr);
  // Setting this after MoveTo is early enough, as a move completes only in a later update.
  move->onComplete = [&] { done = true; };
  EXPECT_EQ(go->transform().position(), (engine::Vector3{0, 0, 0}));  // moved to the path first
  // A quarter of the 2 s, which is halfway through the first section, where the curve still rises.
  engine::Engine::RunFor(0.5);
  // Climbing toward +x/+z: facing that way and tilted up.
  const engine::Vector3 forward = go->transform().rotation() * engine::Vector3{0, 0, 1};
  EXPECT_GT(forward.x, 0);
  EXPECT_GT(forward.y, 0);
  EXPECT_GT(forward.z, 0);
  engine::Engine::RunFor(0.5);
  // At 1 s the move is at the middle point, whose y is 2.
  EXPECT_NEAR(go->transform().position().y, 2, 0.1f);
  // Brings the total to 2.1 s, just past the end; the share is capped at 1, so the final position
  // can be compared exactly.
  engine::Engine::RunFor(1.1);
  EXPECT_TRUE(done);
  EXPECT_EQ(go->transform().position(), (engine::Vector3{4, 0, 2}));
  EXPECT_EQ(go->GetComponent<tween::PathMove>(), nullptr);
}

}  // namespace
