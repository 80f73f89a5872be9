// What a player meets on his road, read through the terminal front end: the
// whole client starts as on a phone against the dev server in this process,
// the trainer signs in through the login window and every step is a tap on
// what the front end lists, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/front/screen_reader.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "app/screen/client_boot.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_battle_switch_window.h"
#include "client/city/qv_city_main_screen.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "platform/uikit/inspect.h"
#include "client/ui/qv_ui_system.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_user_account.h"
#include "client/app/qv_app_manager.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/pve/qv_sweep.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/startup/process_reset_test_support.h"
#include "client/startup/qv_client_startup.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "testkit/dev_pay.h"
#include "client/core/qv_server_time.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_server_options.h"
#include "testkit/dev_stock_accounts.h"
#include "testkit/dev_game_state.h"
#include "testkit/dev_arena.h"
#include "testkit/dev_house_players.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "client/ui/qv_query_window.h"
#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"

namespace front {
namespace {

class PlayerSeesTest : public testing::Test {
 protected:
  void SetUp() override {
    startup_test::ResetClientProcess();
    folder_ = std::filesystem::path(testing::TempDir()) / ("qv-player-sees-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    ASSERT_TRUE(boot::OpenDataFolder(folder_, true, silent_));
    server_ = std::make_unique<testkit::DevServer>();
    ASSERT_TRUE(boot::StartDevServer(*server_, silent_));
    ASSERT_TRUE(boot::BuildPackage(folder_, silent_));
    boot::FreshProcess(folder_, false, silent_);
    ASSERT_TRUE(boot::BringUp(silent_));
    eyes_ = std::make_unique<ScreenReader>();
  }
  void TearDown() override {
    eyes_.reset();
    engine::Application::Quit();
    startup_test::ResetClientProcess();
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The screen now, as the player has it before him.
  ScreenModel See() {
    ScreenModel model = eyes_->Read("dev");
    eyes_->Seen();
    return model;
  }
  // The lines of a burst of rising notices, read until the burst is gone;
  // empty when none came within `seconds`.
  std::vector<std::string> NoticeBurst(double seconds) {
    std::vector<std::string> notice;
    const bool gone = engine::Engine::RunUntil(
        [&] {
          const ScreenModel model = See();
          if (model.top && model.top->name == "Notice") notice = model.top->texts;
          return !notice.empty() && !(model.top && model.top->name == "Notice");
        },
        seconds);
    return gone ? notice : std::vector<std::string>{};
  }
  static std::vector<Tappable> Buttons(const ScreenModel& model) {
    std::vector<Tappable> all = model.top ? model.top->tappables : std::vector<Tappable>{};
    for (const Window& w : model.behind) all.insert(all.end(), w.tappables.begin(), w.tappables.end());
    return all;
  }
  static bool Reads(const ScreenModel& model, const std::string& text) {
    return model.top && std::find(model.top->texts.begin(), model.top->texts.end(), text) != model.top->texts.end();
  }
  static std::string Dump(const ScreenModel& model) {
    std::string out = model.top ? model.top->name + ":" : std::string("(nothing):");
    if (model.top) {
      for (const std::string& t : model.top->texts) out += " \"" + t + "\"";
      for (const Tappable& t : model.top->tappables) out += " [" + t.text + "]";
    }
    for (const Window& w : model.behind) {
      out += " | " + w.name + ":";
      for (const std::string& t : w.texts) out += " \"" + t + "\"";
      for (const Tappable& t : w.tappables) out += " [" + t.text + "]";
    }
    return out + " toast: " + model.toast;
  }

  // Waits on the game's clock until a button starting with `text` is listed, then taps it.
  // "Finish now#3" taps the third button of those words.
  bool Press(const std::string& words, double seconds = 10) {
    const size_t mark = words.find('#');
    const std::string text = words.substr(0, mark);
    const int nth = mark == std::string::npos ? 1 : std::stoi(words.substr(mark + 1));
    std::optional<int> number;
    engine::Engine::RunUntil(
        [&] {
          int seen = 0;
          for (const Tappable& t : Buttons(See()))
            if (t.text.rfind(text, 0) == 0 && ++seen == nth) {
              number = t.number;
              return true;
            }
          return false;
        },
        seconds);
    std::string why;
    return number && eyes_->TapNumber(*number, &why);
  }
  // The long-time trainer in his city, then each of `steps` pressed in turn.
  void ThroughTheCity(const std::vector<const char*>& steps) {
    InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
    if (HasFatalFailure()) return;
    Through(steps);
  }
  // Each of `steps` pressed in turn, its answer in.
  void Through(const std::vector<const char*>& steps) {
    for (const char* step : steps) {
      ASSERT_TRUE(Press(step)) << step << ": " << Dump(See());
      Answered();
    }
  }
  // His guild's window, from the city's Guild button or through the menu.
  void OpenHisGuild() {
    if (!Press("Guild", 1)) {
      ASSERT_TRUE(Press("Menu")) << Dump(See());
    }
    Answered();
    if (See().top && See().top->name != "Guild") {
      ASSERT_TRUE(Press("Guild")) << Dump(See());
    }
    Answered();
  }
  // Each tap pressed and answered in turn; "]" scrolls the window's lists on.
  void Follow(const std::vector<const char*>& taps) {
    for (const char* tap : taps) {
      std::string why;
      if (std::string_view(tap) == "]") ASSERT_TRUE(See().top && eyes_->ScrollList(true, &why)) << why;
      else ASSERT_TRUE(Press(tap)) << Dump(See());
      Answered();
    }
  }
  // What the taps sent has been answered and what it opens is open.
  static void Answered() {
    engine::Engine::RunFor(0.5);
    engine::Engine::RunUntil([] { return !QVNetworkProtocol::HttpMgr::m_self || QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; }, 5);
    engine::Engine::RunFor(0.5);
  }

  // The account and password typed in, the agreements and the notice
  // passed, up to the server's Start tapped (or shown, with `start` false).
  void SignIn(const std::string& account, const std::string& password, bool start = true) {
    for (const auto& [field, text] : {std::pair{"Account:", account}, std::pair{"Password:", password}}) {
      ASSERT_TRUE(Press(field, 20)) << field << " is not shown: " << Dump(See());
      for (int i = 0; i < 64; ++i) eyes_->Backspace();
      eyes_->Type(text);
    }
    eyes_->Unfocus();
    ASSERT_TRUE(Press("Log in"));
    for (int step = 0; step < 10; ++step) {
      Answered();
      const std::vector<Tappable> buttons = Buttons(See());
      auto has = [&](const char* text) {
        return std::any_of(buttons.begin(), buttons.end(), [text](const Tappable& t) { return t.text.rfind(text, 0) == 0; });
      };
      // The agreements and the notice first, as they lie over the screen.
      if (const char* next = has("Agree") ? "Agree" : has("Close") ? "Close" : nullptr) {
        ASSERT_TRUE(Press(next));
        continue;
      }
      if (has("Start")) {
        if (start) {
          ASSERT_TRUE(Press("Start"));
        }
        return;
      }
    }
    FAIL() << "no Start after the login: " << Dump(See());
  }
  // Signed in and in his city, its greetings closed.
  void InTheCity(const std::string& account, const std::string& password) {
    SignIn(account, password);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(engine::Engine::RunUntil([] { return QVCityMainScreen::Get() != nullptr; }, 30)) << Dump(See());
    Answered();
    CloseTheGreetings();
  }
  // A trainer made and no partner yet: signed in up to the starter choice.
  void AtTheStarterChoice() {
    server_->EditAccount("tavik", [](testkit::DevAccount& a) {
      a.playerName = "Tavik";
      a.userState = 2;
    });
    SignIn("tavik", "not-a-real-pw-1");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return AnyWindowReads(See(), "Choose your first partner"); }, 60)) << Dump(See());
  }
  // The long-time player on his friends' add tab, a trainer the server
  // plays having asked him for friendship a while after he looked.
  void AskedForFriendship() {
    InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Press("Menu")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("Friends")) << Dump(See());
    Answered();
    server_->AdvanceClock(testkit::kDevFriendAskMs);
    ASSERT_TRUE(Press("Add friends")) << Dump(See());
    Answered();  // the request rides on these replies
    ASSERT_TRUE(Press("My friends")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("Add friends")) << Dump(See());
    Answered();
  }
  // The city's greetings, shown over it on arrival, closed.
  void CloseTheGreetings() {
    for (int i = 0; i < 6; ++i) {
      const ScreenModel model = See();
      if (!model.top || model.top->name == HudTitle() || !Press("Close", 1)) break;
      Answered();
    }
  }

  // The client starts again on the same data folder, against the same server.
  void StartAgain() {
    eyes_.reset();
    engine::Application::Quit();
    engine::Engine::Reset();
    QVClientStartup::Uninstall();
    boot::FreshProcess(folder_, false, silent_);
    ASSERT_TRUE(boot::BringUp(silent_));
    eyes_ = std::make_unique<ScreenReader>();
  }

  // The task window's tab of `tab`, opened from the city.
  ScreenModel TasksTab(const std::string& tab) {
    EXPECT_TRUE(Press("Tasks")) << Dump(See());
    Answered();
    EXPECT_TRUE(Press(tab)) << Dump(See());
    Answered();
    return See();
  }
  // From the city by the world map to the vale, and its map's handbook open.
  void ToTheValesHandbook() {
  ASSERT_TRUE(Press("Map")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("World map")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Verdant Vale")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Teleport")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == 110000001; }, 30));
  Answered();
  ASSERT_TRUE(Press("Map", 20)) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Handbook")) << Dump(See());
  Answered();
  }

  // Whether a button reads exactly these words now.
  bool Shown(const std::string& words) {
    const std::vector<Tappable> now = Buttons(See());
    return std::any_of(now.begin(), now.end(), [&](const Tappable& t) { return t.text == words; });
  }
  // The long-time trainer from his city into the hunting grounds, by the hunt steward.
  void IntoTheHunt() {
    InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(MeetPerson(6, "Hunting grounds"));  // the hunt steward
    ASSERT_TRUE(Press("Enter the hunt")) << Dump(See());
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shown("Leave the hunt"); }, 60)) << Dump(See());
    Answered();
  }
  // From the city through the menu's battle modes to the one named `mode`.
  void ToTheBattleMode(const std::string& mode) {
    ASSERT_TRUE(Press("Menu")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("Battles")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("Battles")) << Dump(See());  // the window's own tab
    Answered();
    ASSERT_TRUE(Press(mode)) << Dump(See());
    Answered();
  }
  // The menu's battle modes, from the city or from the menu a lobby closed back to.
  void OpenTheBattleModes() {
    if (!Press("Battles", 1)) {
      ASSERT_TRUE(Press("Menu")) << Dump(See());
      Answered();
      ASSERT_TRUE(Press("Battles")) << Dump(See());
    }
    Answered();
  }
  void ToTheRoyalLobby() {
    testkit::DevClockStillAt(13, 5);  // in the day's first battle hours
    ToTheBattleMode("Royal Battles");
  }

  // A lobby's Find a match, alone: the server's player sits down and the
  // battle opens on the player's first choice, its moves listed.
  void MatchedWithAHousePlayer() {
    ASSERT_TRUE(Press("Find a match")) << Dump(See());
    Answered();
    server_->AdvanceClock(testkit::kHouseSeatWaitMs);
    ASSERT_TRUE(engine::Engine::RunUntil(
        [&] {
          for (const Tappable& t : Buttons(See()))
            if (t.text.find("PP:") != std::string::npos) return true;
          return false;
        },
        60))
        << Dump(See());
  }

  // A lobby's Find a match, and three seconds of its search.
  void SearchAFewSeconds() {
    ASSERT_TRUE(Press("Find a match")) << Dump(See());
    Answered();
    engine::Engine::RunFor(3);
    ASSERT_TRUE(See().top) << Dump(See());
  }
  // Whether the search clock reads as the time searched so far, under its
  // caption ("Searching: 00:03").
  static bool ReadsTheTimeSearched(const ScreenModel& model) {
    return model.top && std::any_of(model.top->texts.begin(), model.top->texts.end(), [](const std::string& t) {
             return t.size() == 16 && t.starts_with("Searching: 00:0");
           });
  }

  // Fights the battle on the screen by its first move at each choice until
  // its result page shows; false when none shows within `seconds`.
  bool FightToTheResult(double seconds) {
    return engine::Engine::RunUntil(
        [&] {
          const ScreenModel model = See();
          if (model.battle)
            for (const Tappable& t : Buttons(model))
              if (t.text.find("PP:") != std::string::npos) {
                std::string why;
                eyes_->TapNumber(t.number, &why);
                break;
              }
          return QVBattleScreen::IsResultShown();
        },
        seconds);
  }

  // Alone in the royal queue: the server's three players sit down, the
  // scene opens and the first choice is the player's, its moves listed.
  void IntoARoyalBattle(const std::string& account, const std::string& password) {
    InTheCity(account, password);
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(ToTheRoyalLobby());
    ASSERT_TRUE(Press("Start")) << Dump(See());
    Answered();
    server_->AdvanceClock(testkit::kHouseSeatWaitMs);  // nobody else comes
    ASSERT_TRUE(engine::Engine::RunUntil(
        [&] {
          const ScreenModel now = See();
          return now.battle && now.battle->mine && now.battle->rivals.size() == 3;
        },
        120))
        << Dump(See());
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return !RoyalMoves().empty(); }, 60)) << Dump(See());
  }
  // One step of a player at a royal battle's choice, each time it is hers:
  // the switch window closed (its first creature standing comes in), else
  // the first target marker, else the first move with PP left (the next one
  // when a tap is refused); a tap at most every half second, so no choice is
  // left to the count-down.
  void ChooseRoyalMove() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (now < nextRoyalTapAt_) return;
    if (QVUICharacterChangeWindow* change = QVUICharacterChangeWindow::Current()) {
      if (uikit::TouchDriver::Press(change->m_closeBtn.Get()) != nullptr) nextRoyalTapAt_ = now + 0.5;
      return;
    }
    const ScreenModel model = See();
    if (!model.battle || model.battle->turn.find("choose your move") == std::string::npos) return;
    const std::vector<Tappable> buttons = Buttons(model);
    auto first = [&](const std::function<bool(const Tappable&)>& is) {
      return std::find_if(buttons.begin(), buttons.end(), is);
    };
    if (auto target = first([](const Tappable& t) { return t.text.starts_with("Target "); }); target != buttons.end()) {
      royalMoveTries_ = 0;
      if (eyes_->TapNumber(target->number, nullptr)) nextRoyalTapAt_ = now + 0.5;
      return;
    }
    std::vector<int> moves;
    for (const Tappable& t : buttons)
      if (t.text.find(" PP: ") != std::string::npos && t.text.find(" PP: 0/") == std::string::npos) moves.push_back(t.number);
    if (!moves.empty() && eyes_->TapNumber(moves[static_cast<size_t>(royalMoveTries_++) % moves.size()], nullptr))
      nextRoyalTapAt_ = now + 0.5;
  }
  double nextRoyalTapAt_ = 0;
  int royalMoveTries_ = 0;
  // The moves a royal battle's choice offers, by name, while it is the player's to make.
  std::vector<std::string> RoyalMoves() {
    const ScreenModel now = See();
    if (!now.battle || now.battle->turn.find("choose your move") == std::string::npos) return {};
    const QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
    const std::vector<Tappable> buttons = Buttons(now);
    std::vector<std::string> moves;
    for (int i = 0; panel && i < 4; ++i) {
      const QVBattleSkillBtn* button = panel->Button(i);
      if (!button || !button->skill() || !button->gameObject()->activeInHierarchy()) continue;
      const std::string move = button->m_nameLabel->plainText();
      if (std::any_of(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text.starts_with(move + " PP: "); }))
        moves.push_back(move);
    }
    return moves;
  }

  // Sent from the map's list of people to the one at `row` (from 1).
  void GoToPerson(size_t row) {
    ASSERT_TRUE(Press("Map")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("NPCs")) << Dump(See());
    Answered();
    std::vector<int> goes;
    for (const Tappable& t : Buttons(See()))
      if (t.text.starts_with("Go (")) goes.push_back(t.number);
    ASSERT_GE(goes.size(), row) << Dump(See());
    std::string why;
    ASSERT_TRUE(eyes_->TapNumber(goes[row - 1], &why)) << why;
  }

  // Sent to the person at `row`, until the window `name` he keeps is on top.
  void MeetPerson(size_t row, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(GoToPerson(row));
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && See().top->name == name; }, 30)) << Dump(See());
    Answered();
  }

  // Where the trainer stands on the map, and the map around him.
  std::string Where() {
    const ScreenModel now = See();
    if (!now.map) return "no map: " + Dump(now);
    std::string out = "at (" + std::to_string(now.map->x) + ", " + std::to_string(now.map->z) + ") " + now.map->state;
    for (const std::string& row : now.map->rows) out += "\n|" + row + "|";
    return out + "\n" + Dump(now);
  }
  // Whether the screen shows the words anywhere: a text or a button of any window.
  static bool Shows(const ScreenModel& model, const std::string& words) {
    if (model.top)
      for (const std::string& t : model.top->texts)
        if (t.find(words) != std::string::npos) return true;
    for (const Tappable& t : Buttons(model))
      if (t.text.find(words) != std::string::npos) return true;
    for (const Window& w : model.behind)
      for (const std::string& t : w.texts)
        if (t.find(words) != std::string::npos) return true;
    return false;
  }
  // Whether a button reading exactly `text` is offered now.
  bool Offers(const std::string& text) {
    const std::vector<Tappable> all = Buttons(See());
    return std::any_of(all.begin(), all.end(), [&](const Tappable& t) { return t.text == text; });
  }
  // Whether any window, behind ones and notices too, reads a text holding the words.
  static bool AnyWindowReads(const ScreenModel& model, const std::string& words) {
    std::vector<Window> windows = model.behind;
    if (model.top) windows.push_back(*model.top);
    return std::any_of(windows.begin(), windows.end(), [&](const Window& w) {
      if (w.name.find(words) != std::string::npos) return true;  // its heading
      return std::any_of(w.texts.begin(), w.texts.end(), [&](const std::string& t) { return t.find(words) != std::string::npos; });
    });
  }
  // Teleported from the world map to the vale, its field.
  void TeleportToTheVale() {
    for (const char* tap : {"Map", "World map", "Verdant Vale", "Teleport"}) {
      ASSERT_TRUE(Press(tap)) << Dump(See());
      Answered();
    }
    ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == 110000001; }, 30));
    Answered();
  }
  // At his first command in a battle he throws a ball from the battle's bag.
  void ThrowAZumiBall() {
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return QVBattleEntityManager::GetInstance() && QVBattleEntityManager::GetInstance()->m_isInSelectingSkill; }, 60)) << Dump(See());
    ASSERT_TRUE(Press("Bag")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("Balls")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("Zumi Ball")) << Dump(See());
  }
  // The long-time player in the vale, his incense window open.
  void HisIncenseInTheVale() {
    InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(TeleportToTheVale());
    ASSERT_TRUE(Press("Incense", 20)) << Dump(See());
    Answered();
  }
  // Closes what is open, as a player does, until the city is on top.
  void BackToTheCity() {
    for (int i = 0; i < 8; ++i) {
      const ScreenModel model = See();
      if (!model.top || model.top->name == HudTitle()) return;
      if (!Press("Close", 1) && !Press("Back", 1) && !Press("No", 1) && !Press("Cancel", 1) && !Press("Go on", 1)) return;
      Answered();
    }
  }

  // A crystal card bought from the shop by its price button, its arrival
  // and the rebate wheel it brings taken as they come, back in the city.
  void Recharge(const char* price) {
    ASSERT_TRUE(Press("Shop")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press(price)) << Dump(See());
    Answered();
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "crystals have arrived."); }, 15)) << Dump(See());
    for (int i = 0; i < 6 && !(See().top && See().top->name == HudTitle()); ++i) {
      Press("Confirm", 1) || Press("Spin", 1) || Press("Close", 1);
      Answered();
      engine::Engine::RunFor(3);
    }
    BackToTheCity();
  }

  const boot::Say silent_ = [](const std::string&) {};
  std::filesystem::path folder_;
  std::unique_ptr<testkit::DevServer> server_;
  std::unique_ptr<ScreenReader> eyes_;
};

// The login window keeps the last account; a tap on its field and the
// name typed again write it over, as the phone's keyboard does.
TEST_F(PlayerSeesTest, ARememberedAccountIsTypedOverNotAddedTo) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  ASSERT_TRUE(Press("Account: " + std::string(testkit::kLongTimeAccount), 20)) << Dump(See());
  eyes_->Type(testkit::kLongTimeAccount);
  eyes_->Unfocus();
  const std::vector<Tappable> fields = Buttons(See());
  EXPECT_TRUE(std::any_of(fields.begin(), fields.end(),
                          [](const Tappable& t) { return t.text == "Account: " + std::string(testkit::kLongTimeAccount); }))
      << Dump(See());
}

// A build with other tables under the same game version: the next start
// unpacks them again and says so once; the same tables again unpack nothing.
TEST_F(PlayerSeesTest, OtherPackagedTablesAreUnpackedAgainAtTheNextStart) {
  ASSERT_TRUE(Press("Account:", 20)) << "the first start's unpack: " << Dump(See());
  const std::filesystem::path tables = folder_.string() + "-tables";
  std::filesystem::remove_all(tables);
  std::filesystem::copy(QV_SAMPLE_DATA_DIR, tables, std::filesystem::copy_options::recursive);
  std::ofstream(tables / "Xml/Test/added.txt") << "a table of the new build\n";
  std::vector<std::string> said;
  const boot::Say hear = [&](const std::string& line) { said.push_back(line); };
  for (int start = 0; start < 2; ++start) {
    ASSERT_TRUE(boot::BuildPackage(folder_, hear, tables));
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(Press("Account:", 20)) << "start " << start << ": " << Dump(See());
  }
  EXPECT_EQ(said, std::vector<std::string>{"the packaged tables changed since they were unpacked: this start unpacks them again"});
  std::ifstream unpacked(folder_ / "Xml/Test/added.txt");
  std::string text;
  EXPECT_TRUE(std::getline(unpacked, text) && text == "a table of the new build") << text;
  std::filesystem::remove_all(tables);
}

// The status line names the trainer once one has logged in, never the
// record's stand-in before.
TEST_F(PlayerSeesTest, TheStatusLineNamesTheTrainerOnlyOnceLoggedIn) {
  engine::Engine::RunFor(1);
  EXPECT_EQ(See().status.find("Lv."), std::string::npos) << See().status;
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NE(See().status.find("Morwick Lv.58"), std::string::npos) << See().status;
}

// The opening's speech and its camera's throw take every tap while they run:
// the login screen's agreements, age notes and buttons are neither shown
// nor reached under them.
TEST_F(PlayerSeesTest, TheOpeningStoryTakesEveryTapOverTheLoginScreen) {
  SignIn("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> under = {"Privacy policy", "User agreement", "Age rating", "Log in", "Start", "Quick play"};
  bool spoke = false;
  for (double t = 0; t < 40; t += 0.25) {
    engine::Engine::RunFor(0.25);
    const ScreenModel model = See();
    spoke = spoke || (model.top && std::any_of(model.top->tappables.begin(), model.top->tappables.end(), [](const Tappable& b) {
                        return b.text.find("Welcome to the coast") != std::string::npos;
                      }));
    std::vector<std::string> shown = model.top ? model.top->texts : std::vector<std::string>{};
    for (const Tappable& b : Buttons(model)) shown.push_back(b.text);
    for (const std::string& text : shown)
      for (const std::string& word : under)
        ASSERT_NE(text.rfind(word, 0), 0u) << "at " << t << " s the opening shows \"" << text << "\": " << Dump(model);
  }
  EXPECT_TRUE(spoke) << "the opening never spoke";
}

// The heading names what lies on top: the professor's speech while the
// opening plays, then the trainer's creation; the login's own heading goes
// with its panels.
TEST_F(PlayerSeesTest, TheOpeningsHeadingFollowsWhatIsOnTop) {
  SignIn("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  std::vector<std::string> headings;
  for (double t = 0; t < 60 && (headings.empty() || headings.back() != "Create your trainer"); t += 0.25) {
    engine::Engine::RunFor(0.25);
    const ScreenModel model = See();
    if (!model.top) continue;
    if (headings.empty() || headings.back() != model.top->name) headings.push_back(model.top->name);
    std::string why;
    if (model.top->name == "Speech" && !model.top->tappables.empty()) eyes_->TapNumber(model.top->tappables.front().number, &why);
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"Speech", "Create your trainer"})) << Dump(See());
}

// The professor's lines come one by one, whatever the pace of the taps: a
// line leaves the screen only after a tap that found it whole, or after its
// 4 s; a tap while the ball flies or the screen fades moves nothing on.
class TheOpeningsLines : public PlayerSeesTest, public testing::WithParamInterface<double> {};

TEST_P(TheOpeningsLines, EachShowsUntilTappedAwayOrItsTimeIsUp) {
  const double pace = GetParam();  // seconds between two taps
  SignIn("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  std::vector<std::string> lines;
  for (int n : {0, 1, 3, 4, 5, 6, 7}) lines.push_back(uikit::Localization::Get("ACTIVITY_TITLE_21" + std::to_string(n)));
  ScreenModel model;
  auto speaking = [&] {
    model = See();
    return model.top && model.top->name == "Speech" && !model.top->tappables.empty();
  };
  ASSERT_TRUE(engine::Engine::RunUntil(speaking, 30)) << Dump(See());
  constexpr double kStep = 0.05;
  std::vector<std::string> seen{model.top->tappables.front().text};
  double shownFor = 0, sinceTap = 0;
  bool shown = true;  // a line is on the screen
  for (double t = 0; t < 90 && !(model.top && model.top->name == "Create your trainer"); t += kStep) {
    bool tapped = false;
    if ((sinceTap += kStep) >= pace && speaking()) {
      sinceTap = 0;
      std::string why;
      tapped = eyes_->TapNumber(model.top->tappables.front().number, &why);
    }
    engine::Engine::RunFor(kStep);
    shownFor += kStep;
    const bool was = shown;
    shown = speaking();
    const std::string now = shown ? model.top->tappables.front().text : std::string();
    if (was && now != seen.back()) {
      EXPECT_TRUE(tapped || shownFor >= 3.9)
          << "\"" << seen.back() << "\" gave way to \"" << now << "\" after " << shownFor << " s with no tap";
    }
    if (shown && (now != seen.back() || !was)) shownFor = 0;
    if (shown && now != seen.back()) seen.push_back(now);
  }
  EXPECT_EQ(seen, lines);
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().top && See().top->name == "Create your trainer"; }, 10))
      << Dump(See());
}

INSTANTIATE_TEST_SUITE_P(Paces, TheOpeningsLines, testing::Values(0.6, 1.7, 5.0));

// The world map lists each place of the region: those he has been to to
// tap, the others greyed with their names.
TEST_F(PlayerSeesTest, TheWorldMapListsTheRegionsPlaces) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Map")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("World map")) << Dump(See());
  Answered();
  const ScreenModel map = See();
  std::vector<std::string> buttons;
  for (const Tappable& t : Buttons(map)) buttons.push_back(t.text);
  for (const char* place : {"Emberford", "Verdant Vale", "Glimmer Pier"})
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), place), buttons.end()) << place << ": " << Dump(map);
  for (const char* place : {"Mossy Hollow (not visited yet)", "Cinder Steps (not visited yet)"})
    EXPECT_TRUE(Reads(map, place)) << place << ": " << Dump(map);
}

// The map's HUD is titled by where the trainer stands: the town's name in
// town, the field's out on the field, the town's again once back.
TEST_F(PlayerSeesTest, TheMapsTitleNamesWhereTheTrainerIs) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, "Emberford") << Dump(See());
  ASSERT_NO_FATAL_FAILURE(TeleportToTheVale());
  BackToTheCity();
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, "Verdant Vale") << Dump(See());
  for (const char* tap : {"Map", "World map", "Emberford", "Teleport"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == 110000005; }, 30));
  Answered();
  BackToTheCity();
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, "Emberford") << Dump(See());
}

// In the vale the map's area handbook opens by its worded button and reads
// its count of the vale's species registered by what it counts.
TEST_F(PlayerSeesTest, TheAreaHandbookReadsItsButtonAndCountInWords) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheValesHandbook());
  EXPECT_TRUE(Reads(See(), "Registered: 4/4")) << Dump(See());
}

// The incense window in the vale reads in words, its prices with their
// money, and each creature drawn says whether it is defeated; a defeat of
// all takes the crystals its button shows.
TEST_F(PlayerSeesTest, TheIncenseWindowReadsInWordsAndTellsEachCreaturesState) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Map", "World map", "Verdant Vale", "Teleport"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == 110000001; }, 30));
  Answered();
  ASSERT_TRUE(Press("Incense", 20)) << Dump(See());
  Answered();
  const ScreenModel open = See();
  ASSERT_TRUE(open.top) << Dump(open);
  EXPECT_EQ(open.top->name, "Incense") << Dump(open);
  EXPECT_TRUE(Reads(open, "Fatigue: x 50")) << Dump(open);
  for (const char* button : {"Defeat all: 10 Crystal", "Catch the rare ones: 20 Crystal Fatigue: x 5"})
    EXPECT_TRUE(Offers(button)) << button << ": " << Dump(open);
  for (const Fallback& f : eyes_->fallbacks())
    EXPECT_NE(f.window, "Incense") << "\"" << f.shown << "\" is an object's name: " << Dump(open);
  const auto creatures = [this](const char* state) {
    const std::vector<Tappable> all = Buttons(See());
    return std::count_if(all.begin(), all.end(), [state](const Tappable& t) { return t.text.starts_with(state); });
  };
  EXPECT_EQ(creatures("Lv.4"), 3) << "three drawn, none dealt with: " << Dump(open);
  const int32_t crystal = server_->Account(testkit::kLongTimeAccount)->game.crystal;
  ASSERT_TRUE(Press("Defeat all")) << Dump(See());
  Answered();
  Press("Confirm", 1);  // a rare one among them asks first
  Answered();
  EXPECT_EQ(creatures("Defeated Lv.4"), 3) << Dump(See());
  EXPECT_EQ(server_->Account(testkit::kLongTimeAccount)->game.crystal, crystal - 10);
}

// Catching the rare ones catches the drawn creature whose species is rare,
// which lands on his account, and takes the crystals and the fatigue its
// button shows, both read at once.
TEST_F(PlayerSeesTest, CatchingTheRareOnesTakesTheCrystalsAndFatigueItsButtonShows) {
  ASSERT_NO_FATAL_FAILURE(HisIncenseInTheVale());
  const int32_t crystal = server_->Account(testkit::kLongTimeAccount)->game.crystal;
  const auto blazefangs = [this] {
    const auto account = server_->Account(testkit::kLongTimeAccount);  // a copy: keep it while counting
    const auto& cards = account->game.creatures;
    return std::count_if(cards.begin(), cards.end(), [](const protocol::Card& c) { return c.cardId == 1002 && c.level == 42; });
  };
  const auto had = blazefangs();
  ASSERT_TRUE(Press("Catch the rare ones")) << Dump(See());
  Answered();
  engine::Engine::RunFor(2);
  const ScreenModel after = See();
  const std::vector<Tappable> cells = Buttons(after);
  EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const Tappable& t) { return t.text.starts_with("Caught Lv.4"); }), 1)
      << Dump(after);
  EXPECT_TRUE(Reads(after, "Fatigue: x 45")) << Dump(after);
  EXPECT_EQ(server_->Account(testkit::kLongTimeAccount)->game.crystal, crystal - 20);
  EXPECT_EQ(blazefangs(), had + 1) << "the caught one is his";
}

// The rare creature his incense drew, fought and caught with a ball, is his
// at the level it was met; the other two stay free.
TEST_F(PlayerSeesTest, ABallCatchesTheRareCreatureHisIncenseDrew) {
  ASSERT_NO_FATAL_FAILURE(HisIncenseInTheVale());
  const auto blazefangs = [this] {
    const auto account = server_->Account(testkit::kLongTimeAccount);  // a copy: keep it while counting
    const auto& cards = account->game.creatures;
    return std::count_if(cards.begin(), cards.end(), [](const protocol::Card& c) { return c.cardId == 1002 && c.level == 42; });
  };
  const auto had = blazefangs();
  const int32_t balls = testkit::DevOwned(server_->Account(testkit::kLongTimeAccount)->game, testkit::kDevBall);
  ASSERT_TRUE(Press("Lv.42")) << "the rare one: " << Dump(See());
  ASSERT_NO_FATAL_FAILURE(ThrowAZumiBall());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return blazefangs() > had; }, 30))
      << "the ball caught nothing: " << Dump(See());
  EXPECT_EQ(blazefangs(), had + 1);
  EXPECT_EQ(testkit::DevOwned(server_->Account(testkit::kLongTimeAccount)->game, testkit::kDevBall), balls - 1);
  std::vector<int32_t> states;
  const auto account = server_->Account(testkit::kLongTimeAccount);
  for (const protocol::Enemy& e : account->worldMap.incense) states.push_back(e.state);
  EXPECT_EQ(states, (std::vector<int32_t>{0, 2, 0})) << "the caught one is marked, the others free";
  // The new creature's window names each of its words by its caption.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "Keep"); }, 60)) << Dump(See());
  const ScreenModel caught = See();
  for (const char* text : {"Characteristic: Last Flame", "Type: Fire"}) EXPECT_TRUE(Reads(caught, text)) << text << ": " << Dump(caught);
  ASSERT_TRUE(caught.top);
  EXPECT_EQ(std::count_if(caught.top->texts.begin(), caught.top->texts.end(), [](const std::string& t) { return t.starts_with("Nature: "); }), 1)
      << Dump(caught);
}

// A creature caught is the one fought: the health the battle showed for it
// is the health its new-creature window reads and the health it has on his
// account.
TEST_F(PlayerSeesTest, ACaughtCreatureKeepsTheHealthTheBattleShowed) {
  ASSERT_NO_FATAL_FAILURE(HisIncenseInTheVale());
  ASSERT_TRUE(Press("Lv.42")) << Dump(See());
  std::int64_t fought = 0;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        const ScreenModel b = See();
        if (b.battle && b.battle->foe) fought = b.battle->foe->maxHp;
        return fought > 0;
      },
      60))
      << Dump(See());
  ASSERT_NO_FATAL_FAILURE(ThrowAZumiBall());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "Keep"); }, 60)) << Dump(See());
  const ScreenModel caught = See();
  EXPECT_TRUE(Reads(caught, "HP: " + std::to_string(fought))) << "the battle showed " << fought << ": " << Dump(caught);
  const auto account = server_->Account(testkit::kLongTimeAccount);
  const protocol::Card& newest = account->game.creatures.back();
  EXPECT_EQ(newest.cardId, 1002);
  EXPECT_EQ(newest.hp, fought) << "the caught one comes in at the health it was fought with";
}

// The hatchery's free draw: its result reads by its title, its draw-again
// button names its price's coin and its background says what a tap on it
// does; the showcase's next page names its items without a count, as the
// first page does.
TEST_F(PlayerSeesTest, TheHatcherysDrawResultReadsInWordsAndItsShowcaseCountsNothing) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Hatchery")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("One draw: Free")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && See().top->name == "Draw result"; }, 10)) << Dump(See());
  const ScreenModel result = See();
  for (const char* button : {"Draw once more 100 Gold", "Reveal faster"})
    EXPECT_TRUE(Offers(button)) << button << ": " << Dump(result);
  EXPECT_TRUE(Shows(result, "Voltmouse")) << "the creature drawn: " << Dump(result);
  EXPECT_EQ(std::count_if(result.top->tappables.begin(), result.top->tappables.end(),
                          [](const Tappable& t) { return t.text == "Close"; }),
            1)
      << Dump(result);
  for (const Fallback& f : eyes_->fallbacks())
    EXPECT_NE(f.window, "Draw result") << "\"" << f.shown << "\" is an object's name: " << Dump(result);
  ASSERT_TRUE(Press("Keep", 5)) << "the new creature's window: " << Dump(See());
  Answered();
  engine::Engine::RunFor(3);
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  ASSERT_TRUE(See().top && See().top->name == "Hatchery") << Dump(See());
  // The showcase pages itself every five seconds.
  engine::Engine::RunFor(6);
  const ScreenModel paged = See();
  EXPECT_TRUE(Offers("Potion")) << Dump(paged);
  for (const Tappable& t : Buttons(paged)) EXPECT_EQ(t.text.find("\u00d7"), std::string::npos) << t.text << ": " << Dump(paged);
}

// A row of tabs reads as one choice: after each tap exactly one tab is on,
// the one tapped, whose page shows.
class TabsReadOneOn : public PlayerSeesTest {
 protected:
  void ExpectOnlyOn(const std::vector<std::string>& tabs, const std::string& on, const char* when) {
    const ScreenModel model = See();
    const std::vector<Tappable> buttons = Buttons(model);
    for (const std::string& tab : tabs) {
      const std::string state = tab == on ? " (on)" : " (off)";
      std::vector<std::string> read;
      for (const Tappable& t : buttons)
        if (t.text.rfind(tab, 0) == 0) read.push_back(t.text);
      ASSERT_EQ(read.size(), 1u) << when << ": " << tab << ": " << Dump(model);
      EXPECT_TRUE(read[0].ends_with(state)) << when << ": [" << read[0] << "] should read" << state;
    }
  }
  void TapEachIn(const std::vector<std::string>& tabs) {
    for (const std::string& tab : tabs) {
      ASSERT_TRUE(Press(tab)) << Dump(See());
      Answered();
      ExpectOnlyOn(tabs, tab, ("after " + tab).c_str());
    }
  }
};

