#pragma once
// What the player sees, as plain data: the topmost window with its texts and
// numbered tappables, what lies behind it, the map seen from above, the
// battle, a status line and the last toast. Built from the live objects by
// the screen reader, drawn by the text view.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace front {

struct Tappable {
  int number = 0;  // what the player types to tap it, from 1
  std::string text;
  bool input = false;    // a text field: typing fills it
  bool focused = false;  // the field typing goes to
  friend bool operator==(const Tappable&, const Tappable&) = default;
};

struct Window {
  std::string name;
  std::vector<std::string> texts;
  std::vector<Tappable> tappables;
  bool listScrolls = false;  // a list of it holds rows its clip cuts away
  bool listOn = false, listBack = false;  // rows cut away past its end, before its start
  friend bool operator==(const Window&, const Window&) = default;
};

// The map around the trainer, north up: one row per unit of z, one column
// per half unit of x. Cells: ' ' open ground, '#' wall, '"' grass, '~' water,
// 'N' someone to talk to, 'O' a portal, 'P' another player, '@' the trainer.
struct MapView {
  std::string area;
  float x = 0, z = 0;  // the trainer, at the centre of the grid
  std::string state;   // what the trainer is doing, in a player's words; empty when he just stands or walks
  std::vector<std::string> rows;
  std::string nearest;  // the one to talk to nearest the trainer, and where: "Elder Bram, 3 m north"
  friend bool operator==(const MapView&, const MapView&) = default;
};

struct Fighter {
  std::string name;
  std::string level;
  std::int64_t hp = 0, maxHp = 0;
  std::vector<std::string> statuses;
  std::string trainer;  // whose creature, where several trainers fight
  friend bool operator==(const Fighter&, const Fighter&) = default;
};

struct BattleView {
  // A side's plate, once its creature is sent out and its plate is up.
  std::optional<Fighter> mine, foe;
  // A royal battle's other trainers' creatures, by seat; and where the
  // battle stands ("Turn 3: choose your move").
  std::vector<Fighter> rivals;
  std::string turn;
  std::vector<std::string> lines;  // the battle's lines, oldest first
  friend bool operator==(const BattleView&, const BattleView&) = default;
};

struct ScreenModel {
  std::string status;  // server, player, currencies
  std::string toast;   // the last toast shown
  std::optional<Window> top;
  // Windows under the top one, topmost first, with what a tap still reaches
  // on them (their texts are left out).
  std::vector<Window> behind;
  std::optional<MapView> map;
  std::optional<BattleView> battle;
  friend bool operator==(const ScreenModel&, const ScreenModel&) = default;
};

// "CloseBtn" -> "Close", "MakePlayButton" -> "Make Play", "LvLabel" -> "Lv",
// "Pet3" -> "Pet 3": an object's name as a player would say it.
std::string NameInWords(std::string_view objectName);
// Whether a label's text is a bare figure ("1", "120/300", "25%") that needs
// its label's name beside it to mean something.
bool IsBareFigure(std::string_view text);
// The name a bare figure reads with: its label's name in words, or, where
// that says nothing of the figure ("Name", "Num", "Value"), that of the
// first holder above it whose name does (not one named by a figure, as a
// list's row "3"). `upward`: the label's object name, then its holders'.
std::string FigureName(const std::vector<std::string_view>& upward);

}  // namespace front
