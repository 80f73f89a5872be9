// The crystal mine against the dev server, driven by touches: the mine rows
// and their countdowns on the virtual clock, the stop and total reward
// windows, the exploitation panel with its gain items and defenders, and a
// loot fight played to its end.
#include <gtest/gtest.h>

#include "client/startup/activities_test_support.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/pve/qv_defend_crystal_mgr.h"
#include "client/pve/qv_defend_crystal_panel.h"
#include "client/player/qv_player.h"
#include "platform/uikit/inspect.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_stock_accounts.h"

namespace {

using activities_test::ActivitiesTest;
using activities_test::HttpMgr;

constexpr int32_t kCrystalItem = 100000002;
constexpr int32_t kOreItem = 100000003;
constexpr int32_t kPotion = 40001;
// Mine ids as the server knows them. They are not row indexes: rows follow the order of the
// account's mine list.
constexpr int64_t kIdle = 501, kRunning = 502, kFinished = 503;

// The first argument is the mine's id and the last two are its state and the seconds left. State 0
// is idle, 1 is running and 2 is finished.
constexpr auto MakeMine = testkit::DevSampleMine;

class MineTest : public ActivitiesTest {
 protected:
  void SetUp() override {
    ActivitiesTest::SetUp();
    // A fatal failure in the base SetUp leaves only that function, so it has to be checked here
    // before the fixture goes on.
    if (HasFatalFailure()) return;
    // Records each crystal event in the order it arrives, so a test can compare the whole sequence
    // and notice an extra or a missing one.
    events::Messenger::AddListener<MineEventType>(QVMacro::CrystalEvent, this,
                                                  [this](MineEventType t) { events.push_back(t); });
  }

  // Logs in at level 50 with four creatures and the mines as `edit` leaves them.
  void LogInWithMines(const std::function<void(testkit::DevAccount&)>& edit) {
    LogInAt(50, [&](testkit::DevAccount& acc) {
      // Tests pick creatures by position. The last one, creatures[3] with id 91004, is the one
      // they put into a mine as its defender.
      acc.game.creatures = {battle_sim::TeamCard(pve_test::kTeamCard, 1001, 30), battle_sim::TeamCard(91002, 1001, 20),
                            battle_sim::TeamCard(91003, 1001, 20), battle_sim::TeamCard(91004, 1001, 20)};
      protocol::Formation mineTeam;
      mineTeam.type = FORMATION_MINE;
      // Six places separated by commas, with 0 for an empty one, so a single creature stands in
      // the mine team.
      mineTeam.info = std::to_string(pve_test::kTeamCard) + ",0,0,0,0,0";
      acc.game.formations.push_back(mineTeam);
      // Ore comes first here while tests that set a mine's own offer put the crystal item first,
      // so a refresh changes which item leads the offer.
      acc.mine.gainItemPool = {kOreItem, kCrystalItem, kOreItem};
      acc.mine.exploitSeconds = 4 * 3600;
      acc.mine.operate.mineSnatchTimes = 2;
      // Runs last, so a test can override any of the defaults above. An empty function is allowed
      // and leaves them as they are.
      if (edit) edit(acc);
    });
  }
  QVDefendCrystalPanel* OpenScreen() {
    // Cleared before opening, so the list holds just what this opening and the steps after it
    // cause.
    events.clear();
    if (!QVDefendCrystalPanel::Create() || !Replied(9601)) {
      // ADD_FAILURE is used because the ASSERT macros need a function that returns void. The test
      // does not stop here, so callers must check the result for null themselves.
      ADD_FAILURE() << "the mine screen did not open:\n" << quiet.Dump();
      return nullptr;
    }
    return QVDefendCrystalPanel::GetInstance();
  }
  // Needs an open screen. A missing row throws from at() instead of reading past the end, and the
  // reference must not be kept across closing the screen.
  static QVDCExploitItem& Row(size_t i) { return *QVDefendCrystalPanel::GetInstance()->Rows().at(i); }
  static std::string Top(size_t i) { return Row(i).m_topTips->text(); }
  // An empty handle counts as not shown, and so does an active object under an inactive parent.
  // Closing a window therefore hides its buttons for this check.
  static bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
  engine::GameObject* Screen() { return Window(QVDefendCrystalPanel::kUIName); }

