/*
 * Measures and wraps label text by rule instead of by a font: a wide character takes the full font
 * size and others half of it. Units cuts the text into pieces that must stay whole, and both
 * PrintedSize and WrapText walk that list, so they agree on widths and on which markup takes no
 * room. ResizeToText and ResizeCollider write sizes back to a label and to an object's collider.
 */
#include "platform/uikit/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/scheduler.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace uikit {

namespace {

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// One piece the wrapper never splits: a glyph (its UTF-8 bytes), a tag, or
// a line break.
struct Unit {
  // A view into the text being measured, which must outlive the unit.
  std::string_view bytes;
  int width = 0;
  bool blank = false;
  bool lineBreak = false;
};

// The length of the UTF-8 sequence at text[i] and its code point; a broken
// sequence is one byte shown as U+FFFD.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp) {
  const auto b = static_cast<unsigned char>(text[i]);
  size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  // A stray continuation byte, an invalid lead byte or a sequence cut off by the end of the text.
  if (len == 0 || i + len > text.size()) {
    cp = 0xFFFD;
    return 1;
  }
  cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c >> 6) != 0x2) {
      cp = 0xFFFD;
      // Just the lead byte is consumed, so the byte that broke the sequence is read afresh and a
      // good character there is not lost.
      return 1;
    }
    // Each following byte adds six bits: E5 A4 A9 gives 5, then 0x164, then 0x5929.
    cp = (cp << 6) | (c & 0x3F);
  }
  return len;
}

std::vector<Unit> Units(std::string_view text, int fontSize, bool encoding) {
  std::vector<Unit> units;
  for (size_t i = 0; i < text.size();) {
    if (encoding && text[i] == '[') {
      std::string literal;
      // An ordinary tag has width 0, while the escape "[[]" is as wide as the bracket it shows. A
      // bracket that starts no tag falls through and is measured as a glyph.
      if (size_t len = MarkupTagLength(text, i, &literal)) {
        int width = 0;
        for (size_t k = 0; k < literal.size();) {
          char32_t cp = 0;
          k += DecodeUtf8(literal, k, cp);
          width += GlyphAdvance(cp, fontSize);
        }
        units.push_back({text.substr(i, len), width, false, false});
        i += len;
        continue;
      }
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    Unit u{text.substr(i, len), 0, cp == ' ' || cp == '\t', cp == '\n'};
    if (!u.lineBreak) u.width = GlyphAdvance(cp, fontSize);
    units.push_back(u);
    i += len;
  }
  return units;
}

}  // namespace

int GlyphAdvance(char32_t codePoint, int fontSize) {
  if (fontSize <= 0 || codePoint == '\n' || codePoint == '\r') return 0;
  // Half of an odd size is rounded up: 21 gives 11.
  return IsWide(codePoint) ? fontSize : (fontSize + 1) / 2;
}

Vector2 PrintedSize(std::string_view text, int fontSize, int spacingY, bool encoding) {
  if (text.empty()) return {};
  int widest = 0, line = 0, lines = 1;
  for (const Unit& u : Units(text, fontSize, encoding)) {
    if (u.lineBreak) {
      ++lines;
      line = 0;
      continue;
    }
    line += u.width;
    widest = std::max(widest, line);
  }
  // Spacing lies between lines, so two lines at size 20 with spacing 4 are 44 high.
  return {static_cast<float>(widest), static_cast<float>(lines * fontSize + (lines - 1) * spacingY)};
}

Vector2 PrintedSize(const UILabel& label) {
  return PrintedSize(label.text(), label.fontSize, label.spacingY, label.supportEncoding);
}

void ResizeToText(UILabel& label) {
  const Vector2 size = PrintedSize(label);
  label.width = static_cast<int>(size.x);
  label.height = static_cast<int>(size.y);
}

// Fills lines one by one and returns false when the text needs more than the region allows; `out`
// then holds the lines that fitted. Tags are copied with their line, so the wrapped text is still
// markup.
bool WrapText(std::string_view text, const WrapRegion& region, std::string& out) {
  out.clear();
  const int lineHeight = std::max(1, region.fontSize + region.spacingY);
  // The first line needs just the font size, each further one the spacing too: height 50 at size
  // 20 and spacing 4 allows 1 + 30 / 24 = 2 lines.
  int allowed = region.height >= region.fontSize ? 1 + (region.height - region.fontSize) / lineHeight : 0;
  if (region.maxLines > 0) allowed = std::min(allowed, region.maxLines);
  if (text.empty()) return true;
  if (allowed <= 0) return false;

  const std::vector<Unit> units = Units(text, region.fontSize, region.encoding);
  int lines = 0;
  size_t start = 0;
  while (start < units.size()) {
    if (lines == allowed) return false;
    if (lines > 0) out += '\n';
    ++lines;
    int width = 0;
    bool visible = false;      // the line holds a glyph of some width
    size_t afterBlank = start;  // just past the line's last blank
    size_t i = start;
    size_t next = units.size();
    for (; i < units.size(); ++i) {
      const Unit& u = units[i];
      if (u.lineBreak) {
        next = i + 1;
        break;
      }
      // The `visible` test lets a glyph wider than the region stand on a line by itself, so each
      // pass moves forward. Blanks may run over the edge and do not start a new line.
      if (visible && u.width > 0 && width + u.width > region.width && !u.blank) {
        // Goes back to the last blank so a word moves down whole. At size 20 and width 40, "ab
        // cde" overflows at the d and breaks before the c; with no blank in the line it breaks at
        // the glyph.
        if (afterBlank > start) i = afterBlank;
        next = i;
        break;
      }
      width += u.width;
      if (u.width > 0) visible = true;
      if (u.blank) afterBlank = i + 1;
    }
    for (size_t k = start; k < std::min(i, units.size()); ++k) out.append(units[k].bytes);
    start = next;
  }
  return true;
}

void ResizeCollider(engine::GameObject* object) {
  if (!object) return;
  auto* collider = object->GetComponent<BoxCollider>();
  auto* widget = object->GetComponent<UIWidget>();
  // Needs both components; an object lacking either is left as it is.
  if (!collider || !widget) return;
  collider->center = engine::Vector3{};
  collider->size = engine::Vector3{static_cast<float>(widget->width), static_cast<float>(widget->height), 0};
}

}  // namespace uikit
