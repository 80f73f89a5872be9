// The terminal front end: the client's own windows, map and battles drawn in
// a terminal, played with keys and the mouse.
//
//   qv_play [--data DIR] [--server URL [--channel-key KEY]] [--speed X] [--small-package]
//
//   --data DIR     the data folder (default ./qv-play-data): settings, the
//                  unpacked package and the client's log, qv_play.log
//   --server URL   play against a standalone qv_dev_server at URL (as it
//                  prints it); without it the dev server runs in this process
//   --channel-key KEY  the key the stand-in channel signs its notices of paid
//                  orders to that server with (the server's own --channel-key;
//                  both have the same dev default)
//   --speed X      game speed to start with (+ and - change it while playing)
//   --small-package  a small-package build: the channel's platform data says
//                  so, and after login the client offers the server's extra
//                  resources for download
//
// Frames follow the wall clock: each turn of the loop runs the virtual time
// that passed on the wall, times the speed, then reads the keys; the screen
// is drawn again only when what it shows changed.

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/front/screen_reader.h"
#include "app/front/text_view.h"
#include "app/screen/client_boot.h"
#include "client/startup/qv_client_startup.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/settings/log_level.h"
#include "testkit/dev_server.h"
#include "testkit/dev_server_options.h"
#include "testkit/dev_small_package.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrameMs = 33;                 // the longest wait for a key
constexpr double kLongestStep = 0.25;        // wall seconds run at most in one turn
// Game seconds run at most in one turn: a slow machine or a high speed slows
// the game rather than running long between two looks at the keys.
constexpr double kLongestGameStep = 0.25;

// The client's log, in a file of the data folder (never over the screen).
class LogFile {
 public:
  explicit LogFile(const std::filesystem::path& path) : out_(path, std::ios::app) {
    engine::Debug::SetSink([this](engine::LogLevel level, std::string_view text) {
      std::lock_guard lock(mutex_);
      out_ << (level == engine::LogLevel::Error     ? "error: "
               : level == engine::LogLevel::Warning ? "warning: "
               : level == engine::LogLevel::Trace   ? "trace: "
                                                    : "")
           << text << '\n';
      out_.flush();
    });
    // What writes to standard error on its own goes to the file too.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd >= 0) {
      ::dup2(fd, STDERR_FILENO);
      ::close(fd);
    }
  }
  ~LogFile() { engine::Debug::SetSink(nullptr); }
  void Say(const std::string& line) { engine::Debug::Log("[play] " + line); }

 private:
  std::mutex mutex_;
  std::ofstream out_;
};

class Curses {
 public:
  Curses() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    set_escdelay(25);
    mousemask(BUTTON1_CLICKED | BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
    mouseinterval(0);
    timeout(kFrameMs);
  }
  ~Curses() { endwin(); }

  void Draw(const front::Drawn& d) {
    erase();
    for (size_t i = 0; i < d.lines.size(); ++i) {
      attr_t attr = A_NORMAL;
      switch (d.lines[i].style) {
        case front::Style::Status: attr = A_REVERSE; break;
        case front::Style::Title: case front::Style::Toast: attr = A_BOLD; break;
        case front::Style::Dim: attr = A_DIM; break;
        case front::Style::Highlight: attr = A_STANDOUT; break;
        case front::Style::Plain: break;
      }
      attrset(attr);
      mvaddstr(static_cast<int>(i), 0, d.lines[i].text.c_str());
    }
    attrset(A_NORMAL);
    refresh();
  }
};

std::string Utf8(wint_t c) {
  std::string out;
  if (c < 0x80) out += static_cast<char>(c);
  else if (c < 0x800) out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
  else if (c < 0x10000)
    out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  else
    out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  return out;
}

// The player at the keyboard and mouse.
class Player {
 public:
  Player(front::ScreenReader& reader, float speed) : reader_(reader) { view_.speed = speed; }

  bool quit() const { return quit_; }
  float speed() const { return view_.speed; }
  const front::ViewState& view() const { return view_; }
  void Saw(const front::ScreenModel& model, const front::Drawn& drawn) {
    model_ = model;
    drawn_ = drawn;
  }

