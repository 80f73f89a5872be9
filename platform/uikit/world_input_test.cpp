// The joystick driven through the touch driver, sprite frame animation, and
// the primary pointer in the screen space the world camera casts rays from.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_joystick.h"
#include "platform/uikit/ui_sprite_animation.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {
namespace {

// Engine and touch driver keep static state that would leak from one test into the next, so both
// are reset before and after each test. The driver refers to game objects, such as the pressed
// one, so tear-down resets it before the engine.
class WorldInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    TouchDriver::Reset();
  }
  void TearDown() override {
    TouchDriver::Reset();
    engine::Engine::Reset();
  }
};

TEST_F(WorldInputTest, DragRightAcrossTheJoystick) {
  engine::GameObject* ui = engine::GameObject::Create("CityUIRoot");
  ui->AddComponent<engine::Camera>();
  engine::GameObject* pad = engine::GameObject::Create("JoystickPanel", ui);
  pad->transform().localPosition = {-400, -200, 0};
  auto* widget = pad->AddComponent<UIWidget>();
  widget->width = widget->height = 200;
  pad->AddComponent<BoxCollider>();
  auto* stick = pad->AddComponent<UIJoystick>();
  std::vector<engine::Vector3> held;  // axis and frame of each holding event
  int ends = 0;
  // Only the address matters: it is the key under which RemoveListeners later finds both
  // listeners.
  int owner = 0;
  stick->AddHoldingListener(&owner, [&](UIJoystick& j) {
    held.push_back({j.JoystickAxis().x, j.JoystickAxis().y, static_cast<float>(engine::Time::frameCount())});
  });
  stick->AddMoveEndListener(&owner, [&](UIJoystick&) { ++ends; });
  engine::Engine::RunFrame();

  const Vector2 centre = TouchDriver::ScreenPointOf(pad);
  TouchDriver::TouchDown(centre);
  ASSERT_EQ(TouchDriver::pressedObject(), pad);
  // Five frames run while the finger is down: two at rest, then one after each move. So held[0]
  // and held[1] are the still frames, and held[2] to held[4] belong to the moves.
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();  // held still: holding events all the same
  // The finger goes 100, 200 and 300 to the right. The first move already reaches the rim, and the
  // other two must be clamped to 1.
  for (int i = 1; i <= 3; ++i) {
    TouchDriver::TouchMove({centre.x + 100.0f * i, centre.y});
    engine::Engine::RunFrame();
  }
  EXPECT_FLOAT_EQ(stick->JoystickAxis().x, 1);
  EXPECT_FLOAT_EQ(stick->JoystickAxis().y, 0);
  TouchDriver::TouchUp({centre.x + 300, centre.y});
  // No frame has run since the release, so the end event and the return to centre must happen
  // inside TouchUp itself.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(stick->JoystickAxis().x, 0);
  // Frames after the release must add neither a second end event nor further holding events; the
  // size check below covers the latter.
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(ends, 1);

  ASSERT_EQ(held.size(), 5u);  // one per held frame
  for (size_t i = 1; i < held.size(); ++i) EXPECT_EQ(held[i].z, held[i - 1].z + 1);
  EXPECT_EQ(held[1].x, 0);
  EXPECT_FLOAT_EQ(held[2].x, 1);  // 100 of a radius of 100
  EXPECT_FLOAT_EQ(held[4].x, 1);  // held to full deflection

  // Up is +y; a diagonal is at most one long; listeners go with their owner.
  TouchDriver::TouchDown(centre);
  TouchDriver::TouchMove({centre.x, centre.y + 50});
  // Read without running a frame: the move alone updates the axis, here 50 of 100.
  EXPECT_FLOAT_EQ(stick->JoystickAxis().y, 0.5f);
  TouchDriver::TouchMove({centre.x + 300, centre.y + 300});
  // The offset of 300 by 300 is about 424 long. Clamping its length, not each axis, gives about
  // 0.71 on both.
  EXPECT_NEAR(std::hypot(stick->JoystickAxis().x, stick->JoystickAxis().y), 1, 1e-5f);
  stick->RemoveListeners(&owner);
  stick->set_enabled(false);  // released by disabling: no listener left to hear it
  EXPECT_FALSE(stick->isHeld());
  EXPECT_EQ(ends, 1);
}

