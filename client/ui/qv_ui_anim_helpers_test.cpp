// Timers, clip delays, flip-books, pop-ins, flying loops, mirroring and atlas
// cell steps on the virtual clock.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "client/core/qv_model_parts.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/uikit/uikit.h"

namespace {

// Engine state such as the clock and the time scale is static, so each test resets it on the way
// in and on the way out.
class AnimHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
  // Builds a sheet whose sprites differ in name alone: each one is 8 wide and 4 high at (10, 20).
  // The atlas cell test computes its expected offsets from these numbers.
  static uikit::UIAtlas* Atlas(int sprites) {
    auto* atlas = engine::GameObject::Create("Sheet")->AddComponent<uikit::UIAtlas>();
    for (int i = 0; i < sprites; ++i) atlas->spriteList.push_back({"f" + std::to_string(i), 10, 20, 8, 4});
    return atlas;
  }
};

TEST_F(AnimHelpersTest, ShowAndHideAfterTimeEachEnabling) {
  engine::GameObject* host = engine::GameObject::Create("Host");
  engine::GameObject* shown = engine::GameObject::Create("Shown");
  engine::GameObject* hidden = engine::GameObject::Create("Hidden");
  // The host stays inactive while its components are set up, so the first enabling already sees
  // the targets and times.
  host->SetActive(false);
  auto* show = host->AddComponent<ActiveAfterTime>();
  show->m_whichOne = shown;
  show->delay = 0.5f;
  auto* hide = host->AddComponent<UnactiveAfterTime>();
  hide->m_whichOne = hidden;
  hide->lifetime = 1;
  // The second round proves that both timers restart from zero on each enabling instead of running
  // on from the first round.
  for (int round = 0; round < 2; ++round) {
    host->SetActive(true);
    hidden->SetActive(true);
    // Enabling the host is enough to hide the shown object, before any frame has run. The checks
    // then fall at 0.3 s (neither is due), 0.7 s (past the 0.5 s delay) and 1.2 s (past the 1 s
    // lifetime).
    EXPECT_FALSE(shown->activeSelf());
    engine::Engine::RunFor(0.3);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    engine::Engine::RunFor(0.4);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    engine::Engine::RunFor(0.5);
    EXPECT_FALSE(hidden->activeSelf());
    host->SetActive(false);  // disabling hides the shown one
    EXPECT_FALSE(shown->activeSelf());
  }
  // Disabled before its time: nothing is hidden later.
  host->SetActive(true);
  // The second round left this object hidden, so it is shown again to make a late hide visible.
  hidden->SetActive(true);
  engine::Engine::RunFor(0.2);
  host->SetActive(false);
  // Only 0.2 s of the 1 s lifetime had passed at the disabling. Waiting 2 s more would reveal a
  // timer that kept running.
  engine::Engine::RunFor(2);
  EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(AnimHelpersTest, DelayedClipCrossFadesWithItsWrapMode) {
  engine::GameObject* go = engine::GameObject::Create("Model");
  auto* anim = go->AddComponent<QVAnimation>();
  anim->clips = {"idle", "win"};
  anim->Play("idle");
  auto* delay = go->AddComponent<DelayToPlayAnimEx>();
  // The object is already active, so these fields arrive after the component was added. They still
  // count because no frame has run yet.
  delay->m_animName = "win";
  delay->m_delay = 0.5f;
  delay->m_isLoop = true;
  engine::Engine::RunFor(0.3);
  EXPECT_EQ(anim->playing, "idle");
  // This brings the total to 0.7 s, past the 0.5 s delay; the check before it at 0.3 s still finds
  // the idle clip.
  engine::Engine::RunFor(0.4);
  EXPECT_EQ(anim->playing, "win");
  EXPECT_FLOAT_EQ(anim->crossFadeTime, 0.2f);
  EXPECT_TRUE(anim->loop);
}

TEST_F(AnimHelpersTest, FlashPlaysTheAtlasOnceOrForever) {
  for (bool loop : {false, true}) {
    engine::GameObject* go = engine::GameObject::Create("Flash");
    auto* sprite = go->AddComponent<uikit::UISprite>();
    sprite->set_atlas(Atlas(3));
    auto* flash = go->AddComponent<QVUIFlash>();
    flash->m_Times = 12;
    flash->m_Loop = loop;
    engine::Engine::RunFrame();
    // Twelve frames a second would give 0.0833 s a frame, yet the expected step is 0.08, a whole
    // number of hundredths. Three sprites therefore take 0.24 s.
    EXPECT_FLOAT_EQ(flash->m_MaxTime, 0.08f);
    EXPECT_EQ(flash->m_MaxSprint, 3);
    // At about 0.15 s both modes are still inside the first pass, so a sprite must be showing.
    engine::Engine::RunFor(0.15);
    EXPECT_FALSE(sprite->spriteName().empty());
    // More than a second later a single pass is long over: it has cleared the sprite name and its
    // looping flag, while the looping one still shows a frame.
    engine::Engine::RunFor(1);
    EXPECT_EQ(flash->m_bLooping, loop);
    EXPECT_EQ(sprite->spriteName().empty(), !loop);
  }
  // No frames per second: nothing plays and nothing divides by zero.
  engine::GameObject* go = engine::GameObject::Create("Still");
  go->AddComponent<uikit::UISprite>()->set_atlas(Atlas(2));
  // The frame rate is left at its default here, and the step time and the frame counter must both
  // stay at zero.
  auto* still = go->AddComponent<QVUIFlash>();
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(still->m_MaxTime, 0);
  EXPECT_EQ(still->m_NowSprint, 0);
}

TEST_F(AnimHelpersTest, PopInRunsOnRealTimeWhilePaused) {
  engine::GameObject* go = engine::GameObject::Create("Pop");
  go->AddComponent<QVTweenScaleInOut>();
  // With the time scale at zero, scaled time stands still, so growth after this line can come from
  // real time alone.
  engine::Time::set_timeScale(0);
  EXPECT_FLOAT_EQ(go->transform().localScale.x, 0.2f);
  // Growing from 0.2 to 1.2 in 0.125 s is 8 a second, so the scale is near 1.0 here. By 0.2 s it
  // has turned and is near 1.125, which is why the next checks bracket it between 1 and 1.2.
  engine::Engine::RunFor(0.1);
  EXPECT_GT(go->transform().localScale.x, 0.2f);
  engine::Engine::RunFor(0.1);  // past 1.2 at 0.125 s, shrinking back at 1 a second
  EXPECT_GT(go->transform().localScale.x, 1.0f);
  EXPECT_LT(go->transform().localScale.x, 1.2f);
  engine::Engine::RunFor(1);
  // The end value is compared exactly: the tween must settle on 1 and not stop a fraction of a
  // frame short or beyond.
  EXPECT_EQ(go->transform().localScale, (engine::Vector3{1, 1, 1}));
  engine::Time::set_timeScale(1);
}

TEST_F(AnimHelpersTest, LoopFlyingJumpsBackAtTheEnd) {
  engine::GameObject* go = engine::GameObject::Create("Star");
  // Kept inactive until the path and speed are set, so the flight starts with the right values.
  go->SetActive(false);
  auto* fly = go->AddComponent<QVLoopFlying>();
  fly->m_starPos = {0, 0, 0};
  fly->m_endPos = {10, 0, 0};
  fly->m_speed = 20;
  go->SetActive(true);
  // At 20 units a second the 10 units take 0.5 s, so x is near 5 here. The wide bounds leave room
  // for whole frames.
  engine::Engine::RunFor(0.25);
  const float x = go->transform().localPosition.x;
  EXPECT_GT(x, 3.0f);
  EXPECT_LT(x, 7.0f);
  engine::Engine::RunFor(0.3);  // past the end: back near the start
  EXPECT_LT(go->transform().localPosition.x, 3.0f);
}

TEST_F(AnimHelpersTest, FlipMirrorsTheWorldRotation) {
  engine::GameObject* go = engine::GameObject::Create("Flip");
  go->transform().SetLocalEulerAngles({0, 30, 0});
  go->AddComponent<FlipEffect>();
  engine::Engine::RunFrame();
  const engine::Vector3 e = go->transform().rotation().eulerAngles();
  // A yaw of 30 becomes 180 - 30 = 150: the heading keeps its x part and its z part is reversed.
  // The tolerance covers the conversion from a rotation back to angles.
  EXPECT_NEAR(e.y, 150, 0.01);
}

TEST_F(AnimHelpersTest, AtlasCellsStepAndComeBack) {
  uikit::UIAtlas* atlas = Atlas(1);
  engine::GameObject* go = engine::GameObject::Create("Cells");
  go->SetActive(false);
  auto* sprite = go->AddComponent<uikit::UISprite>();
  sprite->set_atlas(atlas);
  sprite->set_spriteName("f0");
  auto* cells = go->AddComponent<OrderByAtlas>();
  cells->rate = 0.1f;
  go->SetActive(true);
  struct Cell {
    int row, line;
  };
  // The row counts cells across and drives x, the line counts down and drives y. Stepping starts
  // from (1, 1); after row 4 the row returns to 1 and the line goes up, so {1, 2} means x = 10 and
  // y = 20 + 4 = 24.
  const Cell expected[] = {{2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}};
  // Half a step of lead puts each later check midway between two steps, where frame rounding
  // cannot tip it.
  engine::Engine::RunFor(0.05);
  for (const Cell& c : expected) {
    engine::Engine::RunFor(0.1);
    EXPECT_EQ(cells->m_curRow, c.row);
    EXPECT_EQ(cells->m_curLine, c.line);
    EXPECT_EQ(atlas->spriteList[0].x, 10 + 8 * (c.row - 1));
    EXPECT_EQ(atlas->spriteList[0].y, 20 + 4 * (c.line - 1));
  }
  EXPECT_EQ(sprite->changeCount(), 5);  // every step tells the renderer
  // The steps edit the sprite's rectangle inside the atlas itself, which other sprites may share,
  // so disabling has to put it back. The row counter is not reset with it.
  go->SetActive(false);
  EXPECT_EQ(atlas->spriteList[0].x, 10);
  EXPECT_EQ(atlas->spriteList[0].y, 20);
  EXPECT_EQ(cells->m_curRow, 2);
}

TEST_F(AnimHelpersTest, DelayToPlayAnimHoldsTheAnimatorUntilItsDelayAfterFirstActivation) {
  engine::GameObject* go = engine::GameObject::Create("Fx");
  go->SetActive(false);
  auto* animator = go->AddComponent<engine::Animator>();
  auto* delay = go->AddComponent<DelayToPlayAnim>();
  delay->m_animator = animator;
  delay->m_delay = 0.5f;
  // Time spent inactive must not count towards the delay, and the animator must not be touched
  // before activation.
  engine::Engine::RunFor(2);  // not active yet: nothing happens
  EXPECT_TRUE(animator->enabled());
  go->SetActive(true);
  // The first active frame switches the animator off. The checks at about 0.4 s and 0.6 s then lie
  // on either side of the 0.5 s delay.
  engine::Engine::RunFrame();
  EXPECT_FALSE(animator->enabled());
  engine::Engine::RunFor(0.4);
  EXPECT_FALSE(animator->enabled());
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(animator->enabled());
  // Without an animator it only waits.
  engine::GameObject::Create("Bare")->AddComponent<DelayToPlayAnim>();
  // There is no expectation here: the test passes if a second goes by without the null animator
  // being used.
  engine::Engine::RunFor(1);
}

TEST_F(AnimHelpersTest, TextureTilesRunLeftToRightThenTopToBottom) {
  engine::GameObject* go = engine::GameObject::Create("Smoke");
  go->SetActive(false);
  go->AddComponent<QVRenderer>()->materials.resize(1);
  auto* tiles = go->AddComponent<TextureTileAnimationEx>();
  tiles->XTile = 4;
  tiles->YTile = 2;
  tiles->loop = false;
  go->SetActive(true);
  engine::Engine::RunFrame();
  // The reference is held for the whole test, so the checks rely on the component changing this
  // material in place.
  const QVMaterial& m = go->GetComponent<QVRenderer>()->materials[0];
  EXPECT_EQ(m.GetTexture("_MainTex").scale, (uikit::Vector2{0.25f, 0.5f}));
  // Texture offsets count from the bottom, so the top row of two has y = 0.5 and the bottom row y
  // = 0. Tile 5 is column 1 of the bottom row: x = 1/4, y = 0. The list starts at tile 1, because
  // tile 0 shows from the start.
  const uikit::Vector2 expected[] = {{0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0, 0},
                                     {0.25f, 0},    {0.5f, 0},    {0.75f, 0}};
  for (int i = 0; i < 7; ++i) {
    const int before = tiles->index;
    // Waiting for the index to change keeps the test independent of the tile rate and catches a
    // skipped tile.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return tiles->index != before; }, 1)) << i;
    EXPECT_EQ(tiles->index, i + 1);
    EXPECT_EQ(m.GetTexture("_MainTex").offset, expected[i]) << i;
  }
  // Once through: the last tile stays and the component stops.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !tiles->enabled(); }, 1));
  engine::Engine::RunFor(1);
  EXPECT_EQ(tiles->index, 7);
  EXPECT_EQ(m.GetTexture("_MainTex").offset, (uikit::Vector2{0.75f, 0}));

  // Looping goes back to the first tile; a new enabling starts over.
  tiles->loop = true;
  tiles->set_enabled(true);
  // Enabling resets the index at once, before any frame runs.
  EXPECT_EQ(tiles->index, 0);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return tiles->index == 7; }, 2));
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return tiles->index == 0; }, 1));
  EXPECT_EQ(m.GetTexture("_MainTex").offset, (uikit::Vector2{0, 0.5f}));
}

