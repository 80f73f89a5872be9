/*
 * Checks the markup functions by what a reader would see and by the style each run carries. Tables
 * of inputs cover stripping and escaping, and one traced string covers the colour stack. The label
 * test goes through a real UILabel, so it resets the engine before it creates an object. The last
 * test pins the hex colour reader that the colour tags depend on.
 */
#include "platform/uikit/markup.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {
namespace {

TEST(Markup, PlainTextStripsTheTagsTheLabelReads) {
  struct Case {
    const char* raw;
    const char* plain;
  } cases[] = {
      {"[00ff00]+12[-] power", "+12 power"},
      {"[ff000080]half red[-]", "half red"},
      {"[u]link[/u] [b]bold[/b] [i]it[/i] [s]x[/s]", "link bold it x"},
      {"H[sub]2[/sub]O x[sup]2[/sup]", "H2O x2"},
      {"[url=guild:7]join[/url]", "join"},
      {"[c][ff0000]tint only[-][/c]", "tint only"},
      {"[-] extra pop", " extra pop"},
      // Not tags: shown as written.
      {"[12345] [gg0000] [x] [ no close", "[12345] [gg0000] [x] [ no close"},
      {"a[[]b", "a[b"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripMarkup(c.raw), c.plain) << c.raw;
}

TEST(Markup, RunsCarryColourAndStyle) {
  // The stack goes white, red, green, red, white, so b is red, c green, d red again and e white.
  // The underline alone separates f from e, which makes six runs.
  auto runs = ParseMarkup("a[ff0000]b[00ff00]c[-]d[-]e[u]f[/u]", Color::white());
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[0].color, Color::white());
  EXPECT_EQ(runs[1].color, *Color::FromHex("ff0000"));
  EXPECT_EQ(runs[2].color, *Color::FromHex("00ff00"));
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_EQ(runs[3].color, *Color::FromHex("ff0000"));
  EXPECT_EQ(runs[4].text, "e");
  EXPECT_EQ(runs[4].color, Color::white());
  EXPECT_TRUE(runs[5].underline);
  EXPECT_EQ(runs[5].text, "f");
  EXPECT_EQ(ParseMarkup("[ff000080]x").front().color.a, 128 / 255.0f);
}

TEST(Markup, EscapedTextShowsVerbatimAndStartsNoMarkup) {
  const char* hostile[] = {
      "[ff0000]I am red[-]", "[url=http://evil]click[/url]", "[b]loud", "[-][-][-]", "[[]", "a]b[c", "[c]",
      "name[00ff00", "天下[u]第一[/u]",
  };
  for (const char* text : hostile) {
    std::string escaped = EscapeMarkup(text);
    EXPECT_EQ(StripMarkup(escaped), text) << text;
    // Inside someone else's coloured text it stays in that colour, unstyled.
    auto runs = ParseMarkup("[ffff00]" + escaped + "[-]");
    // A single run shows that the escaped pieces merged again and nothing inside changed the
    // style. It is an ASSERT because the next lines index runs[0].
    ASSERT_EQ(runs.size(), 1u) << text;
    EXPECT_EQ(runs[0].color, *Color::FromHex("ffff00")) << text;
    EXPECT_FALSE(runs[0].underline || runs[0].bold) << text;
    EXPECT_TRUE(runs[0].url.empty()) << text;
  }
}

TEST(Markup, LabelPlainTextAndEncodingSwitch) {
  engine::Engine::Reset();
  auto* go = engine::GameObject::Create("Label");
  auto* label = go->AddComponent<UILabel>();
  label->set_text("[ff0000]Lv.[-]12");
  EXPECT_EQ(label->text(), "[ff0000]Lv.[-]12");
  EXPECT_EQ(label->plainText(), "Lv.12");
  // With encoding off the brackets are ordinary text, so the same string now reads back whole and
  // forms one run.
  label->supportEncoding = false;
  EXPECT_EQ(label->plainText(), "[ff0000]Lv.[-]12");
  ASSERT_EQ(label->runs().size(), 1u);
}

TEST(Markup, ColorHex) {
  EXPECT_EQ(Color::FromHex("FF8000")->ToHex(), "ff8000ff");
  EXPECT_EQ(Color::FromHex("00000000")->a, 0.0f);
  EXPECT_FALSE(Color::FromHex("ff00"));
  EXPECT_FALSE(Color::FromHex("ff00zz"));
}

}  // namespace
}  // namespace uikit
