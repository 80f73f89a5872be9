#pragma once
// The screen model as lines of text for a terminal of a given size: pure,
// so what the player reads is tested without a terminal.

#include <string>
#include <vector>

#include "app/front/screen_model.h"

namespace front {

// What the player is doing with the keyboard, shown beside the screen.
struct ViewState {
  int scroll = 0;          // lines of the window scrolled past
  int highlighted = 0;     // the tappable Tab moved to (0: none)
  std::string number;      // digits typed so far, tapped on Enter
  float speed = 1;         // game speed
  std::string prompt;      // a question waiting for an answer ("Quit? y/n")
  friend bool operator==(const ViewState&, const ViewState&) = default;
};

enum class Style { Plain, Status, Title, Dim, Highlight, Toast };

struct Line {
  std::string text;
  Style style = Style::Plain;
};

// Where a tappable was drawn (for the mouse).
struct Span {
  int row = 0, col = 0, width = 0;
  int number = 0;
};

struct Drawn {
  std::vector<Line> lines;  // at most the height, each at most the width (in columns)
  std::vector<Span> spans;
  // Where the map's grid starts (-1: not drawn): row and column of its top left cell.
  int mapRow = -1, mapCol = 0;
  int scrollMax = 0;  // how far the window's lines can be scrolled
};

Drawn Render(const ScreenModel& model, const ViewState& view, int width, int height);

// Columns a UTF-8 text takes (one a code point).
int Columns(std::string_view text);

}  // namespace front