  std::vector<MineEventType> events;
};

using E = MineEventType;

TEST_F(MineTest, AStopAskedRunningShowsTheRewardSoFarAndAFinishedMineItsTotalWithBonuses) {
  LogInWithMines([](testkit::DevAccount& acc) {
    // Of the running mine's eight hours 4000 seconds are gone. That is past the 3600 within which
    // the stop button would ask first.
    acc.mine.mines = {MakeMine(kIdle, 1, 1, 0, 0), MakeMine(kRunning, 2, 2, 1, 8 * 3600 - 4000),
                      MakeMine(kFinished, 1, 1, 2, 0)};
    acc.mine.mines[2].defendSuccessAdd = 12;
    acc.mine.mines[2].itemAdd = 5;
    acc.mine.mines[2].defendFailAdd = 3;
    // The defender stands both in the mine and in the account's list of creatures in use.
    // Collecting must clear it from the latter, which the test checks at its end.
    acc.mine.mines[2].pets = {acc.game.creatures[3]};
    acc.mine.inUse = {91004};
    // A single stack of 30 potions, so the reward grid must have one child and a collect must add
    // exactly 30.
    acc.mine.reward = {[] {
      protocol::ItemMsg i;
      i.itemId = kPotion;
      i.itemCount = 30;
      return i;
    }()};
  });
  ASSERT_NE(OpenScreen(), nullptr);
  // The opening raises one event, even though it fills three rows.
  EXPECT_EQ(events, std::vector<E>{E::UpdateMinePanel});
  ASSERT_EQ(QVDefendCrystalPanel::GetInstance()->Rows().size(), 3u);
  EXPECT_EQ(Row(0).m_mineName->text(), "Quiet Quarry");
  // The four hours come from exploitSeconds, set to 4 * 3600 at login.
  EXPECT_EQ(Top(0), "Exploiting takes 4 h.");
  EXPECT_EQ(Top(2), "Finished");
  for (auto [i, start, stop, get] : std::vector<std::tuple<size_t, bool, bool, bool>>{
           {0, true, false, false}, {1, false, true, false}, {2, false, false, true}}) {
    EXPECT_EQ(Shown(Row(i).m_startBtn), start) << i;
    EXPECT_EQ(Shown(Row(i).m_stopBtn), stop) << i;
    EXPECT_EQ(Shown(Row(i).m_getRewardBtn), get) << i;
  }
  EXPECT_EQ(Text(Screen(), "Bottom/RemindCount"), "Loots left: 2");
  // Frames with the ids between the mine replies change nothing.
  for (int id : {9603, 9607, 9609})
    events::Messenger::Broadcast<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, {static_cast<QVNetworkProtocol::ProtocolId>(id), 0, 0, std::string("x")});
  EXPECT_EQ(events.size(), 1u);

  // More than an hour in: the reward so far at once; cancel sends nothing.
  ASSERT_TRUE(Tap(Row(1).m_stopBtn.Get()));
  ASSERT_TRUE(Replied(9605));
  engine::GameObject* popup = Screen()->FindChild("QVStopExploitPopupWindow(Clone)");
  ASSERT_NE(popup, nullptr) << quiet.Dump();
  EXPECT_EQ(Text(popup, "Desc"), "Stop exploiting Deep Cavern now?");
  EXPECT_EQ(popup->Find("RewardGrid")->childCount(), 1u);
  ASSERT_TRUE(Tap(popup->Find("CancelBtn")));
  // Gives a request that cancel might have sent the chance to go out before the count is checked.
  engine::Engine::RunFrame();
  EXPECT_EQ(Requests(9605), 1u);

