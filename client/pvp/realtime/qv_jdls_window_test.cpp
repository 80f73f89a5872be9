// The league window against the dev server, driven by touches: the reward
// tiers and failure marks of the league info, the reward list's drops, the
// team slots, the join's crystal checks and fee, the matching clock and its
// cancel, the claim that moves the panel on, league matches launched with
// the room flag set and counted for the run until it is over.

#include "client/pvp/realtime/qv_jdls_window.h"

#include <algorithm>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/config/qv_config_load.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/core/qv_macro.h"
#include "client/protocol/codec.h"
#include "client/startup/pvp_window_test_support.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/dev_pvp.h"
#include "testkit/dev_server_options.h"

namespace pvp_test {
namespace {

using JS = JdlsState;
// Used as the price in the last league row, so it is what the window charges in these tests; the
// row before it has 10 to show which one wins.
constexpr int32_t kPrice = 50;
constexpr const char* kAccountThird = "tavik";
constexpr int32_t kSevenDrop = 959901;  // a drop of this test alone
// Seven entries because a line holds five icons: the last two have to land on a second line.
constexpr int32_t kSevenItems[7] = {40001, 40002, 20001, 20002, 14003, 80001, 100000001};

// Builds on the shared PvP fixture and adds league tables, texts and helpers. Each test opens the
// window through Open, sets the server's side by editing the dev account, and reads the result
// from the window's public fields.
class JdlsWindowTest : public PvpWindowTest {
 protected:
  void SetUp() override {
    QVUISystem::Instance()->ResetForTests();
    PvpWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ClockAt(19, 30);  // in the league's hours on the server
    NamedWindowsUnderTheStack();
    // Copying the tables copies only the pointer to the property info, so that object is copied
    // too. Clearing its lists in place would also change the tables other holders still use.
    auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
    auto property = std::make_shared<LocalDataProto::QVPropertyInfo>(*tables->m_QVPropertyInfo);
    property->m_BattleLeagueDataList.clear();
    property->m_BattleLeagueRewardDataList.clear();
    // Every row is read; the last one's values stay.
    for (int32_t price : {10, kPrice}) {
      auto& row = property->m_BattleLeagueDataList.emplace_back();
      row.m_dayBuyTime = 3;
      row.m_emptionPropNumber = price;
      row.m_leagueTimeInDay = "evenings";
    }
    // Reward rows: a drop of seven entries, one of three, one the table lacks.
    for (auto [wins, drop] : {std::pair{3, kSevenDrop}, {10, 7001}, {12, 999999}}) {
      auto& row = property->m_BattleLeagueRewardDataList.emplace_back();
      row.m_winsNumber = wins;
      row.m_winsReward = drop;
    }
    tables->m_QVPropertyInfo = property;
    QVUIConfigTables::SetCurrent(tables);
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>(*QVConfigTables::Instance().items);
    // The reference points into m_dropList, so no other drop may be added to that list until this
    // one is filled.
    auto& seven = items->m_dropList.emplace_back();
    seven.m_dropId = kSevenDrop;
    for (int k = 0; k < 7; ++k) {
      auto& e = seven.m_dropInfoList.emplace_back();
      e.m_itemId = kSevenItems[k];
      e.m_amount = k + 1;
    }
    QVConfigTables::Instance().items = items;
    // Short texts with bare placeholders let the tests compare whole labels: a limit of 3 with one
    // join used reads "joins 2/3".
    uikit::Localization::Dictionary d = {{"ACTIVITY_TITLE_661", "joins {0}/{1}"}, {"ACTIVITY_TITLE_667", "searching "},
                                         {"ACTIVITY_TITLE_672", "Set a league team first"},
                                         {"ACTIVITY_TITLE_671", "{0} wins"}};
    uikit::Localization::Set("test", d);
  }
  void TearDown() override {
    PvpWindowTest::TearDown();
    QVUISystem::Instance()->ResetForTests();
  }

