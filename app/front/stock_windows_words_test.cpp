// Every window the stock trainers open from their city reads in words: the
// whole client starts as on a phone against the dev server in this process,
// each trainer logs in through the login window as a player does (the new
// player once his opening is behind him), and every button the terminal
// front end lists on the city screen (its fold lists too) and every go-to
// route is taken in turn, then each button of what opens, in each of its
// tabs, three windows deep: a bag's items and their use, a creature's tabs,
// runes and the ways to get them, the settings, the exchange's pages, the
// friends, guild, arena and ring rooms. What opens is read by the front
// end's reader, which reports each text key shown raw, each object name it
// read in place of words and each bare id where the device shows what the
// id stands for; none may be left.
#include "app/front/screen_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/screen/client_boot.h"
#include "app/screen/screen_reading.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/city/qv_city_main_screen.h"
#include "client/config/creature_rules.h"
#include "client/core/qv_server_time.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/startup/process_reset_test_support.h"
#include "client/startup/qv_client_startup.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_ui_data_goto.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_shown.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/world/qv_hunt_panel.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_controls.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_game_state.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_server.h"
#include "testkit/dev_stock_accounts.h"

namespace front {
namespace {

using QVNetworkProtocol::HttpMgr;

class StockWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    startup_test::ResetClientProcess();
    data_ = std::filesystem::path(testing::TempDir()) / ("qv-stock-windows-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data_);
    ASSERT_TRUE(boot::OpenDataFolder(data_, true, quiet_));
    dev_ = std::make_unique<testkit::DevServer>();
    ASSERT_TRUE(boot::StartDevServer(*dev_, quiet_));
    ASSERT_TRUE(boot::BuildPackage(data_, quiet_));
  }
  void TearDown() override {
    reader_.reset();
    engine::Application::Quit();
    startup_test::ResetClientProcess();
    dev_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  // A fresh start of the client on the phone, at the login scene.
  void Start() {
    reader_.reset();
    boot::FreshProcess(data_, false, quiet_);
    ASSERT_TRUE(boot::BringUp(quiet_));
    reader_ = std::make_unique<ScreenReader>();
  }

  // The replies of what a tap sent are in, and what they open has opened.
  static void Settle() {
    engine::Engine::RunFor(0.5);
    engine::Engine::RunUntil([] { return !HttpMgr::m_self || HttpMgr::m_self->PendingCount() == 0; }, 5);
    engine::Engine::RunFor(0.5);
  }

  // Reads the screen as the player sees it, keeping what the reader had to
  // stand in for, by where it was seen.
  ScreenModel Look(const std::string& where) {
    ScreenModel model = reader_->Read("dev");
    reader_->Seen();
    for (const Fallback& f : reader_->fallbacks()) {
      // Each object once: a count down's figure changes from look to look.
      found_.emplace(std::string(KindName(f.kind)) + " | " + f.object,
                     std::string(KindName(f.kind)) + " \"" + f.shown + "\" in " + f.window + ", after " + where + " (" + f.object + ")");
    }
    return model;
  }

  // Every tappable of the screen, topmost window first.
  static std::vector<Tappable> TappablesOf(const ScreenModel& model) {
    std::vector<Tappable> out;
    if (model.top) out = model.top->tappables;
    for (const Window& w : model.behind) out.insert(out.end(), w.tappables.begin(), w.tappables.end());
    return out;
  }

  // Taps the first tappable whose text begins with `text` on the screen now.
  bool TapText(const std::string& text, const std::string& where) {
    for (const Tappable& t : TappablesOf(Look(where)))
      if (t.text.rfind(text, 0) == 0) {
        std::string why;
        return reader_->TapNumber(t.number, &why);
      }
    return false;
  }

  // Waits (on the virtual clock) for a tappable beginning with `text`, then taps it.
  bool TapWhenShown(const std::string& text, const std::string& where, double seconds = 20) {
    const bool shown = engine::Engine::RunUntil(
        [&] {
          for (const Tappable& t : TappablesOf(reader_->Read("dev")))
            if (t.text.rfind(text, 0) == 0) return true;
          return false;
        },
        seconds);
    return shown && TapText(text, where);
  }

  // The login window as a player fills it, the agreements and the notice
  // passed, the server started: the trainer stands in his city.
  // `beforeStart`: what the player looks at on the login window before he starts.
  void LogIn(const testkit::DevAccount& trainer, const std::function<void()>& beforeStart = {}) {
    // The field keeps the account last played: cleared first, as a player clears it.
    auto fill = [this](const std::string& text) {
      for (int i = 0; i < 64; ++i) reader_->Backspace();
      reader_->Type(text);
    };
    ASSERT_TRUE(TapWhenShown("Account:", "the login window"));
    fill(trainer.account);
    ASSERT_TRUE(TapText("Password:", "the login window"));
    fill(trainer.password);
    reader_->Unfocus();
    ASSERT_TRUE(TapText("Log in", "the login window"));
    // The agreements (once a device) and the notice, then the server's start.
    bool started = false;
    std::string shown;
    for (int step = 0; step < 10 && !started; ++step) {
      Settle();
      const ScreenModel model = Look("the login");
      if (!model.top) continue;
      shown = model.top->name + ":";
      for (const std::string& t : model.top->texts) shown += " \"" + t + "\"";
      for (const Tappable& t : model.top->tappables) shown += " [" + t.text + "]";
      for (const char* next : {"Agree", "Close", "Start"})
        if (std::any_of(model.top->tappables.begin(), model.top->tappables.end(),
                        [next](const Tappable& t) { return t.text.rfind(next, 0) == 0; })) {
          if (std::string_view(next) == "Start" && beforeStart) {
            beforeStart();
            if (HasFatalFailure()) return;
          }
          ASSERT_TRUE(TapText(next, "the login"));
          started = std::string_view(next) == "Start";
          break;
        }
    }
    ASSERT_TRUE(started) << "the login leads to no start; the screen: " << shown << " toast: " << reader_->Read("dev").toast;
    ASSERT_TRUE(engine::Engine::RunUntil([] { return QVCityMainScreen::Get() != nullptr; }, 30)) << "no city";
    Settle();
    Settle();
  }

  // The trainer logged in as a player logs in, in his city, its greetings closed.
  void InHisCity(const testkit::DevAccount& trainer) {
    Start();
    if (HasFatalFailure()) return;
    LogIn(trainer);
    if (HasFatalFailure()) return;
    CloseGreetings();
  }

  // The windows that greet him in his city, closed as a player closes them.
  void CloseGreetings() {
    for (int i = 0; i < 5; ++i) {
      const ScreenModel model = Look("the city's greetings");
      if (!model.top || model.top->name == HudTitle() || !TapText("Close", "the city's greetings")) break;
      Settle();
    }
  }

  // Closes what a tap opened as a player would, with its close or back
  // button; what has none leaves through the window stack or is hidden.
  void CloseShown(const std::vector<engine::GameObject*>& shown, int stackBefore) {
    const std::vector<engine::Handle<engine::GameObject>> roots(shown.begin(), shown.end());
    for (int round = 0; round < 3; ++round)
      for (const auto& root : roots)
        if (engine::GameObject* go = root.Get(); go && go->activeInHierarchy() && uikit::PressCloseButton(go)) Settle();
    QVUIWindowMgr* stack = QVUIWindowMgr::SharedInstance();
    while (stack && stack->GetStackSize() > stackBefore && stack->GetTop()) QVUIWindowMgr::CloseWindow(stack->GetTop()->WndID());
    // A popup with no way out is hidden; a look the tap changed inside its
    // window (a row's chosen look, a mark) is the window's and stays.
    for (const auto& root : roots)
      if (engine::GameObject* go = root.Get(); go && go->activeInHierarchy() && (!go->parent() || go->GetComponent<uikit::UIPanel>()))
        go->SetActive(false);
    Settle();
  }

  // The player's act, what it opened read, each of its tabs in turn too,
  // then each of its buttons `depth` windows deep, then closed again.
  void Visit(const std::string& what, const std::function<bool()>& act, int depth) {
    if (left_) return;
    const auto before = QVShownObjects();
    QVUIWindowMgr* stack = QVUIWindowMgr::SharedInstance();
    const int stackBefore = stack ? stack->GetStackSize() : 0;
    // What was there to tap already belongs to the windows under what opens.
    std::set<std::string> there;
    const ScreenModel under = reader_->Read("dev");
    for (const Tappable& t : TappablesOf(under)) there.insert(Stateless(t.text));
    if (!act()) return;
    Settle();
    // The power change a step before brings shows over what this tap opens until it fades.
    engine::Engine::RunUntil([] {
      const QVCombatPowerUpdateWindow* power = QVCombatPowerUpdateWindow::m_self;
      return !power || !power->gameObject()->activeInHierarchy();
    }, 10);
    if (!InCity()) {
      // A tap that took the trainer out of the city: the tour starts him
      // again from the login and goes on where it was.
      left_ = true;
      if (std::getenv("QV_TOUR_TRACE")) std::fprintf(stderr, "tour: left the city: %s\n", what.c_str());
      for (size_t i = 0; i + 1 < path_.size(); ++i) tried_.erase(path_[i]);
      return;
    }
    const ScreenModel opened = Look(what);
    // QV_TOUR_TRACE=1: each step of the tour on stderr.
    if (std::getenv("QV_TOUR_TRACE")) {
      std::string shown;
      if (opened.top) {
        shown = " | " + opened.top->name + ":";
        for (const std::string& t : opened.top->texts) shown += " \"" + t + "\"";
        for (const Tappable& t : opened.top->tappables) shown += " [" + t.text + "]";
      }
      std::fprintf(stderr, "tour: %s%s\n", what.c_str(), shown.c_str());
    }
    // Its buttons, then each of its tabs in turn and what that tab shows:
    // a tab's buttons are tapped while it is shown.
    std::vector<std::string> tabs;
    if (opened.top)
      for (const Tappable& t : opened.top->tappables)
        if (engine::GameObject* tab = reader_->Numbered(t.number); tab && IsTab(tab) && !there.count(Stateless(t.text)))
          tabs.push_back(Stateless(t.text));
    // A tap that leaves its window on top (a row chosen, a page of it shown)
    // goes no window deeper: what it brings up is explored as deep as the window.
    if (opened.top && under.top && opened.top->name == under.top->name) depth = std::min(depth + 1, kDepth);
    if (depth > 0) Explore(what, depth, there);
    for (const std::string& tab : tabs) {
      if (left_) return;
      if (!TapTab(tab, what)) continue;
      Settle();
      const std::string shown = what + ", tab \"" + tab + "\"";
      Look(shown);
      if (depth > 0) Explore(shown, depth, there);
    }
    if (left_) return;
    CloseShown(uikit::NewlyShown(before), stackBefore);
  }
  // The trainer stands in his city, in no battle.
  bool InCity() const {
    return QVCityMainScreen::Get() && !QVBattleScreen::Root() && QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == cityArea_;
  }

  // Taps each button of the window on top in turn, once a window and
  // wording, reading what each opens (a cell's details, a window from this
  // one: a creature's runes, the ways to get an item), `depth` windows deep.
  // A button that closes, leaves the city, fights or ends the session is
  // left alone: the tour reads the windows, it does not play the game.
  void Explore(const std::string& what, int depth, const std::set<std::string>& there) {
    for (int taps = 0; taps < 60 && !left_; ++taps) {
      const ScreenModel now = Look(what);
      if (!now.top) return;
      std::optional<Tappable> next;
      for (const Tappable& t : now.top->tappables) {
        const engine::GameObject* go = reader_->Numbered(t.number);
        if (!go || t.input || IsTab(go) || Leaves(t.text) || there.count(Stateless(t.text))) continue;
        if (tried_.insert(now.top->name + " | " + Digitless(t.text)).second) {
          next = t;
          break;
        }
      }
      if (!next) return;
      path_.push_back(now.top->name + " | " + Digitless(next->text));
      Visit(what + ", then \"" + next->text + "\"", [&] {
        std::string why;
        return reader_->TapNumber(next->number, &why);
      }, depth - 1);
      path_.pop_back();
    }
  }
  // A switch's words without what it stands at.
  static std::string Stateless(std::string text) {
    for (const char* state : {" (on)", " (off)"})
      if (text.ends_with(state)) text.resize(text.size() - std::strlen(state));
    return text;
  }
  // Taps the tab of the window on top that reads `tab`.
  bool TapTab(const std::string& tab, const std::string& where) {
    const ScreenModel now = Look(where);
    if (now.top)
      for (const Tappable& t : now.top->tappables)
        if (engine::GameObject* go = reader_->Numbered(t.number); go && IsTab(go) && Stateless(t.text) == tab) {
          std::string why;
          return reader_->TapNumber(t.number, &why);
        }
    return false;
  }
  static std::string Digitless(std::string text) {
    std::erase_if(text, [](unsigned char c) { return std::isdigit(c); });
    return text;
  }
  // Words of a button that closes its window, leaves the city, fights,
  // pays real money or ends the session.
  static bool Leaves(const std::string& text) {
    static const char* const kWords[] = {"Close", "Back", "Cancel", "X", "Log out", "Switch", "Exit", "Quit",
                                         "Adventure", "Challenge", "Fight", "Battle", "Start", "Match", "Go",
                                         "Enter the hunt", "Champion Road", "Recharge", "Buy crystals", "Pay"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) {
      const size_t n = std::strlen(w);
      return text.compare(0, n, w) == 0 && (text.size() == n || !std::isalpha(static_cast<unsigned char>(text[n])));
    });
  }
  // A tab of a window: a switch, or a button in the window's row of tabs.
  static bool IsTab(const engine::GameObject* go) {
    if (go->GetComponent<uikit::UIToggle>()) return true;
    for (const engine::GameObject* g = go->parent(); g; g = g->parent())
      if (g->name() == "Tabs") return true;
    return false;
  }