TEST_F(TabsReadOneOn, TheMapWindowsTabs) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Map")) << Dump(See());
  Answered();
  const std::vector<std::string> tabs = {"This area", "World map", "NPCs"};
  ExpectOnlyOn(tabs, "This area", "at opening");
  TapEachIn({"World map", "NPCs", "This area"});
}

// The section tabs, for a player with a role (his roles listed, the last
// section's tab on) and through a pick, a reopening and a rebuild.
TEST_F(TabsReadOneOn, TheServerPickersSections) {
  SignIn(testkit::kLongTimeAccount, testkit::kLongTimePassword, false);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> tabs = {"Northreach", "Eastreach", "Southreach"};
  ASSERT_TRUE(Press("Choose a server")) << Dump(See());
  Answered();
  ExpectOnlyOn(tabs, "Southreach", "at opening");
  TapEachIn({"Northreach", "Southreach", "Northreach"});
  ASSERT_TRUE(Press("3· Brassholm")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Choose a server")) << Dump(See());
  Answered();
  ExpectOnlyOn(tabs, "Northreach", "opened again");
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  engine::Engine::RunFor(31);  // a refresh of the server list between
  Answered();
  ASSERT_TRUE(Press("Choose a server")) << Dump(See());
  Answered();
  ExpectOnlyOn(tabs, "Southreach", "built again");
}

// A recommended server listed again in its section reads where each entry
// sits: the recommended row's says so, the section's is the plain server.
TEST_F(PlayerSeesTest, TheServerPickersRecommendedRowReadsAsSuch) {
  SignIn(testkit::kLongTimeAccount, testkit::kLongTimePassword, false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Choose a server")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Northreach")) << Dump(See());
  Answered();
  std::vector<std::string> read;
  for (const Tappable& t : Buttons(See())) read.push_back(t.text);
  EXPECT_EQ(std::count(read.begin(), read.end(), "1\u00b7 Mossgate (Recommended servers)"), 1) << Dump(See());
  EXPECT_EQ(std::count(read.begin(), read.end(), "1\u00b7 Mossgate"), 1) << Dump(See());
  // The tab says so in the same word.
  EXPECT_EQ(std::count(read.begin(), read.end(), "Northreach (Recommended) (on)"), 1) << Dump(See());
}

// A server that cannot be played as usual shows its state on its entry, as
// the login label names it once chosen; an open one reads its name alone.
// Each server reads its own number.
TEST_F(PlayerSeesTest, TheServerPickersEntriesReadTheirState) {
  SignIn(testkit::kLongTimeAccount, testkit::kLongTimePassword, false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Choose a server")) << Dump(See());
  Answered();
  const auto reads = [this](const char* words) {
    const std::vector<Tappable> buttons = Buttons(See());
    return std::any_of(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text == words; });
  };
  for (const auto& [section, entry] : {std::pair{"Southreach", "3\u00b7 Brassholm (popular)"},
                                       {"Eastreach", "2\u00b7 Flintmere (maintenance)"}, {"Northreach", "1\u00b7 Mossgate"}}) {
    ASSERT_TRUE(Press(section)) << Dump(See());
    Answered();
    EXPECT_TRUE(reads(entry)) << entry << ": " << Dump(See());
  }
}

// The HUD's chapters button (the layout's NpcListBtn) is the list of the
// trainers to beat: it says so and opens the chapter window.
TEST_F(PlayerSeesTest, TheHudsNpcListOpensTheChapters) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Chapters")) << Dump(See());
  Answered();
  const ScreenModel seen = See();
  ASSERT_TRUE(seen.top) << Dump(seen);
  EXPECT_EQ(seen.top->name, "Chapters") << Dump(seen);
  EXPECT_TRUE(Reads(seen, "Mossy Hollow")) << Dump(seen);
}

// A face picked in the chat reads by its name, on its button and in the
// line sent; a line of faces only is not blank, and reads as it was typed:
// faces picked one after the other touch, with no space put between them.
TEST_F(PlayerSeesTest, ChatFacesReadByTheirNames) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Chat")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Face")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("(smile)")) << Dump(See());
  ASSERT_TRUE(Press("(heart)")) << Dump(See());
  const std::vector<Tappable> typed = Buttons(See());
  EXPECT_TRUE(std::any_of(typed.begin(), typed.end(), [](const Tappable& t) { return t.text.ends_with(": (smile)(heart)"); }))
      << Dump(See());
  ASSERT_TRUE(Press("Send")) << Dump(See());
  Answered();
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "(smile)(heart)"); }, 5)) << Dump(See());
}

// An emoticon picked in the city plays over the trainer's own figure, as
// the server's answer names him: the map says so while it plays.
TEST_F(PlayerSeesTest, AnEmoticonPickedPlaysOverTheTrainer) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Emotes")) << Dump(See());
  ASSERT_TRUE(Press("Emoticon 2")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->state == "showing emoticon 2"; }, 5))
      << (See().map ? See().map->state : std::string("no map")) << ": " << Dump(See());
}

// A letter names its sender and says what it is; the window is the mailbox.
TEST_F(PlayerSeesTest, ALetterNamesItsSender) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Mail")) << Dump(See());
  Answered();
  const ScreenModel box = See();
  ASSERT_TRUE(box.top);
  EXPECT_EQ(box.top->name, "Mailbox") << Dump(box);
  EXPECT_TRUE(Reads(box, "From Vale Post")) << Dump(box);
  EXPECT_TRUE(Reads(box, "Season rewards of the Ember league")) << Dump(box);
  // Sent three days before the server's now, on the server's calendar.
  const QVDateTime sent = QVUISystem::ToDateTime(QVServerTime::getInstance().GetServerTime() - 3 * 86'400'000LL);
  char date[32];
  std::snprintf(date, sizeof date, "Sent: %04d-%02d-%02d", sent.Year(), sent.Month(), sent.Day());
  EXPECT_TRUE(Reads(box, date)) << date << Dump(box);
}

// The first recharge's window, which greets a trainer at his login too,
// closes with its "Close" and leaves the city.
TEST_F(PlayerSeesTest, TheFirstRechargeClosesWithItsClose) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("First recharge")) << Dump(See());
  Answered();
  const ScreenModel offer = See();
  ASSERT_TRUE(offer.top);
  ASSERT_EQ(offer.top->name, "First recharge") << Dump(offer);
  EXPECT_FALSE(std::any_of(offer.top->tappables.begin(), offer.top->tappables.end(), [](const Tappable& t) { return t.text == "X"; }))
      << Dump(offer);
  ASSERT_TRUE(Press("Close")) << Dump(offer);
  Answered();
  ASSERT_TRUE(See().top);
  EXPECT_EQ(See().top->name, HudTitle()) << Dump(See());
}

// Sent to a steward from the map's list of people, the trainer meets the
// mode the steward keeps: one open at her level opens; one above it says
// the level it opens at and leaves no list of battle modes behind.
TEST_F(PlayerSeesTest, EachStewardOpensHisOwnModeOrSaysItsLevel) {
  InTheCity("quenra", "not-a-real-pw-2");  // level 12
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    int row;  // the steward's place in the list of people
    std::string steward, opens, toast;
  } stewards[] = {
      {6, "Hunt Steward Brisa", "", "The hunting grounds open at level 20."},
      {8, "Arena Steward Tully", "", "The arena opens at level 25."},
      {7, "Gym Steward Orrin", "Gym battles", ""},
  };
  for (const auto& s : stewards) {
    SCOPED_TRACE(s.steward);
    ASSERT_NO_FATAL_FAILURE(GoToPerson(s.row));
    std::string toast;
    ASSERT_TRUE(engine::Engine::RunUntil(
        [&] {
          const ScreenModel now = See();
          if (!now.toast.empty()) toast = now.toast;
          return now.top && (now.top->name == s.opens || now.top->name == "Battle modes" || (!toast.empty() && now.top->name == HudTitle()));
        },
        30))
        << Dump(See());
    Answered();
    const ScreenModel met = See();
    ASSERT_TRUE(met.top);
    EXPECT_NE(met.top->name, "Battle modes") << Dump(met);
    if (!s.opens.empty()) {
      EXPECT_EQ(met.top->name, s.opens) << Dump(met);
      ASSERT_TRUE(Press("Close")) << Dump(met);
      Answered();
    } else {
      EXPECT_EQ(toast, s.toast) << Dump(met);
    }
    if (See().top && See().top->name == "Battle modes") {
      ASSERT_TRUE(Press("Close"));
    }
    engine::Engine::RunFor(5);  // the toast goes
  }
}

// In the hunting grounds the HUD reads in words: each lure button names its
// lure beside its count, the buttons say where they go, and the city's clock
// names none of them.
TEST_F(PlayerSeesTest, TheHuntingGroundsButtonsReadInWords) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHunt());
  const auto shown = [&](const std::string& words) { return Shown(words); };
  const ScreenModel hunt = See();
  for (const char* words : {"Faint Lure X6", "Steady Lure X3", "Keen Lure X1", "What lures find", "Adventurer shop", "Contracts",
                            "Creature centre", "Leave the hunt"})
    EXPECT_TRUE(shown(words)) << words << ": " << Dump(hunt);
  for (const Tappable& t : Buttons(hunt)) {
    EXPECT_EQ(t.text.find("GMT+8"), std::string::npos) << t.text;
    EXPECT_NE(t.text.rfind("X", 0), 0u) << "a bare count: " << t.text;
  }
}

// In the hunting grounds a lure reveals a creature and Catch takes him to
// its battle, all from the HUD's buttons.
TEST_F(PlayerSeesTest, ALureRevealsACreatureAndCatchStartsItsBattle) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHunt());
  const auto shown = [&](const std::string& words) { return Shown(words); };
  ASSERT_TRUE(Press("Faint Lure X6")) << Dump(See());
  Answered();
  ASSERT_TRUE(shown("Faint Lure X5")) << Dump(See());
  // A second lure before the catch: the newer creature stands instead.
  ASSERT_TRUE(Press("Faint Lure X5")) << Dump(See());
  Answered();
  ASSERT_TRUE(shown("Faint Lure X4")) << Dump(See());
  ASSERT_TRUE(Press("Catch")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().battle.has_value(); }, 30)) << Dump(See());
}

// The battles tab's live battles card opens the live lobby, as the
// adventure list's card of the same name does.
TEST_F(PlayerSeesTest, TheBattlesTabsLiveBattlesCardOpensTheLiveLobby) {
  testkit::MoveDevClockTo(*server_, 20 * 60 + 5);  // in the live battles' hours
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheBattleMode("Live Battles"));
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().top && See().top->name == "Live battles"; }, 10)) << Dump(See());
}

// The live and gym lobbies' search: its clock reads as the time searched so
// far, counting up from the tap; with no challenge left Find a match says so
// and no search runs.
TEST_F(PlayerSeesTest, TheLiveSearchReadsItsTimeSearchedOrThatNoChallengeIsLeft) {
  testkit::MoveDevClockTo(*server_, 20 * 60 + 5);  // in the live battles' and the gym's hours
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::vector<std::string>> lobbies = {{"Live Battles"}, {"Gym Battles", "Challenge"}};
  for (const std::vector<std::string>& path : lobbies) {
    SCOPED_TRACE(path.front());
    ASSERT_NO_FATAL_FAILURE(OpenTheBattleModes());
    for (const std::string& card : path) {
      ASSERT_TRUE(Press(card)) << Dump(See());
      Answered();
    }
    if (Press("Confirm", 1)) Answered();  // a notice of the battle hours
    ASSERT_NO_FATAL_FAILURE(SearchAFewSeconds());
    const ScreenModel searching = See();
    EXPECT_TRUE(ReadsTheTimeSearched(searching)) << Dump(searching);
    for (const std::string& t : searching.top->texts) EXPECT_FALSE(t.starts_with("Time left")) << Dump(searching);
    ASSERT_TRUE(Press("Stop searching")) << Dump(searching);
    Answered();
    for (int i = 0; i < 4 && !(See().top && See().top->name == HudTitle()); ++i)
      if (Press("Close", 2)) Answered();
  }

  server_->EditAccount("quenra", [](testkit::DevAccount& a) { a.pvp.season.remainingChallengeTimes = 0; });
  ASSERT_NO_FATAL_FAILURE(OpenTheBattleModes());
  ASSERT_TRUE(Press("Live Battles")) << Dump(See());
  Answered();
  if (Press("Confirm", 1)) Answered();
  ASSERT_TRUE(Reads(See(), "Challenges left today: 0")) << Dump(See());
  ASSERT_TRUE(Press("Find a match")) << Dump(See());
  std::string toast;
  engine::Engine::RunUntil(
      [&] {
        if (const ScreenModel now = See(); !now.toast.empty()) toast = now.toast;
        return !toast.empty();
      },
      5);
  EXPECT_EQ(toast, "No challenges left today.") << Dump(See());
  Answered();
  const ScreenModel after = See();
  EXPECT_TRUE(std::any_of(after.top->tappables.begin(), after.top->tappables.end(),
                          [](const Tappable& t) { return t.text == "Find a match"; }))
      << Dump(after);
}

// A trainer who has bought none stands at his level's stamina limit (the
// player table's), not past it.
TEST_F(PlayerSeesTest, TheStaminaBarStandsAtTheLevelsLimit) {
  InTheCity("quenra", "not-a-real-pw-2");  // level 12: a limit of 72
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel city = See();
  EXPECT_TRUE(Reads(city, "Stamina: 72/72")) << Dump(city);
}

// The city's two stamina lines say what they are: the stamina held, and the
// time to the next point while it is below the limit; the portrait is read
// as the settings it opens.
TEST_F(PlayerSeesTest, TheCitysStaminaLinesSayWhatTheyAre) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);  // 100 of 118
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel city = See();
  ASSERT_TRUE(city.top);
  std::vector<std::string> stamina, next;
  for (const std::string& t : city.top->texts) {
    if (t.rfind("Stamina:", 0) == 0) stamina.push_back(t);
    if (t.rfind("Next stamina in: ", 0) == 0) next.push_back(t);
  }
  EXPECT_EQ(stamina, std::vector<std::string>{"Stamina: 100/118"}) << Dump(city);
  ASSERT_EQ(next.size(), 1u) << Dump(city);
  EXPECT_EQ(next[0].size(), std::string("Next stamina in: 00:00").size()) << next[0];
  ASSERT_TRUE(Press("Settings")) << Dump(city);
  Answered();
  ASSERT_TRUE(See().top);
  EXPECT_EQ(See().top->name, "Settings") << Dump(See());
}

// Logged out from the settings, he is back at one login window: its title
// and its buttons read once, and so after choosing a server from it.
TEST_F(PlayerSeesTest, LoggingOutShowsOneLoginWindow) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Settings", "Other", "Log out"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  // One window of that title, and `button` on it once.
  const auto once = [this](const char* when, const char* button) {
    const ScreenModel model = See();
    std::vector<const Window*> windows;
    if (model.top) windows.push_back(&*model.top);
    for (const Window& w : model.behind) windows.push_back(&w);
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(), [](const Window* w) { return w->name == "Log in"; }), 1)
        << when << ": " << Dump(model);
    const std::vector<Tappable> buttons = Buttons(model);
    EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text == button; }), 1)
        << when << ": " << Dump(model);
  };
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Offers("Log in"); }, 30)) << Dump(See());
  once("logged out", "Log in");
  SignIn(testkit::kLongTimeAccount, testkit::kLongTimePassword, false);
  ASSERT_FALSE(HasFatalFailure());
  once("logged in again", "Choose a server");
  ASSERT_TRUE(Press("Choose a server")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("1\u00b7 Mossgate")) << Dump(See());
  Answered();
  once("a server chosen", "Choose a server");
}

// The city names the trainer once, by his HUD, the plate over his head
// being the map's "@"; the plates of those about still name them.
TEST_F(PlayerSeesTest, TheCityNamesTheTrainerOnce) {
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel city = See();
  ASSERT_TRUE(city.top);
  EXPECT_EQ(std::count(city.top->texts.begin(), city.top->texts.end(), "Quenra"), 1) << Dump(city);
  EXPECT_TRUE(Reads(city, "Trader Venn")) << Dump(city);
}

// Played with the clock set to a time of day, the city's clock reads the
// hour and minute the server keeps.
TEST_F(PlayerSeesTest, TheCitysClockReadsTheServersTimeOfDay) {
  boot::SetPlayClock(3 * 60 + 17);
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  const int32_t minute = testkit::DevMinuteOfDayLocked(*server_);
  char hhmm[16];
  std::snprintf(hhmm, sizeof hhmm, "%02d:%02d:", minute / 60, minute % 60);
  const ScreenModel city = See();
  ASSERT_TRUE(city.top);
  EXPECT_TRUE(std::any_of(city.top->texts.begin(), city.top->texts.end(), [&](const std::string& t) {
    return t.starts_with("GMT+8 ") && t.find(std::string("  ") + hhmm) != std::string::npos;
  })) << hhmm << " " << Dump(city);
  EXPECT_EQ(minute / 60, 3) << "the server's hour";
}

// The new player's own opening: the partner he chooses (a vale species)
// comes into his handbook as a catch would, and the vale's handbook counts it.
TEST_F(PlayerSeesTest, TheChosenStarterIsRegisteredInTheHandbook) {
  // The vale on his world map, as his road will open it.
  server_->EditAccount("tavik", [](testkit::DevAccount& a) { a.world.recordedScenes.push_back(110000001); });
  SignIn("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  // The opening's lines tapped on, up to the trainer creation.
  for (int i = 0; i < 60 && !Press("Name:", 0.5); ++i)
    if (See().top && !See().top->tappables.empty()) eyes_->TapNumber(1, nullptr);
  for (int i = 0; i < 24; ++i) eyes_->Backspace();
  eyes_->Type("Corvell");
  eyes_->Unfocus();
  ASSERT_TRUE(Press("Boy")) << Dump(See());
  ASSERT_TRUE(Press("Confirm")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return AnyWindowReads(See(), "Choose your first partner"); }, 60)) << Dump(See());
  ASSERT_TRUE(Press("Tidepup")) << Dump(See());
  ASSERT_TRUE(Press("Confirm")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().battle && See().battle->foe; }, 60)) << Dump(See());
  ASSERT_TRUE(battle_ui_test::PlayToEnd());
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin) << Dump(See());
  // Back at the login once the battle is over; in again.
  for (int i = 0; i < 120 && !Press("Start", 0.5); ++i)
    if (!Press("Continue", 0.1) && !Press("Close", 0.1) && !Press("Agree", 0.1) && i % 10 == 9) Press("Log in", 0.1);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVCityMainScreen::Get() != nullptr; }, 60)) << Dump(See());
  Answered();
  for (int i = 0; i < 6 && See().top && See().top->name != HudTitle() && Press("Close", 1); ++i) Answered();
  ASSERT_NO_FATAL_FAILURE(ToTheValesHandbook());
  EXPECT_TRUE(Reads(See(), "Registered: 1/4")) << Dump(See());
  // The area's reward, not earned yet, says why in words and closes by a worded cover.
  ASSERT_TRUE(Press("Area reward")) << Dump(See());
  Answered();
  const ScreenModel reward = See();
  EXPECT_TRUE(Shows(reward, "Register every creature of this area first.")) << Dump(reward);
  for (const Tappable& t : Buttons(reward)) EXPECT_NE(t.text, "Bg") << Dump(reward);
  EXPECT_TRUE(Shows(reward, "Close")) << Dump(reward);
}

// Each partner on offer reads its handbook number as such, and its types
// before its stats, whether it has one type or two.
TEST_F(PlayerSeesTest, EachPartnerOnOfferReadsItsNumberAndTypesBeforeItsStats) {
  ASSERT_NO_FATAL_FAILURE(AtTheStarterChoice());
  for (const char* partner : {"Sproutle", "Tidepup", "Emberkit"}) {
    ASSERT_TRUE(Press(partner)) << Dump(See());
    engine::Engine::RunFor(1);  // the ball opens and shows its creature
    const std::vector<std::string> texts = See().top->texts;
    const auto at = [&](const std::function<bool(const std::string&)>& is) {
      return std::find_if(texts.begin(), texts.end(), is) - texts.begin();
    };
    const auto number = at([](const std::string& t) { return t.starts_with("Handbook No. "); });
    EXPECT_LT(number, static_cast<long>(texts.size())) << partner << ": " << Dump(See());
    EXPECT_EQ(at([](const std::string& t) { return t.starts_with("No. "); }), static_cast<long>(texts.size()))
        << partner << ": " << Dump(See());
    const auto stats = at([](const std::string& t) { return t == "Base stats"; });
    const auto type = at([](const std::string& t) { return t == "Fire" || t == "Water" || t == "Grass"; });
    EXPECT_LT(type, stats) << partner << ": " << Dump(See());
  }
}

// The partner on offer whose ball stands open reads as chosen, from the
// middle one the choice opens on to each the player taps, so he knows which
// one Confirm takes.
TEST_F(PlayerSeesTest, TheStarterChoiceMarksThePartnerTapped) {
  ASSERT_NO_FATAL_FAILURE(AtTheStarterChoice());
  const auto chosen = [&] {
    std::vector<std::string> marked;
    for (const Tappable& t : Buttons(See()))
      for (const char* partner : {"Sproutle", "Tidepup", "Emberkit"})
        if (t.text.starts_with(partner) && t.text.ends_with(" (chosen)")) marked.push_back(partner);
    return marked;
  };
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !chosen().empty(); }, 10)) << Dump(See());
  EXPECT_EQ(chosen(), std::vector<std::string>{"Tidepup"}) << Dump(See());
  for (const char* partner : {"Emberkit", "Sproutle", "Tidepup"}) {
    ASSERT_TRUE(Press(partner)) << Dump(See());
    EXPECT_EQ(chosen(), std::vector<std::string>{partner}) << Dump(See());
  }
}

// The creation's Boy and Girl say which of them is chosen, as the stage shows.
TEST_F(PlayerSeesTest, TheCreationMarksTheChosenHero) {
  SignIn("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 60 && !Press("Name:", 0.5); ++i)
    if (See().top && !See().top->tappables.empty()) eyes_->TapNumber(1, nullptr);
  eyes_->Unfocus();
  const auto marks = [&] {
    std::vector<std::string> both;
    for (const Tappable& t : Buttons(See()))
      if (t.text.starts_with("Boy") || t.text.starts_with("Girl")) both.push_back(t.text);
    return both;
  };
  EXPECT_EQ(marks(), (std::vector<std::string>{"Boy (chosen)", "Girl"})) << Dump(See());
  ASSERT_TRUE(Press("Girl")) << Dump(See());
  EXPECT_EQ(marks(), (std::vector<std::string>{"Boy", "Girl (chosen)"})) << Dump(See());
  ASSERT_TRUE(Press("Boy")) << Dump(See());
  EXPECT_EQ(marks(), (std::vector<std::string>{"Boy (chosen)", "Girl"})) << Dump(See());
}

// The starter chosen, the first battle takes the screen: each turn offers
// the battle's own moves, and the choice's panel and balls are gone from
// under it, so a number meant for a move never reaches them.
TEST_F(PlayerSeesTest, TheFirstBattleLeavesNothingOfTheStarterChoiceToTap) {
  ASSERT_NO_FATAL_FAILURE(AtTheStarterChoice());
  ASSERT_TRUE(Press("Emberkit")) << Dump(See());
  engine::Engine::RunFor(1);
  ASSERT_TRUE(Press("Confirm")) << Dump(See());
  const auto starterChoice = [](const ScreenModel& model) {
    for (const Tappable& t : Buttons(model))
      for (const char* text : {"Sproutle", "Tidepup", "Emberkit", "Confirm"})
        if (t.text == text || t.text == std::string(text) + " (chosen)") return true;
    return AnyWindowReads(model, "Choose your first partner");
  };
  std::optional<std::string> underneath;  // the first screen still offering the choice
  for (int turn = 0; turn < 2; ++turn) {
    ScreenModel shown;
    ASSERT_TRUE(engine::Engine::RunUntil(
        [&] {
          shown = See();
          if (!underneath && shown.battle && starterChoice(shown)) underneath = Dump(shown);
          return shown.battle && shown.battle->foe && Shows(shown, "Shoulder Rush PP:");
        },
        60))
        << "turn " << turn << ": " << Dump(See());
    ASSERT_TRUE(Press("Shoulder Rush PP:")) << Dump(shown);
  }
  EXPECT_FALSE(underneath) << *underneath;
}

// A new player as his opening leaves him: trainer made, starter chosen,
// first battle won; his first task is done and waits to be handed in.
class NewPlayerSees : public PlayerSeesTest {
 protected:
  void SetUp() override {
    PlayerSeesTest::SetUp();
    if (HasFatalFailure()) return;
    server_->EditAccount("tavik", [](testkit::DevAccount& a) {
      a.playerName = "Tavik";
      a.world.modelName = "VX_Hero_Male_001";
      a.userState = 0;
      a.starters = {1001};
      a.game.creatures = {testkit::DevStarterCard(1001)};
    });
  }
  // Taps on through what lies over the screen (a feature's news, a speech),
  // each once it has been up a second and a half, until `there`; what the
  // windows on top read meanwhile is kept in `read_`.
  bool OnUntil(const std::function<bool(const ScreenModel&)>& there, double seconds = 30) {
    std::string shown;
    double up = 0;
    for (double t = 0; t < seconds; t += 0.25) {
      engine::Engine::RunFor(0.25);
      const ScreenModel model = See();
      if (there(model)) return true;
      if (!model.top) continue;
      for (const std::string& text : model.top->texts)
        if (std::find(read_.begin(), read_.end(), text) == read_.end()) read_.push_back(text);
      up = model.top->name == shown ? up + 0.25 : 0;
      shown = model.top->name;
      if (up < 1.5) continue;
      for (const char* on : {"Go on", "Close", "Continue"})
        if (std::any_of(model.top->tappables.begin(), model.top->tappables.end(), [on](const Tappable& b) { return b.text == on; })) {
          Press(on, 1);
          up = 0;
          break;
        }
    }
    return false;
  }
  // The same, until the window on top reads a text beginning with `text`.
  bool OnTo(const std::string& text, double seconds = 30) {
    return OnUntil(
        [&](const ScreenModel& model) {
          return model.top && std::any_of(model.top->texts.begin(), model.top->texts.end(),
                                          [&](const std::string& s) { return s.rfind(text, 0) == 0; });
        },
        seconds);
  }
  // His first task handed in, the next one's trainer met: his battle opens with his words.
  void OnToTobinsWords() {
    ASSERT_NO_FATAL_FAILURE(FirstTaskHandedIn());
    ASSERT_TRUE(Press("Tasks")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("In progress")) << Dump(See());
    ASSERT_TRUE(OnTo("Moth Chaser Tobin wants to battle!", 60)) << Dump(See());
  }
  // His first task handed in and its windows passed: back in his city, at level 2.
  void FirstTaskHandedIn() {
    InTheCity("tavik", "not-a-real-pw-1");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Press("Tasks")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("Hand in")) << Dump(See());
    Answered();
    ASSERT_TRUE(OnTo("Stamina:")) << Dump(See());
  }

  // His second task handed in by beating its trainer, its reward window up;
  // `gold`: his gold on the server before the battle.
  void SecondTaskHandedIn(int32_t* gold = nullptr) {
    ASSERT_NO_FATAL_FAILURE(FirstTaskHandedIn());
    if (gold) *gold = server_->Account("tavik")->game.gold;
    ASSERT_TRUE(Press("Tasks")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("In progress")) << Dump(See());
    ASSERT_TRUE(OnUntil([](const ScreenModel& model) { return model.battle && model.battle->foe; }, 60)) << Dump(See());
    ASSERT_TRUE(battle_ui_test::PlayToEnd());
    ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin) << Dump(See());
    ASSERT_TRUE(OnUntil([](const ScreenModel& model) { return model.top && model.top->name == "Rewards"; }, 120))
        << Dump(See());
    engine::Engine::RunFor(1);  // each reward comes in 0.2 s after the last
  }

  std::vector<std::string> read_;
};

// Each of the guide's Go buttons says at what level its feature opens, a
// folded-out one too, and folding it up again leaves the city's buttons
// behind the window as they were.
TEST_F(NewPlayerSees, TheGuidesGoButtonsSayWhenTheirFeaturesOpen) {
  server_->EditAccount("tavik", [](testkit::DevAccount& a) { a.level = 6; });
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Where to go")) << Dump(See());
  Answered();
  struct Go {
    const char* button;
    const char* more;  // the entry's fold-out to open first
    const char* toast;
  };
  for (const Go& go : {Go{"Go (Creature Training)", nullptr, "Opens at level 12."}, Go{"Go (Daily Tasks)", nullptr, "Opens at level 8."},
                       Go{"Go (Characteristic Fusion)", "More#2", "Opens at level 30."},
                       Go{"Go (Effort Points)", nullptr, "Opens at level 28."}}) {
    SCOPED_TRACE(go.button);
    if (go.more) {
      ASSERT_TRUE(Press(go.more)) << Dump(See());  // the window's, after its "More to Do" tab
      engine::Engine::RunFor(1);
    }
    ASSERT_TRUE(Press(go.button)) << Dump(See());
    engine::Engine::RunFor(0.3);
    EXPECT_EQ(See().toast, go.toast) << Dump(See());
  }
  ASSERT_TRUE(Press("Up")) << Dump(See());
  engine::Engine::RunFor(1);
  const auto buttons = Buttons(See());
  for (const char* city : {"Back to town", "Chapters"})
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text == city; }))
        << city << ": " << Dump(See());
}

// The guide's mode and category tabs read as the window shows them, a
// chosen tab tapped again too, and a folded entry keeps its sub-entries
// out of sight until its More.
TEST_F(NewPlayerSees, TheGuidesTabsAndFoldsReadAsShown) {
  server_->EditAccount("tavik", [](testkit::DevAccount& a) { a.level = 5; });
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Where to go")) << Dump(See());
  Answered();
  auto offers = [&](const std::string& text) {
    const auto buttons = Buttons(See());
    return std::any_of(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text == text; });
  };
  for (const char* tab : {"Guide (on)", "Reference (off)", "Growing Creatures (on)", "Battles (off)"})
    EXPECT_TRUE(offers(tab)) << tab << ": " << Dump(See());
  EXPECT_FALSE(Reads(See(), "Effort Points")) << Dump(See());
  for (const char* sub : {"Go (Characteristic Fusion)", "Go (Effort Points)"}) EXPECT_FALSE(offers(sub)) << sub << ": " << Dump(See());
  ASSERT_TRUE(Press("More#2")) << Dump(See());
  engine::Engine::RunFor(1);
  for (const char* sub : {"Up", "Go (Characteristic Fusion)", "Go (Effort Points)"}) EXPECT_TRUE(offers(sub)) << sub << ": " << Dump(See());
  for (int tap = 0; tap < 2; ++tap) {
    ASSERT_TRUE(Press("Battles")) << Dump(See());
    engine::Engine::RunFor(1);
    for (const char* tab : {"Guide (on)", "Growing Creatures (off)", "Battles (on)"})
      EXPECT_TRUE(offers(tab)) << tab << " after tap " << tap + 1 << ": " << Dump(See());
  }
  // The battles page lists the battle modes, each with the level it opens at.
  for (const char* entry : {"Go (Gym Battles)", "Go (Four Kings)", "Go (Arena)"}) EXPECT_TRUE(offers(entry)) << entry << ": " << Dump(See());
  EXPECT_FALSE(Reads(See(), "Creature Training")) << Dump(See());
}

// Each of the guide's tabs lists its entries, and each entry's Go opens the
// window it tells of (a guild errand walks him to the one who gives it).
TEST_F(PlayerSeesTest, EachGuideTabListsEntriesThatOpenTheirWindows) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  struct Go {
    const char* tab;
    const char* entry;
    const char* opens;  // the window the Go brings up
  };
  const Go goes[] = {
      // The guild's errand givers stand in another area: the way there asks first.
      {"Guild", "Guild Studies", "Guild"},
      {"Guild", "Guild Tasks", "Notice"},
      {"Guild", "Guild Fruit Tree", "Notice"},
      {"Events", "Hunting Grounds", "Hunting grounds"},
      {"Events", "Egg Hatchery", "Hatchery"},
      {"Events", "Champion Road", "Champion Road"},
      {"More to Do", "World Map", "Map"},
      {"More to Do", "Bonds", "Bonds"},
      {"More to Do", "Creature Exchange", "The exchange"},
      {"More to Do", "Trainer Looks", "Trainer"},
  };
  for (const Go& go : goes) {
    SCOPED_TRACE(go.entry);
    ASSERT_TRUE(Press("Where to go")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press(go.tab)) << Dump(See());
    engine::Engine::RunFor(1);
    ASSERT_TRUE(Press("Go (" + std::string(go.entry) + ")")) << Dump(See());
    Answered();
    EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().top && See().top->name == go.opens; }, 30)) << Dump(See());
    for (int i = 0; i < 4 && See().top && See().top->name != HudTitle(); ++i) {
      if (!Press("Close", 1) && !Press("Cancel", 1) && !Press("Leave", 1) && !Press("Back", 1)) break;
      Answered();
    }
  }
}

// The task window marks the tab it shows, lists each reward a task pays,
// and its panel offers a hand-in only for a task that is done.
// A tab not open at his level says at which level it opens, and the main
// tab stays the one shown.
TEST_F(NewPlayerSees, ATabNotOpenYetSaysItsLevel) {
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  for (const char* tab : {"Daily", "Achievements", "Bounties"}) {
    ASSERT_TRUE(Press(tab)) << Dump(See());
    Answered();
    const ScreenModel told = See();
    const std::vector<std::string> texts = told.top ? told.top->texts : std::vector<std::string>{};
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Opens at level "); }) ||
                told.toast.starts_with("Opens at level "))
        << tab << ": " << Dump(told);
    engine::Engine::RunFor(5);  // the word goes by
    const std::vector<Tappable> buttons = Buttons(See());
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const Tappable& t) { return t.text == "Main (on)"; }))
        << tab << ": " << Dump(See());
  }
}

TEST_F(NewPlayerSees, TheTaskWindowMarksItsTabAndListsWhatATaskPays) {
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  auto offers = [&](const std::string& text) {
    const auto buttons = Buttons(See());
    return std::any_of(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text == text; });
  };
  for (const char* tab : {"Main (on)", "Daily (off)", "Achievements (off)", "Bounties (off)"})
    EXPECT_TRUE(offers(tab)) << tab << ": " << Dump(See());
  // The first task is done: its panel hands it in.
  EXPECT_TRUE(offers("Hand in")) << Dump(See());
  // The trainer's task pays a creature card with its gold and potion.
  for (const char* reward : {"Gold \u00d7600", "Tidepup Card \u00d71"}) EXPECT_TRUE(Reads(See(), reward)) << reward << ": " << Dump(See());
  ASSERT_TRUE(Press("Details (Defeat")) << Dump(See());
  Answered();
  const ScreenModel tobin = See();
  EXPECT_TRUE(Reads(tobin, "Defeat Moth Chaser Tobin.")) << Dump(tobin);
  EXPECT_FALSE(offers("Hand in")) << Dump(tobin);
  EXPECT_FALSE(Reads(tobin, "Hand in")) << Dump(tobin);
}

// The settings window names the trainer's own level as such, and claims no
// peak level other than the one the peak level window has from the server.
TEST_F(PlayerSeesTest, TheSettingsLevelsAgreeWithThePeakLevelWindow) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Settings")) << Dump(See());
  Answered();
  const ScreenModel settings = See();
  ASSERT_TRUE(settings.top && settings.top->name == "Settings") << Dump(settings);
  const std::string level = std::to_string(server_->Account(testkit::kLongTimeAccount)->level);
  EXPECT_TRUE(Reads(settings, "Trainer Lv." + level)) << Dump(settings);
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  for (const char* tap : {"Menu", "Peak level"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const ScreenModel peak = See();
  const auto shown = std::find_if(peak.top->texts.begin(), peak.top->texts.end(),
                                  [](const std::string& t) { return t.starts_with("Peak level: "); });
  ASSERT_NE(shown, peak.top->texts.end()) << Dump(peak);
  for (const std::string& t : settings.top->texts)
    if (t.starts_with("Peak Lv.")) {
      EXPECT_EQ(t.substr(8), shown->substr(12)) << Dump(settings) << " / " << Dump(peak);
    }
}

// The turntable stands for a new player too: its prices and time are the
// server's, a free draw is taken as offered, and a paid one charges the
// price shown; an hour on the server's clock is an hour off its time.
TEST_F(NewPlayerSees, TheTurntableShowsItsPricesAndADrawChargesThem) {
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  const int32_t crystals = server_->Account("tavik")->game.crystal;
  ASSERT_TRUE(Press("Turntable")) << Dump(See());
  Answered();
  // The window counts its time down from the server's on its own clock.
  EXPECT_TRUE(Reads(See(), "Time left: 02:00:00") || Reads(See(), "Time left: 01:59:59")) << Dump(See());
  for (const char* text : {"Free draws: 2", "One draw: Free", "Ten draws: 280 Crystal"})
    EXPECT_TRUE(Reads(See(), text)) << text << ": " << Dump(See());
  for (int draw = 1; draw <= 3; ++draw) {
    SCOPED_TRACE(draw);
    ASSERT_TRUE(Press("One draw")) << Dump(See());
    Answered();
    EXPECT_TRUE(Shows(See(), draw <= 2 ? "Use a free draw?" : "Draw \u00d71 for 30 crystals?")) << Dump(See());
    ASSERT_TRUE(Press("Confirm")) << Dump(See());
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "Got it"); }, 15)) << Dump(See());
    ASSERT_TRUE(Press("Got it")) << Dump(See());
    engine::Engine::RunFor(10);  // the win's announcement and its gain go by
    const std::string drawn = "Draws so far: " + std::to_string(draw);
    EXPECT_TRUE(engine::Engine::RunUntil(
        [&] {
          const ScreenModel model = See();
          return model.top && model.top->name == "Turntable" && Reads(model, drawn);
        },
        20))
        << drawn << ": " << Dump(See());
  }
  EXPECT_EQ(server_->Account("tavik")->game.crystal, crystals - 30);
  EXPECT_TRUE(Reads(See(), "One draw: 30 Crystal")) << Dump(See());
  BackToTheCity();
  server_->AdvanceClock(3600 * 1000);
  ASSERT_TRUE(Press("Turntable")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Time left: 01:00:00") || Reads(See(), "Time left: 00:59:59")) << Dump(See());
}