  // Logs in with the league run as `league` leaves it and opens the window.
  QVJdlsWindowRun* Open(const std::function<void(protocol::PvpleagueInfo&)>& league, const std::string& team) {
    // The run is written to the account at login, before the window exists, so the window's very
    // first 2701 request already returns it.
    LogIn([&](testkit::DevAccount& acc) { league(acc.pvp.league); });
    if (HasFatalFailure()) return nullptr;
    // Has to come before ShowUI, because Start reads the formation when it builds the team slots.
    QVUIDataMgr::Instance()->SetFormationFightLeague(team);
    QVUISystem::Instance()->ShowUI(QVJdlsWindowRun::kUIName);
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    engine::GameObject* root = parent ? parent->FindChild(QVJdlsWindowRun::kUIName) : nullptr;
    QVJdlsWindowRun* wnd = root ? root->GetComponent<QVJdlsWindowRun>() : nullptr;
    // A window is handed back only once the first league info has been answered, so callers can
    // check the panel straight away. Null covers a window that did not load and an answer that did
    // not come.
    if (!wnd || !Replied(2701)) return nullptr;
    return wnd;
  }
  static std::string Team() { return std::to_string(kCardA) + ",0,0,0,0,0"; }
  static std::string Text(uikit::UILabel* label) { return label ? label->text() : "<none>"; }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // The stage panel on show (an m_obj index), -1 for none or several.
  static int Panel(const QVJdlsWindowRun* wnd) {
    // The first panel found stores its index; a second one turns the value into -2, which no later
    // panel can undo. Panels 3 and 5 together thus end as -1, the same as none.
    int on = -1;
    for (int i = 3; i <= 7; ++i)
      if (Shown(wnd->m_obj[i])) on = on == -1 ? i : -2;
    return on < 0 ? -1 : on;
  }
  // One league match as the player plays it: the other trainer waits, the
  // match press pairs them, the opponent is shown and the battle launched;
  // the battle hides the windows, ends with `result` for the player (1 won,
  // 2 lost) and shows them again, and the window asks for the league info.
  void PlayLeagueMatch(QVJdlsWindowRun* wnd, int32_t result) {
    bool launched = false;
    // The address of the local flag serves as the listener's owner, and the removal below passes
    // the same address.
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched, [&] { launched = true; });
    ASSERT_TRUE(testkit::DevPvpLeagueQueue(dev, kOther));
    ASSERT_TRUE(Tap(wnd->m_obj[9]));
    // Reaching this stage takes the whole chain: the 2705 reply, the match result, the channel
    // login and the teams message.
    ASSERT_TRUE(FramesUntil([&] { return wnd->m_jdlsState == JS::JDLS_VS; }));
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return launched; }, 5));
    events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched);
    EXPECT_FALSE(wnd->gameObject()->activeInHierarchy()) << "the battle hides the windows";
    // The other trainer waited first: the player has the second seat.
    testkit::DevPvpReportEnd(dev, 0, result == 1 ? 2 : 1);
    testkit::DevPvpReportEnd(dev, 1, result);
    // The battle scene closes and the windows come back.
    events::Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_VISABLE, true);
    // This 2701 is sent by OnEnable because m_bGameOver was set at the launch; nothing in the
    // helper asks for it.
    ASSERT_TRUE(Replied(2701));
  }
  void LeagueInfo(const protocol::PvpleagueInfo& run) {
    // The account is changed first and the info requested after, so the window learns the new run
    // as it would in play, through OnJdlsMageResp.
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.pvp.league = run; });
    HttpMgr::HttpCmdRequest(2701, protocol::GetPvpleagueInfoCS{});
    ASSERT_TRUE(Replied(2701));
  }
};

