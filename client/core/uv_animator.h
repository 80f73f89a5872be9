#pragma once
// Steps the material of the renderer on its object through a grid of texture
// tiles: left to right, starting with the bottom row, `fps` tiles a second of
// game time, repeating every tileX * tileY tiles.

#include "platform/engine/component.h"

class UvAnimator : public engine::Component {
 public:
  ENGINE_CLONEABLE(UvAnimator)

  float tileX = 24;
  float tileY = 1;
  float fps = 10;

 protected:
  void Awake() override { SetWantsEveryFrame(true); }
  void Update() override;
};