  // The finished mine's total: +12%, +5%, 3%; confirming collects once and frees the defender.
  ASSERT_TRUE(Tap(Row(2).m_getRewardBtn.Get()));
  ASSERT_TRUE(Replied(9605));
  engine::GameObject* total = Screen()->FindChild("QVSuccessExploitWindow(Clone)");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(Text(total, "Num1"), "+12%");
  EXPECT_EQ(Text(total, "Num2"), "+5%");
  EXPECT_EQ(Text(total, "Num3"), "3%");
  EXPECT_EQ(Text(total, "Desc"), "The exploitation of Quiet Quarry is finished.");
  // The potions are counted on the server and in the client's bag, because a collect that reached
  // just one of them would leave the two apart.
  const int32_t before = dev.Account(pve_test::kAccount)->game.Count(kPotion);
  const int32_t bagBefore = QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion);
  ASSERT_TRUE(Tap(total->Find("ConfirmBtn")));
  // A second press before the reply to the first. The count of three covers the ask for the
  // running mine, the ask for the finished one and a single collect.
  uikit::TouchDriver::Press(total->Find("ConfirmBtn"));
  ASSERT_TRUE(Replied(9605));
  EXPECT_EQ(Requests(9605), 3u);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.Count(kPotion), before + 30);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion), bagBefore + 30) << "the bag shows it at once";
  // Both asks end in ShowMineRewardWindow, whether the mine is running or finished. The collect
  // alone gives UpdateMineData.
  EXPECT_EQ(events, (std::vector<E>{E::UpdateMinePanel, E::ShowMineRewardWindow, E::ShowMineRewardWindow,
                                    E::UpdateMineData}));
  EXPECT_TRUE(QVDefendCrystalMgr::Instance()->GetHasUseCardList().empty());
  EXPECT_TRUE(Shown(Row(2).m_startBtn));
}

// Without a reward of its own a finished mine gives what its row lists, the
// mineral's exploitation reward, and the collect's reply brings all of it.
TEST_F(MineTest, AFinishedMineGivesWhatItsRowListsInTheCollectsReply) {
  LogInWithMines([](testkit::DevAccount& acc) { acc.mine.mines = {MakeMine(kFinished, 1, 1, 2, 0)}; });
  ASSERT_NE(OpenScreen(), nullptr);
  // The argument is the mineral, not the row or the mine's id: mine 503 holds mineral 1.
  const std::vector<protocol::ItemMsg> listed = QVDefendCrystalMgr::Instance()->GetMineReward(1);
  ASSERT_FALSE(listed.empty());
  // Taken before the total window opens, so the window is compared with what the player saw in the
  // row.
  const auto rowTexts = uikit::VisibleTexts(Row(0).m_rewardGrid->gameObject());
  ASSERT_TRUE(Tap(Row(0).m_getRewardBtn.Get()));
  ASSERT_TRUE(Replied(9605));
  engine::GameObject* total = Screen()->FindChild("QVSuccessExploitWindow(Clone)");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(uikit::VisibleTexts(total->Find("RewardGrid")), rowTexts);
  // Its three bonuses say what they are.
  for (const char* words : {"Defences held", "Gain item", "Defences lost"}) EXPECT_TRUE(uikit::ShowsText(total, words)) << words;
  // Gold is held by the player and not in the bag, so it has to be read from another place than
  // the other items.
  auto owned = [](int32_t item) {
    return item == testkit::kDevGold ? QVPlayer::sharedInstance()->GetGold() : QVItemDataMgr::SharedInstance()->GetPbItemCount(item);
  };
  // Read before the confirm tap, since the reply changes the counts. The comparison below relies
  // on the list naming an item once: one listed twice would grow by both counts.
  std::vector<int32_t> before;
  for (const protocol::ItemMsg& i : listed) before.push_back(owned(i.itemId));
  ASSERT_TRUE(Tap(total->Find("ConfirmBtn")));
  ASSERT_TRUE(Replied(9605));
  for (size_t k = 0; k < listed.size(); ++k)
    EXPECT_EQ(owned(listed[k].itemId), before[k] + listed[k].itemCount) << listed[k].itemId;
}