// Feeds the window one league info after another and checks that each picks the right panel, wins
// text, badge and marks, on both sides of every tier limit.
TEST_F(JdlsWindowTest, LeagueInfoPicksThePanelTierAndFailureMarks) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo& run) { run.buyTimes = 1; }, Team());
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(Panel(wnd), 3);
  EXPECT_EQ(Text(wnd->m_label[1]), "joins 2/3");
  // The rows cost 10 and 50; the label shows 50 because the later row overwrites the earlier one.
  EXPECT_EQ(Text(wnd->m_label[0]), std::to_string(kPrice));
  EXPECT_EQ(Text(wnd->m_label[8]), "evenings");

  struct Case {
    int32_t state, wins, fails;
    int panel;
    const char* winsText;
    const char* badge;  // the wins panel's
    int mark;           // the reward panel's
    int failMarks;
  };
  // The win counts sit at the limits: 3 and 4, 7 and 8, 9 and 10. Seven failures must light three
  // marks, not seven. The state 0 case comes last so that the join panel is up for the unknown
  // state tested after the loop.
  const Case cases[] = {
      {1, 5, 2, 4, "5", "Jdls_reward_02", 0, 2}, {1, 0, 0, 4, "0", "Jdls_reward_01", 0, 0},
      {1, 9, 3, 4, "9", "Jdls_reward_03", 0, 3}, {1, 2, 7, 4, "2", "Jdls_reward_01", 0, 3},
      {1, 3, 1, 4, "3", "Jdls_reward_01", 0, 1}, {1, 4, 0, 4, "4", "Jdls_reward_02", 0, 0},
      {1, 7, 0, 4, "7", "Jdls_reward_02", 0, 0}, {1, 8, 0, 4, "8", "Jdls_reward_03", 0, 0},
      {1, 10, 0, 4, "A", "Jdls_reward_03", 0, 0}, {2, 0, 0, 5, "0", nullptr, 17, 0},
      {2, 3, 0, 5, "3", nullptr, 17, 0},         {2, 4, 0, 5, "4", nullptr, 18, 0},
      {2, 7, 0, 5, "7", nullptr, 18, 0},         {2, 8, 0, 5, "8", nullptr, 19, 0},
      {2, 9, 0, 5, "9", nullptr, 19, 0},         {2, 10, 0, 5, "A", nullptr, 19, 0},
      {0, 0, 0, 3, nullptr, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " wins " << c.wins << " fails " << c.fails);
    protocol::PvpleagueInfo run;
    run.state = c.state;
    run.wins = c.wins;
    run.curfailtures = c.fails;
    LeagueInfo(run);
    EXPECT_EQ(Panel(wnd), c.panel);
    const std::vector<std::string> shown = uikit::VisibleTexts(wnd->gameObject());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "League hours"), 1) << "the league's hours, once";
    if (c.panel == 4) {
      EXPECT_EQ(std::count(shown.begin(), shown.end(), "Loss"), c.failMarks) << "a mark the player sees per loss";
      EXPECT_EQ(Text(wnd->m_label[2]), c.winsText);
      EXPECT_EQ(wnd->m_sprite->spriteName(), c.badge);
      // Also checks that marks go out again: the case with 3 failures is followed by others that
      // need fewer.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(wnd->m_obj[12 + i]), i < c.failMarks) << "mark " << i;
    }
    if (c.panel == 5) {
      EXPECT_EQ(Text(wnd->m_label[3]), c.winsText);
      for (int m = 17; m <= 19; ++m) EXPECT_EQ(Shown(wnd->m_obj[m]), m == c.mark) << "mark " << m;
    }
  }
  // A state the window does not know leaves the stage as it was.
  protocol::PvpleagueInfo odd;
  // No branch of OnJdlsMageResp handles 7, so the join stage left by the last case has to survive.
  odd.state = 7;
  LeagueInfo(odd);
  EXPECT_EQ(Panel(wnd), 3);
}

