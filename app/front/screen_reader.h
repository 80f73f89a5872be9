#pragma once
// Builds the screen model from the live objects and turns the player's
// keys and clicks into the touch driver's taps, typing and the joystick.
// Each number taps the object it stood for in the last model read: when
// that object is gone or covered, the tap is refused, never sent elsewhere.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/front/screen_model.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_types.h"

namespace uikit {
class UIInput;
}

namespace front {

// Where the reader could not read a thing as the player sees it and put a
// stand-in in its place: a text key shown raw, an object's own name read as
// words, or a bare id where the device shows what it stands for.
struct Fallback {
  enum class Kind { RawKey, ObjectName, BareId };
  Kind kind = Kind::ObjectName;
  std::string window;  // the window it was read in
  std::string shown;   // what the reader shows
  std::string object;  // the object it was read from, as a path
  friend bool operator==(const Fallback&, const Fallback&) = default;
};
const char* KindName(Fallback::Kind kind);

// What the trainer is doing, as a player would say it ("fishing"); empty
// while he stands or walks.
std::string TrainerDoing(QVSceneDataMgr::PlayerState state);

// The title the map's HUD reads under: where the trainer is, by the area's
// name in the tables (its id when the tables lack it; "Map" before any map).
std::string HudTitle();

class ScreenReader {
 public:
  static constexpr int kMapRows = 13, kMapColumns = 61;  // around the trainer
  static constexpr size_t kBattleLines = 40;

  ScreenReader();
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  // What the screen shows now; `server` names the server in the status line.
  ScreenModel Read(const std::string& server);
  // The stand-ins of the last read, in reading order.
  const std::vector<Fallback>& fallbacks() const { return fallbacks_; }
  // The player now sees the model last read: its numbers and map cells tap
  // what they stood for in it.
  void Seen();

  // The object the number stood for in the model last seen, or null.
  engine::GameObject* Numbered(int number) const;
  // What each number stands for in the model last seen. A player who began
  // typing a number against one screen means what it stood for there, even
  // when the screen has changed under him before his Enter.
  using Numbering = std::vector<engine::Handle<engine::GameObject>>;
  const Numbering& numbering() const { return numbered_; }
  // A tap on the numbered tappable of the last model read; false with the
  // reason in `why` (when given) when it cannot be made.
  bool TapNumber(int number, std::string* why);
  // The same against `asSeen`, an earlier numbering: what the number stood
  // for there is tapped, or the tap is refused when that is gone or covered.
  bool TapNumber(int number, const Numbering& asSeen, std::string* why);
  // A tap the player typed or clicked against `asSeen`. Just after a window
  // closed by itself (a count-down, a notice's time) a number whose button
  // went with it is refused once, though something else has taken its
  // number or place since: the player aimed at the window, not at what lay
  // under it. A second tap goes through.
  bool TapTyped(int number, const Numbering& asSeen, std::string* why);
  static constexpr double kJustClosedSeconds = 1.0;  // of real time
  // A tap on the map's cell of the last model read, where the map's touch
  // catcher takes it.
  bool TapMapCell(int row, int column, std::string* why);
  // Typing into the focused field (the last field tapped).
  bool HasFocus() const;
  void Type(std::string_view text);
  void Backspace();
  void Unfocus();
  // Drags the first list of the window on top that holds more rows than it
  // shows by most of its clip: `forward` brings the rows after into view,
  // else those before; false with the reason when no list scrolls.
  bool ScrollList(bool forward, std::string* why);
  // The joystick held towards (x right, y up), or let go.
  void HoldJoystick(float x, float y);
  void ReleaseJoystick();
  // A key's press: the stick held for a fixed stretch of game time (a
  // repeat of the key renews it), so a press walks as far at any clock
  // speed; a later read lets it go.
  void PressJoystick(float x, float y);

 private:
  // `top`: the window on top, whose buttons count as reached near their
  // edges too (a cover around its panel); under it only what a tap at the
  // centre reaches is listed, as before.
  Window ReadWindow(engine::GameObject* camera, bool top);
  MapView ReadMap();

  void Note(Fallback::Kind kind, const std::string& window, const std::string& shown, const engine::GameObject* from);
  // Notes the raw text keys a text shows.
  void CheckKeys(const std::string& window, const std::string& text, const engine::GameObject* from);

  std::vector<Fallback> fallbacks_;
  std::vector<engine::Handle<engine::GameObject>> numbered_, reading_;
  engine::Handle<engine::GameObject> focused_;
  engine::Handle<engine::GameObject> topRoot_;  // what the window on top was read from
  std::deque<std::string> lines_;
  std::string toast_;
  double toastSeen_ = 0;
  std::vector<std::string> noticeLines_;  // the rising notices' lines of the burst on top
  std::vector<engine::Handle<engine::GameObject>> noticeTips_;  // the notices those lines were read from
  std::vector<std::pair<std::string, const engine::GameObject*>> topNotices_;  // the top window's lines by notice
  double noticeSeen_ = 0;
  engine::Vector3 mapCentre_, readCentre_;
  bool mapShown_ = false, mapRead_ = false;
  bool holding_ = false;
  engine::Handle<engine::GameObject> heldStick_;  // the stick the touch went down on
  uikit::Vector2 holdPoint_;
  double pressEnds_ = -1;  // the game time a press lets the stick go; -1 none
  // The numbering seen before buttons went from the screen with no input of
  // the player's, and the real time they were found gone; -1 none.
  Numbering beforeClosing_;
  double closedAt_ = -1;
  bool acted_ = false;  // the player did something since the last model seen
};

}  // namespace front