// The evolution tab's line shows each form of the species, none of them
// marked fainted: a form alone is no creature of his with health to lose.
TEST_F(NewPlayerSees, TheEvolutionLinesFormsAreNotMarkedFainted) {
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Evolution"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const std::vector<Tappable> buttons = Buttons(See());
  for (const char* form : {"Emberkit Improved", "Blazefang Improved"}) {
    auto it = std::find_if(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text.starts_with(form); });
    ASSERT_NE(it, buttons.end()) << form << ": " << Dump(See());
    EXPECT_EQ(it->text.find("Fainted"), std::string::npos) << Dump(See());
  }
}

// The main tab's panel reads the rewards of the task its Details showed,
// beside the rows' own; a locked task's row says so on its button.
TEST_F(NewPlayerSees, TheTaskPanelReadsTheRewardsOfTheTaskShown) {
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  // The panel's reward cells show the item when tapped: they read as buttons.
  auto count = [](const ScreenModel& model, const std::string& text) {
    if (!model.top) return 0L;
    return std::count(model.top->texts.begin(), model.top->texts.end(), text) +
           std::count_if(model.top->tappables.begin(), model.top->tappables.end(),
                         [&](const Tappable& t) { return t.text == text; });
  };
  struct Case {
    const char* details;
    const char* shownOnly;  // read by its row and by the panel
    const char* otherOnly;  // read by its row alone
  };
  for (const Case& c : {Case{"Details (Defeat", "Tidepup Card \u00d71", "Gold \u00d7300"},
                        Case{"Details (Talk", "Gold \u00d7300", "Tidepup Card \u00d71"}}) {
    ASSERT_TRUE(Press(c.details)) << Dump(See());
    Answered();
    const ScreenModel model = See();
    EXPECT_EQ(count(model, c.shownOnly), 2) << c.details << ": " << Dump(model);
    EXPECT_EQ(count(model, c.otherOnly), 1) << c.details << ": " << Dump(model);
    EXPECT_TRUE(Reads(model, "Locked")) << Dump(model);
    EXPECT_FALSE(Reads(model, "Done")) << Dump(model);
  }
}

// The handed-in task's reward window names itself and each reward with its
// amount, as the task's row showed them.
TEST_F(NewPlayerSees, TheTaskRewardWindowReadsEachRewardWithItsAmount) {
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Hand in")) << Dump(See());
  Answered();
  ASSERT_TRUE(OnTo("Potion")) << Dump(See());
  engine::Engine::RunFor(1);  // each reward comes in 0.2 s after the last
  const ScreenModel rewards = See();
  ASSERT_TRUE(rewards.top);
  EXPECT_EQ(rewards.top->name, "Rewards");
  EXPECT_TRUE(Reads(rewards, "Gold \u00d7300")) << Dump(rewards);
  EXPECT_TRUE(Reads(rewards, "Potion \u00d71")) << Dump(rewards);
}

// The level the hand-in gave: the level-up window says what each figure
// is, and its stamina is the city's before and after, the level's
// stamina added.
TEST_F(NewPlayerSees, TheLevelUpWindowReadsTheCitysStaminaBeforeAndAfter) {
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Reads(See(), "Stamina: 61/61")) << Dump(See());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Hand in")) << Dump(See());
  Answered();
  ASSERT_TRUE(OnTo("Stamina was")) << Dump(See());
  const ScreenModel up = See();
  for (const char* line : {"Trainer level: 2", "Creature level limit was: 1", "Creature level limit now: 2", "Stamina limit was: 61",
                           "Stamina limit now: 62", "Stamina was: 61", "Stamina now: 66"})
    EXPECT_TRUE(Reads(up, line)) << line << ": " << Dump(up);
  ASSERT_TRUE(Press("Go on")) << Dump(up);
  Answered();
  ASSERT_TRUE(OnTo("Stamina:")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Stamina: 66/62")) << Dump(See());
}

// The second task sends him to the moth chaser, who speaks his own lines
// and battles him.
TEST_F(NewPlayerSees, TheSecondTasksTrainerBattles) {
  ASSERT_NO_FATAL_FAILURE(FirstTaskHandedIn());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("In progress")) << Dump(See());
  read_.clear();
  const bool fights = OnUntil([](const ScreenModel& model) { return model.battle && model.battle->foe; }, 60);
  std::string heard;
  for (const std::string& t : read_) heard += " \"" + t + "\"";
  ASSERT_TRUE(fights) << "heard:" << heard << "; now " << Dump(See());
  EXPECT_EQ(See().battle->foe->name, "Emberkit");
  EXPECT_EQ(See().battle->foe->level, "Lv.3");
  EXPECT_NE(std::find(read_.begin(), read_.end(), "\"The professor sent you? Then show me what your partner can do!\""), read_.end()) << heard;
  EXPECT_EQ(std::find(read_.begin(), read_.end(), "\"Choose your first partner.\""), read_.end()) << heard;
}

// The moth chaser beaten: from the battle's end to the won page's buttons
// every screen reads by its name, and the won page lists its rewards as what
// was won, each with its amount, not as buttons.
TEST_F(NewPlayerSees, TheTrainersWonPageReadsByItsTitleAndItsRewardsAsWon) {
  ASSERT_NO_FATAL_FAILURE(FirstTaskHandedIn());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("In progress")) << Dump(See());
  ASSERT_TRUE(OnUntil([](const ScreenModel& model) { return model.battle && model.battle->foe; }, 60)) << Dump(See());
  ASSERT_TRUE(battle_ui_test::PlayToEnd());
  std::vector<std::string> names;
  ScreenModel won;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        const ScreenModel now = See();
        if (now.top && (names.empty() || names.back() != now.top->name)) names.push_back(now.top->name);
        won = now;
        return Shows(now, "Continue");
      },
      120))
      << Dump(See());
  for (const std::string& name : names) EXPECT_NE(name, "Battle UI") << ::testing::PrintToString(names);
  EXPECT_NE(std::find(names.begin(), names.end(), "Victory!"), names.end()) << ::testing::PrintToString(names);
  ASSERT_TRUE(won.top) << ::testing::PrintToString(names);
  for (const char* cell : {"Potion \u00d71", "Zumi Ball \u00d71"}) {
    EXPECT_TRUE(Reads(won, cell)) << cell << ": " << Dump(won);
    for (const Tappable& t : Buttons(won)) EXPECT_EQ(t.text.find(cell), std::string::npos) << Dump(won);
  }
}

// The moth chaser's task handed in: its reward window shows the won
// creature's cell among the rewards, and offers no button for the cell, whose
// tap does nothing; the cover that closes the window is its one button.
TEST_F(NewPlayerSees, TheTaskRewardsCreatureCellIsShownAndNoButton) {
  ASSERT_NO_FATAL_FAILURE(SecondTaskHandedIn());
  const ScreenModel rewards = See();
  ASSERT_TRUE(rewards.top);
  std::vector<std::string> taps;
  for (const Tappable& t : rewards.top->tappables) taps.push_back(t.text);
  EXPECT_EQ(taps, std::vector<std::string>{"Go on"}) << Dump(rewards);
  EXPECT_TRUE(Reads(rewards, "Tidepup Card \u00d71")) << Dump(rewards);
}

// The moth chaser beaten, the player logs out from the settings and in
// again: the city comes back with no battle, the trainer does not call him
// out a second time.
TEST_F(NewPlayerSees, ABeatenTrainerDoesNotBattleAgainAfterANewLogin) {
  ASSERT_NO_FATAL_FAILURE(SecondTaskHandedIn());
  ASSERT_TRUE(Press("Go on")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "Keep"); }, 10)) << Dump(See());
  ASSERT_TRUE(Press("Keep")) << Dump(See());  // the task's Tidepup
  ASSERT_TRUE(OnTo("Stamina:")) << Dump(See());
  ASSERT_TRUE(Press("Settings")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Other")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Log out")) << Dump(See());
  Answered();
  if (Shows(See(), "Confirm")) {
    ASSERT_TRUE(Press("Confirm")) << Dump(See());
  }
  ASSERT_NO_FATAL_FAILURE(InTheCity("tavik", "not-a-real-pw-1"));
  read_.clear();
  const bool fights = OnUntil([](const ScreenModel& model) { return model.battle.has_value(); }, 30);
  std::string heard;
  for (const std::string& t : read_) heard += " \"" + t + "\"";
  EXPECT_FALSE(fights) << "heard:" << heard << "; now " << Dump(See());
  EXPECT_EQ(std::find(read_.begin(), read_.end(), "Moth Chaser Tobin wants to battle!"), read_.end()) << heard;
  EXPECT_TRUE(QVCityMainScreen::Get() != nullptr) << Dump(See());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Catch 3 wild creatures. (0 / 3)")) << Dump(See());
}

// The story goes on after the moth chaser: the task window's main tab shows
// the next task of the chain, the catch in the grass.
TEST_F(NewPlayerSees, AfterTheMothChaserTheStoryGoesOnToTheCatch) {
  ASSERT_NO_FATAL_FAILURE(SecondTaskHandedIn());
  // The reward's Tidepup greets him; he keeps it.
  ASSERT_TRUE(OnUntil([](const ScreenModel& model) { return Shows(model, "Keep"); }, 60)) << Dump(See());
  ASSERT_TRUE(Press("Keep")) << Dump(See());
  ASSERT_TRUE(OnTo("Stamina:", 60)) << Dump(See());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Main")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Catch 3 wild creatures. (0 / 3)")) << Dump(See());
  EXPECT_FALSE(Shows(See(), "No task to show.")) << Dump(See());
}

// A leader with a Z-move offers it in the battle by its name; its panel
// reads the move's power and accuracy under their captions, as a move's
// row does, and nothing in it by an object's name.
TEST_F(PlayerSeesTest, ALeadersZMoveIsOfferedByName) {
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& a) { a.game.creatures.front().cardId = 1002; });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Adventure")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return QVBattleEntityManager::GetInstance() && QVBattleEntityManager::GetInstance()->m_isInSelectingSkill; }, 60)) << Dump(See());
  ASSERT_TRUE(Shows(See(), "Z-move")) << Dump(See());

  ASSERT_TRUE(Press("Z-move")) << Dump(See());
  engine::Engine::RunFor(0.5);
  const ScreenModel panel = See();
  std::vector<std::string> texts;
  for (const Window& w : panel.behind) texts.insert(texts.end(), w.texts.begin(), w.texts.end());
  if (panel.top) texts.insert(texts.end(), panel.top->texts.begin(), panel.top->texts.end());
  const auto reads = [&](const std::string& start, const std::string& end) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
      const std::string figure = t.size() > start.size() + end.size() && t.starts_with(start) && t.ends_with(end)
                                     ? t.substr(start.size(), t.size() - start.size() - end.size())
                                     : std::string();
      return !figure.empty() && figure.find_first_not_of("0123456789") == std::string::npos;
    });
  };
  EXPECT_TRUE(reads("Power: ", "")) << Dump(panel);
  EXPECT_TRUE(reads("Accuracy: ", "%")) << Dump(panel);
  for (const Fallback& f : eyes_->fallbacks())
    EXPECT_EQ(f.object.find("ZSkillPanel"), std::string::npos) << "\"" << f.shown << "\" (" << f.object << ")";
}

// A ball thrown in the city's adventure battle, where no catch is allowed,
// is refused in the battle's own words.
TEST_F(PlayerSeesTest, ABallInTheAdventureBattleIsRefusedInWords) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Adventure")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().battle && See().battle->mine && Shows(See(), "Bag"); }, 60)) << Dump(See());
  ASSERT_NO_FATAL_FAILURE(ThrowAZumiBall());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "You can't throw a ball in this battle."; }, 2)) << Dump(See());
}

// Past the catch the story goes on out of the vale: handing the catch in
// brings the first chapter's trainer, whose reward's trainer experience
// brings him to level 7 of the level task's 8.
TEST_F(NewPlayerSees, PastTheCatchTheStoryLeadsIntoTheHollowAndUpTheLevels) {
  server_->EditAccount("tavik", [](testkit::DevAccount& a) {
    a.level = 6;
    std::erase_if(a.tasks.tasks, [](const protocol::TaskData& t) { return t.type == 1; });
    a.tasks.tasks.push_back(testkit::DevTask(1001, 1, 1, 1, 1, 1));
    a.tasks.tasks.push_back(testkit::DevTask(1002, 1, 2, 1, 1, 1));
    a.tasks.tasks.push_back(testkit::DevTask(1003, 1, 3, 3, 3, 0));
  });
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Shows(TasksTab("Main"), "Catch 3 wild creatures. (3 / 3)")) << Dump(See());
  ASSERT_TRUE(Press("Hand in")) << Dump(See());
  Answered();
  ASSERT_TRUE(OnTo("Stamina:", 60)) << Dump(See());
  ScreenModel main = TasksTab("Main");
  EXPECT_TRUE(Shows(main, "Beat a trainer of Mossy Hollow. (0 / 1)")) << Dump(main);
  // The next task's reward: trainer experience enough for one level.
  // He beats the hollow's first trainer from the chapter list.
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Chapters")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Enter (Mossy Hollow)")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Challenge")) << Dump(See());
  ASSERT_TRUE(OnUntil([](const ScreenModel& model) { return model.battle && model.battle->foe; }, 60)) << Dump(See());
  ASSERT_TRUE(battle_ui_test::PlayToEnd());
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin) << Dump(See());
  ASSERT_TRUE(OnTo("Sweeps left today", 60)) << Dump(See());
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  BackToTheCity();
  main = TasksTab("Main");
  ASSERT_TRUE(Shows(main, "Beat a trainer of Mossy Hollow. (1 / 1)")) << Dump(main);
  ASSERT_TRUE(Press("Hand in")) << Dump(See());
  Answered();
  ASSERT_TRUE(OnTo("Stamina:", 60)) << Dump(See());
  main = TasksTab("Main");
  EXPECT_TRUE(Shows(main, "Reach trainer level 8. (7 / 8)")) << Dump(main);
  EXPECT_FALSE(Shows(main, "No task to show.")) << Dump(main);
}

// A sweep's row names what its amounts are of, and its cover reads as what a
// tap on it does.
TEST_F(PlayerSeesTest, ASweepsRowNamesItsGoldAndExperience) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Chapters")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Enter (Mossy Hollow)")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Sweep")) << Dump(See());
  Answered();
  engine::Engine::RunFor(2);  // the row's reveal
  EXPECT_TRUE(Reads(See(), "Gold \u00d7120")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Trainer Experience \u00d760")) << Dump(See());
  // The level's own Close and the results' cover, each read once.
  int closes = 0;
  for (const Tappable& t : Buttons(See())) {
    EXPECT_NE(t.text, "Cover") << Dump(See());
    closes += t.text == "Close";
  }
  EXPECT_EQ(closes, 1) << Dump(See());
  EXPECT_TRUE(Press("Close (Sweep)")) << Dump(See());
  Answered();
  EXPECT_FALSE(QVSweep::GetInstance()) << Dump(See());
}

// Ten sweeps at once: each run's gold rises as a notice of its own, then
// the results list every run, and their OK leaves the level's window.
TEST_F(PlayerSeesTest, TenSweepsRiseAsTenNoticesAndListEachRun) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Chapters")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Enter (Mossy Hollow)")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Sweep x10")) << Dump(See());
  const std::vector<std::string> notice = NoticeBurst(60);
  ASSERT_FALSE(notice.empty()) << Dump(See());
  EXPECT_EQ(std::count(notice.begin(), notice.end(), "Gold 120G"), 10) << ::testing::PrintToString(notice);
  EXPECT_TRUE(Reads(See(), "Run 10")) << Dump(See());
  ASSERT_TRUE(Press("OK")) << Dump(See());
  Answered();
  EXPECT_FALSE(Reads(See(), "Run 1")) << Dump(See());
}

// One sweep's notice reads every credit of the run, as the rows list them.
TEST_F(PlayerSeesTest, OneSweepsNoticeNamesItsGoldAndExperience) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Chapters", "Enter (Mossy Hollow)"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(Press("Sweep")) << Dump(See());
  const std::vector<std::string> notice = NoticeBurst(20);
  ASSERT_FALSE(notice.empty()) << Dump(See());
  for (const char* credit : {"Gold 120G", "Potion x1", "Trainer Experience x60"})
    EXPECT_EQ(std::count(notice.begin(), notice.end(), credit), 1) << credit << ": " << ::testing::PrintToString(notice);
}

// The chapter's level row marks the level a Challenge fights; a tapped open
// level becomes it.
TEST_F(PlayerSeesTest, ATappedOpenLevelIsMarkedAndFought) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Chapters")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Enter (Mossy Hollow)")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Sprout Keeper Ilsa (chosen)")) << Dump(See());
  ASSERT_TRUE(Press("Pond Watcher Oren")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Pond Watcher Oren (chosen)")) << Dump(See());
  EXPECT_FALSE(Shows(See(), "Sprout Keeper Ilsa (chosen)")) << Dump(See());
  ASSERT_TRUE(Press("Challenge")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Pond Watcher Oren wants to battle!"); }, 60)) << Dump(See());
}

// A level not open yet reads greyed; tapped, it says why and the level
// a Challenge fights stays the one marked.
TEST_F(PlayerSeesTest, ALockedLevelReadsGreyedAndTappedSaysWhy) {
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Chapters")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Enter (Mossy Hollow)")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Pond Watcher Oren (greyed)")) << Dump(See());
  engine::Engine::RunFor(0.3);
  EXPECT_EQ(See().toast, "Win the level before it first.") << Dump(See());
  EXPECT_TRUE(Shows(See(), "Sprout Keeper Ilsa (chosen)")) << Dump(See());
}

// The trainer level's task brings a grass partner, one of the element the
// town's gym asks for, to raise to its level.
TEST_F(NewPlayerSees, TheTrainerLevelsTaskBringsAGrassPartnerForTheGym) {
  server_->EditAccount("tavik", [](testkit::DevAccount& a) {
    a.level = 8;
    std::erase_if(a.tasks.tasks, [](const protocol::TaskData& t) { return t.type == 1; });
    for (int32_t quest = 1; quest <= 4; ++quest) a.tasks.tasks.push_back(testkit::DevTask(1000 + quest, 1, quest, 1, 1, 1));
    a.tasks.tasks.push_back(testkit::DevTask(1005, 1, 5, 0, 8, 0));
  });
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Shows(TasksTab("Main"), "Reach trainer level 8. (8 / 8)")) << Dump(See());
  ASSERT_TRUE(Press("Hand in")) << Dump(See());
  Answered();
  ASSERT_TRUE(OnUntil([](const ScreenModel& model) { return Shows(model, "Keep"); }, 60)) << Dump(See());
  const ScreenModel partner = See();
  for (const char* text : {"Sproutle", "Type: Grass", "Lv.5"}) EXPECT_TRUE(Reads(partner, text)) << text << ": " << Dump(partner);
  // One level, the creature's; the skills it will learn by their names and
  // levels; no chart of individual values it did not come with.
  EXPECT_EQ(std::count_if(partner.top->texts.begin(), partner.top->texts.end(), [](const std::string& t) { return t.starts_with("Lv."); }), 1)
      << Dump(partner);
  EXPECT_TRUE(Reads(partner, "Learnt at level 10")) << Dump(partner);
  EXPECT_FALSE(Reads(partner, "HP: 0")) << Dump(partner);
  ASSERT_TRUE(Press("Keep")) << Dump(See());
}

// The online gift's window shows what the gift holds, each with its amount.
TEST_F(NewPlayerSees, TheOnlineGiftShowsWhatItHolds) {
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Online Gift")) << Dump(See());
  Answered();
  for (const char* cell : {"Gold \u00d7200", "Potion \u00d71"}) EXPECT_TRUE(Shows(See(), cell)) << cell << ": " << Dump(See());
}

// The city's task strip offers its task's button and no Details: there is
// no task list open to show them in.
TEST_F(NewPlayerSees, TheTaskStripOffersNoDetailsItHasNowhereToShow) {
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel city = See();
  const auto strip = std::find_if(city.behind.begin(), city.behind.end(), [](const Window& w) { return w.name == "Tasks"; });
  ASSERT_NE(strip, city.behind.end()) << Dump(city);
  ASSERT_FALSE(strip->tappables.empty()) << Dump(city);
  for (const Tappable& t : strip->tappables) EXPECT_NE(t.text, "Details") << Dump(city);
}

// The strip's button on a catch not yet made takes him towards its grass,
// asking first, and hands nothing in: the task stays where it was.
TEST_F(NewPlayerSees, TheStripsButtonOnAnUnfinishedCatchAsksToTravelAndHandsNothingIn) {
  server_->EditAccount("tavik", [](testkit::DevAccount& a) {
    a.level = 6;
    std::erase_if(a.tasks.tasks, [](const protocol::TaskData& t) { return t.type == 1; });
    a.tasks.tasks.push_back(testkit::DevTask(1001, 1, 1, 1, 1, 1));
    a.tasks.tasks.push_back(testkit::DevTask(1002, 1, 2, 1, 1, 1));
    a.tasks.tasks.push_back(testkit::DevTask(1003, 1, 3, 1, 3, 0));
  });
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("In progress")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "That is in another area. Teleport there?")) << Dump(See());
  EXPECT_FALSE(See().top && See().top->name == "Rewards") << Dump(See());
  ASSERT_TRUE(Press("Cancel")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(TasksTab("Main"), "Catch 3 wild creatures. (1 / 3)")) << Dump(See());
  const std::optional<testkit::DevAccount> tavik = server_->Account("tavik");
  ASSERT_TRUE(tavik);
  for (const protocol::TaskData& t : tavik->tasks.tasks)
    if (t.id == 1003) {
      EXPECT_EQ(t.state, 0) << "not handed in";
    }
}

// With the story handed in to its end the main tab says so, and offers no
// hand-in.
TEST_F(NewPlayerSees, AtTheStorysEndTheMainTabOffersNoHandIn) {
  server_->EditAccount("tavik", [](testkit::DevAccount& a) {
    for (auto& t : a.tasks.tasks)
      if (t.type == 1) t.state = 1, t.progress = t.target;
  });
  InTheCity("tavik", "not-a-real-pw-1");
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel main = TasksTab("Main");
  EXPECT_TRUE(Shows(main, "No task to show.")) << Dump(main);
  EXPECT_FALSE(Shows(main, "Hand in")) << Dump(main);
  for (const Tappable& t : Buttons(main)) EXPECT_NE(t.text, "Hand in") << Dump(main);
}

// Quenra plays already: her story stands where her level has brought her,
// the vale's tasks and the trainer level behind her, the hollow's stages
// her next; nothing early waits to be handed in.
TEST_F(PlayerSeesTest, QuenrasStoryStandsWhereHerLevelHasBroughtHer) {
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel main = TasksTab("Main");
  EXPECT_TRUE(Shows(main, "Win 3 stages of Mossy Hollow. (0 / 3)")) << Dump(main);
  for (const char* early : {"Talk to Professor Brindle.", "Defeat Moth Chaser Tobin.", "Catch 3 wild creatures.", "Reach trainer level"})
    EXPECT_FALSE(Shows(main, early)) << early << ": " << Dump(main);
}

// Her hollow task asks for stages: the same stage won twice is one stage.
TEST_F(NewPlayerSees, AStageWonAgainIsNoNewStageForTheHollowsTask) {
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  for (int win = 0; win < 2; ++win) {
    for (const char* tap : {"Chapters", "Enter (Mossy Hollow)"}) {
      ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
      Answered();
    }
    ASSERT_TRUE(Press("Challenge")) << Dump(See());
    ASSERT_TRUE(OnUntil([](const ScreenModel& model) { return model.battle && model.battle->foe; }, 60)) << Dump(See());
    ASSERT_TRUE(battle_ui_test::PlayToEnd());
    ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin) << Dump(See());
    ASSERT_TRUE(OnTo("Sweeps left today", 60)) << Dump(See());
    ASSERT_TRUE(Press("Close")) << Dump(See());
    Answered();
    BackToTheCity();
  }
  const ScreenModel main = TasksTab("Main");
  EXPECT_TRUE(Shows(main, "Win 3 stages of Mossy Hollow. (1 / 3)")) << Dump(main);
}

// The long-time player's story is behind him: neither the city nor the
// task window offers him the new player's first tasks to hand in.
TEST_F(PlayerSeesTest, TheLongTimePlayersStoryIsBehindHim) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* early : {"Talk to Professor Brindle.", "Defeat Moth Chaser Tobin."})
    EXPECT_FALSE(Shows(See(), early)) << early << ": " << Dump(See());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Main")) << Dump(See());
  Answered();
  const ScreenModel main = See();
  for (const char* early : {"Talk to Professor Brindle.", "Defeat Moth Chaser Tobin."})
    EXPECT_FALSE(Shows(main, early)) << early << ": " << Dump(main);
  for (const Tappable& t : Buttons(main)) EXPECT_NE(t.text, "Hand in") << Dump(main);
}

// A new day on the server's clock: once the daily panel's count-down has
// run out, the day's tasks and count start again. The day is the server's
// (GMT+8, the city clock's): late in its evening a few minutes are left.
TEST_F(PlayerSeesTest, TheDailyTasksStartAgainWhenTheServersDayRolls) {
  testkit::DevClockStillAt(23, 50);
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.tasks.taskCount = 2; });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Daily")) << Dump(See());
  Answered();
  const ScreenModel before = See();
  ASSERT_TRUE(Reads(before, "Daily tasks done: 2/3")) << Dump(before);
  ASSERT_TRUE(Shows(before, "Catch something at Glimmer Pier 3 times. (1 / 3)")) << Dump(before);
  int h = 0, m = 0, sec = -1;
  for (const std::string& t : before.top->texts) std::sscanf(t.c_str(), "Resets in: %d:%d:%d", &h, &m, &sec);
  ASSERT_GE(sec, 0) << Dump(before);
  EXPECT_NEAR((h * 60 + m) * 60 + sec, 10 * 60, 60) << Dump(before);  // ten minutes to the day's end
  server_->AdvanceClock(((h * 60 + m) * 60 + sec + 5) * int64_t{1000});
  // The next answer (the heartbeat's) tells the client the server's time.
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Daily tasks done: 0/3"); }, 30)) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Catch something at Glimmer Pier 3 times. (0 / 3)")) << Dump(See());
}

// The achievement rows read each reward with its amount; a Details button
// stands only on the rows whose tab has a panel to show them in.
TEST_F(PlayerSeesTest, TaskRowsReadTheirRewardsAndOfferDetailsWhereTheyShowThem) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  auto details = [&] {
    int n = 0;
    for (const Tappable& t : Buttons(See())) n += t.text.starts_with("Details");
    return n;
  };
  for (const char* tab : {"Daily", "Achievements"}) {
    ASSERT_TRUE(Press(tab)) << Dump(See());
    Answered();
    EXPECT_EQ(details(), 0) << tab << ": " << Dump(See());
  }
  EXPECT_TRUE(Shows(See(), "Gold \u00d7900")) << Dump(See());
  EXPECT_TRUE(Shows(See(), "Potion \u00d71")) << Dump(See());
  ASSERT_TRUE(Press("Bounties")) << Dump(See());
  Answered();
  EXPECT_EQ(details(), 1) << Dump(See());
}

// The guild window's rules say what they are; a prayer shows in the
// member's contribution on the members tab and in the guild log beside the
// guild's joins, at the time the city's clock (GMT+8) read.
TEST_F(PlayerSeesTest, HisPrayerShowsInHisContributionAndTheGuildLog) {
  testkit::DevClockStillAt(13, 23);
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Guild", "Rules"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_TRUE(Shows(See(), "Guild rules")) << Dump(See());
  EXPECT_TRUE(Shows(See(), "Members pray for the guild")) << Dump(See());
  for (const char* tap : {"Yes", "Prayer", "Humble prayer", "Yes", "Members"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_TRUE(Shows(See(), "Lv.58 Morwick Power: 10574 Contribution: 5420")) << Dump(See());
  ASSERT_TRUE(Press("Guild log")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "13:23   Morwick prayed for the guild")) << Dump(See());
  EXPECT_TRUE(Shows(See(), "Sorrel Quine joined the guild")) << Dump(See());
}

// With the day's prayers used up, a prayer says why it is not made, and
// the panel's own button reads as what it does: it asks for the prayer
// state again (the prayers left stay 0).
TEST_F(PlayerSeesTest, WithNoPrayersLeftAPrayerSaysWhy) {
  const int32_t me = server_->Account(testkit::kLongTimeAccount)->playerId;
  server_->EditGuilds([me](testkit::DevGuildWorld& w) { w.blessed[me] = w.blessPerDay; });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Guild", "Prayer"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_TRUE(Reads(See(), "Prayers left: 0")) << Dump(See());
  const std::vector<Tappable> buttons = Buttons(See());
  EXPECT_FALSE(std::any_of(buttons.begin(), buttons.end(), [](const Tappable& t) { return t.text == "Pray"; })) << Dump(See());
  ASSERT_TRUE(Press("Refresh")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Prayers left: 0")) << Dump(See());
  const int32_t gold = server_->Account(testkit::kLongTimeAccount)->game.gold;
  for (const char* tap : {"Humble prayer", "Yes"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    engine::Engine::RunFor(0.5);
  }
  EXPECT_EQ(See().toast, "No prayers left today.") << Dump(See());
  EXPECT_EQ(server_->Account(testkit::kLongTimeAccount)->game.gold, gold);
  // A reward box's own Close beside the window's: the count names neither,
  // the window's names the window.
  engine::Engine::RunFor(3);
  ASSERT_TRUE(Press("Reward box")) << Dump(See());
  Answered();
  const std::vector<Tappable> boxOpen = Buttons(See());
  EXPECT_EQ(std::count_if(boxOpen.begin(), boxOpen.end(), [](const Tappable& t) { return t.text == "Close"; }), 1)
      << Dump(See());
  EXPECT_EQ(std::count_if(boxOpen.begin(), boxOpen.end(), [](const Tappable& t) { return t.text == "Close (Guild)"; }), 1)
      << Dump(See());
  EXPECT_FALSE(Shows(See(), "Close (Prayers")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Prayers left: 0")) << Dump(See());
}

// The battle modes scrolled on: a card scrolled out of the list takes its
// words with it, none left as words without their tap, and scrolled back
// it is tapped again.
TEST_F(PlayerSeesTest, ACardScrolledOutOfItsListTakesItsWordsWithIt) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Battles")) << Dump(See());
  Answered();
  auto offers = [&](const std::string& text) {
    const auto buttons = Buttons(See());
    return std::any_of(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text == text; });
  };
  ASSERT_TRUE(offers("Champion Road")) << Dump(See());
  std::string why;
  ASSERT_TRUE(eyes_->ScrollList(true, &why)) << why;
  Answered();
  for (const char* mode : {"Champion Road", "Arena", "Live Battles"})
    EXPECT_FALSE(Reads(See(), mode) && !offers(mode)) << mode << ": " << Dump(See());
  ASSERT_TRUE(eyes_->ScrollList(false, &why)) << why;
  Answered();
  EXPECT_TRUE(offers("Champion Road")) << Dump(See());
}

// A list longer than its window scrolls at the player's key: the guild's
// five members, three at a time, the last two brought up and back.
TEST_F(PlayerSeesTest, ALongListScrollsToItsLastRowsAndBack) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  OpenHisGuild();
  ASSERT_FALSE(HasFatalFailure());
  auto lists = [&](const std::string& member) {
    const ScreenModel model = See();
    for (const Tappable& t : Buttons(model))
      if (t.text.find(member) != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(See().top && See().top->listScrolls) << Dump(See());
  EXPECT_TRUE(See().top->listOn && !See().top->listBack) << "] scrolls on, [ has nothing before";
  ASSERT_TRUE(lists("Hesk Dunmore")) << Dump(See());
  ASSERT_FALSE(lists("Sorrel Quine")) << Dump(See());
  std::string why;
  ASSERT_TRUE(eyes_->ScrollList(true, &why)) << why;
  Answered();
  EXPECT_TRUE(lists("Sorrel Quine")) << Dump(See());
  EXPECT_TRUE(lists("Pell Yarrow")) << Dump(See());
  EXPECT_FALSE(eyes_->ScrollList(true, &why));
  EXPECT_EQ(why, "The list shows its last rows.");
  EXPECT_TRUE(See().top && !See().top->listOn && See().top->listBack) << "at its end only [ scrolls";
  ASSERT_TRUE(eyes_->ScrollList(false, &why)) << why;
  Answered();
  EXPECT_TRUE(lists("Hesk Dunmore")) << Dump(See());
}

// A member away a day or more says how many days in words that fit one
// day as well as many.
TEST_F(PlayerSeesTest, AGuildMembersDaysAwayReadInWords) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  OpenHisGuild();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(See().top && See().top->listScrolls) << Dump(See());
  std::string why;
  ASSERT_TRUE(eyes_->ScrollList(true, &why)) << why;
  Answered();
  const auto row = [&](const std::string& member) {
    for (const Tappable& t : Buttons(See()))
      if (t.text.find(member) != std::string::npos) return t.text;
    return std::string();
  };
  // Pell Yarrow was last online a day ago.
  EXPECT_NE(row("Pell Yarrow").find("Days away: 1"), std::string::npos) << Dump(See());
}

// At either end of a list the key that has nothing more that way says so
// and leaves the rows where they stand.
TEST_F(PlayerSeesTest, AListsEndKeySaysSoAndLeavesItsRowsInPlace) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  OpenHisGuild();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(See().top && See().top->listScrolls) << Dump(See());
  // What the guild window itself offers, the rows in their order.
  const auto rows = [&] {
    const ScreenModel model = See();
    std::vector<std::string> texts;
    for (const Tappable& t : model.top->tappables) texts.push_back(t.text);
    return texts;
  };
  std::string why;
  const std::vector<std::string> first = rows();
  EXPECT_FALSE(eyes_->ScrollList(false, &why));
  EXPECT_EQ(why, "The list shows its first rows.");
  Answered();
  EXPECT_EQ(rows(), first) << Dump(See());
  ASSERT_TRUE(eyes_->ScrollList(true, &why)) << why;
  Answered();
  const std::vector<std::string> last = rows();
  EXPECT_FALSE(eyes_->ScrollList(true, &why));
  EXPECT_EQ(why, "The list shows its last rows.");
  Answered();
  EXPECT_EQ(rows(), last) << Dump(See());
}

// A dialog the guild window opens over itself (the icon picker, the
// notice) reads its own Close plainly and the window's names the window:
// the picker's Close takes only the picker away, the window's the window.
TEST_F(PlayerSeesTest, AGuildDialogsCloseLeavesTheGuildWindowOpen) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  OpenHisGuild();
  ASSERT_FALSE(HasFatalFailure());
  const auto count = [&](const std::string& text) {
    const std::vector<Tappable> all = Buttons(See());
    return std::count_if(all.begin(), all.end(), [&](const Tappable& t) { return t.text == text; });
  };
  const auto tapExactly = [&](const std::string& text) {
    for (const Tappable& t : Buttons(See()))
      if (t.text == text) return eyes_->TapNumber(t.number, nullptr);
    return false;
  };
  // The picker offers its icons, the notice its text field.
  const auto dialogOpen = [&] {
    const std::vector<Tappable> all = Buttons(See());
    return std::any_of(all.begin(), all.end(), [](const Tappable& t) { return t.text == "Use this icon" || t.input; });
  };
  for (const char* opener : {"Change the icon", "Change the notice"}) {
    SCOPED_TRACE(opener);
    ASSERT_TRUE(Press(opener)) << Dump(See());
    Answered();
    ASSERT_TRUE(dialogOpen()) << Dump(See());
    EXPECT_EQ(count("Close"), 1) << Dump(See());
    EXPECT_EQ(count("Close (Guild)"), 1) << Dump(See());
    EXPECT_FALSE(Shows(See(), "Close (Guild boss")) << Dump(See());
    ASSERT_TRUE(tapExactly("Close")) << Dump(See());
    Answered();
    ASSERT_TRUE(See().top) << Dump(See());
    EXPECT_EQ(See().top->name, "Guild") << Dump(See());
    EXPECT_FALSE(dialogOpen()) << Dump(See());
  }
  ASSERT_TRUE(tapExactly("Close")) << Dump(See());
  Answered();
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, HudTitle()) << Dump(See());
}

// The guild's activities each say what their button does: the news row,
// last in the list, opens the news where the others walk there.
TEST_F(PlayerSeesTest, TheGuildsNewsRowNamesItsButton) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  OpenHisGuild();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Activities")) << Dump(See());
  Answered();
  std::string why;
  for (int i = 0; i < 5 && eyes_->ScrollList(true, &why); ++i) Answered();
  const std::vector<Tappable> all = Buttons(See());
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const Tappable& t) { return t.text == "Go"; })) << Dump(See());
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Tappable& t) { return t.text.starts_with("Open"); }))
      << Dump(See());
}