// The list is built when the window starts and merely shown by the button, so the rows, icons and
// amounts are read after a single tap.
TEST_F(JdlsWindowTest, TheRewardListShowsEveryTierWithItsDropFiveIconsToALine) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo&) {}, Team());
  ASSERT_NE(wnd, nullptr);
  EXPECT_FALSE(Shown(wnd->m_obj[21]));
  ASSERT_TRUE(Tap(wnd->m_obj[1]));
  ASSERT_TRUE(Shown(wnd->m_obj[21]));
  ASSERT_NE(wnd->m_rewardTable, nullptr);
  EXPECT_EQ(wnd->m_rewardTable->GetComponent<uikit::UIPanel>()->depth, 151);
  engine::GameObject* table = wnd->m_rewardTable->FindChild("Table");
  ASSERT_NE(table, nullptr);
  // The row for 12 wins counts too: its drop does not exist, yet the row is created before the
  // drop is looked up.
  ASSERT_EQ(table->childCount(), 3u) << "one row per reward tier, in table order";

  struct Row {
    const char* tip;
    std::vector<int32_t> items;
  };
  const Row rows[] = {{"3 wins", {std::begin(kSevenItems), std::end(kSevenItems)}},
                      {"10 wins", {40001, 20001, 100000001}},
                      {"12 wins", {}}};  // a drop the table lacks: no icons
  for (size_t r = 0; r < std::size(rows); ++r) {
    SCOPED_TRACE(testing::Message() << "row " << r);
    engine::GameObject* row = table->GetChild(r);
    EXPECT_EQ(Text(row->Find("Tip")->GetComponent<uikit::UILabel>()), rows[r].tip);
    engine::GameObject* pets = row->Find("PetPos");
    ASSERT_EQ(pets->childCount(), rows[r].items.size());
    for (size_t k = 0; k < rows[r].items.size(); ++k) {
      engine::GameObject* icon = pets->GetChild(k);
      // Computed here apart from the window's own constants: icon 4 is at (320, 0), icon 5 starts
      // the second line at (0, -80), icon 6 is at (80, -80).
      const engine::Vector3 at{80.0f * static_cast<float>(k % 5), -80.0f * static_cast<float>(k / 5), 0};
      EXPECT_EQ(icon->transform().localPosition, at) << "icon " << k;
      EXPECT_EQ(icon->transform().localScale, (engine::Vector3{0.8f, 0.8f, 1}));
      auto* slot = icon->GetComponent<QVRegnRun>();
      ASSERT_TRUE(slot && slot->m_itemData && slot->m_itemData->m_pbItem);
      EXPECT_EQ(slot->m_itemData->m_pbItem->itemId, rows[r].items[k]);
    }
  }
  // The seven-entry drop's amounts, 1 to 7, under each icon.
  engine::GameObject* sevens = table->GetChild(0)->Find("PetPos");
  for (size_t k = 0; k < 7; ++k)
    EXPECT_EQ(Text(sevens->GetChild(k)->Find("UIItemIconSet(Clone)/AmountLabel")->GetComponent<uikit::UILabel>()),
              std::to_string(k + 1));
  ASSERT_TRUE(Tap(wnd->m_obj[22]));
  EXPECT_FALSE(Shown(wnd->m_obj[21]));
}

// Changes the league team several times in the open window and checks that the slots follow: keyed
// by team place, yet drawn side by side without gaps.
TEST_F(JdlsWindowTest, TheTeamSlotsShowTheLeagueTeamsOwnCreaturesInPlaceOrder) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo&) {}, Team());
  ASSERT_NE(wnd, nullptr);
  const std::string a = std::to_string(kCardA), b = std::to_string(kCardB);
  struct Case {
    std::string team;
    std::vector<std::pair<int32_t, int64_t>> slots;  // team place, creature, left to right
  };
  // In the third team, 777 and "x" give no slot but still use up places 0 and 1, so the creatures
  // are stored under 2 and 5 and stand at x = 0 and x = 75.
  const Case cases[] = {
      {a + ",0,0,0,0,0", {{0, kCardA}}},
      {"0," + b + ",0,0," + a + ",0", {{1, kCardB}, {4, kCardA}}},
      // A creature the trainer does not own and a place that is no id are skipped.
      {"777,x," + a + ",0,0," + b, {{2, kCardA}, {5, kCardB}}},
      {"0,0,0,0,0,0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.team);
    QVUIDataMgr::Instance()->SetFormationFightLeague(c.team);
    // The window disregards the text it is sent and reads the formation from QVUIDataMgr, so the
    // formation must be set before this broadcast.
    events::Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_FIGHRLEGUEFORMATION, "ignored");
    EXPECT_EQ(wnd->m_teamNum, !c.slots.empty());
    ASSERT_EQ(wnd->m_teamObj.size(), c.slots.size());
    // No frame runs between the broadcast and this check, so it holds only because the old slots
    // are destroyed at once.
    EXPECT_EQ(wnd->m_transform[2]->childCount(), c.slots.size()) << "the old slots are gone";
    for (size_t n = 0; n < c.slots.size(); ++n) {
      const auto [place, serial] = c.slots[n];
      engine::GameObject* slot = wnd->m_teamObj.at(place);
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->parent(), wnd->m_transform[2]);
      EXPECT_EQ(slot->transform().localPosition, (engine::Vector3{75.0f * static_cast<float>(n), 0, 0}));
      EXPECT_EQ(slot->transform().localScale, (engine::Vector3{0.65f, 0.65f, 1}));
      auto* cs = slot->GetComponent<QVUICharacterBaseSlot>();
      ASSERT_TRUE(cs && cs->GetCardInfo());
      EXPECT_EQ(cs->GetCardInfo()->id, serial);
      auto* box = slot->GetComponent<uikit::BoxCollider>();
      EXPECT_TRUE(!box || !box->enabled()) << "the slots take no touches";
    }
  }
}