TEST_F(MineTest, WithinTheFirstHourStopAsksFirstAndCollectsOnConfirmation) {
  // 3599 seconds are gone, one less than the hour, so this is the last second in which the
  // question still comes.
  LogInWithMines([](testkit::DevAccount& acc) { acc.mine.mines = {MakeMine(kRunning, 2, 2, 1, 8 * 3600 - 3599)}; });
  ASSERT_NE(OpenScreen(), nullptr);
  ASSERT_TRUE(Tap(Row(0).m_stopBtn.Get()));
  EXPECT_EQ(QueryText(), "Stopping within the first hour gives nothing back. Stop anyway?");
  // The question is asked by the client alone. The request waits for the answer.
  EXPECT_EQ(Requests(9605), 0u);
  ASSERT_TRUE(TapQuery(true));
  ASSERT_TRUE(Replied(9605));
  // No reward window comes between: after the confirmation the stop goes straight to new mine
  // data.
  EXPECT_EQ(events.back(), E::UpdateMineData);
  EXPECT_TRUE(Shown(Row(0).m_startBtn));
}

// The first wait after the first second follows the seconds left then; the
// label is not written again before it ends.
TEST_F(MineTest, CountdownsWaitByTheSecondsLeft) {
  struct Case {
    int64_t start;  // seconds left as sent
    double wait;    // the wait chosen at start - 1
  };
  LogInWithMines({});
  // Two pairs around the limits. After the first second 3601 and 3600 are left, then 71 and 70,
  // and the shorter wait begins at the lower value of each pair.
  for (const Case c : std::vector<Case>{{3602, 60}, {3601, 10}, {72, 10}, {71, 1}}) {
    // Changes the server's account only. The client learns the new time from the reply to the next
    // opening.
    dev.EditAccount(pve_test::kAccount,
                    [&](testkit::DevAccount& acc) { acc.mine.mines = {MakeMine(kRunning, 2, 2, 1, c.start)}; });
    ASSERT_NE(OpenScreen(), nullptr);
    const double t0 = engine::Time::timeAsDouble();
    // Passes the write at the first second, so the marker text set next can be replaced only by
    // the write that ends the chosen wait.
    engine::Engine::RunFor(1.5);
    Row(0).m_topTips->set_text("unchanged");
    // Stops a quarter second before the wait ends, and the half second below goes a quarter past
    // it. For 3602 the label is written at 1 and 61 seconds, so it is read at 60.75 and at 61.25.
    engine::Engine::RunFor(t0 + 1 + c.wait - 0.25 - engine::Time::timeAsDouble());
    EXPECT_EQ(Top(0), "unchanged") << c.start;
    engine::Engine::RunFor(0.5);
    EXPECT_NE(Top(0), "unchanged") << c.start;
    // Closing ends this case's countdown, and the frame after it lets the screen go before the
    // next case opens one.
    ASSERT_TRUE(Tap(Screen()->Find("Button_close")));
    engine::Engine::RunFrame();
  }
}

TEST_F(MineTest, TheLastSecondEmptiesTheLabelAndOffersTheRewardAndHoursReadAsHoursAndMinutes) {
  // One second left already reads as 0 s, yet the reward button has to wait until that second has
  // run out.
  LogInWithMines([](testkit::DevAccount& acc) { acc.mine.mines = {MakeMine(kRunning, 2, 2, 1, 1)}; });
  ASSERT_NE(OpenScreen(), nullptr);
  EXPECT_EQ(Top(0), "0 s left");
  EXPECT_FALSE(Shown(Row(0).m_getRewardBtn));
  engine::Engine::RunFor(1.1);
  EXPECT_EQ(Top(0), "");
  EXPECT_TRUE(Shown(Row(0).m_getRewardBtn));
  // The end of the countdown adds the reward button and leaves the stop button beside it.
  EXPECT_TRUE(Shown(Row(0).m_stopBtn));
  // CalcTime is called directly, so the wording can be checked for any number of seconds without
  // moving the clock.
  for (auto [t, text] : std::vector<std::pair<int64_t, std::string>>{
           {3725, "1 h 2 min left"}, {3599, "59 min left"}, {59, "59 s left"}}) {
    QVDefendCrystalPanel::GetInstance()->CalcTime(0, t);
    EXPECT_EQ(Top(0), text) << t;
  }
}