// The black market, a window with a camera of its own, is listed once: on
// top, not behind itself too; its rows read their amount and prices.
TEST_F(PlayerSeesTest, TheBlackMarketIsListedOnceWithItsRowsFigures) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Black Market")) << Dump(See());
  Answered();
  const ScreenModel market = See();
  ASSERT_TRUE(market.top && market.top->name == "Black Market") << Dump(market);
  for (const Window& w : market.behind) EXPECT_NE(w.name, "Black Market") << Dump(market);
  EXPECT_TRUE(Reads(market, "Amount: 5")) << Dump(market);
  EXPECT_FALSE(Reads(market, "5 Gold")) << Dump(market);
  // Two rows of the same goods read alike: the caption both carry tells them not apart.
  for (const Tappable& t : market.top->tappables) EXPECT_EQ(t.text.find("(Amount)"), std::string::npos) << t.text;
}

// A goods bought out reads its sold-out mark and, tapped, says it is sold out.
TEST_F(PlayerSeesTest, ABlackMarketGoodsBoughtOutReadsSoldOut) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Black Market")) << Dump(See());
  Answered();
  EXPECT_FALSE(Reads(See(), "Sold out")) << Dump(See());
  ASSERT_TRUE(Press("Potion \u00d75")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Yes")) << Dump(See());
  Answered();
  // The gain's notice goes by.
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Sold out"); }, 10)) << Dump(See());
  ASSERT_TRUE(Press("Potion \u00d70")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Sold out."; }, 3)) << Dump(See());
}

// The task window's daily and achievement panels say what their figures
// count (they read as their objects' names, "Day Panel: 0/3").
TEST_F(PlayerSeesTest, TheTaskPanelsNameTheirFigures) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Daily")) << Dump(See());
  Answered();
  const ScreenModel daily = See();
  ASSERT_TRUE(daily.top);
  EXPECT_TRUE(Reads(daily, "Daily tasks done: 0/3")) << Dump(daily);
  EXPECT_TRUE(std::any_of(daily.top->texts.begin(), daily.top->texts.end(),
                          [](const std::string& t) { return t.starts_with("Resets in: "); }))
      << Dump(daily);
  ASSERT_TRUE(Press("Achievements")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Points needed: 10")) << Dump(See());
}

// Beating the second task's trainer counts for the task: the battle over,
// the task is handed in and its reward reads and pays the row's drop, its
// creature card with the amount the row gives as the gold and the potion.
TEST_F(NewPlayerSees, BeatingTheSecondTasksTrainerHandsInTheTaskForItsReward) {
  int32_t gold = 0;
  ASSERT_NO_FATAL_FAILURE(SecondTaskHandedIn(&gold));
  const ScreenModel rewards = See();
  EXPECT_TRUE(Reads(rewards, "Gold \u00d7600")) << Dump(rewards);
  EXPECT_TRUE(Reads(rewards, "Potion \u00d71")) << Dump(rewards);
  EXPECT_TRUE(Shows(rewards, "Tidepup Card \u00d71")) << Dump(rewards);
  EXPECT_EQ(server_->Account("tavik")->game.gold, gold + 600);
}

// The champion road's screen is headed by the road's name, above its
// reward overview's stages and the chests they give.
TEST_F(PlayerSeesTest, TheChampionRoadIsHeadedByItsName) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(GoToPerson(10));  // the road's steward
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && Reads(See(), "Resets left: 2"); }, 30)) << Dump(See());
  EXPECT_EQ(See().top->name, "Champion Road") << Dump(See());
  EXPECT_TRUE(Reads(See(), "Stages 1-3")) << Dump(See());
  // The chests grow along the road: later stages' rows show better ones.
  for (const char* chest : {"Bronze Chest", "Silver Chest", "Gold Chest"})
    EXPECT_TRUE(Shows(See(), chest)) << chest << ": " << Dump(See());
}

// A chest on the champion road stands on the map past its stage's opponent;
// with that opponent beaten it is walked to and picked up, tells what it
// held and credits it; the road's rules read to their end.
TEST_F(PlayerSeesTest, AChampionRoadChestTellsWhatItHeld) {
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.champion.lastPassId = 1; });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(GoToPerson(10));  // the road's steward
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && Reads(See(), "Resets left: 2"); }, 30)) << Dump(See());
  ASSERT_TRUE(Press("Rules")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "every trainer and chest in place again.")) << Dump(See());
  ASSERT_TRUE(Press("Got it")) << Dump(See());
  Answered();
  const int32_t gold = server_->Account(testkit::kLongTimeAccount)->game.gold;
  // Up short of the first trainer, where the first chest comes into the
  // map's view, east clear of him, then on to that chest.
  eyes_->HoldJoystick(0, 1);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->z >= -53.6f; }, 10)) << Where();
  const std::vector<std::string> rows = See().map->rows;
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& r) { return r.find('$') != std::string::npos; }))
      << "the first chest on the map: " << Where();
  eyes_->HoldJoystick(1, 0);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->x >= -21.2f; }, 10)) << Where();
  eyes_->HoldJoystick(0, 1);
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        const std::vector<Tappable> buttons = Buttons(See());
        return std::any_of(buttons.begin(), buttons.end(), [](const Tappable& t) { return t.text == "Pick up"; });
      },
      10))
      << Dump(See());
  eyes_->ReleaseJoystick();
  ASSERT_TRUE(Press("Pick up")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return AnyWindowReads(See(), "Bronze Chest x1"); }, 5)) << Dump(See());
  EXPECT_EQ(server_->Account(testkit::kLongTimeAccount)->game.gold, gold + 500);
}

// A key's press walks the trainer a short stretch and lets go by itself,
// the game's clock deciding how far: a press the other way walks him back.
TEST_F(PlayerSeesTest, APressWalksAFixedStretchOfGameTime) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(See().map) << Dump(See());
  auto walked = [&](float way) {
    const float from = See().map->x;
    eyes_->PressJoystick(way, 0);
    for (int frame = 0; frame < 30; ++frame) {
      engine::Engine::RunFor(0.1);
      See();
    }
    return See().map->x - from;
  };
  const float first = walked(1);
  EXPECT_GT(first, 0.5f) << Where();
  const float x = See().map->x;
  engine::Engine::RunFor(2);
  EXPECT_FLOAT_EQ(See().map->x, x) << "the press let go: " << Where();
  EXPECT_NEAR(-walked(-1), first, 0.15f * first) << "back as far: " << Where();
}

// Walked up the road's middle past the beaten opponents and across onto the
// chest beside the last of them, the trainer is offered to pick it up there:
// stepping off the opponent's figure does not take the chest's button away.
TEST_F(PlayerSeesTest, AChestBesideABeatenOpponentIsPickedUpFromTheMiddle) {
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.champion.lastPassId = 4; });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(GoToPerson(10));  // the road's steward
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && Reads(See(), "Resets left: 2"); }, 30)) << Dump(See());
  Answered();
  const int32_t gold = server_->Account(testkit::kLongTimeAccount)->game.gold;
  eyes_->HoldJoystick(0, 1);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->z >= -33.0f; }, 20)) << Where();
  eyes_->ReleaseJoystick();
  eyes_->HoldJoystick(1, 0);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->x >= -21.5f; }, 10)) << Where();
  eyes_->ReleaseJoystick();
  eyes_->HoldJoystick(0, 1);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->z >= -30.0f; }, 10)) << Where();
  eyes_->ReleaseJoystick();
  engine::Engine::RunFor(0.5);
  ASSERT_TRUE(Press("Pick up", 1)) << Where() << " " << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return AnyWindowReads(See(), "Bronze Chest x1"); }, 5)) << Dump(See());
  EXPECT_EQ(server_->Account(testkit::kLongTimeAccount)->game.gold, gold + 500);
}

// With the whole road beaten, each of its fifteen chests is walked up to
// along the chests' line and picked up in turn; the road reset, they stand
// on its map again.
TEST_F(PlayerSeesTest, EveryChestOfTheBeatenRoadIsPickedUp) {
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.champion.lastPassId = 15; });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(GoToPerson(10));  // the road's steward
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && Reads(See(), "Resets left: 2"); }, 30)) << Dump(See());
  Answered();
  eyes_->HoldJoystick(1, 0);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->x >= -21.5f; }, 10)) << Where();
  std::vector<int32_t> opened;
  for (int chest = 1; chest <= 15; ++chest) {
    SCOPED_TRACE(chest);
    eyes_->HoldJoystick(0, 1);
    ASSERT_TRUE(Press("Pick up", 10)) << Where() << " " << Dump(See());
    eyes_->ReleaseJoystick();
    Answered();
    engine::Engine::RunFor(1.5);  // the pick-up's own little scene
  }
  const std::vector<int32_t> status = server_->Account(testkit::kLongTimeAccount)->champion.rewardStatus;
  EXPECT_EQ(status, std::vector<int32_t>(15, 1));
  // The road reset, its chests stand on the map again: back at the start,
  // the first one shows once he walks up towards it.
  ASSERT_TRUE(Press("Reset the road")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Confirm")) << Dump(See());
  Answered();
  ASSERT_TRUE(See().map && See().map->z < -56.0f) << Where();
  eyes_->HoldJoystick(0, 1);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->z >= -53.6f; }, 10)) << Where();
  eyes_->ReleaseJoystick();
  const std::vector<std::string> rows = See().map->rows;
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& r) { return r.find('$') != std::string::npos; }))
      << "the first chest on the map again: " << Where();
}

// Walked up the chests' line with the arrow keys, a full step a press, the
// trainer comes to a stop beside each chest he reaches and is offered to
// pick it up: the steps never carry him over one.
TEST_F(PlayerSeesTest, ArrowKeyStepsStopBesideEveryChest) {
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.champion.lastPassId = 15; });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(GoToPerson(10));  // the road's steward
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && Reads(See(), "Resets left: 2"); }, 30)) << Dump(See());
  Answered();
  // East of the chests' line, clear of the beaten opponents' figures.
  eyes_->HoldJoystick(1, 0);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->x >= -20.6f; }, 10)) << Where();
  eyes_->ReleaseJoystick();
  const auto offered = [&] {
    const std::vector<Tappable> buttons = Buttons(See());
    return std::any_of(buttons.begin(), buttons.end(), [](const Tappable& t) { return t.text == "Pick up"; });
  };
  // Eight chests, six metres apart: the stops fall at every offset from them.
  for (int step = 0; step < 40 && See().map && See().map->z < -5.0f; ++step) {
    eyes_->HoldJoystick(0, 1);  // one press of an arrow key
    engine::Engine::RunFor(0.35);
    eyes_->ReleaseJoystick();
    engine::Engine::RunFor(0.3);
    if (!offered()) continue;
    ASSERT_TRUE(Press("Pick up")) << Where();
    Answered();
    engine::Engine::RunFor(4);  // the pick-up's own little scene
  }
  ASSERT_TRUE(See().map && See().map->z >= -5.0f) << Where();
  const std::vector<int32_t> status = server_->Account(testkit::kLongTimeAccount)->champion.rewardStatus;
  ASSERT_GE(status.size(), 8u);
  EXPECT_EQ(std::vector<int32_t>(status.begin(), status.begin() + 8), std::vector<int32_t>(8, 1));
}

// An opponent of the champion road not yet beaten stops the trainer
// wherever the road's ground lets him go: walked up far west of the road's
// middle, he meets the first opponent all the same, and their battle starts;
// with no creature in the road team he is told so and sent back, however
// often he walks up again. The map names the opponent by his plate.
TEST_F(PlayerSeesTest, TheRoadsFirstOpponentStopsTheTrainerOffTheMiddleToo) {
  struct Case {
    bool team;
    const char* line;  // what the opponent says when no fight can start
  };
  for (const Case& c : {Case{false, "Put a creature in the team first."}, Case{true, nullptr}}) {
    SCOPED_TRACE(c.team ? "with a team" : "with no team");
    server_->EditAccount(testkit::kLongTimeAccount, [&](testkit::DevAccount& acc) {
      acc.champion.alivePet = acc.game.creatures;
      acc.champion.formation = c.team ? std::to_string(acc.game.creatures.front().id) + ",0,0,0,0,0" : "0,0,0,0,0,0";
    });
    if (c.team) {
      ASSERT_NO_FATAL_FAILURE(StartAgain());
    }
    InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
    ASSERT_FALSE(HasFatalFailure());
    // Logged in again, he is back on the road, at its start.
    if (!c.team) {
      ASSERT_NO_FATAL_FAILURE(GoToPerson(10));  // the road's steward
    }
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && Reads(See(), "Resets left: 2"); }, 30)) << Dump(See());
    Answered();
    // Up from the start short of the first trainer, west past the road keeper's
    // reach, then north along the ground's far side.
    eyes_->HoldJoystick(0, 1);
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->z >= -54.2f; }, 10)) << Where();
    eyes_->HoldJoystick(-1, 0);
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().map && See().map->x <= -34.0f; }, 10)) << Where();
    eyes_->HoldJoystick(0, 1);
    float furthest = -60;
    bool told = false, named = false;
    std::string saidWhileTold;  // what the map says he is doing as he is told off
    const bool fights = engine::Engine::RunUntil(
        [&] {
          const ScreenModel now = See();
          if (now.map) furthest = std::max(furthest, now.map->z);
          // The map's legend names him as his plate does.
          if (now.map && now.map->nearest.rfind("Orrin Vale 1 Lv.10, ", 0) == 0) named = true;
          if (c.line && AnyWindowReads(now, c.line)) {
            told = true;
            if (now.map) saidWhileTold = now.map->state;
          }
          if (now.battle && now.battle->foe) return true;
          for (const Tappable& t : Buttons(now))
            if (t.text == "Go on" || t.text == "Continue") {
              std::string why;
              eyes_->TapNumber(t.number, &why);
              // Told off, he lets go of the stick and pushes on north again.
              eyes_->ReleaseJoystick();
              eyes_->HoldJoystick(0, 1);
              break;
            }
          return false;
        },
        c.team ? 40 : 30);
    eyes_->ReleaseJoystick();
    EXPECT_EQ(fights, c.team) << "got as far north as " << furthest << ": " << Dump(See());
    EXPECT_LT(furthest, -51.0f) << "he went no further than the first opponent's block";
    if (c.line) {
      EXPECT_TRUE(told) << c.line;
    }
    if (c.line) {
      EXPECT_EQ(saidWhileTold, "about to battle") << "no battle started";
    }
    EXPECT_TRUE(named) << Where();
  }
}

// The skill tab's study box hides the creature's own panel while it is
// open; another tab taken from it shows the panel's buttons again.
TEST_F(PlayerSeesTest, TheCreaturesButtonsComeBackAfterTheStudyBox) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Skills", "Study", "Abilities"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const ScreenModel abilities = See();
  ASSERT_TRUE(abilities.top) << Dump(abilities);
  for (const char* own : {"Turn the creature", "Rename", "Runes"})
    EXPECT_TRUE(std::any_of(abilities.top->tappables.begin(), abilities.top->tappables.end(),
                            [own](const Tappable& t) { return t.text == own; }))
        << own << ": " << Dump(abilities);
}

// The creature window names its creature's level once, after its name.
TEST_F(PlayerSeesTest, TheCreatureWindowReadsTheLevelOnce) {
  ThroughTheCity({"Menu", "Creatures"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel creature = See();
  ASSERT_TRUE(creature.top) << Dump(creature);
  const std::vector<std::string>& texts = creature.top->texts;
  const auto level = std::find(texts.begin(), texts.end(), "Lv.57");
  ASSERT_NE(level, texts.end()) << Dump(creature);
  for (auto t = texts.begin(); t + 1 < texts.end(); ++t) {
    EXPECT_FALSE(t->starts_with("Lv.") && *t == t[1]) << *t << ": " << Dump(creature);
  }
}

// The rune window opens with no power change to tell; its strengthen panel
// costs nothing until material is chosen, marks what is chosen, and its
// filter is headed by what it does and shows which kinds it takes.
TEST_F(PlayerSeesTest, TheRuneWindowShowsWhatIsChosenAndWhatItCosts) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  // A peak point saved first tells its own change, of the peak's power alone.
  for (const char* tap : {"Menu", "Peak level", "Add a point (HP)", "Save", "Close"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  engine::Engine::RunFor(5);
  for (const char* tap : {"Creatures", "Runes"}) {  // the menu stays open
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_FALSE(AnyWindowReads(See(), "Change: ")) << Dump(See());
  auto tap = [this](const std::string& text) {
    for (const Tappable& t : Buttons(See()))
      if (t.text == text) {
        std::string why;
        EXPECT_TRUE(eyes_->TapNumber(t.number, &why)) << why;
        Answered();
        return true;
      }
    return false;
  };
  ASSERT_TRUE(tap("Flame Rune I")) << Dump(See());
  EXPECT_TRUE(Shows(See(), "(2) Attack+5%")) << Dump(See());
  ASSERT_TRUE(Press("Strengthen")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Gold needed: 0")) << Dump(See());
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, "Strengthen a rune") << Dump(See());
  ASSERT_TRUE(tap("Flame Rune II (Level: +1)")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Gold needed: 100")) << Dump(See());
  const std::vector<Tappable> cells = Buttons(See());
  EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](const Tappable& t) { return t.text == "Flame Rune II (Level: +1) (chosen)"; }))
      << Dump(See());
  ASSERT_TRUE(Press("Select all")) << Dump(See());
  Answered();
  const ScreenModel filter = See();
  ASSERT_TRUE(filter.top) << Dump(filter);
  EXPECT_EQ(filter.top->name, "Choose material by kind") << Dump(filter);
  EXPECT_TRUE(std::any_of(filter.top->tappables.begin(), filter.top->tappables.end(),
                          [](const Tappable& t) { return t.text == "Green (on)"; }))
      << Dump(filter);
  for (const char* stars : {"1-star", "4-star"})
    EXPECT_TRUE(std::any_of(filter.top->tappables.begin(), filter.top->tappables.end(),
                            [stars](const Tappable& t) { return t.text.rfind(stars, 0) == 0; }))
        << stars << ": " << Dump(filter);
}

// A rune shown beside the one worn in its place: each panel's Strengthen
// says which of the two runes it strengthens.
TEST_F(PlayerSeesTest, TheRuneComparisonsStrengthenButtonsSayWhichRune) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Runes", "Places", "Flame Rune I"}) {  // one in the bag
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  std::vector<std::string> strengthen;
  for (const Tappable& t : Buttons(See()))
    if (t.text.starts_with("Strengthen")) strengthen.push_back(t.text);
  EXPECT_EQ(strengthen, (std::vector<std::string>{"Strengthen (Flame Rune I(3))", "Strengthen (Flame Rune I(5))"})) << Dump(See());
}

// The rune window left for the creature window does not come back:
// not when that window closes, nor over the champion road opened next.
TEST_F(PlayerSeesTest, TheRuneWindowLeftForTheCreatureWindowDoesNotComeBack) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Runes", "Creatures", "Blazefang"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_NE(See().top->name, "Runes") << Dump(See());
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_NE(See().top->name, "Runes") << "closing the creature window: " << Dump(See());
  ASSERT_NO_FATAL_FAILURE(GoToPerson(10));  // the road's steward
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && Reads(See(), "Resets left: 2"); }, 30)) << Dump(See());
  EXPECT_EQ(See().top->name, "Champion Road") << Dump(See());
}

// The bag opened over the rune window's strengthen layout hands back to it
// when closed, as any window does to the one it covered.
TEST_F(PlayerSeesTest, TheBagClosedOverTheRuneWindowReturnsToIt) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Runes"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  for (const char* tap : {"Flame Rune I", "Strengthen", "Bag"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, "Bag") << Dump(See());
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, "Strengthen a rune") << Dump(See());
}

// A strengthen from +3 to +4 reads the experience of the rune's own level
// over what that level needs, before and after, and charges the gold shown.
TEST_F(PlayerSeesTest, ARuneStrengthenedToItsNextLevelReadsThatLevelsNeedAndChargesWhatItShowed) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Runes", "Flame", "Flame Rune I (Level: +3)", "Strengthen"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(See().top) << Dump(See());
  ASSERT_EQ(See().top->name, "Strengthen a rune") << Dump(See());
  EXPECT_TRUE(Reads(See(), "Level now: 3")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Progress: 40/300")) << Dump(See());
  // 60 + 120 + 120 experience, each material at the gold of its level.
  for (const char* tap : {"Flame Rune II (Level: +3)", "Tide Rune I (Level: +3)", "Flame Rune III"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_TRUE(Reads(See(), "Progress: 340/300")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Gold needed: 900")) << Dump(See());
  const int32_t gold = server_->Account(testkit::kLongTimeAccount)->game.gold;
  for (const char* tap : {"Strengthen", "Confirm"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  engine::Engine::RunFor(1.5);  // the level-up effect, then its popup
  ASSERT_TRUE(Press("Confirm")) << "the success popup: " << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Level now: 4")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Progress: 40/400")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Gold needed: 0")) << Dump(See());
  EXPECT_EQ(server_->Account(testkit::kLongTimeAccount)->game.gold, gold - 900);
  EXPECT_NE(See().status.find("gold " + std::to_string(gold - 900)), std::string::npos) << See().status;
}

// The fuse's target picker is headed by what it asks, offers each target by
// its stars, and the fuse panel counts the runes the chosen one takes.
TEST_F(PlayerSeesTest, TheFuseOffersItsTargetsByTheirStarsAndCountsTheRunesNeeded) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Runes", "Fuse", "Quick select"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, "Fuse runes") << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Choose the rune to fuse for first."; }, 5))
      << "a quick select before a target says why: " << Dump(See());
  ASSERT_TRUE(Press("Add target")) << Dump(See());
  Answered();
  const ScreenModel picker = See();
  ASSERT_TRUE(picker.top) << Dump(picker);
  EXPECT_EQ(picker.top->name, "Choose a target") << Dump(picker);
  for (const char* target : {"Two-star rune", "Three-star rune"}) EXPECT_TRUE(Offers(target)) << target << ": " << Dump(picker);
  for (const char* tap : {"Two-star rune", "Confirm"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_TRUE(Reads(See(), "One-star rune \u00d73")) << Dump(See());
  EXPECT_TRUE(Shows(See(), "Two-star rune")) << Dump(See());
  // Two runes of one kind read apart by their levels.
  for (const char* rune : {"Flame Rune I (Level: +1)", "Flame Rune I (Level: +3)"}) EXPECT_TRUE(Offers(rune)) << rune << ": " << Dump(See());
  // Quick select marks as many as the target takes; one fewer is refused.
  ASSERT_TRUE(Press("Quick select")) << Dump(See());
  Answered();
  const auto chosen = [&] {
    const std::vector<Tappable> all = Buttons(See());
    return std::count_if(all.begin(), all.end(), [](const Tappable& t) { return t.text.find("(chosen)") != std::string::npos; });
  };
  EXPECT_EQ(chosen(), 3) << Dump(See());
  for (const char* rune : {"Flame Rune I (Level: +1) (chosen)", "Flame Rune I (Level: +3) (chosen)"})
    EXPECT_TRUE(Offers(rune)) << rune << ": " << Dump(See());
  for (const char* tap : {"Flame Rune I (Level: +1) (chosen)", "Fuse"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    engine::Engine::RunFor(0.3);
  }
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Choose more runes to fuse."; }, 5)) << Dump(See());
  EXPECT_EQ(chosen(), 2) << Dump(See());
}

// An aptitude opened reads its bonus and grade apart, and every slot names
// the creature level it belongs to in words that hold open or closed.
TEST_F(PlayerSeesTest, AnOpenedAptitudeReadsItsGradeApartFromTheSlotsLevel) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Talent", "Open"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const std::vector<Tappable> rows = Buttons(See());
  const std::regex opened(R"(Aptitude: [A-Za-z. ]+\+[0-9]+\.[0-9]{2}% \([SAB]\) Creature Lv\.10 slot)");
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const Tappable& t) { return std::regex_match(t.text, opened); }))
      << Dump(See());
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const Tappable& t) { return t.text == "Not opened Creature Lv.20 slot"; }))
      << Dump(See());
}

// Once the first slot is open, tapping a later closed slot offers its Open,
// and a creature of his level opens them all in turn.
TEST_F(PlayerSeesTest, EveryClosedSlotHisCreaturesLevelAllowsOpensInTurn) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Talent", "Open"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  for (const char* lv : {"20", "30", "40"}) {
    const std::string closed = std::string("Not opened Creature Lv.") + lv + " slot";
    ASSERT_TRUE(Press(closed)) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("Open")) << closed << ": " << Dump(See());
    Answered();
    const std::vector<Tappable> rows = Buttons(See());
    const std::regex opened(std::string(R"(Aptitude: [A-Za-z. ]+\+[0-9]+\.[0-9]{2}% \([SAB]\) Creature Lv\.)") + lv + " slot");
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const Tappable& t) { return std::regex_match(t.text, opened); }))
        << Dump(See());
  }
}

// The aptitude panel shows the creature picked while it is open; its refine
// view tells the aptitude held from the roll waiting to replace it, and each
// lock button names the aptitude it keeps.
TEST_F(PlayerSeesTest, ARefineTellsTheAptitudeHeldFromTheNewRollAndLocksNameTheirAptitude) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Talent", "Blazefang"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_TRUE(Offers("Aptitude: Attack+6.00% (A) Creature Lv.10 slot")) << "Blazefang's aptitudes: " << Dump(See());
  ASSERT_TRUE(Press("Refined talents")) << Dump(See());
  Answered();
  for (const char* lock : {"Lock Attack+6.00% (A)", "Lock HP+120 (B)", "Lock Speed+3.00% (B)"})
    EXPECT_TRUE(Offers(lock)) << lock << ": " << Dump(See());
  ASSERT_TRUE(Press("Lock Attack+6.00% (A)")) << Dump(See());
  Answered();
  EXPECT_TRUE(Offers("Unlock Attack+6.00% (A)")) << Dump(See());
  ASSERT_TRUE(Press("Refine#2")) << "the button after the tab: " << Dump(See());
  Answered();
  const ScreenModel refined = See();
  EXPECT_TRUE(Reads(refined, "Aptitude now: Attack+6.00% (A)")) << Dump(refined);
  EXPECT_TRUE(Reads(refined, "Aptitude now: HP+120 (B)")) << Dump(refined);
  ASSERT_TRUE(refined.top) << Dump(refined);
  const auto rolls = std::count_if(refined.top->texts.begin(), refined.top->texts.end(),
                                   [](const std::string& t) { return t.rfind("New roll: ", 0) == 0; });
  EXPECT_EQ(rolls, 2) << "the locked aptitude rolls nothing: " << Dump(refined);
}

// Refined aptitudes taken over show at once in the creature window the
// aptitude panel lies in: its stats tab's power and health, and the list's.
TEST_F(PlayerSeesTest, ReplacedAptitudesShowAtOnceInTheCreatureWindowsPowerAndHealth) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Blazefang", "Talent", "Refined talents", "Refine#2"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(Reads(See(), "HP: 590/590")) << Dump(See());
  ASSERT_TRUE(Offers("Lv.56 Improved: +0 Blazefang HP:590/590")) << Dump(See());
  for (const char* tap : {"Replace", "Confirm"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  engine::Engine::RunFor(5);  // the power change popup goes by itself
  // The sample roll trades the flat HP+120 and the attack rate for HP and defence rates.
  const ScreenModel replaced = See();
  ASSERT_TRUE(Reads(replaced, "Aptitude now: HP+5.00% (A)")) << Dump(replaced);
  EXPECT_TRUE(Reads(replaced, "HP: 508/508")) << Dump(replaced);
  EXPECT_TRUE(Reads(replaced, "Power: 2956")) << Dump(replaced);
  EXPECT_FALSE(Reads(replaced, "Power: 3068")) << "a power the creature had: " << Dump(replaced);
  EXPECT_TRUE(Offers("Lv.56 Improved: +0 Blazefang HP:508/508")) << Dump(replaced);
}

// In the field with the menu open the HUD's two shop buttons read as their
// own shops, and the server's clock beside the mall's reads as the clock,
// not as the button's words.
TEST_F(PlayerSeesTest, TheFieldsShopButtonsReadAsTheirShopsWithoutTheClock) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(TeleportToTheVale());
  ASSERT_TRUE(Press("Menu", 20)) << Dump(See());
  Answered();
  const ScreenModel city = See();
  std::vector<std::string> shops;
  for (const Tappable& t : Buttons(city)) {
    EXPECT_EQ(t.text.find("GMT+8"), std::string::npos) << t.text;
    if (t.text.find("hop") != std::string::npos) shops.push_back(t.text);
  }
  EXPECT_NE(std::find(shops.begin(), shops.end(), "Shop"), shops.end()) << Dump(city);
  EXPECT_NE(std::find(shops.begin(), shops.end(), "Adventurer shop"), shops.end()) << Dump(city);
}

// An adventurer row reads as the goods, their price and the pieces its
// stepper counts; its buy button names what it buys.
TEST_F(PlayerSeesTest, AnAdventurerRowsBuyButtonNamesThePiecesItBuys) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(TeleportToTheVale());
  for (const char* tap : {"Menu", "Adventurer shop", "One more"}) {
    ASSERT_TRUE(Press(tap, 20)) << tap << ": " << Dump(See());
    Answered();
  }
  const ScreenModel shop = See();
  for (const char* text : {"200 Gold", "Quantity: 2"}) EXPECT_TRUE(Reads(shop, text)) << text << ": " << Dump(shop);
  const std::vector<Tappable> buttons = Buttons(shop);
  for (const char* button : {"Potion", "Buy (Potion \u00d72)", "Buy (Strong Potion \u00d71)"})
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text == button; })) << button << ": " << Dump(shop);
}

// A side panel opened over the creature window covers its tabs: what can
// no longer be tapped is not read as loose words either.
TEST_F(PlayerSeesTest, ASidePanelOverTheCreatureWindowHidesTheButtonsItCovers) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  for (const char* side : {"Talent", "Stones"}) {
    SCOPED_TRACE(side);
    ASSERT_TRUE(Press("Creatures")) << Dump(See());
    Answered();
    const ScreenModel window = See();
    ASSERT_TRUE(window.top) << Dump(window);
    ASSERT_TRUE(Press(side)) << Dump(See());
    Answered();
    const ScreenModel covered = See();
    ASSERT_TRUE(covered.top) << Dump(covered);
    const std::vector<Tappable> now = Buttons(covered);
    size_t gone = 0;
    for (const Tappable& before : window.top->tappables) {
      if (std::any_of(now.begin(), now.end(), [&](const Tappable& t) { return t.text == before.text; })) continue;
      ++gone;
      EXPECT_FALSE(Reads(covered, before.text)) << before.text << ": " << Dump(covered);
    }
    EXPECT_GT(gone, 0u) << "the panel covers the window's tabs: " << Dump(covered);
    ASSERT_TRUE(Press("Close (Creatures)")) << Dump(covered);
    Answered();
  }
}

// The stones window names each groove by the stone it takes, and while it
// is open over the creature window it shows the creature picked there.
TEST_F(PlayerSeesTest, TheStonesWindowNamesItsGroovesAndFollowsTheCreaturePicked) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Stones"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  for (const char* groove : {"Super stone groove", "Stone groove 1", "Stone groove 6"})
    EXPECT_TRUE(Offers(groove)) << groove << ": " << Dump(See());
  for (const char* tap : {"Super stone groove", "Ruby Core", "Confirm"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const std::string condition = "2 red stones, quality 2 or better";
  EXPECT_TRUE(Offers("Ruby Core")) << Dump(See());
  EXPECT_TRUE(Offers("Super stone groove")) << "a filled groove keeps its name: " << Dump(See());
  EXPECT_TRUE(AnyWindowReads(See(), condition)) << Dump(See());
  ASSERT_TRUE(Press("Blazefang")) << Dump(See());
  Answered();
  EXPECT_FALSE(Offers("Ruby Core")) << "Blazefang holds no stone: " << Dump(See());
  EXPECT_FALSE(AnyWindowReads(See(), condition)) << Dump(See());
  ASSERT_TRUE(Press("Emberkit")) << Dump(See());
  Answered();
  EXPECT_TRUE(Offers("Ruby Core")) << Dump(See());
  EXPECT_TRUE(AnyWindowReads(See(), condition)) << Dump(See());
}

// A stone set from the stones window reaches the creature window behind it:
// its list and its power read the creature the reply carries, not the old one.
TEST_F(PlayerSeesTest, AStoneSetShowsInTheCreatureWindowsListAndPower) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const std::string before = "Lv.57 Improved: +0 Emberkit HP:267/267";
  ASSERT_TRUE(Offers(before)) << Dump(See());
  for (const char* tap : {"Stones", "Stone groove 1", "Red Stone", "Confirm"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  engine::Engine::RunFor(5);  // the power change popup goes by itself
  // A red stone adds 50 HP; the creature, at full health, stays full. The
  // window reads it at once, with the stones window still open over its tabs,
  // and after that window's own close (after the creature window's).
  for (const char* step : {"set", "Close#2"}) {
    SCOPED_TRACE(step);
    if (step != std::string("set")) {
      ASSERT_TRUE(Press(step)) << Dump(See());
      Answered();
    }
    EXPECT_TRUE(Offers("Lv.57 Improved: +0 Emberkit HP:317/317")) << Dump(See());
    EXPECT_FALSE(Offers(before)) << Dump(See());
    EXPECT_TRUE(Reads(See(), "HP: 317/317")) << Dump(See());
    EXPECT_TRUE(Reads(See(), "Power: 1876")) << Dump(See());
    EXPECT_FALSE(Reads(See(), "Power: 1816")) << "a power the creature had: " << Dump(See());
  }
}

// A groove's stone picker lies over the stones window as a popup with a
// Close of its own; closed, every groove is there again. A smelting's
// popup names the stone it made, which the smelting list (normal stones
// only) never shows.
TEST_F(PlayerSeesTest, TheStonePickerIsLeftByItsCloseAndASmeltingNamesWhatItMade) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Stones", "Stone groove 4"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(Offers("Confirm")) << "the picker is open: " << Dump(See());
  for (const char* hidden : {"Stone groove 1", "Stone groove 5", "Smelt"})
    EXPECT_FALSE(Offers(hidden)) << hidden << " lies under the picker: " << Dump(See());
  const std::vector<Tappable> open = Buttons(See());
  EXPECT_EQ(std::count_if(open.begin(), open.end(), [](const Tappable& t) { return t.text.starts_with("Close"); }), 1)
      << Dump(See());
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  EXPECT_FALSE(Offers("Confirm")) << Dump(See());
  for (const char* groove : {"Stone groove 4", "Stone groove 5"}) EXPECT_TRUE(Offers(groove)) << groove << ": " << Dump(See());

  for (const char* tap : {"Smelt", "Red Stone ×1#1", "Red Stone ×1#2", "Red Stone ×1#3", "Smelt#2"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    engine::Engine::RunFor(0.3);
  }
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "The stones were smelted into Ruby Core x1."; }, 5))
      << Dump(See());
}

// The picker marks the stone tapped, and a super stone's ability, met by two
// red stones, reads its number apart from its count and raises the HP by the
// whole five per cent the stones window totals.
TEST_F(PlayerSeesTest, ThePickerMarksItsStoneAndASuperStoneRaisesHpByItsWholeShare) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Stones", "Stone groove 1", "Red Stone ×1#2"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const std::vector<Tappable> cells = Buttons(See());
  EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const Tappable& t) { return t.text == "Red Stone ×1 (chosen)"; }), 1)
      << Dump(See());
  for (const char* tap : {"Confirm", "Stone groove 2", "Red Stone", "Confirm", "Super stone groove", "Ruby Core", "Confirm"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  engine::Engine::RunFor(5);  // the power change popup goes by itself
  // The two red stones, alike, each say the groove they sit in.
  for (const char* stone : {"Red Stone (Stone groove 1)", "Red Stone (Stone groove 2)"})
    EXPECT_TRUE(Offers(stone)) << stone << ": " << Dump(See());
  EXPECT_FALSE(Offers("Red Stone")) << Dump(See());
  EXPECT_TRUE(AnyWindowReads(See(), "1. 2 red stones")) << Dump(See());
  EXPECT_FALSE(AnyWindowReads(See(), "1.2 red stones")) << Dump(See());
  // 267 of its own, 2 × 50 from the red stones, five per cent of those 100.
  EXPECT_TRUE(Offers("Lv.57 Improved: +0 Emberkit HP:372/372")) << Dump(See());
}

// The rune window opened from the creature window is the picked creature's:
// the long-time player's runes are worn by his first creature alone.
TEST_F(PlayerSeesTest, TheRuneWindowShowsThePickedCreaturesRunes) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());  // the menu stays open
  Answered();
  // The creature window opens on Emberkit; Blazefang is picked in it.
  for (const auto& [pick, worn] : {std::pair{"Blazefang", false}, std::pair{"", true}}) {
    SCOPED_TRACE(pick);
    for (const char* tap : {"Creatures", pick, "Runes"}) {
      if (!*tap) continue;
      ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
      Answered();
    }
    EXPECT_EQ(Offers("Flame Rune I"), worn) << Dump(See());
    BackToTheCity();
  }
}

