// The activity entry window against the dev server, driven by touches: its
// mode cards and lock marks, the VIP counts and free raids, the level gates
// of the modes and the go-to routes that use the window as a stepping stone.
#include <gtest/gtest.h>

#include "client/startup/activities_test_support.h"
#include "client/shop/qv_shop_mgr.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_ui_system_run.h"
#include "platform/events/messenger.h"
#include "testkit/fake_providers.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/activities/qv_send_task.h"
#include "client/pve/qv_animal_trial.h"
#include "client/pve/qv_defend_crystal_panel.h"

namespace {

using activities_test::ActivitiesTest;
using activities_test::HttpMgr;

// The entry window's pages and notices answered as the city's screens answer
// them; the other screens recorded.
struct EntryScreens : testkit::FakeScreens {
  // Passes the title and style on unchanged, so a page opened by a go-to meets the same level gate
  // in GoPveGame as a tap on a card. Instance is null while the activities area is not installed,
  // and the notice is then dropped.
  void OpenActivityPage(const std::string& title, int32_t openStyle) override {
    if (QVActivityMgr* entry = QVActivityMgr::Instance()) entry->GoPveGame(title, openStyle);
  }
  void CloseActivitySubPages() override {
    if (QVActivityMgr* entry = QVActivityMgr::Instance()) entry->CloseBzUi();
  }
};

class ActivityEntryTest : public ActivitiesTest {};

// Cards are named by position and carry their open style as the cell id. The two run together up
// to 9; then card "10" has id 11 and card "11" has id 12, because style 10, the royal battles, has
// no card on this tab.
TEST_F(ActivityEntryTest, TheCardsAreTheModesInOrderWithLockMarksByTheirTitlesLevel) {
  LogInAt(5);
  OpenEntryWindow();
  const std::vector<std::pair<std::string, std::string>> cards = {
      {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"},  {"6", "6"},
      {"7", "7"}, {"8", "8"}, {"9", "9"}, {"10", "11"}, {"11", "12"}};
  for (const auto& [name, id] : cards) {
    ASSERT_NE(Card(name), nullptr) << name;
    EXPECT_EQ(std::to_string(qvui::CellId(Card(name))), id) << name;
  }
  engine::GameObject* grid = Card("1")->parent();
  ASSERT_EQ(grid->children().size(), 12u) << "eleven modes and the placeholder";
  engine::GameObject* placeholder = grid->children().back();
  EXPECT_EQ(qvui::CellId(placeholder), 20);
  EXPECT_EQ(Text(placeholder, "Tip"), "More modes soon");
  EXPECT_FALSE(placeholder->Find("EnterButton")->activeSelf());
  EXPECT_EQ(Text(Card("2"), "TitleName"), "Four Kings");
  EXPECT_TRUE(Card("2")->Find("Bg/Bg")->GetComponent<uikit::UITexture>()->mainTexture.ends_with("/trial_pve_bg02"));

  // Gym battles open at 10: locked at 5; champion road has no row and keeps the template's mark.
  EXPECT_TRUE(Card("3")->Find("Lock")->activeSelf());
  EXPECT_TRUE(Card("4")->Find("Lock")->activeSelf());
  // A locked card still takes taps; the gate answers.
  ASSERT_TRUE(Tap(Card("1")));
  EXPECT_EQ(Popup(), "The hunting grounds open at level 20.");

  // The new level alone is not what moves the marks here: tapping the PvP tab and then the PvE tab
  // fills the page again. The cards are therefore looked up afresh through Card instead of being
  // kept from before. At exactly level 10 the gym's mark is off.
  QVPlayer::sharedInstance()->SetLv(10);
  ASSERT_TRUE(Tap(Window("QVActivity")->Find("Body/Button/PvpBtn")));
  ASSERT_TRUE(Tap(Window("QVActivity")->Find("Body/Button/PveBtn")));
  EXPECT_FALSE(Card("3")->Find("Lock")->activeSelf());
  EXPECT_TRUE(Card("4")->Find("Lock")->activeSelf());
}

TEST_F(ActivityEntryTest, FreeRaidsAreTheLeadingFreePriceRowsAndTheVipLevelGivesTheDailyCounts) {
  // The VIP level goes into the account before the login, so the counts below come from level 4:
  // id 5, four raid battles and one arena reset.
  LogInAt(12, [](testkit::DevAccount& acc) { acc.vipLv = 4; });
  OpenEntryWindow();
  QVActivityMgr* entry = Entry();
  EXPECT_EQ(entry->m_VipLv, 4);
  EXPECT_EQ(entry->m_VipId, 5);
  EXPECT_EQ(entry->m_DrogTimes, 4);
  EXPECT_EQ(entry->m_PvpTimes, 1);

  // A reference to the shared price list, so each case below rewrites the rows that InitData
  // reads.
  auto& prices = QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList;
  struct Case {
    std::vector<int> prices;
    int free;
  };
  // Only the free rows before the first priced one count. {0, 0, 10, 20} gives 2, {10, 0, 0} gives
  // 0 although two free rows follow, and {0, 0, 0} gives 3, as the count ends with the list.
  for (const Case& c : {Case{{0, 0, 10, 20}, 2}, Case{{10, 0, 0}, 0}, Case{{0, 0, 0}, 3}}) {
    prices.clear();
    for (size_t i = 0; i < c.prices.size(); ++i) {
      auto& row = prices.emplace_back();
      // Action times are numbered from 1, so the row at index 0 prices the first battle.
      row.m_actionTimes = static_cast<int>(i) + 1;
      row.m_eliteFourRaidPrice = c.prices[i];
    }
    entry->InitData();
    EXPECT_EQ(entry->m_DragonfreeTimes, c.free) << c.prices.size();
  }
}

TEST_F(ActivityEntryTest, AModeOpensOnlyFromTheLevelOfItsTitlesRow) {
  // One level short of the hunting grounds' 20, to test the edge of the gate; the same card opens
  // further down at exactly 20.
  LogInAt(19);
  OpenEntryWindow();
  ASSERT_TRUE(Tap(Card("1")));
  EXPECT_EQ(Popup(), "The hunting grounds open at level 20.");
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVHunt"));

  Entry()->GoPveGame("Crystal Mine", 11);
  EXPECT_EQ(Popup(), "Reach level 30 to enter Crystal Mine.");

  // Styles outside 1 to 12 neither gate nor open.
  for (int style : {0, 13}) {
    Entry()->GoPveGame("Hunting Grounds", style);
    Entry()->GoPveGame("no such mode", style);
  }
  // The text is still the Crystal Mine notice from before the loop, so none of the four calls put
  // up a notice of its own, neither for a known title nor for an unknown one.
  EXPECT_EQ(Popup(), "Reach level 30 to enter Crystal Mine.");
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVHunt"));

  QVPlayer::sharedInstance()->SetLv(20);
  ASSERT_TRUE(Tap(Card("1")));
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened("QVHunt"));
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened("QVActivity")) << "opened from its card, the window stays";
}

