// The royal lobby against the dev server's royal matchmaker, driven by
// touches: the start checks in order, the matching clock and dots, every way
// back to idle, a four-player match up to the battle's launch, and the
// escape-penalty tip.

#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_pvp_window.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/net/net_frame.h"
#include "client/protocol/codec.h"
#include "client/startup/pvp_window_test_support.h"
#include "client/pvp/realtime/royal/qv_pvp_explain.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_tips.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_window_id.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/dev_royal.h"

namespace pvp_test {
namespace {

// The third creature of the player's team. LogInRoyal adds it to the account, and Three() puts it
// in the last fighting place.
constexpr int64_t kCardC = 91003;
constexpr const char* kSeats[] = {"brisa", "corvel", "dunmar"};
// Paired by index with kSeats. The brackets in the first name look like markup, so it shows
// whether names are escaped on the boards and banners.
constexpr const char* kSeatNames[] = {"Brisa [i]", "Corvel", "Dunmar"};

// Sets up a dev server with three possible opponents beside the player, and gives the tests ways
// to log in, open the lobby, tap and inject messages. The usual order is LogInRoyal, then Open,
// then StartMatching or TapStart. Server state outlives a closed lobby, so tests that loop over
// cases reset what they changed.
class RoyalLobbyTest : public PvpWindowTest {
 protected:
  void SetUp() override {
    PvpWindowTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it is checked here
    // before the server is used.
    if (HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) {
      testkit::DevAccount acc{kSeats[i], "not-a-real-pw-9", 0, 0, 0, kSeatNames[i], 20, 0, {}};
      // Gives every opponent three creatures with ids that do not collide: i = 2 and k = 1 make
      // 93021.
      for (int k = 0; k < 3; ++k) acc.game.creatures.push_back(battle_sim::TeamCard(93000 + 10 * i + k, 1001 + k, 20));
      acc.royal.portrait = std::string("head_") + kSeats[i];
      acc.royal.season.score = 1000 + i;
      dev.AddAccount(std::move(acc));
    }
    uikit::Localization::Dictionary d = {
        {"TIP", "Tip"}, {"CONFIRM", "OK"}, {"MATCH_FAILED", "Matching failed"},
        {"SERVER_DISCONNECTED", "Disconnected"}, {"REAL_PVP_LOGIN_FAILED", "Battle login failed"},
        {"BATTLE_TIP_0016", "Out of season"}, {"NO_CHALLENGE", "No challenges"},
        {"PLEASE_CHOOSE_DEQUEUE_CHARACTER", "Choose a team"}, {"ROYAL_NEED_THREE", "Three are needed"},
        {"ROYAL_MATCHING", "Searching"}, {"ACTIVITY_TITLE_316", "challenges {0}"}, {"MATCHING_SUCCESS", "Matched"},
        {"ROYAL_ESCAPE_TIPS", "wait {0}"}, {"ROYAL_MODEL_SD_AD", "Royal banner"}, {"PVP_TIME", "open {0}"}};
    uikit::Localization::Set("test", d);
  }