  // The trainer in his city: the greetings, every button the front end
  // lists there (and those a tap brings into view, the fold lists), every
  // go-to route, each window read with its tabs.
  void Tour(const testkit::DevAccount& trainer) {
    tried_.clear();
    for (int round = 0; round < 20; ++round) {
      if (round > 0) {
        Start();
        if (HasFatalFailure()) return;
      }
      left_ = false;
      TourOnce(trainer);
      if (HasFatalFailure()) return;
      if (!left_) {
        EXPECT_GT(std::count_if(tried_.begin(), tried_.end(), [](const std::string& t) { return t.rfind("City | ", 0) == 0; }), 10)
            << "the city lists few buttons";
        return;
      }
    }
    ADD_FAILURE() << trainer.account << ": the tour keeps leaving the city";
  }
  void TourOnce(const testkit::DevAccount& trainer) {
    LogIn(trainer);
    if (HasFatalFailure()) return;
    cityArea_ = QVSceneMgr::Instance->areaId();
    const std::string who = trainer.account + ": ";
    for (int i = 0; i < 5; ++i) {
      const ScreenModel model = Look(who + "the city's greetings");
      if (!model.top || model.top->name == HudTitle() || !TapText("Close", who + "the city's greetings")) break;
      Settle();
    }
    for (bool more = true; more && !left_;) {
      more = false;
      for (const Tappable& t : TappablesOf(Look(who + "the city"))) {
        // A count down on a button changes as the round goes on.
        if (!tried_.insert("City | " + Digitless(t.text)).second) continue;
        more = true;
        path_ = {"City | " + Digitless(t.text)};
        Visit(who + "the city's \"" + t.text + "\"", [&] { return TapText(t.text, who + "the city"); }, kDepth);
        path_.clear();
        break;
      }
    }
    for (int id : QVGoToIds())
      if (tried_.insert("go-to " + std::to_string(id)).second && !left_) {
        path_ = {"go-to " + std::to_string(id)};
        Visit(who + "go-to " + std::to_string(id), [id] {
          QVUIDataMgr::Instance()->OpenUI(id);
          return true;
        }, kDepth);
        path_.clear();
      }
  }