// The themed event's creature not open yet reads so; the claim's question
// names the money the event's creatures come with as money; the stats page
// has one Close.
TEST_F(PlayerSeesTest, TheThemedEventReadsItsStatesAndItsMoney) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Themed event")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Tidepup")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Not yet")) << Dump(See());
  EXPECT_FALSE(Shows(See(), "claimed")) << Dump(See());
  for (const char* tap : {"Emberkit", "Collect"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_TRUE(Shows(See(), "Claim Emberkit? It is creature 1 of the event, whose creatures come with $64.8 recharged in all."))
      << Dump(See());
  ASSERT_TRUE(Press("Cancel")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Abilities")) << Dump(See());
  Answered();
  const std::vector<Tappable> taps = Buttons(See());
  EXPECT_EQ(std::count_if(taps.begin(), taps.end(), [](const Tappable& t) { return t.text == "Close"; }), 1) << Dump(See());
}

// The creature windows spell a stat as the localisation does, a move's
// row the level it comes at, and the centre's storage tells in words which
// creatures are busy or in a bond.
TEST_F(PlayerSeesTest, CreatureFiguresAndStorageTagsReadAsTheGamesWords) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Themed event", "Skills"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_TRUE(Reads(See(), "Available from level 5.")) << "the themed creature's moves: " << Dump(See());
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  for (const char* tap : {"Abilities"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_TRUE(Reads(See(), "HP: 39")) << "a creature's stats popup: " << Dump(See());
  for (const char* tap : {"Close", "Collect", "Confirm"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  // A level-1 Emberkit with individual values HP 9, attack 4, special attack
  // 10: HP 10 x 39 / 100 + 20 + 0.5 = 24.4, attack 5 x 52 / 100 + 5 = 7.6,
  // special attack 11 x 60 / 100 + 5 = 11.6.
  for (const char* stat : {"HP: 24", "Attack: 7", "Sp. Attack: 11"})
    EXPECT_TRUE(Reads(See(), stat)) << "the new creature's window: " << stat << ": " << Dump(See());
  BackToTheCity();
  for (const char* tap : {"Menu", "Creatures"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  EXPECT_TRUE(Reads(See(), "HP: 267/267")) << Dump(See());
  EXPECT_FALSE(Shows(See(), "Hp")) << Dump(See());
  for (const char* tap : {"Close", "Creature centre"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  // Two stand in his gym's team, not his adventure team: they are busy, as
  // the centre's release refusal says.
  for (const char* tagged : {"Busy Mega Blazefang Lv.49", "Busy Sproutle Lv.46", "In a bond Sproutle Lv.52"})
    EXPECT_TRUE(Shows(See(), tagged)) << tagged << ": " << Dump(See());
  EXPECT_FALSE(Shows(See(), "In team")) << Dump(See());
}

// A creature's page says what its yes-or-no figure tells: whether it is a
// shining one.
TEST_F(PlayerSeesTest, ACreaturesPageSaysWhetherItShines) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const ScreenModel page = See();
  ASSERT_TRUE(page.top) << Dump(page);
  const std::vector<std::string>& texts = page.top->texts;
  const auto no = std::find(texts.begin(), texts.end(), "No");
  ASSERT_NE(no, texts.end()) << Dump(page);
  ASSERT_NE(no, texts.begin()) << Dump(page);
  EXPECT_EQ(*std::prev(no), "Shining:") << Dump(page);
}

// A login brings the trainer's fatigue as it stands, with no notice of a
// gain; fatigue bought from the city's plus is a gain, and its notice names it.
TEST_F(PlayerSeesTest, ALoginRaisesNoFatigueNoticeAndBoughtFatigueIsNamedInItsNotice) {
  SignIn(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  std::set<std::string> risen;
  auto inTown = [&] {
    if (QVComeResourceWindow* tips = QVComeResourceWindow::GetInstance())
      for (const std::string& t : uikit::VisibleTexts(tips->gameObject())) risen.insert(t);
    return QVCityMainScreen::Get() != nullptr && QVPlayer::sharedInstance()->GetTired() == 50;
  };
  ASSERT_TRUE(engine::Engine::RunUntil(inTown, 30)) << Dump(See());
  engine::Engine::RunUntil([&] { return inTown() && false; }, 3);  // the notices of the login's replies rise
  for (const std::string& t : risen) EXPECT_EQ(t.find("Fatigue"), std::string::npos) << t;
  CloseTheGreetings();
  ASSERT_TRUE(Press("+")) << Dump(See());
  Answered();
  ASSERT_TRUE(Reads(See(), "Pay 50 crystals for 50 fatigue points? 3 left today.")) << Dump(See());
  ASSERT_TRUE(Press("Buy")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return AnyWindowReads(See(), " x50"); }, 5)) << Dump(See());
  EXPECT_TRUE(AnyWindowReads(See(), "Fatigue x50")) << Dump(See());
}

// Fatigue that came back with time counts in the city's figure and in the
// offer: the offer fills what is left below the cap, and buying it stands
// the figure at the cap.
TEST_F(PlayerSeesTest, TheFatigueOfferCountsThePointsThatCameBack) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);  // 50 of 100
  ASSERT_FALSE(HasFatalFailure());
  server_->AdvanceClock(2 * 300 * 1000);  // two points come back
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Fatigue: 52/100"); }, 15)) << Dump(See());
  ASSERT_TRUE(Press("+")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Pay 50 crystals for 48 fatigue points? 3 left today.")) << Dump(See());
  ASSERT_TRUE(Press("Buy")) << Dump(See());
  Answered();
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Fatigue: 100/100"); }, 10)) << Dump(See());
  ASSERT_TRUE(Press("+")) << Dump(See());
  Answered();
  EXPECT_EQ(See().toast, "Your fatigue is full.") << Dump(See());
}

// Fatigue that came back while he was away counts once when he comes in:
// the figure the login brings is not raised again by the points that made
// it, and it never passes its cap.
TEST_F(PlayerSeesTest, FatigueThatCameBackWhileAwayCountsOnce) {
  for (const auto& [away, shown] : {std::pair{10, "Fatigue: 60/100"}, std::pair{80, "Fatigue: 100/100"}}) {
    SCOPED_TRACE(away);
    server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& a) { a.game.tired = 50; });
    server_->AdvanceClock(int64_t{away} * 300 * 1000);  // a point each 300 s
    InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
    ASSERT_FALSE(HasFatalFailure());
    engine::Engine::RunFor(2);
    EXPECT_TRUE(Reads(See(), shown)) << Dump(See());
    ASSERT_NO_FATAL_FAILURE(StartAgain());
  }
}

// Each account comes in with its own fatigue, not the one signed in before.
TEST_F(PlayerSeesTest, EachAccountComesInWithItsOwnFatigue) {
  server_->EditAccount("quenra", [](testkit::DevAccount& a) { a.game.tired = 70; });
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& a) { a.game.tired = 20; });
  for (const auto& [account, password, shown] : {std::tuple{"quenra", "not-a-real-pw-2", "Fatigue: 70/100"},
                                                 std::tuple{testkit::kLongTimeAccount, testkit::kLongTimePassword, "Fatigue: 20/100"}}) {
    SCOPED_TRACE(account);
    InTheCity(account, password);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), shown); }, 5)) << Dump(See());
    ASSERT_NO_FATAL_FAILURE(StartAgain());
  }
}

// A creature put into the team from the centre's storage comes into the
// team's row marked as the one just put in, in words.
TEST_F(PlayerSeesTest, ACreaturePutIntoTheTeamIsMarkedNew) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Creature centre")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Sproutle Lv.58")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("To team")) << Dump(See());
  Answered();
  const std::vector<Tappable> buttons = Buttons(See());
  EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const Tappable& t) { return t.text.starts_with("New Sproutle Lv.58"); }))
      << Dump(See());
  for (const Tappable& t : buttons) EXPECT_FALSE(t.text.starts_with("up ")) << Dump(See());
}

// The storage's two move buttons say which way they move: a chosen team
// creature goes to storage by "To storage"; "To team" with none chosen in
// the boxes says so.
TEST_F(PlayerSeesTest, TheStorageSendsAChosenTeamCreatureToStorage) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creature centre", "Tidepup Lv.54"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(Press("To team")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Choose a creature first."; }, 2)) << Dump(See());
  ASSERT_TRUE(Press("To storage")) << Dump(See());
  Answered();
  EXPECT_TRUE(Offers("Pos 4")) << Dump(See());
  const std::vector<Tappable> team = Buttons(See());
  const auto tidepups = std::count_if(team.begin(), team.end(), [](const Tappable& t) { return t.text.find("Tidepup Lv.54") != std::string::npos; });
  EXPECT_EQ(tidepups, 1) << Dump(See());
}

// The storage marks a chosen creature one way in the team's row and in the
// boxes, reads its stars as their count, and says so while none is chosen.
TEST_F(PlayerSeesTest, TheStorageMarksAChoiceOneWayAndReadsItsStars) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creature centre"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const ScreenModel empty = See();
  EXPECT_TRUE(Reads(empty, "Nothing chosen")) << Dump(empty);
  EXPECT_FALSE(Reads(empty, "None")) << Dump(empty);
  ASSERT_TRUE(Press("Sproutle Lv.58")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Stars: 3")) << Dump(See());
  EXPECT_FALSE(Reads(See(), "Nothing chosen")) << Dump(See());
  ASSERT_TRUE(Press("Emberkit Lv.57")) << Dump(See());  // in his team
  Answered();
  const std::vector<Tappable> buttons = Buttons(See());
  for (const char* chosen : {"Chosen: Sproutle Lv.58", "Chosen: Emberkit Lv.57"})
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text.starts_with(chosen); }))
        << chosen << ": " << Dump(See());
  for (const Tappable& t : buttons) EXPECT_FALSE(t.text.starts_with("sel ")) << Dump(See());
}

// The centre's pages read each figure with its caption: the homes page its
// counts and the chosen species' height and weight, a training slot its
// experience as one figure, gained over needed. The model's drag surface
// is no line of text.
TEST_F(PlayerSeesTest, TheCentresFiguresReadWithTheirCaptions) {
  ThroughTheCity({"Menu", "Creature centre"});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(Reads(See(), "Turn the creature")) << Dump(See());
  Through({"Homes"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel homes = See();
  for (const char* figure : {"Height: 0.6m", "Weight: 8.5kg", "Species listed: 18", "Seen: 7"})
    EXPECT_TRUE(Reads(homes, figure)) << figure << ": " << Dump(homes);
  for (const char* apart : {"Height", "Weight", "Species listed", "Seen", "18", "7", "Turn the creature"})
    EXPECT_FALSE(Reads(homes, apart)) << apart << ": " << Dump(homes);
  Through({"Training"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel training = See();
  ASSERT_TRUE(training.top) << Dump(training);
  const std::regex experience("Experience: [0-9]+/616910");
  EXPECT_TRUE(std::any_of(training.top->texts.begin(), training.top->texts.end(),
                          [&](const std::string& t) { return std::regex_match(t, experience); }))
      << Dump(training);
  for (const std::string& t : training.top->texts) {
    EXPECT_FALSE(t.starts_with("/") || t.find("Exp: ") != std::string::npos) << t << ": " << Dump(training);
  }
}

// The training slots' prices name the crystals they cost (the slot raise
// and the unlock), and both buttons of each study material's row add that
// material: neither says finish or collect, as a study column's do.
TEST_F(PlayerSeesTest, TheCentresSlotPricesAndMaterialRowsSayWhatTheyAre) {
  ThroughTheCity({"Menu", "Creature centre", "Training"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel training = See();
  for (const char* price : {"5000 Crystal", "100 Crystal"})
    EXPECT_TRUE(Reads(training, price)) << price << ": " << Dump(training);
  for (const char* bare : {"5000", "100"})
    EXPECT_FALSE(Reads(training, bare)) << bare << ": " << Dump(training);
  Through({"Characteristic study"});
  ASSERT_FALSE(HasFatalFailure());
  std::vector<std::string> rows;
  for (const Tappable& t : Buttons(See()))
    if (t.text.find("Rough Stone)") != std::string::npos) rows.push_back(t.text);
  EXPECT_EQ(rows, (std::vector<std::string>{"Add (Rough Stone)", "Add (Rough Stone)", "Add (Fine Rough Stone)",
                                            "Add (Fine Rough Stone)"}))
      << Dump(See());
}

// Each page of the creature centre that lists his creatures puts them in
// order of level, highest first, once "By level" is picked from its sort
// menu after another order.
TEST_F(PlayerSeesTest, TheCentresListsByLevelReadHighestFirst) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creature centre"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  // The levels of the rows after the sort menu's button, as they read.
  const auto levels = [this] {
    const std::vector<Tappable> all = Buttons(See());
    auto row = std::find_if(all.begin(), all.end(), [](const Tappable& t) { return t.text == "Sort by"; });
    std::vector<int> out;
    static const std::regex kLevel(R"(Lv\.(\d+))");
    for (std::smatch m; row != all.end(); ++row)
      if (std::regex_search(row->text, m, kLevel)) out.push_back(std::stoi(m[1]));
    return out;
  };
  for (const char* page : {"Storage", "Training", "Reset"}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(Press(page)) << Dump(See());
    Answered();
    for (const char* tap : {"Sort by", "By rarity", "Sort by", "By level"}) {
      ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
      Answered();
    }
    const std::vector<int> shown = levels();
    EXPECT_GE(shown.size(), 4u) << Dump(See());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), std::greater<>())) << Dump(See());
    // Scrolled on, the rows further down go on downwards.
    std::string why;
    if (See().top && See().top->listScrolls && eyes_->ScrollList(true, &why)) {
      Answered();
      const std::vector<int> further = levels();
      EXPECT_TRUE(std::is_sorted(further.begin(), further.end(), std::greater<>())) << Dump(See());
      if (!shown.empty() && !further.empty()) {
        EXPECT_LE(further.back(), shown.back()) << Dump(See());
      }
    }
  }
}

// A characteristic study under way says what its count-down is.
TEST_F(PlayerSeesTest, TheStudysCountDownSaysWhatItCounts) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Creature centre")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Characteristic study")) << Dump(See());
  Answered();
  const ScreenModel study = See();
  ASSERT_TRUE(study.top) << Dump(study);
  const std::vector<std::string>& texts = study.top->texts;
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Time left: "); }))
      << Dump(study);
  EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Tip"); })) << Dump(study);
}

// The peak level's attribute rows read each stat before its points, in
// the order of their add buttons; each add button names its row, and a
// point added goes to that row, also once Save has come in above them.
TEST_F(PlayerSeesTest, APeakPointGoesToTheRowItIsAddedTo) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Peak level")) << Dump(See());
  Answered();
  auto rows = [this] {
    const ScreenModel peak = See();
    const std::vector<std::string> t = peak.top ? peak.top->texts : std::vector<std::string>{};
    const auto hp = std::find(t.begin(), t.end(), "HP"), crit = std::find(t.begin(), t.end(), "Critical");
    return std::pair{hp != t.end() && hp + 1 != t.end() ? *(hp + 1) : "", crit != t.end() && crit + 1 != t.end() ? *(crit + 1) : ""};
  };
  auto tap = [this](const std::string& text) {
    const ScreenModel now = See();
    for (const Tappable& t : now.top ? now.top->tappables : std::vector<Tappable>{})
      if (t.text == text) {
        std::string why;
        EXPECT_TRUE(eyes_->TapNumber(t.number, &why)) << why;
        Answered();
        return;
      }
    ADD_FAILURE() << text << " is not listed: " << Dump(now);
  };
  const ScreenModel before = See();
  ASSERT_TRUE(before.top) << Dump(before);
  EXPECT_EQ(rows(), (std::pair<std::string, std::string>{"3/50", "1/20"})) << Dump(before);
  // The points still to spend say what they count.
  for (const char* left : {"Points left: 2", "Special points left: 1"}) EXPECT_TRUE(Reads(before, left)) << left << ": " << Dump(before);
  // So does the power they add.
  EXPECT_TRUE(std::any_of(before.top->texts.begin(), before.top->texts.end(),
                          [](const std::string& t) { return t.rfind("Power added: +", 0) == 0; }))
      << Dump(before);
  for (const std::string& t : before.top->texts) EXPECT_EQ(t.find("Power Add"), std::string::npos) << Dump(before);
  tap("Add a point (HP)");
  EXPECT_EQ(rows(), (std::pair<std::string, std::string>{"4/50", "1/20"})) << Dump(See());
  tap("Add a point (Critical)");
  EXPECT_EQ(rows(), (std::pair<std::string, std::string>{"4/50", "2/20"})) << Dump(See());
}

// The HUD's buttons open windows that read as the buttons say: Recharge Events
// the recharge events' tab, Leaderboards the boards, Discount market its
// market, each ranking its own board, the online gift's count-down its gift.
TEST_F(PlayerSeesTest, TheHudsEventButtonsOpenWindowsOfTheirNames) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const auto& [button, title] :
       {std::pair{"Recharge Events", "Recharge Events"}, std::pair{"Discount market", "Discount market"},
        std::pair{"Leaderboards", "Leaderboards"},
        std::pair{"Recharge ranking", "Recharge ranking"}, std::pair{"Spending ranking", "Spending ranking"},
        std::pair{"Daily packs", "Daily packs"}, std::pair{"Online Gift", "Online Gift"}, std::pair{"Mailbox", "Mailbox"}}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Press(button)) << Dump(See());
    Answered();
    ASSERT_TRUE(See().top) << Dump(See());
    EXPECT_EQ(See().top->name, title) << Dump(See());
    BackToTheCity();
  }
}

// An event's count-down runs on the server's time: opened again half a
// minute later it shows half a minute less, not its full term anew.
TEST_F(PlayerSeesTest, EventCountDownsGoOnBetweenOpenings) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* event : {"Discount market", "Seven-day targets"}) {
    SCOPED_TRACE(event);
    auto left = [&]() -> int64_t {
      if (!Press(event) && !(Press("Menu") && Press(event))) return -1;
      Answered();
      const ScreenModel model = See();
      int64_t seconds = -1;
      for (const std::string& t : model.top ? model.top->texts : std::vector<std::string>{}) {
        int d = 0, h = 0, m = 0, sec = 0;
        if (std::sscanf(t.c_str(), "Ends in %dd %dh %dm %ds", &d, &h, &m, &sec) == 4)
          seconds = ((d * 24 + h) * 60 + m) * 60 + sec;
      }
      EXPECT_GE(seconds, 0) << Dump(model);
      BackToTheCity();
      return seconds;
    };
    const int64_t first = left();
    server_->AdvanceClock(30000);
    engine::Engine::RunFor(30);
    const int64_t second = left();
    EXPECT_GE(first - second, 29) << first << " then " << second;
    EXPECT_LE(first - second, 33) << first << " then " << second;
  }
}

// The market's spending reward, once collected, reads collected at once and
// after a new login, and offers no Collect again.
TEST_F(PlayerSeesTest, TheMarketsSpendingRewardReadsCollectedOnceCollected) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Discount market")) << Dump(See());
  Answered();
  EXPECT_FALSE(Reads(See(), "Collected")) << Dump(See());
  ASSERT_TRUE(Press("Collect")) << Dump(See());
  Answered();
  // The gain's notice goes by.
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Collected"); }, 10)) << Dump(See());
  EXPECT_FALSE(Offers("Collect")) << Dump(See());
  EXPECT_FALSE(Reads(See(), "Collect")) << "the stamp says it once: " << Dump(See());
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Discount market")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Collected")) << Dump(See());
  EXPECT_FALSE(Offers("Collect")) << Dump(See());
  EXPECT_FALSE(Reads(See(), "Collect")) << Dump(See());
}

// A win's notice names the winner and the prize by its words, one space
// between them; the announcement of the trainer's own win names him.
TEST_F(PlayerSeesTest, AWheelsWinNoticeNamesThePrize) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Lucky wheel")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Spin")) << Dump(See());
  Answered();
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "Morwick won Gold ×300"); }, 15)) << Dump(See());
  BackToTheCity();
  struct Win {
    const char* wheel;
    const char* draw;
    const char* told;
  };
  for (const Win& w : {Win{"Lucky wheel", "Spin", "Morwick won Gold ×300"}, Win{"Turntable", "One draw", "Morwick won Potion ×1"}}) {
    SCOPED_TRACE(w.wheel);
    ASSERT_TRUE(Press(w.wheel)) << Dump(See());
    Answered();
    ASSERT_TRUE(Press(w.draw)) << Dump(See());
    Answered();
    if (Shows(See(), "Use a free draw?")) {
      ASSERT_TRUE(Press("Confirm")) << Dump(See());
    }
    std::string announced;
    engine::Engine::RunUntil(
        [&] {
          const ScreenModel model = See();
          if (model.top && model.top->name == "Announcement" && !model.top->texts.empty()) announced = model.top->texts.front();
          return !announced.empty();
        },
        15);
    EXPECT_EQ(announced, w.told) << Dump(See());
    engine::Engine::RunFor(10);  // the announcement goes by
    BackToTheCity();
  }
}

// The rebate wheel a recharge brings reads each place's rebate, spins once
// (a second spin says it has been spun), shows the place its light stopped
// on, tells the rebate as it comes (the lit place's 37 % of the $6 card's 60
// crystals, though its first purchase brought twice those) and only then
// offers its Close.
TEST_F(PlayerSeesTest, TheRebateWheelShowsWhereItStoppedAndTellsTheRebate) {
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.shop.rebateWeights.clear(); });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Shop")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("$6")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "crystals have arrived."); }, 15)) << Dump(See());
  for (int i = 0; i < 6 && !(See().top && See().top->name == "Rebate wheel"); ++i) {
    Press("Confirm", 1);  // the notice takes taps once it has grown in
    Answered();
  }
  ASSERT_TRUE(See().top && See().top->name == "Rebate wheel") << Dump(See());
  EXPECT_TRUE(Reads(See(), "Place 3 rebate (%): 37")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Recharged: $6")) << Dump(See());
  EXPECT_FALSE(Shows(See(), "Close")) << Dump(See());
  ASSERT_TRUE(Press("Spin")) << Dump(See());
  bool told = false;
  engine::Engine::RunUntil(
      [&] {
        told = told || See().toast.find("Crystal x22") != std::string::npos || Shows(See(), "Crystal x22");
        return told && Shows(See(), "Close");
      },
      20);
  EXPECT_TRUE(told) << Dump(See());
  engine::Engine::RunUntil([&] { return See().top && See().top->name == "Rebate wheel"; }, 10);  // the notice goes by
  const ScreenModel stopped = See();
  ASSERT_TRUE(stopped.top && stopped.top->name == "Rebate wheel") << Dump(stopped);
  EXPECT_TRUE(Reads(stopped, "Light on place 3")) << Dump(stopped);
  EXPECT_FALSE(Reads(stopped, "Light on place 4")) << Dump(stopped);
  // A second spin says why it does not run.
  ASSERT_TRUE(Press("Spin")) << Dump(stopped);
  EXPECT_TRUE(engine::Engine::RunUntil(
      [&] { return See().toast == "The wheel has been spun." || Shows(See(), "The wheel has been spun."); }, 5))
      << Dump(See());
  engine::Engine::RunUntil([&] { return See().top && See().top->name == "Rebate wheel"; }, 10);
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  EXPECT_FALSE(Shows(See(), "Spin")) << Dump(See());
}

// Each recharge draws the wheel's place anew, and the spin pays the whole
// percent the lit place reads of the card's crystals (60 or 300).
TEST_F(PlayerSeesTest, EachRechargeDrawsTheWheelsPlaceAnewAndPaysTheRateItReads) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char* price;
    int crystals;
  } cards[] = {{"$6", 60}, {"$30", 300}, {"$30", 300}, {"$6", 60}};
  std::set<std::string> places;
  for (const auto& card : cards) {
    SCOPED_TRACE(places.size());
    ASSERT_TRUE(Press("Shop")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press(card.price)) << Dump(See());
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "crystals have arrived."); }, 15)) << Dump(See());
    for (int i = 0; i < 6 && !(See().top && See().top->name == "Rebate wheel"); ++i) {
      Press("Confirm", 1);
      Answered();
    }
    ASSERT_TRUE(See().top && See().top->name == "Rebate wheel") << Dump(See());
    ASSERT_TRUE(Press("Spin")) << Dump(See());
    std::set<std::string> told;  // the gains told, as toasts or notices
    engine::Engine::RunUntil(
        [&] {
          const ScreenModel now = See();
          if (now.toast.find("Crystal x") != std::string::npos) told.insert(now.toast);
          if (now.top)
            for (const std::string& t : now.top->texts)
              if (t.find("Crystal x") != std::string::npos) told.insert(t);
          for (const Tappable& t : Buttons(now))
            if (t.text.find("Crystal x") != std::string::npos) told.insert(t.text);
          return !told.empty() && Shows(now, "Close");
        },
        30);
    engine::Engine::RunUntil([&] { return See().top && See().top->name == "Rebate wheel"; }, 10);  // the notice goes by
    const ScreenModel stopped = See();
    std::string place;
    for (const std::string& t : stopped.top->texts)
      if (t.starts_with("Light on place ")) place = t.substr(15);
    ASSERT_FALSE(place.empty()) << Dump(stopped);
    places.insert(place);
    int percent = -1;
    for (const std::string& t : stopped.top->texts)
      if (t.starts_with("Place " + place + " rebate (%): ")) percent = std::stoi(t.substr(t.rfind(' ') + 1));
    ASSERT_GE(percent, 0) << Dump(stopped);
    const std::regex rebate(".*Crystal x" + std::to_string(card.crystals * percent / 100) + "(\\D.*)?");
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const std::string& t) { return std::regex_match(t, rebate); }))
        << percent << "%: " << ::testing::PrintToString(told);
    ASSERT_TRUE(Press("Close")) << Dump(stopped);
    Answered();
    BackToTheCity();
  }
  EXPECT_GE(places.size(), 2u);
}

// A crystal card brings the crystals of the drop its card shows, twice on
// its first purchase: the row the shop shows is the row the server credits.
TEST_F(PlayerSeesTest, ACrystalCardBringsTheCrystalsItsCardShows) {
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) {
    for (protocol::MallPageModel& g : acc.shop.goods)
      if (g.mallGoodsId == 3001) g.dropId = 950002;  // a chest's 300 crystals on the pouch's card
  });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  const int32_t crystals = testkit::DevOwned(server_->Account(testkit::kLongTimeAccount)->game, testkit::kDevCrystal);
  ASSERT_TRUE(Press("Shop")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("$6")) << Dump(See());
  Answered();
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "600 crystals have arrived."); }, 15)) << Dump(See());
  EXPECT_EQ(testkit::DevOwned(server_->Account(testkit::kLongTimeAccount)->game, testkit::kDevCrystal), crystals + 600);
}

// A recharge event's tier claimed from the Recharge Events window tells its gain as
// it comes and the tier's button reads collected.
TEST_F(PlayerSeesTest, ARechargeEventsTierClaimTellsItsGain) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Recharge Events")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Collect Training Candy ×1")) << Dump(See());
  Answered();
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "Training Candy x1"); }, 5)) << Dump(See());
  EXPECT_FALSE(Shows(See(), "Collect Training Candy ×1")) << Dump(See());
  EXPECT_TRUE(Offers("Collected Training Candy ×1")) << Dump(See());
}

// Climb the Ladder's first tier shows the creature it brings beside its
// candy, and its claim presents that creature.
TEST_F(PlayerSeesTest, TheLaddersCreatureTierShowsItsCreature) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Events")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Emberkit Card \u00d71")) << Dump(See());
  EXPECT_TRUE(Shows(See(), "Collect Training Candy \u00d71")) << Dump(See());
}

// The ladder's tier of a creature card and an item: the item rises in the
// notice, the card arrives as its creature, and a window presents it.
TEST_F(PlayerSeesTest, TheLaddersCreatureTierPresentsItsCreature) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Events")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Collect Training Candy \u00d71")) << Dump(See());
  EXPECT_EQ(NoticeBurst(10), std::vector<std::string>{"Training Candy x1"});
  const ScreenModel presented = See();
  ASSERT_TRUE(presented.top) << Dump(presented);
  EXPECT_EQ(presented.top->name, "A new creature") << Dump(presented);
  EXPECT_TRUE(Reads(presented, "Emberkit")) << Dump(presented);
  // The chart's six individual values come under their heading, after the stats.
  const std::vector<std::string>& texts = presented.top->texts;
  const auto heading = std::find(texts.begin(), texts.end(), "Individual values");
  ASSERT_NE(heading, texts.end()) << Dump(presented);
  EXPECT_GT(heading - std::find(texts.begin(), texts.end(), "Speed: 10"), 0) << Dump(presented);
  ASSERT_LT(heading + 1, texts.end());
  EXPECT_TRUE(heading[1].starts_with("HP: ")) << Dump(presented);
}

// Every tier of the ladder is within reach: with the first collected and
// the ladder picked again, no tier is brought into view for the player, and
// his list scrolls on to the third, whose Collect says it is not reached yet.
TEST_F(PlayerSeesTest, EveryLadderTierIsReachedByScrollingItsList) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Events", "Collect Training Candy \u00d71", "Keep", "Climb the Ladder"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const std::string third = "Collect Training Candy \u00d73 (greyed)";
  std::string why;
  for (int i = 0; i < 4 && !Offers(third) && eyes_->ScrollList(true, &why); ++i) Answered();
  ASSERT_TRUE(Press(third)) << why << ": " << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Not reached yet."; }, 3)) << Dump(See());
}

// The HUD's VIP packs open the shop on its VIP packs, whose tab alone reads
// on; a pack reads its old and new prices in crystals.
TEST_F(PlayerSeesTest, VipPacksOpenTheShopOnItsVipPacksMarkedOn) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("VIP packs")) << Dump(See());
  Answered();
  std::vector<std::string> on;
  for (const Tappable& t : Buttons(See()))
    if (t.text.ends_with("(on)")) on.push_back(t.text);
  ASSERT_EQ(on.size(), 1u) << Dump(See());
  EXPECT_TRUE(on.front().starts_with("VIP packs")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Was: 200 Crystal")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Now: 120 Crystal")) << Dump(See());
}

// Money reads with its currency wherever a price or a total is in money,
// and each first-recharge tier's tab says what it needs in all.
TEST_F(PlayerSeesTest, MoneyReadsWithItsCurrencyAndEachFirstRechargeTierItsNeed) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  const std::pair<std::vector<const char*>, std::vector<const char*>> rows[] = {
      {{"Pass", "Pass shop"}, {"Buy for $12"}},
      {{"Discount market"}, {"Was $120", "Now $60"}},
      {{"Lucky wheel"}, {"Recharged: $12.5"}},
      {{"Events", "Daily Top-up"}, {"Recharge $6 in a day", "Recharge $30 in a day"}},
      {{"First recharge"}, {"Recharge $6 in all", "Recharge $30 in all", "Recharge $98 in all"}},
  };
  for (const auto& [taps, words] : rows) {
    SCOPED_TRACE(taps.front());
    for (const char* tap : taps) {
      ASSERT_TRUE(Press(tap)) << Dump(See());
      Answered();
    }
    for (const char* w : words) EXPECT_TRUE(Shows(See(), w)) << w << ": " << Dump(See());
    BackToTheCity();
  }
}

// The sign-in's claim tip names what came with its count, once.
TEST_F(PlayerSeesTest, TheSignInsClaimTipNamesWhatCameWithItsCount) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Sign-in")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Day: 4")) << Dump(See());
  Answered();
  // The gain's notice goes by; the tip stays until confirmed.
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Small Growth Drop: 3"); }, 10)) << Dump(See());
  const ScreenModel tip = See();
  for (const std::string& t : tip.top ? tip.top->texts : std::vector<std::string>{}) {
    EXPECT_FALSE(t.ends_with("\u00d70")) << t << ": " << Dump(tip);
    EXPECT_FALSE(t.starts_with("Claim Tip")) << t << ": " << Dump(tip);
  }
}

// Each day of the sign-in reads its state: the days before today and today,
// once claimed, read their signed mark; the days to come read none.
TEST_F(PlayerSeesTest, EachSignInDayReadsWhetherItIsSigned) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Sign-in")) << Dump(See());
  Answered();
  // The words a day reads, from its number to the next day's.
  const auto day = [this](int d) {
    std::string read;
    bool in = false;
    const std::string from = "Day: " + std::to_string(d), to = "Day: " + std::to_string(d + 1);
    for (const std::string& t : See().top ? See().top->texts : std::vector<std::string>{}) {
      if (t.starts_with(to)) break;
      in = in || t.starts_with(from);
      if (in) read += t + " ";
    }
    for (const Tappable& t : Buttons(See()))
      if (t.text.starts_with(from + " ")) read += t.text;
    return read;
  };
  for (int d : {1, 3}) EXPECT_NE(day(d).find("Signed"), std::string::npos) << d << ": " << Dump(See());
  for (int d : {4, 5}) EXPECT_EQ(day(d).find("Signed"), std::string::npos) << d << ": " << Dump(See());
  ASSERT_TRUE(Press("Day: 4")) << Dump(See());
  Answered();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Small Growth Drop: 3"); }, 10)) << Dump(See());
  ASSERT_TRUE(Press("Confirm")) << Dump(See());
  Answered();
  EXPECT_NE(day(4).find("Signed"), std::string::npos) << Dump(See());
}

// A recharge or spending ranking and the online gift offer one Close, and
// their second way out reads Back; it leaves them too.
TEST_F(PlayerSeesTest, EventWindowsOfferOneCloseAndABack) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* board : {"Recharge ranking", "Spending ranking", "Online Gift"}) {
    SCOPED_TRACE(board);
    ASSERT_TRUE(Press(board)) << Dump(See());
    Answered();
    const ScreenModel open = See();
    ASSERT_TRUE(open.top && open.top->name == board) << Dump(open);
    const std::vector<Tappable>& taps = open.top->tappables;
    EXPECT_EQ(std::count_if(taps.begin(), taps.end(), [](const Tappable& t) { return t.text == "Close"; }), 1) << Dump(open);
    ASSERT_TRUE(Press("Back")) << Dump(See());
    Answered();
    EXPECT_TRUE(See().top && See().top->name == HudTitle()) << Dump(See());
  }
}

// Each of the shop's tabs marks itself on when its page shows, the gold
// tab too, where the gold page marked the VIP packs' tab.
TEST_F(PlayerSeesTest, EachShopTabReadsOnWhileItsPageShows) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Shop")) << Dump(See());
  Answered();
  for (const char* tab : {"Gold", "Month cards", "VIP packs", "Crystals"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(Press(tab)) << Dump(See());
    Answered();
    std::vector<std::string> on;
    for (const Tappable& t : See().top ? See().top->tappables : std::vector<Tappable>{})
      if (t.text.ends_with("(on)")) on.push_back(t.text);
    ASSERT_EQ(on.size(), 1u) << Dump(See());
    EXPECT_EQ(on.front(), std::string(tab) + " (on)") << Dump(See());
  }
}

// Each VIP level's page says what that level allows; its reward is
// collected once: its notice names each item once, and the button pressed
// again says it is collected.
TEST_F(PlayerSeesTest, AVipRewardIsCollectedOnceAndSaysSoAfter) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Shop")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("VIP privileges")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "VIP 6: 9 gold purchases a day, 70 sweeps a day.")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "VIP 7: 10 gold purchases a day, 80 sweeps a day.")) << Dump(See());
  ASSERT_TRUE(Press("Collect")) << Dump(See());
  std::vector<std::string> notice;
  engine::Engine::RunUntil(
      [&] {
        const ScreenModel model = See();
        if (model.top && model.top->name == "Notice") notice = model.top->texts;
        return !notice.empty();
      },
      5);
  ASSERT_FALSE(notice.empty()) << Dump(See());
  EXPECT_TRUE(std::find(notice.begin(), notice.end(), "Zumi Ball x6") != notice.end() ||
              std::find(notice.begin(), notice.end(), "Gold 6000G") != notice.end())
      << Dump(See());
  for (const std::string& line : notice)
    EXPECT_FALSE(std::any_of(notice.begin(), notice.end(), [&](const std::string& other) { return other.starts_with(line + " "); }))
        << "\"" << line << "\" read again: " << Dump(See());
  engine::Engine::RunFor(8);  // the notices go by
  EXPECT_TRUE(Offers("Collect (greyed)")) << Dump(See());
  ASSERT_TRUE(Press("Collect")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Already collected."; }, 2)) << Dump(See());
}

// The next level's reward, not reached yet, reads greyed beside his own
// level's, and a tap on it says what it waits for.
TEST_F(PlayerSeesTest, AVipRewardNotReachedReadsGreyedAndSaysWhy) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Shop")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("VIP privileges")) << Dump(See());
  Answered();
  EXPECT_TRUE(Offers("Collect")) << Dump(See());
  ASSERT_TRUE(Press("VIP 7")) << Dump(See());
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(Offers("Collect (greyed)")) << Dump(See());
  ASSERT_TRUE(Press("Collect")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Reach VIP 7 to collect this reward."; }, 2)) << Dump(See());
}

// The turntable's time runs on the server's: opened again ten minutes later
// it shows ten minutes less, not its full term anew; its ten-draw price
// names its money; its prizes read as the few pieces a wheel gives.
TEST_F(PlayerSeesTest, TheTurntablesTimeGoesOnBetweenOpenings) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  auto left = [&]() -> int {
    if (!Press("Turntable")) return -1;
    Answered();
    int seconds = -1;
    for (const std::string& t : See().top ? See().top->texts : std::vector<std::string>{})
      if (int h = 0, m = 0, sec = 0; std::sscanf(t.c_str(), "Time left: %d:%d:%d", &h, &m, &sec) == 3) seconds = (h * 60 + m) * 60 + sec;
    EXPECT_GE(seconds, 0) << Dump(See());
    BackToTheCity();
    return seconds;
  };
  const int first = left();
  server_->AdvanceClock(600000);
  engine::Engine::RunFor(2);
  const int second = left();
  EXPECT_GE(first - second, 599) << first << " then " << second;
  EXPECT_LE(first - second, 605) << first << " then " << second;
  // The prizes a draw shows lie over the wheel with a button of their own, not a second Close.
  ASSERT_TRUE(Press("Turntable")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Ten draws: 280 Crystal")) << "a price names its money: " << Dump(See());
  ASSERT_TRUE(Press("One draw")) << Dump(See());
  Answered();  // the question grows in before it takes taps
  ASSERT_TRUE(Press("Confirm")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "Got it"); }, 10)) << Dump(See());
  const ScreenModel drawn = See();
  std::vector<Window> windows = drawn.behind;
  if (drawn.top) windows.push_back(*drawn.top);
  const auto wheel = std::find_if(windows.begin(), windows.end(), [](const Window& w) { return w.name == "Turntable"; });
  ASSERT_NE(wheel, windows.end()) << Dump(drawn);
  EXPECT_EQ(std::count_if(wheel->tappables.begin(), wheel->tappables.end(), [](const Tappable& t) { return t.text.starts_with("Close"); }),
            1)
      << Dump(drawn);
  ASSERT_TRUE(Press("Got it")) << Dump(See());
  BackToTheCity();
  ASSERT_TRUE(Press("Lucky wheel")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Strong Potion \u00d71")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Gold \u00d7300")) << Dump(See());
}