  // Logs in with three creatures and the royal season line; `team` is the
  // royal formation the lobby reads.
  void LogInRoyal(int32_t challenges, const std::string& team, bool inSeason = true) {
    // In the first of the day's battle hours (13:00-13:30), or at night.
    ClockAt(inSeason ? 13 : 3, 5);
    // The season values differ from those of the opponents, whose scores run from 1000 to 1002, so
    // a board filled from the wrong account shows up.
    LogIn([&](testkit::DevAccount& acc) {
      acc.game.creatures.push_back(battle_sim::TeamCard(kCardC, 1002, 22));
      acc.royal.season.remainingChallengeTimes = challenges;
      acc.royal.season.ranking = 7;
      acc.royal.season.score = 1450;
      acc.royal.season.level = 0;  // below 1: the badge shows level 1
      // The lobby shows its off-season notice when this is false, so inSeason is passed on
      // unchanged.
      acc.royal.season.isSettlementTime = inSeason;
    });
    // The lobby reads the formation when it is enabled, so this has to be set before Open.
    QVUIDataMgr::Instance()->F_SetRoyalSDTeam(team);
  }
  // Opens the lobby the way the activity entry does, by its action's name.
  QVUIRoyalPvpWindow* Open() {
    // Returns the window only when it is on top of the stack under its own id and the 1922 answer
    // has come. Tests may therefore rely on the challenge count straight away, which the start
    // check reads.
    if (!QVUIRoyalPvpWindow::Create()) return nullptr;
    QVUIWindow* top = QVUIWindowMgr::SharedInstance()->GetTop();
    auto* wnd = top ? top->gameObject()->GetComponent<QVUIRoyalPvpWindow>() : nullptr;
    if (!wnd || top->WndID() != static_cast<int>(QVWindowID::E_WINDOW_ID_ROYAL_BATTLE) || !Replied(1922)) return nullptr;
    return wnd;
  }
  // Closes the lobby at once so the next one starts afresh.
  static void Close() {
    // The frame that follows lets the removal finish before another lobby is opened.
    QVUIWindowMgr::DestroyWindowOnly(QVWindowID::E_WINDOW_ID_ROYAL_BATTLE);
    engine::Engine::RunFrame();
  }
  static std::string Three() {
    // Six places with 0 for an empty one. The first three are the ones that fight.
    return std::to_string(kCardA) + "," + std::to_string(kCardB) + "," + std::to_string(kCardC) + ",0,0,0";
  }
  static std::string Text(uikit::UILabel* label) { return label ? label->text() : "<none>"; }
  // Looks at the whole parent chain, so a widget under a hidden panel counts as hidden even if its
  // own flag is on.
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static engine::GameObject* Button(QVUIRoyalPvpWindow* wnd, const char* path) { return wnd->gameObject()->Find(path); }
  bool TapStart(QVUIRoyalPvpWindow* wnd) { return Tap(Button(wnd, "Button_Plane/Match/Button_startMatch")); }
  bool TapExit(QVUIRoyalPvpWindow* wnd) { return Tap(Button(wnd, "Button_Plane/Matching/Button_ExitMatch")); }
  static std::string Sprite(engine::GameObject* go) {
    auto* s = go ? go->GetComponent<uikit::UISprite>() : nullptr;
    return s ? s->spriteName() : "<none>";
  }
  // The lobby at rest: start button up, no clock, close button shown.
  static void ExpectIdle(QVUIRoyalPvpWindow* wnd) {
    EXPECT_FALSE(wnd->m_isInMatching);
    EXPECT_TRUE(Shown(wnd->m_closeObj));
    EXPECT_TRUE(Shown(wnd->m_MatchPlane));
    EXPECT_FALSE(Shown(wnd->m_MatchingPlane));
    EXPECT_FALSE(Shown(wnd->m_MatchingEffectObj));
    // Callers need an account with three challenges left, because the count is part of the
    // expected text.
    EXPECT_EQ(Text(wnd->m_MatchTips), "challenges 3");
    const int32_t clock = wnd->m_MatchingTime;
    // A repeat still running would tick at least twice in 2.5 s, so an unchanged count proves that
    // it was cancelled. Callers should allow for the time this takes.
    engine::Engine::RunFor(2.5);
    EXPECT_EQ(wnd->m_MatchingTime, clock) << "the clock has stopped";
  }
  // Starts matching and lets the first tick show.
  bool StartMatching(QVUIRoyalPvpWindow* wnd) {
    // The answer to 1901 is awaited before the flag is read, so a refused request makes this
    // return false.
    if (!TapStart(wnd) || !Replied(1901)) return false;
    return wnd->m_isInMatching;
  }
  // A message as the dispatcher receives it from either link.
  template <class M>
  static void Deliver(int32_t id, const M& msg, uint8_t code = 0) {
    // Encodes the message and hands it straight to the dispatcher, so tests can bring about
    // answers without the dev server sending them. A code other than 0 marks a refusal.
    QVNetworkProtocol::MsgNode node;
    node.msgType = id;
    node.retCode = code;
    node.msg = protocol::Encode(msg);
    node.msgLen = static_cast<int32_t>(node.msg.size());
    // This assertion leaves Deliver and not the calling test, which goes on with a recorded
    // failure.
    ASSERT_NE(QVRoyalNetMgr::Instance(), nullptr);
    QVRoyalNetMgr::Instance()->Dispatch(node);
  }
};

// One login serves all the cases. Each case changes the server's challenge count and the client's
// formation, then opens a new lobby that reads both.
TEST_F(RoyalLobbyTest, StartChecksChallengesBeforeTheTeamAndSendsOnlyWhenThreeStand) {
  struct Case {
    int32_t challenges;
    std::string team;
    const char* refusal;  // nullptr: matching starts
  };
  // Two creatures with a gap between them: the second place is 0, so the count is two, whatever
  // the position of the last one.
  const std::string two = std::to_string(kCardA) + ",0," + std::to_string(kCardC) + ",0,0,0";
  // With no challenges and no team both checks would refuse, so the text shows which one comes
  // first.
  const Case cases[] = {{0, Formationinfo::kEmptyTeam, "No challenges"},
                        {0, two, "No challenges"},
                        {3, Formationinfo::kEmptyTeam, "Choose a team"},
                        {3, two, "Three are needed"},
                        // A creature past the third place cannot fight.
                        {3, two + "," + std::to_string(kCardB), "Three are needed"},
                        {3, Three(), nullptr}};
  LogInRoyal(0, Formationinfo::kEmptyTeam);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.team + " / " + std::to_string(c.challenges));
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.royal.season.remainingChallengeTimes = c.challenges; });
    QVUIDataMgr::Instance()->F_SetRoyalSDTeam(c.team);
    // The lobby must be new, since it takes the formation and asks for the season line when it
    // opens.
    Close();
    QVUIRoyalPvpWindow* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // The request count runs on through the cases, so each is compared with its own starting
    // value.
    const int sent = Requests(1901);
    ASSERT_TRUE(TapStart(wnd));
    if (c.refusal) {
      EXPECT_EQ(Popup(), c.refusal);
      EXPECT_FALSE(wnd->m_isInMatching);
      EXPECT_TRUE(Shown(wnd->m_closeObj));
      // Gives a request sent by mistake time to reach the counter before the count is compared.
      engine::Engine::RunFor(0.5);
      EXPECT_EQ(Requests(1901), sent);
      continue;
    }
    ASSERT_TRUE(Replied(1901));
    EXPECT_EQ(Requests(1901), sent + 1);
    const auto acc = dev.Account(kAccount);
    // Exactly one entry also shows that none of the five refused cases reached the server.
    ASSERT_EQ(acc->royal.matchRequests.size(), 1u);
    EXPECT_EQ(acc->royal.matchRequests[0].type, 4);
    // The lobby sets just the type in its request, so the team list arrives empty.
    EXPECT_TRUE(acc->royal.matchRequests[0].fights.empty());
    EXPECT_TRUE(acc->royal.queued);
    EXPECT_TRUE(wnd->m_isInMatching);
    EXPECT_FALSE(Shown(wnd->m_closeObj));
    EXPECT_FALSE(Shown(wnd->m_MatchPlane));
    EXPECT_TRUE(Shown(wnd->m_MatchingPlane));
    // The start button is gone while searching: a second press sends nothing.
    uikit::TouchDriver::Press(Button(wnd, "Button_Plane/Match/Button_startMatch"));
    engine::Engine::RunFor(0.5);
    EXPECT_EQ(Requests(1901), sent + 1);
  }

  // Back at idle the close button takes the lobby off the stack.
  QVUIRoyalPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(Tap(wnd->m_closeObj));
  engine::Engine::RunFrame();
  EXPECT_FALSE(QVUIWindowMgr::SharedInstance()->_IsExist(static_cast<int>(QVWindowID::E_WINDOW_ID_ROYAL_BATTLE)));
}