  // One key or mouse event.
  void Key(int kind, wint_t c) {
    if (asking_) {
      asking_ = false;
      quit_ = kind == OK && (c == 'y' || c == 'Y');
      view_.prompt.clear();
      return;
    }
    view_.prompt.clear();  // a refusal shows until the next key
    if (kind == KEY_CODE_YES && c == KEY_MOUSE) return Mouse();
    if (kind == KEY_CODE_YES && c == KEY_RESIZE) return;
    if (reader_.HasFocus()) return Typing(kind, c);
    if (kind == KEY_CODE_YES) {
      switch (c) {
        case KEY_UP: return Walk(0, 1);
        case KEY_DOWN: return Walk(0, -1);
        case KEY_LEFT: return Walk(-1, 0);
        case KEY_RIGHT: return Walk(1, 0);
        case KEY_NPAGE: view_.scroll = std::min(view_.scroll + 10, drawn_.scrollMax); return;
        case KEY_PPAGE: view_.scroll = std::max(view_.scroll - 10, 0); return;
        case KEY_BTAB: return Move(-1);
        case KEY_ENTER: return Enter();
        default: return;
      }
    }
    if (c >= '0' && c <= '9') {
      // The number means what it stands for on the screen its first key was typed at.
      if (view_.number.empty()) aimed_ = reader_.numbering();
      if (view_.number.size() < 4) view_.number += static_cast<char>(c);
    } else if (c == '\r' || c == '\n') {
      Enter();
    } else if (c == 27) {
      view_.number.clear();
      view_.highlighted = 0;
      aimed_.clear();
    } else if (c == '\t') {
      Move(1);
    } else if (c == 'w' || c == 'W') {
      Walk(0, 1);
    } else if (c == 's' || c == 'S') {
      Walk(0, -1);
    } else if (c == 'a' || c == 'A') {
      Walk(-1, 0);
    } else if (c == 'd' || c == 'D') {
      Walk(1, 0);
    } else if (c == '+' || c == '=') {
      view_.speed = std::min(view_.speed * 2, 16.0f);
    } else if (c == '-') {
      view_.speed = std::max(view_.speed / 2, 0.25f);
    } else if (c == ']' || c == '[') {
      std::string why;
      if (!reader_.ScrollList(c == ']', &why)) Refuse(why);
    } else if (c == 'q' || c == 'Q') {
      asking_ = true;
      view_.prompt = "Quit? y/n";
    }
  }

 private:
  void Refuse(const std::string& why) { view_.prompt = why; }
  void Tap(int number) {
    std::string why;
    if (!reader_.TapTyped(number, reader_.numbering(), &why)) Refuse(why);
  }
  // A typed number: what it stood for when its first key was typed, not what
  // took its number since (a window closing by itself between the keys and
  // the Enter renumbers the screen). The highlight is drawn on the screen as
  // it is now, so Tab+Enter taps what is highlighted now.
  void TapAimed(int number) {
    std::string why;
    if (!reader_.TapTyped(number, aimed_, &why)) Refuse(why);
    aimed_.clear();
  }
  void Enter() {
    if (!view_.number.empty()) {
      const int n = std::stoi(view_.number);
      view_.number.clear();
      TapAimed(n);
    } else if (view_.highlighted > 0) {
      Tap(view_.highlighted);
    }
  }
  void Move(int step) {
    const int count = model_.top ? static_cast<int>(model_.top->tappables.size()) : 0;
    if (count == 0) return;
    view_.highlighted = ((view_.highlighted - 1 + step) % count + count) % count + 1;
  }
  void Walk(float x, float y) { reader_.PressJoystick(x, y); }
  void Typing(int kind, wint_t c) {
    if (kind == KEY_CODE_YES) {
      if (c == KEY_BACKSPACE) reader_.Backspace();
      else if (c == KEY_ENTER) reader_.Unfocus();
      return;
    }
    if (c == 127 || c == 8) reader_.Backspace();
    else if (c == '\r' || c == '\n' || c == 27) reader_.Unfocus();
    else if (c == '\t') {
      reader_.Unfocus();
      Move(1);
    } else if (c >= 32) reader_.Type(Utf8(c));
  }
  void Mouse() {
    MEVENT e;
    if (getmouse(&e) != OK || !(e.bstate & (BUTTON1_CLICKED | BUTTON1_PRESSED))) return;
    for (const front::Span& s : drawn_.spans)
      if (e.y == s.row && e.x >= s.col && e.x < s.col + s.width) return Tap(s.number);
    if (drawn_.mapRow >= 0) {
      std::string why;
      if (!reader_.TapMapCell(e.y - drawn_.mapRow, e.x - drawn_.mapCol, &why)) Refuse(why);
    }
  }

