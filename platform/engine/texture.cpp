/*
 * Stores the pixels in one flat vector, indexed y * width + x, with a bounds check before each
 * single-pixel access.
 */
#include "platform/engine/texture.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
  if (width < 1 || height < 1) {
    Debug::LogError("Texture2D: size " + std::to_string(width) + " x " + std::to_string(height) + " refused");
    // Width, height and pixels keep their empty defaults, so every later coordinate fails the
    // bounds checks.
    return;
  }
  width_ = width;
  height_ = height;
  // Both sides are widened before multiplying, so a large product does not overflow int.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
}

std::uint32_t Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = argb;
}

void Texture2D::Fill(std::uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

}  // namespace engine