TEST_F(MineTest, ThePanelTakesThreeFreeCreaturesAndTheFirstItemOfEachOfferAndStartsTheExploitation) {
  LogInWithMines([](testkit::DevAccount& acc) {
    // Here kFinished is just an id: this mine is running with 100 seconds left, and its defender
    // is taken.
    acc.mine.mines = {MakeMine(kIdle, 1, 1, 0, 0), MakeMine(kFinished, 2, 2, 1, 100)};
    acc.mine.mines[0].itemIdList = {kCrystalItem, kOreItem};
    acc.mine.mines[0].itemRefreshTimes = 1;
    acc.mine.mines[1].pets = {acc.game.creatures[3]};
    acc.mine.inUse = {91004};
    acc.mine.reward = {[] {
      protocol::ItemMsg i;
      i.itemId = kOreItem;
      i.itemCount = 7;
      return i;
    }()};
  });
  // The data folder as the start-up unpacks it, with the package's effects.
  engine::Application::set_persistentDataPath(QV_SAMPLE_DATA_DIR);
  ASSERT_NE(OpenScreen(), nullptr);
  // Each row shows its mineral's effect from the package.
  for (size_t i : {0u, 1u}) {
    engine::GameObject* icon = Row(i).m_mineralIcon->gameObject();
    ASSERT_EQ(icon->childCount(), 1u) << i;
    // Looks for the effect's name inside the object's name, because an instance's name can carry
    // more than that of its asset.
    EXPECT_NE(icon->GetChild(0)->name().find(i == 0 ? "fx_mine_small" : "fx_mine_large"), std::string::npos)
        << icon->GetChild(0)->name();
  }
  ASSERT_TRUE(Tap(Row(0).m_startBtn.Get()));
  QVDCExploitPanel* panel = QVDefendCrystalPanel::GetInstance()->ExploitPanel();
  ASSERT_TRUE(Shown(panel->m_trans));
  // Nothing was tapped yet. Opening the panel selects the first item of the mine's own offer.
  EXPECT_EQ(panel->m_selectItemID, kCrystalItem);
  EXPECT_EQ(panel->m_gainItemName->text(), "Crystal");
  EXPECT_EQ(panel->m_remainRefreshLb->text(), "Refreshes left: 1");
  ASSERT_TRUE(Tap(panel->m_gainItemGrid->gameObject()->GetChild(1)));
  EXPECT_EQ(panel->m_selectItemID, kOreItem);
  EXPECT_EQ(panel->m_gainItemQuality->text(), "Excellent");

  // Four free creatures and one defending: the defending one and the fourth are ignored.
  engine::GameObject* list = panel->m_myPetGrid->gameObject();
  // The list shows three creatures that can be chosen and, as its last entry, the one already
  // defending.
  ASSERT_EQ(list->childCount(), 4u);
  EXPECT_EQ(list->GetChild(3)->GetComponent<QVUIDCPetItem>()->ItemType(), QVUIDCPetItem::Defending);
  ASSERT_TRUE(Tap(list->GetChild(3)));
  EXPECT_TRUE(panel->m_curTeamCardList.empty());
  for (size_t i : {0u, 1u, 2u}) ASSERT_TRUE(Tap(list->GetChild(i)));
  EXPECT_EQ(panel->m_curTeamCardList.size(), 3u);
  // Released from the chosen row, then chosen again with one tap.
  ASSERT_TRUE(Tap(panel->m_teamGrid->gameObject()->GetChild(1)));
  // The grid's child count is read after a frame, when the released row has left it.
  engine::Engine::RunFrame();
  EXPECT_EQ(panel->m_curTeamCardList.size(), 2u);
  EXPECT_EQ(panel->m_teamGrid->gameObject()->childCount(), 2u);
  ASSERT_TRUE(Tap(list->GetChild(1)));
  ASSERT_EQ(panel->m_curTeamCardList.size(), 3u);
  // The creature chosen again goes to the end and not back to its old second place.
  EXPECT_EQ(panel->m_curTeamCardList[2].id, 91002);

  // A refresh selects the first offered item again.
  ASSERT_TRUE(Tap(panel->m_refreshBtn.Get()));
  ASSERT_TRUE(Replied(9611));
  EXPECT_EQ(panel->m_remainRefreshLb->text(), "Refreshes left: 0");
  EXPECT_EQ(panel->m_selectItemID, kOreItem);
  // Ore was selected before the refresh too, so the id alone would not show a new selection. The
  // entry does: it moved from the second child to the first.
  EXPECT_EQ(panel->m_lastSelectItem.Get(), panel->m_gainItemGrid->gameObject()->GetChild(0));
  // None left: refused before the crystals are looked at.
  QVPlayer::sharedInstance()->SetCrystal(0);
  QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList.resize(3);
  // With a price in each row and no crystals, a check of the price would refuse as well. The
  // message therefore shows that the refreshes left are checked first.
  for (auto& row : QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList) row.m_mineItemResetPrice = 50;
  ASSERT_TRUE(Tap(panel->m_refreshBtn.Get()));
  EXPECT_EQ(Popup(), "No refresh left.");
  // Still the one request of the refresh that succeeded, as the refusal happens in the client.
  EXPECT_EQ(Requests(9611), 1u);

  ASSERT_TRUE(Tap(panel->m_confirmBtn.Get()));
  ASSERT_TRUE(Replied(9604));
  EXPECT_FALSE(Shown(panel->m_trans));
  EXPECT_TRUE(Shown(Row(0).m_stopBtn));
  // The earlier defender stays in front and the new ones follow in the order they stood in the
  // panel, with 91002 last.
  EXPECT_EQ(dev.Account(pve_test::kAccount)->mine.inUse, (std::vector<int64_t>{91004, 91001, 91003, 91002}));
  EXPECT_EQ(dev.Account(pve_test::kAccount)->mine.mines[0].itemId, kOreItem);

  // The server finishes it; the screen opened again collects it through the total window.
  testkit::AdvanceMines(dev, pve_test::kAccount, 4 * 3600);
  // The open screen does not know that the server's clock moved, so it is closed and opened to
  // read the mines again.
  ASSERT_TRUE(Tap(Screen()->Find("Button_close")));
  engine::Engine::RunFrame();
  ASSERT_NE(OpenScreen(), nullptr);
  ASSERT_TRUE(Shown(Row(0).m_getRewardBtn));
  ASSERT_TRUE(Tap(Row(0).m_getRewardBtn.Get()));
  ASSERT_TRUE(Replied(9605));
  engine::GameObject* total = Screen()->FindChild("QVSuccessExploitWindow(Clone)");
  ASSERT_NE(total, nullptr);
  ASSERT_TRUE(Tap(total->Find("ConfirmBtn")));
  ASSERT_TRUE(Replied(9605));
  EXPECT_TRUE(Shown(Row(0).m_startBtn));
  // The three creatures of the collected mine are free again. 91004 stays in use although its
  // mine's 100 seconds are over too, because that mine was not collected.
  EXPECT_EQ(dev.Account(pve_test::kAccount)->mine.inUse, std::vector<int64_t>{91004});
}

