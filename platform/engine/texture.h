#pragma once
// A texture whose pixels the program writes (a mask, a generated picture).
// Pixels are 32-bit ARGB values, row by row from the bottom row. Apply marks
// the written pixels as the ones to show. Main thread only.

#include <cstdint>
#include <vector>

namespace engine {

enum class TextureFormat { ARGB32 };

class Texture2D {
 public:
  // Sizes below 1 give an empty texture (logged).
  Texture2D(int width, int height, TextureFormat format = TextureFormat::ARGB32);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }

  // Outside the texture: GetPixel answers 0 and SetPixel does nothing.
  std::uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t argb);
  // Every pixel to the one value.
  void Fill(std::uint32_t argb);
  void Apply() { ++applied_; }
  // How many times the pixels were applied.
  int appliedCount() const { return applied_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  TextureFormat format_;
  std::vector<std::uint32_t> pixels_;
  int applied_ = 0;
};

}  // namespace engine