// The turntable's paid question counts its draws in words that read for
// one draw as for ten (no free draw left).
TEST_F(PlayerSeesTest, TheTurntablesQuestionCountsItsDraws) {
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& a) { a.offers.wheel.countSurplus = 0; });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Turntable")) << Dump(See());
  Answered();
  for (const auto& [button, draws] : {std::pair{"One draw", "\u00d71 "}, std::pair{"Ten draws", "\u00d710 "}}) {
    ASSERT_TRUE(Press(button)) << Dump(See());
    Answered();
    const ScreenModel asked = See();
    const bool counted = std::any_of(asked.top->texts.begin(), asked.top->texts.end(), [&](const std::string& t) {
      return t.starts_with(std::string("Draw ") + draws) && t.ends_with(" crystals?");
    });
    EXPECT_TRUE(counted) << button << ": " << Dump(asked);
    for (const std::string& t : asked.top->texts) EXPECT_EQ(t.find("1 draws"), std::string::npos) << Dump(asked);
    ASSERT_TRUE(Press("Cancel")) << Dump(asked);
    Answered();
  }
}

// The pass's Claim all takes what is due and tells it, all it gave of an
// item in one line; pressed again with nothing left it says so, not Claimed.
TEST_F(PlayerSeesTest, ThePassClaimsWhatIsDueAndThenSaysNothingIsLeft) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Pass")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Claim all")) << Dump(See());
  Answered();
  EXPECT_EQ(See().toast, "Claimed.") << Dump(See());
  EXPECT_TRUE(Reads(See(), "Potion x4")) << "two levels' potions: " << Dump(See());
  engine::Engine::RunFor(5);  // the toast and the gains go by
  ASSERT_TRUE(Press("Claim all")) << Dump(See());
  Answered();
  EXPECT_EQ(See().toast, "Nothing to claim yet.") << Dump(See());
}

// With the pass bought, Claim all takes both tracks: every reward is told,
// and the preview's owned count follows at once.
TEST_F(PlayerSeesTest, ThePassBoughtClaimsBothTracksAndThePreviewCountFollows) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Pass")) << Dump(See());
  Answered();
  ASSERT_TRUE(Reads(See(), "Owned: 25")) << Dump(See());
  ASSERT_TRUE(Press("Pass shop")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Buy")) << Dump(See());
  Answered();
  for (int i = 0; i < 6 && Shows(See(), "Payment made."); ++i) {
    Press("Confirm", 1);
    Answered();
  }
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  ASSERT_TRUE(Reads(See(), "(Activated)")) << Dump(See());
  ASSERT_TRUE(Press("Claim all")) << Dump(See());
  std::set<std::string> told;
  for (int i = 0; i < 40; ++i) {
    engine::Engine::RunFor(0.2);
    if (const ScreenModel seen = See(); seen.top) told.insert(seen.top->texts.begin(), seen.top->texts.end());
  }
  for (const char* gain : {"Potion x4", "Emberkit Card x2", "Small Growth Drop x2", "Upgrade Stone x2"})
    EXPECT_TRUE(told.count(gain)) << gain << ": " << Dump(See());
  EXPECT_TRUE(Reads(See(), "Owned: 29")) << "the previewed potions: " << Dump(See());
  ASSERT_TRUE(Press("Upgrade Stone \u00d72 Lv.3 Collected")) << Dump(See());
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(Reads(See(), "Owned: 8")) << "six stones and two: " << Dump(See());
}

// Claim all tells each reward it credited, a currency among them: the
// crystals of a pass level come with the items of the other levels, and the
// gains told are what the server's figures moved by.
TEST_F(PlayerSeesTest, ThePassClaimAllTellsEveryRewardItCredited) {
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& a) {
    protocol::BattlePassInfo& info = *a.signInPass.pass.info;
    info.isBuyPass = true;
    info.level = 5;
    for (auto* track : {&info.rewards, &info.passRewards})
      for (protocol::BattlePassReward& r : *track)
        if (r.level <= 5 && r.state == 0 && r.item && r.item->itemId != 0) r.state = 1;
  });
  const int32_t crystals = server_->Account(testkit::kLongTimeAccount)->game.crystal;
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Pass")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Claim all")) << Dump(See());
  std::set<std::string> told;
  for (int i = 0; i < 60; ++i) {
    engine::Engine::RunFor(0.2);
    const ScreenModel seen = See();
    if (seen.top) told.insert(seen.top->texts.begin(), seen.top->texts.end());
    for (const Window& w : seen.behind) told.insert(w.texts.begin(), w.texts.end());
    if (!seen.toast.empty()) told.insert(seen.toast);
  }
  EXPECT_EQ(server_->Account(testkit::kLongTimeAccount)->game.crystal, crystals + 2);
  std::string all;
  for (const std::string& t : told) all += t + " | ";
  for (const char* gain : {"Potion x6", "Emberkit Card x2", "Small Growth Drop x2", "Upgrade Stone x2", "Crystal x2"})
    EXPECT_TRUE(told.count(gain)) << gain << ": " << all;
}

// A pass page scrolled by hand settles on one page, and its label reads it:
// the rows are that page's levels; on the task tab the rows stay in sight,
// a claimed one marked so.
TEST_F(PlayerSeesTest, ThePassPagesScrolledByHandSettleOnAPageThatTheLabelNames) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Pass")) << Dump(See());
  Answered();
  ASSERT_TRUE(Reads(See(), "Page: 1/3")) << Dump(See());
  std::string why;
  ASSERT_TRUE(eyes_->ScrollList(true, &why)) << why;
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(Reads(See(), "Page: 2/3")) << Dump(See());
  EXPECT_TRUE(Shows(See(), "Potion \u00d72 Lv.8 Locked")) << Dump(See());
  EXPECT_FALSE(Shows(See(), "Lv.1 ")) << Dump(See());
  EXPECT_FALSE(Shows(See(), "Lv.15 ")) << Dump(See());
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  engine::Engine::RunFor(0.3);
  ASSERT_TRUE(Press("Collect")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Collected")) << "the claimed task: " << Dump(See());
  eyes_->ScrollList(true, &why);
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(Shows(See(), "Defeat Moth Chaser Tobin.")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Stage 1")) << Dump(See());
}

// A pass task's Go leads to where the task is done, and back the pass
// still lists its tasks.
TEST_F(PlayerSeesTest, APassTasksGoLeadsToWhereItIsDone) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Pass")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  ASSERT_TRUE(Press("Next page")) << Dump(See());
  engine::Engine::RunFor(0.3);
  ASSERT_TRUE(Shows(See(), "Challenge the kings' hall once.")) << Dump(See());
  ASSERT_TRUE(Press("Go#2")) << Dump(See());
  Answered();
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, "Four Kings") << Dump(See());
}

// The pass reads its rules and names an empty track in words; each reward
// reads its level and state; its shop names itself and sells the pass
// once: bought and closed, the window reads it activated and the shop's
// button says so.
TEST_F(PlayerSeesTest, ThePassReadsItsRulesAndIsBoughtOnce) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Pass")) << Dump(See());
  Answered();
  std::vector<std::string> rows;
  for (const Tappable& t : Buttons(See())) rows.push_back(t.text);
  for (const char* row : {"Potion \u00d72 Lv.1 Ready to collect", "Potion \u00d72 Lv.3 Collected", "Upgrade Stone \u00d72 Lv.3 Needs the pass",
                          "Potion \u00d72 Lv.5 Locked"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row << ": " << Dump(See());
  EXPECT_FALSE(Reads(See(), "-")) << Dump(See());
  // A level with no reward on either track still reads its level.
  EXPECT_TRUE(Reads(See(), "Lv.4 No free reward")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Lv.4 No pass reward")) << Dump(See());
  EXPECT_TRUE(Shows(See(), "Upgrade Stone \u00d72")) << Dump(See());  // a later level's pass reward
  ASSERT_TRUE(Press("Rules")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Finish pass tasks to earn pass experience")) << Dump(See());
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "(Not activated)")) << Dump(See());
  // Each shop is titled by itself, with the one Close that leads back to the pass.
  const auto closes = [](const ScreenModel& seen) {
    return std::count_if(seen.top->tappables.begin(), seen.top->tappables.end(),
                         [](const Tappable& t) { return t.text.starts_with("Close"); });
  };
  ASSERT_TRUE(Press("Buy levels")) << Dump(See());
  Answered();
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, "Buy levels") << Dump(See());
  EXPECT_EQ(closes(See()), 1) << Dump(See());
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Pass shop")) << Dump(See());
  Answered();
  ASSERT_TRUE(See().top) << Dump(See());
  EXPECT_EQ(See().top->name, "Pass shop") << Dump(See());
  EXPECT_EQ(closes(See()), 1) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Buy for $12")) << Dump(See());
  ASSERT_TRUE(Press("Buy")) << Dump(See());
  Answered();
  for (int i = 0; i < 6 && Shows(See(), "Payment made."); ++i) {
    Press("Confirm", 1);
    Answered();
  }
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  EXPECT_EQ(See().top->name, "Pass") << Dump(See());
  EXPECT_TRUE(Reads(See(), "(Activated)")) << Dump(See());
  ASSERT_TRUE(Press("Pass shop")) << Dump(See());
  engine::Engine::RunFor(0.3);
  EXPECT_EQ(See().toast, "The pass is already activated.") << Dump(See());
}

// An event's tier reads its state: one reached offers its Collect, one not
// reached reads greyed and, tapped, says so; the daily top-up's tier that
// today's money does not reach has its one claim left.
TEST_F(PlayerSeesTest, AnEventsTierNotReachedReadsGreyedAndSaysSo) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    std::vector<const char*> taps;
    const char* reached;
    const char* notReached;
  } rows[] = {
      {{"Events", "Daily Top-up"}, "Collect Left 3/3 Training Candy ×1", "Collect Left 1/1 Training Candy ×2 (greyed)"},
      {{"Events", "Climb the Ladder"}, "Collect Training Candy ×1 Emberkit Card ×1", "Collect Training Candy ×2 (greyed)"},
      {{"Recharge Events"}, "Collect Training Candy ×1", "Collect Training Candy ×2 (greyed)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.taps.back());
    for (const char* tap : row.taps) {
      ASSERT_TRUE(Press(tap)) << Dump(See());
      Answered();
    }
    std::vector<std::string> read;
    for (const Tappable& t : Buttons(See())) read.push_back(t.text);
    for (const char* tier : {row.reached, row.notReached})
      EXPECT_NE(std::find(read.begin(), read.end(), tier), read.end()) << tier << ": " << Dump(See());
    ASSERT_TRUE(Press(row.notReached)) << Dump(See());
    EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Not reached yet."; }, 3)) << Dump(See());
    BackToTheCity();
  }
}

// The daily top-up's tier opens a claim for each time the day's money holds
// its amount, up to its limit for the day: $12.5 allows two $6 claims, a $6
// card a third; the next day starts its limit afresh.
TEST_F(PlayerSeesTest, TheDailyTopUpOpensAClaimForEachAmountTheDaysMoneyHolds) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  auto open = [&] {
    for (const char* tap : {"Events", "Daily Top-up"}) {
      ASSERT_TRUE(Press(tap)) << Dump(See());
      Answered();
    }
  };
  auto claim = [&](const std::string& row) {
    ASSERT_TRUE(Press(row)) << Dump(See());
    Answered();
  };
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_NO_FATAL_FAILURE(claim("Collect Left 3/3 Training Candy ×1"));
  ASSERT_NO_FATAL_FAILURE(claim("Collect Left 2/3 Training Candy ×1"));
  EXPECT_TRUE(Offers("Collect Left 1/3 Training Candy ×1 (greyed)")) << Dump(See());
  ASSERT_TRUE(Press("Collect Left 1/3")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Not reached yet."; }, 3)) << Dump(See());
  BackToTheCity();
  ASSERT_NO_FATAL_FAILURE(Recharge("$6"));
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_NO_FATAL_FAILURE(claim("Collect Left 1/3 Training Candy ×1"));
  EXPECT_TRUE(Shows(See(), "Training Candy x1")) << Dump(See());
  EXPECT_FALSE(Shows(See(), "Left 1/3")) << Dump(See());
  BackToTheCity();
  server_->AdvanceClock(testkit::DevLedger::UntilNextDayMs(server_->DateMs()) + 60000);
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_TRUE(Offers("Collect Left 3/3 Training Candy ×1 (greyed)")) << Dump(See());
}

// Each reward row reads its own state, in the events and the daily packs
// alike: one ready its live Collect, one collected says so, one not ready its
// Collect greyed; an event's bar names its figure as the next target; the
// daily top-up's note says its rewards are collected here.
TEST_F(PlayerSeesTest, EachRewardRowReadsItsOwnState) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    std::vector<const char*> taps;  // "]" scrolls the window's lists on
    std::vector<const char*> texts;
    const char* live;
  } rows[] = {
      {{"Daily packs"}, {"Collected", "Collect (greyed)"}, "Recharge"},
      {{"Events", "]", "Crystal Loop"}, {"Recharged: 750", "Next target: 300", "Times to collect: 0", "Collect (greyed)"}, "Collect (Recharge 100 crystals)"},
      {{"Events", "Climb the Ladder"}, {"Recharged: 250", "Next target: 300"}, "Collect Training Candy ×1 Emberkit Card ×1"},
      {{"Events", "Daily Top-up"},
       {"Collect each reward here once you reach it; ranking rewards come when the event ends."},
       "Collect Left 3/3 Training Candy ×1"},
      // The fund's price names the crystals it charges, before its note.
      {{"Events", "]", "Growth Fund"}, {}, "Buy 1000 Crystal The fund pays out as you grow."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.taps.back());
    ASSERT_NO_FATAL_FAILURE(Follow(row.taps));
    for (const char* text : row.texts) EXPECT_TRUE(Reads(See(), text)) << text << ": " << Dump(See());
    EXPECT_TRUE(Offers(row.live)) << row.live << ": " << Dump(See());
    BackToTheCity();
  }
}

// Each event's About tells what that event is, as the server describes it.
TEST_F(PlayerSeesTest, EachEventsAboutTellsWhatThatEventIs) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    std::vector<const char*> taps;  // "]" scrolls the window's lists on
    const char* about;
  } events[] = {
      {{"Events", "Climb the Ladder"}, "Recharge crystals while the event runs: each total reached brings its reward."},
      {{"Events", "Moonlit Card"}, "Hold a month card and collect its crystals here each day."},
      {{"Events", "Daily Top-up"},
       "Recharge in a day to collect that day's rewards, as many times as each row allows."},
      {{"Events", "]", "Growth Fund"}, "Buy the fund once, then collect each row's reward on reaching its level."},
  };
  for (const auto& e : events) {
    SCOPED_TRACE(e.taps.back());
    ASSERT_NO_FATAL_FAILURE(Follow(e.taps));
    EXPECT_TRUE(Reads(See(), "About")) << Dump(See());
    EXPECT_TRUE(Reads(See(), e.about)) << Dump(See());
    BackToTheCity();
  }
}

// Each event reads its own dates, as the server runs it: the ladder its
// week from two days ago, the card its fortnight from yesterday, the loop its
// ten days from four days ago.
TEST_F(PlayerSeesTest, EachEventReadsItsOwnDates) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  constexpr int64_t kDay = testkit::kDevDayMs;
  const int64_t today = testkit::DevLedger::DayStartMs(testkit::DevLedger::DayOf(server_->DateMs()));
  const struct {
    std::vector<const char*> taps;  // "]" scrolls the window's lists on
    int64_t first, last;            // days from today
  } events[] = {
      {{"Events", "Climb the Ladder"}, -2, 4},
      {{"Events", "Moonlit Card"}, -1, 12},
      {{"Events", "]", "Crystal Loop"}, -4, 5},
  };
  for (const auto& e : events) {
    SCOPED_TRACE(e.taps.back());
    ASSERT_NO_FATAL_FAILURE(Follow(e.taps));
    const std::string dates = testkit::DevActivityDatesText(today + e.first * kDay, today + e.last * kDay);
    // The loop's own layout shows the text without the daily times' line break.
    EXPECT_TRUE(Reads(See(), dates + "\n") || Reads(See(), dates)) << dates << ": " << Dump(See());
    BackToTheCity();
  }
}

// The growth fund's rows, scrolled into view, each read their level, their
// reward and their state: before the fund is bought neither pays out.
TEST_F(PlayerSeesTest, TheGrowthFundsRowsReadTheirLevelRewardAndState) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Events")) << Dump(See());
  Answered();
  std::string why;
  ASSERT_TRUE(See().top && eyes_->ScrollList(true, &why)) << why;
  ASSERT_TRUE(Press("Growth Fund")) << Dump(See());
  Answered();
  const std::string last = "Collect Training Candy \u00d72 (greyed)";
  for (int i = 0; i < 4 && !Offers(last) && eyes_->ScrollList(true, &why); ++i) Answered();
  EXPECT_TRUE(Offers(last)) << why << ": " << Dump(See());
  EXPECT_TRUE(Offers("Collect Training Candy \u00d71 (greyed)")) << Dump(See());
  EXPECT_TRUE(Offers("Buy 1000 Crystal The fund pays out as you grow.")) << Dump(See());
  for (const char* level : {"Reach level 10", "Reach level 20"}) EXPECT_TRUE(Reads(See(), level)) << level << ": " << Dump(See());
}

// The crystal loop counts in rounds of its top threshold (600): a $30 card
// takes 750 to 1050, past 900, so the 300 row has a claim to collect while
// the 600 row has none until 1200, and 450 into the round its next target is
// 600. It reads under the events window's own title, and each row's claim
// names its threshold.
TEST_F(PlayerSeesTest, TheCrystalLoopCountsItsRoundsUnderTheEventsTitle) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(Recharge("$30"));
  ASSERT_TRUE(Press("Events")) << Dump(See());
  Answered();
  std::string why;
  ASSERT_TRUE(See().top && eyes_->ScrollList(true, &why)) << why;
  ASSERT_TRUE(Press("Crystal Loop")) << Dump(See());
  Answered();
  const ScreenModel model = See();
  ASSERT_TRUE(model.top) << Dump(model);
  EXPECT_EQ(model.top->name, "Events") << Dump(model);
  EXPECT_EQ(std::count(model.top->texts.begin(), model.top->texts.end(), "Events"), 0) << Dump(model);
  EXPECT_TRUE(Reads(model, "Recharged: 1050")) << Dump(model);
  EXPECT_TRUE(Reads(model, "Next target: 600")) << Dump(model);
  std::vector<std::string> counts;
  for (const std::string& text : model.top->texts)
    if (text.starts_with("Times to collect: ")) counts.push_back(text.substr(18));
  EXPECT_EQ(counts, (std::vector<std::string>{"1", "1", "0"})) << Dump(model);
  // Each claim names its threshold, also once it is the only one left.
  ASSERT_TRUE(Press("Collect (Recharge 300 crystals)")) << Dump(model);
  Answered();
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return !Offers("Collect (Recharge 300 crystals)"); }, 5)) << Dump(See());
  EXPECT_TRUE(Offers("Collect (Recharge 100 crystals)")) << Dump(See());
}

// The daily packs' three days' gift waits for a third day that reaches the
// minimum, in money: two days leave it greyed, a $6 card the next day opens
// it; the window's Recharge opens the shop on its crystals.
TEST_F(PlayerSeesTest, TheDailyPacksThreeDaysGiftWaitsForTheThirdDay) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Daily packs")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Days recharged: 2")) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Recharge at least $6 a day")) << Dump(See());
  const ScreenModel twoDays = See();
  ASSERT_TRUE(twoDays.top) << Dump(twoDays);
  EXPECT_FALSE(Offers("Collect")) << Dump(twoDays);
  EXPECT_EQ(std::count(twoDays.top->texts.begin(), twoDays.top->texts.end(), "Collect (greyed)"), 2) << Dump(twoDays);
  // Its Recharge leads to the shop's crystals.
  ASSERT_TRUE(Press("Recharge")) << Dump(See());
  Answered();
  engine::Engine::RunFor(2);
  EXPECT_TRUE(See().top && See().top->name == "Shop") << Dump(See());
  EXPECT_TRUE(Offers("Crystals (on)")) << Dump(See());
  BackToTheCity();
  server_->AdvanceClock(testkit::DevLedger::UntilNextDayMs(server_->DateMs()) + 60000);
  ASSERT_NO_FATAL_FAILURE(Recharge("$6"));
  ASSERT_TRUE(Press("Daily packs")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Days recharged: 3")) << Dump(See());
  ASSERT_TRUE(Press("Collect")) << Dump(See());
  Answered();
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "Potion x1"); }, 5)) << Dump(See());
}

// A repeat event's tiers read what is left of their limits.
TEST_F(PlayerSeesTest, ARepeatEventsTiersReadWhatIsLeftOfTheirLimits) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Events")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Repeat Rewards")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Collect Left 1/3")) << Dump(See());
  EXPECT_TRUE(Shows(See(), "Collected Left 0/2")) << Dump(See());
}

// A recharge counts in the recharge ranking: after a $6 card the trainer's
// own total and his row read 6 more.
TEST_F(PlayerSeesTest, ARechargeCountsInTheRechargeRanking) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  auto board = [&]() -> std::pair<std::string, std::string> {
    if (!Press("Recharge ranking")) return {};
    Answered();
    const ScreenModel model = See();
    std::pair<std::string, std::string> seen;
    const std::vector<std::string> texts = model.top ? model.top->texts : std::vector<std::string>{};
    for (size_t i = 0; i < texts.size(); ++i) {
      if (texts[i].starts_with("My total: ")) seen.first = texts[i].substr(10);
      if (texts[i] == "Mossgate-Morwick" && i + 1 < texts.size()) {
        // The row's total, bare or after its caption.
        const std::string& total = texts[i + 1];
        const size_t colon = total.rfind(": ");
        seen.second = colon == std::string::npos ? total : total.substr(colon + 2);
      }
    }
    BackToTheCity();
    return seen;
  };
  EXPECT_EQ(board(), (std::pair<std::string, std::string>{"260", "260"}));
  ASSERT_NO_FATAL_FAILURE(Recharge("$6"));
  EXPECT_EQ(board(), (std::pair<std::string, std::string>{"266", "266"}));
}

// A recharge counts a day in the recharge-days event once: his purchases of
// today have counted today already, so a card today leaves two days; the
// first card of the next day makes them three, a second that day leaves three.
TEST_F(PlayerSeesTest, ARechargeDayCountsOnceADay) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  struct Step {
    bool nextDay;
    bool recharge;
    const char* days;
  };
  for (const Step& step : {Step{false, false, "Days recharged: 2"}, Step{false, true, "Days recharged: 2"},
                           Step{true, true, "Days recharged: 3"}, Step{false, true, "Days recharged: 3"}}) {
    SCOPED_TRACE(step.days);
    if (step.nextDay) server_->AdvanceClock(testkit::DevLedger::UntilNextDayMs(server_->DateMs()) + 60000);
    if (step.recharge) {
      ASSERT_NO_FATAL_FAILURE(Recharge("$30"));
    }
    ASSERT_TRUE(Press("Recharge Events")) << Dump(See());
    Answered();
    EXPECT_TRUE(Reads(See(), step.days)) << Dump(See());
    BackToTheCity();
  }
}

// Money paid for a month card counts in the crystal-counted events as a
// crystal card's would (a crystal for every ten cents), but not towards VIP,
// which counts the crystals bought.
TEST_F(PlayerSeesTest, AMonthCardsMoneyCountsInTheLadderButNotTowardsVip) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  auto ladder = [&](const char* recharged) {
    ASSERT_TRUE(Press("Events")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press("Climb the Ladder")) << Dump(See());
    Answered();
    EXPECT_TRUE(Reads(See(), recharged)) << Dump(See());
    BackToTheCity();
  };
  ASSERT_NO_FATAL_FAILURE(ladder("Recharged: 250"));
  ASSERT_TRUE(Press("Shop")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Month cards")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("$25")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "Your card is active"); }, 15)) << Dump(See());
  for (int i = 0; i < 4 && Shows(See(), "Your card is active"); ++i) {
    Press("Confirm", 1);
    Answered();
  }
  // The card's crystals rise as a notice over the shop for a while.
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Recharge 2600 crystals for the next VIP level"); }, 5))
      << Dump(See());
  BackToTheCity();
  ladder("Recharged: 500");
}

// The lifetime card pays its day's crystals at once and covers the normal
// card: both rows read it, the VIP card's its price, and the normal card
// tapped says its crystals come already.
TEST_F(PlayerSeesTest, TheLifetimeCardPaysAtOnceAndCoversTheNormalCard) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  auto crystals = [&] {
    const std::string status = See().status;
    const size_t at = status.rfind("crystal ");
    return at == std::string::npos ? -1 : std::stoi(status.substr(at + 8));
  };
  ASSERT_TRUE(Press("Shop")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Month cards")) << Dump(See());
  Answered();
  const int before = crystals();
  ASSERT_TRUE(Press("$98")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "Your card is active for good"); }, 15)) << Dump(See());
  for (int i = 0; i < 4 && Shows(See(), "Your card is active"); ++i) {
    Press("Confirm", 1);
    Answered();
  }
  EXPECT_EQ(crystals(), before + 100) << See().status;
  std::vector<std::string> read;
  for (const Tappable& t : Buttons(See())) read.push_back(t.text);
  // Each price reads once, with its money's symbol.
  for (const char* row : {"Price ($): 25 Lifetime card owned", "Price ($): 98 Lifetime card owned", "$49"})
    EXPECT_NE(std::find(read.begin(), read.end(), row), read.end()) << row << ": " << Dump(See());
  ASSERT_TRUE(Press("Price ($): 25")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Its crystals come every day already."; }, 3))
      << Dump(See());
}

// The arena as its player reads it, opened from its steward on the map.
class ArenaSeen : public PlayerSeesTest {
 protected:
  void OpenArena() {
    InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(GoToPerson(8));  // the arena's steward
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && See().top->name == "Arena"; }, 30)) << Dump(See());
    Answered();
  }
  // The arena open, a rival's challenge taken and `creature` chosen for the team.
  void ChooseForAChallenge(const std::string& creature) {
    OpenArena();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Press("Challenge")) << Dump(See());
    Answered();
    ASSERT_TRUE(Press(creature)) << Dump(See());
    Answered();
  }
  // Holding `honour`, he opens the honour shop (`shop_`, as it reads then)
  // and says yes to buying its first potion.
  void BuyTheFirstPotionHolding(int32_t honour) {
    server_->EditAccount(testkit::kLongTimeAccount,
                         [honour](testkit::DevAccount& a) { a.game.Apply(testkit::DevItem(testkit::kDevArenaBooks, honour)); });
    OpenArena();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Press("Honour Shop")) << Dump(See());
    Answered();
    shop_ = See();
    ASSERT_TRUE(Press("Potion \u00d71")) << Dump(shop_);
    Answered();
    ASSERT_TRUE(Press("Yes")) << Dump(See());
  }
  ScreenModel shop_;
  // The rivals' names the window shows, in its order.
  std::vector<std::string> Rivals() {
    std::vector<std::string> names;
    const ScreenModel arena = See();
    for (const protocol::ChallengeTarget& r : testkit::DevArenaState::SampleRivals())
      if (Reads(arena, *r.name)) names.push_back(*r.name);
    return names;
  }
};

// A day on, the rankings' refresh still counts down to the next one, a
// second a second.
TEST_F(ArenaSeen, TheRankingsRefreshCountsDownToTheNextOne) {
  server_->AdvanceClock(int64_t{24} * 3600 * 1000 + 1000);
  OpenArena();
  ASSERT_FALSE(HasFatalFailure());
  // The seconds the line reads, -1 without one.
  auto refresh = [&] {
    const ScreenModel arena = See();
    int h = 0, m = 0, sec = 0;
    for (const std::string& t : arena.top ? arena.top->texts : std::vector<std::string>{})
      if (std::sscanf(t.c_str(), "Rankings refresh in: %d:%d:%d", &h, &m, &sec) == 3) return (h * 60 + m) * 60 + sec;
    return -1;
  };
  const int first = refresh();
  EXPECT_GT(first, 3500) << Dump(See());
  EXPECT_LE(first, 3600) << Dump(See());
  engine::Engine::RunFor(2);
  EXPECT_EQ(refresh(), first - 2) << Dump(See());
}


// A creature wearing a quality-up claw in its first equipment place and no
// berry: the team panel's berry place beside it stays empty, as does the
// battle's, which would otherwise count the claw as the berry it eats.
TEST_F(ArenaSeen, AClawWornInTheFirstEquipmentPlaceIsNotShownAsTheBerry) {
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& a) {
    for (protocol::Card& c : a.game.creatures)
      if (c.cardId == 1001) {
        std::erase_if(c.equipments, [](const protocol::Equipment& e) { return e.pos == 1; });
        protocol::Equipment& claw = c.equipments.emplace_back();
        claw.itemId = 300011;  // Bronze Claw, equipment of the quality-up places
        claw.pos = 1;
      }
  });
  ASSERT_NO_FATAL_FAILURE(ChooseForAChallenge("Emberkit"));
  const std::vector<Tappable> team = Buttons(See());
  ASSERT_TRUE(std::any_of(team.begin(), team.end(), [](const Tappable& t) { return t.text == "Chosen: Emberkit"; })) << Dump(See());
  for (const Tappable& t : team) EXPECT_EQ(t.text.find("Bronze Claw"), std::string::npos) << Dump(See());
  EXPECT_EQ(std::count_if(team.begin(), team.end(), [](const Tappable& t) { return t.text == "Held item"; }), 6) << Dump(See());
}

// The team panel lies over the arena: it offers its own close and start
// only, and the arena's buttons come back when it closes.
TEST_F(ArenaSeen, TheTeamPanelCoversTheArenasOwnButtons) {
  OpenArena();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Challenge")) << Dump(See());
  Answered();
  const ScreenModel panel = See();
  ASSERT_TRUE(panel.top);
  const auto offered = [](const ScreenModel& m, const std::string& words) {
    return std::count_if(m.top->tappables.begin(), m.top->tappables.end(), [&](const Tappable& t) { return t.text.starts_with(words); });
  };
  EXPECT_EQ(offered(panel, "Close"), 1) << Dump(panel);
  EXPECT_EQ(offered(panel, "Challenge"), 1) << Dump(panel);
  for (const char* arena : {"Rules", "Refresh", "Leaderboards", "Records"}) EXPECT_EQ(offered(panel, arena), 0) << arena << ": " << Dump(panel);
  ASSERT_TRUE(Press("Close")) << Dump(panel);
  Answered();
  EXPECT_EQ(offered(See(), "Refresh"), 1) << Dump(See());
}

// The live battles' board places him where his live season's record, which
// the live lobby shows, says he stands.
TEST_F(PlayerSeesTest, TheLiveBoardPlacesHimAtTheLobbysRank) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  // His live season's record: 12th (the lobby's "rank 12").
  ASSERT_EQ(server_->Account(testkit::kLongTimeAccount)->pvp.season.ranking, 12);
  ASSERT_TRUE(Press("Leaderboards")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Live PvP")) << Dump(See());
  Answered();
  const std::vector<Tappable> board = Buttons(See());
  EXPECT_TRUE(std::any_of(board.begin(), board.end(), [](const Tappable& t) { return t.text.starts_with("Ranking: 12 "); }))
      << Dump(See());
}

// A refresh brings other rivals in.
TEST_F(ArenaSeen, ARefreshOffersOtherRivals) {
  OpenArena();
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> before = Rivals();
  ASSERT_EQ(before.size(), 3u) << Dump(See());
  ASSERT_TRUE(Press("Refresh")) << Dump(See());
  Answered();
  const std::vector<std::string> after = Rivals();
  EXPECT_EQ(after.size(), 3u) << Dump(See());
  EXPECT_NE(after, before) << Dump(See());
}

// Each reward reads with its amount, a tier's rewards scrolled out of the
// list's view not at all; the team panel names its held-item buttons and the
// creatures chosen; the boards' names carry no figure glued on, and a
// board player's profile opens.
TEST_F(ArenaSeen, RewardsTeamAndBoardsReadInWords) {
  OpenArena();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Rewards")) << Dump(See());
  Answered();
  const ScreenModel rewards = See();
  ASSERT_TRUE(Reads(rewards, "Gold \u00d7500")) << Dump(rewards);
  for (const char* bare : {"Gold", "Crystal"}) EXPECT_FALSE(Reads(rewards, bare)) << Dump(rewards);
  ASSERT_TRUE(Press("Close")) << Dump(rewards);
  Answered();

  ASSERT_TRUE(Press("Challenge")) << Dump(See());
  Answered();
  const ScreenModel panel = See();
  ASSERT_TRUE(panel.top);
  EXPECT_EQ(std::count_if(panel.top->tappables.begin(), panel.top->tappables.end(), [](const Tappable& t) { return t.text == "Held item"; }), 6)
      << Dump(panel);
  // A creature cell's caption tells no button apart.
  for (const Tappable& t : panel.top->tappables) EXPECT_EQ(t.text.find("(Improved"), std::string::npos) << Dump(panel);
  ASSERT_TRUE(Press("Emberkit")) << Dump(See());
  Answered();
  const std::vector<Tappable> team = Buttons(See());
  EXPECT_TRUE(std::any_of(team.begin(), team.end(), [](const Tappable& t) { return t.text == "Chosen: Emberkit"; })) << Dump(See());
  EXPECT_FALSE(std::any_of(team.begin(), team.end(), [](const Tappable& t) { return t.text.rfind("sel ", 0) == 0; })) << Dump(See());
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();

  ASSERT_TRUE(Press("Leaderboards")) << Dump(See());
  Answered();
  const ScreenModel boards = See();
  EXPECT_TRUE(Reads(boards, "Brask")) << Dump(boards);
  for (const std::string& t : boards.top->texts) EXPECT_FALSE(t.rfind("Brask ", 0) == 0) << t << ": " << Dump(boards);
  // Each place's buttons name the trainer of their row, not a count two rows might share.
  for (const char* named : {"Like (Brask)", "Profile (Brask)", "Like (Tilvey)", "Profile (Orrum)"})
    EXPECT_TRUE(std::any_of(boards.top->tappables.begin(), boards.top->tappables.end(), [&](const Tappable& t) { return t.text == named; }))
        << named << ": " << Dump(boards);
  // The first place's profile.
  ASSERT_TRUE(Press("Profile")) << Dump(boards);
  Answered();
  const ScreenModel profile = See();
  EXPECT_TRUE(profile.toast.empty()) << Dump(profile);
  // Its card reads its words, and its Close apart from them.
  for (const char* words : {"Brask", "VIP: 0", "Power: 99000", "Defence team"}) EXPECT_TRUE(Reads(profile, words)) << words << ": " << Dump(profile);
  const std::vector<Tappable> shown = Buttons(profile);
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const Tappable& t) { return t.text == "Close"; })) << Dump(profile);
}

// The honour shop sells for the honour the arena gives and a purchase takes
// the offer price its entry shows.
TEST_F(ArenaSeen, TheHonourShopChargesTheShownPriceInArenaTickets) {
  ASSERT_NO_FATAL_FAILURE(BuyTheFirstPotionHolding(500));
  EXPECT_TRUE(Reads(shop_, "Offer price: 80")) << Dump(shop_);
  Answered();
  const ScreenModel after = See();
  EXPECT_EQ(after.toast.find("Not enough"), std::string::npos) << Dump(after);
  EXPECT_TRUE(Reads(after, "Potion x1")) << Dump(after);
  const std::vector<Tappable> cells = Buttons(after);
  EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](const Tappable& t) { return t.text == "Potion \u00d70"; })) << Dump(after);
  EXPECT_EQ(testkit::DevOwned(server_->Account(testkit::kLongTimeAccount)->game, testkit::kDevArenaBooks), 420);
}

// The honour a trainer holds shows over the honour shop, and a purchase it
// does not cover is refused in words: the stock and the honour stay.
TEST_F(ArenaSeen, TheHonourShopShowsTheHonourHeldAndRefusesWhatItDoesNotCover) {
  ASSERT_NO_FATAL_FAILURE(BuyTheFirstPotionHolding(10));
  EXPECT_TRUE(Shows(shop_, "Honour: 10")) << Dump(shop_);
  std::string toast;
  engine::Engine::RunUntil([&] { return !(toast = See().toast).empty(); }, 10);
  EXPECT_EQ(toast, "Not enough honour.") << Dump(See());
  Answered();
  const std::vector<Tappable> cells = Buttons(See());
  EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](const Tappable& t) { return t.text == "Potion \u00d71"; })) << Dump(See());
  EXPECT_EQ(testkit::DevOwned(server_->Account(testkit::kLongTimeAccount)->game, testkit::kDevArenaBooks), 10);
}