TEST_F(ActivityEntryTest, AGoToTheGymClosesTheSteppingStoneAndOneToFourKingsLeavesItUntilFourKingsCloses) {
  LogInAt(25);
  // Has to be alive before the first go-to, since it is what hands the page request to GoPveGame
  // and records the gym as a feature.
  EntryScreens screens;
  QVUIDataMgr* data = QVUIDataMgr::Instance();
  data->OpenUI(800300018);
  EXPECT_EQ(screens.features, std::vector<std::string>{"pvp: gym"});
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVActivity"));
  EXPECT_EQ(data->goActivityStyle(), 0);
  // Lets the requests of the first go-to finish, so that they don't run into the second one.
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));

  data->OpenUI(800300006);
  ASSERT_NE(Window("QVFourkings"), nullptr);
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened("QVActivity"));
  // The style stays at 1 while the entry window waits beneath Four Kings. It returns to 0 once the
  // stepping stone is closed, as the end of the test checks.
  EXPECT_EQ(data->goActivityStyle(), 1);
  ASSERT_TRUE(Replied(1241));
  ASSERT_TRUE(Tap(Window("QVFourkings")->FindChild("CloseButton")));
  // The closing is checked a frame later, when both the Four Kings window and the entry window
  // below it must be gone.
  engine::Engine::RunFrame();
  EXPECT_EQ(Window("QVFourkings"), nullptr);
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVActivity"));
  EXPECT_EQ(data->goActivityStyle(), 0);
}

