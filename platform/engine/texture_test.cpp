/*
 * Checks writes and reads at and beyond the edges, and a texture whose size is refused.
 */
#include "platform/engine/texture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Texture2DTest, PixelsWriteReadAndStayInside) {
  Texture2D tex(320, 180);
  ASSERT_EQ(tex.pixels().size(), 320u * 180u);
  tex.Fill(0xFF000000u);
  tex.SetPixel(319, 179, 0x80FF0000u);
  // Unchecked, x 320 in row 0 would give flat index 320, which is pixel (0, 1), read below.
  tex.SetPixel(320, 0, 0xFFFFFFFFu);  // outside: ignored
  tex.SetPixel(-1, 5, 0xFFFFFFFFu);
  EXPECT_EQ(tex.GetPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(tex.GetPixel(319, 179), 0x80FF0000u);
  EXPECT_EQ(tex.GetPixel(320, 0), 0u);
  EXPECT_EQ(tex.GetPixel(0, 1), 0xFF000000u);  // the row after the first is untouched
  tex.Apply();
  EXPECT_EQ(tex.appliedCount(), 1);
}

TEST(Texture2DTest, EmptySizeHoldsNoPixels) {
  // One side below 1 is enough: width stays 0 as well.
  Texture2D tex(0, 10);
  EXPECT_EQ(tex.width(), 0);
  EXPECT_TRUE(tex.pixels().empty());
  tex.SetPixel(0, 0, 1);
  EXPECT_EQ(tex.GetPixel(0, 0), 0u);
}

}  // namespace
}  // namespace engine