// The server takes royal matching only in the day's battle hours of the
// table (13:00-13:30 and 18:00-18:30 on its clock); outside them the start
// is refused with the hours and nobody is queued.
TEST_F(RoyalLobbyTest, MatchingIsTakenOnlyInTheBattleHours) {
  struct Case {
    int hour, minute;
    bool open;
  };
  // The opening minute counts and the closing one does not: 13:00 is taken, while 12:59 and 13:30
  // are refused. 18:20 checks the second period.
  const Case cases[] = {{12, 59, false}, {13, 0, true}, {13, 30, false}, {18, 20, true}, {21, 0, false}};
  LogInRoyal(3, Three());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
    ClockAt(c.hour, c.minute);
    // The account stays on the server between cases, so an old queue entry is cleared. Otherwise a
    // refused start could look like an accepted one.
    dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.royal.queued = false; });
    Close();
    QVUIRoyalPvpWindow* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // This text comes from the 1922 line, before any start is tried. An empty string means that no
    // notice is open.
    EXPECT_EQ(QueryText(), c.open ? "" : "Out of season") << "the season line says whether the hours are on";
    if (!c.open) {
      ASSERT_TRUE(ConfirmQuery());
    }
    // The client's own check covers challenges and team size but not the hours, so a request goes
    // out even when they are over and the server decides.
    ASSERT_TRUE(TapStart(wnd));
    ASSERT_TRUE(Replied(1901));
    EXPECT_EQ(dev.Account(kAccount)->royal.queued, c.open);
    if (c.open) {
      // Leaves the queue and waits for the answer, so the next case does not begin with a search
      // or a cancel still open.
      ASSERT_TRUE(TapExit(wnd) && Replied(1903));
    } else {
      EXPECT_EQ(Popup(), "Battle hours: 13:00-13:30  18:00-18:30");
    }
  }
}