  front::ScreenReader& reader_;
  front::ViewState view_;
  front::ScreenModel model_;
  front::Drawn drawn_;
  front::ScreenReader::Numbering aimed_;  // the numbering the pending number was typed against
  bool asking_ = false;
  bool quit_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (!engine::TakeLogFlags(argc, argv).ok) return 2;
  std::filesystem::path data = "qv-play-data";
  std::string server;
  float speed = 1;
  bool smallPackage = false;
  std::optional<int32_t> clockAt;
  std::string channelKey{sdk::kDevChannelKey};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--data" && i + 1 < argc) data = argv[++i];
    else if (arg == "--server" && i + 1 < argc) server = argv[++i];
    else if (arg == "--speed" && i + 1 < argc) speed = std::clamp(std::strtof(argv[++i], nullptr), 0.25f, 16.0f);
    else if (arg == "--small-package") smallPackage = true;
    else if (arg == "--channel-key" && i + 1 < argc) channelKey = argv[++i];
    else if (arg == "--clock" && i + 1 < argc && (clockAt = testkit::ReadTimeOfDay(argv[i + 1]))) ++i;
    else {
      std::fprintf(stderr, "usage: %s [--data DIR] [--server URL [--channel-key KEY]] [--speed X] [--small-package] [--clock HH:MM] %s\n", argv[0],
                   engine::kLogFlagsUsage);
      return 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  if (ec) {
    std::fprintf(stderr, "qv_play: cannot create %s: %s\n", data.c_str(), ec.message().c_str());
    return 1;
  }
  LogFile log(data / "qv_play.log");
  const boot::Say say = [&log](const std::string& line) { log.Say(line); };
  if (!boot::OpenDataFolder(data, false, say)) return 1;

  std::unique_ptr<testkit::DevServer> dev;
  if (server.empty()) {
    dev = std::make_unique<testkit::DevServer>();
    dev->RunClockOnRealTime();
    if (clockAt) boot::SetPlayClock(*clockAt);
    if (!boot::StartDevServer(*dev, say)) return 1;
    server = dev->http().Url("");
  } else {
    while (!server.empty() && server.back() == '/') server.pop_back();
    boot::PointAtServer(server, server + "/game");
    boot::TellPaymentsTo(server, channelKey);
    say("playing against " + server);
  }
  int rc = 0;
  if (!boot::BuildPackage(data, say)) {
    rc = 1;
  } else {
    boot::FreshProcess(data, false, say);
    if (smallPackage) {
      testkit::UseSmallPackageChannel(server);
      say("a small-package build: extra resources come from " + server);
    }
    if (!boot::BringUp(say)) rc = 1;
  }
  if (rc == 0) {
    front::ScreenReader reader;
    Curses curses;
    Player player(reader, speed);
    front::ScreenModel shown;
    front::ViewState viewShown;
    bool first = true;
    std::uint64_t framesSeen = 0;
    int rows = 0, cols = 0;
    auto last = Clock::now();
    // The player's q, or the game's own way out (a Quit button) as the
    // device's app would end.
    while (!player.quit() && !engine::Application::isQuitting()) {
      // Keys first: the wait for one paces an idle loop.
      bool input = false;
      wint_t c = 0;
      for (int kind = get_wch(&c); kind != ERR; kind = get_wch(&c)) {
        input = true;
        player.Key(kind, c);
        timeout(0);
      }
      timeout(kFrameMs);
      const auto now = Clock::now();
      const double wall = std::min(std::chrono::duration<double>(now - last).count(), kLongestStep);
      last = now;
      if (wall > 0) engine::Engine::RunFor(std::min(wall * player.speed(), kLongestGameStep));

      const std::uint64_t frames = engine::Engine::Counters().frames;
      int h = 0, w = 0;
      getmaxyx(stdscr, h, w);
      const bool resized = h != rows || w != cols;
      if (!first && !input && !resized && frames == framesSeen) continue;
      framesSeen = frames;
      front::ScreenModel model = reader.Read(server);
      if (!first && !resized && model == shown && player.view() == viewShown) continue;
      first = false;
      rows = h;
      cols = w;
      const front::Drawn drawn = front::Render(model, player.view(), w, h);
      curses.Draw(drawn);
      reader.Seen();
      player.Saw(model, drawn);
      shown = std::move(model);
      viewShown = player.view();
    }
  }
  if (engine::Application::isQuitting()) say("the game quit");
  engine::Application::Quit();
  engine::Engine::Reset();  // stops the HTTP workers before the dev server goes
  QVClientStartup::Uninstall();
  return rc;
}
