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
  double left;  // the seconds a wait on it has left while it plays
};

TEST(QVAnimationTest, PlayingLengthAgreesWithIsPlaying) {
  const ClipCase cases[] = {
      {"midway", "hurt", false, 1, 0.5, true, 0.5},
      {"past its length", "hurt", false, 1, 1.5, false, 0},
      {"faster than its length", "hurt", false, 2, 0.6, false, 0},
      {"slower than its length", "hurt", false, 0.5, 1.5, true, 0.5},
      {"looping past its length", "hurt", true, 1, 5, true, -4},
      {"another clip asked", "idle", false, 1, 0.5, false, 0},
      {"a clip without a length", "speact", false, 1, 0.1, false, 0},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    QVAnimation* animation = engine::GameObject::Create("Model")->AddComponent<QVAnimation>();
    animation->clips = {"idle", "hurt", "speact"};
    animation->SetClipLengths({{"idle", 2.0f}, {"hurt", 1.0f}});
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
    const std::optional<double> left = animation->PlayingSecondsLeft(c.asked);
    ASSERT_EQ(left.has_value(), c.playing);
    if (left) {
      EXPECT_NEAR(*left, c.left, 1e-4);
    }
  }
  engine::Engine::Reset();
}

TEST(QVAnimationTest, AStoppedOrMissingClipIsNotPlaying) {
  engine::Engine::Reset();
  QVAnimation* animation = engine::GameObject::Create("Model")->AddComponent<QVAnimation>();
  animation->clips = {"hurt"};
  animation->SetClipLengths({{"hurt", 1.0f}});
  EXPECT_FALSE(animation->Play("jump"));
  EXPECT_FALSE(animation->PlayingLength("jump"));
  ASSERT_TRUE(animation->Play("hurt"));
  animation->Stop();
  EXPECT_FALSE(animation->IsPlaying("hurt"));
  EXPECT_FALSE(animation->PlayingLength("hurt"));
  engine::Engine::Reset();
}

// Names alike in length, first letters or last letters are different
// clips, at every length a name is compared by (short, a word, two words,
// longer).
TEST(QVAnimationTest, ClipsAlikeInLengthAndFirstLetterAreToldApart) {
  const struct {
    const char* asked;
    bool known;
  } cases[] = {
      {"Attack01", true},
      {"Attack02", true},
      {"Attack03", false},
      {"Bttack01", false},
      {"Attack0", false},
      {"hurt", true},
      {"hunt", false},
      {"hur", false},
      {"hurts", false},
      {"", false},
      {"a", true},
      {"b", false},
      {"abc", true},
      {"abd", false},
      {"bbc", false},
      {"Skill01", true},
      {"Skill02", false},
      {"skill01", false},
      {"Skil_01", false},
      {"mounts_idle", true},
      {"mounts_idlf", false},
      {"mountz_idle", false},
      {"vxcenter_vxrecover_step01", true},
      {"vxcenter_vxrecover_step02", false},
      {"vxcenter_vxrecovor_step01", false},
  };
  engine::Engine::Reset();
  QVAnimation* animation = engine::GameObject::Create("Model")->AddComponent<QVAnimation>();
  animation->clips = {"Attack01", "Attack02", "hurt", "a", "abc", "Skill01", "mounts_idle", "vxcenter_vxrecover_step01"};
  animation->SetClipLengths({{"Attack01", 1.0f},
                             {"Attack02", 2.0f},
                             {"hurt", 3.0f},
                             {"a", 4.0f},
                             {"abc", 5.0f},
                             {"Skill01", 6.0f},
                             {"mounts_idle", 7.0f},
                             {"vxcenter_vxrecover_step01", 8.0f}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(animation->HasClip(c.asked), c.known);
    ASSERT_TRUE(animation->Play("Attack01"));
    EXPECT_EQ(animation->Play(c.asked), c.known);
    const std::string expected = c.known ? c.asked : "Attack01";
    EXPECT_EQ(animation->playing, expected);
    EXPECT_EQ(animation->IsPlaying(c.asked), c.known);
    EXPECT_EQ(animation->PlayingLength(c.asked).has_value(), c.known);
    EXPECT_FLOAT_EQ(animation->PlayingLength(expected).value_or(0), animation->ClipLength(expected));
  }
  engine::Engine::Reset();
}

// The playing clip's length is kept from its start: lengths set afterwards,
// on this model or through a table other models share, must still count.
TEST(QVAnimationTest, LengthsSetAfterTheStartCount) {
  struct LengthCase {
    const char* name;
    bool shared;        // the new lengths are a table another model reads too
    bool playAgain;     // the clip is started again after the change
    double played;
    bool playing;
  };
  const LengthCase cases[] = {
      {"longer, own table", false, false, 2.0, true},
      {"longer, shared table", true, false, 2.0, true},
      {"longer, started again", false, true, 2.0, true},
      {"past the new length", true, false, 3.5, false},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    QVAnimation* animation = engine::GameObject::Create("Model")->AddComponent<QVAnimation>();
    QVAnimation* other = engine::GameObject::Create("Other")->AddComponent<QVAnimation>();
    animation->clips = {"hurt"};
    animation->SetClipLengths({{"hurt", 1.0f}});
    ASSERT_TRUE(animation->Play("hurt"));
    if (c.shared) {
      auto table = std::make_shared<const QVClipLengths>(QVClipLengths{{"hurt", 3.0f}});
      animation->SetClipLengths(table);
      other->SetClipLengths(table);
    } else {
      animation->SetClipLengths({{"hurt", 3.0f}});
    }
    if (c.playAgain) {
      ASSERT_TRUE(animation->Play("hurt"));
    }
    engine::Engine::RunFor(c.played);
    EXPECT_EQ(animation->IsPlaying("hurt"), c.playing);
    EXPECT_EQ(animation->PlayingLength("hurt"), c.playing ? std::optional<float>(3.0f) : std::nullopt);
    EXPECT_FLOAT_EQ(other->ClipLength("hurt"), c.shared ? 3.0f : 0.0f);
  }
  engine::Engine::Reset();
}

// A clip found once is found again quickly, but the list stays the truth:
// names that share a first and last letter, and a list changed after a clip
// was found (reordered, shortened, another name in its place), give the same answers
// as a fresh model would.
TEST(QVAnimationTest, ClipsFoundBeforeFollowTheList) {
  struct Step {
    const char* name;
    std::vector<std::string> clips;  // set before the play; empty keeps the list
    const char* asked;
    bool known;
    float length;  // of the playing clip after the play
  };
  const Step steps[] = {
      {"first of a pair", {"ab", "ba", "idle", "aXb"}, "ab", true, 1.0f},
      {"its mirror", {}, "ba", true, 2.0f},
      {"same letters, longer", {}, "aXb", true, 4.0f},
      {"back to the first", {}, "ab", true, 1.0f},
      {"reordered", {"idle", "aXb", "ba", "ab"}, "ab", true, 1.0f},
      {"shortened past it", {"idle"}, "ab", false, 1.0f},
      {"still there", {}, "idle", true, 3.0f},
      {"another name where it stood", {"ba"}, "idle", false, 3.0f},
      {"the new name", {}, "ba", true, 2.0f},
  };
  engine::Engine::Reset();
  QVAnimation* animation = engine::GameObject::Create("Model")->AddComponent<QVAnimation>();
  animation->SetClipLengths({{"ab", 1.0f}, {"ba", 2.0f}, {"idle", 3.0f}, {"aXb", 4.0f}});
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (!step.clips.empty()) animation->clips = step.clips;
    EXPECT_EQ(animation->HasClip(step.asked), step.known);
    EXPECT_EQ(animation->Play(step.asked), step.known);
    if (step.known) {
      EXPECT_EQ(animation->playing, step.asked);
    }
    EXPECT_FLOAT_EQ(animation->PlayingLength(animation->playing).value_or(0), step.length);
  }
  engine::Engine::Reset();
}

}  // namespace

