#include "platform/engine/camera.h"

#include "platform/engine/application.h"

namespace engine {

void Camera::ResetAspect() {
  if (targetTexture && targetTexture->width > 0 && targetTexture->height > 0) {
    aspect = static_cast<float>(targetTexture->width) / static_cast<float>(targetTexture->height);
    return;
  }
  const float w = static_cast<float>(Screen::width()) * rect.width;
  const float h = static_cast<float>(Screen::height()) * rect.height;
  if (w > 0 && h > 0) aspect = w / h;
}

}  // namespace engine