// Uses the 03:05 login, for which the season line reports that the hours are off, so one window
// shows both the filled board and the notice.
TEST_F(RoyalLobbyTest, TheSeasonLineFillsBoardZeroAndTheOffSeasonNoticeShowsOncePerWindow) {
  LogInRoyal(3, Three(), false);
  // Set after the login and before the lobby opens, because the portrait is read from the player
  // object when the season line arrives.
  QVPlayer::sharedInstance()->SetPortrait("head_quenra");
  QVUIRoyalPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  const QVUIRoyalMatch& own = *wnd->m_allPlayer[0];
  EXPECT_EQ(Text(own.m_playerName), "Quenra");
  EXPECT_EQ(Text(own.m_rankingLabel), "7");
  EXPECT_EQ(Text(own.m_intergralLabel), "1450");
  EXPECT_EQ(own.m_playerIcon->spriteName(), "head_quenra");
  // The account's level is 0 and there is no badge for it, so the lowest one, ending in 1, is
  // expected.
  EXPECT_EQ(own.m_dan->mainTexture, "Texture/RealPvp/real_pvp_icon_1");
  // Before a match the own board is drawn as seat 3, which gives "match3" and "match_top_3".
  EXPECT_EQ(own.m_bg_0->spriteName(), "match3");
  EXPECT_EQ(own.m_bg_2->spriteName(), "match_top_3");
  EXPECT_EQ(own.F_GetUpTeamTotal(), 3);
  ASSERT_NE(own.m_vxPos[2]->GetChild(0), nullptr);
  // The creature shown in a place is named after its card id, so this ties the third place to the
  // last id of the formation.
  EXPECT_EQ(own.m_vxPos[2]->GetChild(0)->name(), std::to_string(kCardC));
  EXPECT_TRUE(Shown(own.m_adjuBtn));
  EXPECT_FALSE(Shown(wnd->m_allPlayer[1]->m_adjuBtn));
  EXPECT_EQ(Text(wnd->m_MatchTips), "challenges 3");
  EXPECT_EQ(Text(wnd->m_LabelAD), "Royal banner");
  EXPECT_EQ(QueryText(), "Out of season");
  ASSERT_TRUE(ConfirmQuery());
  // The dialog may take some frames to go, and its text has to be gone before the check for a
  // second notice can mean anything.
  ASSERT_TRUE(FramesUntil([] { return QueryText().empty(); }));

  // A second season line in the same window brings no second notice.
  HttpMgr::HttpCmdRequest(1922, 0);
  ASSERT_TRUE(Replied(1922));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(QueryText(), "");

  // The own board's adjustment button opens the team screen on the second
  // royal team, to be sent by its challenge button.
  ASSERT_TRUE(Tap(own.m_adjuBtn));
  engine::Engine::RunFrame();
  // Holds the last request to open the team screen, so the button is checked by what it asked for
  // as well as by the window it opened.
  const QVEnterGameUIMgr::GoGame& team = QVEnterGameUIMgr::LastGoGame();
  EXPECT_EQ(team.goGametype, FORMATION_PVP_ROYAL_SD);
  EXPECT_EQ(team.goGameStyle, GOGAME_ATTACK);
  EXPECT_EQ(team.goGameOpenStyle, GOGAMEOPEN_YES);
  EXPECT_EQ(team.goGameTitleName, uikit::Localization::Get("ROYAL_TEAM_TITLE"));
  EXPECT_TRUE(QVUIWindowMgr::SharedInstance()->_IsExist(static_cast<int>(QVWindowID::E_WINDOW_ID_ENTERGAMEUI)));
}

TEST_F(RoyalLobbyTest, TheClockShowsMinutesAndSecondsAndTheBoardsCycleTheirDots) {
  LogInRoyal(3, Three());
  QVUIRoyalPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(TapStart(wnd));
  // The first tick comes at once: well before a second of the clock.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return wnd->m_MatchingTime >= 1; }, 0.5));
  EXPECT_EQ(Text(wnd->m_MatchTips), "Searching  00:01") << "the first tick comes at once";
  struct Step {
    int32_t at;
    const char* clock;
    const char* dots;
  };
  // The dots repeat every four ticks: one, two, three, none. Tick 75 is 18 full rounds and 3 more,
  // hence three dots, and as a clock it is 1 minute 15.
  for (const Step s : {Step{1, "00:01", "Searching."}, Step{2, "00:02", "Searching.."}, Step{3, "00:03", "Searching..."},
                       Step{4, "00:04", "Searching"}, Step{75, "01:15", "Searching..."}}) {
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return wnd->m_MatchingTime >= s.at; }, 100));
    // The run stops on the first frame that reaches the tick. An exact match shows that no tick
    // was skipped and that the texts belong to this one.
    EXPECT_EQ(wnd->m_MatchingTime, s.at);
    EXPECT_EQ(Text(wnd->m_MatchTips), std::string("Searching  ") + s.clock);
    // Starts at 1 because board 0 is the player's own and shows no searching text.
    for (int b = 1; b < 4; ++b) {
      EXPECT_EQ(Text(wnd->m_allPlayer[static_cast<size_t>(b)]->m_matchTipsLabel), s.dots);
      EXPECT_TRUE(Shown(wnd->m_allPlayer[static_cast<size_t>(b)]->m_matchIconTips[0]));
    }
  }

  // The exit button shows the close button at once; the boards go idle on
  // the server's word.
  ASSERT_TRUE(TapExit(wnd));
  EXPECT_TRUE(Shown(wnd->m_closeObj));
  EXPECT_FALSE(wnd->m_isInMatching);
  // The panel is still up because the tap has only sent the cancel; the reset follows the server's
  // answer.
  EXPECT_TRUE(Shown(wnd->m_MatchingPlane));
  ASSERT_TRUE(Replied(1903));
  engine::Engine::RunFrame();
  ExpectIdle(wnd);
  // One tap gives one cancel on the server, and the queue entry is gone with it.
  EXPECT_EQ(dev.Account(kAccount)->royal.cancels, 1);
  EXPECT_FALSE(dev.Account(kAccount)->royal.queued);

  // A new search counts the dots from the start again.
  ASSERT_TRUE(StartMatching(wnd));
  // A count carried on from 75 would stand at 76, which shows no dots, so a single dot proves that
  // the boards were reset.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return wnd->m_MatchingTime >= 1; }, 5));
  EXPECT_EQ(Text(wnd->m_allPlayer[1]->m_matchTipsLabel), "Searching.");
}

