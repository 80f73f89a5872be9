/*
 * Turns label markup into styled runs and offers the smaller operations built on the same reading
 * of tags. ApplyTag is the single place that decides what a tag is; ParseMarkup calls it at each
 * bracket, and MarkupTagLength calls it with throwaway state, so parsing and measuring agree.
 * Colours form a stack, while the other styles are plain switches that do not nest. StripMarkup
 * joins the runs' texts, and EscapeMarkup writes text that ParseMarkup reads back as plain.
 */
#include "platform/uikit/markup.h"

#include <cctype>

namespace uikit {

namespace {

bool IsHex(std::string_view s) {
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  // An empty string is not hex, though the loop finds no bad digit in it.
  return !s.empty();
}

struct Style {
  bool bold = false, italic = false, underline = false, strike = false, sub = false, sup = false;
  bool ignoreColor = false;
  std::string url;
};

// Applies the tag at text[pos] ('['), returning its length, or 0 when the
// bracket starts no tag. `literal` receives the text of an escape.
size_t ApplyTag(std::string_view text, size_t pos, std::vector<Color>& colors, Style& style,
                std::string& literal) {
  std::string_view rest = text.substr(pos);
  size_t close = rest.find(']');
  if (close == std::string_view::npos) return 0;
  if (rest.starts_with("[[]")) {
    literal = "[";
    return 3;
  }
  std::string_view inner = rest.substr(1, close - 1);
  size_t len = close + 1;
  if (inner == "-") {
    // The bottom entry is the base colour and stays, so colors.back() is valid after any number of
    // pops. A surplus "[-]" is still consumed as a tag.
    if (colors.size() > 1) colors.pop_back();
    return len;
  }
  struct Flag {
    std::string_view name;
    bool Style::*field;
  };
  static constexpr Flag kFlags[] = {{"b", &Style::bold},     {"i", &Style::italic},
                                    {"u", &Style::underline}, {"s", &Style::strike},
                                    {"sub", &Style::sub},     {"sup", &Style::sup},
                                    {"c", &Style::ignoreColor}};
  // Names are compared whole, so "sub" is not taken for "s". The flags do not count: in
  // "[b][b]x[/b]y" the y is no longer bold.
  for (const Flag& f : kFlags) {
    if (inner == f.name) {
      style.*f.field = true;
      return len;
    }
    if (inner.size() == f.name.size() + 1 && inner[0] == '/' && inner.substr(1) == f.name) {
      style.*f.field = false;
      return len;
    }
  }
  if (inner.starts_with("url=")) {
    style.url = std::string(inner.substr(4));
    return len;
  }
  if (inner == "/url") {
    style.url.clear();
    return len;
  }
  if ((inner.size() == 6 || inner.size() == 8) && IsHex(inner)) {
    colors.push_back(*Color::FromHex(inner));
    return len;
  }
  return 0;
}

}  // namespace

std::vector<TextRun> ParseMarkup(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  std::vector<Color> colors{base};
  Style style;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    // [c] hides the colour stack without stopping it: in "[c][ff0000]x[/c]y" the x has the base
    // colour and the y is red.
    Color c = style.ignoreColor ? base : colors.back();
    if (!runs.empty()) {
      TextRun& last = runs.back();
      if (last.color == c && last.bold == style.bold && last.italic == style.italic &&
          last.underline == style.underline && last.strike == style.strike &&
          last.sub == style.sub && last.sup == style.sup && last.url == style.url) {
        last.text += piece;
        return;
      }
    }
    runs.push_back({std::string(piece), c, style.bold, style.italic, style.underline, style.strike,
                    style.sub, style.sup, style.url});
  };
  size_t plainStart = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '[') {
      ++i;
      continue;
    }
    std::string literal;
    // Flush before the tag changes the style.
    std::vector<Color> savedColors = colors;
    // ApplyTag changes colours and style in place, but the text before the tag belongs to the old
    // ones. So the old state is copied, put back while that text is appended, and then replaced by
    // the new state.
    Style savedStyle = style;
    size_t len = ApplyTag(text, i, colors, style, literal);
    // plainStart stays where it was, so a bracket that starts no tag remains part of the pending
    // plain text.
    if (len == 0) {
      ++i;
      continue;
    }
    std::vector<Color> newColors = std::move(colors);
    Style newStyle = std::move(style);
    colors = std::move(savedColors);
    style = std::move(savedStyle);
    append(text.substr(plainStart, i - plainStart));
    append(literal);
    colors = std::move(newColors);
    style = std::move(newStyle);
    i += len;
    plainStart = i;
  }
  append(text.substr(plainStart));
  return runs;
}

size_t MarkupTagLength(std::string_view text, size_t pos, std::string* literal) {
  if (pos >= text.size() || text[pos] != '[') return 0;
  std::vector<Color> colors{Color::white()};
  Style style;
  std::string shown;
  const size_t len = ApplyTag(text, pos, colors, style, shown);
  if (literal) *literal = len ? shown : std::string();
  return len;
}

std::string StripMarkup(std::string_view text) {
  std::string out;
  for (const TextRun& run : ParseMarkup(text)) out += run.text;
  return out;
}

// Escaping "[" is enough, since a "]" alone starts nothing: "a]b[c" becomes "a]b[[]c". Apply it
// once; a second pass would make the first pass's escapes visible.
std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '[')
      out += "[[]";
    else
      out += c;
  }
  return out;
}

}  // namespace uikit
