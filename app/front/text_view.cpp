/*
 * Lays the screen model out as rows of text from the top down: status, toast, battle, map, the top
 * window's body, what lies behind it, then the help line. Every row goes through one lambda that
 * flattens it, cuts it and stops at the height, so the count of rows so far is also the index of
 * the next one; spans and the map's row are taken from that count just before drawing. Widths are
 * counted in code points, not bytes. The rows behind are built before the window is drawn, because
 * their number decides how much room its scrolled body gets.
 */
#include "app/front/text_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

namespace front {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; the other bytes start a code point.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text cut to `width` columns, with "…" where it was cut.
std::string Fit(std::string_view text, int width) {
  if (width <= 0) return {};
  if (Columns(text) <= width) return std::string(text);
  std::string out;
  int cols = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a byte that starts a code point is counted, so a cut never splits one. Stopping at
    // width - 1 keeps a column for the "…": "abcdefg" at width 5 gives "abcd…".
    if (!Continuation(text[i]) && ++cols > width - 1) break;
    out += text[i];
  }
  return out + "…";
}

// The text broken at spaces into lines of at most `width` columns; a word
// wider than a line is cut.
std::vector<std::string> Wrapped(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    const size_t space = text.find(' ', at);
    const std::string_view word = text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
    at = space == std::string_view::npos ? text.size() : space + 1;
    // The 1 is the space that would join the word. A word wider than the line is kept whole here,
    // on a line of its own, and is cut when the row is added.
    if (!line.empty() && Columns(line) + 1 + Columns(word) > width) lines.push_back(std::exchange(line, {}));
    if (!line.empty()) line += ' ';
    line += word;
  }
  // An empty text still gives one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// A text's lines as its label breaks them, empty ones left out; one line
// for a text with no words.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    // With no break left, find gives npos and min turns it into the text's size; at then passes
    // the size and the loop ends.
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// Keeps a text to one terminal row. A tab could also move the cursor several columns while Columns
// counts it as one.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

std::string Bar(std::int64_t hp, std::int64_t maxHp, int width) {
  // A maximum of zero or less gives 0 instead of a division by zero; the clamp keeps hp above the
  // maximum, or below zero, inside the bar.
  const std::int64_t full = maxHp > 0 ? std::clamp<std::int64_t>(hp * width / maxHp, 0, width) : 0;
  // A fighter still alive shows at least one mark: 1 of 300 at width 20 divides down to 0 and is
  // drawn as 1.
  const int filled = static_cast<int>(full == 0 && hp > 0 ? 1 : full);
  return "[" + std::string(filled, '#') + std::string(width - filled, '-') + "]";
}

std::string FighterLine(const char* side, const Fighter& f) {
  std::string line = std::string(side) + (f.trainer.empty() ? "" : f.trainer + "'s ") + f.name + (f.level.empty() ? "" : " " + f.level) + "  " + Bar(f.hp, f.maxHp, 20) +
                     " HP " + std::to_string(f.hp) + "/" + std::to_string(f.maxHp);
  for (const std::string& s : f.statuses) line += "  (" + s + ")";
  return line;
}

std::string TappableText(const Tappable& t) {
  std::string text = "[" + std::to_string(t.number) + "] " + OneLine(t.text);
  if (t.focused) text += "_";
  return text;
}

}  // namespace

int Columns(std::string_view text) {
  int n = 0;
  for (char c : text) n += !Continuation(c);
  return n;
}