// Takes each way out from a fresh window with a running search, then checks the same idle state
// and the number of cancels sent. A refused login or a lost connection sends no cancel; the other
// two ways send one.
TEST_F(RoyalLobbyTest, EveryWayOutOfMatchingReturnsToIdleWithTheCloseButton) {
  struct Way {
    const char* name;
    std::function<void()> leave;
    bool cancels;  // a 1903 goes to the server
  };
  const Way ways[] = {
      {"refused battle login",
       [] { Deliver(10001, protocol::PVPLoginSC{}, 1); }, false},
      {"lost battle connection",
       [this] {
         // This message id stands for the loss of the battle connection. It carries no body, and
         // the lobby goes idle after the notice is confirmed.
         QVNetworkProtocol::MsgNode lost;
         lost.msgType = 444444;
         QVRoyalNetMgr::Instance()->Dispatch(lost);
         EXPECT_EQ(QueryText(), "Disconnected");
         EXPECT_TRUE(ConfirmQuery());
       },
       false},
      {"failed match",
       [this] {
         // A non-zero code makes this result a failure. Confirming its dialog runs the same
         // handler as the exit button, so a 1903 follows.
         protocol::PVPMatchResultSC failed;
         failed.code = 1;
         failed.token = "failed-token";
         Deliver(1902, failed);
         EXPECT_EQ(QueryText(), "Matching failed");
         EXPECT_TRUE(ConfirmQuery());
         EXPECT_TRUE(Replied(1903));
       },
       true},
      {"exit button",
       [this] {
         // The table is built before any lobby exists, so the window is looked up when the way is
         // taken.
         EXPECT_TRUE(TapExit(engine::FindObjectOfType<QVUIRoyalPvpWindow>()));
         EXPECT_TRUE(Replied(1903));
       },
       true},
  };
  LogInRoyal(3, Three());
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Close();
    QVUIRoyalPvpWindow* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(StartMatching(wnd));
    // Taken after the search has started, so cancels from earlier rounds do not count.
    const int cancels = Requests(1903);
    way.leave();
    engine::Engine::RunFrame();
    ExpectIdle(wnd);
    EXPECT_EQ(Requests(1903), cancels + (way.cancels ? 1 : 0));
  }

  // A match request the server refuses ends the search at once.
  Close();
  QVUIRoyalPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  // Makes the server turn down the next 1901. The lobby then goes idle by its refusal handler,
  // with the server's own text in the popup.
  dev.RefuseNext(1901, "Royal matching is closed.");
  ASSERT_TRUE(TapStart(wnd));
  ASSERT_TRUE(Replied(1901));
  EXPECT_EQ(Popup(), "Royal matching is closed.");
  ExpectIdle(wnd);
}