  const boot::Say quiet_ = [](const std::string&) {};
  std::filesystem::path data_;
  std::unique_ptr<testkit::DevServer> dev_;
  std::unique_ptr<ScreenReader> reader_;
  // How many windows deep the tour goes from one the city opens.
  static constexpr int kDepth = 3;
  // The buttons tapped so far, by window and wording.
  std::set<std::string> tried_;
  // The city's area; whether a tap has taken the trainer out of it.
  std::int32_t cityArea_ = 0;
  bool left_ = false;
  // The buttons tapped on the way to the window read now.
  std::vector<std::string> path_;
  // By kind and object: the stand-in, where it was first seen.
  std::map<std::string, std::string> found_;
};

// The dev server's trainers, each toured in a test of his own: those who
// have a city, and the new player once his opening is behind him.
constexpr const char* kTouredTrainers[] = {"brannoch", "idrel", "morwick", "quenra", "tavik", "ysolde"};

TEST_F(StockWindowsTest, TheTourTakesEveryStockTrainer) {
  const std::vector<std::string> names = dev_->AccountNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), std::set<std::string>(std::begin(kTouredTrainers), std::end(kTouredTrainers)));
}

class StockTourTest : public StockWindowsTest, public testing::WithParamInterface<const char*> {
 protected:
  // A new player as his opening leaves him: his trainer made, his starter
  // chosen, his first battle fought; he stands in his city.
  void AfterTheOpening(const std::string& account) {
    testkit::DevAccount a = *dev_->Account(account);
    if (!a.playerName.empty()) return;
    a.playerName = "Tavik";
    a.world.modelName = "VX_Hero_Male_001";
    a.userState = 0;
    a.starters = {1001};
    a.game.creatures = {testkit::DevStarterCard(1001)};
    dev_->AddAccount(std::move(a));
  }
};

TEST_P(StockTourTest, EveryWindowOpenedFromTheCityReadsInWords) {
  AfterTheOpening(GetParam());
  const std::optional<testkit::DevAccount> trainer = dev_->Account(GetParam());
  ASSERT_TRUE(trainer && !trainer->playerName.empty()) << GetParam() << " has no city";
  Start();
  if (HasFatalFailure()) return;
  Tour(*trainer);
  if (HasFatalFailure()) return;
  std::string standIns;
  for (const auto& [key, what] : found_) standIns += "\n  " + what;
  EXPECT_TRUE(standIns.empty()) << "stand-ins:" << standIns;
}