// Follows one entry from the crystal check through the join to the search, its clock and the
// cancel.
TEST_F(JdlsWindowTest, JoinChecksCrystalsThenMatchingRunsTheClockUntilCancelled) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo&) {}, Team());
  ASSERT_NE(wnd, nullptr);
  ASSERT_EQ(Panel(wnd), 3);
  // Changes the client's count alone. At 49 against a price of 50 the window has to stop by
  // itself, which the missing 2704 request proves.
  QVPlayer::sharedInstance()->SetCrystal(kPrice - 1);
  ASSERT_TRUE(Tap(wnd->m_obj[8]));
  engine::Engine::RunFrame();
  EXPECT_EQ(Requests(2704), 0);
  EXPECT_FALSE(QueryText().empty()) << "the recharge offer";
  QVQueryWindow::m_self->gameObject()->SetActive(false);

  // Exactly the price must be enough.
  QVPlayer::sharedInstance()->SetCrystal(kPrice);
  ASSERT_TRUE(Tap(wnd->m_obj[8]));
  ASSERT_TRUE(Replied(2704));
  EXPECT_EQ(Panel(wnd), 4);
  EXPECT_EQ(dev.Account(kAccount)->pvp.league.state, 1);

  ASSERT_TRUE(Tap(wnd->m_obj[9]));
  ASSERT_TRUE(Replied(2705));
  EXPECT_EQ(Panel(wnd), 6);
  EXPECT_TRUE(dev.Account(kAccount)->pvp.queued);
  EXPECT_EQ(Text(wnd->m_label[6]), "searching 00:00");
  // The team cannot change while matching.
  uikit::TouchDriver::Press(wnd->m_obj[20]);
  EXPECT_EQ(wnd->m_jdlsState, JS::JDLS_RECORD);
  struct Step {
    int32_t at;
    const char* shown;
  };
  // 59 to 60 is the step from seconds into minutes, and 6000 shows that the minutes grow past two
  // digits.
  for (const Step s : {Step{59, "searching 00:59"}, Step{60, "searching 01:00"}, Step{6000, "searching 100:00"}}) {
    // The clock needs 5940 engine seconds to get from 60 to 6000, so the limit of 7000 leaves
    // room.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return wnd->m_recordTime >= s.at; }, 7000));
    EXPECT_EQ(wnd->m_recordTime, s.at);
    // The text can be compared right after the count is reached, since the routine raises the
    // count and rewrites the label before it waits again.
    EXPECT_EQ(Text(wnd->m_label[6]), s.shown);
  }
  ASSERT_TRUE(Tap(wnd->m_obj[11]));
  ASSERT_TRUE(Replied(1903));
  EXPECT_EQ(Panel(wnd), 4);
  EXPECT_FALSE(dev.Account(kAccount)->pvp.queued);
  const int32_t stopped = wnd->m_recordTime;
  engine::Engine::RunFor(3);
  EXPECT_EQ(wnd->m_recordTime, stopped) << "the clock stops with the panel";
}