// The info button shows the royal rules over the idle lobby in the shipped
// words until the page's close button takes them away; while matching it
// opens nothing.
TEST_F(RoyalLobbyTest, TheInfoButtonShowsTheRulesUntilTheyAreClosed) {
  std::ifstream file(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/Localization_en_US.rc2", std::ios::binary);
  ASSERT_TRUE(file);
  std::stringstream texts;
  texts << file.rdbuf();
  // Registers the shipped English texts beside the short ones from SetUp and then selects them, so
  // the page is checked with the words that players read.
  uikit::Localization::Set("en", uikit::Localization::ReadDictionary(texts.str()));
  uikit::Localization::set_language("en");
  LogInRoyal(3, Three());
  QVUIRoyalPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  // Searches afresh on every call, because the page is an object that comes and goes; null means
  // that no page is open.
  auto page = [] { return engine::FindObjectOfType<QVPvpExplain>(); };
  ASSERT_TRUE(Tap(Button(wnd, "Button_Plane/Button_info")));
  ASSERT_TRUE(FramesUntil([&] { return page() && page()->gameObject()->activeInHierarchy(); }))
      << "no rules page over the lobby";
  engine::GameObject* rules = page()->gameObject();
  EXPECT_EQ(uikit::FirstLine(rules), "Royal Battle Rules");
  EXPECT_TRUE(uikit::ShowsText(rules, "Four trainers meet in one ring, each leading a team of three creatures."))
      << uikit::DumpTree(rules);
  EXPECT_TRUE(uikit::ShowsText(rules, "Each match takes one of the day's challenges"));
  ASSERT_TRUE(Tap(rules->Find("CloseBtn")));
  engine::Engine::RunFrame();
  EXPECT_EQ(page(), nullptr) << "the rules stay after their close button";
  // The UI system keeps its own record of open pages, and a stale entry there could keep the page
  // from opening again.
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened(QVPvpExplain::kUIName));

  // The page opens again, but not while the lobby searches.
  ASSERT_TRUE(Tap(Button(wnd, "Button_Plane/Button_info")));
  ASSERT_TRUE(FramesUntil([&] { return page() != nullptr; }));
  // The page is closed before the search starts, so that finding none afterwards means that the
  // tap opened nothing.
  ASSERT_TRUE(Tap(page()->gameObject()->Find("CloseBtn")));
  engine::Engine::RunFrame();
  ASSERT_TRUE(StartMatching(wnd));
  // The button can still be tapped during a search; its handler returns early while m_isInMatching
  // is set.
  ASSERT_TRUE(Tap(Button(wnd, "Button_Plane/Button_info")));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(page(), nullptr) << "the rules open over a search";
}

