// Trampled grass: still until a trainer enters it; other colliders and a
// tile without its animation do nothing.
#include "client/world/vx_grass_animation.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_sprite_animation.h"

namespace {

TEST(GrassAnimation, PlaysWhenAPlayerEnters) {
  engine::Engine::Reset();
  engine::GameObject* grass = engine::GameObject::Create("Grass_Anim");
  auto* frames = grass->AddComponent<uikit::UISpriteAnimation>();
  // Added after the sprite animation, because Awake looks for it during this call; in the other
  // order it would find nothing and leave the frames enabled.
  auto* animation = grass->AddComponent<VxGrassAnimation>();
  EXPECT_FALSE(frames->enabled());

  engine::GameObject* pet = engine::GameObject::Create("Pet");
  pet->set_tag("Pet");
  // Calling the handler directly needs no physics step or overlap; only the tag of the collider's
  // object counts.
  animation->OnTriggerEnter(*pet->AddComponent<engine::BoxCollider>());
  EXPECT_FALSE(frames->enabled());

  engine::GameObject* player = engine::GameObject::Create("Player");
  player->set_tag("Player");
  animation->OnTriggerEnter(*player->AddComponent<engine::BoxCollider>());
  EXPECT_TRUE(frames->enabled());
  EXPECT_TRUE(frames->isPlaying());

  engine::GameObject* bare = engine::GameObject::Create("Grass_Still");
  auto* still = bare->AddComponent<VxGrassAnimation>();
  // There is nothing to check but the return: the null animation ends the handler before the tag
  // is read.
  still->OnTriggerEnter(*player->GetComponent<engine::BoxCollider>());  // no animation: nothing
}

}  // namespace
