/*
 * Gives map code one shared set of tag strings and layer numbers, and declares a trigger component
 * that starts a sprite animation when a player steps in.
 */
#pragma once
// Tags and layers of map objects, and the trampled-grass animation.

#include "platform/engine/component.h"
#include "platform/engine/physics.h"

namespace uikit {
class UISpriteAnimation;
}

// Holds constants only, no state. Tags are matched as text, so a spelling here must equal the tag
// set on the map objects.
struct QVTagLayer {
  static constexpr const char* GroundTag = "Ground";
  static constexpr const char* SlopeTag = "Slope";
  static constexpr const char* GrassGroundTag = "GrassGround";
  static constexpr const char* GrassTag = "Grass";
  static constexpr const char* HouseTag = "House";
  static constexpr const char* TreeTag = "Tree";
  static constexpr const char* NpcTag = "Npc";
  static constexpr const char* BornTag = "Born";
  static constexpr const char* PortalTag = "Portal";
  static constexpr const char* MainCamera = "MainCamera";
  static constexpr const char* AirWallTag = "AirWall";
  static constexpr const char* NpcEvent = "NpcEvent";
  static constexpr const char* SceneEffectTag = "SceneEffect";
  static constexpr const char* DoorTag = "Door";
  static constexpr const char* BuildingShadow = "BuildingShadow";
  static constexpr const char* FishTag = "Fish";
  static constexpr const char* PatrolTag = "Patrol";
  // Each number is written out rather than counted up, so adding a layer does not shift the
  // others.
  static constexpr int Layer_Default = 0, Layer_UI = 5, Layer_Map = 8, Layer_Player = 11, Layer_OtherPlayer = 12,
                       Layer_Npc = 13, Layer_Enemy = 14, Layer_Pet = 15, Layer_PickUpItem = 16, Layer_Ground = 17,
                       Layer_Statue = 18;
};

// On the animated grass tile: still until a "Player" enters its trigger,
// then it plays once (a playing animation is not restarted).
class VxGrassAnimation : public engine::Component, public engine::TriggerListener {
 public:
  ENGINE_CLONEABLE(VxGrassAnimation)

  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void Awake() override;

 private:
  // Looked up in Awake and not owned. Null on a tile without an animation, and OnTriggerEnter then
  // returns at once.
  uikit::UISpriteAnimation* m_spAni = nullptr;
};