// A refresh past the free ones costs the crystals its label showed, and the
// crystals the player holds fall by them with the refresh's own reply.
TEST_F(MineTest, PaidRefreshesTakeTheShownPriceInTheirOwnReply) {
  LogInWithMines([](testkit::DevAccount& acc) {
    acc.vipLv = 15;  // four refreshes of each kind a day
    acc.game.crystal = 500;
    acc.mine.mines = {MakeMine(kIdle, 1, 1, 0, 0)};
    acc.mine.mines[0].itemIdList = {kCrystalItem, kOreItem};
    // This field counts the refreshes left. With four a day and two left, two are used, so the
    // next one is the third. The same holds for mineralRefreshTimes below.
    acc.mine.mines[0].itemRefreshTimes = 2;
    acc.mine.operate.mineralRefreshTimes = 2;
  });
  ASSERT_NE(OpenScreen(), nullptr);
  ASSERT_EQ(QVPlayer::sharedInstance()->GetCrystal(), 500);
  EXPECT_EQ(Row(0).m_consumeLb->text(), "40");  // the third mineral refresh
  ASSERT_TRUE(Tap(Row(0).m_refreshBtn.Get()));
  ASSERT_TRUE(Replied(9602));
  // 500 - 40 = 460, exactly the price shown before the tap. The label has then moved on to the
  // fourth refresh.
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), 460);
  EXPECT_EQ(Row(0).m_consumeLb->text(), "60");

  ASSERT_TRUE(Tap(Row(0).m_startBtn.Get()));
  QVDCExploitPanel* panel = QVDefendCrystalPanel::GetInstance()->ExploitPanel();
  ASSERT_TRUE(Shown(panel->m_trans));
  EXPECT_EQ(panel->m_consumeLb->text(), "10");  // the third gain item refresh
  ASSERT_TRUE(Tap(panel->m_refreshBtn.Get()));
  ASSERT_TRUE(Replied(9611));
  // Both kinds draw on the same crystals, 460 - 10 = 450, but each has its own price steps. The
  // mineral refresh before did not raise this price.
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), 450);
  EXPECT_EQ(panel->m_consumeLb->text(), "20");
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.crystal, 450);
}