TEST_F(ActivityEntryTest, TheDragonRaidMirrorTakesTheRepliesIdsOverTheEarlierOnes) {
  LogInAt(25, [](testkit::DevAccount& acc) { acc.activities.openKings = {1, 3}; });
  // The manager outlives the window, so this reference stays good for the whole test and sees each
  // reply as it is copied in.
  DragonDate1& raid = Entry()->m_DragonDate1;
  EXPECT_EQ(raid.openingIds, (std::array<int, 6>{10, 10, 10, 10, 10, 10})) << "no reply yet";
  OpenEntryWindow();
  // Changes the kings on the server, asks for the raid info again and waits for the reply. The
  // result must be asserted, or the checks after it could read the mirror before the reply is in.
  auto serverOpens = [this](std::vector<int32_t> kings) {
    dev.EditAccount(pve_test::kAccount, [&](testkit::DevAccount& acc) { acc.activities.openKings = kings; });
    Entry()->InitDateHttp();
    return Replied(1241);
  };
  EXPECT_EQ(raid.openingIds, (std::array<int, 6>{1, 3, 10, 10, 10, 10}));
  ASSERT_TRUE(serverOpens({2, 4}));
  EXPECT_EQ(raid.openingIds, (std::array<int, 6>{2, 4, 10, 10, 10, 10}));
  // Fills the third slot with 3. The shorter reply {2, 4} that follows writes slots 0 and 1 only,
  // so the mirror reads 2, 4, 3 and then the untouched tens.
  ASSERT_TRUE(serverOpens({1, 2, 3}));
  ASSERT_TRUE(serverOpens({2, 4}));
  EXPECT_EQ(raid.openingIds, (std::array<int, 6>{2, 4, 3, 10, 10, 10})) << "slots past the reply's ids keep theirs";

  // More than six ids: six are kept, the rest logged.
  ASSERT_TRUE(serverOpens({4, 3, 2, 1, 4, 3, 2}));
  // Seven ids were sent: the first six fill all the slots and the seventh, a 2, is dropped.
  // Repeated ids are kept as they come.
  EXPECT_EQ(raid.openingIds, (std::array<int, 6>{4, 3, 2, 1, 4, 3}));
  EXPECT_TRUE(quiet.Contains("only the first six are kept")) << quiet.Dump();
}

TEST_F(ActivityEntryTest, AServerRefusalOfTheRaidInfoIsShownAndLeavesTheMirror) {
  LogInAt(25, [](testkit::DevAccount& acc) { acc.activities.raidBattles = 2; });
  OpenEntryWindow();
  // The count must have come from the server before the refusal; otherwise the same check at the
  // end would not show that the refused reply left it alone.
  ASSERT_EQ(Entry()->m_DragonDate1.remainingBattleNum, 2);
  // Set before the request is sent, as it applies to the next 1241.
  dev.RefuseNext(1241, "The raids are resting.");
  Entry()->InitDateHttp();
  ASSERT_TRUE(Replied(1241));
  EXPECT_EQ(Popup(), "The raids are resting.");
  EXPECT_EQ(Entry()->m_DragonDate1.remainingBattleNum, 2);
}

