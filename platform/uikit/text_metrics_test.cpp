#include "platform/uikit/text_metrics.h"
#include "platform/uikit/ui_spring.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/uikit/touch.h"

namespace uikit {
namespace {

TEST(TextMetrics, WidthsCountGlyphsNotTagsOrBytes) {
  struct Case {
    const char* text;
    bool encoding;
    float width;
  } cases[] = {
      {"abcd", true, 40},                       // half of 20 each
      {"[FF0000FF]ab[-][u]c[/u]", true, 30},    // tags take no width
      {"[FF0000FF]ab", false, 120},             // verbatim: every bracket shows
      {"a[[]b", true, 30},                      // an escape shows one "["
      {"\xE4\xBD\xA0\xE5\xA5\xBD" "a", true, 50},  // two wide glyphs and a narrow one
      {"ab\nabcd", true, 40},                   // the widest line
      {"", true, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintedSize(c.text, 20, 0, c.encoding).x, c.width) << c.text;
  EXPECT_EQ(PrintedSize("a\nb\nc", 20, 4).y, 68);
  EXPECT_EQ(GlyphAdvance('a', 21), 11);
}

TEST(TextMetrics, WrappingBreaksAtBlanksAndNeverInsideATagOrASequence) {
  struct Case {
    const char* text;
    int width;
    const char* wrapped;
  } cases[] = {
      {"one two three", 80, "one two \nthree"},       // 8 glyphs of 10 fit
      {"abcdefghij", 40, "abcd\nefgh\nij"},           // no blank: between glyphs
      {"ab[FF0000FF]cd[-]ef", 40, "ab[FF0000FF]cd[-]\nef"},  // the tag stays whole
      {"a\xE4\xBD\xA0\xE5\xA5\xBD", 30, "a\xE4\xBD\xA0\n\xE5\xA5\xBD"},  // no split sequence
      {"line\nnext", 200, "line\nnext"},
      {"x", 1, "x"},                                   // a glyph wider than the region stands alone
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(WrapText(c.text, {20, c.width, 10000, 10000}, out)) << c.text;
    EXPECT_EQ(out, c.wrapped) << c.text;
  }
  std::string out;
  EXPECT_FALSE(WrapText("abcdefghij", {20, 40, 45, 0}, out));  // two lines fit the height
  EXPECT_EQ(out, "abcd\nefgh");
  EXPECT_FALSE(WrapText("abcdefghij", {20, 40, 10000, 1}, out));
  EXPECT_EQ(out, "abcd");
}

TEST(TextMetrics, ColliderFitsItsWidgetAndTheSpringArrives) {
  engine::Engine::Reset();
  auto* go = engine::GameObject::Create("Back");
  auto* sprite = go->AddComponent<UISprite>();
  sprite->width = 130;
  sprite->height = 44;
  auto* box = go->AddComponent<BoxCollider>();
  box->center = {5, 5, 0};
  ResizeCollider(go);
  EXPECT_EQ(box->center, (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(box->size, (engine::Vector3{130, 44, 0}));

  auto* spring = SpringPosition::Begin(go, {0, -60, 0}, 15);
  engine::Engine::RunFrame();
  const float first = go->transform().localPosition.y;
  EXPECT_LT(first, 0);
  EXPECT_GT(first, -60);
  for (int i = 0; i < 200 && spring->enabled(); ++i) engine::Engine::RunFrame();
  EXPECT_FALSE(spring->enabled());
  EXPECT_EQ(go->transform().localPosition, (engine::Vector3{0, -60, 0}));
  engine::Engine::Reset();
}

}  // namespace
}  // namespace uikit