Drawn Render(const ScreenModel& model, const ViewState& view, int width, int height) {
  Drawn d;
  auto add = [&](std::string text, Style style) {
    // Rows past the height are dropped silently, so callers need not check for room.
    if (static_cast<int>(d.lines.size()) < height) d.lines.push_back({Fit(OneLine(std::move(text)), width), style});
  };
  std::string status = model.status;
  // The terminal's clock rate, named apart from the battle's own speed button.
  status += std::string(status.empty() ? "" : "  ") + "clock x" +
            (view.speed == static_cast<int>(view.speed) ? std::to_string(static_cast<int>(view.speed))
                                                        : std::to_string(view.speed).substr(0, 4));
  add(status, Style::Status);
  // An empty toast still takes its row, so nothing below moves when one appears or goes.
  add(model.toast.empty() ? std::string() : "> " + model.toast, Style::Toast);

  // The bottom line: a question, the typed number or the keys.
  std::string help;
  if (!view.prompt.empty()) help = view.prompt;
  else if (!view.number.empty()) help = "tap " + view.number + "? Enter taps, Esc forgets";
  else help = "number+Enter or Tab+Enter: tap   arrows/WASD: walk   PgUp/PgDn: scroll   +/-: clock   q: quit";
  const int bottom = 1;

  if (model.battle) {
    const BattleView& b = *model.battle;
    if (!b.turn.empty()) add(b.turn, Style::Title);
    if (b.foe) add(FighterLine("Foe:  ", *b.foe), Style::Plain);
    for (const Fighter& rival : b.rivals) add(FighterLine("Foe:  ", rival), Style::Plain);
    if (b.mine) add(FighterLine("Mine: ", *b.mine), Style::Plain);
    // Only the last six lines are shown: of nine, the loop starts at index 3. Since shown never
    // exceeds the size, the subtraction can't wrap below zero.
    const size_t shown = std::min<size_t>(b.lines.size(), 6);
    for (size_t i = b.lines.size() - shown; i < b.lines.size(); ++i) add("  " + b.lines[i], Style::Plain);
  }
  if (model.map && !model.map->rows.empty()) {
    const MapView& m = *model.map;
    char where[96];
    std::snprintf(where, sizeof where, "  at (%.1f, %.1f)", m.x, m.z);
    // The legend heads the map, the map's rows follow its area line.
    add("Map: @ you  N someone to talk to  O way out  $ to pick up  P player  \" grass  ~ water  # wall", Style::Dim);
    add("Area: " + m.area + where + (m.state.empty() ? "" : "  " + m.state) +
            (m.nearest.empty() ? "" : "  nearest: " + m.nearest),
        Style::Title);
    d.mapRow = static_cast<int>(d.lines.size());
    for (const std::string& row : m.rows) add(row, Style::Plain);
    // If the height cut off part of the grid, the map counts as not drawn.
    if (static_cast<int>(d.lines.size()) < d.mapRow + static_cast<int>(m.rows.size())) d.mapRow = -1;
  }

  // What lies behind, with what a tap still reaches there, flowed into dim rows.
  struct BehindLine {
    std::string text;
    std::vector<Span> spans;
  };
  std::vector<BehindLine> behind;
  BehindLine line;
  // Adds an item to the current row, or starts a new row when it would not fit. The span's column
  // is read after the separating space is in: after "behind: [City Main] " the next item starts at
  // column 20. Its row stays 0 until the rows are drawn.
  auto put = [&](const std::string& item, int number) {
    const std::string text = Fit(item, width);
    if (!line.text.empty() && Columns(line.text) + 1 + Columns(text) > width) behind.push_back(std::exchange(line, {}));
    if (!line.text.empty()) line.text += ' ';
    if (number > 0) line.spans.push_back({0, Columns(line.text), Columns(text), number});
    line.text += text;
  };
  if (!model.behind.empty()) line.text = "behind:";
  for (const Window& b : model.behind) {
    put("[" + b.name + "]", 0);
    for (const std::string& t : b.texts) put(t, 0);
    for (const Tappable& t : b.tappables) put(TappableText(t), t.number);
  }
  if (!line.text.empty()) behind.push_back(std::move(line));

  if (model.top) {
    const Window& w = *model.top;
    add("== " + w.name + " ==", Style::Title);
    // The window's body: its texts, then its tappables flowed into rows.
    struct BodyLine {
      std::string text;
      Style style;
      std::vector<Span> spans;
    };
    // The whole body is collected before any of it is drawn, since the scroll range depends on its
    // length. Texts are split at their own breaks before OneLine, which would turn those breaks
    // into spaces, and wrapped to width - 2 to leave room for the indent.
    std::vector<BodyLine> body;
    // A long text goes on over the next lines, as the window's label wraps
    // it; its own line breaks (a list of records) start lines of their own.
    for (const std::string& t : w.texts)
      for (const std::string& line : Lines(t))
        for (const std::string& part : Wrapped(OneLine(line), width - 2)) body.push_back({"  " + part, Style::Plain, {}});
    if (w.listScrolls) {
      const char* hint = w.listOn && w.listBack ? "  (the list holds more rows: ] scrolls on, [ back)"
                         : w.listOn             ? "  (the list holds more rows: ] scrolls on)"
                                                : "  (the list shows its last rows: [ scrolls back)";
      body.push_back({hint, Style::Dim, {}});
    }
    BodyLine row{"", Style::Plain, {}};
    for (const Tappable& t : w.tappables) {
      const std::string text = Fit(TappableText(t), width - 2);
      const int col = Columns(row.text);
      if (!row.text.empty() && col + 2 + Columns(text) > width) {
        body.push_back(std::move(row));
        row = {"", Style::Plain, {}};
      }
      // Must be read before the text is appended. "[1] Agree" takes 9 columns, so with the gap of
      // two the next tappable starts at 11.
      const int at = row.text.empty() ? 0 : Columns(row.text) + 2;
      row.text += (row.text.empty() ? "" : "  ") + text;
      row.spans.push_back({0, at, Columns(text), t.number});
      // The style belongs to the row, so tappables sharing it are highlighted together.
      if (t.number == view.highlighted) row.style = Style::Highlight;
    }
    if (!row.text.empty()) body.push_back(std::move(row));
    // Can be zero or negative on a low screen; the loop below then draws no body row.
    const int room = height - bottom - static_cast<int>(d.lines.size()) - static_cast<int>(behind.size());
    d.scrollMax = std::max(0, static_cast<int>(body.size()) - room);
    // A scroll kept from a longer body is brought back into range here; view itself is not
    // changed.
    const int first = std::clamp(view.scroll, 0, d.scrollMax);
    for (int i = first; i < static_cast<int>(body.size()) && i - first < room; ++i) {
      // A marker takes the place of the body row at that edge, and that row's tappables get no
      // span. With 80 rows, room for 36 and scroll 30, indexes 30 and 65 become markers and 31 to
      // 64 are drawn.
      const bool cutAbove = i == first && first > 0;
      const bool cutBelow = i - first == room - 1 && i + 1 < static_cast<int>(body.size());
      if (cutAbove || cutBelow) {
        add(cutAbove ? "  ^ more above (PgUp)" : "  v more below (PgDn)", Style::Dim);
        continue;
      }
      for (Span s : body[i].spans) {
        // Set before add, while the row count is still this row's index.
        s.row = static_cast<int>(d.lines.size());
        if (s.col + s.width <= width) d.spans.push_back(s);
      }
      add(body[i].text, body[i].style);
    }
  }
  for (BehindLine& b : behind) {
    for (Span s : b.spans) {
      s.row = static_cast<int>(d.lines.size());
      d.spans.push_back(s);
    }
    add(b.text, Style::Dim);
  }
  while (static_cast<int>(d.lines.size()) < height - bottom) add("", Style::Plain);
  add(help, Style::Dim);
  return d;
}

}  // namespace front