TEST_F(AnimHelpersTest, AParabolaFliesThroughHalfTheDestinationRaisedToItsHeight) {
  engine::GameObject* ball = engine::GameObject::Create("Ball");
  QVParabolaMove::Create(ball, {0, 0, 0}, {4, 0, 2}, 0.5f);  // 2 s, height 2
  EXPECT_EQ(ball->transform().position(), (engine::Vector3{0, 0, 0}));
  // Halfway through the 2 s flight the ball is at the top: half of (4, 0, 2) is (2, 0, 1), raised
  // by 2. The tolerance allows for whole frames.
  engine::Engine::RunFor(1);
  const engine::Vector3 top = ball->transform().position();
  EXPECT_NEAR(top.x, 2, 0.1f);
  EXPECT_NEAR(top.y, 2, 0.1f);
  EXPECT_NEAR(top.z, 1, 0.1f);
  // After the full time the ball must be exactly on the destination, without a frame's remainder.
  engine::Engine::RunFor(1.1);
  EXPECT_EQ(ball->transform().position(), (engine::Vector3{4, 0, 2}));

  // No speed takes one second.
  QVParabolaMove::Create(ball, {4, 0, 2}, {0, 0, 0}, 0, 5, tween::EaseType::easeInQuad);
  engine::Engine::RunFor(0.9);
  EXPECT_NE(ball->transform().position(), (engine::Vector3{0, 0, 0}));
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(ball->transform().position(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(ball->GetComponents<QVParabolaMove>().size(), 2u);  // one per call
}

TEST_F(AnimHelpersTest, ASubPanelStretchesItsClipAlongTheScreenAndKeepsItsPlace) {
  engine::Screen::SetResolution(1280, 720, true);
  struct Case {
    ScreenDirection direction;
    float clipW, clipH, scale;
  };
  // Only the clip side across the scroll direction is stretched, by screen size over 640: the
  // height becomes 300 * 720 / 640 = 337.5, or the width 400 * 1280 / 640 = 800. The uniform scale
  // comes from the panel's x scale when horizontal and from its y scale when vertical.
  for (Case c : {Case{ScreenDirection::horizontal, 400, 300 * 720.0f / 640, 0.5f},
                 Case{ScreenDirection::vertical, 400 * 1280.0f / 640, 300, 0.25f}}) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    root->transform().localPosition = {100, 0, 0};
    engine::GameObject* panelObj = engine::GameObject::Create("Panel", root);
    panelObj->transform().localScale = {0.5f, 0.25f, 1};
    engine::GameObject* content = engine::GameObject::Create("Content", panelObj);
    content->transform().localPosition = {10, 0, 0};
    auto* panel = panelObj->AddComponent<uikit::UIPanel>();
    panel->baseClipRegion = {5, 6, 400, 300};
    auto* fit = panelObj->AddComponent<SubPanelPosition>();
    fit->screenDirection = c.direction;
    fit->size = 640;
    // Taken before the fit runs: 100 + 10 * 0.5 = 105 in x. In the vertical case the x scale drops
    // to 0.25, which would pull the content to 102.5 unless its world position is kept.
    const engine::Vector3 contentAt = content->transform().position();
    engine::Engine::RunFrame();
    EXPECT_EQ(panel->baseClipRegion, (uikit::ClipRegion{5, 6, c.clipW, c.clipH}));
    EXPECT_EQ(panelObj->transform().localScale, (engine::Vector3{c.scale, c.scale, c.scale}));
    EXPECT_EQ(panelObj->parent(), root);
    EXPECT_EQ(content->parent(), panelObj);
    EXPECT_EQ(content->transform().position(), contentAt);
    EXPECT_EQ(fit->PanelScript.Get(), panel);
    // Removed at once, so the second case starts without the first case's objects.
    engine::DestroyImmediate(root);
  }
}

}  // namespace