INSTANTIATE_TEST_SUITE_P(EachTrainer, StockTourTest, testing::ValuesIn(kTouredTrainers),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The long-time trainer walks to the hunt steward from the map's list of
// people, reads the hunt's window there and enters the hunting grounds;
// every window the grounds' HUD opens (what lures find, the lures he
// holds, the contracts' compounding, the creature centre, the shop) reads
// in words, as the city's do. The lures themselves are used by no tap: the
// tour reads the windows, it does not hunt.
TEST_F(StockWindowsTest, EveryWindowOpenedInTheHuntingGroundsReadsInWords) {
  InHisCity(*dev_->Account(testkit::kLongTimeAccount));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TapText("Map", "the city"));
  Settle();
  ASSERT_TRUE(TapText("NPCs", "the map"));
  Settle();
  std::vector<int> goes;
  for (const Tappable& t : TappablesOf(Look("the map's people")))
    if (t.text.starts_with("Go (")) goes.push_back(t.number);
  ASSERT_GE(goes.size(), 6u);
  std::string why;
  ASSERT_TRUE(reader_->TapNumber(goes[5], &why)) << why;  // the hunt steward
  const auto top = [this] {
    const ScreenModel now = reader_->Read("dev");
    return now.top ? now.top->name : std::string();
  };
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return top() == "Hunting grounds"; }, 30)) << top();
  Settle();
  Look("the hunt steward's window");
  ASSERT_TRUE(TapText("Enter the hunt", "the hunt steward's window"));
  ASSERT_TRUE(TapWhenShown("What lures find", "the hunting grounds", 60));
  Settle();
  cityArea_ = QVSceneMgr::Instance->areaId();
  Look("the hunting grounds' \"What lures find\"");
  ASSERT_TRUE(TapText("Close", "the hunting grounds' \"What lures find\""));
  Settle();

  // A window closed back to the grounds reads no deeper into the HUD: the
  // city's buttons around the grounds' are the city tour's, and the
  // grounds' own are taken one by one below.
  for (const Tappable& t : TappablesOf(Look("the hunting grounds"))) tried_.insert(HudTitle() + " | " + Digitless(t.text));
  for (bool more = true; more && !left_;) {
    more = false;
    for (const Tappable& t : TappablesOf(Look("the hunting grounds"))) {
      // The grounds' own buttons; the city's HUD around them is the city tour's.
      const engine::GameObject* go = reader_->Numbered(t.number);
      if (!go || !go->GetComponentInParent<HuntPanel>() || t.text.starts_with("Leave") || t.text.starts_with("Catch") ||
          go->GetComponent<DetectItem>() || !tried_.insert("Hunt | " + Digitless(t.text)).second)
        continue;
      more = true;
      path_ = {"Hunt | " + Digitless(t.text)};
      Visit("the hunting grounds' \"" + t.text + "\"", [&] { return TapText(t.text, "the hunting grounds"); }, kDepth);
      path_.clear();
      break;
    }
  }
  EXPECT_FALSE(left_) << "a tap took him out of the hunting grounds";
  EXPECT_TRUE(tried_.contains("Hunt | Contracts")) << "the HUD lists no contracts' button";
  std::string standIns;
  for (const auto& [key, what] : found_) standIns += "\n  " + what;
  EXPECT_TRUE(standIns.empty()) << "stand-ins:" << standIns;
}

// The map as the front end draws it: walked north up to the vale's wall by
// the stick, the trainer is drawn beside the wall, not on its row.
TEST_F(StockWindowsTest, TheMapDrawsTheWallTheTrainerWalkedUpToBesideHim) {
  dev_->EditAccount("quenra", [](testkit::DevAccount& a) {
    a.world.sceneId = 110000001;  // the vale: its grass, then its north wall
    for (protocol::Card& c : a.game.creatures) c.hp = 0;  // a spent team meets nothing in the grass
  });
  Start();
  ASSERT_FALSE(HasFatalFailure());
  LogIn(*dev_->Account("quenra"));
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 5 && Look("the greetings").top && Look("the greetings").top->name != HudTitle(); ++i)
    if (!TapText("Close", "the greetings")) break;
  reader_->HoldJoystick(0, 1);
  engine::Engine::RunFor(4.0);
  reader_->ReleaseJoystick();
  Settle();
  const ScreenModel model = Look("the vale's wall");
  ASSERT_TRUE(model.map.has_value());
  const std::vector<std::string>& rows = model.map->rows;
  const size_t row = ScreenReader::kMapRows / 2, col = ScreenReader::kMapColumns / 2;
  std::string drawn;
  for (const std::string& r : rows) drawn += r + "\n";
  EXPECT_GT(model.map->z, 10.5f) << "walked up to the wall (its face at 11.5)\n" << drawn;
  EXPECT_EQ(rows[row][col], '@');
  EXPECT_EQ(rows[row - 1][col], '#') << drawn;
  EXPECT_NE(rows[row][col - 1], '#') << "he stands south of the wall, not in it\n" << drawn;
  EXPECT_NE(rows[row][col + 1], '#') << drawn;
}
}  // namespace
}  // namespace front

