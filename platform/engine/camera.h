#pragma once
// A camera's view settings and projection: aspect, viewport rectangle
// (normalised screen units), perspective (vertical field of view, near and
// far planes) or orthographic (half height), and an optional render target.
// Headless: nothing is drawn.
//
// The camera looks along its object's +z with +y up. Viewport points run
// from (0, 0) at the bottom left of its rectangle to (1, 1) at the top
// right, z the distance in front of the camera. Screen points are the touch
// driver's: pixels of the Screen with (0, 0) at its centre, x right, y up,
// so a touch where a world point is drawn casts a ray that hits it.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/physics.h"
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
  bool orthographic = false;
  float orthographicSize = 5;
  float fieldOfView = 60;  // degrees, vertical
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Layers it draws, one bit per layer (all by default).
  int cullingMask = -1;
  // Where it renders; none renders to the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  // The aspect back to that of what it renders into: its target, else its
  // share of the screen.
  void ResetAspect();

  Vector3 WorldToViewportPoint(Vector3 world) const;
  // z is the distance in front of the camera.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane, through the point.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  // The first enabled camera on an active object tagged "MainCamera".
  static Camera* main();
};

}  // namespace engine