TEST_F(WorldInputTest, SpriteFramesFromTheAtlas) {
  engine::GameObject* atlasGo = engine::GameObject::Create("GrassAtlas");
  auto* atlas = atlasGo->AddComponent<UIAtlas>();
  // The names are out of order and "leaf" lacks the prefix, so the expected list needs both the
  // filter and the sort.
  for (const char* name : {"grass_2", "grass_0", "leaf", "grass_1", "grass_3"})
    atlas->spriteList.push_back({name, 0, 0, 16, 16});
  engine::GameObject* go = engine::GameObject::Create("VX_Caochong_01");
  auto* sprite = go->AddComponent<UISprite>();
  sprite->set_atlas(atlas);
  auto* anim = go->AddComponent<UISpriteAnimation>();
  anim->framesPerSecond = 10;
  anim->namePrefix = "grass_";
  anim->loop = false;
  anim->RebuildSpriteList();
  EXPECT_EQ(anim->frames(), (std::vector<std::string>{"grass_0", "grass_1", "grass_2", "grass_3"}));
  EXPECT_FALSE(anim->isPlaying());

  anim->Play();
  EXPECT_EQ(sprite->spriteName(), "grass_0");
  // At 10 frames a second a step takes 0.1 s, so 0.25 s makes two steps: grass_0 to grass_2.
  engine::Engine::RunFor(0.25);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_EQ(sprite->spriteName(), "grass_2");
  EXPECT_EQ(sprite->width, 16);  // snapped to the atlas size
  // Now 0.55 s in, past the 0.4 s that four frames fill, so a run without looping has ended.
  engine::Engine::RunFor(0.3);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(sprite->spriteName(), "grass_3");  // once: it stays on the last frame
  anim->Play();  // played again, it starts over
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_EQ(sprite->spriteName(), "grass_0");

  anim->loop = true;
  // Five steps from frame 0 over four frames give 5 mod 4 = 1. Stopping halfway through a step
  // keeps small rounding in the frame times from changing the count.
  engine::Engine::RunFor(0.55);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_EQ(sprite->spriteName(), "grass_1");  // 5 frames in: round once and on
  anim->Pause();
  // Ten steps' worth of time passes, yet a paused animation must keep its index.
  engine::Engine::RunFor(1.0);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->frameIndex(), 1);
}

TEST_F(WorldInputTest, ATapWhereAGroundPointIsDrawnHitsIt) {
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  // Layer 8 is the bit 1 << 8 = 256, the mask given to the raycast below.
  ground->set_layer(8);
  ground->transform().localPosition = {0, -0.5f, 0};
  // One unit high and centred at y = -0.5, the box has its top face at y = 0, the height of the
  // target point.
  ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
  engine::GameObject* camGo = engine::GameObject::Create("FollowCamera");
  camGo->transform().localPosition = {0, 10, -13};
  camGo->transform().SetLocalEulerAngles({40, 0, 0});
  auto* cam = camGo->AddComponent<engine::Camera>();

  // The point lies off the centre of the view, so a mirrored axis in either direction of the
  // mapping would make the ray land elsewhere.
  const engine::Vector3 target{-2.5f, 0, 4};
  const engine::Vector3 drawn = cam->WorldToScreenPoint(target);
  EXPECT_FALSE(TouchDriver::pointerDown());
  TouchDriver::TouchDown({drawn.x, drawn.y});
  ASSERT_TRUE(TouchDriver::pointerDown());
  const Vector2 p = TouchDriver::pointerPosition();
  engine::RaycastHit hit;
  // Casting through the pointer position must undo WorldToScreenPoint, which holds only if the
  // driver and the camera share one screen space.
  ASSERT_TRUE(engine::Physics::Raycast(*cam, {p.x, p.y, 0}, &hit, 1000, 256));
  EXPECT_NEAR(engine::Vector3::Distance(hit.point, target), 0, 1e-3f);
  TouchDriver::TouchMove({drawn.x + 40, drawn.y});
  EXPECT_FLOAT_EQ(TouchDriver::pointerPosition().x, drawn.x + 40);
  TouchDriver::TouchUp({drawn.x + 40, drawn.y});
  EXPECT_FALSE(TouchDriver::pointerDown());
}

}  // namespace
}  // namespace uikit