// Here the server decides: the window's own crystal check is made to pass so that each join
// request is really sent, twice to be refused and once to be accepted.
TEST_F(JdlsWindowTest, AJoinPaysTheLeaguesCrystalsAndTheServerRefusesWhatItCannotAllow) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo&) {}, Team());
  ASSERT_NE(wnd, nullptr);
  struct Case {
    int32_t crystals;  // the server's; the player's own count passes the window's check
    int32_t buyTimes;
    const char* refusal;  // nullptr: joined
  };
  const Case cases[] = {
      {kPrice - 1, 0, "Not enough crystals."},
      {120, 3, "No league joins left today."},
      {120, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "crystals " << c.crystals << " joins " << c.buyTimes);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.game.crystal = c.crystals; });
    protocol::PvpleagueInfo run;
    run.buyTimes = c.buyTimes;
    LeagueInfo(run);
    // In the first case the server holds 49 while the client is told 50; with 49 on both sides the
    // window would offer a recharge and send nothing.
    QVPlayer::sharedInstance()->SetCrystal(c.crystals < kPrice ? kPrice : c.crystals);
    // Requests add up over the cases, so each case compares with the count taken just before its
    // own tap.
    const int joins = Requests(2704);
    ASSERT_TRUE(Tap(wnd->m_obj[8]));
    ASSERT_TRUE(Replied(2704));
    EXPECT_EQ(Requests(2704), joins + 1);
    const testkit::DevAccount acc = *dev.Account(kAccount);
    if (c.refusal) {
      EXPECT_EQ(Popup(), c.refusal);
      EXPECT_EQ(Panel(wnd), 3);
      EXPECT_EQ(acc.game.crystal, c.crystals) << "a refused join costs nothing";
      EXPECT_EQ(acc.pvp.league.buyTimes, c.buyTimes);
    } else {
      EXPECT_EQ(Panel(wnd), 4);
      EXPECT_EQ(acc.pvp.league.state, 1);
      EXPECT_EQ(acc.pvp.league.buyTimes, c.buyTimes + 1);
      // 120 - 50 leaves 70 on the account, and the client must show the same 70 without setting it
      // itself.
      EXPECT_EQ(acc.game.crystal, c.crystals - kPrice);
      EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), c.crystals - kPrice) << "the server's change reaches the player";
    }
  }
}

// Plays a win and then a loss through real matches, and checks the run, the reward panel and the
// claim at the end.
TEST_F(JdlsWindowTest, LeagueBattlesAreCountedUntilTheRunIsOverThenTheClaimWorks) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo& run) { run.state = 1; }, Team());
  ASSERT_NE(wnd, nullptr);
  // With a limit of one failure, the first loss closes the run and two battles are enough for the
  // whole path.
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.pvp.leagueMostLoss = 1; });
  // The other trainer needs a running league entry as well to be queued.
  dev.EditAccount(kOther, [](testkit::DevAccount& acc) { acc.pvp.league.state = 1; });
  // A win keeps the run going; the first failure ends it.
  struct Step {
    int32_t result;
    int panel;
    int winsLabel;
  };
  // After the win the count is read from the wins panel (label 2). After the loss the reward panel
  // is up, so the same "1" is read from label 3.
  for (const Step st : {Step{1, 4, 2}, Step{2, 5, 3}}) {
    SCOPED_TRACE(testing::Message() << "result " << st.result);
    PlayLeagueMatch(wnd, st.result);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Panel(wnd), st.panel);
    EXPECT_EQ(Text(wnd->m_label[st.winsLabel]), "1");
  }
  // One win lies in the lowest tier, whose mark is 17.
  EXPECT_TRUE(Shown(wnd->m_obj[17]));
  const testkit::DevAccount me = *dev.Account(kAccount);
  ASSERT_EQ(me.pvp.results.size(), 2u);
  EXPECT_EQ(me.pvp.results.back().battleType, 3);
  EXPECT_EQ(me.pvp.results.back().score, me.pvp.season.score) << "league battles leave the season alone";
  // The other trainer lost the first battle and won the second, hence one win.
  EXPECT_EQ(dev.Account(kOther)->pvp.league.wins, 1) << "the other side counts the opposite";
  ASSERT_TRUE(Tap(wnd->m_obj[10]));
  ASSERT_TRUE(Replied(2703));
  // The claim's reply triggers another 2701 request, so the test waits for the panel to change and
  // for no request to be left open.
  ASSERT_TRUE(FramesUntil([&] { return Panel(wnd) == 3 && HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(dev.Account(kAccount)->pvp.leagueClaims, 1);
}

// The dev league's rules between two trainers without windows: a run is
// over at either limit, and a battle counts once however often its end is
// reported.
TEST_F(JdlsWindowTest, ADevLeagueRunIsOverAtEitherLimitAndEachBattleCountsOnce) {
  struct Case {
    int32_t mostWins, mostLoss;
    std::vector<int32_t> results;  // the first trainer's, 1 won, 2 lost
    int32_t state, wins, fails;
  };
  // The first run ends by wins: 1, 2, 1 makes two wins at a limit of two. The second ends by three
  // failures. The third reaches neither limit and goes on, and the fourth ends after one battle.
  const Case cases[] = {
      {2, 3, {1, 2, 1}, 2, 2, 1},
      {10, 3, {2, 2, 2}, 2, 0, 3},
      {10, 3, {1, 2}, 1, 1, 1},
      {1, 3, {1}, 2, 1, 0},
  };
  const char* first = kOther;
  const char* second = kAccountThird;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "limits " << c.mostWins << "/" << c.mostLoss << ", " << c.results.size()
                                    << " battles");
    // Both trainers start each case with a fresh running entry and the same limits, so nothing
    // carries over from the case before.
    for (const char* who : {first, second})
      dev.EditAccount(who, [&](testkit::DevAccount& acc) {
        acc.pvp.league = protocol::PvpleagueInfo{};
        acc.pvp.league.state = 1;
        acc.pvp.leagueMostWins = c.mostWins;
        acc.pvp.leagueMostLoss = c.mostLoss;
      });
    for (int32_t r : c.results) {
      ASSERT_TRUE(testkit::DevPvpLeagueQueue(dev, first));
      ASSERT_TRUE(testkit::DevPvpLeagueQueue(dev, second));
      testkit::DevPvpReportEnd(dev, 0, r);
      testkit::DevPvpReportEnd(dev, 1, r == 1 ? 2 : 1);
      // If repeats counted, the third case would end with 2 wins and 2 failures instead of 1 and
      // 1.
      testkit::DevPvpReportEnd(dev, 0, r);  // a repeated end report
    }
    // The left side is tested first, so a run still going is not queued here; doing so would leave
    // the trainer waiting in the queue when the next case starts.
    EXPECT_FALSE(c.state == 2 && testkit::DevPvpLeagueQueue(dev, first)) << "a run over is not matched";
    const protocol::PvpleagueInfo run = dev.Account(first)->pvp.league;
    EXPECT_EQ(run.state, c.state);
    EXPECT_EQ(run.wins, c.wins);
    EXPECT_EQ(run.curfailtures, c.fails);
    EXPECT_EQ(dev.Account(second)->pvp.league.wins, c.fails) << "the other side counts the opposite";
  }
}

