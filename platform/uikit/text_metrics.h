#pragma once
// A deterministic font metric for the headless kit, with what is built on
// it: printed sizes, wrapping to a region, collider fitting and the
// spring-position mover. Every font measures the same: a code point
// advances half the font size (rounded up), a wide one (CJK, full-width
// forms, Hangul) the whole size; markup tags take no width, and line
// breaks none. Lines are font size plus the label's spacing apart.

#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_types.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {

int GlyphAdvance(char32_t codePoint, int fontSize);

// The width of the widest line and the height of all lines; (0, 0) for an
// empty text. With `encoding` markup tags are zero wide (an escape shows
// its text).
Vector2 PrintedSize(std::string_view text, int fontSize, int spacingY = 0, bool encoding = true);
Vector2 PrintedSize(const UILabel& label);
// The label takes the size of its printed text.
void ResizeToText(UILabel& label);

struct WrapRegion {
  int fontSize = 20;
  int width = 0;
  int height = 0;
  int maxLines = 0;  // 0: no limit but the height
  int spacingY = 0;
  bool encoding = true;
};
// Breaks the text into lines ("\n") that fit the width, after the last
// blank of a line when it has one, else between two characters; a tag or a
// UTF-8 sequence is never split, and a glyph wider than the whole width
// stands on a line of its own. Only as many lines as the height and the
// line limit allow are kept; false when some text was left out.
bool WrapText(std::string_view text, const WrapRegion& region, std::string& out);

// The object's box collider takes its widget's size, centred on it.
void ResizeCollider(engine::GameObject* object);

}  // namespace uikit