TEST_F(MineTest, ALootFightPlayedToItsEndLowersTheLootsLeft) {
  LogInWithMines([](testkit::DevAccount& acc) {
    acc.mine.mines = {MakeMine(kIdle, 1, 1, 0, 0)};
    protocol::MineLuckPlayer target;
    target.id = 7001;
    target.mineId = 9;
    target.mineralId = 2;
    // The name holds markup on purpose. The list must show it escaped, as typed, and not draw it
    // as bold text.
    target.name = "[b]Vessa[/b]";
    target.iconId = "head_3";
    target.level = 41;
    target.pets = {battle_sim::TeamCard(31, 1004, 2)};
    // Copied after the other fields are set, so the two players differ in their ids and in
    // isSantch, the mark of one already looted.
    protocol::MineLuckPlayer looted = target;
    looted.id = 7002;
    looted.mineId = 10;
    looted.isSantch = 1;
    acc.mine.operate.mineLuckPlayer = {target, looted};
  });
  ASSERT_NE(OpenScreen(), nullptr);
  ASSERT_TRUE(Tap(Screen()->Find("Bottom/LootBtn")));
  ASSERT_TRUE(Replied(9606));
  engine::GameObject* list = Screen()->FindChild("Window3");
  ASSERT_TRUE(list->activeSelf());
  engine::GameObject* grid = list->FindChild("Grid");
  ASSERT_EQ(grid->childCount(), 2u);
  EXPECT_EQ(Text(grid->GetChild(0), "TargetName"), uikit::EscapeMarkup("[b]Vessa[/b]"));
  EXPECT_EQ(Text(grid->GetChild(0), "Lv/Num"), "41");
  EXPECT_FALSE(grid->GetChild(1)->FindChild("LootBtn")->activeSelf());
  EXPECT_TRUE(grid->GetChild(1)->FindChild("HasLootBtn")->activeSelf());

  // A team naming only a creature given away since starts nothing.
  const std::string team = QVUIDataMgr::Instance()->F_GetMineTeam().m_FormationInfo;
  QVUIDataMgr::Instance()->F_SetMineTeam("555,0,0,0,0,0");
  ASSERT_TRUE(Tap(grid->GetChild(0)->FindChild("LootBtn")));
  EXPECT_EQ(Popup(), "Put a creature in the team first.");
  EXPECT_EQ(Requests(9608), 0u);
  QVUIDataMgr::Instance()->F_SetMineTeam(team);

  ASSERT_TRUE(Tap(grid->GetChild(0)->FindChild("LootBtn")));
  // The list closes with the tap itself, before the reply to 9608 arrives.
  EXPECT_FALSE(list->activeSelf());
  ASSERT_TRUE(Replied(9608));
  // The fight is won on the battle screen; its report goes out at the end.
  ASSERT_TRUE(FramesUntil([] { return QVBattleEntityManager::GetInstance() != nullptr; })) << quiet.Dump();
  // Runs a frame on each try and presses the first skill button whenever it has an owner and is
  // shown. The fight thus plays through the normal screen, with at most 60 seconds for it.
  ASSERT_TRUE(testkit::PollUntil(
      [] {
        engine::Engine::RunFrame();
        const QVBattleEntityManager* m = QVBattleEntityManager::GetInstance();
        // A manager that is gone also ends the wait, since the fight is over then. The result is
        // read from the battle data, which does not need the manager.
        if (!m || m->m_isBattleEnded) return true;
        QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
        QVBattleSkillBtn* button = panel ? panel->Button(0) : nullptr;
        if (button && button->owner() && button->gameObject()->activeInHierarchy())
          uikit::TouchDriver::Press(button->gameObject());
        return false;
      },
      std::chrono::seconds(60)));
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  // The report's reply comes after the fight has ended, so the client's count is waited for. It
  // falls from 2 to 1.
  ASSERT_TRUE(FramesUntil([] {
    const auto& op = QVDefendCrystalMgr::Instance()->GetPlayerMineOperate();
    return op && op->mineSnatchTimes == 1;
  })) << quiet.Dump();
  EXPECT_EQ(dev.Account(pve_test::kAccount)->mine.lootFights, std::vector<int64_t>{7001});
  EXPECT_EQ(QVDefendCrystalMgr::Instance()->GetPlayerMineOperate()->mineSnatchTimes, 1);
  EXPECT_EQ(Text(Screen(), "Bottom/RemindCount"), "Loots left: 1");
}