namespace front {
namespace {

// The long-time trainer's growth windows as the terminal reads them: each
// cost cell reads its item with what he holds against what the step needs,
// gold and crystals with their price, the figures of the tables' rules;
// the step taken costs him just that.
class GrowthPricesReadTest : public StockWindowsTest {
 protected:
  int32_t Held(int32_t itemId) const { return testkit::DevOwned(dev_->Account(testkit::kLongTimeAccount)->game, itemId); }
  protocol::Card Leader() const { return dev_->Account(testkit::kLongTimeAccount)->game.creatures.front(); }
  static std::string Name(int32_t itemId) {
    const auto* info = QVItemDataMgr::GetLocalItemInfo(itemId);
    return info ? uikit::StripMarkup(info->m_name) : std::to_string(itemId);
  }
  // What a cost cell of the price reads: "Star Shard 15/15", "Gold 4000".
  std::vector<std::string> Expected(const ConfigLookup::Cost& price) const {
    std::vector<std::string> out;
    for (const auto& [id, need] : price)
      out.push_back(id == ConfigLookup::kGoldItemId || id == ConfigLookup::kCrystalItemId
                        ? Name(id) + " " + std::to_string(need)
                        : Name(id) + " " + std::to_string(Held(id)) + "/" + std::to_string(need));
    return out;
  }
  // Taps the last tappable reading exactly `text` (a tab and its button may share words).
  bool TapLast(const std::string& text) {
    const ScreenModel model = Look(text);
    int number = 0;
    if (model.top)
      for (const Tappable& t : model.top->tappables)
        if (t.text == text) number = t.number;
    std::string why;
    return number > 0 && reader_->TapNumber(number, &why);
  }
  // The price shown on the tab, then the step taken: each item goes down by its figure.
  void ShownThenTaken(const std::string& tab, const std::string& button, const ConfigLookup::Cost& price) {
    SCOPED_TRACE(tab);
    ASSERT_FALSE(price.empty());
    ASSERT_TRUE(TapText(tab, tab));
    Settle();
    const ScreenModel model = Look(tab);
    ASSERT_TRUE(model.top);
    std::string texts;
    for (const std::string& t : model.top->texts) texts += "\n  " + t;
    for (const std::string& cell : Expected(price))
      EXPECT_NE(std::find(model.top->texts.begin(), model.top->texts.end(), cell), model.top->texts.end())
          << "\"" << cell << "\" is not shown; the window reads:" << texts;
    std::map<int32_t, int32_t> before;
    for (const auto& [id, need] : price) before[id] = Held(id);
    ASSERT_TRUE(TapLast(button));
    Settle();
    engine::Engine::RunFor(4.0);
    Settle();
    for (const auto& [id, need] : price) EXPECT_EQ(Held(id), before[id] - need) << Name(id);
  }
};

TEST_F(GrowthPricesReadTest, StarUpBreakThroughAndRerollReadThePriceTheyTake) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  LogIn(*dev_->Account(testkit::kLongTimeAccount));
  ASSERT_FALSE(HasFatalFailure());
  CloseGreetings();
  ASSERT_TRUE(TapText("Menu", "the city"));
  Settle();
  ASSERT_TRUE(TapText("Creatures", "the city"));
  Settle();
  const auto& table = QVCharacterDataMgr::SharedInstance()->Table();
  const protocol::Card leader = Leader();
  const auto* species = ConfigLookup::FindSpecies(table, leader.cardId);
  ASSERT_NE(species, nullptr);

  ConfigLookup::Cost star;
  if (const auto* items = ConfigLookup::StarStepItems(table, *species, leader.star))
    for (const auto& m : *items) star.emplace_back(m.m_itemId, m.m_amount);
  ShownThenTaken("Stars", "Raise star", star);

  ConfigLookup::Cost quality;
  if (const auto* row = ConfigLookup::QualityStepRow(table, *species, Leader().quality))
    for (const auto& m : row->m_itemList) quality.emplace_back(m.m_itemId, m.m_itemAmount);
  ShownThenTaken("Break through", "Break through (From Lv.40)", quality);  // met or not, the level it opens at

  const auto* reset = ConfigLookup::ResetRowOf(table, Leader());
  ASSERT_NE(reset, nullptr);
  ShownThenTaken("Reset", "Reroll", ConfigLookup::RerollCost(*reset, 0));
}

// His Blazefang's mega evolution page reads in words: each figure under
// what it is, the page's button its deed.
TEST_F(StockWindowsTest, TheMegaEvolutionPageReadsInWords) {
  InHisCity(*dev_->Account(testkit::kLongTimeAccount));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TapText("Menu", "the city"));
  Settle();
  ASSERT_TRUE(TapText("Creatures", "the city"));
  Settle();
  ASSERT_TRUE(TapText("Blazefang", "his creatures"));
  Settle();
  // The tabs by their whole words: "Mega Blazefang" is a creature's cell.
  for (const char* tab : {"Evolution", "Mega"}) {
    int number = 0;
    std::string shown;
    for (const Tappable& t : TappablesOf(Look(tab))) {
      if (t.text == tab && number == 0) number = t.number;
      shown += " [" + t.text + "]";
    }
    std::string why;
    ASSERT_TRUE(number > 0 && reader_->TapNumber(number, &why)) << "no \"" << tab << "\" to tap among" << shown << why;
    Settle();
  }
  const ScreenModel model = Look("the mega evolution page");
  ASSERT_TRUE(model.top);
  std::string texts;
  for (const std::string& t : model.top->texts) texts += "\n  " + t;
  EXPECT_EQ(model.top->name, "Mega evolution") << texts;
  // What the mega form asks, from its evolution row: the level, the quality
  // (the name as that quality shows it) and one star mark per star.
  for (const char* need : {"Level needed: 50", "Quality needed: Blazefang+1", "Stars needed: 11111", "Attack gain: +258"})
    EXPECT_NE(std::find(model.top->texts.begin(), model.top->texts.end(), need), model.top->texts.end())
        << "\"" << need << "\" is not shown; the page reads:" << texts;
  bool evolve = false;
  for (const Tappable& t : model.top->tappables) evolve = evolve || t.text == "Mega evolve";
  EXPECT_TRUE(evolve) << "no \"Mega evolve\" button; the page reads:" << texts;
  std::string standIns;
  for (const auto& [key, what] : found_) standIns += "\n  " + what;
  EXPECT_TRUE(standIns.empty()) << "stand-ins:" << standIns << "\nthe page reads:" << texts;
}

// The leaderboards read each board's own figure under its own name: the
// power board his team's power as the city shows it, the arena board his
// score, the level board his level.
TEST_F(StockWindowsTest, EachBoardNamesThePlayersOwnFigureAsWhatItIs) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  const testkit::DevAccount trainer = *dev_->Account(testkit::kLongTimeAccount);
  LogIn(trainer);
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 5; ++i) {
    const ScreenModel model = Look("the city's greetings");
    if (!model.top || model.top->name == HudTitle() || !TapText("Close", "the city's greetings")) break;
    Settle();
  }
  const std::string power = std::to_string(QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE));
  ASSERT_NE(power, "0");
  ASSERT_TRUE(TapText("Leaderboards", "the city"));
  Settle();
  auto ownRow = [&](const std::string& where) {
    for (const Tappable& t : TappablesOf(Look(where)))
      if (t.text.rfind("Ranking:", 0) == 0) return t.text;
    return std::string("no own row");
  };
  auto ends = [](const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  };
  const std::string onPower = ownRow("the power board");
  EXPECT_TRUE(ends(onPower, "Power: " + power)) << onPower;
  ASSERT_TRUE(TapText("Arena", "the leaderboards"));
  Settle();
  const std::string onArena = ownRow("the arena board");
  EXPECT_TRUE(ends(onArena, "Score: " + std::to_string(trainer.arena.score))) << onArena;
  ASSERT_TRUE(TapText("Level", "the leaderboards"));
  Settle();
  const std::string onLevel = ownRow("the level board");
  EXPECT_TRUE(ends(onLevel, "Level: " + std::to_string(trainer.level))) << onLevel;
}

}  // namespace
}  // namespace front

