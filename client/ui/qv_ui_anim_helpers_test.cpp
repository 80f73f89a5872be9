// Timers, clip delays, flip-books, pop-ins, flying loops, mirroring and atlas
// cell steps on the virtual clock.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "client/core/qv_model_parts.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "platform/engine/engine.h"
#include "platform/uikit/uikit.h"

namespace {

class AnimHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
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
  host->SetActive(false);
  auto* show = host->AddComponent<ActiveAfterTime>();
  show->m_whichOne = shown;
  show->delay = 0.5f;
  auto* hide = host->AddComponent<UnactiveAfterTime>();
  hide->m_whichOne = hidden;
  hide->lifetime = 1;
  for (int round = 0; round < 2; ++round) {
    host->SetActive(true);
    hidden->SetActive(true);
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
  hidden->SetActive(true);
  engine::Engine::RunFor(0.2);
  host->SetActive(false);
  engine::Engine::RunFor(2);
  EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(AnimHelpersTest, DelayedClipCrossFadesWithItsWrapMode) {
  engine::GameObject* go = engine::GameObject::Create("Model");
  auto* anim = go->AddComponent<QVAnimation>();
  anim->clips = {"idle", "win"};
  anim->Play("idle");
  auto* delay = go->AddComponent<DelayToPlayAnimEx>();
  delay->m_animName = "win";
  delay->m_delay = 0.5f;
  delay->m_isLoop = true;
  engine::Engine::RunFor(0.3);
  EXPECT_EQ(anim->playing, "idle");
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
    EXPECT_FLOAT_EQ(flash->m_MaxTime, 0.08f);
    EXPECT_EQ(flash->m_MaxSprint, 3);
    engine::Engine::RunFor(0.15);
    EXPECT_FALSE(sprite->spriteName().empty());
    engine::Engine::RunFor(1);
    EXPECT_EQ(flash->m_bLooping, loop);
    EXPECT_EQ(sprite->spriteName().empty(), !loop);
  }
  // No frames per second: nothing plays and nothing divides by zero.
  engine::GameObject* go = engine::GameObject::Create("Still");
  go->AddComponent<uikit::UISprite>()->set_atlas(Atlas(2));
  auto* still = go->AddComponent<QVUIFlash>();
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(still->m_MaxTime, 0);
  EXPECT_EQ(still->m_NowSprint, 0);
}

TEST_F(AnimHelpersTest, PopInRunsOnRealTimeWhilePaused) {
  engine::GameObject* go = engine::GameObject::Create("Pop");
  go->AddComponent<QVTweenScaleInOut>();
  engine::Time::set_timeScale(0);
  EXPECT_FLOAT_EQ(go->transform().localScale.x, 0.2f);
  engine::Engine::RunFor(0.1);
  EXPECT_GT(go->transform().localScale.x, 0.2f);
  engine::Engine::RunFor(0.1);  // past 1.2 at 0.125 s, shrinking back at 1 a second
  EXPECT_GT(go->transform().localScale.x, 1.0f);
  EXPECT_LT(go->transform().localScale.x, 1.2f);
  engine::Engine::RunFor(1);
  EXPECT_EQ(go->transform().localScale, (engine::Vector3{1, 1, 1}));
  engine::Time::set_timeScale(1);
}

TEST_F(AnimHelpersTest, LoopFlyingJumpsBackAtTheEnd) {
  engine::GameObject* go = engine::GameObject::Create("Star");
  go->SetActive(false);
  auto* fly = go->AddComponent<QVLoopFlying>();
  fly->m_starPos = {0, 0, 0};
  fly->m_endPos = {10, 0, 0};
  fly->m_speed = 20;
  go->SetActive(true);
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
  const Cell expected[] = {{2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}};
  engine::Engine::RunFor(0.05);
  for (const Cell& c : expected) {
    engine::Engine::RunFor(0.1);
    EXPECT_EQ(cells->m_curRow, c.row);
    EXPECT_EQ(cells->m_curLine, c.line);
    EXPECT_EQ(atlas->spriteList[0].x, 10 + 8 * (c.row - 1));
    EXPECT_EQ(atlas->spriteList[0].y, 20 + 4 * (c.line - 1));
  }
  go->SetActive(false);
  EXPECT_EQ(atlas->spriteList[0].x, 10);
  EXPECT_EQ(atlas->spriteList[0].y, 20);
  EXPECT_EQ(cells->m_curRow, 2);
}

}  // namespace