// The match button has two ways to fail: the window refuses an empty team without asking the
// server, and the server may refuse a good one.
TEST_F(JdlsWindowTest, AnEmptyTeamCannotMatchAndARefusalChangesNothing) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo& run) { run.state = 1; }, "0,0,0,0,0,0");
  ASSERT_NE(wnd, nullptr);
  EXPECT_FALSE(wnd->m_teamNum);
  EXPECT_EQ(wnd->m_transform[2]->childCount(), 0u);
  ASSERT_TRUE(Tap(wnd->m_obj[9]));
  EXPECT_EQ(Popup(), "Set a league team first");
  EXPECT_EQ(Requests(2705), 0);

  QVUIDataMgr::Instance()->SetFormationFightLeague(Team());
  events::Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_FIGHRLEGUEFORMATION, "ignored");
  EXPECT_TRUE(wnd->m_teamNum);
  EXPECT_EQ(wnd->m_transform[2]->childCount(), 1u);
  // The stage moves to the search only on an accepted reply, so after this refusal the wins panel,
  // 4, must still be up.
  dev.RefuseNext(2705, "The league is resting.");
  ASSERT_TRUE(Tap(wnd->m_obj[9]));
  ASSERT_TRUE(Replied(2705));
  EXPECT_EQ(Popup(), "The league is resting.");
  EXPECT_EQ(Panel(wnd), 4);
}