// Follows one complete match from the queue to the opened battle. The first half compares boards
// and banners with the seats, the second half measures the presentation from the moment the teams
// arrived.
TEST_F(RoyalLobbyTest, FourPlayersFillTheBoardsBySeatAndTheBattleOpensAfterTheIllustration) {
  LogInRoyal(3, Three());
  QVUIRoyalPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  // The seats differ from the queue order on purpose. Boards follow the order of the teams and
  // colours follow the seat, so mixing up the two would fail.
  testkit::DevRoyalSetSeats(dev, {2, 1, 4, 3});
  for (const char* seat : kSeats) testkit::DevRoyalQueue(dev, seat);
  // The address of this variable is also the key under which both listeners are registered and
  // later removed.
  std::optional<QVInstanceItemInfo> launched;
  double teamsAt = -1, launchedAt = -1;
  events::Messenger::AddListener<protocol::PVPGetBattleSC>(QVMacro::E_REAL_PVP_TEAMS_INFO_10011, &launched,
                                                           [&](const protocol::PVPGetBattleSC&) {
                                                             teamsAt = engine::Time::timeAsDouble();
                                                           });
  // The battle's data is copied at the moment the scene is told to open, together with the time,
  // so later changes do not affect the checks.
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched, [&] {
    launched = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo;
    launchedAt = engine::Time::timeAsDouble();
  });

  // The queue was waiting for the fourth: the match comes with the reply.
  ASSERT_TRUE(TapStart(wnd));
  ASSERT_TRUE(Replied(1902));
  // The three waiting opponents and the player make one match, not several.
  EXPECT_EQ(testkit::DevRoyalMatchCount(dev), 1u);
  ASSERT_TRUE(FramesUntil([&] { return wnd->IsMatched(); }));
  EXPECT_EQ(Text(wnd->m_MatchTips), "Matched");
  EXPECT_FALSE(Shown(wnd->m_MatchingPlane));
  EXPECT_FALSE(Shown(wnd->m_MatchingEffectObj));
  EXPECT_TRUE(Shown(wnd->m_StartFightEffectObj));

  // Teams in queue order (the player came last) with seats 2, 1, 4, 3.
  struct Board {
    const char* bg;
    const char* down;
    const char* banner;
    std::string name;
  };
  // Pictures do not simply take the seat's number: seat 1 has "match4" and seat 4 has "match5",
  // while seats 2 and 3 have their own number.
  const Board boards[] = {{"match2", "match_down_2", "Blue", kSeatNames[0]},
                          {"match4", "match_down_4", "Red", kSeatNames[1]},
                          {"match5", "match_down_5", "Yellow", kSeatNames[2]},
                          {"match3", "match_down_3", "Green", "Quenra"}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QVUIRoyalMatch& board = *wnd->m_allPlayer[i];
    EXPECT_EQ(board.m_bg_0->spriteName(), boards[i].bg);
    EXPECT_EQ(board.m_bg_1->spriteName(), boards[i].down);
    EXPECT_EQ(Text(board.m_playerName), uikit::EscapeMarkup(boards[i].name));
    EXPECT_EQ(board.F_GetUpTeamTotal(), 3);
    // The teams stop the searching text on the boards as well as the clock.
    EXPECT_FALSE(Shown(board.m_matchTipsLabel->gameObject()));
    engine::GameObject* set = wnd->m_illustrationRoot->Find(std::string(boards[i].banner) + "Team/NameSet");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Text(set->Find("NameLabel")->GetComponent<uikit::UILabel>()), uikit::EscapeMarkup(boards[i].name));
  }
  // If escaping left this name unchanged, the comparisons above would pass even for a raw name.
  ASSERT_NE(uikit::EscapeMarkup(kSeatNames[0]), kSeatNames[0]);
  EXPECT_EQ(Sprite(wnd->m_illustrationRoot->Find("RedTeam/NameSet/PortraitSprite")), "trainer_a");
  EXPECT_EQ(Text(wnd->m_allPlayer[1]->m_serverLabel), "1");
  // The player joined last, so the own team is on board 3 here, although it stood on board 0 in
  // the idle lobby.
  EXPECT_EQ(wnd->m_allPlayer[3]->m_vxPos[2]->GetChild(0)->name(), std::to_string(kCardC));

  // 3.3 s of the start-fight effect, 0.8 s of banners, 1.2 s of the effect.
  ASSERT_GE(teamsAt, 0);
  // Times count from the arrival of the teams and not from the call, so frames already spent above
  // do not shift the checks.
  auto runTo = [&](double afterTeams) {
    engine::Engine::RunUntil([&] { return engine::Time::timeAsDouble() >= teamsAt + afterTeams; }, 10);
  };
  // Samples just before and just after the 3.3 s mark, 0.1 s to either side, to catch the change
  // from the effect to the illustration.
  runTo(3.2);
  EXPECT_TRUE(Shown(wnd->m_StartFightEffectObj));
  EXPECT_FALSE(Shown(wnd->m_illustrationRoot));
  runTo(3.4);
  EXPECT_FALSE(Shown(wnd->m_StartFightEffectObj));
  ASSERT_TRUE(Shown(wnd->m_illustrationRoot));
  EXPECT_FALSE(Shown(wnd->m_preEnterBattleEff));
  EXPECT_TRUE(QVLockScreenWindow::m_self && QVLockScreenWindow::m_self->gameObject()->activeInHierarchy());
  // At 3.4 s the slide is about 0.1 s old, so the banner must have left -1280 and not yet be at 0.
  const float blueX = wnd->m_illustrationRoot->Find("BlueTeam")->transform().localPosition.x;
  EXPECT_LT(blueX, 0.0f);
  EXPECT_GT(blueX, -1280.0f) << "the banners slide in";
  // The banners have 0.8 s from 3.3 s on, so the effect is due at 4.1 s and this looks just after
  // it.
  runTo(4.2);
  EXPECT_TRUE(Shown(wnd->m_preEnterBattleEff));
  for (const auto& [colour, y] : {std::pair{"Blue", 270.0f}, {"Red", 90.0f}, {"Green", -90.0f}, {"Yellow", -270.0f}}) {
    const engine::Vector3 at = wnd->m_illustrationRoot->Find(std::string(colour) + "Team")->transform().localPosition;
    // Compared exactly, so a banner that stops short of its target or passes it fails.
    EXPECT_EQ(at.x, 0.0f) << colour;
    EXPECT_EQ(at.y, y) << colour;
  }
  EXPECT_FALSE(launched.has_value());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return launched.has_value(); }, 3));
  // Each wait ends on a frame: at most a few frames late, never early.
  EXPECT_GE(launchedAt - teamsAt, 5.3 - 1e-6);
  EXPECT_LT(launchedAt - teamsAt, 5.4);
  EXPECT_EQ(launched->m_type, QVInstanceType::E_PVP_ROYAL);
  EXPECT_TRUE(launched->m_IsSD);
  ASSERT_EQ(launched->m_allPlayerList.size(), 4u);
  // The server listed the player's team last, so this shows that the launch moves the own team to
  // the front.
  EXPECT_EQ(launched->m_allPlayerList[0].players.at(0).playerId, dev.Account(kAccount)->playerId) << "own team first";
  EXPECT_EQ(launched->m_dmScores, std::vector<int32_t>(testkit::kDevRoyalPlaceScores.begin(), testkit::kDevRoyalPlaceScores.end()));
  // The match has used one of the three challenges on the server.
  EXPECT_EQ(dev.Account(kAccount)->royal.season.remainingChallengeTimes, 2);
  // The handlers hold references to locals of this test, so they must be gone before it returns.
  events::Messenger::RemoveListener<protocol::PVPGetBattleSC>(QVMacro::E_REAL_PVP_TEAMS_INFO_10011, &launched);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched);
}