// What the town's people open reads in words: the tower herald's rings
// name their refresh once, the trader's exchange its refill.
TEST_F(PlayerSeesTest, TheTownsPeoplesWindowsReadInWords) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(MeetPerson(4, "Friend Ring"));  // the tower herald
  const ScreenModel rings = See();
  const std::vector<Tappable> ringButtons = rings.top->tappables;
  EXPECT_EQ(std::count_if(ringButtons.begin(), ringButtons.end(), [](const Tappable& t) { return t.text == "Refresh"; }), 1)
      << Dump(rings);
  ASSERT_TRUE(Press("Close")) << Dump(rings);
  Answered();
  ASSERT_NO_FATAL_FAILURE(MeetPerson(3, "Reset"));  // the trader
  const ScreenModel exchange = See();
  EXPECT_FALSE(Reads(exchange, "REFRESH")) << Dump(exchange);
  EXPECT_TRUE(Reads(exchange, "Refill")) << Dump(exchange);
  // The wish buttons open the chooser of the creature wished for.
  const std::vector<Tappable> offers = Buttons(exchange);
  EXPECT_FALSE(std::any_of(offers.begin(), offers.end(), [](const Tappable& t) { return t.text.rfind("Top up", 0) == 0; }))
      << Dump(exchange);
  ASSERT_TRUE(Press("Wish")) << Dump(exchange);
  Answered();
  ASSERT_TRUE(Press("Confirm")) << Dump(See());
  Answered();
  EXPECT_EQ(See().toast, "Choose the creature to wish for.") << Dump(See());
}

// The creature window's value page is named for what it does, and its help
// says what the values are.
TEST_F(PlayerSeesTest, TheCreaturesValuePageSaysWhatItDoes) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Creatures")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Reset values")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("About values")) << Dump(See());
  Answered();
  const ScreenModel help = See();
  ASSERT_TRUE(help.top);
  EXPECT_TRUE(std::any_of(help.top->texts.begin(), help.top->texts.end(),
                          [](const std::string& t) { return t.rfind("Each creature has six values", 0) == 0; }))
      << Dump(help);
}

// The stock trainer's windows find every picture they ask for: the bag's
// server chest its icon, the pass shop and the lucky wheel their backgrounds.
TEST_F(PlayerSeesTest, TheStockWindowsFindTheirPictures) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<const char*> roads[] = {{"Menu", "Bag", "Other (off)"}, {"Pass", "Pass shop"}, {"Lucky wheel"},
                                            {"Recharge ranking"}, {"Spending ranking"}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.back());
    engine::LogCapture log;
    for (const char* tap : road) {
      ASSERT_TRUE(Press(tap)) << Dump(See());
      Answered();
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "m_iconName")) << log.Dump();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "no picture")) << log.Dump();
    BackToTheCity();
  }
}

// The long-time player in the mythical trial, from the battle modes' adventure tab.
class PlayerSeesTheTrial : public PlayerSeesTest {
 protected:
  void HisMythicalTrial() {
    InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
    ASSERT_FALSE(HasFatalFailure());
    for (const char* tap : {"Menu", "Battles", "Adventure"}) {
      ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
      Answered();
    }
    std::string why;
    while (!Press("Mythical Trial", 1)) {
      ASSERT_TRUE(eyes_->ScrollList(true, &why)) << why << ": " << Dump(See());
      Answered();
    }
    Answered();
  }
};

// The mythical trial, from the battle modes' adventure tab, reads its title
// in words and finds its background.
TEST_F(PlayerSeesTheTrial, TheMythicalTrialReadsItsTitleAndFindsItsBackground) {
  engine::LogCapture log;
  ASSERT_NO_FATAL_FAILURE(HisMythicalTrial());
  const ScreenModel trial = See();
  ASSERT_TRUE(trial.top) << Dump(trial);
  EXPECT_EQ(trial.top->name, "Mythical Trial") << Dump(trial);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "no picture")) << log.Dump();
}

// His totems stand in the trial's list, the first picked; the start asks to
// use the one picked, by its name.
TEST_F(PlayerSeesTheTrial, TheMythicalTrialOffersHisTotemsAndStartsWithThePickedOne) {
  ASSERT_NO_FATAL_FAILURE(HisMythicalTrial());
  for (const char* totem : {"Moss Totem \u00d72", "Tide Totem \u00d71", "Ember Totem \u00d71"}) EXPECT_TRUE(Shows(See(), totem)) << totem << ": " << Dump(See());
  EXPECT_FALSE(Shows(See(), "No trial item")) << Dump(See());
  ASSERT_TRUE(Press("Tide Totem")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Start")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Start the trial with Tide Totem?")) << Dump(See());
}

// The training rows' Train buttons each name their row one way, by the
// vitamin they pay, whether the stat's name is one word or two.
TEST_F(PlayerSeesTest, TheTrainingRowsTrainButtonsNameTheirRowsOneWay) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Training"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  std::vector<std::string> trains;
  for (const Tappable& t : Buttons(See()))
    if (t.text.starts_with("Train (")) trains.push_back(t.text);
  ASSERT_FALSE(trains.empty()) << Dump(See());
  for (const char* stat : {"Attack", "Sp. Attack", "Sp. Defence", "Speed"})
    EXPECT_NE(std::find(trains.begin(), trains.end(), std::string("Train (Pay 1 \u00d7 ") + stat + " Vitamin)"), trains.end())
        << stat << ": " << ::testing::PrintToString(trains);
}

// The skill page's book count reads as the books held, with their name.
TEST_F(PlayerSeesTest, TheSkillPageReadsTheSkillBooksHeld) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Creatures")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Skills")) << Dump(See());
  Answered();
  EXPECT_TRUE(Reads(See(), "Skill Book x5")) << Dump(See());
}

// Each button of the skill tab says what it does: "Study" opens the box of
// book moves, "Learn" learns a move whose machine he holds (and spends one),
// "Find book" stands beside a move whose machine he lacks, "Recall" opens the
// moves given up. No two of them read alike.
TEST_F(PlayerSeesTest, TheSkillTabsButtonsSayWhatEachDoes) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Creatures", "Skills", "Study"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  auto count = [this](const std::string& text) {
    const std::vector<Tappable> all = Buttons(See());
    return std::count_if(all.begin(), all.end(), [&](const Tappable& t) { return t.text == text; });
  };
  EXPECT_TRUE(Reads(See(), "Machine: Cinder Fist \u00d72")) << Dump(See());
  for (const char* one : {"Study", "Learn", "Find book", "Recall"}) EXPECT_EQ(count(one), 1) << one << ": " << Dump(See());
  ASSERT_TRUE(Press("Learn")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Shoulder Rush#2")) << Dump(See());
  ASSERT_TRUE(Press("Replace")) << Dump(See());
  Answered();
  // Cinder Fist is in use now: the box keeps the move whose machine he lacks.
  EXPECT_TRUE(Shows(See(), "Cinder Fist Fire")) << Dump(See());
  EXPECT_FALSE(Reads(See(), "Machine: Cinder Fist \u00d72")) << Dump(See());
  for (const char* one : {"Study", "Find book", "Recall"}) EXPECT_EQ(count(one), 1) << one << ": " << Dump(See());
  EXPECT_EQ(count("Learn"), 0) << Dump(See());
}

// A gym badge sits under Battle and reads how far it is as wins over wins
// needed; the collector's badge under Collection reads its own count, and
// the guild's and the events' tabs hold theirs.
TEST_F(PlayerSeesTest, EachBadgeReadsItsProgressUnderItsOwnTab) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Trainer")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Badges")) << Dump(See());
  Answered();
  const auto texts = [this] {
    const ScreenModel s = See();
    return s.top ? s.top->texts : std::vector<std::string>{};
  };
  const auto has = [](const std::vector<std::string>& t, const std::string& x) {
    return std::find(t.begin(), t.end(), x) != t.end();
  };
  std::vector<std::string> collection = texts();
  EXPECT_TRUE(has(collection, "Collector Badge")) << Dump(See());
  EXPECT_TRUE(has(collection, "6/10")) << Dump(See());
  EXPECT_FALSE(has(collection, "Pebble Badge")) << Dump(See());
  // Every other kind's tab holds its own.
  struct Tab {
    const char *tab, *badge, *progress;
  };
  for (const Tab& t : {Tab{"Battle", "Pebble Badge", "Earned: 1/1"}, Tab{"Guild", "Hearth Badge", "12/30"},
                       Tab{"Events", "Lantern Badge", "Earned: 5/5"}}) {
    ASSERT_TRUE(Press(t.tab)) << Dump(See());
    Answered();
    const std::vector<std::string> shown = texts();
    EXPECT_TRUE(has(shown, t.badge)) << Dump(See());
    EXPECT_TRUE(has(shown, t.progress)) << Dump(See());
  }
}

// The pass reads its experience and the previewed reward's count by their
// captions, and names its claim-all button once.
TEST_F(PlayerSeesTest, ThePassReadsItsFiguresByTheirCaptions) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Pass")) << Dump(See());
  Answered();
  const ScreenModel pass = See();
  ASSERT_TRUE(pass.top) << Dump(pass);
  for (const std::string& t : pass.top->texts) {
    EXPECT_EQ(t.find("Exp Show"), std::string::npos) << Dump(pass);
    EXPECT_EQ(t.find("Item Show"), std::string::npos) << Dump(pass);
  }
  EXPECT_TRUE(std::any_of(pass.top->texts.begin(), pass.top->texts.end(),
                          [](const std::string& t) { return t.rfind("Pass experience: ", 0) == 0; }))
      << Dump(pass);
  EXPECT_TRUE(std::any_of(pass.top->texts.begin(), pass.top->texts.end(), [](const std::string& t) { return t.rfind("Owned: ", 0) == 0; }))
      << Dump(pass);
  for (const Tappable& t : pass.top->tappables) EXPECT_EQ(t.text.find("Claim all Claim all"), std::string::npos) << Dump(pass);
  EXPECT_TRUE(std::any_of(pass.top->tappables.begin(), pass.top->tappables.end(),
                          [](const Tappable& t) { return t.text.rfind("Claim all", 0) == 0; }))
      << Dump(pass);
  // The tasks page names its level and experience figures too.
  ASSERT_TRUE(Press("Tasks")) << Dump(See());
  Answered();
  const ScreenModel tasks = See();
  ASSERT_TRUE(tasks.top) << Dump(tasks);
  for (const char* caption : {"Pass level: ", "Pass experience: ", "Next level at: "})
    EXPECT_TRUE(std::any_of(tasks.top->texts.begin(), tasks.top->texts.end(),
                            [&](const std::string& t) { return t.starts_with(caption); }))
        << caption << ": " << Dump(tasks);
  for (const Fallback& f : eyes_->fallbacks()) ADD_FAILURE() << "stand-in \"" << f.shown << "\" (" << f.object << ")";
}

// The bag's tabs and buttons read as words, not in capitals.
TEST_F(PlayerSeesTest, TheBagsTabsAndButtonsReadAsWords) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Bag")) << Dump(See());
  Answered();
  const ScreenModel bag = See();
  ASSERT_TRUE(bag.top);
  EXPECT_EQ(bag.top->name, "Bag") << Dump(bag);
  for (const char* tab : {"Machines (off)", "Balls (off)", "Use (on)", "Material (off)", "Other (off)"})
    EXPECT_TRUE(std::any_of(bag.top->tappables.begin(), bag.top->tappables.end(), [tab](const Tappable& t) { return t.text == tab; }))
        << tab << ": " << Dump(bag);
  for (const Tappable& t : bag.top->tappables) {
    const std::string word = t.text.substr(0, t.text.find(' '));
    EXPECT_FALSE(word.size() > 2 && std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isupper(c); }))
        << "[" << t.text << "]";
  }
}

// A chest opened from the bag: its notices rise one after another, and the
// notice reads every item the chest gave, the first gone by then too.
TEST_F(PlayerSeesTest, AChestsNoticeNamesEverythingItGave) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Bag", "Bronze Chest", "Use#2"}) {  // the tab reads Use first
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    engine::Engine::RunFor(0.5);
  }
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Gold 1000G"); }, 5)) << Dump(See());
  engine::Engine::RunFor(0.4);  // the player reads on as the first line fades
  const ScreenModel read = See();
  ASSERT_TRUE(read.top && read.top->name == "Notice") << Dump(read);
  for (const char* gift : {"Potion x3", "Zumi Ball x5", "Gold 1000G"}) EXPECT_TRUE(Reads(read, gift)) << gift << ": " << Dump(read);
}

// A chapter's star chest: its row lists what it gives; collected, its items
// go into the bag with the chest's reply, its gold rises as the change list's
// notice, and the row reads collected.
TEST_F(PlayerSeesTest, AStarChestsRowListsItsItemsAndCollectedTheyAreInTheBag) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Chapters", "Star chest (Mossy Hollow)"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  ASSERT_TRUE(Reads(See(), "Potion \u00d72")) << Dump(See());
  ASSERT_TRUE(Reads(See(), "Gold \u00d71000")) << Dump(See());
  constexpr int32_t kPotion = 40001;
  const int32_t potions = QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion);
  ASSERT_TRUE(Press("Collect")) << Dump(See());
  const std::vector<std::string> notice = NoticeBurst(10);
  EXPECT_EQ(std::count(notice.begin(), notice.end(), "Gold 1000G"), 1) << ::testing::PrintToString(notice);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion), potions + 2);
  const std::vector<Tappable> rows = Buttons(See());
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const Tappable& t) { return t.text == "Collected"; })) << Dump(See());
}

// The settings window's buttons each answer a tap: a portrait taken, a
// portrait chosen and confirmed later, a frame, an empty gift code, a
// typed one and an empty and a typed report.
TEST_F(PlayerSeesTest, TheSettingsButtonsAnswerTheirTaps) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  auto account = [this] { return *server_->Account(testkit::kLongTimeAccount); };
  // Taps the last button reading exactly `text` (a panel's over its window's).
  auto tap = [this](const std::string& text) {
    const ScreenModel now = See();
    int number = 0;
    for (const Tappable& t : Buttons(now))
      if (t.text == text) number = t.number;
    std::string why;
    const bool tapped = number > 0 && eyes_->TapNumber(number, &why);
    EXPECT_TRUE(tapped) << text << ": " << why << Dump(now);
    Answered();
    return tapped;
  };
  // The last toast's words, once a tap has been answered.
  auto toastAfter = [&](const std::string& button) { return tap(button) ? See().toast : std::string(); };
  ASSERT_TRUE(Press("Settings")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Change portrait")) << Dump(See());
  Answered();
  EXPECT_EQ(toastAfter("Confirm"), "Please choose a portrait.");
  ASSERT_TRUE(Press("Portrait 3")) << Dump(See());
  Answered();
  EXPECT_EQ(toastAfter("Yes"), "Portrait changed.");
  EXPECT_EQ(account().settings.portrait, "3");
  // A portrait looked at and declined is the one the panel's confirm takes.
  ASSERT_TRUE(Press("Portrait 5")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("No")) << Dump(See());
  Answered();
  ASSERT_TRUE(tap("Confirm"));
  EXPECT_EQ(account().settings.portrait, "5") << See().toast;
  ASSERT_TRUE(Press("Close")) << Dump(See());  // the panel's cover
  Answered();
  ASSERT_TRUE(Press("Change frame")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Frame 2")) << Dump(See());
  ASSERT_TRUE(tap("Confirm"));
  EXPECT_EQ(account().settings.portraitFrame, 2);
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();

  ASSERT_TRUE(Press("Other")) << Dump(See());
  Answered();
  // Each text panel: its button, its field, its send, what an empty and a typed send answer.
  struct TextPanel {
    const char *open, *field, *send, *empty, *typed, *answer;
  };
  for (const TextPanel& panel : {TextPanel{"Redeem a gift code", "Gift code:", "Redeem", "Type your gift code.", "NOT-A-CODE",
                                           "That code is not valid."},
                                 TextPanel{"Report a problem", "Describe the problem:", "Send", "Describe the problem first.",
                                           "The vale's gate sticks.", "Thank you! Your report is sent."}}) {
    SCOPED_TRACE(panel.open);
    ASSERT_TRUE(Press(panel.open)) << Dump(See());
    Answered();
    EXPECT_EQ(toastAfter(panel.send), panel.empty);
    ASSERT_TRUE(Press(panel.field)) << Dump(See());
    eyes_->Type(panel.typed);
    eyes_->Unfocus();
    EXPECT_EQ(toastAfter(panel.send), panel.answer);
    ASSERT_TRUE(tap("Cancel"));
  }
  EXPECT_EQ(account().settings.bugReports, std::vector<std::string>{"The vale's gate sticks."});
}

// Alone in the royal queue from the city's battle modes: after the queue's
// wait the server's three players sit down, the battle shows each trainer's
// creature with its HP and the phase, and it is fought to the settlement,
// whose close leads back to the lobby and on to the city.
TEST_F(PlayerSeesTest, ARoyalBattleIsFollowedFromTheLobbyToItsSettlement) {
  server_->EditAccount("quenra", [](testkit::DevAccount& a) { a.royal.season.score = 1120; });
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheRoyalLobby());
  const ScreenModel lobby = See();
  ASSERT_TRUE(lobby.top);
  EXPECT_EQ(lobby.top->name, "Royal Battles") << Dump(lobby);
  EXPECT_TRUE(Reads(lobby, "Times left: 3")) << Dump(lobby);
  for (const char* button : {"Start", "Rules", "Rewards", "Close", "Royal team"})
    EXPECT_TRUE(std::any_of(lobby.top->tappables.begin(), lobby.top->tappables.end(),
                            [&](const Tappable& t) { return t.text == button; }))
        << button << ": " << Dump(lobby);
  EXPECT_TRUE(eyes_->fallbacks().empty()) << eyes_->fallbacks().front().shown << " (" << eyes_->fallbacks().front().object << ")";

  engine::LogCapture log;
  ASSERT_TRUE(Press("Start")) << Dump(See());
  Answered();
  server_->AdvanceClock(testkit::kHouseSeatWaitMs);  // nobody else comes

  // The scene opens: every seat's creature, and the phase the player is in.
  ScreenModel fight;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        fight = See();
        return fight.battle && fight.battle->mine && fight.battle->rivals.size() == 3;
      },
      120))
      << Dump(See());
  EXPECT_EQ(fight.battle->mine->trainer, "Quenra");
  EXPECT_GT(fight.battle->mine->maxHp, 0);
  std::vector<std::string> trainers;
  for (const Fighter& f : fight.battle->rivals) trainers.push_back(f.trainer);
  std::sort(trainers.begin(), trainers.end());
  EXPECT_EQ(trainers, (std::vector<std::string>{"Corla Fenwright", "Dagny Reedmoor", "Ivo Marchbank"}));
  EXPECT_TRUE(fight.battle->turn.starts_with("Royal battle, turn ")) << fight.battle->turn;

  // Her first move is her own: a move's button, then its target; the battle tells it.
  std::string move;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        const ScreenModel now = See();
        if (!now.battle || now.battle->turn.find("choose your move") == std::string::npos) return false;
        const QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
        const QVBattleSkillBtn* first = panel ? panel->Button(0) : nullptr;
        if (!first || !first->skill() || !first->gameObject()->activeInHierarchy()) return false;
        move = first->m_nameLabel->plainText();
        const std::vector<Tappable> buttons = Buttons(now);
        return std::any_of(buttons.begin(), buttons.end(), [&](const Tappable& t) { return t.text.starts_with(move + " PP: "); });
      },
      60))
      << Dump(See());
  ASSERT_TRUE(Press(move)) << Dump(See());
  ASSERT_TRUE(Press("Target ")) << move << ": " << Dump(See());
  const std::string told = "Mine: " + fight.battle->mine->name + " used " + move + "!";
  EXPECT_TRUE(engine::Engine::RunUntil(
      [&] {
        const ScreenModel now = See();
        return now.battle && std::find(now.battle->lines.begin(), now.battle->lines.end(), told) != now.battle->lines.end();
      },
      120))
      << told << ": " << Dump(See());

  // Each later choice she makes by the first move and target offered; the
  // battle plays faster than the wall's time.
  // With four trainers a foe's line names its trainer, as its plate does.
  bool asked = false, hurt = false;
  std::set<std::string> unnamed, named;
  ScreenModel end;
  const bool settled = engine::Engine::RunUntil(
      [&] {
        if (engine::Time::timeScale() > 0 && engine::Time::timeScale() < 8) engine::Time::set_timeScale(12);
        ChooseRoyalMove();
        end = See();
        if (end.battle) {
          for (const std::string& line : end.battle->lines) {
            asked |= line.starts_with("Mine: What will ");
            if (line.starts_with("Foe: ")) unnamed.insert(line);
            for (const std::string& trainer : trainers)
              if (line.starts_with("Foe (" + trainer + "): ")) named.insert(line);
          }
          for (const Fighter& f : end.battle->rivals) hurt |= f.hp < f.maxHp;
        }
        return end.top && std::any_of(end.top->tappables.begin(), end.top->tappables.end(),
                                      [](const Tappable& t) { return t.text == "Close"; }) &&
               !end.battle;
      },
      1800);
  engine::Time::set_timeScale(1);
  ASSERT_TRUE(settled) << Dump(See());
  EXPECT_TRUE(asked) << "the battle never asked for a move";
  EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
  EXPECT_FALSE(named.empty()) << "no foe's line was told";
  for (const std::string& line : named)
    for (const std::string& trainer : trainers)
      EXPECT_EQ(line.find(trainer + "'s "), std::string::npos) << line << ": the trainer is named twice";
  EXPECT_TRUE(hurt) << "no foe was ever hit";
  EXPECT_TRUE(Reads(end, "Quenra")) << Dump(end);
  // The score line: the season score before the battle and what her place
  // gave: the winner gains, the others lose.
  int before = -1, gain = 0;
  for (const std::string& text : end.top->texts)
    if (std::sscanf(text.c_str(), "Score: %d(%d)", &before, &gain) == 2) break;
  EXPECT_EQ(before, 1120) << Dump(end);
  const bool won = !end.top->texts.empty() && end.top->texts.front() == "Won";
  EXPECT_EQ(gain > 0, won) << Dump(end);
  EXPECT_NE(gain, 0) << Dump(end);
  const std::string after = "Score: " + std::to_string(before + gain);
  // The battle screen's own result reads her royal level from the result.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Royal result")) << log.Dump();

  ASSERT_TRUE(Press("Close")) << Dump(end);
  Answered();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && See().top->name == "Royal Battles"; }, 20)) << Dump(See());
  // The lobby reads the season score the battle made, and so it stays.
  ASSERT_FALSE(Reads(lobby, after)) << after << ": " << Dump(lobby);
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), after); }, 10)) << after << ": " << Dump(See());
  ASSERT_TRUE(Press("Close")) << Dump(See());
  Answered();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && See().top->name == "Battle modes"; }, 10)) << Dump(See());
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheRoyalLobby());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), after); }, 10)) << after << ": " << Dump(See());
}

// Matched with the server's players, each board reads its trainer's name,
// server and place on the season board, the server's own players too.
TEST_F(PlayerSeesTest, TheRoyalBoardsReadEachTrainersServerAndRank) {
  server_->EditAccount("quenra", [](testkit::DevAccount& a) { a.royal.season.ranking = 8; });
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheRoyalLobby());
  ASSERT_TRUE(Press("Start")) << Dump(See());
  Answered();
  server_->AdvanceClock(testkit::kHouseSeatWaitMs);
  ScreenModel matched;
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Reads(matched = See(), "Opponents found!"); }, 30)) << Dump(See());
  for (const char* name : {"Quenra", "Corla Fenwright", "Dagny Reedmoor", "Ivo Marchbank"})
    EXPECT_TRUE(Reads(matched, name)) << name << ": " << Dump(matched);
  const std::vector<std::string>& texts = matched.top->texts;
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Server: 1"), 4) << Dump(matched);
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Rank: "); }), 4)
      << Dump(matched);
  EXPECT_FALSE(Reads(matched, "Rank: 0")) << Dump(matched);
}

// A trainer the season records give no place reads in every lobby the
// place the live season's board gives her by her score, or "Unranked"
// where she has no standing at all, never a place of 0.
TEST_F(PlayerSeesTest, EachLobbyReadsHerSeasonPlaceAsTheBoardGivesIt) {
  testkit::MoveDevClockTo(*server_, 20 * 60 + 5);  // in the live battles' and the gym's hours
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  struct Lobby {
    std::vector<std::string> path;  // from the battle modes' first tab
    std::string lobby, reads;
  };
  const Lobby lobbies[] = {
      {{"Live Battles"}, "Live battles", "score 1000, rank 13, wins 0"},  // twelve of the board's players score above
      {{"Gym Battles", "Challenge"}, "Gym match", "score 0, rank Unranked, wins 0"},
      {{"Battles", "Royal Battles"}, "Royal Battles", "Unranked"},
  };
  for (const Lobby& l : lobbies) {
    SCOPED_TRACE(l.lobby);
    ASSERT_NO_FATAL_FAILURE(OpenTheBattleModes());
    for (const std::string& card : l.path) {
      ASSERT_TRUE(Press(card)) << Dump(See());
      Answered();
    }
    if (Press("Confirm", 1)) Answered();  // a notice of the battle hours
    const ScreenModel model = See();
    ASSERT_TRUE(model.top && model.top->name == l.lobby) << Dump(model);
    EXPECT_TRUE(std::any_of(model.top->texts.begin(), model.top->texts.end(),
                            [&](const std::string& t) { return t.find(l.reads) != std::string::npos; }))
        << l.reads << ": " << Dump(model);
    EXPECT_FALSE(Reads(model, "Rank: 0")) << Dump(model);
    for (int i = 0; i < 4 && !(See().top && See().top->name == HudTitle()); ++i)
      if (Press("Close", 2)) Answered();
  }
}

// A search cancelled leaves no board searching, her own neither; out of
// the battle hours the lobby's notice speaks of the hours, not of another mode.
TEST_F(PlayerSeesTest, TheRoyalLobbyStopsSearchingOnCancelAndNamesItsHours) {
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheRoyalLobby());
  ASSERT_TRUE(Press("Start")) << Dump(See());
  Answered();
  engine::Engine::RunFor(2);
  const ScreenModel searching = See();
  ASSERT_TRUE(searching.top);
  const auto boardsSearching = [](const ScreenModel& m) {
    return std::count_if(m.top->texts.begin(), m.top->texts.end(), [](const std::string& t) { return t == "Searching" || t.starts_with("Searching."); });
  };
  EXPECT_EQ(boardsSearching(searching), 3) << "the three empty seats: " << Dump(searching);
  ASSERT_TRUE(Press("Cancel")) << Dump(searching);
  Answered();
  const ScreenModel cancelled = See();
  ASSERT_TRUE(cancelled.top);
  EXPECT_EQ(boardsSearching(cancelled), 0) << Dump(cancelled);
  EXPECT_TRUE(std::any_of(cancelled.top->tappables.begin(), cancelled.top->tappables.end(),
                          [](const Tappable& t) { return t.text == "Start"; }))
      << Dump(cancelled);
  ASSERT_TRUE(Press("Close")) << Dump(cancelled);
  Answered();

  testkit::DevClockStillAt(15, 0);
  ASSERT_TRUE(Press("Royal Battles")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Outside the battle hours: battles now count for nothing.")) << Dump(See());
}

// The search's button keeps its number as Start turns to Cancel and back,
// so the key just typed cancels; its clock counts whole seconds from the
// tap, the first tick at once.
TEST_F(PlayerSeesTest, TheRoyalSearchKeepsItsButtonsNumberAndCountsFromTheTap) {
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheRoyalLobby());
  const auto numberOf = [](const ScreenModel& m, const std::string& text) {
    for (const Tappable& t : m.top ? m.top->tappables : std::vector<Tappable>{})
      if (t.text == text) return t.number;
    return 0;
  };
  const ScreenModel idle = See();
  const int start = numberOf(idle, "Start");
  ASSERT_NE(start, 0) << Dump(idle);
  std::string why;
  ASSERT_TRUE(eyes_->TapNumber(start, &why)) << why;
  const auto clock = [](const ScreenModel& m) {
    for (const std::string& t : m.top ? m.top->texts : std::vector<std::string>{})
      if (t.starts_with("Searching  ")) return t;
    return std::string();
  };
  std::vector<std::string> read;
  engine::Engine::RunFrame();
  read.push_back(clock(See()));
  for (int second = 1; second <= 2; ++second) {
    engine::Engine::RunFor(1);
    read.push_back(clock(See()));
  }
  EXPECT_EQ(read, (std::vector<std::string>{"Searching  00:01", "Searching  00:02", "Searching  00:03"}));
  const ScreenModel searching = See();
  EXPECT_EQ(numberOf(searching, "Cancel"), start) << Dump(searching);
  ASSERT_TRUE(eyes_->TapNumber(start, &why)) << why;
  Answered();
  const ScreenModel cancelled = See();
  EXPECT_EQ(numberOf(cancelled, "Start"), start) << Dump(cancelled);
}

// The royal lobby's rules and rewards read as pages of their own: the
// rules alone with their one close, the rewards by a title of their own
// (no arena's) and each level's needs, and both close back to the lobby.
TEST_F(PlayerSeesTest, TheRoyalRulesAndRewardsReadAsTheirOwnPages) {
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheRoyalLobby());
  ASSERT_TRUE(Press("Rules")) << Dump(See());
  Answered();
  const ScreenModel rules = See();
  ASSERT_TRUE(rules.top);
  EXPECT_EQ(rules.top->name, "Royal Battle Rules") << Dump(rules);
  EXPECT_TRUE(Reads(rules, "Four trainers meet in one ring, each leading a team of three creatures.")) << Dump(rules);
  for (const char* lobby : {"Times left: 3", "Start", "Rewards", "Quenra"}) EXPECT_FALSE(Reads(rules, lobby)) << lobby << ": " << Dump(rules);
  std::vector<std::string> buttons;
  for (const Tappable& t : rules.top->tappables) buttons.push_back(t.text);
  EXPECT_EQ(buttons, std::vector<std::string>{"Close"}) << Dump(rules);
  ASSERT_TRUE(Press("Close")) << Dump(rules);
  Answered();
  ASSERT_TRUE(See().top && See().top->name == "Royal Battles") << Dump(See());

  ASSERT_TRUE(Press("Rewards")) << Dump(See());
  Answered();
  const ScreenModel rewards = See();
  ASSERT_TRUE(rewards.top);
  EXPECT_EQ(rewards.top->name, "Level rewards") << Dump(rewards);
  // A level that asks no ranking says so.
  EXPECT_TRUE(std::any_of(rewards.top->texts.begin(), rewards.top->texts.end(),
                          [](const std::string& t) { return t == "Rank needed: None"; }))
      << Dump(rewards);
  // Each tier gives more than the one below it: its first line, the gold.
  std::vector<std::string> gold;
  for (auto t = rewards.top->texts.begin(); t != rewards.top->texts.end(); ++t)
    if (t->ends_with("Tier")) {
      const auto g = std::find_if(t, rewards.top->texts.end(), [](const std::string& r) { return r.starts_with("Gold \u00d7"); });
      gold.push_back(g == rewards.top->texts.end() ? "none" : *g);
    }
  EXPECT_EQ(gold, (std::vector<std::string>{"Gold \u00d7300", "Gold \u00d7450", "Gold \u00d7600"})) << Dump(rewards);
  ASSERT_TRUE(Press("Close")) << Dump(rewards);
  Answered();
  EXPECT_TRUE(See().top && See().top->name == "Royal Battles") << Dump(See());
}

// The league's search clock reads its caption, a blank and the minutes and
// seconds searched so far.
TEST_F(PlayerSeesTest, TheLeaguesSearchClockReadsApartFromItsCaption) {
  testkit::MoveDevClockTo(*server_, 19 * 60 + 30);  // in the league's hours
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheBattleMode("League"));
  ASSERT_TRUE(Press("Join")) << Dump(See());
  Answered();
  ASSERT_NO_FATAL_FAILURE(SearchAFewSeconds());
  const ScreenModel searching = See();
  EXPECT_TRUE(ReadsTheTimeSearched(searching)) << Dump(searching);
}

// A league run left by Run three times: each battle left is a loss the
// window marks, the third ends the run, and its claim pays the row of the
// wins it reached.
TEST_F(PlayerSeesTest, ALeagueRunLeftByRunThreeTimesEndsAndPaysItsWins) {
  testkit::MoveDevClockTo(*server_, 19 * 60 + 5);  // in the league's hours
  InTheCity("morwick", "not-a-real-pw-3");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheBattleMode("League"));
  ASSERT_TRUE(Press("Join")) << Dump(See());
  Answered();
  // Three matches won already: the run stands where the reward row of three wins is reached.
  server_->EditAccount("morwick", [](testkit::DevAccount& a) { a.pvp.league.wins = 3; });
  auto losses = [](const ScreenModel& m) { return m.top ? std::count(m.top->texts.begin(), m.top->texts.end(), "Loss") : 0; };
  for (int left = 1; left <= 3; ++left) {
    SCOPED_TRACE(left);
    ASSERT_NO_FATAL_FAILURE(MatchedWithAHousePlayer());
    ASSERT_TRUE(Press("Run")) << Dump(See());
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return !See().battle && See().top && See().top->name == "League"; }, 30))
        << Dump(See());
    Answered();
    if (left < 3) {
      EXPECT_TRUE(engine::Engine::RunUntil([&] { return losses(See()) == left; }, 10)) << Dump(See());
      EXPECT_TRUE(Reads(See(), "Wins: 3")) << "the wins stay: " << Dump(See());
    }
  }
  const int32_t gold = QVPlayer::sharedInstance()->GetGold();
  ASSERT_TRUE(Press("Claim")) << "the run is over: " << Dump(See());
  // What the claim paid rises as its notice.
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), "1000G"); }, 5)) << "the claim is not told: " << Dump(See());
  Answered();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), gold + 1000) << Dump(See());
  // A new run may be joined: the day's joins count the one used.
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Joins left today: 2/3"); }, 10)) << Dump(See());
}

// Run in a gym match leaves it: the battle closes back to the gym's match
// window, where it stood on the screen with nothing left to tap.
TEST_F(PlayerSeesTest, RunInAGymMatchLeavesTheBattle) {
  testkit::MoveDevClockTo(*server_, 20 * 60 + 30);  // in the gym's hours
  InTheCity("morwick", "not-a-real-pw-3");
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Battles", "Gym Battles", "Challenge"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  if (Press("Confirm", 1)) Answered();  // a notice of the battle hours
  ASSERT_TRUE(See().top && See().top->name == "Gym match") << Dump(See());
  ASSERT_NO_FATAL_FAILURE(MatchedWithAHousePlayer());
  ASSERT_TRUE(Press("Run")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return !See().battle && See().top && See().top->name == "Gym match"; }, 30))
      << Dump(See());
}

// The gym's team window names each place's held-item button by what it
// changes, not by the place number it carries; its reward tiers name the
// titles they give.
TEST_F(PlayerSeesTest, TheGymsTeamAndRewardsReadInWords) {
  testkit::MoveDevClockTo(*server_, 20 * 60 + 30);  // in the gym's hours
  InTheCity("quenra", "not-a-real-pw-2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Battles")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Gym Battles")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Team")) << Dump(See());
  Answered();
  const ScreenModel team = See();
  ASSERT_TRUE(team.top);
  EXPECT_EQ(team.top->name, "My team") << Dump(team);
  EXPECT_EQ(std::count_if(team.top->tappables.begin(), team.top->tappables.end(), [](const Tappable& t) { return t.text == "Held item"; }), 6)
      << Dump(team);
  for (const Tappable& t : team.top->tappables) EXPECT_FALSE(t.text.starts_with("Data")) << Dump(team);
  ASSERT_TRUE(Press("Close")) << Dump(team);
  Answered();
  ASSERT_TRUE(Press("Challenge")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Rewards")) << Dump(See());
  Answered();
  const ScreenModel rewards = See();
  ASSERT_TRUE(rewards.top);
  EXPECT_EQ(rewards.top->name, "Gym rewards") << Dump(rewards);
  for (const char* title : {"Vale Champion", "Gym Challenger"}) EXPECT_TRUE(Reads(rewards, title)) << title << ": " << Dump(rewards);
}

// The gym board's first three places show badges where the others show
// their figures: each row reads its place alike.
TEST_F(PlayerSeesTest, TheGymBoardReadsEachRowsPlace) {
  testkit::MoveDevClockTo(*server_, 20 * 60 + 30);  // in the gym's hours
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* tap : {"Menu", "Battles", "Gym Battles", "Rankings"}) {
    ASSERT_TRUE(Press(tap)) << tap << ": " << Dump(See());
    Answered();
  }
  const ScreenModel board = See();
  ASSERT_TRUE(board.top);
  std::vector<std::string> places;
  for (const Tappable& t : board.top->tappables)
    if (t.text.starts_with("Ranking: ")) places.push_back(t.text.substr(0, t.text.find(' ', 9)));
  EXPECT_GE(places.size(), 4u) << Dump(board);
  for (size_t i = 0; i < std::min<size_t>(places.size(), 4); ++i) EXPECT_EQ(places[i], "Ranking: " + std::to_string(i + 1)) << Dump(board);
}