namespace front {
namespace {

// The champion road as the terminal reads it for the long-time trainer with
// a road team: the team screen's cells name their creatures, the road's
// keeper talks of the road, and the first stand calls him out in the road's
// own words.
TEST_F(StockWindowsTest, OnTheChampionRoadTheCellsNameTheirCreaturesAndItsPeopleSpeakOfTheRoad) {
  dev_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& a) {
    a.champion.alivePet = a.game.creatures;
    a.champion.formation = std::to_string(a.game.creatures.front().id) + ",0,0,0,0,0";
  });
  const protocol::Card leader = dev_->Account(testkit::kLongTimeAccount)->game.creatures.front();
  Start();
  ASSERT_FALSE(HasFatalFailure());
  LogIn(*dev_->Account(testkit::kLongTimeAccount));
  ASSERT_FALSE(HasFatalFailure());
  CloseGreetings();
  QVUIDataMgr::Instance()->OpenUI(800300016);  // the road's entry
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == 110001098; }, 30));
  Settle();
  Settle();
  auto speech = [this] {
    const ScreenModel model = Look("the road");
    const bool says = model.top && !model.top->texts.empty() && model.top->texts.front().starts_with('"');
    return says ? model.top->texts.front() : std::string();
  };

  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(leader.cardId);
  ASSERT_NE(species, nullptr);
  const std::string cell = uikit::StripMarkup(species->m_name) + " Lv." + std::to_string(leader.level);
  ASSERT_TRUE(TapText("Change team", "the road"));
  Settle();
  std::string cells;
  bool named = false;
  for (const Tappable& t : TappablesOf(Look("the road's team"))) {
    cells += " [" + t.text + "]";
    named = named || t.text.rfind(cell, 0) == 0;
  }
  EXPECT_TRUE(named) << "no cell reads \"" << cell << "\":" << cells;
  ASSERT_TRUE(TapText("Close", "the road's team"));
  Settle();

  // The road's rules tell the road, and either of the panel's buttons puts them away.
  for (const char* away : {"Close", "Got it"}) {
    ASSERT_TRUE(TapText("Rules", "the road"));
    Settle();
    const ScreenModel rules = Look("the road's rules");
    ASSERT_TRUE(rules.top);
    std::string listed;
    for (const std::string& t : rules.top->texts) listed += " \"" + t + "\"";
    for (const Tappable& t : rules.top->tappables) listed += " [" + t.text + "]";
    EXPECT_NE(listed.find("Fifteen trainers stand on the road"), std::string::npos) << listed;
    EXPECT_NE(listed.find(std::string("[") + away + "]"), std::string::npos) << listed;
    for (const Fallback& f : reader_->fallbacks()) ADD_FAILURE() << "stand-in \"" << f.shown << "\" (" << f.object << ")";
    ASSERT_TRUE(TapText(away, "the road's rules"));
    Settle();
    const std::vector<std::string> after = Look("the road").top->texts;
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const std::string& t) { return t.starts_with("Fifteen trainers stand"); }));
  }

  // The keeper stands beside the road's start.
  reader_->HoldJoystick(-1, 0.5f);
  const bool near = engine::Engine::RunUntil(
      [this] {
        for (const Tappable& t : TappablesOf(reader_->Read("dev")))
          if (t.text == "Talk") return true;
        return false;
      },
      3);
  reader_->ReleaseJoystick();
  ASSERT_TRUE(near) << "no Talk by the keeper";
  ASSERT_TRUE(TapText("Talk", "the keeper"));
  Settle();
  EXPECT_EQ(speech(), "\"Fifteen trainers hold this road. Beat them one after another to walk on.\"");
  for (int i = 0; i < 6 && !speech().empty(); ++i) {  // a tap ends a line still typing, the next moves on
    ASSERT_TRUE(TapText("Go on", "the keeper's speech"));
    Settle();
  }

  // Back to the middle of the road, then up it to the first stand.
  auto x = [] { return QVPlayerControllerEntity::SharedInstance()->transform().position().x; };
  reader_->HoldJoystick(1, 0);
  engine::Engine::RunUntil([&] { return x() >= -23.9f; }, 3);
  reader_->HoldJoystick(0, 1);
  const bool stopped = engine::Engine::RunUntil([&] { return !speech().empty(); }, 15);
  reader_->ReleaseJoystick();
  ASSERT_TRUE(stopped) << "no stand calls him out; he is " << screen::Where();
  EXPECT_EQ(speech(), "\"None passes this stand unbeaten. Show me your team!\"");
}

}  // namespace
}  // namespace front