// The mine level table: the first row of a level, -1 without one; unreadable
// text leaves no rows.
TEST(MineLevelTable, MaxOreCountsByLevel) {
  QVMineDataMgr table;
  engine::LogCapture log;
  // Level 2 appears twice, and the first row must win: 250 and not 999.
  ASSERT_TRUE(table.ParseMineData(
      "<root><mineSys><mineLv>1</mineLv><maxCount>100</maxCount></mineSys>"
      "<mineSys><mineLv>2</mineLv><maxCount>250</maxCount></mineSys>"
      "<mineSys><mineLv>2</mineLv><maxCount>999</maxCount></mineSys>"
      "<other><mineLv>x</mineLv></other></root>"));
  // Level 3 has no row and gives -1, while level 0 gives 0. A caller must not take the two for the
  // same answer.
  for (auto [level, count] : std::vector<std::pair<int32_t, int32_t>>{{1, 100}, {2, 250}, {3, -1}, {0, 0}})
    EXPECT_EQ(table.GetMaxOreCount(level), count) << level;
  // A failed parse also drops the rows read before it, so level 1 goes from 100 to -1.
  EXPECT_FALSE(table.ParseMineData("<root><level/></root>"));
  EXPECT_TRUE(table.m_localMineDataList.empty());
  EXPECT_EQ(table.GetMaxOreCount(1), -1);
}

}  // namespace