// Checks a message larger than the lobby can show, then the loss of the connection while the
// start-fight effect is still playing.
TEST_F(RoyalLobbyTest, AnOversizedTeamsReplyIsCutAndALostConnectionStopsTheBattleFromOpening) {
  LogInRoyal(3, Three());
  QVUIRoyalPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(StartMatching(wnd));
  bool launched = false;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched, [&] { launched = true; });

  // Five teams, the first with four creatures: four boards of three places.
  protocol::PVPGetBattleSC battle;
  for (int32_t seat = 1; seat <= 5; ++seat) {
    protocol::PVPPlayer& p = battle.teams.emplace_back().players.emplace_back();
    p.name = "seat " + std::to_string(seat);
    p.battleIndex = seat;
    p.pvpLevel = 2;
    // Seat 1 gets four creatures and the others three, so the limits on places and on boards are
    // tested by the same message.
    for (int k = 0; k < (seat == 1 ? 4 : 3); ++k) p.defCards.push_back(battle_sim::TeamCard(94000 + 10 * seat + k, 1001, 20));
  }
  Deliver(10011, battle);
  ASSERT_TRUE(wnd->IsMatched());
  // Board 0 was sent four creatures and still counts three, since a board has three places.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(wnd->m_allPlayer[i]->F_GetUpTeamTotal(), 3) << i;
  // The last board holds the fourth team, so the fifth was dropped and did not replace another.
  EXPECT_EQ(Text(wnd->m_allPlayer[3]->m_playerName), "seat 4");
  EXPECT_EQ(wnd->m_allPlayer[0]->m_dan->mainTexture, "Texture/RealPvp/real_pvp_icon_2");

  // The battle connection goes during the presentation: no battle opens.
  {
    // The player confirms the notice as soon as it takes a tap, frame by
    // frame, while the presentation still runs.
    const engine::PumpHold quick;
    // One second in, the 3.3 s wait is still running, so this covers a launch cancelled before the
    // illustration begins.
    engine::Engine::RunFor(1);
    QVNetworkProtocol::MsgNode lost;
    lost.msgType = 444444;
    QVRoyalNetMgr::Instance()->Dispatch(lost);
    ASSERT_TRUE(ConfirmQuery());
  }
  // Runs past the 5.3 s at which the battle would have opened, so a timer left running would show
  // itself.
  engine::Engine::RunFor(6);
  EXPECT_FALSE(launched);
  EXPECT_FALSE(wnd->IsMatched());
  EXPECT_FALSE(Shown(wnd->m_StartFightEffectObj));
  EXPECT_FALSE(Shown(wnd->m_illustrationRoot));
  ExpectIdle(wnd);
  EXPECT_EQ(Text(wnd->m_allPlayer[0]->m_playerName), "Quenra") << "board 0 shows the player again";
  // The opponents' teams are cleared from the boards as well, not just hidden.
  EXPECT_EQ(wnd->m_allPlayer[1]->F_GetUpTeamTotal(), 0);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched);
}

// The server answers the start with a penalty time in place of a match. The lobby must return to
// idle while the tip counts on its own.
TEST_F(RoyalLobbyTest, AnEscapePenaltyEndsMatchingAndCountsDownFromTheTimeLessOne) {
  LogInRoyal(3, Three());
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.royal.escapePenalty = 5; });
  QVUIRoyalPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(TapStart(wnd));
  // The answer to this tap is the penalty message, and the next line shows that the account was
  // not queued.
  ASSERT_TRUE(Replied(251048));
  EXPECT_FALSE(dev.Account(kAccount)->royal.queued);
  QVUIRoyalTips* tip = engine::FindObjectOfType<QVUIRoyalTips>();
  ASSERT_NE(tip, nullptr);
  engine::GameObject* tipGo = tip->gameObject();
  // The penalty is 5, so 4 is the first number to be seen.
  ASSERT_TRUE(FramesUntil([&] { return Text(tip->m_Content) == "wait 4"; })) << "the time less one comes first";
  EXPECT_EQ(Text(tip->m_TipsTitle), "Tip");
  double last = engine::Time::timeAsDouble();
  for (const char* next : {"wait 3", "wait 2", "wait 1", "wait 0"}) {
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Text(tip->m_Content) == next; }, 2)) << next;
    // Measured from one change to the next, so a small delay in one step does not add up over the
    // countdown.
    EXPECT_NEAR(engine::Time::timeAsDouble() - last, 1.0, 0.05) << next;
    last = engine::Time::timeAsDouble();
  }
  // Three more seconds would take an unchecked count to -3; it has to stay at 0.
  engine::Engine::RunFor(3);
  EXPECT_EQ(Text(tip->m_Content), "wait 0");
  // The tip is still open here, so the lobby is shown to be idle without waiting for the player to
  // confirm it.
  ExpectIdle(wnd);
  ASSERT_TRUE(Tap(tipGo->Find("TwoButtonPanel/ConfirmButton")));
  engine::Engine::RunFrame();
  // The confirm button removes the tip object itself, so none is left to be found.
  EXPECT_EQ(engine::FindObjectOfType<QVUIRoyalTips>(), nullptr);
}

}  // namespace
}  // namespace pvp_test