// The league's close ends a run still going: the window shows the reward
// panel by the wins it reached, and the claim is taken.
TEST_F(JdlsWindowTest, TheLeaguesCloseEndsARunStillGoing) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo&) {}, Team());
  ASSERT_NE(wnd, nullptr);
  // The dev clock takes minutes of the day: this is 21:50, and the later 22:10 is past the
  // league's close.
  testkit::MoveDevClockTo(dev, 21 * 60 + 50);
  protocol::PvpleagueInfo run;
  run.state = 1;
  run.wins = 5;
  run.curfailtures = 1;
  LeagueInfo(run);
  ASSERT_EQ(Panel(wnd), 4) << "in the league's hours the run goes on";
  testkit::MoveDevClockTo(dev, 22 * 60 + 10);
  // Asked directly and not through LeagueInfo, which would write the run into the account again;
  // the change of panel has to come from the server alone.
  HttpMgr::HttpCmdRequest(2701, protocol::GetPvpleagueInfoCS{});
  ASSERT_TRUE(Replied(2701));
  EXPECT_EQ(Panel(wnd), 5);
  EXPECT_EQ(Text(wnd->m_label[3]), "5");
  ASSERT_TRUE(Tap(wnd->m_obj[10]));
  ASSERT_TRUE(Replied(2703));
  EXPECT_EQ(dev.Account(kAccount)->pvp.leagueClaims, 1);
}

// Starts from a finished run with 8 wins and checks that the claim alone makes the window fetch
// the info and return to the join panel.
TEST_F(JdlsWindowTest, AClaimAsksForTheLeagueInfoAgain) {
  QVJdlsWindowRun* wnd = Open(
      [](protocol::PvpleagueInfo& run) {
        run.state = 2;
        run.wins = 8;
      },
      Team());
  ASSERT_NE(wnd, nullptr);
  ASSERT_EQ(Panel(wnd), 5);
  const int infos = Requests(2701);
  ASSERT_TRUE(Tap(wnd->m_obj[10]));
  ASSERT_TRUE(Replied(2703));
  ASSERT_TRUE(FramesUntil([&] { return Panel(wnd) == 3 && HttpMgr::m_self->PendingCount() == 0; }));
  // Exactly one more request: the claim's reply handler sends it and nothing else should.
  EXPECT_EQ(Requests(2701), infos + 1);
  EXPECT_EQ(dev.Account(kAccount)->pvp.leagueClaims, 1);
  EXPECT_EQ(Panel(wnd), 3) << "the claimed run gives way to the join panel";
}

// Watches one match closely: who is paired, what the opponent panel shows, how long it stays and
// what the battle is launched with.
TEST_F(JdlsWindowTest, ALeagueMatchShowsTheOpponentThenLaunchesARoomBattle) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo& run) { run.state = 1; }, Team());
  ASSERT_NE(wnd, nullptr);
  std::optional<QVInstanceItemInfo> launched;
  // The instance info is copied at the moment the battle scene opens, so the checks below see what
  // the launch itself was given.
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched,
                                   [&] { launched = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo; });
  // A ranked player waiting is no league opponent.
  testkit::DevPvpQueue(dev, kAccountThird, {});
  dev.EditAccount(kOther, [](testkit::DevAccount& acc) { acc.pvp.league.state = 1; });
  ASSERT_TRUE(testkit::DevPvpLeagueQueue(dev, kOther));
  ASSERT_TRUE(Tap(wnd->m_obj[9]));
  ASSERT_TRUE(Replied(1902));
  ASSERT_TRUE(FramesUntil([&] { return wnd->m_jdlsState == JS::JDLS_VS; }));
  EXPECT_EQ(Panel(wnd), 7);
  // The name holds a markup tag on purpose; the label must carry its escaped form.
  EXPECT_EQ(Text(wnd->m_label[5]), uikit::EscapeMarkup("Orrin [b]"));
  uikit::TouchDriver::Press(wnd->m_obj[20]);  // no team change with the opponent shown
  // The presentation lasts 4 seconds: after 3.5 nothing may have started, and within 2 more the
  // battle must.
  engine::Engine::RunFor(3.5);
  EXPECT_FALSE(launched.has_value());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return launched.has_value(); }, 2));
  EXPECT_TRUE(launched->m_isPrivatePvp);
  EXPECT_EQ(launched->m_type, QVInstanceType::E_REAL_PVP);
  // Set before the launch, so that the window asks for the league info when it is enabled again.
  EXPECT_TRUE(wnd->m_bGameOver);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched);
}

}  // namespace
}  // namespace pvp_test