// The prices and gains the windows show, each taken as a player takes it
// from his city: what the words before the last tap name is what goes and
// comes, the status line shows the server's figures at once, and the window
// shows what changed without a new login.
TEST_F(PlayerSeesTest, EachPriceShownIsWhatGoesAndTheFiguresFollowAtOnce) {
  server_->EditGuilds([](testkit::DevGuildWorld& w) { w.blessTotal = 8; });  // two prayers short of the first box
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  auto held = [this](int32_t item) { return testkit::DevOwned(server_->Account(testkit::kLongTimeAccount)->game, item); };
  struct Row {
    const char* what;
    std::vector<const char*> taps;    // from the city, each a button's first words
    std::vector<std::string> shown;   // words on the screen before the last tap
    int32_t gold, crystals;           // what those words say goes (-) and comes (+)
    std::vector<const char*> then{};  // taps after, to where the change shows
    std::function<std::string()> after{};  // the words shown there
  };
  const Row rows[] = {
      {"a humble prayer", {"Guild", "Prayer", "Humble prayer", "Yes"},
       {"Humble prayer Guild exp +10, contribution +20, activity +5 10000 Gold"}, -10000, 0,
       {"Close", "Guild"}, [] { return std::string("Lv.58 Morwick Power: 10574 Contribution: 5420"); }},
      {"a grand prayer", {"Guild", "Prayer", "Grand prayer", "Yes"},
       {"Grand prayer Guild exp +100, contribution +200, activity +50 100 Crystal"}, 0, -100,
       {"Close", "Guild"}, [] { return std::string("Lv.58 Morwick Power: 10574 Contribution: 5620"); }},
      {"the first prayer box", {"Guild", "Prayer", "Reward box"}, {"Guild prayers: 10", "Prayers needed: 10"}, 1000, 0},
      {"a bounty finished at once", {"Tasks", "Bounties", "Finish now", "Confirm"},
       {"Gold ×900", "Finish this bounty now for 40 crystals?"}, 900, -40, {"Go on"}},
      {"the first gold pack", {"Shop", "Gold", "20 crystals"},
       {"20 crystals", "2000 Gold", "Gold 2000 extra on the first purchase"}, 4000, -20},
      {"the same pack again", {"Shop", "Gold", "20 crystals"}, {"20 crystals", "2000 Gold"}, 2000, -20},
      {"a seven-day goal", {"Seven-day targets", "Collect"}, {"Catch 2 wild creatures this week.", "Gold ×500"}, 500, 0},
      {"a spin of the lucky wheel", {"Lucky wheel", "Spin"}, {"Gold ×300"}, 300, -10, {},
       [&] { return "Your crystals: " + std::to_string(held(testkit::kDevCrystal)); }},
      {"a study finished at once", {"Creature centre", "Characteristic study", "Finish now", "Confirm"},
       {"Studies left today: 3/4", "Pay 270 crystals to finish this study now?"}, 0, -270},
      {"a discount offer", {"Discount market", "Grab it"}, {"Now 60 crystals", "You may buy 3; 10 left in all"}, 0, -60,
       {}, [] { return std::string("You may buy 2; 9 left in all"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int32_t gold = held(testkit::kDevGold), crystals = held(testkit::kDevCrystal);
    std::vector<std::string> unseen = row.shown;
    bool tapped = true;
    for (const char* tap : row.taps) {
      const ScreenModel before = See();
      std::erase_if(unseen, [&](const std::string& words) { return Shows(before, words); });
      if (!Press(tap, 1) && !(Press("Menu") && Press(tap))) {
        ADD_FAILURE() << "no \"" << tap << "\": " << Dump(before);
        tapped = false;
        break;
      }
      Answered();
    }
    EXPECT_TRUE(unseen.empty()) << "not shown: \"" << (unseen.empty() ? "" : unseen.front()) << "\"";
    EXPECT_EQ(held(testkit::kDevGold), gold + row.gold);
    EXPECT_EQ(held(testkit::kDevCrystal), crystals + row.crystals);
    const std::string status = See().status;
    EXPECT_NE(status.find("gold " + std::to_string(held(testkit::kDevGold)) + " "), std::string::npos) << status;
    EXPECT_TRUE(status.ends_with("crystal " + std::to_string(held(testkit::kDevCrystal)))) << status;
    for (const char* tap : row.then) {
      tapped = tapped && (Press(tap, 1) || (Press("Menu") && Press(tap)));
      Answered();
    }
    // What lies over the window (the prize's notice) goes by itself.
    if (row.after && tapped) {
      EXPECT_TRUE(engine::Engine::RunUntil([&] { return Shows(See(), row.after()); }, 10))
          << "\"" << row.after() << "\" is not shown: " << Dump(See());
    }
    BackToTheCity();
  }
}
// A tab or a help button reads what it opens: the creature centre's tab
// that shows the characteristic study is named after it, the trainer's
// talent rules, the study's and the friends' have words, and the
// creature's element help says elements.
TEST_F(PlayerSeesTest, TabsAndHelpButtonsReadWhatTheyOpen) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  struct Row {
    const char* what;
    std::vector<const char*> taps;  // from the city, each a button's first words
    const char* window;             // the top window then
    const char* shown;              // words it shows
  };
  const Row rows[] = {
      {"the centre's study tab", {"Creature centre", "Characteristics"}, "Creature centre", "Studies left today: 3/4"},
      {"the talent rules", {"Trainer", "Potential", "Rules"}, "Potential", "A talent is activated free once it opens"},
      {"the characteristic study's rules", {"Creature centre", "Characteristics", "Rules"}, "Creature centre",
       "the study runs for the material's hours and gives a characteristic stone"},
      {"the friends' rules", {"Friends", "Rules"}, "Friends", "Give each friend stamina once a day"},
      {"the element help", {"Creatures", "About elements"}, "Elements", "Close"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const char* tap : row.taps) {
      if (!Press(tap, 1) && !(Press("Menu") && Press(tap))) {
        ADD_FAILURE() << "no \"" << tap << "\": " << Dump(See());
        break;
      }
      Answered();
    }
    const ScreenModel model = See();
    ASSERT_TRUE(model.top) << Dump(model);
    EXPECT_EQ(model.top->name, row.window) << Dump(model);
    EXPECT_TRUE(Shows(model, row.shown)) << Dump(model);
    // No tab of the centre promises a release its page does not hold.
    if (model.top->name == "Creature centre") {
      for (const Tappable& t : model.top->tappables) EXPECT_FALSE(t.text.starts_with("Release (")) << Dump(model);
    }
    BackToTheCity();
  }
}

// Each ranking reads his own total in his row as in his own line.
TEST_F(PlayerSeesTest, EachRankingReadsHisTotalInHisRowAsInHisOwnLine) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* board : {"Recharge ranking", "Spending ranking"}) {
    SCOPED_TRACE(board);
    ASSERT_TRUE(Press(board)) << Dump(See());
    Answered();
    const ScreenModel model = See();
    ASSERT_TRUE(model.top) << Dump(model);
    const std::vector<std::string>& texts = model.top->texts;
    const auto own = std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("My total: "); });
    const auto row = std::find(texts.begin(), texts.end(), "Mossgate-Morwick");
    ASSERT_TRUE(own != texts.end() && row != texts.end() && row + 1 != texts.end()) << Dump(model);
    EXPECT_EQ(own->substr(own->rfind(' ') + 1), row[1].substr(row[1].rfind(' ') + 1)) << Dump(model);
    BackToTheCity();
  }
}

// A royal move aimed at one foe offers every foe standing, each its own
// tap; the one tapped, not the last seated, is the one the move hits.
TEST_F(PlayerSeesTest, ARoyalMoveIsAimedAtWhicheverFoeThePlayerTaps) {
  ASSERT_NO_FATAL_FAILURE(IntoARoyalBattle("quenra", "not-a-real-pw-2"));
  ASSERT_TRUE(Press("Brook Jet")) << Dump(See());
  std::vector<std::string> targets;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        targets.clear();
        for (const Tappable& t : Buttons(See()))
          if (t.text.starts_with("Target ")) targets.push_back(t.text);
        return targets.size() == 3;
      },
      5))
      << Dump(See());
  std::sort(targets.begin(), targets.end());
  EXPECT_EQ(targets, (std::vector<std::string>{"Target Corla Fenwright's Tidepup", "Target Dagny Reedmoor's Emberkit",
                                               "Target Ivo Marchbank's Sproutle"}));
  ASSERT_TRUE(Press("Target Dagny Reedmoor's Emberkit")) << Dump(See());
  // The round played, the next choice is asked for. Each of the server's
  // players aims at the seat before its own (Corla at her, Dagny at Corla,
  // Ivo at Dagny): nobody but she could hit the last seated, Ivo, and she
  // did not. They keep to the moves live battles allow (Ivo's Sproutle leads
  // with Drowse Dust, which they bar).
  ScreenModel after;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        after = See();
        return after.battle && std::count(after.battle->lines.begin(), after.battle->lines.end(), "Mine: What will Tidepup do?") == 2;
      },
      120))
      << Dump(after);
  for (const Fighter& f : after.battle->rivals)
    EXPECT_EQ(f.hp < f.maxHp, f.trainer != "Ivo Marchbank") << f.trainer << "'s " << f.name << " " << f.hp << "/" << f.maxHp;
  for (const std::string& line : after.battle->lines) EXPECT_EQ(line.find("used Drowse Dust!"), std::string::npos) << line;
}

// Each turn's play-out reads under the turn's own number, a line is told
// once in it, no move reads as sent before it is chosen, and no seat shows
// a fainted creature.
TEST_F(PlayerSeesTest, ARoyalTurnPlaysOutUnderItsOwnNumber) {
  ASSERT_NO_FATAL_FAILURE(IntoARoyalBattle("quenra", "not-a-real-pw-2"));
  std::vector<std::string> phases;
  std::vector<std::vector<std::string>> told(1);
  std::vector<std::string> seen;
  std::set<std::string> beaten;
  const bool ended = engine::Engine::RunUntil(
      [&] {
        if (engine::Time::timeScale() > 0 && engine::Time::timeScale() < 8) engine::Time::set_timeScale(12);
        // A fainted creature's switch window is her choice, closed at once.
        if (QVUICharacterChangeWindow::Current() && (phases.empty() || phases.back() != "switch window")) phases.push_back("switch window");
        ChooseRoyalMove();
        const ScreenModel now = See();
        if (!now.battle) return !phases.empty();
        for (const Fighter& f : now.battle->rivals)
          if (f.hp <= 0) beaten.insert(f.trainer + "'s " + f.name + " in " + now.battle->turn);
        if (phases.empty() || phases.back() != now.battle->turn) {
          phases.push_back(now.battle->turn);
          if (now.battle->turn.find("choose your move") != std::string::npos) told.emplace_back();
        }
        // The lines kept are the last ones told: those after the overlap with the last look are new.
        const std::vector<std::string>& lines = now.battle->lines;
        size_t kept = std::min(seen.size(), lines.size());
        while (kept > 0 && !std::equal(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(kept),
                                       seen.end() - static_cast<std::ptrdiff_t>(kept)))
          --kept;
        told.back().insert(told.back().end(), lines.begin() + static_cast<std::ptrdiff_t>(kept), lines.end());
        seen = lines;
        return false;
      },
      1800);
  engine::Time::set_timeScale(1);
  ASSERT_TRUE(ended) << ::testing::PrintToString(phases);
  // After "turn N: choose …" the moves play out under turn N.
  std::string asked;
  int playOuts = 0;
  for (const std::string& phase : phases) {
    const size_t colon = phase.find(':');
    if (phase.find("choose your move") != std::string::npos) asked = phase.substr(0, colon);
    if (phase.ends_with("the moves play out") && !asked.empty()) {
      EXPECT_EQ(phase.substr(0, colon), asked) << ::testing::PrintToString(phases);
      asked.clear();
      ++playOuts;
    }
  }
  EXPECT_GT(playOuts, 1) << ::testing::PrintToString(phases);
  // A play-out's end sends no move: the next one waits for the next turn's choice.
  for (size_t i = 1; i < phases.size(); ++i)
    if (phases[i - 1].ends_with("the moves play out")) {
      EXPECT_EQ(phases[i].find("your move is sent"), std::string::npos) << phases[i - 1] << " then " << phases[i];
    }
  // A fainted creature leaves its seat's panel at once.
  EXPECT_TRUE(beaten.empty()) << ::testing::PrintToString(beaten);
  for (const std::vector<std::string>& turn : told)
    for (const std::string& line : turn)
      if (line.starts_with("Mine: ") && (line.find(" used ") != std::string::npos || line.find("What will") != std::string::npos)) {
        EXPECT_EQ(std::count(turn.begin(), turn.end(), line), 1) << line << " in " << ::testing::PrintToString(turn);
      }
}

// The four seats' bars, two of which may show the same creature, read
// with their trainers' names.
TEST_F(PlayerSeesTest, ARoyalBattlesBarsNameTheirTrainers) {
  ASSERT_NO_FATAL_FAILURE(IntoARoyalBattle("quenra", "not-a-real-pw-2"));
  const ScreenModel fight = See();
  ASSERT_TRUE(fight.top && fight.battle && fight.battle->mine);
  std::vector<std::string> seats = {"Quenra's " + fight.battle->mine->name};
  for (const Fighter& f : fight.battle->rivals) seats.push_back(f.trainer + "'s " + f.name);
  for (const std::string& seat : seats) EXPECT_TRUE(Reads(fight, seat)) << seat << ": " << Dump(fight);
}

// A move real-time battles do not allow is refused in words naming them and offers
// no target; the move then chosen is the one played, and the server's own
// players keep to the allowed moves as well.
TEST_F(PlayerSeesTest, ARoyalMoveLiveBattlesBarIsRefusedAndTheMoveChosenIsPlayed) {
  // Her Sproutle, whose Drowse Dust live battles do not allow, leads her royal team.
  server_->EditAccount("quenra", [](testkit::DevAccount& a) {
    for (protocol::Formation& f : a.game.formations)
      if (f.type == 12) f.info = "20003,20001,20002,0,0,0";
  });
  ASSERT_NO_FATAL_FAILURE(IntoARoyalBattle("quenra", "not-a-real-pw-2"));
  const std::vector<std::string> moves = RoyalMoves();
  ASSERT_NE(std::find(moves.begin(), moves.end(), "Drowse Dust"), moves.end()) << Dump(See());
  ASSERT_NE(moves.back(), "Drowse Dust") << Dump(See());
  ASSERT_TRUE(Press("Drowse Dust"));
  engine::Engine::RunFor(0.5);
  const ScreenModel refused = See();
  EXPECT_EQ(refused.toast, "This move is not allowed in real-time battles.") << Dump(refused);
  for (const Tappable& t : Buttons(refused)) EXPECT_FALSE(t.text.starts_with("Target ")) << Dump(refused);

  const std::string chosen = moves.back();
  ASSERT_TRUE(Press(chosen)) << Dump(See());
  ASSERT_TRUE(Press("Target ")) << chosen << ": " << Dump(See());
  const std::string told = "Mine: Sproutle used " + chosen + "!";
  ScreenModel played;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        played = See();
        return played.battle && std::find(played.battle->lines.begin(), played.battle->lines.end(), told) != played.battle->lines.end();
      },
      120))
      << told << ": " << Dump(played);
  for (const std::string& line : played.battle->lines) EXPECT_EQ(line.find("used Drowse Dust!"), std::string::npos) << line;
}

// A challenge won by its move buttons: the result page is headed by the
// win and names the rank its badge shows, by the arena's level table.
TEST_F(ArenaSeen, AWonChallengesResultNamesTheRank) {
  ASSERT_NO_FATAL_FAILURE(ChooseForAChallenge("Emberkit"));
  ASSERT_TRUE(Press("Challenge")) << Dump(See());  // the team panel's start
  ASSERT_TRUE(FightToTheResult(240)) << Dump(See());
  Answered();
  const ScreenModel result = See();
  ASSERT_TRUE(result.top) << Dump(result);
  EXPECT_EQ(result.top->name, "Victory!") << Dump(result);
  EXPECT_TRUE(Reads(result, "Rank: Gold")) << Dump(result);
  EXPECT_FALSE(Reads(result, "Rank")) << Dump(result);
}


// A ranked live battle fought to its end: the result page names the level
// its badge shows beside the rank's caption; a win that reaches the level
// names it once. Its Manual button tells that auto play is off here.
TEST_F(PlayerSeesTest, ALiveBattlesResultNamesTheRankItsBadgeShows) {
  testkit::MoveDevClockTo(*server_, 20 * 60 + 30);  // in the live battle hours
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& a) {
    a.pvp.season.score = 1000 - a.pvp.scorePerWin;  // one win short of Silver
    a.pvp.season.level = 1;
  });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Battles")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Live Battles")) << Dump(See());
  Answered();
  if (Press("Confirm", 1)) Answered();  // an out-of-season notice
  ASSERT_TRUE(Press("Find a match")) << Dump(See());
  Answered();
  server_->AdvanceClock(testkit::kHouseSeatWaitMs);  // nobody else comes
  // Auto play stays off in a live battle, and the button says so.
  ASSERT_TRUE(Press("Manual", 60)) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Auto play is off in this battle."; }, 2)) << Dump(See());
  ASSERT_TRUE(FightToTheResult(600)) << Dump(See());
  Answered();
  const ScreenModel result = See();
  ASSERT_TRUE(result.top) << Dump(result);
  EXPECT_TRUE(Reads(result, "Rank: Silver")) << Dump(result);
  EXPECT_FALSE(Reads(result, "Rank")) << Dump(result);
  EXPECT_FALSE(Reads(result, "Silver")) << Dump(result);
  // The page's two creature blocks say whose they are.
  for (const char* whose : {"Morwick's ", "Corla Fenwright's "})
    EXPECT_TRUE(std::any_of(result.top->texts.begin(), result.top->texts.end(), [&](const std::string& t) { return t.starts_with(whose); }))
        << whose << Dump(result);
}

// A trainer the season records give no place keeps the place her score
// gives her on the board when her first win brings her a season record.
TEST_F(PlayerSeesTest, TheLiveLobbyKeepsHerPlaceAfterAWin) {
  testkit::MoveDevClockTo(*server_, 20 * 60 + 30);  // in the live battle hours
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& a) {
    a.pvp.season.ranking = 0;
    a.pvp.season.score = 1000;
  });
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  const auto standing = [&] {
    const ScreenModel m = See();
    for (const std::string& t : m.top ? m.top->texts : std::vector<std::string>{})
      if (t.starts_with("Server ")) return t;
    return std::string("no standing: ") + Dump(m);
  };
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Battles")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Live Battles")) << Dump(See());
  Answered();
  if (Press("Confirm", 1)) Answered();  // an out-of-season notice
  EXPECT_EQ(standing(), "Server Mossgate, score 1000, rank 13, wins 21");  // twelve of the board's players score above
  ASSERT_TRUE(Press("Find a match")) << Dump(See());
  Answered();
  server_->AdvanceClock(testkit::kHouseSeatWaitMs);  // nobody else comes
  ASSERT_TRUE(FightToTheResult(600)) << Dump(See());
  Answered();
  ASSERT_TRUE(Reads(See(), "Score: 1020 (+20)")) << Dump(See());
  ASSERT_TRUE(Press("Back")) << Dump(See());
  Answered();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && See().top->name == "Live battles"; }, 20)) << Dump(See());
  EXPECT_EQ(standing(), "Server Mossgate, score 1020, rank 13, wins 22");
}

// The battle modes' list, scrolled to its end, names its last cards by
// their modes, and its Arena card opens the arena.
TEST_F(PlayerSeesTest, TheBattleModesListNamesEveryCardAndItsArenaOpens) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Menu")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Battles")) << Dump(See());
  Answered();
  ASSERT_TRUE(See().top && See().top->name == "Battle modes") << Dump(See());
  // Each step of the way: a card cut off by the list's edge is not offered by its object's name.
  auto noBareNumbers = [&](const ScreenModel& model) {
    for (const Tappable& t : model.top->tappables)
      EXPECT_FALSE(!t.text.empty() && std::all_of(t.text.begin(), t.text.end(), [](unsigned char c) { return std::isdigit(c); }))
          << "[" << t.text << "] " << Dump(model);
  };
  std::string why;
  int steps = 0;
  for (; steps < 5 && eyes_->ScrollList(true, &why); ++steps) {
    Answered();
    noBareNumbers(See());
  }
  ASSERT_GT(steps, 0) << why;
  const ScreenModel end = See();
  for (const char* mode : {"Crystal Mine", "Dispatch Tasks"})
    EXPECT_TRUE(std::any_of(end.top->tappables.begin(), end.top->tappables.end(),
                            [&](const Tappable& t) { return t.text == mode; }))
        << mode << ": " << Dump(end);
  for (int back = 0; back < steps && eyes_->ScrollList(false, &why); ++back) Answered();
  ASSERT_TRUE(Press("Arena")) << Dump(See());
  Answered();
  EXPECT_TRUE(See().top && See().top->name == "Arena") << Dump(See());
}

// The trainer's battle opens with his words: Run, tapped while they stand,
// says it cannot be done now, and the battle goes on to his creature.
TEST_F(NewPlayerSees, RunOnTheTrainersWordsSaysItCannotBeDoneNow) {
  ASSERT_NO_FATAL_FAILURE(OnToTobinsWords());
  ASSERT_TRUE(Press("Run", 1)) << Dump(See());
  engine::Engine::RunFor(0.3);
  const ScreenModel after = See();
  EXPECT_EQ(after.toast, "You can't do that right now.") << Dump(after);
  ASSERT_TRUE(after.battle) << Dump(after);
  EXPECT_TRUE(OnUntil([](const ScreenModel& m) { return m.battle && m.battle->foe; }, 60)) << Dump(See());
}

// Run in a trainer's battle, once his creature stands and a move is asked,
// gives the battle up at once: the Defeat page stands, and the battle's own
// commands (its tabs, its bag, its creatures) are not offered under it.
TEST_F(NewPlayerSees, RunInATrainersBattleLeavesADefeatPageWithoutTheBattlesCommands) {
  ASSERT_NO_FATAL_FAILURE(OnToTobinsWords());
  ASSERT_TRUE(OnUntil([](const ScreenModel& m) { return m.battle && m.battle->foe && Shows(m, "Shoulder Rush PP:"); }, 60))
      << Dump(See());
  ASSERT_TRUE(Press("Run")) << Dump(See());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return See().top && See().top->name == "Defeat"; }, 30)) << Dump(See());
  engine::Engine::RunFor(2);  // the battle's display has faded and its bar gone down
  const ScreenModel lost = See();
  for (const Tappable& t : Buttons(lost))
    for (const char* command : {"Skills", "Bag", "Shoulder Rush", "Emberkit"})
      EXPECT_FALSE(t.text.starts_with(command)) << t.text << ": " << Dump(lost);
  EXPECT_TRUE(Shows(lost, "Retry")) << Dump(lost);
}

// A question's buttons are offered once it stands open and takes their taps:
// while it grows in they are not, so the first Confirm the player is offered
// answers it (a live battle's "Switch your creature?" has seconds to answer).
TEST_F(PlayerSeesTest, AQuestionsButtonsAreOfferedOnceTheyTakeTaps) {
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  int confirmed = 0;
  QVQueryWindow::ShowQueryWindow("TIP", "Switch your creature?", "", "", [&] { ++confirmed; }, nullptr);
  std::optional<int> confirm;
  ScreenModel asked;
  for (int frame = 0; frame < 40 && !confirm; ++frame) {
    engine::Engine::RunFor(0.02);
    asked = See();
    for (const Tappable& t : Buttons(asked))
      if (t.text == "Confirm") confirm = t.number;
  }
  ASSERT_TRUE(confirm) << Dump(asked);
  ASSERT_TRUE(Reads(asked, "Switch your creature?")) << Dump(asked);
  std::string why;
  ASSERT_TRUE(eyes_->TapNumber(*confirm, &why)) << why;
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(confirmed, 1) << Dump(See());
}

// Alone on the server, the long-time player is still asked for friendship:
// a while after he looks at his friends a trainer the server plays asks
// him, the request waits on the add-friend tab when he opens it again, and
// his Accept makes them friends. The sent requests' tab reads as the one
// chosen, the received one no longer.
TEST_F(PlayerSeesTest, AloneHeIsAskedForFriendshipAndAcceptsIt) {
  ASSERT_NO_FATAL_FAILURE(AskedForFriendship());
  ScreenModel asked = See();
  EXPECT_TRUE(Shows(asked, "1/30")) << Dump(asked);
  EXPECT_TRUE(Shows(asked, "Idrel")) << Dump(asked);
  ASSERT_TRUE(Press("Accept")) << Dump(asked);
  Answered();
  EXPECT_TRUE(Shows(See(), "0/30")) << Dump(See());
  ASSERT_TRUE(Press("My friends")) << Dump(See());
  Answered();
  EXPECT_TRUE(Shows(See(), "Idrel")) << "no new friend: " << Dump(See());

  ASSERT_TRUE(Press("Add friends")) << Dump(See());
  Answered();
  ASSERT_TRUE(Press("Requests sent")) << Dump(See());
  Answered();
  const std::vector<Tappable> tabs = Buttons(See());
  auto listed = [&](const std::string& text) {
    return std::any_of(tabs.begin(), tabs.end(), [&](const Tappable& t) { return t.text == text; });
  };
  EXPECT_TRUE(listed("Requests sent (on)")) << Dump(See());
  EXPECT_TRUE(listed("Requests received (off)")) << Dump(See());
}

// The trainer he accepts as a friend is no longer offered among those to
// add, while the tab stays open.
TEST_F(PlayerSeesTest, AFriendJustAcceptedIsNoLongerOfferedToAdd) {
  ASSERT_NO_FATAL_FAILURE(AskedForFriendship());
  const auto offered = [&] {
    int rows = 0;
    for (const Tappable& t : Buttons(See()))
      if (t.text.find("Idrel") != std::string::npos) ++rows;
    return rows;
  };
  ASSERT_GE(offered(), 2) << "asking and recommended: " << Dump(See());
  ASSERT_TRUE(Press("Accept")) << Dump(See());
  Answered();
  EXPECT_EQ(offered(), 0) << Dump(See());
}

// His friends' page reads the stamina collections he has left today in its
// own words, not under the name of the gifts he sends.
TEST_F(PlayerSeesTest, HisFriendsPageReadsTheCollectionsLeftAsSuch) {
  ThroughTheCity({"Menu", "Friends"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel page = See();
  EXPECT_TRUE(Reads(page, "Collections left today: 5")) << Dump(page);
  ASSERT_TRUE(page.top) << Dump(page);
  for (const std::string& text : page.top->texts) EXPECT_EQ(text.find("gifts"), std::string::npos) << Dump(page);
}

// The trainer's two ways to his own window, the menu's Trainer and the
// left list's, read alike; neither takes the words of another button of the
// HUD ("Trainer (Hide chat)") as its row's.
TEST_F(PlayerSeesTest, TheHudsTwoTrainerButtonsReadNoOtherButtonsWords) {
  ThroughTheCity({"Menu", "More"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel city = See();
  int trainers = 0;
  for (const Tappable& t : Buttons(city)) {
    if (t.text.rfind("Trainer", 0) != 0) continue;
    ++trainers;
    for (const char* other : {"Hide chat", "Adventurer shop", "Invitations", "Report a bug", "More"})
      EXPECT_EQ(t.text.find(std::string("(") + other + ")"), std::string::npos) << t.text << " | " << Dump(city);
  }
  EXPECT_EQ(trainers, 2) << Dump(city);
}

}  // namespace
}  // namespace front

namespace front {
namespace {

// Live battles after a foe's faint: the question whether to switch, and
// the picker it opens, lie over the battle's count-down, which runs for
// both (when it runs out the picker closes and the creature out stays).
// The seconds left read with whichever of them is on top.
TEST_F(PlayerSeesTest, ALiveBattlesSwitchQuestionAndPickerReadTheSecondsLeft) {
  testkit::MoveDevClockTo(*server_, 20 * 60 + 30);  // in the live battle hours
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ToTheBattleMode("Live Battles"));
  if (Press("Confirm", 1)) Answered();  // an out-of-season notice
  ASSERT_NO_FATAL_FAILURE(MatchedWithAHousePlayer());
  ASSERT_TRUE(Press("Blaze Torrent")) << Dump(See());  // the foe's lead faints under it
  const auto secondsLeft = [](const ScreenModel& m) {
    int left = -1;
    if (m.top)
      for (const std::string& t : m.top->texts)
        if (t.starts_with("Seconds left: ")) left = std::stoi(t.substr(14));
    return left;
  };
  ScreenModel asked;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        asked = See();
        return Reads(asked, "Switch your creature?");
      },
      60))
      << Dump(See());
  engine::Engine::RunFor(2);
  asked = See();
  EXPECT_EQ(secondsLeft(asked), 7) << Dump(asked);
  ASSERT_TRUE(Press("Confirm")) << Dump(See());
  ScreenModel picker;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        picker = See();
        return picker.top && picker.top->name == "Switch creature";
      },
      5))
      << Dump(See());
  engine::Engine::RunFor(2);
  picker = See();
  const int left = secondsLeft(picker);
  EXPECT_GE(left, 4) << Dump(picker);
  EXPECT_LE(left, 5) << Dump(picker);
  // The time runs out: the picker goes and the lead stays out.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !QVUICharacterChangeWindow::Current(); }, left + 1.0)) << Dump(See());
  engine::Engine::RunFor(1);
  const ScreenModel after = See();
  ASSERT_TRUE(after.battle && after.battle->mine) << Dump(after);
  EXPECT_EQ(after.battle->mine->name, "Emberkit") << Dump(after);
}

// The trainer's gear: a piece's grade panel, a tap on which closes it,
// reads the piece's name once, with its grade ("Trainer Cap+13"), where its
// picture, its name with the grade and its name each read it.
TEST_F(PlayerSeesTest, AGearsGradePanelReadsItsNameOnce) {
  ThroughTheCity({"Menu", "Trainer", "Equipment", "Trainer Cap Grade"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel panel = See();
  ASSERT_TRUE(panel.top) << Dump(panel);
  const auto grade = std::find_if(panel.top->tappables.begin(), panel.top->tappables.end(),
                                  [](const Tappable& t) { return t.text.find("Worn by the trainer.") != std::string::npos; });
  ASSERT_NE(grade, panel.top->tappables.end()) << Dump(panel);
  EXPECT_EQ(grade->text, "Trainer Cap+13 Worn by the trainer. Attack+36 Attack+38") << Dump(panel);
}

// The characteristic stones' picker: each stone's cell reads its stone once,
// the chosen one as chosen.
TEST_F(PlayerSeesTest, TheStonePickersCellsReadTheirStoneOnce) {
  ThroughTheCity({"Menu", "Creatures", "Characteristics", "Combine"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel picker = See();
  ASSERT_TRUE(picker.top) << Dump(picker);
  int stones = 0;
  for (const Tappable& t : picker.top->tappables)
    for (const char* stone : {"Spirit Fist Stone", "Tide Well Stone", "Frost Mend Stone"})
      if (const size_t at = t.text.find(stone); at != std::string::npos) {
        ++stones;
        EXPECT_EQ(t.text.find(stone, at + 1), std::string::npos) << t.text << " | " << Dump(picker);
      }
  EXPECT_EQ(stones, 3) << Dump(picker);
}

// The mount training names the level its mount is trained to in words.
TEST_F(PlayerSeesTest, TheMountTrainingNamesItsLevel) {
  ThroughTheCity({"Menu", "Trainer", "Mount training", "Blazefang Saddle"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel training = See();
  EXPECT_TRUE(Reads(training, "Training level: 1")) << Dump(training);
}

// A mount trained to its next level reads that level and its bonus at
// once, the ore and crystals its costs showed go, and it is at that level
// when he comes back. Without the ore the server says what is missing.
TEST_F(PlayerSeesTest, AMountTrainedReadsItsNewLevelAndChargesWhatItShowed) {
  ThroughTheCity({"Menu", "Trainer", "Mount training", "Blazefang Saddle"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Upgrade")) << Dump(See());
  EXPECT_TRUE(engine::Engine::RunUntil([&] { return See().toast == "Materials are missing."; }, 10)) << Dump(See());
  EXPECT_TRUE(Reads(See(), "Training level: 1")) << Dump(See());
  server_->EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& a) { a.game.backpack.push_back(testkit::DevItem(100000003, 25)); });
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  ThroughTheCity({"Menu", "Trainer", "Mount training", "Blazefang Saddle"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel before = See();
  for (const char* shown : {"Training level: 1", "Bonus: +50", "City Ore ×20", "Crystal ×50"})
    ASSERT_TRUE(Reads(before, shown)) << shown << ": " << Dump(before);
  const auto held = [this](int32_t item) { return testkit::DevOwned(server_->Account(testkit::kLongTimeAccount)->game, item); };
  const int32_t ore = held(100000003), crystal = held(testkit::kDevCrystal);
  ASSERT_TRUE(Press("Upgrade")) << Dump(before);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Reads(See(), "Training level: 2"); }, 10)) << Dump(See());
  const ScreenModel after = See();
  EXPECT_TRUE(Reads(after, "Bonus: +130")) << Dump(after);
  EXPECT_FALSE(Reads(after, "City Ore ×20")) << "the top level asks nothing more: " << Dump(after);
  EXPECT_TRUE(Shows(after, "Blazefang Saddle(2)")) << Dump(after);
  EXPECT_EQ(held(100000003), ore - 20);
  EXPECT_EQ(held(testkit::kDevCrystal), crystal - 50);
  EXPECT_TRUE(Shows(after, "Crystal: " + std::to_string(crystal - 50))) << "the crystals held read at once: " << Dump(after);
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  ThroughTheCity({"Menu", "Trainer", "Mount training", "Blazefang Saddle"});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Reads(See(), "Training level: 2")) << Dump(See());
}

// The bonuses button opens the window that sums every owned mount's bonus
// by its attribute, and its close leaves it.
TEST_F(PlayerSeesTest, TheMountBonusesWindowSumsTheBonusesAndCloses) {
  ThroughTheCity({"Menu", "Trainer", "Mount training", "Bonuses"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel bonuses = See();
  for (const char* shown : {"HP: +50", "Attack: +0", "Speed: +0"}) EXPECT_TRUE(Reads(bonuses, shown)) << shown << ": " << Dump(bonuses);
  ASSERT_TRUE(Press("Got it")) << Dump(bonuses);
  Answered();
  EXPECT_TRUE(Reads(See(), "Training level: 1")) << Dump(See());
  EXPECT_FALSE(Offers("Got it")) << Dump(See());
}

// The gym rankings list the player among the others and again in the
// fixed row below, which says it is his; the list's row says no more.
TEST_F(PlayerSeesTest, TheGymRankingsFixedRowSaysItIsThePlayers) {
  ThroughTheCity({"Menu", "Battles", "Gym Battles", "Gyms", "Hide the list", "Rankings"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel board = See();
  ASSERT_TRUE(board.top) << Dump(board);
  std::vector<std::string> his;
  for (const Tappable& t : board.top->tappables)
    if (t.text.find("Morwick") != std::string::npos) his.push_back(t.text);
  EXPECT_EQ(his, (std::vector<std::string>{"Ranking: 5 Lv.58 Morwick Score: 1320", "My rank Ranking: 5 Lv.58 Morwick Score: 1320"}))
      << Dump(board);
}

// Figures whose labels the windows name only by their objects read with
// captions in words: the VIP shop's level, the pass's level, the level an
// improvement reaches and the level the experience potions lead to.
TEST_F(PlayerSeesTest, LevelFiguresReadWithCaptionsInWords) {
  struct Case {
    std::vector<const char*> steps;
    std::string shown;
  };
  const Case cases[] = {
      {{"VIP packs"}, "VIP: 6"},
      {{"Pass"}, "Pass level: 3"},
      {{"Menu", "Creatures", "Improve"}, "After improving: 0"},
      {{"Creatures", "Abilities", "Experience potions"}, "Next level: 58"},  // the menu stays open
  };
  InTheCity(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  ASSERT_FALSE(HasFatalFailure());
  for (const Case& c : cases) {
    Through(c.steps);
    ASSERT_FALSE(HasFatalFailure());
    const ScreenModel shown = See();
    EXPECT_TRUE(Reads(shown, c.shown)) << c.shown << ": " << Dump(shown);
    for (const std::string& t : shown.top ? shown.top->texts : std::vector<std::string>{})
      EXPECT_EQ(t.find(" Lv: "), std::string::npos) << t << ": " << Dump(shown);
    while (Press("Close", 1)) Answered();
  }
}

// A status move's power, which the window writes "--", reads as its power
// beside the damaging moves' ("Power: --", "Power: 40").
TEST_F(PlayerSeesTest, AStatusMovesPowerReadsAsItsPower) {
  ThroughTheCity({"Seven-day targets", "Final gift", "Skill"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel skills = See();
  ASSERT_TRUE(skills.top) << Dump(skills);
  const std::vector<std::string>& texts = skills.top->texts;
  const auto rumble = std::find(texts.begin(), texts.end(), "Low Rumble");
  ASSERT_NE(rumble, texts.end()) << Dump(skills);
  ASSERT_LT(rumble + 1, texts.end());
  EXPECT_EQ(rumble[1], "Power: --") << Dump(skills);
  EXPECT_TRUE(Reads(skills, "Power: 40")) << Dump(skills);
  EXPECT_FALSE(Reads(skills, "--")) << Dump(skills);
}

// The exchange's strong reset reads its energy and price as the reset's own
// do, where they read their labels' names ("High Energy", "High Price").
TEST_F(PlayerSeesTest, TheStrongResetsFiguresReadInWords) {
  ThroughTheCity({"Menu", "Exchange", "Reset"});
  ASSERT_FALSE(HasFatalFailure());
  const ScreenModel reset = See();
  ASSERT_TRUE(reset.top) << Dump(reset);
  const auto starts = [&](const std::string& words) {
    return std::any_of(reset.top->texts.begin(), reset.top->texts.end(), [&](const std::string& t) { return t.rfind(words, 0) == 0; });
  };
  EXPECT_TRUE(starts("Strong energy: ")) << Dump(reset);
  EXPECT_TRUE(starts("Strong reset price: ")) << Dump(reset);
  EXPECT_FALSE(starts("High ")) << Dump(reset);
}

}  // namespace
}  // namespace front
