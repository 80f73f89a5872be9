/*
 * Converts points between world, viewport and screen space and builds picking rays. Viewport space
 * is the hub: the world and screen conversions chain through it. Only the object's position and
 * rotation enter the projection, not its scale, and the depth in z is carried through unchanged so
 * that a point can be converted back.
 */
#include "platform/engine/camera.h"

#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"

namespace engine {

void Camera::ResetAspect() {
  if (targetTexture && targetTexture->width > 0 && targetTexture->height > 0) {
    aspect = static_cast<float>(targetTexture->width) / static_cast<float>(targetTexture->height);
    return;
  }
  const float w = static_cast<float>(Screen::width()) * rect.width;
  const float h = static_cast<float>(Screen::height()) * rect.height;
  // An empty screen or rectangle leaves the previous aspect, which avoids a division by zero.
  if (w > 0 && h > 0) aspect = w / h;
}

}  // namespace engine

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

namespace engine {

namespace {
// Half the view's width and height at distance z in front of the camera.
void HalfExtents(const Camera& c, float z, float* w, float* h) {
  *h = c.orthographic ? c.orthographicSize
                      : z * static_cast<float>(std::tan(c.fieldOfView * kDegToRad / 2));
  *w = *h * c.aspect;
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  const Vector3 local = t.rotation().Inverse() * (world - t.position());
  float w, h;
  HalfExtents(*this, local.z, &w, &h);
  // In perspective the view shrinks to a point at depth 0, so there is nothing to divide by and
  // the middle of the view is returned.
  if (std::fabs(w) < 1e-12f || std::fabs(h) < 1e-12f) return {0.5f, 0.5f, local.z};
  // Maps -w..w to 0..1: with orthographic size 5 and aspect 2, w is 10, so a local x of 5 gives
  // 0.75.
  return {(local.x / w + 1) / 2, (local.y / h + 1) / 2, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  float w, h;
  HalfExtents(*this, viewport.z, &w, &h);
  const Vector3 local{(viewport.x * 2 - 1) * w, (viewport.y * 2 - 1) * h, viewport.z};
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  // Moves the origin from the screen's centre to its bottom left, where `rect` is measured from.
  // On a 1920 pixel wide screen, x 0 becomes 960, which is 0.5 in a full rectangle.
  const float px = screen.x + sw / 2, py = screen.y + sh / 2;
  const float rw = rect.width * sw, rh = rect.height * sh;
  return {rw > 0 ? (px - rect.x * sw) / rw : 0, rh > 0 ? (py - rect.y * sh) / rh : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  return {rect.x * sw + viewport.x * rect.width * sw - sw / 2,
          rect.y * sh + viewport.y * rect.height * sh - sh / 2, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  const Vector3 from = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  // A second point one unit deeper gives the direction for both projections: in perspective it
  // spreads away from the view axis, in orthographic it stays parallel to it.
  const Vector3 to = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
  return Ray(from, to - from);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Camera* Camera::main() {
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

}  // namespace engine
