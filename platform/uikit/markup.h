#pragma once
// The label markup:
//   [rrggbb] [rrggbbaa]   push a colour (hex digits)      [-]  pop it
//   [b] [i] [u] [s]       bold, italic, underline, strike; [/b] ... end them
//   [sub] [sup]           subscript, superscript;          [/sub] [/sup]
//   [url=target]          a link;                          [/url]
//   [c]                   ignore colours (tint only);      [/c]
//   [[]                   a literal "["
// Any other bracketed text is shown as it is.

#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/ui_types.h"

namespace uikit {

struct TextRun {
  std::string text;
  Color color;
  bool bold = false, italic = false, underline = false, strike = false;
  bool sub = false, sup = false;
  std::string url;  // empty: no link
};

// Runs of plain text with their style, in order; adjacent runs of the same
// style are merged. `base` is the colour outside any colour tag.
std::vector<TextRun> ParseMarkup(std::string_view text, Color base = Color::white());

// The text without its markup (what the player reads).
std::string StripMarkup(std::string_view text);

// The length of the markup tag starting at text[pos] ('['), or 0 when the
// bracket starts none; an escape ("[[]") also sets `literal` to the text it
// shows. Wrappers and measurers treat a tag as one piece of zero width.
size_t MarkupTagLength(std::string_view text, size_t pos, std::string* literal = nullptr);

// Text from players or the server made safe for a markup label: it shows
// exactly as given and can start no colour, style or link.
std::string EscapeMarkup(std::string_view text);

}  // namespace uikit