TEST_F(ActivityEntryTest, TheNextPaidRaidIsPricedAndAPurchaseRefreshesTheOpenWindow) {
  LogInAt(25, [](testkit::DevAccount& acc) { acc.activities.raidBattles = 2; });
  OpenEntryWindow();
  Entry()->GetIsCanSweep();
  EXPECT_EQ(Entry()->m_OutNum, 20) << "the third battle of the day";
  // The numbers are matched together with their colour markup, so a 20 or a 1 elsewhere in the
  // sentence cannot satisfy the checks.
  const std::string query = QueryText();
  EXPECT_NE(query.find("[00FF00]20[-]"), std::string::npos) << query;
  EXPECT_NE(query.find("[00FF00]1[-])"), std::string::npos) << query;

  // After a diamond purchase the shop has the open window count again.
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.vipLv = 4; });
  // The account on the server and the player in the client each hold a VIP level, and both are
  // raised to 4 here.
  QVPlayer::sharedInstance()->SetVipInfo([] {
    protocol::GetVipInfoSC vip;
    vip.vipLv = 4;
    return vip;
  }());
  // Counted beforehand because opening the window has already asked for 1241. The refresh must add
  // exactly one request, and the wait also lets its reply come in before the counts are read.
  const size_t asked = Requests(1241);
  QVShopMgr::RefreshActivities();
  ASSERT_TRUE(FramesUntil([&] { return Requests(1241) == asked + 1 && HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(Entry()->m_DrogTimes, 4);
}

}  // namespace

TEST_F(ActivityEntryTest, TheUiRunnersNotice101ShowsTheHiddenEntryWindowAgainAnd102DoesNothing) {
  LogInAt(25);
  EntryScreens screens;
  OpenEntryWindow();
  // The object is fetched while the window is open and kept: CloseUI only hides it, so the same
  // pointer can be checked after each notice.
  engine::GameObject* window = Window(QVActivityMgr::kUIName);
  QVUISystem::Instance()->CloseUI(QVActivityMgr::kUIName);
  ASSERT_FALSE(window->activeSelf());
  QVUISystemRun* run = QVUISystemRun::Instance();
  run->AddMegLister();
  // 102 goes first, while the window is hidden. Sent after 101, it would find the window already
  // showing and the check would prove nothing.
  events::Messenger::Broadcast<int>(QVMacro::CST_ACTIVITYMGR_DATA, 102);
  EXPECT_FALSE(window->activeSelf());
  events::Messenger::Broadcast<int>(QVMacro::CST_ACTIVITYMGR_DATA, 101);
  EXPECT_TRUE(window->activeSelf());
  // Takes the runner's listeners off again, so that they do not answer broadcasts of later tests.
  run->RemoveMegLister();
}

namespace {

using activities_test::ActivitiesTest;

class ActivityCardsTest : public ActivitiesTest {
 protected:
  // A card without a texture component yields an empty string, which fails the ends_with check
  // with a readable message instead of dereferencing null. The "Bg/Bg" child itself must exist.
  static std::string Picture(engine::GameObject* card) {
    auto* tex = card->Find("Bg/Bg")->GetComponent<uikit::UITexture>();
    return tex ? tex->mainTexture : std::string();
  }
};

TEST_F(ActivityCardsTest, EveryModeCardShowsItsTitleAndPicture) {
  LogInAt(25);
  OpenEntryWindow();
  struct Row {
    const char* name;
    const char* title;
    const char* picture;
  };
  const Row rows[] = {
      {"1", "Hunting Grounds", "/trial_pve_bg01"}, {"2", "Four Kings", "/trial_pve_bg02"},
      {"3", "Gym Battles", "/trial_pve_bg03"},     {"4", "Champion Road", "/trial_pve_bg04"},
      {"5", "Arena", "/trial_pvp_bg01"},           {"6", "Live Battles", "/trial_pvp_bg02"},
      {"7", "Friend Ring", "/trial_pvp_bg04"},     {"8", "League", "/trial_pvp_bg05"},
      {"9", "Mythical Trial", "/trial_pvp_bg06"},  {"10", "Crystal Mine", "/trial_pve_bg11"},
      {"11", "Dispatch Tasks", "/trial_pve_bg12"},
  };
  for (const Row& r : rows) {
    engine::GameObject* card = Card(r.name);
    ASSERT_NE(card, nullptr) << r.name;
    EXPECT_EQ(Text(card, "TitleName"), r.title) << r.name;
    EXPECT_TRUE(Picture(card).ends_with(r.picture)) << r.name << ": " << Picture(card);
  }
}

TEST_F(ActivityCardsTest, OnThePvpTabTheArenaTheLiveAndRoyalBattlesAndTheLeagueOpenAndTheOtherCardsDoNothing) {
  LogInAt(25);
  testkit::FakeScreens screens;
  OpenEntryWindow();
  ASSERT_TRUE(Tap(Window("QVActivity")->Find("Body/Button/PvpBtn")));
  engine::GameObject* grid = Entry()->m_ScrollViewobj.at(0)->FindChild("Grid");
  ASSERT_EQ(grid->children().size(), 6u);
  // A copy of the child list, so the indices below keep meaning the same cards through all the
  // taps. Index 2 is Team Battles and index 5 the placeholder.
  const std::vector<engine::GameObject*> cards(grid->children().begin(), grid->children().end());
  const char* titles[] = {"Arena", "Live Battles", "Team Battles", "Royal Battles", "League"};
  const char* pictures[] = {"/trial_pvp_bg01", "/trial_pvp_bg02", "/trial_pvp_bg03", "/trial_pvp_bg03", "/trial_pvp_bg05"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Text(cards[i], "TitleName"), titles[i]) << i;
    EXPECT_TRUE(Picture(cards[i]).ends_with(pictures[i])) << i;
  }
  EXPECT_EQ(Text(cards[5], "Tip"), "More modes soon");
  EXPECT_FALSE(cards[5]->Find("EnterButton")->activeSelf());
  // The cards that do nothing are tapped first, while no feature is recorded and the arena is
  // closed; after the other taps these checks could no longer tell.
  for (int i : {5, 2}) {
    ASSERT_TRUE(Tap(cards[i])) << i;
    EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVArena")) << "card " << i + 1;
    EXPECT_TRUE(screens.features.empty()) << "card " << i + 1;
  }
  ASSERT_TRUE(Tap(cards[1]));
  ASSERT_FALSE(screens.features.empty());
  EXPECT_EQ(screens.features.back(), "pvp: real-time");
  ASSERT_TRUE(Tap(cards[3]));
  // The list must not be empty before back() is called, which is undefined on an empty vector.
  ASSERT_FALSE(screens.features.empty());
  EXPECT_EQ(screens.features.back(), "pvp: royal");
  ASSERT_TRUE(Tap(cards[4]));
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened("QVJdlsWindow"));
  // Removes the league window before the arena card, the last one, is tapped.
  QVUISystem::Instance()->DelUI("QVJdlsWindow");
  ASSERT_TRUE(Tap(cards[0]));
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened("QVArena"));
}