namespace {

TEST(QVModelUtilsTest, SceneObjectHelpersFindSetAndDestroy) {
  engine::Engine::Reset();
  engine::GameObject* root = engine::GameObject::Create("Root");
  engine::GameObject* slot = engine::GameObject::Create("Slot", root);
  engine::GameObject* deep = engine::GameObject::Create("Icon", slot);
  engine::GameObject* hidden = engine::GameObject::Create("Hidden", root);
  hidden->SetActive(false);
  engine::GameObject* hiddenChild = engine::GameObject::Create("Icon", hidden);

  EXPECT_EQ(QVModelUtils::GetTransform(root, "Slot"), slot);
  EXPECT_EQ(QVModelUtils::GetTransform(root, "Icon"), nullptr);  // direct children only

  QVModelUtils::SetLayer(root, QVModelUtils::kUILayer);
  EXPECT_EQ(deep->layer(), QVModelUtils::kUILayer);
  EXPECT_EQ(hidden->layer(), 0);  // an inactive branch keeps its layer
  EXPECT_EQ(hiddenChild->layer(), 0);

  QVModelUtils::ActiveGameObjects({slot, hidden}, false);
  EXPECT_FALSE(slot->activeSelf());
  QVModelUtils::ActiveGameObject(nullptr, true);

  engine::Handle<engine::GameObject> slotHandle(slot), hiddenHandle(hidden);
  QVModelUtils::ClearChildObj(root);
  EXPECT_TRUE(slotHandle.Get()) << "destroyed at the end of the frame";
  engine::Engine::RunFrame();
  EXPECT_FALSE(slotHandle.Get());
  EXPECT_FALSE(hiddenHandle.Get());
  EXPECT_TRUE(root->childCount() == 0);

  std::vector<engine::GameObject*> list{engine::GameObject::Create("A"), nullptr};
  engine::Handle<engine::GameObject> a(list[0]);
  QVModelUtils::DestroyGoListImmediate(list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(a.Get());

  engine::LogCapture log;
  EXPECT_EQ(QVModelUtils::CreateGameObject("No/Such/Asset", root), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No/Such/Asset"));
  engine::Engine::Reset();
}

}  // namespace