namespace front {
namespace {

// The live-battle windows as the long-time trainer meets them, from the
// server list before he starts to the battle modes' second page: each reads
// its title, its buttons and its figures in words with their captions, the
// gym's board shows him where his gym info does, and nothing in them reads
// by an object's name.
class PvpWindowsReadTest : public StockWindowsTest {
 protected:
  struct Shown {
    std::string title;
    std::vector<std::string> texts, taps;
    std::string standIns;
  };
  Shown Now() {
    const ScreenModel model = reader_->Read("dev");
    reader_->Seen();
    Shown out;
    if (!model.top) return out;
    out.title = model.top->name;
    out.texts = model.top->texts;
    for (const Tappable& t : model.top->tappables) out.taps.push_back(t.text);
    for (const Fallback& f : reader_->fallbacks())
      if (f.window == out.title) out.standIns += "\n  " + std::string(KindName(f.kind)) + " \"" + f.shown + "\" (" + f.object + ")";
    return out;
  }
  static std::string Listed(const Shown& s) {
    std::string out = s.title + ":";
    for (const std::string& t : s.texts) out += " \"" + t + "\"";
    for (const std::string& t : s.taps) out += " [" + t + "]";
    return out;
  }
  // `one` as shown; a "#" in it stands for a figure above 0.
  static bool Has(const std::vector<std::string>& all, const std::string& one) {
    const size_t mark = one.find('#');
    if (mark == std::string::npos) return std::find(all.begin(), all.end(), one) != all.end();
    const std::string before = one.substr(0, mark), after = one.substr(mark + 1);
    return std::any_of(all.begin(), all.end(), [&](const std::string& t) {
      if (t.size() <= before.size() + after.size() || !t.starts_with(before) || !t.ends_with(after)) return false;
      const std::string figure = t.substr(before.size(), t.size() - before.size() - after.size());
      return figure.find_first_not_of("0123456789") == std::string::npos && figure.front() != '0';
    });
  }
  // Back in his city, each window left by its close.
  void BackToCity() {
    for (int i = 0; i < 6; ++i) {
      const ScreenModel model = Look("leaving");
      if (!model.top || model.top->name == HudTitle() || !TapText("Close", "leaving")) break;
      Settle();
    }
  }
  // The city's fold list is opened by its Menu, which a second tap folds again.
  void OpenMenu() {
    for (const Tappable& t : TappablesOf(Look("the city")))
      if (t.text == "Friends") return;
    ASSERT_TRUE(TapText("Menu", "the city"));
    Settle();
  }
  void Taps(const std::vector<std::string>& route) {
    for (const std::string& tap : route) {
      ASSERT_TRUE(TapText(tap, tap)) << "no \"" << tap << "\" to tap; " << Listed(Now());
      Settle();
    }
  }
};

TEST_F(PvpWindowsReadTest, TheLiveBattleWindowsReadInWords) {
  testkit::DevClockStillAt(13, 5);  // in the royal battle hours
  const testkit::DevAccount trainer = *dev_->Account(testkit::kLongTimeAccount);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  LogIn(trainer, [this] {
    const Shown login = Now();
    EXPECT_TRUE(Has(login.texts, "Mossgate (open)")) << Listed(login);
    ASSERT_TRUE(TapText("Choose a server", "the login"));
    Settle();
    const Shown list = Now();
    EXPECT_TRUE(Has(list.taps, "1· Mossgate")) << Listed(list);
    EXPECT_TRUE(Has(list.texts, "Last played: 1· Mossgate")) << Listed(list);  // one spacing, as the list reads it
    ASSERT_TRUE(TapText("Close", "the server list"));
    Settle();
  });
  ASSERT_FALSE(HasFatalFailure());
  CloseGreetings();

  struct Case {
    std::vector<std::string> route;
    std::string title;
    std::vector<std::string> texts, taps;
  };
  const auto& gym = trainer.pvp.gym;
  const auto& royal = trainer.royal.season;
  const std::vector<Case> cases = {
      {{"Battles", "Battles", "League"},
       "League",
       {"League hours: 19:00-22:00", "Entry fee in crystals: 50"},
       {"Rewards", "Rules", "Team", "Join"}},
      {{"Battles", "Battles", "Royal Battles"},
       "Royal Battles",
       {"Rank: " + std::to_string(royal.ranking), "Score: " + std::to_string(royal.score)},
       {"Royal team", "Start"}},
      {{"Battles", "Live Battles", "Team"}, "My team", {}, {}},
      {{"Battles", "Gym Battles", "Challenge"}, "Gym match", {}, {"Find a match", "Team", "Rules", "Rewards"}},
      {{"Battles", "Gym Battles", "Rewards"}, "Gym rewards", {"Rank needed: 1", "Title won:", "Vale Champion"}, {}},
      {{"Battles", "Gym Battles", "Rankings"},
       "Gym rankings",
       {},
       {"Ranking: " + std::to_string(gym.ranking) + " Lv." + std::to_string(trainer.level) + " " + trainer.playerName +
        " Score: " + std::to_string(gym.score)}},
      // A ranked player's profile: its places are buttons of their own.
      // The server's players stand at his level and a level apart below it.
      // The card reads its trainer, and its Close apart from them.
      {{"Battles", "Gym Battles", "Rankings", "Ranking: 1 Lv." + std::to_string(trainer.level) + " Corla Fenwright"},
       "Gym rankings",
       {"Level: " + std::to_string(trainer.level), "VIP: 0", "Corla Fenwright", "Power: #", "Score: 1900", "Rank: 1"},
       {"Close (Corla Fenwright)", "Tidepup Lv." + std::to_string(trainer.level) + " Improved: +0", "Empty place"}},
      // So are those the gym window shows, each his own.
      {{"Battles", "Gym Battles", "Corla Fenwright"},
       "Gym battles",
       {"Level: " + std::to_string(trainer.level), "VIP: 0", "Corla Fenwright", "Power: #", "Score: 1900", "Rank: 1"},
       {"Close (Corla Fenwright)", "Tidepup Lv." + std::to_string(trainer.level) + " Improved: +0"}},
      {{"Battles", "Gym Battles", "Dagny Reedmoor"},
       "Gym battles",
       {"Level: " + std::to_string(trainer.level - 1), "VIP: 0", "Dagny Reedmoor", "Power: #", "Score: 1800", "Rank: 2"},
       {"Close (Dagny Reedmoor)", "Emberkit Lv." + std::to_string(trainer.level - 1) + " Improved: +0"}},
      {{"Battles", "Gym Battles", "Ivo Marchbank"},
       "Gym battles",
       {"Level: " + std::to_string(trainer.level - 2), "VIP: 0", "Ivo Marchbank", "Power: #", "Score: 1700", "Rank: 3"},
       {"Close (Ivo Marchbank)", "Sproutle Lv." + std::to_string(trainer.level - 2) + " Improved: +0"}},
      // The card lies over the middle trainer while it shows; closed, the
      // list reads all three again.
      {{"Battles", "Gym Battles", "Corla Fenwright", "Close (Corla Fenwright)"},
       "Gym battles",
       {},
       {"Corla Fenwright", "Dagny Reedmoor", "Ivo Marchbank"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route.back());
    if (c.route[1] == "Gym Battles") testkit::DevClockStillAt(20, 30);  // in the gym's hours
    OpenMenu();
    Taps(c.route);
    if (HasFatalFailure()) return;
    const Shown shown = Now();
    EXPECT_EQ(shown.title, c.title) << Listed(shown);
    for (const std::string& t : c.texts) EXPECT_TRUE(Has(shown.texts, t)) << "no \"" << t << "\": " << Listed(shown);
    for (const std::string& t : c.taps) EXPECT_TRUE(Has(shown.taps, t)) << "no [" << t << "]: " << Listed(shown);
    EXPECT_TRUE(shown.standIns.empty()) << "stand-ins:" << shown.standIns << "\n" << Listed(shown);
    BackToCity();
  }
}

}  // namespace
}  // namespace front

namespace front {
namespace {

// The arena's rules come over the arena: while they show, the only Rules
// within reach is the rules' own tab, and their Close puts them away.
TEST_F(PvpWindowsReadTest, TheArenasRulesComeOverTheArena) {
  InHisCity(*dev_->Account(testkit::kLongTimeAccount));
  ASSERT_FALSE(HasFatalFailure());
  OpenMenu();
  Taps({"Battles", "Arena"});
  ASSERT_FALSE(HasFatalFailure());
  const Shown arena = Now();
  ASSERT_EQ(arena.title, "Arena") << Listed(arena);
  std::string rules;
  for (const std::string& t : arena.taps)
    if (rules.empty() && t.starts_with("Rules")) rules = t;
  ASSERT_FALSE(rules.empty()) << Listed(arena);
  Taps({rules});
  ASSERT_FALSE(HasFatalFailure());
  const Shown shown = Now();
  EXPECT_EQ(std::count_if(shown.taps.begin(), shown.taps.end(), [](const std::string& t) { return t.starts_with("Rules"); }), 1)
      << Listed(shown);
  EXPECT_TRUE(Has(shown.taps, "Levels")) << Listed(shown);
  EXPECT_FALSE(Has(shown.taps, "Refresh")) << "the arena's own buttons are out of reach: " << Listed(shown);
}

}  // namespace
}  // namespace front

namespace front {
namespace {

// A friend's details as the long-time trainer opens them from his friend
// list: the profile comes over the friends window and names the friend, and
// a tap on it takes it away; the add-friend tab reads as the one chosen.
TEST_F(PvpWindowsReadTest, AFriendsDetailsComeOverTheFriendList) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  LogIn(*dev_->Account(testkit::kLongTimeAccount));
  ASSERT_FALSE(HasFatalFailure());
  CloseGreetings();
  OpenMenu();
  Taps({"Friends"});
  ASSERT_FALSE(HasFatalFailure());
  const Shown list = Now();
  ASSERT_TRUE(Has(list.taps, "My friends (on)")) << Listed(list);
  const std::string friendName = list.texts.size() > 2 ? list.texts[2] : "";
  Taps({"Player details"});
  ASSERT_FALSE(HasFatalFailure());
  const Shown profile = Now();
  EXPECT_EQ(profile.title, "Player details") << Listed(profile);
  // Its card reads its words, him by name, and its Close apart from them.
  for (const std::string& t : std::vector<std::string>{"Lv.#", friendName, "VIP: #", "Power: #", "Defence team"})
    EXPECT_TRUE(Has(profile.texts, t)) << "no \"" << t << "\": " << Listed(profile);
  EXPECT_EQ(std::count(profile.texts.begin(), profile.texts.end(), friendName), 1) << Listed(profile);
  // It covers the friend list: the list's own buttons are out of reach, the
  // one Close is the card's.
  EXPECT_EQ(std::count(profile.taps.begin(), profile.taps.end(), "Close"), 1) << Listed(profile);
  EXPECT_FALSE(Has(profile.taps, "Rules")) << Listed(profile);
  // One of the friend's creatures: its detail reads in words, its figures
  // under their names, and closing it brings the profile back.
  std::string creature;
  for (const std::string& t : profile.taps)
    if (t.find(" Lv.") != std::string::npos) creature = t.substr(0, t.find(" Lv."));
  ASSERT_FALSE(creature.empty()) << Listed(profile);
  Taps({creature});
  ASSERT_FALSE(HasFatalFailure());
  const auto withPrefix = [](const std::vector<std::string>& texts, const std::string& prefix) {
    for (const std::string& t : texts)
      if (t.starts_with(prefix)) return t;
    return std::string();
  };
  const Shown detail = Now();
  EXPECT_TRUE(detail.title.starts_with(creature)) << Listed(detail);
  for (const char* tab : {"Info", "Stats", "Skills", "About stats", "About natures", "Close"})
    EXPECT_TRUE(Has(detail.taps, tab)) << "no [" << tab << "]: " << Listed(detail);
  EXPECT_TRUE(Has(detail.texts, friendName)) << Listed(detail);
  EXPECT_NE(withPrefix(detail.texts, "Aptitude: "), "") << Listed(detail);
  EXPECT_NE(withPrefix(detail.texts, "Handbook No. "), "") << Listed(detail);
  // Its individual values as the server rolled them, not zero.
  const std::string value = withPrefix(detail.texts, "Speed: ");
  EXPECT_TRUE(!value.empty() && value != "Speed: 0") << Listed(detail);
  EXPECT_TRUE(detail.standIns.empty()) << "stand-ins:" << detail.standIns << "\n" << Listed(detail);
  Taps({"Stats"});
  ASSERT_FALSE(HasFatalFailure());
  const Shown stats = Now();
  const std::string health = withPrefix(stats.texts, "Health: ");
  EXPECT_TRUE(health.find('/') != std::string::npos && !health.starts_with("Health: 0")) << Listed(stats);
  EXPECT_NE(withPrefix(stats.texts, "Attack: "), "Attack: 0") << Listed(stats);
  EXPECT_TRUE(stats.standIns.empty()) << "stand-ins:" << stats.standIns << "\n" << Listed(stats);
  // Its skills by name, each with its power and PP, where they read as ids.
  Taps({"Skills"});
  ASSERT_FALSE(HasFatalFailure());
  const Shown skills = Now();
  EXPECT_NE(withPrefix(skills.texts, "PP: "), "") << Listed(skills);
  EXPECT_NE(withPrefix(skills.texts, "Power: "), "") << Listed(skills);
  EXPECT_EQ(withPrefix(skills.texts, "Skill 1: "), "") << Listed(skills);
  EXPECT_TRUE(skills.standIns.empty()) << "stand-ins:" << skills.standIns << "\n" << Listed(skills);
  Taps({"Close"});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Now().title, "Player details") << Listed(Now());
  // The card's Close takes it away.
  Taps({"Close"});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Now().title, "Friends");

  Taps({"Add friends"});
  ASSERT_FALSE(HasFatalFailure());
  const Shown add = Now();
  EXPECT_TRUE(Has(add.taps, "Add friends (on)")) << Listed(add);
  EXPECT_TRUE(Has(add.taps, "My friends (off)")) << Listed(add);
}

}  // namespace
}  // namespace front