// Below the arena's level its card on either tab names the level and opens
// nothing.
TEST_F(ActivityCardsTest, TheArenaCardOfEitherTabKeepsTheArenasLevel) {
  LogInAt(12);
  OpenEntryWindow();
  for (const char* tab : {"Body/Button/PveBtn", "Body/Button/PvpBtn"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(Tap(Window("QVActivity")->Find(tab)));
    engine::GameObject* grid = Entry()->m_ScrollViewobj.at(0)->FindChild("Grid");
    engine::GameObject* arena = nullptr;
    // The arena is found by its title because its place differs: fifth on the PvE tab, first on
    // the PvP tab.
    for (engine::GameObject* card : grid->children())
      if (Text(card, "TitleName") == "Arena") arena = card;
    ASSERT_NE(arena, nullptr);
    // Both tabs give the same text, so the label is emptied before each tap; without that the
    // second pass could succeed on the notice of the first. On the first pass there may be no
    // popup yet, hence the null checks.
    if (QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel) QVPopupWindow::m_self->m_contentLabel->set_text("");
    ASSERT_TRUE(Tap(arena));
    EXPECT_EQ(Popup(), "The arena opens at level 25.");
    EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVArena"));
  }
}

TEST_F(ActivityCardsTest, EachOpenStyleOpensItsOwnMode) {
  LogInAt(45);
  testkit::FakeScreens screens;
  QVUISystem* ui = QVUISystem::Instance();
  const char* const named[] = {"QVHunt", "QVFourkings", "QVArena", "QVJdlsWindow", QVDefendCrystalPanel::kUIName,
                               qvSendTaskMain::kUIName};
  const std::pair<int, std::string> rows[] = {
      {1, "ui QVHunt"},        {2, "ui QVFourkings"},         {3, "pvp: gym"},
      {5, "ui QVArena"},       {6, "pvp: real-time"},         {7, "window FriendFightWindow(Clone)"},
      {8, "ui QVJdlsWindow"},  {9, "window mythical trial"},  {10, "pvp: royal"},
      {11, std::string("ui ") + QVDefendCrystalPanel::kUIName}, {12, std::string("ui ") + qvSendTaskMain::kUIName},
  };
  for (const auto& [style, want] : rows) {
    SCOPED_TRACE(style);
    // The recorded features pile up over the rows, so only an entry added after this point belongs
    // to the current style.
    const size_t features = screens.features.size();
    Entry()->GoPveGame("Open Meadow", style);  // a title of no feature row: no level gate
    engine::Engine::RunFrame();
    std::string got;
    if (screens.features.size() > features) got = screens.features.back();
    for (const char* name : named)
      if (ui->IsOpened(name)) got = std::string("ui ") + name;
    if (MythicalAnimalTrial::GetInstance()) got = "window mythical trial";
    // The top window is the last resort, used when no feature, named window or mythical trial was
    // found. Style 7 is recognised this way, by the object name "FriendFightWindow(Clone)".
    QVUIWindow* top = QVUIWindowMgr::SharedInstance()->GetTop();
    if (got.empty() && top) got = "window " + top->gameObject()->name();
    EXPECT_EQ(got, want);
    for (const char* name : named) ui->DelUI(name);
    // Closes whatever this style opened, one window at a time with a frame after each, until none
    // is on top. A window left over would be taken for the result of the next row.
    while (QVUIWindow* top = QVUIWindowMgr::SharedInstance()->GetTop()) {
      QVUIWindowMgr::CloseWindow(top->WndID());
      engine::Engine::RunFrame();
    }
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  }
}

TEST_F(ActivityCardsTest, EachModeNamesItsOwnLevelWhenThePlayerIsTooLow) {
  LogInAt(5);
  OpenEntryWindow();
  // The current tables are copied and the copy is made current with one more row, so the set that
  // was in use is not altered.
  auto tables = std::make_shared<QVUIConfigTables>(*QVUIDataMgr::Tables());
  tables->m_SystemActiveXml[9999] = SystemActiveXml{"Sealed Hollow", 40, 0};
  QVUIConfigTables::SetCurrent(tables);
  const std::pair<int, const char*> rows[] = {
      {1, "The hunting grounds open at level 40."},  {2, "Four Kings opens at level 40."},
      {3, "Gym battles open at level 40."},           {4, "Champion Road opens at level 40."},
      {5, "The arena opens at level 40."},            {6, "Live battles open at level 40."},
      {7, "The friend ring opens at level 40."},      {8, "The league opens at level 40."},
      {9, "The mythical trial opens at level 40."},   {10, "Royal battles open at level 40."},
      {11, "Reach level 40 to enter Sealed Hollow."}, {12, "Reach level 40 to enter Sealed Hollow."},
  };
  for (const auto& [style, text] : rows) {
    // All twelve styles get the same title, whose row says 40. The level in the notice thus
    // follows the title, while the wording follows the style; 11 and 12 share a general sentence
    // that names the title.
    Entry()->GoPveGame("Sealed Hollow", style);
    EXPECT_EQ(Popup(), text) << style;
  }
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVHunt"));
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVArena"));
}

}  // namespace
