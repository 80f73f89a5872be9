#pragma once
// A camera's view settings: aspect and viewport rectangle (normalised screen
// units). Headless: nothing is drawn.

#include "platform/engine/component.h"
#include "platform/engine/vector_math.h"

namespace engine {

class Camera : public Component {
 public:
  ENGINE_CLONEABLE(Camera)

  float aspect = 16.0f / 9.0f;
  Rect rect{0, 0, 1, 1};
  float depth = 0;
};

}  // namespace engine
