// The animation component's answer to "is this clip still playing, and how
// long is it": both questions must agree, or a wait on a clip ends early or
// never.

#include "client/core/qv_model_parts.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace {

struct ClipCase {
  const char* name;
  const char* asked;
  bool loop;
  float speed;
  double played;  // game seconds since the clip started
  bool playing;
};

TEST(QVAnimationTest, PlayingLengthAgreesWithIsPlaying) {
  const ClipCase cases[] = {
      {"midway", "hurt", false, 1, 0.5, true},
      {"past its length", "hurt", false, 1, 1.5, false},
      {"faster than its length", "hurt", false, 2, 0.6, false},
      {"slower than its length", "hurt", false, 0.5, 1.5, true},
      {"looping past its length", "hurt", true, 1, 5, true},
      {"another clip asked", "idle", false, 1, 0.5, false},
      {"a clip without a length", "speact", false, 1, 0.1, false},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    QVAnimation* animation = engine::GameObject::Create("Model")->AddComponent<QVAnimation>();
    animation->clips = {"idle", "hurt", "speact"};
    animation->clipLengths = {{"idle", 2.0f}, {"hurt", 1.0f}};
    ASSERT_TRUE(animation->Play(c.asked == std::string("speact") ? "speact" : "hurt"));
    animation->loop = c.loop;
    animation->speed = c.speed;
    engine::Engine::RunFor(c.played);
    EXPECT_EQ(animation->IsPlaying(c.asked), c.playing);
    const std::optional<float> length = animation->PlayingLength(c.asked);
    ASSERT_EQ(length.has_value(), c.playing);
    if (length) {
      EXPECT_FLOAT_EQ(*length, animation->ClipLength(c.asked));
    }
  }
  engine::Engine::Reset();
}

TEST(QVAnimationTest, AStoppedOrMissingClipIsNotPlaying) {
  engine::Engine::Reset();
  QVAnimation* animation = engine::GameObject::Create("Model")->AddComponent<QVAnimation>();
  animation->clips = {"hurt"};
  animation->clipLengths = {{"hurt", 1.0f}};
  EXPECT_FALSE(animation->Play("jump"));
  EXPECT_FALSE(animation->PlayingLength("jump"));
  ASSERT_TRUE(animation->Play("hurt"));
  animation->Stop();
  EXPECT_FALSE(animation->IsPlaying("hurt"));
  EXPECT_FALSE(animation->PlayingLength("hurt"));
  engine::Engine::Reset();
}

}  // namespace
