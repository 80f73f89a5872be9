#pragma once
// A camera's view settings: aspect, viewport rectangle (normalised screen
// units), orthographic size and an optional render target. Headless:
// nothing is drawn.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/vector_math.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, RGB565, ARGBHalf, Depth, Default };
enum class RenderTextureReadWrite { Default, Linear, sRGB };

// An off-screen picture a camera renders into and a widget can show.
struct RenderTexture {
  int width = 0;
  int height = 0;
  int depth = 0;  // bits of the depth buffer
  RenderTextureFormat format = RenderTextureFormat::Default;
  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default;
};

class Camera : public Component {
 public:
  ENGINE_CLONEABLE(Camera)

  float aspect = 16.0f / 9.0f;
  Rect rect{0, 0, 1, 1};
  float depth = 0;
  float orthographicSize = 5;
  // Layers it draws, one bit per layer (all by default).
  int cullingMask = -1;
  // Where it renders; none renders to the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  // The aspect back to that of what it renders into: its target, else its
  // share of the screen.
  void ResetAspect();
};

}  // namespace engine
