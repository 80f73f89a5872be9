/*
 * Checks the rendered screen by looking for pieces of text in it, and the helpers that turn object
 * names into words. The first test runs a table of models through Render at 120 by 40 and holds
 * each result to the same rules for size, width and spans. The other two are plain tables of
 * inputs and expected answers for NameInWords, IsBareFigure and FigureName. A new case is a new
 * table row, and its description is printed when a screen check fails.
 */
#include "app/front/text_view.h"

#include <gtest/gtest.h>

namespace front {
namespace {

// Each row ends in a newline, so a searched text matches only within one row. The records case
// relies on this: "×1 Morwick" would be found only if both records shared a row.
std::string Joined(const Drawn& d) {
  std::string out;
  for (const Line& l : d.lines) out += l.text + "\n";
  return out;
}

Window Notice() {
  return {"Login Notice", {"Welcome back to Quellmoor", "Lv: 1"}, {{1, "Agree"}, {2, "Close"}}};
}

TEST(TextView, ShowsWhatThePlayerNeedsToReadAndTap) {
  struct Case {
    const char* what;
    ScreenModel model;
    ViewState view;
    std::vector<std::string> shows;     // each somewhere on the screen
    std::vector<std::string> hides;     // none anywhere
  };
  BattleView battle{};
  battle.mine = Fighter{"Sproutle", "Lv.5", 30, 30, {}, {}};
  battle.foe = Fighter{"Emberkit", "Lv.3", 5, 20, {"Burned"}, {}};
  for (int i = 1; i <= 9; ++i) battle.lines.push_back("line " + std::to_string(i));
  Window many{"Bag", {}, {}};
  // The text is long enough that two never share a row: the first takes 70 columns, and 70 + 2 +
  // 70 is more than 120. So 80 items make 80 body rows, which overflow the 40-row screen. At
  // scroll 30 the items from 32 to 65 are visible, between the two markers.
  for (int i = 1; i <= 80; ++i) many.tappables.push_back({i, "Item " + std::to_string(i) + " of a long list, with words enough for more than half a line"});
  // Models list status, toast, top window, windows behind, map and battle in that order; views
  // list scroll, highlighted, number, speed and prompt. An empty view keeps speed 1, hence "clock
  // x1". In the long text case the wrap width is 118: the dashes and "the road's last" take 116
  // columns, so "words" starts the next row, after the indent.
  const Case cases[] = {
      {"a window with its texts and numbered buttons", {"server Dawnreach  Corvell", "", Notice(), {}, {}, {}}, {},
       {"server Dawnreach  Corvell", "== Login Notice ==", "Welcome back to Quellmoor", "Lv: 1", "[1] Agree", "[2] Close",
        "clock x1"},
       {"behind:", "> ", "speed x"}},
      {"what lies behind and the last toast",
       {"", "Not enough gold", Window{"Shop", {}, {{1, "Buy"}}}, {Window{"City Main", {}, {{2, "Bag"}}}, Window{"Map Touch", {}, {}}},
        {}, {}},
       ViewState{0, 0, "", 4, ""}, {"> Not enough gold", "behind: [City Main] [2] Bag [Map Touch]", "clock x4"}, {}},
      {"a focused field shows what its label shows, with the cursor",
       {"", "", Window{"Login", {}, {{1, "Account: tavik", true}, {2, "Password: ******", true, true}}}, {}, {}, {}}, {},
       {"[1] Account: tavik", "[2] Password: ******_"}, {"tavik_"}},
      {"the map from above with where the trainer stands, what its marks are and who is near",
       {"", "", std::nullopt, {}, MapView{"Mossfield", 1.5f, -2.0f, "", {"####", "#@\"O", "    "}, "Warden Pell, 3 m north"}, {}},
       {},
       {"Area: Mossfield  at (1.5, -2.0)  nearest: Warden Pell, 3 m north", "#@\"O",
        "Map: @ you  N someone to talk to  O way out  $ to pick up  P player  \" grass  ~ water  # wall"},
       {"===", "state"}},
      {"what the trainer is doing reads in words beside where he stands",
       {"", "", std::nullopt, {}, MapView{"Mossfield", 1.5f, -2.0f, "walking to the task", {"#@"}, ""}, {}},
       {},
       {"Area: Mossfield  at (1.5, -2.0)  walking to the task"},
       {"TaskPathfinding"}},
      {"both sides of a battle with their bars and the last lines",
       {"", "", Window{"Battle", {}, {{1, "Leafcut 15/15"}, {2, "Party"}, {3, "Bag"}}}, {}, {}, battle}, {},
       {"Foe:  Emberkit Lv.3  [#####---------------] HP 5/20  (Burned)",
        "Mine: Sproutle Lv.5  [####################] HP 30/30", "line 9", "line 4", "[1] Leafcut 15/15"},
       {"line 3"}},
      {"a long list scrolls, and says so", {"", "", many, {}, {}, {}}, ViewState{30, 0, "", 1, ""},
       {"^ more above", "v more below", "[60] Item 60"}, {"[1] Item 1 "}},
      {"a typed number and a question wait at the bottom", {"", "", Notice(), {}, {}, {}}, ViewState{0, 0, "2", 1, ""},
       {"tap 2? Enter taps"}, {"q: quit"}},
      {"a text longer than a line goes on below, word by word",
       {"", "", Window{"Rules", {std::string(100, '-') + " the road's last words stay readable"}, {}}, {}, {}, {}}, {},
       {"  words stay readable"}, {"…"}},
      {"a list of records in one text reads a record a line, as its label breaks them",
       {"", "", Window{"Lucky wheel", {"Kell won Potion \u00d71\nMorwick won Gold \u00d7300\n"}, {}}, {}, {}, {}}, {},
       {"  Kell won Potion \u00d71", "  Morwick won Gold \u00d7300"}, {"\u00d71 Morwick"}},
      {"the quit question", {"", "", Notice(), {}, {}, {}}, ViewState{0, 0, "", 1, "Quit? y/n"}, {"Quit? y/n"}, {}},
  };
  for (const Case& c : cases) {
    const Drawn d = Render(c.model, c.view, 120, 40);
    const std::string screen = Joined(d);
    // Holds even for nearly empty models, because Render fills the rest with blank rows.
    EXPECT_EQ(d.lines.size(), 40u) << c.what;
    for (const Line& l : d.lines) EXPECT_LE(Columns(l.text), 120) << c.what << ": " << l.text;
    // The whole screen is printed on failure, since a missing text alone doesn't tell what was
    // drawn instead.
    for (const std::string& s : c.shows) EXPECT_NE(screen.find(s), std::string::npos) << c.what << ": " << s << "\n" << screen;
    for (const std::string& s : c.hides) EXPECT_EQ(screen.find(s), std::string::npos) << c.what << ": " << s << "\n" << screen;
    // Every tappable drawn is where the mouse finds its number.
    for (const Span& s : d.spans) {
      // The row index is used directly, so a span must point at a row that exists; its number is
      // then looked for in brackets, as the player sees it.
      const std::string& row = d.lines[s.row].text;
      EXPECT_NE(row.find("[" + std::to_string(s.number) + "]"), std::string::npos) << c.what;
    }
  }
}

// The expected words drop endings such as Btn, Button, Label, _UI and (Clone), split at capitals
// and before digits, and start with a capital even when the object's name doesn't.
TEST(TextView, ObjectNamesReadAsWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"CloseBtn", "Close"}, {"MakePlayButton", "Make Play"}, {"LvLabel", "Lv"}, {"Pet3", "Pet 3"},
      {"PrivacyWindow_UI Root", "Privacy Window"}, {"NoticeWindow_UI", "Notice Window"}, {"back_btn", "Back"}, {"StartBtn(Clone)", "Start"}};
  for (const auto& [name, words] : cases) EXPECT_EQ(NameInWords(name), words) << name;
  // Digits with a slash, percent or plus sign still count as a bare figure; one with a word beside
  // it does not, nor does an empty text.
  for (const char* figure : {"1", "120/300", "25%", "+3"}) EXPECT_TRUE(IsBareFigure(figure)) << figure;
  for (const char* words : {"Lv.1", "Gold 12", "", "HP"}) EXPECT_FALSE(IsBareFigure(words)) << words;
}

TEST(TextView, AFigureReadsWithTheNameOfWhatItTellsOf) {
  using Up = std::vector<std::string_view>;
  // Each list starts with the object's own name and goes on outwards through its holders, so the
  // order matters. A generic name such as "Name" gives way to a holder that says more, but with no
  // useful holder it stands, and an empty list gives an empty name.
  const std::pair<Up, const char*> cases[] = {
      {{"LvLabel", "Header"}, "Lv"},           // its own name says it
      {{"Name", "VipLv", "Vip"}, "Vip Lv"},    // a generic label in a holder that says it
      {{"NumLabel", "GoldBox"}, "Gold Box"},
      {{"Num", "3"}, "Num"},                   // a row named by its number says no more: its own
      {{"Name"}, "Name"},
      {{}, ""}};
  for (const auto& [upward, name] : cases) EXPECT_EQ(FigureName(upward), name) << upward.size();
}

}  // namespace
}  // namespace front
